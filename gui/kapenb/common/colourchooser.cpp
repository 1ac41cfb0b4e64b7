#include "gui/kapenb/common/colourchooser.h"

#include <charconv>
#include <sstream>

#include "platform/classlib/gui/icolordlg.h"

namespace kapenb {

namespace {

std::uint32_t windowsRgb(const IColor& c) {
  return std::uint32_t(c.redMix()) | (std::uint32_t(c.greenMix()) << 8) | (std::uint32_t(c.blueMix()) << 16);
}

IColor fromWindowsRgb(std::uint32_t v) {
  return IColor(static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>((v >> 8) & 0xff),
                static_cast<unsigned char>((v >> 16) & 0xff));
}

}  // namespace

ColourChooser::ColourChooser(const Template& from, IWindow* owner)
    : title_(from.title), colour_(from.colour), flags_(from.flags | kEnableHook),
      callerColours_(from.callerColours), owner_(owner) {
  if (callerColours_) custom_ = *callerColours_;
}

void ColourChooser::setPosition(long x, long y) {
  x_ = x;
  y_ = y;
  positionValid_ = true;
}

std::string ColourChooser::customColoursText() const {
  std::string text;
  for (std::uint32_t c : custom_) text += std::to_string(c) + " ";
  return text;
}

void ColourChooser::setCustomColoursFromText(const std::string& text) {
  std::istringstream in(text);
  for (std::uint32_t& c : custom_) {
    std::string word;
    in >> word;
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    c = (ec == std::errc() && end == word.data() + word.size()) ? value : 0;
  }
}

IString ColourChooser::dialogTitle() const {
  IString title = IColorDialog::defaultTitle();
  if (!title_.empty()) title = IString((title.str() + " - " + title_.str()).c_str());
  return title;
}

bool ColourChooser::run() {
  IColorDialog::Settings settings;
  settings.setColor(colour_).setTitle(dialogTitle());
  IColorDialog::CustomColors colours;
  for (std::size_t i = 0; i < custom_.size(); ++i) colours[i] = fromWindowsRgb(custom_[i]).asRGBLong();
  settings.setCustomColors(colours);
  const long screenHeight = IWindow::desktopRect().height();
  if (positionValid_) {
    // The top edge follows from the kept bottom edge and the dialog's height.
    settings.setPlacement(
        [this, screenHeight](const ISize& size) { return IPoint(x_, screenHeight - y_ - size.height()); });
  }
  IColorDialog dialog(owner_, settings);
  // Where the user left it: the left edge, and the bottom edge from the
  // bottom of the screen.
  const IRectangle at = dialog.closedRect();
  x_ = at.minX();
  y_ = screenHeight - at.maxY();
  for (std::size_t i = 0; i < custom_.size(); ++i) {
    const unsigned long rgb = dialog.customColors()[i];
    custom_[i] = windowsRgb(IColor(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                   static_cast<unsigned char>(rgb)));
  }
  if (!dialog.pressedOK()) {
    if (callerColours_) custom_ = *callerColours_;
    return false;
  }
  colour_ = dialog.color();
  if (callerColours_) *callerColours_ = custom_;
  return true;
}

}  // namespace kapenb
