/*
 * Gives dialogs their common behaviour: resources, title, help, placement and closing. The
 * constructor builds the frame from a dialog resource, sets title and help window, and only then
 * attaches the handlers, which forward commands to the virtual methods of the dialog. Texts,
 * dialogs and help tables are looked up through designerResources(), so it decides where they come
 * from.
 */
#include "forms/formshell/basicdialog.h"

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

const IResourceLibrary& designerResources() {
  try {
    return IApplication::current().userResourceLibrary();
  } catch (const IAccessError&) {
    // Loaded at the first need and kept until the program ends, so the returned reference stays
    // valid.
    static const IResourceLibrary formmessages("formmessages");
    return formmessages;
  }
}

BasicDialog::BasicDialog(unsigned long dialogId, IWindow* owner, unsigned long textId,
                         unsigned long helpId)
    : IFrameWindow(IResourceId(dialogId, designerResources()), owner), commands_(*this) {
  title_ = std::make_unique<ITitle>(
      this, textId ? designerResources().loadString(textId) : IString());
  setHelpWindow(textId, helpId, 0);
  if (IWindow* area = client()) area->setId(clientId);
  commands_.handleEventsFor(this);
  helpKey_.handleEventsFor(this);
}

// The handlers are detached first, so no F1 or command reaches a dialog whose help window is
// already gone.
BasicDialog::~BasicDialog() {
  helpKey_.stopHandlingEventsFor(this);
  commands_.stopHandlingEventsFor(this);
  help_.reset();
  title_.reset();
}

void BasicDialog::setHelpWindow(unsigned long helpTableId, unsigned long helpId,
                                unsigned long helpResourceId) {
  // The old help window goes before a new one is made for the same dialog.
  help_.reset();
  if (helpResourceId) {
    try {
      help_ = std::make_unique<IMerrowHelpWindow>(IResourceId(helpResourceId, designerResources()), this);
    } catch (const IException&) {
      // No such help resource: a help window of the dialog alone.
    }
  }
  if (!help_) {
    help_ = std::make_unique<IMerrowHelpWindow>(this);
    // F1 and the Help button find the dialog's own panel through its help id.
    if (!helpResourceId && helpId) setHelpId(helpId);
  }
  try {
    help_->setHelpTable(IResourceId(helpTableId ? helpTableId : 1, designerResources()));
  } catch (const IException&) {
    // No help table of that number: the panels come from the help ids alone.
  }
  help_->addLibraries("ZOLDH400.IDM");
}

bool HelpKeyHandler::virtualKeyPress(IKeyboardEvent& event) {
  if (event.virtualKey() != IKeyboardEvent::F1 || event.isShiftDown() || event.isCtrlDown() || event.isAltDown())
    return false;
  try {
    // Both an empty function and a null help window are allowed here.
    if (IMerrowHelpWindow* shown = help ? help() : nullptr) shown->showActiveHelp();
  } catch (const IException&) {
    // No panel for the control or the window: nothing to show.
  }
  return true;
}

void BasicDialog::centreOnDesktop() {
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle r = rect();
  moveTo(IPoint((desktop.minX() + desktop.maxX()) / 2 - (r.width() + 1) / 2,
                (desktop.minY() + desktop.maxY()) / 2 - (r.height() + 1) / 2));
}

unsigned long BasicDialog::showModally() {
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle r = rect();
  const bool inside = r.minX() >= desktop.minX() && r.minY() >= desktop.minY() &&
                      r.maxX() <= desktop.maxX() && r.maxY() <= desktop.maxY();
  // A dialog partly off the desktop counts as outside too; one that fits keeps its position.
  if (!inside) centreOnDesktop();
  return IFrameWindow::showModally();
}

bool BasicDialog::systemCommand(ICommandEvent& event) {
  if (event.commandId() != IMessageId::close) return false;
  // The special result lets the caller tell closing the frame from the results of the dialog's own
  // buttons.
  dismiss(closedResult);
  return true;
}

void BasicDialog::setDialogFocus() { setFocus(); }

void BasicDialog::setTitle(const IResourceId& id) {
  const IResourceLibrary* library = nullptr;
  // An id made without a library throws on this access, and the designer's library is used
  // instead.
  try {
    library = &id.resourceLibrary();
  } catch (const IAccessError&) {
    library = &designerResources();
  }
  title_->setObjectText(library->loadString(id.id()));
}

void BasicDialog::setTitle(const IString& text) { title_->setObjectText(text); }
