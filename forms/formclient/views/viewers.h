// Node viewers: the object that stands for one node wherever the designer
// must know which node is meant, and that makes the node's property page set
// through the factories of the properties notebook library, loaded by name
// on first use and kept for the process.
#pragma once

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "platform/win/exports.h"

class DynamicLinkLibrary;
class IWindow;
class NotebookPages;

// The properties notebook library, bound by name, and the log its load
// failures go to.
namespace sheetpages {
constexpr const char* libraryName = "sheetpages.dll";
constexpr const char* errorLog = "ZOLERROR.LOG";
// The one object of the library for the process, shared by the properties
// window binding and the viewers' page sets: made at the first request so
// that a library that does not load is shown once and written to the log;
// it is kept either way, and `loaded` tells whether entries can be bound.
DynamicLinkLibrary& library(bool& loaded);
}  // namespace sheetpages

class PLAT_TEST_EXPORT AnynodeViewer : public AnynodeObserver {
 public:
  // Viewer kinds.
  enum Kind : unsigned char { fileViewer = 1, groupViewer = 2, fieldViewer = 3, recordViewer = 4,
                              keywordViewer = 5, helpViewer = 6, keyViewer = 13 };
  void update() override = 0;
  virtual unsigned char type() = 0;
  // A new page set for the node in the given notebook; the caller owns it.
  virtual NotebookPages* getNotebookPages(IWindow* notebook) = 0;
  virtual AnyNode* anyNodePtr() = 0;
  operator AnyNode*() { return anyNodePtr(); }
};

// The entry of the properties notebook library that makes a page set.
using PageSetFactory = NotebookPages* (*)(AnyNode* node, IWindow* notebook);
// The bound factory of a viewer kind, null while the library is not
// loaded; binds the entry and throws ExcInfo 103 when it is missing (bound
// again next time).
PLAT_EXPORT PageSetFactory pageSetFactory(AnynodeViewer::Kind kind);

// Each viewer embeds the node object of its node, observed by itself, never
// owning the record.
template <class Node, class Record, AnynodeViewer::Kind K>
class PLAT_TEST_EXPORT NodeViewer : public AnynodeViewer {
 public:
  explicit NodeViewer(Record* record) : node(record, this, nullptr, 0) {}
  void update() override {}
  unsigned char type() override { return K; }
  NotebookPages* getNotebookPages(IWindow* notebook) override {
    PageSetFactory make = pageSetFactory(K);
    return make ? make(&node, notebook) : nullptr;
  }
  AnyNode* anyNodePtr() override { return &node; }
  Node& viewedNode() { return node; }

 protected:
  Node node;
};

class PLAT_TEST_EXPORT FileViewer : public NodeViewer<FileNode, ND_File, AnynodeViewer::fileViewer> {
  using NodeViewer::NodeViewer;
};
class GroupViewer : public NodeViewer<GroupNode, ND_Group, AnynodeViewer::groupViewer> {
  using NodeViewer::NodeViewer;
};
class PLAT_TEST_EXPORT FieldViewer : public NodeViewer<FieldNode, ND_Field, AnynodeViewer::fieldViewer> {
  using NodeViewer::NodeViewer;
};
class PLAT_TEST_EXPORT RecordViewer : public NodeViewer<RecordNode, ND_Record, AnynodeViewer::recordViewer> {
  using NodeViewer::NodeViewer;
};
class PLAT_TEST_EXPORT KeywordViewer : public NodeViewer<KeywordNode, ND_Keyword, AnynodeViewer::keywordViewer> {
  using NodeViewer::NodeViewer;
};
class PLAT_TEST_EXPORT HelpViewer : public NodeViewer<HelpNode, ND_Help, AnynodeViewer::helpViewer> {
  using NodeViewer::NodeViewer;
};

// A key field has no page set of its own: it shows the field it names.
class PLAT_TEST_EXPORT KeyViewer : public NodeViewer<KeyNode, ND_Key, AnynodeViewer::keyViewer> {
 public:
  using NodeViewer::NodeViewer;
  NotebookPages* getNotebookPages(IWindow* notebook) override;
};

// The viewer of a node's kind (file, group, record, field, keyword, help
// specification, key), owned by the caller; null for other kinds.
PLAT_EXPORT AnynodeViewer* createViewer(anynode* node);
