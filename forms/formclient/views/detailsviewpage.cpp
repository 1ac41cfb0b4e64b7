#include "forms/formclient/views/detailsviewpage.h"

#include <algorithm>
#include <functional>
#include <string>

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
    // A row shown as the menu's source loses that when the menu closes.
    if (cnr) shown->whenClosed([cnr] { cnr->setSourceEmphasis(nullptr); });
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
  // A title row above the container.
  titleText = std::make_unique<IStaticText>(containerId + 1, this, this);
  removeFromCell(&cnr);
  addToCell(titleText.get(), 1, 1);
  addToCell(&cnr, 1, 2);
  setRowHeight(1, 0, false);
  setRowHeight(2, 0, true);
}

void LumoDetailsViewPage::setContainerTitle(const IString& title) {
  cnr.setTitle(title);
  titleText->setText(title);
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

namespace {
// The room a text takes in a column: its characters where double-byte
// support is on, else its width in the container's font. Nothing for an
// empty text or one that starts with NUL, nor for a cell of blanks only.
unsigned long textMeasure(const IString& text, const IFont& font, bool doubleByte, bool cell) {
  const std::string s = text.str();
  if (s.empty() || s[0] == '\0') return 0;
  if (cell && s.find_first_not_of(' ') == std::string::npos) return 0;
  return doubleByte ? s.size() : font.textWidth(text);
}
}  // namespace

unsigned long LumoDetailsViewPage::cellMeasure(IContainerObject* object, unsigned long column) const {
  const IContainerColumn* shown = cnr.columnAt(column);
  if (!object || !shown) return 0;
  return textMeasure(object->columnText(shown->dataIndex()), cnr.font(), CommonView::isDBCSDevice() != 0, true);
}

unsigned long LumoDetailsViewPage::widthForCell(unsigned long column, unsigned long widest) const {
  const IFont font = cnr.font();
  const bool doubleByte = CommonView::isDBCSDevice() != 0;
  const IContainerColumn* shown = cnr.columnAt(column);
  const unsigned long heading = shown ? textMeasure(shown->headingText(), font, doubleByte, false) : 0;
  const unsigned long em = font.textWidth(IString("M"));
  // At most 30 characters wide; the first column also holds the icon.
  unsigned long width = doubleByte ? std::min(std::max(widest, heading) + 1, 30ul) * font.avgCharWidth()
                                   : std::min(std::max(widest, heading) + em, 30 * em);
  if (column == 0) width += 16;
  return width;
}

void LumoDetailsViewPage::fitColumnNow(unsigned long column) {
  const unsigned long columns = cnr.numberOfColumns();
  if (busy || column >= columns) return;
  WaitPointer wait;
  // The last column only takes up the room left: a few characters wide.
  if (column + 1 == columns) {
    cnr.setColumnWidth(column, 5 * cnr.font().textWidth(IString("M")));
    return;
  }
  unsigned long widest = 0;
  for (IContainerObject* object : cnr.allObjects()) widest = std::max(widest, cellMeasure(object, column));
  cnr.setColumnWidth(column, widest == 0 && column != 0 ? 0 : widthForCell(column, widest));
}

void LumoDetailsViewPage::fitAllColumnsNow() {
  if (busy || !cnr.numberOfColumns()) return;
  WaitPointer wait;
  withRedrawOff([this] {
    for (unsigned long column = 0; column < cnr.numberOfColumns(); ++column) fitColumnNow(column);
  });
}

void LumoDetailsViewPage::growColumnForObject(unsigned long column, IContainerObject* object) {
  const unsigned long columns = cnr.numberOfColumns();
  if (busy || !object || column + 1 >= columns) return;
  const unsigned long measure = cellMeasure(object, column);
  if (measure == 0) return;
  const unsigned long needed = widthForCell(column, measure);
  if (needed > cnr.columnWidth(column)) cnr.setColumnWidth(column, needed);
}

void LumoDetailsViewPage::growColumnsForObject(IContainerObject* object) {
  if (busy || !object || !cnr.numberOfColumns()) return;
  withRedrawOff([&] {
    for (unsigned long column = 0; column < cnr.numberOfColumns(); ++column) growColumnForObject(column, object);
  });
}

void LumoDetailsViewPage::withRedrawOff(const std::function<void()>& change) {
  const bool wasOn = cnr.isRefreshOn();
  cnr.setRefreshOn(false);
  change();
  // Switching the redraw on again redraws the whole container.
  if (wasOn) cnr.setRefreshOn(true);
}
