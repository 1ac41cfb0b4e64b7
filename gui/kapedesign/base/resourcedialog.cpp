// The resource dialog: its title, its answers and its help button.
#include "gui/kapedesign/base/resourcedialog.h"

#include <QLayout>

#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"

namespace {

// Turns the dialog's commands and the closing of its frame into the result that ends the modal
// run.
class ResourceDialogHandler : public ICommandHandler {
public:
  ResourceDialogHandler(ResourceDialog& dialog, unsigned long templateId)
      : dialog_(dialog), templateId_(templateId) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) {
      // The same result as a cancel, so callers need not tell the two apart.
      dialog_.dismiss(3);
      return true;
    }
    return ICommandHandler::dispatchHandlerEvent(event);
  }

protected:
  bool command(ICommandEvent& event) override {
    if (event.commandId() == ResourceDialog::kHelp) {
      // The dialog's own help panel; the dialog stays.
      NylGlobal::showHelpPanel(templateId_);
      return true;
    }
    const long result = ResourceDialog::resultOf(event.commandId());
    // Checked before the cast: -1 as an unsigned value would dismiss the dialog with a huge
    // result. Returning false leaves the command to others.
    if (result < 0) return false;
    dialog_.dismiss(static_cast<unsigned long>(result));
    return true;
  }

private:
  ResourceDialog& dialog_;
  unsigned long templateId_;
};

}  // namespace

long ResourceDialog::resultOf(unsigned long commandId) {
  switch (commandId) {
    case kFirstAnswer:
      return 0;
    case kSecondAnswer:
      return 1;
    case kThirdAnswer:
      return 2;
    case kCancel:
    // The general cancel command, which shares result 3 with the dialog's own cancel button.
    case 2:
      return 3;
    default:
      return -1;
  }
}

ResourceDialog::ResourceDialog(unsigned long templateId, IWindow* owner)
    : IFrameWindow(IResourceId(templateId), owner), owner_(owner) {
  setObjectName("resourcedialog");
  // The product's name, a dash and the dialog's own title.
  ITitle(this).setTitleText(NylMessageBox::messageText(15000), text());
  if (QWidget* widget = impl().widget) NylGlobal::setNiceFont(widget);
  // A template without a help button, or with another kind of control under that id, is left as it
  // is.
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kHelp))) help->setHelpButton();
  handler_ = std::make_unique<ResourceDialogHandler>(*this, templateId);
  handler_->handleEventsFor(this);
}

// The handler refers to this dialog and is detached before its owner member goes.
ResourceDialog::~ResourceDialog() { handler_->stopHandlingEventsFor(this); }

// The owner hears of the start before the dialog is placed and of the end only after the modal
// loop has returned, so the two events enclose the whole run. Without an owner neither is sent.
unsigned long ResourceDialog::runModal() {
  if (owner_) owner_->sendEvent(MainWindowEvent::kModalDialogStarts, 0, 0);
  // In the middle of the desktop, for the size the dialog is shown with.
  if (QWidget* widget = impl().widget) {
    // Style and layout are settled first, because the centre is computed from the widget's size,
    // which they can still change.
    widget->ensurePolished();
    if (QLayout* layout = widget->layout()) layout->activate();
    widget->move(centredPosOnDesktop(widget));
  }
  setFocus();
  const unsigned long result = showModally();
  if (owner_) owner_->sendEvent(MainWindowEvent::kModalDialogEnded, 0, 0);
  return result;
}
