#include "forms/formclient/client/properties.h"

#include <memory>
#include <string>

#include "base/toolbase.h"
#include "forms/formclient/views/room.h"
#include "forms/formshell/formshell.h"

namespace {

// The properties notebook library, loaded once for the process and never
// released; its two entries are bound apart from each other.
class LibraryBinding : public PropertiesBinding {
 public:
  void showPropertiesWindow(anynode* node, int onlyFollow) override {
    if (!window) window = reinterpret_cast<void (*)(anynode*, int)>(bind("showPropertiesWindow"));
    if (window) window(node, onlyFollow);
  }
  void showNotebookPage(unsigned pageId) override {
    if (!page) page = reinterpret_cast<void (*)(unsigned)>(bind("showNotebookPage"));
    if (page) page(pageId);
  }

 private:
  // Throws when the entry cannot be bound (the library did not load, which
  // its object told the user once, or it lacks the entry); the next request
  // tries to bind it again.
  void (*bind(const char* name))() {
    bool loaded = false;
    DynamicLinkLibrary& library = sheetpages::library(loaded);
    void (*entry)() = nullptr;
    std::string where = sheetpages::libraryName;
    try {
      library.LoadProc(name, entry, 0, nullptr, IString(), 0, sheetpages::errorLog);
    } catch (const IException& e) {
      where = e.text();
      entry = nullptr;
    }
    if (!entry) throw IException(("The properties notebook " + where + " has no entry " + name + ".").c_str());
    return entry;
  }
  void (*window)(anynode*, int) = nullptr;
  void (*page)(unsigned) = nullptr;
};

PropertiesBinding* chosen = nullptr;

template <typename Call>
void shown(Call&& call) {
  try {
    call();
  } catch (const IException& e) {
    CommonView::displayFrameMessage(IString(e.text()));
  }
}

}  // namespace

PropertiesBinding& propertiesBinding() {
  static LibraryBinding library;
  return chosen ? *chosen : library;
}

void setPropertiesBinding(PropertiesBinding* binding) { chosen = binding; }

void showPropertiesOf(anynode* node, int onlyFollow) {
  shown([&] { propertiesBinding().showPropertiesWindow(node, onlyFollow); });
}

void showPropertiesPage(unsigned pageId) {
  shown([&] { propertiesBinding().showNotebookPage(pageId); });
}

extern "C" int startProperties(AnynodeViewer* viewer) {
  AnyNode* node = viewer ? viewer->anyNodePtr() : nullptr;
  showPropertiesOf(node ? node->pnode() : nullptr, 0);
  return 1;
}
