#include "comm/recordlink/link/signondialog.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kSystemClose = 0xF060;

template <class T>
T* templateControl(IFrameWindow& frame, unsigned long id) {
  T* control = dynamic_cast<T*>(frame.windowWithId(id));
  if (!control) ITHROW(IAccessError(("the sign-on dialog template lacks control " + std::to_string(id)).c_str()));
  return control;
}

}  // namespace

IPoint centerPosition(const IWindow& window) {
  const IRectangle desk = IWindow::desktopRect();
  const ISize size = window.size();
  // Truncated toward zero: a window larger than the desktop gets a negative position.
  return IPoint((desk.width() - size.width()) / 2, (desk.height() - size.height()) / 2);
}

SignonDialog::SignonDialog(IString remoteLocation, IString& userId, IString& password, IString text,
                           int focusOnUserId, IWindow* owner)
    : IFrameWindow(IResourceId(kTemplateId), owner),
      remoteLocation_(std::move(remoteLocation)),
      text_(std::move(text)),
      userId_(userId),
      password_(password) {
  cancelButton_ = templateControl<IPushButton>(*this, kCancel);
  okButton_ = templateControl<IPushButton>(*this, kOk);
  locationText_ = templateControl<IStaticText>(*this, kLocationId);
  userIdField_ = templateControl<IEntryField>(*this, kUserIdId);
  passwordField_ = templateControl<IEntryField>(*this, kPasswordId);
  passwordField_->setUnreadable();
  handleEventsFor(this);
  handling_ = true;
  locationText_->setText(remoteLocation_);
  userIdField_->setText(userId_);
  passwordField_->setText(password_);
  if (focusOnUserId)
    userIdField_->setFocus();
  else
    passwordField_->setFocus();
  moveTo(centerPosition(*this));
}

SignonDialog::~SignonDialog() {
  if (handling_) stopHandlingEventsFor(this);
  // The typed password does not outlive the dialog in its field.
  if (passwordField_) passwordField_->setText(IString());
}

bool SignonDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kOk:
      userId_ = userIdField_->text();
      password_ = passwordField_->text();
      passwordField_->setText(IString());
      dismiss(kOk);
      break;
    case kCancel:
      passwordField_->setText(IString());
      dismiss(kCancel);
      break;
    default:
      return false;
  }
  stopHandlingEventsFor(this);
  handling_ = false;
  return true;
}

bool SignonDialog::systemCommand(ICommandEvent& event) {
  if (event.commandId() != kSystemClose) return false;
  passwordField_->setText(IString());
  dismiss(kCancel);
  stopHandlingEventsFor(this);
  handling_ = false;
  return true;
}
