// ProductInfoWindow: the designer's product picture in a small modal window
// without controls, above every other window. With a display time it
// closes by itself after that time, or at a click on the picture or Esc;
// without one it stays until a click, Esc or Enter.
#pragma once

#include <memory>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

class ProductInfoWindow : public IFrameWindow,
                          public ICommandHandler,
                          public IMouseHandler,
                          public IKeyboardHandler {
public:
  static constexpr unsigned long kWindowId = 11100;
  static constexpr unsigned long kPictureId = kapetext::kPictureProductinfo;
  // Shows the window modally and returns once it was dismissed.
  ProductInfoWindow(long displayTime, IWindow* owner);
  ~ProductInfoWindow() override;

protected:
  bool command(ICommandEvent& event) override;
  bool mouseClicked(IMouseClickEvent& event) override;
  bool key(IKeyboardEvent& event) override;

private:
  long displayTime_;
  std::unique_ptr<IBitmapControl> picture_;
  std::unique_ptr<ITimer> timer_;
};
