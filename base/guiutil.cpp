#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include <stdexcept>

#include "platform/classlib/gui/imenu.h"
#include "platform/win/library.h"

using namespace toolbase;

namespace {
constexpr unsigned long kMsgServerList = utiltext::kServerList;
constexpr unsigned long kMsgManageServers = utiltext::kManageServers;
}  // namespace

IMenu& UtilSetServerMenu(IMenu& menu, unsigned long submenuId, unsigned long firstItemId) {
  try {
    // The item becomes a submenu when it is none yet; it is filled afresh
    // each time (its separator too, which carries the id between the two).
    menu.setSubmenu(submenuId);
    menu.deleteAllItems(submenuId);
    DynamicLinkLibrary messages(kUtilityMessages, 0);
    menu.addText(firstItemId, messages.loadString(kMsgServerList), submenuId);
    menu.addText(firstItemId + 1, "", submenuId);
    menu.setItemSeparator(firstItemId + 1);
    menu.addText(firstItemId + 2, messages.loadString(kMsgManageServers), submenuId);
  } catch (...) {
  }
  return menu;
}

namespace {
struct ProductLogoEntry {
  plat::Library library{"hostbase"};
  int (*show)(int, unsigned long, const char*) = library.proc<int (*)(int, unsigned long, const char*)>("QreLogo");
  ProductLogoEntry() {
    if (!show) throw std::runtime_error("hostbase: QreLogo missing");
  }
};
}  // namespace

bool UtilShowProductLogo(int mode, unsigned long owner, const char* version) {
  const ProductLogoEntry* entry = plat::boundOnce<ProductLogoEntry>();
  if (!entry) return false;
  entry->show(mode, owner, version);
  return true;
}

IFont UtilGetGUIDialogFont(IWindow* /*window*/) {
  // The system's default interface font, at its size on this display.
  return IFont();
}
