#include "forms/sheetpages/paramguis/pagespin.h"

#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/ihandler.h"

void kwShowErrorLook(IWindow* control, int valid) {
  if (!control) return;
  if (!valid && control->isEnabled()) kwShowMarkColours(control, 1);
  else control->resetColors();
}

void sizeForDigits(ISpinButton& spin, int digits) {
  const IFont shown = spin.font();
  spin.setMinimumSize(ISize(shown.textWidth(IString("0")) * static_cast<unsigned long>(digits) + 28,
                            shown.maxCharHeight() + 8));
}

namespace {

// Follows a spin button's keys; the events pass on.
struct KeyWatch : IKeyboardHandler {
  bool key(IKeyboardEvent&) override { return false; }
};

}  // namespace

// The spin button's checks: every change of the value, the loss of the
// focus, and (when asked) the keys.
struct PageSpinButtonHandler {
  struct Edit : IEditHandler {
    PageSpinButton* spin;
    bool edit(IControlEvent&) override { return spin->checkRange() != 0; }
  } edit;
  struct Focus : IFocusHandler {
    PageSpinButton* spin;
    bool lostFocus(IControlEvent&) override {
      if (!spin->isInRange()) kwShowSpinRange(*spin, 0);
      return false;
    }
  } focus;
  KeyWatch watch;
};

PageSpinButton::PageSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper, long value,
                               int watch)
    : ISpinButton(id, parent, parent), handlers(new PageSpinButtonHandler), watching(watch) {
  setRange(lower, upper);
  kwTypeBeyondRange(*this, digits);
  spinTo(value);
  sizeForDigits(*this, digits);
  handlers->edit.spin = this;
  handlers->focus.spin = this;
  handlers->edit.handleEventsFor(this);
  handlers->focus.handleEventsFor(this);
  if (watching) handlers->watch.handleEventsFor(this);
}

PageSpinButton::~PageSpinButton() {
  handlers->edit.stopHandlingEventsFor(this);
  handlers->focus.stopHandlingEventsFor(this);
  if (watching) handlers->watch.stopHandlingEventsFor(this);
  delete handlers;
}

int PageSpinButton::checkRange() {
  const int valid = kwShowSpinRange(*this, 0) ? 1 : 0;
  if (!valid) makeSound(informationSound);
  if (valid != lastValid) {
    lastValid = valid;
    kwShowErrorLook(this, valid);
  }
  return valid ? 0 : 1;
}

// The range spin button's parts: a change beyond the range is put back
// within it, and (when asked) the keys are followed.
struct RangeSpinButton::Handlers {
  struct Keep : IEditHandler {
    RangeSpinButton* spin;
    bool edit(IControlEvent&) override {
      // Putting it back is a change of its own, then within the range.
      if (spin->value() > spin->upper())
        spin->spinTo(spin->upper());
      else if (spin->value() < spin->lower())
        spin->spinTo(spin->lower());
      return false;
    }
  } keep;
  KeyWatch watch;
};

RangeSpinButton::RangeSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper, long value,
                                 int watch)
    : ISpinButton(id, parent, parent), handlers(new Handlers), watching(watch) {
  setFont(CommonView::defaultFont());
  setRange(lower, upper);
  // Any value of its digits can be typed, to be put back within the range.
  kwTypeBeyondRange(*this, digits);
  handlers->keep.spin = this;
  handlers->keep.handleEventsFor(this);
  if (watching) handlers->watch.handleEventsFor(this);
  spinTo(value);
  sizeForDigits(*this, digits);
}

RangeSpinButton::~RangeSpinButton() {
  handlers->keep.stopHandlingEventsFor(this);
  if (watching) handlers->watch.stopHandlingEventsFor(this);
  delete handlers;
}

struct KeywordSpinButton::Check : IEditHandler {
  KeywordSpinButton* spin;
  bool edit(IControlEvent& event) override {
    if (event.window() != spin) return false;
    return !kwShowSpinRange(*spin, 0);
  }
};

KeywordSpinButton::KeywordSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper,
                                             long value)
    : ISpinButton(id, parent, parent), check(new Check) {
  setRange(lower, upper);
  kwTypeBeyondRange(*this, digits);
  spinTo(value);
  check->spin = this;
  check->handleEventsFor(this);
}

KeywordSpinButton::~KeywordSpinButton() {
  check->stopHandlingEventsFor(this);
  delete check;
}
