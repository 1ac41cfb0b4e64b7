// Handlers that a designer's frame derives from to take over two window
// messages (the non-client activation and paint messages), and the handler
// the glass windows share to answer the non-client hit test. Each passes
// its one message to an operation of the derived class and lets every
// other event go on to the window's other handlers.
#pragma once

#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

// The window messages they look at.
inline constexpr unsigned long kMsgNonClientHitTest = 0x84;
inline constexpr unsigned long kMsgNonClientPaint = 133;
inline constexpr unsigned long kMsgNonClientActivate = 134;

class PLAT_EXPORT DActivationHandler : public IHandler {
public:
  ~DActivationHandler() override;
  // Message 134 taken by `activated`: the result becomes 1 and the event
  // is handled; otherwise it goes on.
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  // Non-zero when the derived class handled the activation.
  virtual int activated(IEvent& event) = 0;
};

class PLAT_EXPORT NCPaintHandler : public IHandler {
public:
  ~NCPaintHandler() override;
  // Message 133 taken by `paintNonClient`: the result becomes 0 and the
  // event is handled; otherwise it goes on.
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  virtual int paintNonClient(IEvent& event) = 0;
};

class PLAT_EXPORT HitTestHandler : public IHandler {
public:
  ~HitTestHandler() override;
  // For the hit-test message, the answer of `hitTest`; every other event
  // is not handled.
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  // The base never takes the hit test.
  virtual bool hitTest(IEvent& event);
};
