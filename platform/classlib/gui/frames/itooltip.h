// The system's tool tip control: a window owned by a frame window that holds
// tools (a window, an id, a rectangle of that window and a text) and shows
// the text of the tool under the pointer, as the windows it serves relay
// their pointer moves to it.
#pragma once
#include <memory>
#include <vector>

#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IFrameWindow;

class PLAT_EXPORT IToolTipWindow {
public:
  // The control's messages: a tool added, a window message relayed.
  static constexpr unsigned long addToolMessage = 0x404;
  static constexpr unsigned long relayEventMessage = 0x407;
  // The size of the tool record the control takes.
  static constexpr unsigned long toolInfoSize = 40;

  struct ToolInfo {
    unsigned long size = toolInfoSize;
    unsigned long flags = 0;
    IWindow* window = nullptr;
    unsigned long id = 0;
    IRectangle rect;  // in the window's coordinates
    IString text;
  };
  // A relayed window message: the pointer's position is parameter 2, x in
  // the low and y in the high 16 bits.
  struct RelayedMessage {
    IWindow* window = nullptr;
    unsigned long message = 0;
    unsigned long parameter1 = 0;
    unsigned long parameter2 = 0;
  };

  // owner may be null (a tip window of the desktop).
  explicit IToolTipWindow(IFrameWindow* owner);
  // The texts it set on the tools' windows go with it.
  ~IToolTipWindow();
  IToolTipWindow(const IToolTipWindow&) = delete;
  IToolTipWindow& operator=(const IToolTipWindow&) = delete;

  // The frame window a control's tips belong to: the first frame window on
  // the way up from `window` through its parents, null when there is none.
  static IFrameWindow* frameOf(IWindow* window);

  IFrameWindow* owner() const { return owner_; }
  // False (nothing added) for a record of another size, without a window
  // or with an id the window already has a tool of.
  bool addTool(const ToolInfo& tool);
  const std::vector<ToolInfo>& tools() const { return tools_; }
  // A pointer move over a tool shows its text as the window's tip; a move
  // elsewhere takes the tip away. Other messages change nothing.
  void relayEvent(const RelayedMessage& message);
  // The text shown now (empty when none).
  const IString& shownText() const { return shown_; }
  // The tip of the window's tool under p, empty when there is none.
  IString textAt(const IWindow* window, const IPoint& p) const;

private:
  void show(IWindow* window, const IString& text);
  IFrameWindow* owner_;
  std::vector<ToolInfo> tools_;
  IString shown_;
  IWindowHandle shownOn_;  // the window whose tip it set
};
