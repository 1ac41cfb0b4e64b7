// Frame windows: title bar, client window, menu bar, extensions such as an
// information area below the client, modal display with a result.
#pragma once
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

namespace plat {
struct DialogTemplate;
}

class PLAT_EXPORT IFrameWindow : public IWindow {
public:
  // Style bits.
  using Style = unsigned long;
  static constexpr Style titleBar = 0x1, systemMenu = 0x2, minimizeButton = 0x4,
                         maximizeButton = 0x8, sizingBorder = 0x10, dialogBorder = 0x20,
                         border = 0x40, dialogBackground = 0x80, visible = 0x100,
                         shellPosition = 0x200, menuBar = 0x400, noMoveWithOwner = 0x800,
                         contextHelpButton = 0x1000,
                         // A bare window of its own drawing: no system frame,
                         // no task list entry, never the keyboard's.
                         noSystemFrame = 0x2000,
                         // A window of tools: no task list entry; the
                         // windows it owns are kept off the task list too.
                         toolWindow = 0x4000;
  static Style defaultStyle();
  static void setDefaultStyle(Style style);
  // The style of a dialog frame: a title, a system menu, a dialog border.
  static constexpr Style dialogStyle = titleBar | systemMenu | dialogBorder | dialogBackground;

  enum Location { belowClient, aboveClient, leftOfClient, rightOfClient };

  // Without a parent the frame is a window of the desktop.
  IFrameWindow(unsigned long id, IWindow* parent = nullptr, IWindow* owner = nullptr,
               const IRectangle& rect = IRectangle(), Style style = defaultStyle(),
               const IString& title = IString());
  IFrameWindow(const IString& title, unsigned long id = 0, Style style = defaultStyle());
  // A dialog from the dialog template of a resource library: its title, size
  // and controls (owned by the frame, found with windowWithId). The frame's
  // id is the template's. IAccessError when the template is missing or damaged.
  explicit IFrameWindow(const IResourceId& dialogId, IWindow* owner = nullptr,
                        Style style = dialogStyle);
  ~IFrameWindow() override;

  Style style() const;

  // The client fills the frame; the previous client is returned (not deleted).
  IWindow* setClient(IWindow* client);
  IWindow* client() const;
  // A window beside the client, e.g. an information area below it. size is
  // its height (above, below) or width (left, right) in pixels; 0 takes the
  // window's own minimum.
  IFrameWindow& addExtension(IWindow* extension, Location location, unsigned long size = 0);
  IFrameWindow& removeExtension(IWindow* extension);
  // A line between the client and an extension above or below it; nothing
  // for a window that is no such extension.
  IFrameWindow& separateExtension(IWindow* extension);
  // A new height (above, below) or width (left, right) for an extension of
  // the frame; nothing for a window that is none.
  IFrameWindow& setExtensionSize(IWindow* extension, unsigned long size);

  // Shows the frame modally and returns the result that dismiss() gave.
  // Closing a modal frame ends it with result 2 (the cancel command).
  unsigned long showModally();
  IFrameWindow& dismiss(unsigned long result);
  bool isModal() const;
  unsigned long result() const;
  IFrameWindow& setResult(unsigned long result);

  // Close: the frame gets IMessageId::close, which hides it when no handler
  // takes it. Posted, so a handler of the frame may call it.
  IFrameWindow& close();

  // Sizes (and places) the frame so that its client area has the rect.
  IFrameWindow& moveSizeToClient(const IRectangle& clientRect);
  IRectangle clientRect() const;
  // With it on, the windows of a frame without a client window move into a
  // client area of their own once an extension is added above or left of
  // the client, so that the extension takes room from them instead of
  // lying over them; windows made later stand in that area too.
  IFrameWindow& setWindowsInClientArea(bool on = true);

  // The height of the title bar that a frame rectangle holds: one line of
  // the system's font, whatever font the window itself shows.
  static long titleBarHeight();
  // A frame rectangle counts the title bar in, as the window system's
  // frames do; the window manager draws its title above the window that Qt
  // sizes. The rectangle of that window for a frame rectangle of a frame of
  // the style: below the title bar, when the style has one.
  static IRectangle windowRectFor(const IRectangle& frameRect, Style style);

  // The frame's size state: maximized, minimized, or its normal size and
  // place (restore).
  IFrameWindow& maximize();
  IFrameWindow& minimize();
  IFrameWindow& restore();
  bool isMaximized() const;
  bool isMinimized() const;
  // The rectangle the frame has at its normal size and place: its current
  // one unless it is maximized or minimized.
  IRectangle restoreRect() const;

  // The push button that Enter presses.
  IFrameWindow& setDefaultButton(IWindow* button);

  // The frame's icon from an icon of a resource library (the bytes of an
  // image file). IAccessError when the library has no such icon or its bytes
  // are no image; the frame keeps its icon then.
  IFrameWindow& setIcon(const IResourceId& iconId);
  bool hasIcon() const;

protected:
  struct FrameTag {};
  IFrameWindow(FrameTag, unsigned long id, IWindow* parent, IWindow* owner,
               const IRectangle& rect, Style style, const IString& title);
  void closeWindow() override;

private:
  IFrameWindow(const plat::DialogTemplate& dialog, unsigned long id, IWindow* owner, Style style);
  static plat::DialogTemplate loadDialog(const IResourceId& dialogId);
  struct FrameData;
  std::unique_ptr<FrameData> frame_;
};

// The title bar text: object text, then " - " and the view text when set.
class PLAT_EXPORT ITitle {
public:
  explicit ITitle(IWindow* frame, const IString& objectText = IString(),
                  const IString& viewText = IString());
  ITitle& setObjectText(const IString& text);
  ITitle& setViewText(const IString& text);
  ITitle& setTitleText(const IString& objectText, const IString& viewText = IString());
  IString objectText() const { return object_; }
  IString viewText() const { return view_; }
  IString text() const;
private:
  void apply();
  IWindow* frame_;
  IString object_, view_;
};
