#include "base/text.h"
#include "base/toolbase.h"
#include "base/utilitytexts.h"

#include "platform/classlib/gui/imenu.h"

using namespace toolbase;

namespace {
constexpr unsigned long kMsgServerList = utiltext::kServerList;
constexpr unsigned long kMsgManageServers = utiltext::kManageServers;
}  // namespace

IMenu& UtilSetServerMenu(IMenu& menu, unsigned long submenuId, unsigned long firstItemId) {
  try {
    // The item becomes a submenu when it is none yet; it is filled afresh
    // each time (its separator too).
    menu.setSubmenu(submenuId);
    menu.deleteAllItems(submenuId);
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
