// Numeric spin buttons of the node and keyword pages that are plain
// class-library controls: they take any value of their digits when typed
// and name a value beyond their range in the properties window's
// information area (24025 with the value and the limits), cleared again as
// soon as the value is good; or, the range spin button, put it back within
// the range.
#pragma once

#include "platform/classlib/gui/icontrols.h"

// Shows a control with an invalid value in the error colours while it is
// enabled; otherwise in its normal colours.
void kwShowErrorLook(IWindow* control, int valid);

// Room for a spin button's digits and its arrows, in its font.
void sizeForDigits(ISpinButton& spin, int digits);

// A spin button of a node page: every change is checked; a value out of
// range sounds, shows the message and turns the box to the error look
// (the look changes only when the result does). Losing the focus with a
// value out of range shows the message again. With `watch` a third handler
// part follows the box's keys without changing anything.
struct PageSpinButtonHandler;

class PageSpinButton : public ISpinButton {
 public:
  PageSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper, long value,
                 int watch = 0);
  ~PageSpinButton() override;
  PageSpinButton(const PageSpinButton&) = delete;
  PageSpinButton& operator=(const PageSpinButton&) = delete;
  // The result of the last range check.
  int isLastValid() const { return lastValid; }
  // Runs the check as a change of the value does; 1 when out of range.
  int checkRange();

 private:
  PageSpinButtonHandler* handlers;
  int lastValid = 1;
  int watching;
};

// A spin button that keeps its value in its range: a value typed or set
// beyond the highest is put back to the highest, one below the lowest to
// the lowest. With `watch` a third handler part follows the box's keys
// without changing anything.
class RangeSpinButton : public ISpinButton {
 public:
  RangeSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper, long value, int watch = 0);
  ~RangeSpinButton() override;
  RangeSpinButton(const RangeSpinButton&) = delete;
  RangeSpinButton& operator=(const RangeSpinButton&) = delete;

 private:
  struct Handlers;
  Handlers* handlers;
  int watching;
};

// The spin button of the keyword pages: a change is checked and named, the
// box neither sounds nor changes its look.
class KeywordSpinButton : public ISpinButton {
 public:
  KeywordSpinButton(unsigned long id, IWindow* parent, int digits, long lower, long upper, long value);
  ~KeywordSpinButton() override;
  KeywordSpinButton(const KeywordSpinButton&) = delete;
  KeywordSpinButton& operator=(const KeywordSpinButton&) = delete;

 private:
  struct Check;
  Check* check;
};
