// The design area's handler of its own two messages: the window system's
// focus messages, 7 when the area takes the input focus and 8 when it loses
// it (the caret shows only while the area has the focus, and a selection
// made while it is away tells the frame nothing).
#pragma once

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"

class DesignUserMessageHandler : public IHandler {
 public:
  enum Messages : unsigned long { kFocusTaken = IMessageId::setFocus, kFocusLost = IMessageId::killFocus };
  // Routes messages 7 and 8 to userMessage; every other event goes on to
  // the window's next handler, and so do these two afterwards.
  bool dispatchHandlerEvent(IEvent& event) override;

 protected:
  virtual void userMessage(IEvent& event) = 0;
};
