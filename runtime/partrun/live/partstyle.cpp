#include "runtime/partrun/live/partstyle.h"

#include "platform/classlib/gui/iframe.h"

namespace partrun {

void StyleConversion::convertStyle(const IString& /*typeName*/, std::uint32_t designerBits,
                                   std::uint32_t& extendedOut, std::uint32_t& styleOut) {
  styleOut = designerBits;
  extendedOut = 0;
}

void StyleConversion::convertToWindowsStyle(const IString& typeName, std::uint32_t extendedIn,
                                            std::uint32_t styleIn, std::uint32_t& extendedOut,
                                            std::uint32_t& styleOut) {
  if (typeName != "KAPESFrameWindow") {
    extendedOut = extendedIn;
    styleOut = styleIn;
    return;
  }
  std::uint32_t frame = IFrameWindow::titleBar | IFrameWindow::systemMenu | IFrameWindow::minimizeButton |
                        IFrameWindow::maximizeButton | IFrameWindow::sizingBorder | IFrameWindow::visible;
  if (styleIn & kDesignNoTitle) frame &= ~static_cast<std::uint32_t>(IFrameWindow::titleBar);
  if (styleIn & kDesignNoSystemMenu) frame &= ~static_cast<std::uint32_t>(IFrameWindow::systemMenu);
  if (styleIn & kDesignNoMinimize) frame &= ~static_cast<std::uint32_t>(IFrameWindow::minimizeButton);
  if (styleIn & kDesignNoMaximize) frame &= ~static_cast<std::uint32_t>(IFrameWindow::maximizeButton);
  if (styleIn & kDesignNoSizing)
    frame = (frame & ~static_cast<std::uint32_t>(IFrameWindow::sizingBorder)) | IFrameWindow::dialogBorder;
  std::uint32_t extended = extendedIn;
  if (!(styleIn & kDesignNoTaskList)) extended |= kTaskListStyle;
  if (styleIn & kDesignIcon) extended |= kIconStyle;
  if (styleIn & kDesignAccelerator) extended |= kAcceleratorStyle;
  styleOut = frame;
  extendedOut = extended;
}

void convertPartStyle(const StylePiece& styles, std::uint32_t versionMajor, const IString& typeName,
                      std::uint32_t& style, std::uint32_t& extendedStyle) {
  StyleConversion conversion;
  if (versionMajor < 1) {
    conversion.convertStyle(typeName, styles.styles, extendedStyle, style);
    conversion.convertToWindowsStyle(typeName, extendedStyle, style, extendedStyle, style);
    return;
  }
  style = styles.styles3;
  extendedStyle = styles.styles4;
  if (style == 0 && extendedStyle == 0)
    conversion.convertToWindowsStyle(typeName, styles.styles2, styles.styles, extendedStyle, style);
}

}  // namespace partrun
