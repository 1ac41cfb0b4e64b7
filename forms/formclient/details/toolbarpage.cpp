/*
 * Lays out a page as a row of tools above one client window and turns the tool button's command
 * into the page's own. The tools must be added before the client window, because the count of
 * columns used so far sets its span and the column that stretches. Button and fly-over handler
 * exist together or not at all, and the tooltip code does nothing without them.
 */
#include "forms/formclient/details/toolbarpage.h"

#include "forms/formshell/formshell.h"
#include "forms/formshell/lumotoolbar.h"
#include "platform/classlib/gui/itoolbar.h"

namespace {
// The fly-over texts wait this long before they show and between windows.
constexpr unsigned long kFlyOverDelay = 100;
}  // namespace

ToolBarPage::ToolBarPage(unsigned long id, IWindow* parent, IWindow* owner, int withToolRow)
    : UtilityNotebookPage(id, parent, owner) {
  if (withToolRow == 1) {
    button = std::make_unique<IPushButton>(toolButtonId, this, this);
    addToolButton(button.get());
    flyOver = std::make_unique<IFlyOverHelpHandler>(kFlyOverDelay, kFlyOverDelay);
    // Called after both objects exist, since it returns at once when either is missing.
    setTooltipOption(Settings::tooltipOptions());
    ICommandHandler::handleEventsFor(button.get());
  }
  ICommandHandler::handleEventsFor(this);
}

ToolBarPage::~ToolBarPage() {
  ICommandHandler::stopHandlingEventsFor(this);
  if (button) {
    ICommandHandler::stopHandlingEventsFor(button.get());
    // The handler is detached while the button is still alive; the members are destroyed after
    // this body.
    if (flyOver && flyOver->isHandling(button.get())) flyOver->stopHandlingEventsFor(button.get());
  }
}

void ToolBarPage::addToolButton(IWindow* window) {
  addToCell(window, nextColumn, toolRow);
  ++nextColumn;
}

void ToolBarPage::setClientWindow(IWindow* window) {
  // With one tool `nextColumn` is 2, so the window spans columns 1 and 2 and column 2 stretches;
  // with none it spans column 1 alone.
  addToCell(window, clientColumn, clientRow, nextColumn, 1);
  setColumnWidth(nextColumn, defaultCellWidth, true);
  setRowHeight(clientRow, defaultCellHeight, true);
}

void ToolBarPage::setTooltipOption(uint16_t option) {
  if (!button || !flyOver) return;
  if (option == 0) {
    if (flyOver->isHandling(button.get())) flyOver->stopHandlingEventsFor(button.get());
    flyOverActive = longFlyText = 0;
    return;
  }
  // The flag keeps a change from option 1 to 2 from attaching the handler twice.
  if (!flyOverActive) flyOver->handleEventsFor(button.get());
  flyOverActive = 1;
  longFlyText = 0;
  setFlyText(flyOver.get(), button->handle(), toolButtonId, 0);
  if (option == 2) {
    longFlyText = 1;
    setFlyText(flyOver.get(), button->handle(), toolButtonId, 1);
  }
}

bool ToolBarPage::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case toolButtonId: return commandToExecute(toolCommand);
    case toolCommand: case editButtonId: case endEditButtonId: return commandToExecute(event.commandId());
    default: return false;
  }
}

TextViewPage::TextViewPage(unsigned long id, IWindow* parent, IWindow* owner, int withToolRow)
    : ToolBarPage(id, parent, owner, withToolRow), text(id, this, this) {
  setClientWindow(&text);
  setFont(CommonView::defaultFixedFont());
}

TextViewPage::~TextViewPage() = default;

void TextViewPage::selectAll(int select) {
  if (select == 1) text.selectRange(0, IMultiLineEdit::endOfText);
  else text.selectRange(0, 0);
}
