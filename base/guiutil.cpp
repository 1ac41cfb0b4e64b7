#include "base/text.h"
#include "base/toolbase.h"

#include "platform/classlib/gui/imenu.h"
#include "platform/win/paths.h"

#include <link.h>

#include <string>

using namespace toolbase;

namespace {
constexpr unsigned long kMsgServerList = 371;
constexpr unsigned long kMsgManageServers = 373;
}  // namespace

IMenu& UtilSetServerMenu(IMenu& menu, unsigned long submenuId, unsigned long firstItemId) {
  try {
    // The submenu is filled afresh each time.
    for (unsigned long id : {firstItemId, firstItemId + 2})
      if (menu.containsItem(id)) menu.deleteItem(id);
    DynamicLinkLibrary messages(kUtilityMessages, 0);
    menu.addText(firstItemId, messages.loadString(kMsgServerList), submenuId);
    menu.addSeparator(submenuId);
    menu.addText(firstItemId + 2, messages.loadString(kMsgManageServers), submenuId);
  } catch (...) {
  }
  return menu;
}

IFont UtilGetGUIDialogFont(IWindow* /*window*/) {
  // The system's default interface font, at its size on this display.
  return IFont();
}

bool isModuleLoaded(const char* name) {
  if (!name || !*name) return false;
  // A library of the tool set is lib<name>.so on disk; ".DLL" is optional.
  std::string wanted = plat::toLower(plat::fileNameOf(name));
  if (plat::extensionOf(wanted) == ".dll") wanted = plat::withoutExtension(wanted);
  struct Search {
    std::string wanted;
    bool found = false;
  } search{wanted};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        const std::string file = plat::toLower(plat::fileNameOf(info->dlpi_name ? info->dlpi_name : ""));
        if (file == s->wanted || file == "lib" + s->wanted + ".so" || file == s->wanted + ".so") {
          s->found = true;
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
}
