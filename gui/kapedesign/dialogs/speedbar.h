// SpeedBar: the main window's tool bar of command buttons. Which commands
// it shows and how its buttons look are the user's choices, kept in the
// profile and restored at the next start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/itoolbar.h"

class IFrameWindow;
class VProfile;

// The profile keys of the main window's layout.
namespace layoutkey {
inline constexpr const char* kSpeedBarView = "Speed bar view";
inline constexpr const char* kSpeedButtons = "Speed bar buttons";
inline constexpr const char* kMainWinState = "Main window state";
inline constexpr const char* kMainWinView = "Main window view";
inline constexpr const char* kPaletteView = "Palette view";
inline constexpr const char* kInfoBarView = "Information bar view";
inline constexpr const char* kPaletteSticky = "Palette sticky";
inline constexpr const char* kDBRefSticky = "Database reference sticky";
inline constexpr const char* kPointAndClick = "Point and click";
inline constexpr const char* kAutoOff = "Auto off";
inline constexpr const char* kPromptedDiscard = "Prompted discard";
inline constexpr const char* kRestrictSize = "Restrict Design Window Size";
inline constexpr const char* kLastProductInfo = "LastProdinfoDisplayDate";
// The last place of the single settings notebook.
inline constexpr const char* kSingleNotebookX = "Single notebook x";
inline constexpr const char* kSingleNotebookY = "Single notebook y";
}  // namespace layoutkey

class SpeedBar : public IToolBar {
public:
  // Stands for a gap between groups wherever a command id is expected.
  static constexpr unsigned long kSeparator = kapetext::kSpeedBarSeparator;
  // The bar's buttons when the profile names none.
  static constexpr unsigned long kDefaultButtons = kapetext::kDefaultSpeedBarButtons;
  static constexpr const char* kNoButtons = "<empty>";
  // Button views: 0 pictures, 1 text, 2 pictures and text, 3 pictures in
  // two rows, 4 pictures and text in two rows, 5 the bar hidden.
  static constexpr unsigned long kViews = 6;

  // The bar of the frame, its long fly-over texts in the information area.
  SpeedBar(IFrameWindow* frame, IWindow* infoArea, VProfile& profile);
  ~SpeedBar() override;

  // Replaces every button by the list's ids (decimal, blank-separated;
  // 7010 starts a new group; a word that is no number gives the id 0);
  // the list as given (or "<empty>") is stored.
  void setButtons(std::string& list);
  // The view of the buttons; stored from the end of the construction on.
  void setButtonViewOf(unsigned long view);
  unsigned long buttonViewOf() const { return view_; }
  // The buttons in order with 7010 before each button that starts a group
  // (but the first).
  std::vector<unsigned long> buttonList() const;
  IToolBarButton* button(unsigned long id) const;

  // The profile's value of a view and back (-1 for none).
  static long storedValueOfView(unsigned long view);
  static long viewOfStoredValue(long value);
  // The command that sets a view and the view a command sets (-1: none).
  static long commandOfView(unsigned long view);
  static long viewOfCommand(unsigned long id);
  // The text of a command: its string resource, else its number.
  static std::string commandText(unsigned long id);
  // A button's own short text (the string of the id + 40000), else the
  // command's text.
  static std::string buttonText(unsigned long id);
  static constexpr unsigned long kButtonTextOffset = 40000;

private:
  VProfile& profile_;
  std::vector<std::unique_ptr<IToolBarButton>> buttons_;
  // Buttons replaced by setButtons, hidden until the bar goes: the list may
  // be replaced from a button's own click (the customise dialog opened from
  // the bar), and a button must not be destroyed under its own handler.
  std::vector<std::unique_ptr<IToolBarButton>> retired_;
  std::vector<bool> groupStarts_;
  std::unique_ptr<IFlyOverHelpHandler> flyOverHelp_;
  unsigned long view_ = 0;
  int started_ = 0;
};
