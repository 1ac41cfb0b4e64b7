#include "forms/formclient/client/outlinehandler.h"

#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/client/properties.h"
#include "forms/formclient/client/workbook.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/views/room.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/sourcefile.h"

namespace {

// Items of the outline's pop-up that depend on the design.
constexpr unsigned long kCompileItem = 4382, kMessageSubfileItem = 4268, kSelectAll = 4216, kDeselectAll = 4217;

}  // namespace

OutlineContainerHandler::OutlineContainerHandler(FrameClient& owner) : client(owner) {
  handleEventsFor(&client.treePage()->container());
}

OutlineContainerHandler::~OutlineContainerHandler() {
  if (client.treePage()) stopHandlingEventsFor(&client.treePage()->container());
}

bool OutlineContainerHandler::selectedChanged(IContainerEvent& event) {
  auto* item = dynamic_cast<AnynodeContainer*>(event.object());
  IContainerControl* cnr = event.container();
  if (!item || !cnr || !cnr->isSelected(item)) return true;
  CommonView::setPointerToWait(1);
  try {
    if (cnr == &client.treePage()->container() && item != lastShown) {
      lastShown = item;
      if (Workbook* book = client.rightUpper()) book->showNode(item);
    }
    anynode* node = item->anyNodePtr() ? item->anyNodePtr()->pnode() : nullptr;
    if (node && !(node->nodeFlags & ND_DROPPED)) showProperties(node, 1);
    // The pages of the lower notebook follow the selection: the notice
    // carries the node's viewer, as every focus notice does.
    if (node) {
      std::unique_ptr<AnynodeViewer> viewer(createViewer(node));
      if (viewer) {
        CommonView::selectNotify(MNotifier::GotFocus, viewer.get());
        focusViewer = std::move(viewer);
      }
    }
  } catch (const IException&) {
  } catch (...) {
    // Any other failure passes on, without leaving the wait pointer up.
    CommonView::resetPointer();
    throw;
  }
  CommonView::resetPointer();
  return true;
}

bool OutlineContainerHandler::popUpMenuRequest(IContainerEvent& event) {
  LumoTreeViewPage* tree = client.treePage();
  // The outline whose menu is asked for is the page the user works in: its
  // items act on the outline's objects.
  tree->setFocusedPage();
  // Its items are commands of the frame, which offers them to the client
  // (the outline, as the focused page, first).
  auto menu = std::make_unique<IPopUpMenu>(client.parent());
  IContainerControl& cnr = tree->container();
  auto* cursored = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  if (cursored && cnr.isSelected(cursored)) {
    cursored->makePopUp(menu.get());
    for (IContainerObject* object : cnr.allObjects())
      if (object != cursored && cnr.isSelected(object)) cnr.setSelected(object, false);
    cnr.scrollToObject(cursored);
  } else {
    LumoMenu::treePopUp(*menu);
    cursored = nullptr;
  }
  auto* frame = dynamic_cast<LumoWindow*>(client.parent());
  SourceFilex* source = frame ? frame->getSource() : nullptr;
  const bool compile = !(source && source->isLocal()) && client.anyServerActive() != 0;
  if (!compile) menuStep([&] { menu->deleteItem(kCompileItem); });
  if (frame) frame->enableCompileButton(compile ? 1 : 0);
  if (cursored && cursored->ctype() == AnynodeContainer::groupCtnr && DDSModel::isDSPF())
    menuStep([&] { menu->disableItem(kMessageSubfileItem); });
  menuStep([&] { menu->disableItem(kSelectAll); });
  menuStep([&] { menu->disableItem(kDeselectAll); });
  (void)event;
  shown = std::move(menu);
  // Where the click was, or the item the keyboard asked from.
  shown->show(cnr.popUpPosition(), &cnr);
  return true;
}

bool OutlineContainerHandler::enter(IContainerEvent& event) {
  auto* item = dynamic_cast<AnynodeContainer*>(event.object());
  if (!item) return false;
  try {
    if (auto* viewer = static_cast<AnynodeViewer*>(*item)) startProperties(viewer);
  } catch (const IException&) {
  }
  return true;
}
