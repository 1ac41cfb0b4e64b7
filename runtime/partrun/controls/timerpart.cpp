/*
 * Turns the messages of a window timer into TICK events, a tick count and a running state that
 * linked parts can follow. Each message goes from the control through Ticks to tick(), which lets
 * one in every multiplier_ messages through, raises the count, notifies the links and routes TICK.
 * The same state is steered from two sides: by the program through setAttribute and by linked
 * parts through linkReceived, both ending in start(), stop() and setTickCount().
 */
#include "runtime/partrun/controls/timerpart.h"

#include <cstdlib>
#include <string>

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// The timer's table; TICKCOUNT and TOP are the part library's names.
constexpr AttributeEntry kTimerAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},       {"PARENTNAME", kTextAttr, kQuery},
    {"VISIBLE", kULongAttr, kBoth},     {"BOTTOM", kLongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},          {"ADDLINK", kTextAttr, kSet},
    {"ALLOWLINK", kULongAttr, kBoth},   {"INTERVAL", kULongAttr, kBoth},
    {"MULTIPLIER", kULongAttr, kSet},   {"PARTTYPE", kTextAttr, kQuery},
    {"REMOVELINK", kTextAttr, kSet},       {"TIMERMODE", kULongAttr, kSet},
    {"TICKCOUNT", kULongAttr, kBoth},   {"USERDATA", kTextAttr, kBoth},
    {"TOP", kLongAttr, kBoth},
};

// The number of rows is worked out from the table, so a new attribute needs only its row.
TControlBase gTimerDescriptor{"KAPESTimer", kTimerAttributes,
                              static_cast<std::uint32_t>(sizeof kTimerAttributes / sizeof kTimerAttributes[0])};

}  // namespace

TControl* timerDescriptor() { return &gTimerDescriptor; }

// Passes the control's timer messages on to the part and keeps no state of its own; it holds a
// plain reference, so it must not outlive the part.
class TimerDControl::Ticks : public controlkit::ATimerHandler {
public:
  explicit Ticks(TimerDControl& part) : part_(part) {}
  bool tick(IEvent& event) override { return part_.tick(event); }

private:
  TimerDControl& part_;
};

TimerDControl::TimerDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      timer_(std::make_unique<controlkit::ATimer>(s.id, s.parentWindow, s.ownerWindow, 1, rect)),
      ticks_(std::make_unique<Ticks>(*this)) {
  timer_->setObjectName(s.partName);
  setOwnWindow(timer_.get());
  ticks_->handleEventsFor(timer_.get());
}

// The handler goes first, so that no message reaches the part while it is being taken down; then
// the timer itself is stopped.
TimerDControl::~TimerDControl() {
  ticks_->stopHandlingEventsFor(timer_.get());
  timer_->timer().stop();
}

void TimerDControl::start() {
  // After a pause, starting only lifts the pause: the timer was never halted, so the count and the
  // interval counter carry on. Links are not notified.
  if (paused_) {
    paused_ = 0;
    return;
  }
  // A running timer is stopped and begun afresh; if the stop fails, count and state stay as they
  // were.
  if (!timer_->timer().stop()) return;
  tickCount_ = 0;
  intervalCounter_ = 0;
  runningState_ = 1;
  // Links are told after the reset and before the timer starts, so they read INDEX 1 and a count
  // of 0.
  notifyLinks(asSource(this));
  timer_->timer().start(timer_->handle());
  paused_ = 0;
}

void TimerDControl::stop() {
  timer_->timer().stop();
  runningState_ = 0;
  notifyLinks(asSource(this));
  paused_ = 0;
}

void TimerDControl::setTickCount(std::uint32_t value) {
  // An unchanged count is not announced, which also keeps two parts that pass the same count to
  // each other from going on forever.
  if (value == tickCount_) return;
  tickCount_ = value;
  notifyLinks(asSource(this));
}

// With a multiplier of 3 and an interval of 1000 ms, the first two messages only raise
// intervalCounter_ and the third makes a tick, so TICK comes every 3 seconds. A pause holds back
// TICK and the link notices, but the count goes on rising; under the selection box the count
// stands still too.
bool TimerDControl::tick(IEvent& event) {
  if (event.parameter1().asUnsignedLong() != timer_->timer().queryTimerId()) return false;
  if (++intervalCounter_ < multiplier_) return false;
  const bool boxShown = component() && component()->selectionBoxShown();
  if (!boxShown) ++tickCount_;
  // Reset even when the tick is dropped, so a full interval passes before the next one.
  intervalCounter_ = 0;
  if (paused_ || boxShown) return false;
  runningState_ = 1;
  // The links hear of the new count before the program's TICK action runs.
  notifyLinks(asSource(this));
  return routeNamed(*this, "TICK", event) != 0;
}

VUV_ATTR_TYPE TimerDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "INDEX") || isNamed(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t TimerDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = IString(std::to_string(tickCount_));
  else if (isNamed(name, "INDEX")) numberAt(value) = runningState_;
  else numberAt(value) = static_cast<std::int32_t>(tickCount_);
  return 1;
}

void TimerDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void TimerDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  if (!source) return;
  std::int32_t index = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  // A source that offers INDEX steers the running state and is not asked for its text: a linked
  // slider starts the timer at tick 1 and stops it at tick 0, and other positions do nothing.
  if (source->queryLinkAttributeValue("INDEX", &type, &index) == 1) {
    // The running check keeps a stopped timer from notifying its links again, which ends the
    // exchange between two timers linked to each other.
    if (index == 0 && timer_->timer().isRunning()) stop();
    else if (index == 1) start();
    return;
  }
  IString text;
  type = controlkit::VUV_STRING;
  // Text without a leading number reads as 0 and so sets the count to 0.
  if (source->queryLinkAttributeValue("STRING", &type, &text) == 1)
    setTickCount(static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
}

std::int32_t TimerDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "VISIBLE")) numberAt(value) = timer_->isVisible() ? 1 : 0;
  else if (isNamed(name, "BOTTOM"))
    numberAt(value) = static_cast<std::int32_t>(timer_->position().y() + std::labs(timer_->size().height()));
  else if (isNamed(name, "LEFT")) numberAt(value) = static_cast<std::int32_t>(timer_->position().x());
  else if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(timer_->position().y());
  else if (isNamed(name, "INTERVAL")) numberAt(value) = static_cast<std::int32_t>(timer_->timer().interval());
  else if (isNamed(name, "TICKCOUNT")) numberAt(value) = static_cast<std::int32_t>(tickCount_);
  else if (isNamed(name, "ALLOWLINK")) numberAt(value) = linksEnabled();
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

std::int32_t TimerDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // Each move changes one coordinate and takes the other from here. BOTTOM keeps the height: for a
  // height of 20, setting 100 moves the top to 80.
  const IPoint at = timer_->position();
  if (isNamed(name, "VISIBLE")) show(numberAt(value) != 0);
  else if (isNamed(name, "BOTTOM"))
    timer_->moveTo(IPoint(at.x(), numberAt(value) - std::labs(timer_->size().height())));
  else if (isNamed(name, "LEFT")) timer_->moveTo(IPoint(numberAt(value), at.y()));
  else if (isNamed(name, "TOP")) timer_->moveTo(IPoint(at.x(), numberAt(value)));
  else if (isNamed(name, "INTERVAL")) setInterval(static_cast<unsigned long>(numberAt(value)));
  else if (isNamed(name, "MULTIPLIER")) setMultiplier(static_cast<std::uint32_t>(numberAt(value)));
  else if (isNamed(name, "TICKCOUNT")) setTickCount(static_cast<std::uint32_t>(numberAt(value)));
  else if (isNamed(name, "TIMERMODE")) {
    // Any mode other than 1 or 2 pauses, not just 3.
    const std::int32_t mode = numberAt(value);
    if (mode == 1) start();
    else if (mode == 2) stop();
    else pause();
  } else if (isNamed(name, "ALLOWLINK")) setLinksEnabled(numberAt(value));
  else if (isNamed(name, "ADDLINK")) addLink(stringAt(value));
  else if (isNamed(name, "REMOVELINK")) removeLink(stringAt(value));
  else return DControlBase::setAttribute(name, type, value);
  return 0;
}

}  // namespace partrun
