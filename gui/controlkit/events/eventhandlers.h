// Small handlers that turn particular window events into calls of virtual
// functions, for the run time and the run-time parts to derive from. Every
// default does nothing and answers false. Events 2024-2057 are the system's
// own, sent by the run time and the run-time parts to part windows.
#pragma once

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// The event ids the handlers listen to.
inline constexpr unsigned long kMciNotify = 0x03B9;
inline constexpr unsigned long kMciNotifySuccessful = 1;
inline constexpr unsigned long kMciNotifyAborted = 4;
inline constexpr unsigned long kButtonClick = 0;
inline constexpr unsigned long kLeftButtonDown = 0x0201;
inline constexpr unsigned long kActivate = 6;
inline constexpr unsigned long kEnteredDataInvalid = 2027;
inline constexpr unsigned long kPartCreated = 2028;
inline constexpr unsigned long kTargetDrop = 2029;
inline constexpr unsigned long kPartDestroying = 2034;
inline constexpr unsigned long kChildFrameEvent = 2056;

class PLAT_EXPORT AAudioHandler : public IHandler {
public:
  virtual bool aborted(IEvent&) { return false; }
  virtual bool completed(IEvent&) { return false; }
  virtual bool positionChange(IEvent&) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

// A click: event 0 from the part's own senders. A left-button press is left
// to them too (they send event 0 for it), so one press is never told twice.
class PLAT_EXPORT AButtonHandler : public IHandler {
public:
  virtual bool clicked(IEvent&) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

class PLAT_EXPORT ACreateDestroyHandler : public IHandler {
public:
  virtual bool create(IEvent&) { return false; }
  virtual bool destroy(IEvent&) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

class PLAT_EXPORT AChildFrameHandler : public IHandler {
public:
  // state: 0 inactive, 1 active, 2 activated by a click.
  virtual bool setActiveWindow(IEvent&, int) { return false; }
  virtual bool childFrameEvent(unsigned long) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

// Event 2027: first parameter 1 or 2 turns ignoring the loss of focus on or
// off; any other asks whether the entered data is invalid, and an answer 1
// goes into the event's result for the sender.
class PLAT_EXPORT AEnteredDataInvalidHandler : public IHandler {
public:
  virtual int isEnteredDataInvalid(IEvent&) { return 0; }
  virtual void ignoreLostFocus(int) {}
  bool dispatchHandlerEvent(IEvent& event) override;
};

// The drop event a sender builds: the event it came from and a text.
class PLAT_EXPORT ZAZTargetDropEvent : public IEvent {
public:
  ZAZTargetDropEvent(const IEvent& event, const IEvent& inner, const IString& text)
      : IEvent(event), inner_(inner), text_(text) {}
  const IEvent& innerEvent() const { return inner_; }
  const IString& text() const { return text_; }

private:
  IEvent inner_;
  IString text_;
};

// Event 2029: its second parameter points to the sender's drop event; the
// handler works on a copy and never consumes the event.
class PLAT_EXPORT PlxTargetDropHandler : public IHandler {
public:
  virtual bool drop(ZAZTargetDropEvent&) { return false; }
  bool dispatchHandlerEvent(IEvent& event) override;
};

}  // namespace controlkit
