// Message boxes: a text, a title, a set of buttons, an icon and, when the
// owner's frame has a help window, a Help button that shows a help panel.
#pragma once
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IMessageBox {
public:
  // The answers; the numbers are the ones the tool set stores and tests.
  enum Response { enter = 0, ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6,
                  no = 7, unknown = 8 };
  using Style = unsigned long;
  // Button sets (one of them; okButton when none is given).
  static constexpr Style okButton = 0x1, okCancelButton = 0x2, cancelButton = 0x3,
                         enterButton = 0x4, enterCancelButton = 0x5, retryCancelButton = 0x6,
                         abortRetryIgnoreButton = 0x7, yesNoButton = 0x8,
                         yesNoCancelButton = 0x9, buttonMask = 0xF;
  // Default button (the first when none is given).
  static constexpr Style defButton1 = 0x00, defButton2 = 0x10, defButton3 = 0x20,
                         defButtonMask = 0x30;
  // Icon.
  static constexpr Style noIcon = 0x000, informationIcon = 0x100, queryIcon = 0x200,
                         warningIcon = 0x300, errorIcon = 0x400, iconMask = 0xF00;
  // Modality and frame.
  static constexpr Style applicationModal = 0x0000, systemModal = 0x1000, moveable = 0x2000;

  explicit IMessageBox(IWindow* owner = nullptr);
  IMessageBox& setTitle(const IString& title);
  IString title() const { return title_; }

  // Shows the box modally and answers the button chosen. With a help panel
  // id and a help window on the owner's frame the box has a Help button,
  // which shows that panel and leaves the box open.
  Response show(const IString& text, Style style = okButton | informationIcon,
                unsigned long helpId = 0);

private:
  IWindow* owner_;
  IString title_;
};
