// The page sets of the properties notebook, one per kind of node: each lists
// its pages (page id and tab text), makes a page window on request and adds
// or removes the special pages that the node's properties call for.
#pragma once

#include <memory>

#include "forms/formmodel/constants.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/referencefield.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/win/exports.h"

// What every set shares: special pages inserted into the notebook behind a
// page, or only into the set's lists while the notebook is no properties
// notebook of this library.
class SheetPages : public NotebookPages {
 public:
  using NotebookPages::NotebookPages;
  // The styles page's kind, for the sets that show page 25.
  virtual int styleKind() { return 18; }

 protected:
  void insertAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId);
  void drop(unsigned long pageId);
  // The page of an id every node page set can show over `node`; null for
  // an id it does not know.
  PropertiesPage* commonPage(unsigned long pageId, AnyNode& node);
  static IndicatorNode* indicatorsOf(AnyNode& node);
};

// ---- fields ------------------------------------------------------------------

class FieldPagesBase : public SheetPages {
 public:
  FieldPagesBase(PropertiesNotebook* notebook);
  ~FieldPagesBase() override;
  virtual FieldNode& fieldNode() = 0;

 protected:
  // 11 or 29 (by file kind), 12, and 23 when the node is conditioned.
  void addLookPages();
  PropertiesPage* fieldPage(unsigned long pageId);
  // A field's key is its record's: the record's announcements of the key
  // made or taken away reach the page on top as the field's own, and the
  // key-field page follows them whichever page is on top.
  void watchKeys(ND_Field* field);
  bool userMessage(IEvent& event) override;

 private:
  class KeyWatch;
  std::unique_ptr<KeyWatch> keyWatch;
};

class ConstantFieldPages : public FieldPagesBase {
 public:
  ConstantFieldPages(ND_Field* field, PropertiesNotebook* notebook);
  ~ConstantFieldPages() override;
  FieldNode& fieldNode() override { return *node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;

 private:
  std::unique_ptr<FieldNode> node;
};

class MessageConstantPages : public FieldPagesBase {
 public:
  MessageConstantPages(ND_Field* field, PropertiesNotebook* notebook);
  FieldNode& fieldNode() override { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  int styleKind() override { return 14; }

 private:
  MessageConstant node;
};

class PLAT_TEST_EXPORT TextConstantPages : public FieldPagesBase {
 public:
  TextConstantPages(ND_Field* field, PropertiesNotebook* notebook);
  FieldNode& fieldNode() override { return node; }
  TextConstantNode& textNode() { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;

 private:
  TextConstantNode node;
};

class ReferenceFieldPages : public FieldPagesBase {
 public:
  ReferenceFieldPages(ND_Field* field, PropertiesNotebook* notebook);
  ~ReferenceFieldPages() override;
  FieldNode& fieldNode() override { return *node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
  int styleKind() override { return source ? 10 : 9; }

 private:
  std::unique_ptr<FieldNode> node;
  int source = 0;
};

class PLAT_TEST_EXPORT NamedFieldPages : public FieldPagesBase {
 public:
  NamedFieldPages(ND_Field* field, PropertiesNotebook* notebook);
  FieldNode& fieldNode() override { return node; }
  NamedField& namedField() { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
  int styleKind() override { return 20; }

 protected:
  NamedFieldPages(ND_Field* field, PropertiesNotebook* notebook, unsigned long firstPage);
  NamedField node;
  // The first tab, behind which the key-field page goes.
  unsigned long firstPage = pageid::namedField;
};

// Date, time and timestamp fields: their own basics page (name, place,
// usage, format) first, then the physical file's field page (and the key
// page of a key field) or the look pages (and the mapped values).
template <unsigned long FormatPage>
class DateTimeFieldPages : public NamedFieldPages {
 public:
  DateTimeFieldPages(ND_Field* field, PropertiesNotebook* notebook) : NamedFieldPages(field, notebook, FormatPage) {}
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
};
using DateFieldPages = DateTimeFieldPages<pageid::dateField>;
using TimeFieldPages = DateTimeFieldPages<pageid::timeField>;
using TimestampFieldPages = DateTimeFieldPages<pageid::timestampField>;

// ---- records -----------------------------------------------------------------

class StdRecordPages : public SheetPages {
 public:
  StdRecordPages(ND_Record* record, PropertiesNotebook* notebook);
  RecordNode& recordNode() { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
  int styleKind() override;

 protected:
  RecordNode node;
};

class UserDefinedPages : public StdRecordPages {
 public:
  using StdRecordPages::StdRecordPages;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int) override {}
  void removeSpecialPages(unsigned int) override {}
};

class PLAT_TEST_EXPORT SubfileRecPages : public SheetPages {
 public:
  SubfileRecPages(ND_Record* record, PropertiesNotebook* notebook);
  RecordNode& subfileNode() { return *subfile; }
  RecordNode& controlNode() { return *control; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
  int styleKind() override { return control->isWindowed() ? 3 : 2; }

 protected:
  ND_Record* given;
  std::unique_ptr<RecordNode> subfile;
  std::unique_ptr<RecordNode> control;
};

class MsgSubfileRecPages : public SubfileRecPages {
 public:
  using SubfileRecPages::SubfileRecPages;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  void insertSpecialPages(unsigned int flags) override;
  void removeSpecialPages(unsigned int flags) override;
  int styleKind() override { return subfile->isWindowed() ? 5 : 4; }
};

// ---- files -------------------------------------------------------------------

class FilePagesBase : public SheetPages {
 public:
  FilePagesBase(ND_File* file, PropertiesNotebook* notebook) : SheetPages(notebook, 10222), node(file, this) {}
  FileNode& fileNode() { return node; }

 protected:
  FileNode node;
};

class PLAT_TEST_EXPORT DspfFilePages : public FilePagesBase {
 public:
  using FilePagesBase::FilePagesBase;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
};

class PrtfFilePages : public FilePagesBase {
 public:
  using FilePagesBase::FilePagesBase;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
};

class PfFilePages : public FilePagesBase {
 public:
  using FilePagesBase::FilePagesBase;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
};

// ---- help specifications, groups, keywords -----------------------------------

class HelpSpecPages : public SheetPages {
 public:
  HelpSpecPages(ND_Help* help, PropertiesNotebook* notebook);
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  int styleKind() override;

 private:
  HelpNode node;
};

class StdGroupPages : public SheetPages {
 public:
  StdGroupPages(ND_Group* group, PropertiesNotebook* notebook);
  ~StdGroupPages() override;
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;
  int styleKind() override;

 private:
  GroupNode node;
};

// The page set of a keyword edited on its basic page: that page, and the
// indicators page when indicators condition the keyword. Alone it is the
// page set of the keywords whose values need no page of their own.
class BasicKeywordPages : public SheetPages {
 public:
  BasicKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook, unsigned long title = 10227);
  KeywordNode& keywordNode() { return node; }
  void addPages() override;
  PropertiesPage* page(unsigned long pageId) override;

 protected:
  int isConditioned();
  KeywordNode node;
};

// Keywords with pages of their own (their parameter pages are built with the
// keyword pages); here their basic and indicators pages.
class OwnKeywordPages : public BasicKeywordPages {
 public:
  using BasicKeywordPages::BasicKeywordPages;
};

// CA01-CA24 and CF01-CF24.
class CommandKeyKeywordPages : public BasicKeywordPages {
 public:
  using BasicKeywordPages::BasicKeywordPages;
};

// Keywords edited elsewhere and ids outside the vocabulary.
class UnknownKeywordPages : public BasicKeywordPages {
 public:
  UnknownKeywordPages(ND_Keyword* keyword, PropertiesNotebook* notebook);
  ~UnknownKeywordPages() override;
  PropertiesPage* page(unsigned long pageId) override;
};
