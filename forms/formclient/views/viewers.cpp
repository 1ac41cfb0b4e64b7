#include "forms/formclient/views/viewers.h"

#include <memory>

#include "base/toolbase.h"
#include "forms/formclient/views/notebookpages.h"
#include "forms/formshell/formshell.h"

namespace {

// A focus notice carries a viewer; repeated notices are told apart by the
// node the viewer shows, so fresh viewers of one node announce it once.
void* viewedNodeOf(void* data) {
  AnyNode* node = static_cast<AnynodeViewer*>(data)->anyNodePtr();
  return node ? static_cast<void*>(node->pnode()) : nullptr;
}

[[maybe_unused]] const bool resolverInstalled = (CommonView::setFocusRecordResolver(&viewedNodeOf), true);

const char* entryName(AnynodeViewer::Kind kind) {
  switch (kind) {
    case AnynodeViewer::fileViewer: return "FileViewergetNotebookPages";
    case AnynodeViewer::groupViewer: return "GroupViewergetNotebookPages";
    case AnynodeViewer::fieldViewer: return "FieldViewergetNotebookPages";
    case AnynodeViewer::recordViewer: return "RecordViewergetNotebookPages";
    case AnynodeViewer::keywordViewer: return "KeywordViewergetNotebookPages";
    case AnynodeViewer::helpViewer: return "HelpViewergetNotebookPages";
    case AnynodeViewer::keyViewer: break;
  }
  return nullptr;
}

}  // namespace

DynamicLinkLibrary& sheetpages::library(bool& loaded) {
  // Style 1: a failed load is shown and logged by the object itself, once.
  static auto* shared = new DynamicLinkLibrary(libraryName, 1, nullptr, IString(), 0, errorLog);
  static const bool ok = shared->isOK() != 0;
  loaded = ok;
  return *shared;
}

PageSetFactory pageSetFactory(AnynodeViewer::Kind kind) {
  static PageSetFactory bound[AnynodeViewer::helpViewer + 1] = {};
  const char* name = entryName(kind);
  if (!name) ITHROW(IInvalidParameter("pageSetFactory: a viewer kind with a page set"));
  PageSetFactory& entry = bound[kind];
  if (!entry) {
    // A library that did not load was shown to the user once; its object has
    // no module, so the lookup below throws as for a missing entry.
    bool loaded = false;
    DynamicLinkLibrary& library = sheetpages::library(loaded);
    void (*proc)() = nullptr;
    library.LoadProc(name, proc, 0, nullptr, IString(), 0, sheetpages::errorLog);
    entry = reinterpret_cast<PageSetFactory>(proc);
  }
  return entry;
}

NotebookPages* KeyViewer::getNotebookPages(IWindow* notebook) {
  ND_Key* key = reinterpret_cast<ND_Key*>(node.pnode());
  RecordNode record(key ? key->keyRecord : nullptr);
  ND_Field* field = key ? record.field(IString(key->keyName)) : nullptr;
  // A key naming no field of its record has no page set.
  if (!field) return nullptr;
  FieldViewer viewer(field);
  return viewer.getNotebookPages(notebook);
}

AnynodeViewer* createViewer(anynode* node) {
  if (!node) return nullptr;
  switch (node->nodeType) {
    case NT_FILE: return new FileViewer(reinterpret_cast<ND_File*>(node));
    case NT_GROUP: return new GroupViewer(reinterpret_cast<ND_Group*>(node));
    case NT_RECORD: return new RecordViewer(reinterpret_cast<ND_Record*>(node));
    case NT_FIELD: return new FieldViewer(reinterpret_cast<ND_Field*>(node));
    case NT_KEYWORD: return new KeywordViewer(reinterpret_cast<ND_Keyword*>(node));
    case NT_HELP: return new HelpViewer(reinterpret_cast<ND_Help*>(node));
    case NT_KEY: return new KeyViewer(reinterpret_cast<ND_Key*>(node));
    default: return nullptr;
  }
}
