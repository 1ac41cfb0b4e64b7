// Fly-over texts: the information line of a window shows the resource
// text of the control under the pointer (the text of the control's id).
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
