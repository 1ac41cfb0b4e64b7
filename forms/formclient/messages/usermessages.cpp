// Routing and removal of the pages' user messages.
#include "forms/formclient/messages/usermessages.h"

bool UserMessageHandler::dispatchHandlerEvent(IEvent& event) {
  if (!isEnabled()) return false;
  const unsigned long id = event.eventId();
  // Both bounds belong to the range: 1026 and 1278 reach userMessage, 1279 does not, and 33 gets
  // in by its own test.
  if ((id >= kFirstUserMessage && id <= kLastUserMessage) || id == kMouseActivate) return userMessage(event);
  return false;
}

bool UserMessageHandler::userMessage(IEvent&) { return false; }

void UserMessageHandler::removeUserMessages(IWindow* window, UserMessages first, UserMessages last) {
  if (window) window->removeEvents(first, last);
}

int UserMessageHandler::removeUserMessageWithData(IWindow* window, UserMessages id, char* data, int all) {
  // With three matching messages in a row, all = 0 takes one and answers 1, while all = 1 takes
  // the three and answers 0.
  if (!window || !window->removeFirstEvent(id, IEventParameter1(static_cast<const void*>(data)))) return 0;
  if (!all) return 1;
  while (window->removeFirstEvent(id, IEventParameter1(static_cast<const void*>(data)))) {
  }
  return 0;
}

void UserMessageHandler::post(IWindow* window, UserMessages id, const IEventParameter1& p1) {
  if (window) window->postEvent(id, p1, 0);
}
