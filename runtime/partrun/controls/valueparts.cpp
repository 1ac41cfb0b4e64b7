/*
 * Connects a slider and a numeric spin button to the program's attributes, events and links. A
 * move by the user reaches a handler as a command message, which routes the named event and
 * notifies the linked parts; a move by the program or a link goes through setAttribute or
 * linkReceived to the control. The slider keeps its own value beside the arm, since the arm stands
 * only on whole ticks, while the spin button's value is read from the control. SpinEventHandler
 * takes any spin part that supplies an identifier and links, and leaves CHANGE off until its flag
 * is set.
 */
#include "runtime/partrun/controls/valueparts.h"

#include <cstdlib>
#include <string>

#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// True means the name was dealt with, even when REFRESH is not 1 and nothing is drawn; false sends
// the caller on to setWindowAttribute.
bool setPlaceAndRefresh(IWindow& w, const char* name, std::int32_t value) {
  if (isNamed(name, "TOP")) w.moveTo(IPoint(w.position().x(), value));
  else if (isNamed(name, "REFRESH")) {
    if (value == 1) w.refresh(IWindow::immediate);
  } else return false;
  return true;
}

}  // namespace

// ---- slider ----------------------------------------------------------------------------

class SliderDControl::ArmMoveHandler : public IHandler {
public:
  explicit ArmMoveHandler(SliderDControl& part) : part_(part) {}
  // Returns false in every case, so the message stays available to other handlers. While
  // movingArm_ is set the move comes from moveArmToTick and must not count as the user's.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command || part_.movingArm_) return false;
    IControlEvent control(event);
    // Other notifications and other controls' commands can arrive as the same kind of message,
    // hence the check of both identifier and code.
    if (control.controlId() != part_.windowIdentifier() || control.notificationCode() != IControlEvent::select)
      return false;
    part_.changed(event);
    return false;
  }

private:
  SliderDControl& part_;
};

// The number of increments fixes tickCount_ and the size of tickLabels_ together; the bounds
// checks on TICKNUMBER rely on the two staying equal.
SliderDControl::SliderDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                               const IString& partName, std::uint32_t id, IWindow* parentWindow,
                               IWindow* ownerWindow, const IRectangle& rect, std::uint32_t increments,
                               ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      slider_(std::make_unique<ISlider>(id, parentWindow, ownerWindow, rect, increments)),
      handler_(std::make_unique<ArmMoveHandler>(*this)), tickCount_(increments), tickLabels_(increments) {
  slider_->setObjectName(partName);
  setOwnWindow(slider_.get());
  handler_->handleEventsFor(slider_.get());
  attachEventHandler(kMoveEvents | kEnterEvents);
}

// Detached while slider and handler both still exist; the members are destroyed after this body.
SliderDControl::~SliderDControl() {
  handler_->stopHandlingEventsFor(slider_.get());
}

void SliderDControl::attachOptionalHandlers() { attachEventHandler(kFocusEvents | kPopUpEvents | kExitEvents); }

std::int32_t SliderDControl::valueFromArm() const {
  const auto ticks = static_cast<std::int32_t>(slider_->numberOfTicks());
  const auto tick = static_cast<std::int32_t>(slider_->armTickOffset());
  // Fewer than two ticks give no scale: the value stays at the minimum.
  if (ticks <= 1) return minimum_;
  // Multiplied before dividing, so that whole-number division loses little. With limits 0 to 100
  // and 11 ticks, tick 5 gives 5 * 100 / 10 = 50; with 4 ticks, tick 1 gives 100 / 3 = 33.
  return minimum_ + tick * (maximum_ - minimum_) / (ticks - 1);
}

// Ticks past the end are held at the last one. If the arm is already there, nothing moves and no
// link is told, which ends the round between two sliders linked to each other.
void SliderDControl::moveArmToTick(unsigned long tick) {
  const unsigned long last = slider_->numberOfTicks() ? slider_->numberOfTicks() - 1 : 0;
  if (tick > last) tick = last;
  if (slider_->armTickOffset() == tick) return;
  // Set just around the move, so that ArmMoveHandler does not take the resulting notification for
  // a user's move and fire CHANGE.
  movingArm_ = true;
  slider_->moveArmToTick(tick);
  movingArm_ = false;
  notifyLinks(asSource(this));
}

// Holds the value within the limits and finds its tick as the mean of two scaled positions, those
// of v and v + 1. With limits 0 to 100 and 11 ticks, 50 gives (5 + 5) / 2 = 5. The division by the
// range needs a maximum above the minimum, which setLimits insists on.
void SliderDControl::setValue(std::int32_t v) {
  if (v < minimum_) v = minimum_;
  if (v > maximum_) v = maximum_;
  const auto ticks = static_cast<std::int32_t>(slider_->numberOfTicks());
  const std::int32_t range = maximum_ - minimum_;
  std::int32_t tick = ((v - minimum_) * ticks / range + (v + 1 - minimum_) * ticks / range) / 2;
  // The top value comes out one past the last tick: 100 in the example gives 11, and moveArmToTick
  // brings it back to 10.
  if (tick >= ticks) tick = ticks;
  // Stored before the arm moves, so that the linked parts told of the move
  // read the new value.
  value_ = v;
  moveArmToTick(static_cast<unsigned long>(tick));
}

// Returns 1 when the limits hold, also if they were already in force, and 0 when the minimum is
// not below the maximum, leaving the old ones.
std::int32_t SliderDControl::setLimits(std::int32_t minimum, std::int32_t maximum) {
  if (minimum == minimum_ && maximum == maximum_) return 1;
  if (minimum >= maximum) return 0;
  minimum_ = minimum;
  maximum_ = maximum;
  // The arm stays where it is and the value follows the new scale: at tick 5 of 11, going from 0
  // to 100 to 0 to 200 turns 50 into 100. Links are not notified here.
  value_ = valueFromArm();
  return 1;
}

// The value is taken from the arm before CHANGE runs, so the action reads the new number; the
// links are told last and see whatever value the action has left.
void SliderDControl::changed(IEvent& event) {
  value_ = valueFromArm();
  // An action that sets VALUE moves the arm without a second CHANGE.
  handler_->stopHandlingEventsFor(slider_.get());
  routeNamed(*this, "CHANGE", event);
  // Without this, later moves by the user would go unnoticed.
  handler_->handleEventsFor(slider_.get());
  notifyLinks(asSource(this));
}

std::int32_t SliderDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "MINIMUM")) numberAt(value) = minimum_;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = maximum_;
  else if (isNamed(name, "VALUE")) numberAt(value) = value_;
  else if (isNamed(name, "TICKNUMBER")) numberAt(value) = static_cast<std::int32_t>(tickNumber_);
  else if (isNamed(name, "TICKLABELS")) {
    // Reads the label of the tick chosen through TICKNUMBER, counted from 1. If that number is out
    // of range, the value is left unwritten and the call still returns 0.
    if (tickNumber_ > 0 && tickNumber_ <= tickCount_) stringAt(value) = tickLabels_[tickNumber_ - 1];
  } else if (!queryTopAndHandle(*slider_, name, value)) {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t SliderDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // A string is not read as a number; the branches that need the text go back to value.
  const std::int32_t v = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  if (isNamed(name, "MINIMUM")) {
    // The requested limits are remembered apart from those in force, so the two can be set in
    // either order. With a requested maximum of 100, a minimum of 200 is only noted; a maximum of
    // 300 then applies 200 to 300 in one step.
    requestedMinimum_ = v;
    if (requestedMaximum_ > v) setLimits(v, requestedMaximum_);
  } else if (isNamed(name, "MAXIMUM")) {
    requestedMaximum_ = v;
    if (v > requestedMinimum_) setLimits(requestedMinimum_, v);
  } else if (isNamed(name, "VALUE")) {
    setValue(v);
  } else if (isNamed(name, "TICKNUMBER")) {
    // Only selects the tick for the next TICKLABELS; the range is checked when a label is read or
    // set.
    tickNumber_ = static_cast<std::uint32_t>(v);
  } else if (isNamed(name, "TICKLABELS")) {
    if (tickNumber_ == 0 || tickNumber_ > tickCount_) return 6;
    // The slider counts ticks from 0, so TICKNUMBER 1 fills entry 0. The text is kept here as
    // well, because queries are answered from tickLabels_.
    tickLabels_[tickNumber_ - 1] = stringAt(value);
    slider_->setTickText(tickNumber_ - 1, tickLabels_[tickNumber_ - 1]);
  } else if (isNamed(name, "SHOWTIPS")) {
    showTipText(slider_->handle(), v);
  } else if (!setPlaceAndRefresh(*slider_, name, v)) {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

VUV_ATTR_TYPE SliderDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "VALUE") || isNamed(name, "INDEX"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

// INDEX is the arm's tick and VALUE the number on the scale: with limits 0 to 100, 11 ticks and a
// value of 50, they are 5 and 50.
std::int32_t SliderDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = IString(std::to_string(value_));
  else if (isNamed(name, "MINIMUM")) numberAt(value) = minimum_;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = maximum_;
  else if (isNamed(name, "VALUE")) numberAt(value) = value_;
  else numberAt(value) = static_cast<std::int32_t>(slider_->armTickOffset());
  return 1;
}

void SliderDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void SliderDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  if (!source) return;
  std::int32_t number = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  // A numeric VALUE is preferred; text is the fallback for sources without one. Text with no
  // leading number reads as 0, which setValue then holds within the limits.
  if (source->queryLinkAttributeValue("VALUE", &type, &number) == 1) {
    setValue(number);
    return;
  }
  IString text;
  type = controlkit::VUV_STRING;
  if (source->queryLinkAttributeValue("STRING", &type, &text) == 1)
    setValue(static_cast<std::int32_t>(std::strtoul(text.c_str(), nullptr, 10)));
}

// ---- spin button -----------------------------------------------------------------------

bool SpinEventHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != IMessageId::command) return false;
  IControlEvent control(event);
  if (control.controlId() != part_.windowIdentifier()) return false;
  switch (control.notificationCode()) {
    case IControlEvent::spinUp: return routeNamed(part_, "SPINUP", event) == 1;
    case IControlEvent::spinDown: return routeNamed(part_, "SPINDOWN", event) == 1;
    case IControlEvent::spinEnd: {
      const bool handled = routeNamed(part_, "SPINEND", event) == 1;
      // Links are notified once, when spinning ends, and not at every step; SPINEND runs first, so
      // they see what its action has set.
      part_.notifyLinks(asSource(&part_));
      return handled;
    }
    case IControlEvent::edit:
      if (changes) routeNamed(part_, "CHANGE", event);
      return false;
    default: return false;
  }
}

SpinButtonDControl::SpinButtonDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                       const IString& partName, std::uint32_t id, IWindow* parentWindow,
                                       IWindow* ownerWindow, const IRectangle& rect, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      spin_(std::make_unique<ISpinButton>(id, parentWindow, ownerWindow, rect)),
      handler_(std::make_unique<SpinEventHandler>(*this)) {
  spin_->setObjectName(partName);
  // This range stands until setAttribute holds a maximum above its minimum and passes both on.
  spin_->setRange(0, 1);
  setOwnWindow(spin_.get());
  handler_->handleEventsFor(spin_.get());
}

SpinButtonDControl::~SpinButtonDControl() {
  handler_->stopHandlingEventsFor(spin_.get());
}

void SpinButtonDControl::attachOptionalHandlers() {
  handler_->changes = true;
  attachEventHandler(kFocusEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
}

std::int32_t SpinButtonDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "MINIMUM")) numberAt(value) = minimum_;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = maximum_;
  else if (isNamed(name, "VALUE")) numberAt(value) = static_cast<std::int32_t>(spin_->value());
  else if (isNamed(name, "TEXT")) stringAt(value) = IString(std::to_string(spin_->value()));
  else if (isNamed(name, "READONLY")) numberAt(value) = spin_->isReadOnly() ? 1 : 0;
  else if (isNamed(name, "ALIGNMENT")) numberAt(value) = static_cast<std::int32_t>(spin_->alignment()) + 1;
  else if (!queryTopAndHandle(*spin_, name, value)) return queryWindowAttribute(name, type, value);
  return 0;
}

std::int32_t SpinButtonDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t v = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  if (isNamed(name, "MAXIMUM") || isNamed(name, "MINIMUM")) {
    (isNamed(name, "MAXIMUM") ? maximum_ : minimum_) = v;
    // A range that holds numbers: the field takes as many characters as
    // the maximum has.
    if (maximum_ > minimum_) {
      // A maximum of 250 allows 3 characters. Until the maximum is above the minimum, the numbers
      // are only stored and the button keeps its earlier range.
      spin_->setLimit(std::to_string(maximum_).size());
      spin_->setRange(minimum_, maximum_);
    }
  } else if (isNamed(name, "VALUE")) {
    // The button keeps a number outside its range within it.
    spin_->spinTo(v);
  } else if (isNamed(name, "TEXT") || isNamed(name, "ADDTEXT") || isNamed(name, "REMOVETEXT")) {
    // A numeric spin button has no list of texts.
    return 39;
  } else if (isNamed(name, "READONLY")) {
    spin_->setReadOnly(v != 0);
  } else if (isNamed(name, "ALIGNMENT")) {
    // 1 left, 2 centred, 3 right.
    spin_->setAlignment(static_cast<ISpinButton::Alignment>(v - 1));
  } else if (isNamed(name, "SHOWTIPS")) {
    showTipText(spin_->handle(), v);
  } else if (!setPlaceAndRefresh(*spin_, name, v)) {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

VUV_ATTR_TYPE SpinButtonDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "VALUE") || isNamed(name, "INDEX"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

// The limits come from the button itself, whereas queryAttribute gives the stored ones; the two
// differ while a new pair has not yet formed a range. VALUE and INDEX both give the current
// number.
std::int32_t SpinButtonDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = IString(std::to_string(spin_->value()));
  else if (isNamed(name, "MINIMUM")) numberAt(value) = static_cast<std::int32_t>(spin_->lower());
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = static_cast<std::int32_t>(spin_->upper());
  else numberAt(value) = static_cast<std::int32_t>(spin_->value());
  return 1;
}

void SpinButtonDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void SpinButtonDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  std::int32_t number = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  // Only a numeric VALUE is taken: unlike the slider, this part does not fall back on a source's
  // text.
  if (!source || source->queryLinkAttributeValue("VALUE", &type, &number) != 1) return;
  // A linked value outside the range is not taken.
  if (number >= spin_->lower() && number <= spin_->upper()) spin_->spinTo(number);
}

}  // namespace partrun
