// The modal dialog that asks for the user ID and password of a host's remote
// location. Its template (0x1000) comes from the application's user resource
// library; on OK the entered texts go back into the caller's strings.
#pragma once

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IEntryField;
class IPushButton;
class IStaticText;

class PLAT_TEST_EXPORT SignonDialog : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kTemplateId = 0x1000;
  static constexpr unsigned long kLocationId = 0x1603;
  static constexpr unsigned long kUserIdId = 0x1605;
  static constexpr unsigned long kPasswordId = 0x1611;
  static constexpr unsigned long kOk = 1;
  static constexpr unsigned long kCancel = 2;

  SignonDialog(IString remoteLocation, IString& userId, IString& password, IString text, int focusOnUserId,
               IWindow* owner);
  ~SignonDialog() override;

  const IString& remoteLocation() const { return remoteLocation_; }
  const IString& promptText() const { return text_; }

protected:
  bool command(ICommandEvent& event) override;
  bool systemCommand(ICommandEvent& event) override;

private:
  IEntryField* userIdField_ = nullptr;
  IEntryField* passwordField_ = nullptr;
  IStaticText* locationText_ = nullptr;
  IString remoteLocation_;
  IString text_;
  IPushButton* okButton_ = nullptr;
  IPushButton* cancelButton_ = nullptr;
  IString& userId_;
  IString& password_;
  bool handling_ = false;
};

// The position that centres the window on the desktop.
IPoint centerPosition(const IWindow& window);
