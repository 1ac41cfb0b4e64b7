// The colour chooser of the colour page: the platform's colour dialog with
// the colour to start from, the sixteen custom colours and the place where
// the user last left the dialog, and the page's own title behind the
// dialog's title.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace kapenb {

class PLAT_TEST_EXPORT ColourChooser {
public:
  // Custom colours as the window system keeps them: 0x00BBGGRR.
  using Colours = std::array<std::uint32_t, 16>;

  // The chooser a caller sets up: title, colour, dialog flags and the
  // caller's custom colours (null: none kept).
  struct Template {
    IString title;
    IColor colour{0, 0, 0};
    std::uint32_t flags = 0;
    Colours* callerColours = nullptr;
  };
  static constexpr std::uint32_t kEnableHook = 0x10;

  ColourChooser(const Template& from, IWindow* owner);

  // The place to open at: x the left edge, y the distance of the dialog's
  // bottom edge from the bottom of the screen.
  void setPosition(long x, long y);
  long x() const { return x_; }
  long y() const { return y_; }
  bool positionValid() const { return positionValid_; }

  // "n n ... n " (each followed by a blank), and back: words 1 to 16 as
  // unsigned decimal numbers, a missing word or one that is no number 0.
  std::string customColoursText() const;
  void setCustomColoursFromText(const std::string& text);
  const Colours& customColours() const { return custom_; }

  // Shows the modal dialog; true when the user chose a colour. The
  // dialog's place is recorded either way.
  bool run();
  IColor colour() const { return colour_; }
  std::uint32_t flags() const { return flags_; }
  // The title the dialog shows.
  IString dialogTitle() const;

private:
  IString title_;
  IColor colour_;
  std::uint32_t flags_;
  Colours* callerColours_;
  Colours custom_{};
  IWindow* owner_;
  long x_ = 0;
  long y_ = 0;
  bool positionValid_ = false;
};

}  // namespace kapenb
