// What the parser asks of the display-file designer when the editor runs
// inside it: the designer's frame (null while no designer frame is
// registered, i.e. the editor runs on its own) and its message area. No
// designer runs in the editor's process here, so the frame stays null unless
// a host registers one.
#pragma once

#include "platform/classlib/istring.h"

class IWindow;

class CommonView {
public:
  static IWindow* frame();
  static void setFrame(IWindow* frame);
  static void displayFrameMessage(IString& text);
};
