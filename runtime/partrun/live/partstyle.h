// Window styles of the live parts: the style pair (a window style word and
// an extended word) that a part's stored style piece means, and the frame
// styles the frame window's creator tests in it.
#pragma once

#include <cstdint>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"
#include "runtime/partrun/persistent/lineitems.h"

namespace partrun {

// The frame styles of the extended word. The first word of a frame's pair
// holds the class library's frame styles (IFrameWindow::Style).
inline constexpr std::uint32_t kTaskListStyle = 0x0001;     // an entry in the desktop's task list
inline constexpr std::uint32_t kIconStyle = 0x0002;         // the icon of the frame's id
inline constexpr std::uint32_t kAcceleratorStyle = 0x0004;  // the accelerator table of the frame's id
inline constexpr std::uint32_t kContextHelpExtended = 0x0400;  // the title bar's context-help button
inline constexpr std::uint32_t kToolWindowExtended = 0x0080;   // kept off the task list

// The class library's control styles of the first word: the control is a
// tab stop; it starts a group of controls.
inline constexpr std::uint32_t kControlTabStop = 0x00020000, kControlGroup = 0x00010000;

// The static text's styles of the first word: its place across (left is
// none of these) and up and down (top is none), and how it is drawn.
inline constexpr std::uint32_t kTextCenterStyle = 0x0002, kTextRightStyle = 0x0004;
inline constexpr std::uint32_t kTextMiddleStyle = 0x0020, kTextBottomStyle = 0x0040;
inline constexpr std::uint32_t kTextWrapStyle = 0x0100, kTextFillStyle = 0x0200, kTextHalftoneStyle = 0x0400,
                               kTextFrameStyle = 0x0800, kTextMnemonicStyle = 0x1000, kTextEllipsisStyle = 0x2000;
// The check box of three states.
inline constexpr std::uint32_t kCheckThreeStatesStyle = 0x0004;
// The border of the entry field and the multi-line edit, and the entry
// field's text shown as placeholders.
inline constexpr std::uint32_t kBorderStyle = 0x00800000, kEntryUnreadableStyle = 0x0010;
// The entry field that keeps its selection shown when it loses the focus.
inline constexpr std::uint32_t kEntryKeepsSelectionStyle = 0x0100;
// The list box's horizontal scroll bar.
inline constexpr std::uint32_t kListHorizontalScrollStyle = 0x0002;
// The multi-line edit's vertical scroll bar (with the second bit only
// while the text needs it), and Tab moving the focus on.
inline constexpr std::uint32_t kEditScrollBarStyle = 0x0002, kEditScrollAsNeededStyle = 0x0020,
                               kEditIgnoresTabsStyle = 0x0040;

// The graphic push button's style of the extended word: the button takes
// the size of its picture.
inline constexpr std::uint32_t kGraphicAutoSizeStyle = 0x10000;
// The push button's style of the extended word: the default button of its
// window, which starts with the focus.
inline constexpr std::uint32_t kButtonDefaultStyle = 0x00800000;

// The designer's style bits of a frame (the older encoding): each bit takes
// something away from the default frame or adds a resource of the frame's id.
inline constexpr std::uint32_t kDesignNoTitle = 0x0001, kDesignNoSystemMenu = 0x0002,
                               kDesignNoMinimize = 0x0004, kDesignNoMaximize = 0x0008,
                               kDesignNoSizing = 0x0010, kDesignNoTaskList = 0x0020, kDesignIcon = 0x0040,
                               kDesignAccelerator = 0x0080;

// The conversion of designer style bits, an object without data made for
// each call. Both operations are pure and fill both results.
class PLAT_TEST_EXPORT StyleConversion {
public:
  // The pair the designer's bits mean for the type, in the older encoding
  // convertToWindowsStyle takes: the bits in the first word, none in the second.
  void convertStyle(const IString& typeName, std::uint32_t designerBits, std::uint32_t& extendedOut,
                    std::uint32_t& styleOut);
  // The window style pair of the type. A frame's older encoding becomes the
  // class library's frame styles and the frame styles above; other types
  // keep their words.
  void convertToWindowsStyle(const IString& typeName, std::uint32_t extendedIn, std::uint32_t styleIn,
                             std::uint32_t& extendedOut, std::uint32_t& styleOut);
};

// The style pair of a stored style piece: below major version 1 from the
// designer's bits through both conversions; later from the stored words,
// converted only when both are 0.
PLAT_TEST_EXPORT void convertPartStyle(const StylePiece& styles, std::uint32_t versionMajor, const IString& typeName,
                                       std::uint32_t& style, std::uint32_t& extendedStyle);

}  // namespace partrun
