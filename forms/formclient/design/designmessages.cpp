/*
 * Hands focus changes to userMessage while enabled, but never claims the event itself.
 */
#include "forms/formclient/design/designmessages.h"

bool DesignUserMessageHandler::dispatchHandlerEvent(IEvent& event) {
  if (!isEnabled()) return false;
  const unsigned long id = event.eventId();
  if (id == kFocusTaken || id == kFocusLost) userMessage(event);
  return false;
}
