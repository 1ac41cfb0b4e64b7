#include "forms/formclient/views/detailsviewpage.h"

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/lumomenu.h"

// The rows' pop-up menu, the properties window following the selection,
// and Enter (the key or a double click) on a row opening the row's own
// properties, as it does on an item of the outline.
class LumoDetailsViewPage::RowHandler : public IContainerHandler {
 public:
  explicit RowHandler(LumoDetailsViewPage& page) : page_(page) {}

 protected:
  bool selectedChanged(IContainerEvent& event) override {
    try {
      auto* row = dynamic_cast<AnynodeContainer*>(event.object());
      IContainerControl* cnr = event.container();
      if (row && cnr && static_cast<AnynodeViewer*>(*row) && cnr->isSelected(row))
        showProperties(row->anyNodePtr()->pnode(), 1);
    } catch (const IException&) {
    }
    return true;
  }
  bool enter(IContainerEvent& event) override {
    auto* row = dynamic_cast<AnynodeContainer*>(event.object());
    if (!row) return false;
    try {
      AnynodeViewer* viewer = *row;
      if (viewer && viewer->anyNodePtr()) showProperties(viewer->anyNodePtr()->pnode(), 0);
    } catch (const IException&) {
    }
    return true;
  }
  bool popUpMenuRequest(IContainerEvent& event) override {
    // The page's pop-up, owned by the container it was asked of; its items
    // are commands of the frame, which the container passes on.
    IContainerControl* cnr = event.container();
    IWindow* owner = cnr ? static_cast<IWindow*>(cnr) : CommonView::frame();
    if (!owner) return false;
    auto* menu = new IPopUpMenu(IResourceId(popUpMenuId, designerResources()), owner);
    page_.makePopUpMenu(event.object(), *menu);
    shown.reset(menu);
    // Where the click was, or the row the keyboard asked from.
    if (cnr) shown->show(cnr->popUpPosition(), cnr);
    else shown->show();
    return true;
  }

 private:
  LumoDetailsViewPage& page_;
  // The last pop-up; it goes when the next one comes or the page closes.
  std::unique_ptr<IPopUpMenu> shown;
};

// The commands of the rows' pop-up reach the container; they are the
// frame's, which offers them to the focused page first.
class LumoDetailsViewPage::PopUpCommands : public ICommandHandler {
 protected:
  bool command(ICommandEvent& event) override {
    IWindow* frame = CommonView::frame();
    if (!frame) return false;
    IEvent toFrame(frame, IMessageId::command, IEventData(static_cast<unsigned short>(event.commandId()), 0), 0);
    return frame->dispatch(toFrame);
  }
};

LumoDetailsViewPage::LumoDetailsViewPage(unsigned long id, IWindow* parent, IWindow* owner)
    : LumoPage(id, parent, owner), nameColumn(new IContainerColumn()) {
  cnr.addColumn(nameColumn);
  cnr.showDetailsView();
  rowHandler = std::make_unique<RowHandler>(*this);
  rowHandler->handleEventsFor(&cnr);
  popUpCommands = std::make_unique<PopUpCommands>();
  popUpCommands->handleEventsFor(&cnr);
  cnr.setHelpId(helpId);
}

LumoDetailsViewPage::~LumoDetailsViewPage() {
  popUpCommands->stopHandlingEventsFor(&cnr);
  rowHandler.reset();
  delete nameColumn;
  delete trailingColumn;
}

bool LumoDetailsViewPage::makePopUpMenu(IContainerObject*, IPopUpMenu& menu) {
  LumoMenu::recordPopUp(menu);
  return true;
}

bool LumoDetailsViewPage::updateEditMenu(IMenu& menu) {
  LumoMenu::setDefaultEditMenu(menu);
  return true;
}

bool LumoDetailsViewPage::updateViewMenu(IMenu& menu) {
  LumoMenu::setDefaultViewMenu(menu);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4315, 0, 0, 0, 0);
  LumoMenu::addItemToMenu(menu, 4316, 0, 0, 0, 0);
  return true;
}

bool LumoDetailsViewPage::updateSelectedMenu(IMenu& menu) {
  LumoMenu::setDefaultSelectedMenu(menu);
  return true;
}

bool LumoDetailsViewPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  if (menu.containsItem(4258)) menu.disableItem(4258);
  return true;
}

bool LumoDetailsViewPage::commandToExecute(unsigned long command) {
  switch (command) {
    case viewcmd::cut: case viewcmd::copy: {
      WaitPointer wait;
      if (ClientServices::copyFromPage) ClientServices::copyFromPage(this, command == viewcmd::cut ? 1 : 0);
      return true;
    }
    case viewcmd::paste: {
      WaitPointer wait;
      if (ClientServices::pasteIntoPage) ClientServices::pasteIntoPage(this);
      return true;
    }
    case viewcmd::selectAll: case viewcmd::deselectAll: {
      // Every row of the list, or none.
      WaitPointer wait;
      if (command == viewcmd::deselectAll) cnr.deselectAll();
      else
        for (IContainerObject* row : cnr.allObjects()) cnr.setSelected(row);
      return true;
    }
    default:
      return LumoPage::commandToExecute(command);
  }
}

void LumoDetailsViewPage::fitColumnNow(unsigned long position) {
  if (!busy) cnr.fitColumn(position);
}

void LumoDetailsViewPage::fitAllColumnsNow() {
  if (busy) return;
  cnr.setRefreshOn(false);
  cnr.fitAllColumns();
  cnr.setRefreshOn(true);
}

void LumoDetailsViewPage::growColumnForObject(unsigned long column, IContainerObject* object) {
  const unsigned long columns = cnr.numberOfColumns();
  if (busy || !object || column + 1 >= columns) return;
  const unsigned long needed = cnr.cellWidth(object, column);
  if (needed > cnr.columnWidth(column)) cnr.setColumnWidth(column, needed);
}

void LumoDetailsViewPage::growColumnsForObject(IContainerObject* object) {
  if (busy || !object) return;
  const bool wasOn = cnr.isRefreshOn();
  cnr.setRefreshOn(false);
  for (unsigned long column = 0; column < cnr.numberOfColumns(); ++column) growColumnForObject(column, object);
  cnr.setRefreshOn(wasOn);
}
