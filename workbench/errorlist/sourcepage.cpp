// The entries the display-file designer binds by name for the error list of
// its source page: a list of the source page's kind, its view, its filling
// and its share of the commands.
#include "base/sourcepagelist.h"
#include "workbench/errorlist/errorlist.h"

namespace {

listContainer* listOf(IWindow* window) { return dynamic_cast<listContainer*>(window); }

}  // namespace

extern "C" ERRORLIST_API IWindow* SourcePageListCreate(unsigned long id, IWindow* parent, IWindow* owner) {
  try {
    return new listContainer(id, parent, owner, nullptr, nullptr, sourcePageErrors);
  } catch (...) {
    return nullptr;
  }
}

extern "C" ERRORLIST_API void SourcePageListSetView(IWindow* list, SourceEditViewX* view) {
  if (listContainer* c = listOf(list)) c->setSourceEditView(view);
}

extern "C" ERRORLIST_API int SourcePageListPopulate(IWindow* list, const char* eventsFile) {
  listContainer* c = listOf(list);
  if (!c) return -1;
  try {
    return c->populate(IString(eventsFile ? eventsFile : ""), 0);
  } catch (...) {
    return -1;
  }
}

extern "C" ERRORLIST_API int SourcePageListCommand(IWindow* list, unsigned long command, std::uint32_t ownerHandle) {
  listContainer* c = listOf(list);
  if (!c) return 0;
  try {
    return c->executeCommand(command, IWindowHandle(ownerHandle));
  } catch (...) {
    return 0;
  }
}
