// Handlers that pass a control's edits or selections to a page function,
// by the control's id, and the small helpers the pages share.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/classlib/gui/ihandler.h"

namespace kapenb {

// The part types whose pages differ by type.
inline constexpr unsigned long kEntryFieldType = 6;
inline constexpr unsigned long kStaticTextType = 28;
inline constexpr unsigned long kSubfileEntryFieldType = 30;

// An attribute's text; empty for none.
inline std::string stringOf(const char* s) { return s ? s : ""; }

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

// A typed field left (lost the focus); with `passOn` the field's other
// focus handlers hear of it as well.
class FocusForwarder : public IFocusHandler {
public:
  explicit FocusForwarder(ControlChanged left, bool passOn = false) : left_(std::move(left)), passOn_(passOn) {}

protected:
  bool lostFocus(IControlEvent& event) override {
    left_(event.controlId());
    return !passOn_;
  }

private:
  ControlChanged left_;
  bool passOn_;
};

// Keeps a page's handlers quiet while the page sets its own controls: the
// flag is set for the guard's life and then back as it was.
class Quiet {
public:
  explicit Quiet(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~Quiet() { flag_ = was_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

private:
  bool& flag_;
  bool was_;
};

}  // namespace kapenb
