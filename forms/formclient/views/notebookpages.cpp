#include "forms/formclient/views/notebookpages.h"

#include <algorithm>
#include <memory>

#include "base/toolbase.h"
#include "forms/formclient/views/viewers.h"
#include "forms/formshell/strings.h"

namespace {

constexpr const char* kPropertiesWindowEntry = "propWindow__16PropertiesWindowFv";
// The change ids relayed to the page on top; 1053 goes to the properties
// window itself.
constexpr MNotifier::ChangeId kPropertiesWindowChange = 1053;
constexpr MNotifier::ChangeId kFirstHookChange = 1025, kLastHookChange = 1105;

bool relayedToNotebook(MNotifier::ChangeId id) {
  switch (id) {
    case 1027: case 1030: case 1032: case 1039: case 1040: case 1041: case 1044: case 1045: case 1046:
    case 1052: case 1078: case 1079:
      return true;
    default:
      return (id >= 1054 && id <= 1065) || (id >= 1069 && id <= 1072) || (id >= 1086 && id <= 1104);
  }
}

// A tab or title text; a resource library without it gives an empty text.
IString resourceText(unsigned long id) {
  try {
    return RString(static_cast<unsigned>(id));
  } catch (const IException&) {
    return IString();
  }
}

}  // namespace

IWindow* propertiesWindow() {
  // The relay's own library and entry, kept for the process once bound. A
  // failed load (102) or lookup (103) is thrown to the caller; a library
  // that did not load is not kept, nor an entry not found, so the next
  // change tries again.
  static DynamicLinkLibrary* library = nullptr;
  static IWindow* (*entry)() = nullptr;
  if (!entry) {
    if (!library)
      library = new DynamicLinkLibrary(sheetpages::libraryName, 0, nullptr, IString(), 0, sheetpages::errorLog);
    void (*bound)() = nullptr;
    library->LoadProc(kPropertiesWindowEntry, bound, 0, nullptr, IString(), 0, sheetpages::errorLog);
    entry = reinterpret_cast<IWindow* (*)()>(bound);
  }
  return entry ? entry() : nullptr;
}

// ---- the notebook ------------------------------------------------------------------

PropertiesNotebook::~PropertiesNotebook() { clear(); }

void PropertiesNotebook::clear() {
  while (totalPages() > 0) removePage(totalPages() - 1);
  for (IWindow* w : windows) delete w;
  windows.clear();
  delete pages;
  pages = nullptr;
}

void PropertiesNotebook::showNode(AnynodeViewer& viewer) {
  clear();
  pages = viewer.getNotebookPages(this);
  if (!pages) return;
  pages->addPages();
  const auto& ids = *pages->pPageIDs();
  const auto& texts = *pages->pResourceIDs();
  unsigned long initial = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    PropertiesPage* window = pages->page(ids[i]);
    if (window) windows.push_back(window);
    addLastPage({resourceText(texts[i]), IString()}, window);
    if (ids[i] == pages->initialDisplayPage()) initial = i;
  }
  if (totalPages() > 0) turnToPage(initial);
  setText(resourceText(pages->titleResourceId()));
}

PropertiesPage* PropertiesNotebook::topPageWindow() const {
  if (totalPages() == 0) return nullptr;
  return dynamic_cast<PropertiesPage*>(pageWindow(topPage()));
}

// ---- the page set ------------------------------------------------------------------

NotebookPages::NotebookPages(PropertiesNotebook* owner, unsigned long titleResourceId)
    : notebook(owner), title(titleResourceId) {
  pageIds.reserve(100);
  resourceIds.reserve(100);
  if (notebook) handleEventsFor(notebook);
}

NotebookPages::~NotebookPages() {
  if (notebook) stopHandlingEventsFor(notebook);
}

void NotebookPages::addPage(unsigned long pageId, unsigned long resourceId) {
  if (hasPage(pageId)) return;
  pageIds.push_back(pageId);
  resourceIds.push_back(resourceId);
  if (initialPage == 0) initialPage = pageId;
}

int NotebookPages::insertPageAfter(unsigned long afterPageId, unsigned long pageId, unsigned long resourceId) {
  if (hasPage(pageId)) return -1;
  auto at = std::find(pageIds.begin(), pageIds.end(), afterPageId);
  if (at == pageIds.end()) return 0;
  const long position = (at - pageIds.begin()) + 1;
  pageIds.insert(pageIds.begin() + position, pageId);
  resourceIds.insert(resourceIds.begin() + position, resourceId);
  return static_cast<int>(position + 1);
}

int NotebookPages::removePage(unsigned long pageId) {
  auto at = std::find(pageIds.begin(), pageIds.end(), pageId);
  if (at == pageIds.end()) return 0;
  const long position = at - pageIds.begin();
  pageIds.erase(at);
  resourceIds.erase(resourceIds.begin() + position);
  return static_cast<int>(position + 1);
}

int NotebookPages::hasPage(unsigned long pageId) const {
  return std::find(pageIds.begin(), pageIds.end(), pageId) != pageIds.end();
}

int NotebookPages::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // The change travels as a posted message, so the page hears of it after
  // the model's dispatch has ended.
  anynode* node = data ? data->node : nullptr;
  void* extra = data ? data->data : nullptr;
  if (relayedToNotebook(id)) {
    if (notebook) notebook->postEvent(id, IEventData(static_cast<const void*>(node)), IEventData(static_cast<const void*>(extra)));
    return 1;
  }
  if (id == kPropertiesWindowChange) {
    if (IWindow* window = propertiesWindow())
      window->postEvent(id, IEventData(static_cast<const void*>(node)), IEventData(static_cast<const void*>(extra)));
    return 1;
  }
  return 0;
}

bool NotebookPages::userMessage(IEvent& event) {
  PropertiesPage* top = notebook ? notebook->topPageWindow() : nullptr;
  if (!top) return false;
  const unsigned long id = event.eventId();
  if (id >= kFirstHookChange && id <= kLastHookChange) {
    MNotifier::MNotificationData data(static_cast<anynode*>(event.parameter1().asPointer()),
                                      static_cast<MNotifier::ChangeId>(id), event.parameter2().asPointer());
    top->nodeChanged(static_cast<MNotifier::ChangeId>(id), &data);
  }
  return true;
}
