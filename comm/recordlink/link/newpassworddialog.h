// The modal dialog that takes a new password twice when the host reports an
// expired one. Its template (5680) comes from the application's user
// resource library. OK is enabled only while both entries hold text, and
// closes the dialog only when they are equal.
#pragma once

#include "comm/recordlink/signonids.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"

#include <cstdint>
#include "platform/win/exports.h"

class ICheckBox;
class IEntryField;
class IPushButton;
class IStaticText;

class PLAT_TEST_EXPORT NewPasswordDialog : public IFrameWindow, public ICommandHandler, public IEditHandler {
public:
  static constexpr unsigned long kTemplateId = signonid::newPassword::kPage;
  static constexpr unsigned long kServerTextId = signonid::newPassword::kServerValue;
  static constexpr unsigned long kUserTextId = signonid::newPassword::kUserIdValue;
  static constexpr unsigned long kNewPasswordId = signonid::newPassword::kNewPasswordField;
  static constexpr unsigned long kConfirmationId = signonid::newPassword::kConfirmPasswordField;
  static constexpr unsigned long kOk = signonid::newPassword::kOkButton;
  static constexpr unsigned long kCancel = signonid::newPassword::kCancelButton;
  static constexpr unsigned long kThirdButtonId = signonid::newPassword::kHelpButton;
  static constexpr unsigned long kSavePasswordId = signonid::newPassword::kSavePassword;
  static constexpr unsigned long kMaxLength = 10;

  // newPassword is written on OK (and already when the entries differ);
  // savePassword is read now and written on a confirmed OK.
  NewPasswordDialog(const IString& serverName, const IString& userId, IString& newPassword,
                    int32_t& savePassword, IWindow* owner);
  ~NewPasswordDialog() override;

protected:
  bool command(ICommandEvent& event) override;
  bool edit(IControlEvent& event) override;

private:
  void updateOk();

  IEntryField* newPasswordField_ = nullptr;
  IEntryField* confirmationField_ = nullptr;
  IStaticText* serverText_ = nullptr;
  IStaticText* userText_ = nullptr;
  IString& newPassword_;
  int32_t& savePassword_;
  IPushButton* okButton_ = nullptr;
  IPushButton* cancelButton_ = nullptr;
  IPushButton* thirdButton_ = nullptr;
  ICheckBox* saveBox_ = nullptr;
};
