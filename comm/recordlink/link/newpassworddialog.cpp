#include "comm/recordlink/link/newpassworddialog.h"

#include "comm/recordlink/link/signondialog.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/signonids.h"
#include "comm/recordlink/recordtexts.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {

constexpr unsigned long kMessageTitle = signontext::kSignOnTitle;
constexpr unsigned long kMismatchText = recordtext::kPasswordsDiffer;

template <class T>
T* newPasswordControl(IFrameWindow& frame, unsigned long id) {
  T* control = dynamic_cast<T*>(frame.windowWithId(id));
  if (!control) ITHROW(IAccessError(("the new-password dialog template lacks control " + std::to_string(id)).c_str()));
  return control;
}

}  // namespace

NewPasswordDialog::NewPasswordDialog(const IString& serverName, const IString& userId, IString& newPassword,
                                     int32_t& savePassword, IWindow* owner)
    : IFrameWindow(IResourceId(kTemplateId), owner), newPassword_(newPassword), savePassword_(savePassword) {
  newPasswordField_ = newPasswordControl<IEntryField>(*this, kNewPasswordId);
  confirmationField_ = newPasswordControl<IEntryField>(*this, kConfirmationId);
  serverText_ = newPasswordControl<IStaticText>(*this, kServerTextId);
  userText_ = newPasswordControl<IStaticText>(*this, kUserTextId);
  okButton_ = newPasswordControl<IPushButton>(*this, kOk);
  cancelButton_ = newPasswordControl<IPushButton>(*this, kCancel);
  thirdButton_ = newPasswordControl<IPushButton>(*this, kThirdButtonId);
  saveBox_ = newPasswordControl<ICheckBox>(*this, kSavePasswordId);
  newPasswordField_->setLimit(kMaxLength).setUnreadable();
  confirmationField_->setLimit(kMaxLength).setUnreadable();
  ICommandHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(newPasswordField_);
  IEditHandler::handleEventsFor(confirmationField_);
  serverText_->setText(serverName);
  userText_->setText(userId);
  saveBox_->select(savePassword_ != 0);
  newPasswordField_->setFocus();
  okButton_->disable();
  moveTo(centerPosition(*this));
}

NewPasswordDialog::~NewPasswordDialog() {
  IEditHandler::stopHandlingEventsFor(confirmationField_);
  IEditHandler::stopHandlingEventsFor(newPasswordField_);
  ICommandHandler::stopHandlingEventsFor(this);
  newPasswordField_->setText(IString());
  confirmationField_->setText(IString());
}

void NewPasswordDialog::updateOk() {
  okButton_->enable(newPasswordField_->text().length() > 0 && confirmationField_->text().length() > 0);
}

bool NewPasswordDialog::edit(IControlEvent&) {
  updateOk();
  return false;
}

bool NewPasswordDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kOk: {
      // Enter may press OK while it is disabled: the same rule holds.
      if (newPasswordField_->text().length() == 0 || confirmationField_->text().length() == 0) return true;
      newPassword_ = newPasswordField_->text();
      if (newPassword_ == confirmationField_->text()) {
        savePassword_ = saveBox_->isSelected() ? 1 : 0;
        dismiss(kOk);
      } else {
        IString text("The two entries of the new password differ.");
        try {
          text = IResourceLibrary(kRecordTexts).loadString(kMismatchText);
        } catch (const IException&) {
        }
        IString title;
        try {
          title = IApplication::current().userResourceLibrary().loadString(kMessageTitle);
        } catch (const IException&) {
        }
        IMessageBox box(this);
        box.setTitle(title);
        box.show(text, IMessageBox::okButton | IMessageBox::warningIcon);
      }
      return true;
    }
    case kCancel:
      dismiss(kCancel);
      return true;
    default:
      return false;
  }
}
