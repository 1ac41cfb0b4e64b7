// A properties notebook library for the tests, loaded by name as the views
// load the real one: each factory makes a page set of two pages whose title
// resource id is the viewer kind, and each page writes the changes it is
// told of into its text. propWindow gives one plain window.
#include "forms/formclient/views/notebookpages.h"
#include "forms/formclient/views/viewers.h"

namespace {

anynode* lastNode = nullptr;

class RecordingPage : public PropertiesPage {
 public:
  RecordingPage(unsigned long id, IWindow* parent) : PropertiesPage(id, parent) {}
  void nodeChanged(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    told += std::to_string(id) + (data && data->data ? "+" : "") + " ";
    setText(IString(told));
  }

 private:
  std::string told;
};

class StandinPages : public NotebookPages {
 public:
  StandinPages(IWindow* notebook, unsigned long kind)
      : NotebookPages(dynamic_cast<PropertiesNotebook*>(notebook), kind) {}
  void addPages() override {
    addPage(10, 4210);
    addPage(20, 4211);
  }
  PropertiesPage* page(unsigned long pageId) override { return new RecordingPage(pageId, owner()); }
};

NotebookPages* make(AnyNode* node, IWindow* notebook, unsigned long kind) {
  lastNode = node ? node->pnode() : nullptr;
  return new StandinPages(notebook, kind);
}

}  // namespace

extern "C" {
NotebookPages* FileViewergetNotebookPages(AnyNode* n, IWindow* w) { return make(n, w, AnynodeViewer::fileViewer); }
NotebookPages* GroupViewergetNotebookPages(AnyNode* n, IWindow* w) { return make(n, w, AnynodeViewer::groupViewer); }
NotebookPages* FieldViewergetNotebookPages(AnyNode* n, IWindow* w) { return make(n, w, AnynodeViewer::fieldViewer); }
NotebookPages* RecordViewergetNotebookPages(AnyNode* n, IWindow* w) { return make(n, w, AnynodeViewer::recordViewer); }
NotebookPages* KeywordViewergetNotebookPages(AnyNode* n, IWindow* w) { return make(n, w, AnynodeViewer::keywordViewer); }
// No help-specification factory: binding it fails as a missing entry does.
IWindow* propWindow__16PropertiesWindowFv() {
  static IWindow* window = new IWindow(1, nullptr);
  return window;
}
// The node of the last page set made.
anynode* standinLastNode() { return lastNode; }
}
