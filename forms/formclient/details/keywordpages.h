// The keywords pages: the keywords of the file, a record or a field with
// their parameters and option indicators, each followed in the workbook by a
// keyword list that offers the keywords that apply to the node and that it
// does not carry yet, by category.
#pragma once

#include <memory>
#include <vector>

#include "forms/formclient/details/commondetailspage.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "platform/win/exports.h"

class KeywordsDetailPage;

// One offered keyword of the list.
class KeywordListRow : public IContainerObject {
 public:
  static constexpr unsigned long icon = 225, pageIcon = 297;
  explicit KeywordListRow(const KeywordListItem& item);
  unsigned long helpId() const override { return item.helpId; }
  const KeywordListItem item;
};

class PLAT_TEST_EXPORT KeywordList : public UtilityNotebookPage, public AnynodeObserver {
 public:
  // The node kinds of the list context.
  enum Kind : int { fieldList = 0, recordList = 1, fileList = 2, joinList = 3, keyList = 4, helpList = 5 };
  static constexpr unsigned long pageId = 1517, insertButtonId = 1519, captionId = 1520, categoryBoxId = 1521,
                                 listId = 1522, insertCommand = 4256, keywordHelpCommand = 4405, pageHelpId = 28036;
  ~KeywordList() override;
  unsigned char pageType() override { return 8; }

  bool commandToExecute(unsigned long id) override;
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  void update() override {}
  // Empties the list and fills it anew for the node and the chosen category.
  virtual int rebuild();
  KeywordsDetailPage& owner() { return owner_; }
  // The list's context for the node kind (a field list of a help
  // specification, join or key becomes a list of that kind).
  void setup(Kind kind, int flag);
  // Fills what the list's keywords are checked against from the file's
  // display sizes and the record's windows on them.
  void resetValidationContext();
  void fillCategories();
  void insertKeyword(KeywordListItem item);
  // The category entry chosen in the box (by its text).
  void chooseCategory(const IString& entryText);

  IContainerControl& list() { return listPage.container(); }
  // The offered keyword that has the cursor and is selected, or null.
  KeywordListRow* cursoredSelectedRow();
  // The pop-up shown last over the list, null before the first.
  IPopUpMenu* popUpMenu() const;
  IComboBox& categoryBox() { return categories; }
  const std::vector<char>& categoryLetters() const { return letters; }
  Kind kind() const { return kind_; }
  // The node whose keywords the list offers: the listed node, or the record
  // of a group's entry.
  anynode* keywordNode() const { return keywordNode_; }

 protected:
  KeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow);
  // The setup of the variant's kind.
  virtual void setupKind() = 0;

 private:
  class Handlers;
  void addCategory(char letter, unsigned int text);
  void clearList();

  KeywordsDetailPage& owner_;
  LumoPage listPage;
  IComboBox categories;
  IStaticText caption;
  IPushButton insertButton;
  std::vector<char> letters;
  std::unique_ptr<AnyNode> node;
  KeywordListContext context;
  Kind kind_ = fieldList;
  anynode* keywordNode_ = nullptr;
  std::unique_ptr<Handlers> handlers;
};

class FileKeywordList : public KeywordList {
 public:
  FileKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow);
 protected:
  void setupKind() override { setup(fileList, 1); }
};
class RecordKeywordList : public KeywordList {
 public:
  RecordKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow);
 protected:
  void setupKind() override { setup(recordList, 1); }
};
class FieldKeywordList : public KeywordList {
 public:
  FieldKeywordList(KeywordsDetailPage& owner, IWindow* parent, IWindow* ownerWindow);
 protected:
  void setupKind() override { setup(fieldList, 1); }
};

class KeywordsDetailPage : public CommonDetailsViewPage {
 public:
  ~KeywordsDetailPage() override;
  unsigned char pageType() override { return 3; }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  bool updateInsertMenu(IMenu& menu) override;
  // Places the list in the workbook after this page (when there is one).
  virtual unsigned long showKeywordListPage(KeywordList* list);
  KeywordList* keywordList() const { return list.get(); }

 protected:
  KeywordsDetailPage(unsigned long id, IWindow* parent, IWindow* owner);
  // The listed node, its visible keywords as rows (`skipDefault`: not DFT,
  // the value of a constant), then the list of the page's kind.
  template <class List>
  void build(AnynodeContainer& outlineObject, unsigned long title, bool skipDefault);
  bool makePopUpMenu(IContainerObject* row, IPopUpMenu& menu) override;

 private:
  std::unique_ptr<KeywordList> list;
  unsigned long listPage = 0, returnPage = 0;
};

class FileKeywordsDetailPage : public KeywordsDetailPage {
 public:
  FileKeywordsDetailPage(AnynodeContainer& fileObject, IWindow* parent, IWindow* owner);
  ~FileKeywordsDetailPage() override;
};
class PLAT_TEST_EXPORT RecordKeywordsDetailPage : public KeywordsDetailPage {
 public:
  RecordKeywordsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner);
  ~RecordKeywordsDetailPage() override;
};
class PLAT_TEST_EXPORT FieldKeywordsDetailPage : public KeywordsDetailPage {
 public:
  FieldKeywordsDetailPage(AnynodeContainer& fieldObject, IWindow* parent, IWindow* owner);
  ~FieldKeywordsDetailPage() override;
};
