// Handlers that pass a control's edits or selections to a page function,
// by the control's id.
#pragma once

#include <functional>
#include <utility>

#include "platform/classlib/gui/ihandler.h"

namespace kapenb {

using ControlChanged = std::function<void(unsigned long)>;

// An edit of the control's content; the event goes on to the control.
class EditForwarder : public IEditHandler {
public:
  explicit EditForwarder(ControlChanged changed) : changed_(std::move(changed)) {}

protected:
  bool edit(IControlEvent& event) override {
    changed_(event.controlId());
    return false;
  }

private:
  ControlChanged changed_;
};

// A selection (a list entry, a click on a radio button or check box).
class SelectForwarder : public ISelectHandler {
public:
  explicit SelectForwarder(ControlChanged changed) : changed_(std::move(changed)) {}

protected:
  bool selected(IControlEvent& event) override {
    changed_(event.controlId());
    return true;
  }

private:
  ControlChanged changed_;
};

}  // namespace kapenb
