/*
 * Each handler tests the event's id before it calls its virtual operation, so a derived class sees
 * only its own message, and a refused event returns false with its result untouched here.
 */
#include "gui/partcanvas/framehandlers.h"

DActivationHandler::~DActivationHandler() = default;

bool DActivationHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kMsgNonClientActivate || !activated(event)) return false;
  event.setResult(1);
  return true;
}

NCPaintHandler::~NCPaintHandler() = default;

bool NCPaintHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kMsgNonClientPaint || !paintNonClient(event)) return false;
  event.setResult(0);
  return true;
}

HitTestHandler::~HitTestHandler() = default;

bool HitTestHandler::dispatchHandlerEvent(IEvent& event) {
  // Sets no result, unlike the two handlers above: the answer is left to hitTest.
  return event.eventId() == kMsgNonClientHitTest && hitTest(event);
}

bool HitTestHandler::hitTest(IEvent&) { return false; }
