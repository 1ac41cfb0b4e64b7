// The control event handlers' dispatch.
#include "gui/controlkit/events/eventhandlers.h"

namespace controlkit {

// Sorts window events by id and passes the matching ones to virtual functions that derived
// handlers override. The bool returned tells whether the event is consumed; false leaves it to
// further handling. Some dispatchers pass on the virtual function's answer, while others fix the
// answer themselves, so an override's result does not always count.
bool AAudioHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kMciNotify) return false;
  const unsigned long code = event.parameter1().number1();
  if (code == kMciNotifySuccessful) return completed(event);
  if (code == kMciNotifyAborted) return aborted(event);
  return false;
}

bool AButtonHandler::dispatchHandlerEvent(IEvent& event) {
  return event.eventId() == kButtonClick && clicked(event);
}

bool ACreateDestroyHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == kPartCreated) return create(event);
  if (event.eventId() == kPartDestroying) return destroy(event);
  return false;
}

bool AChildFrameHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() == kActivate) {
    setActiveWindow(event, event.parameter1().number1());
    return false;  // the frame still handles its activation
  }
  if (event.eventId() == kChildFrameEvent) {
    childFrameEvent(event.parameter1().asUnsignedLong());
    // The event is consumed whatever childFrameEvent answers.
    return true;
  }
  return false;
}

bool AEnteredDataInvalidHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kEnteredDataInvalid) return false;
  const unsigned long p1 = event.parameter1().asUnsignedLong();
  if (p1 == 1 || p1 == 2) {
    // 1 turns ignoring on and 2 turns it off; neither asks about the data nor sets a result.
    ignoreLostFocus(p1 == 1);
    return true;
  }
  const int invalid = isEnteredDataInvalid(event);
  // Only an answer of exactly 1 is written to the result. Another non-zero answer still consumes
  // the event, but the sender finds no result set here.
  if (invalid == 1) event.setResult(1);
  return invalid != 0;
}

bool PlxTargetDropHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kTargetDrop) return false;
  // A null pointer skips drop. The cast relies on the sender having put a ZAZTargetDropEvent
  // there.
  if (const auto* sent = static_cast<const ZAZTargetDropEvent*>(event.parameter2().asPointer())) {
    ZAZTargetDropEvent copy(*sent);
    drop(copy);
  }
  return false;
}

}  // namespace controlkit
