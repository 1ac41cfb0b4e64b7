// A click of the first button in the middle of a cell of a design page.
#pragma once

#include "forms/formclient/design/room.h"
#include "platform/classlib/gui/iapp.h"

inline void clickDesignCell(DesignArea& area, int row, int col) {
  const IEventData at(static_cast<unsigned short>((col - 1) * DesignFont::cellWidth + DesignFont::halfWidth),
                      static_cast<unsigned short>((row - 1) * DesignFont::cellHeight + DesignFont::halfHeight));
  area.sendEvent(IMessageId::button1Down, 0, at);
  area.sendEvent(IMessageId::button1Up, 0, at);
  IApplication::current().dispatchEventsFromQueue();
}
