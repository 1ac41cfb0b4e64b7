// Fly-over texts: the information line of a window shows the resource
// text of the control under the pointer (the text of the control's id).
// Help keys: help asked for on a control (F1) shows a panel of the
// designer's help window.
#pragma once

#include <vector>

#include "platform/classlib/gui/ihandler.h"

class IStaticText;

class FlyOverTexts : public IMouseHandler {
public:
  explicit FlyOverTexts(IStaticText& line) : line_(line) {}
  ~FlyOverTexts() override;
  FlyOverTexts(const FlyOverTexts&) = delete;
  FlyOverTexts& operator=(const FlyOverTexts&) = delete;
  // Controls that are not there are left out.
  void add(IWindow* control);

protected:
  bool mouseMoved(IMouseEvent& event) override;

private:
  IStaticText& line_;
  std::vector<IWindow*> controls_;
};

class HelpKey : public IKeyboardHandler {
public:
  // The panel shown; 0 shows the panel whose id is the control's own.
  explicit HelpKey(unsigned long panel = 0) : panel_(panel) {}

protected:
  bool virtualKeyPress(IKeyboardEvent& event) override;

private:
  unsigned long panel_;
};
