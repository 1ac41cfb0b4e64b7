/*
 * Holds an OLE control as a part whose properties, methods and events the program reaches through
 * named attributes. Constructing the part takes a share of the frame window's OCX frame, makes the
 * control window on it and creates a sink with one reference; connectEvents then gives the control
 * a callback that holds a second one. A control event passes from that callback through the sink's
 * filter into an OCXEvent, which goes to the router. PROPERTY picks what PROPVALUE reads and
 * writes, so it is set first. Destruction detaches the sink, removes the window and then gives the
 * frame share back.
 */
#include "runtime/partrun/composite/ocxpart.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "gui/controlkit/components/ocxinfo.h"
#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// The OCX part's table; its last entry repeats ENABLEEVT, so a name finds
// the first of the two.
constexpr AttributeEntry kOcxAttributes[] = {
    {"BOTTOM", kLongAttr, kBoth},      {"TOP", kLongAttr, kBoth},          {"HEIGHT", kLongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},        {"PARENTNAME", kTextAttr, kQuery},    {"PARTNAME", kTextAttr, kQuery},
    {"PARTTYPE", kTextAttr, kQuery},     {"REFRESH", kULongAttr, kSet},     {"USERDATA", kTextAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},   {"WIDTH", kLongAttr, kBoth},        {"PROPERTY", kTextAttr, kBoth},
    {"PROPVALUE", kTextAttr, kBoth},     {"INVOKE", kTextAttr, kSet},          {"HASPAGES", kULongAttr, kQuery},
    {"SHOWPAGES", kULongAttr, kSet},  {"ACTIVATE", kULongAttr, kSet},    {"DEACTIVATE", kULongAttr, kSet},
    {"ENABLEEVT", kTextAttr, kSet},      {"DISABLEEVT", kTextAttr, kSet},      {"PROPINDEX", kTextAttr, kSet},
    {"CONTROL", kTextAttr, kQuery},      {"ENABLEEVT", kTextAttr, kSet},
};

// A name added to the table also needs its branch in queryAttribute or setAttribute, which
// otherwise pass it on to DControlBase.
TControlBase gOcxDescriptor{"KAPESOCX", kOcxAttributes,
                            static_cast<std::uint32_t>(sizeof kOcxAttributes / sizeof kOcxAttributes[0])};

// True for an interface id of zeros alone (or none at all).
bool isNullInterface(const std::string& id) {
  // Braces, hyphens and zeros alone count as null, so "" and kNullInterface give true, while
  // kDispatchInterface gives false at its digit 2.
  return id.find_first_not_of("{}-0") == std::string::npos;
}

// Holds the connection's reference to the sink for as long as the control
// keeps its event callback.
struct SinkConnection {
  // Takes over a reference already counted for it and adds none; connectEvents passes the one that
  // queryInterface counted.
  explicit SinkConnection(OCXEventSink* s) : sink(s) {}
  ~SinkConnection() { sink->release(); }
  // A copy would release the same reference a second time.
  SinkConnection(const SinkConnection&) = delete;
  SinkConnection& operator=(const SinkConnection&) = delete;
  OCXEventSink* sink;
};

}  // namespace

TControl* ocxDescriptor() { return &gOcxDescriptor; }

// ---- event sink ------------------------------------------------------------------------

namespace {
// Raised in create and lowered in the destructor, so it also counts sinks that a control still
// holds after their part has gone.
std::size_t gLiveSinks = 0;
}  // namespace

std::size_t OCXEventSink::liveCount() { return gLiveSinks; }

OCXEventSink::~OCXEventSink() { --gLiveSinks; }

// A sink is constructed with a count of 0, and addRef makes it the caller's 1. It is given up with
// release, since the destructor is private.
OCXEventSink* OCXEventSink::create(controlkit::EventRouter* router, controlkit::AOCXPart* window) {
  auto* sink = new OCXEventSink(router, window);
  ++gLiveSinks;
  sink->addRef();
  return sink;
}

unsigned long OCXEventSink::release() {
  // Kept in a local, because refCount_ is gone with the object after the delete.
  const unsigned long left = --refCount_;
  if (left == 0) delete this;
  return left;
}

// Answers the same object for the two fixed ids and for the control's own event interface, which
// is asked of the window when neither fits. On success *out carries a reference the caller must
// release; on kSinkNoInterface it is null and the count is unchanged.
long OCXEventSink::queryInterface(const std::string& interfaceId, OCXEventSink** out) {
  if (!out) return kSinkInvalidArgument;
  *out = nullptr;
  bool known = interfaceId == kUnknownInterface || interfaceId == kDispatchInterface;
  // After detach the window is null, so just the two fixed ids are still known.
  if (!known && window_) {
    try {
      const std::string events = window_->getEventsClassId();
      // An event id of zeros means that the control has no event interface, so it must not match a
      // caller asking for the null id.
      known = !isNullInterface(events) && events == interfaceId;
    } catch (const controlkit::AOCXException&) {
      known = false;
    }
  }
  if (!known) return kSinkNoInterface;
  *out = this;
  addRef();
  return kSinkOk;
}

// The sink describes no types: this and the next two operations clear their output, if one is
// given, and answer kSinkNotImplemented.
long OCXEventSink::getTypeInfoCount(unsigned* count) const {
  if (count) *count = 0;
  return kSinkNotImplemented;
}

long OCXEventSink::getTypeInfo(void** info) const {
  if (info) *info = nullptr;
  return kSinkNotImplemented;
}

long OCXEventSink::getIDsOfNames(long* firstId) const {
  if (firstId) *firstId = 0;
  return kSinkNotImplemented;
}

// Filters a call before it reaches the program. The id must be kNullInterface and the flags must
// contain the method bit: flags 3 pass, since 3 & 1 is 1, while flags 2 give kSinkMemberNotFound.
// An event that is not enabled still answers kSinkOk, so the control sees no error.
long OCXEventSink::invoke(long dispid, const std::string& interfaceId, unsigned short flags,
                          const std::vector<std::string>& parameters) {
  if (interfaceId != kNullInterface) return kSinkInvalidArgument;
  if ((flags & kDispatchMethod) == 0) return kSinkMemberNotFound;
  const bool wanted = allEvents_ || std::find(enabled_.begin(), enabled_.end(), dispid) != enabled_.end();
  // A detached sink has no router; the event is dropped here and the control still gets kSinkOk.
  if (wanted && router_) {
    // The event lives on the stack and borrows the caller's parameter list, so neither may be kept
    // beyond this call.
    OCXEvent event(IString("OCXEVENT"), dispid, &parameters, window_);
    router_->routeEvent(event);
  }
  return kSinkOk;
}

// The comparison is exact, case included. `id` is left unchanged when nothing matches.
bool OCXEventSink::eventId(const std::string& name, long& id) const {
  if (!window_) return false;
  controlkit::OCXEventInfo* const* events = window_->getEventList();
  for (unsigned i = 0; events && i < window_->numOfEvents(); ++i)
    if (events[i]->name().str() == name) {
      id = events[i]->memberId();
      return true;
    }
  return false;
}

// "*ALL" sets a flag beside the list and needs no window, while a single name has to be found
// among the control's events. A name enabled twice is stored twice and takes two of the places.
OCXEventSink::Enabled OCXEventSink::enableEvent(const IString& name) {
  const std::string wanted = strippedText(name);
  if (wanted == "*ALL") {
    allEvents_ = true;
    return Enabled::Done;
  }
  long id = 0;
  // Checked before the limit, so an unknown name answers Unknown even when the list is full.
  if (!window_ || window_->numOfEvents() == 0 || !eventId(wanted, id)) return Enabled::Unknown;
  // The list holds 100 single events; one more is not stored.
  if (enabled_.size() >= kMaxEnabled) return Enabled::Full;
  enabled_.push_back(id);
  return Enabled::Done;
}

// "*ALL" clears both the flag and the list. A single name touches the list alone: while the flag
// is set, that event still gets through.
void OCXEventSink::disableEvent(const IString& name) {
  if (!window_ || window_->numOfEvents() == 0) return;
  const std::string wanted = strippedText(name);
  if (wanted == "*ALL") {
    allEvents_ = false;
    enabled_.clear();
    return;
  }
  long id = 0;
  if (enabled_.empty() || !eventId(wanted, id)) return;
  // Removes each copy of the id, so one call undoes repeated enables of the same event.
  enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), id), enabled_.end());
}

// ---- event carrier ---------------------------------------------------------------------

OCXEvent::OCXEvent(const IString& name, long dispid, const std::vector<std::string>* parameters,
                   controlkit::AOCXPart* window)
    : VEvent(name), dispid_(dispid), parameters_(parameters), window_(window), event_(window, 0) {}

VUV_ATTR_TYPE OCXEvent::queryAttributeType(const char* name) {
  return isNamed(name, "REALNAME") || isNamed(name, "EVENTNAME") ? controlkit::VUV_STRING : controlkit::VUV_NONE;
}

// Returns 1 when `value` was filled and 0 for a name or type it does not answer. EVENTNAME is the
// name the event is routed under; REALNAME is the control's own name for it, looked up by member
// id.
std::int32_t OCXEvent::queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) {
  if (!value || type != controlkit::VUV_STRING) return 0;
  if (isNamed(name, "EVENTNAME")) {
    stringAt(value) = IString(queryEventName());
    return 1;
  }
  if (!isNamed(name, "REALNAME")) return 0;
  IString real;
  controlkit::OCXEventInfo* const* events = window_ ? window_->getEventList() : nullptr;
  for (unsigned i = 0; events && i < window_->numOfEvents(); ++i)
    if (events[i]->memberId() == dispid_) {
      real = events[i]->name();
      break;
    }
  // Without a window, or with an id missing from the control's list, the text is empty and the
  // query still counts as answered.
  stringAt(value) = real;
  return 1;
}

// ---- the part --------------------------------------------------------------------------

namespace {

// The OCX frame of each frame window that holds OCX parts, shared by its
// parts and gone with the last of them.
struct SharedFrame {
  std::unique_ptr<controlkit::OCXFrame> frame;
  int users = 0;
};
std::map<IFrameWindow*, SharedFrame> gFrames;

// Each call with a window needs one matching releaseFrame. The first part of a window makes the
// frame; a second one gets the same frame and raises users to 2. A null window gets no frame and
// no entry.
controlkit::OCXFrame* acquireFrame(IFrameWindow* window) {
  if (!window) return nullptr;
  SharedFrame& shared = gFrames[window];
  if (!shared.frame) {
    shared.frame = std::make_unique<controlkit::OCXFrame>(window);
    // Handed over only when the frame is made; later parts of the window do not set it again.
    if (window->client()) shared.frame->setOCXFrameClient(window->client());
  }
  ++shared.users;
  return shared.frame.get();
}

// An unknown window is ignored. Erasing the entry destroys the frame, so a part's control goes
// before its share is returned.
void releaseFrame(IFrameWindow* window) {
  const auto it = gFrames.find(window);
  if (it != gFrames.end() && --it->second.users <= 0) gFrames.erase(it);
}

// Gives the frame back when the control cannot be made.
struct FrameClaim {
  explicit FrameClaim(IFrameWindow* w) : window(w), frame(acquireFrame(w)) {}
  ~FrameClaim() {
    if (window) releaseFrame(window);
  }
  IFrameWindow* window;
  controlkit::OCXFrame* frame;
};

// The share is taken first because the control's constructor needs the frame. If that constructor
// throws, the claim's destructor returns the share; ~OCXDControl would not do it, since it does
// not run for a part that was never completed.
std::unique_ptr<controlkit::AOCXPart> makeOcxWindow(const PartSetting& s, const IRectangle& rect,
                                                    IFrameWindow* frameWindow) {
  FrameClaim claim(frameWindow);
  auto part = std::make_unique<controlkit::AOCXPart>(s.id, s.parentWindow, s.ownerWindow, std::string(), rect,
                                                     claim.frame);
  claim.window = nullptr;  // kept: the part gives it back
  return part;
}

}  // namespace

// A control that cannot be made throws out of the initialiser list, before a sink exists. The sink
// comes last because it takes the finished window.
OCXDControl::OCXDControl(const PartSetting& s, const IRectangle& rect, IFrameWindow* frameWindow)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      frameWindow_(frameWindow),
      part_(makeOcxWindow(s, rect, frameWindow)) {
  part_->setObjectName(s.partName);
  setOwnWindow(part_.get());
  sink_ = OCXEventSink::create(router(), part_.get());
}

OCXDControl::~OCXDControl() {
  // The control may still hold the sink: it stops routing and goes with
  // the control's last reference.
  sink_->detach();
  sink_->release();
  // Reset by hand: left to the member destruction it would go after this body, when the frame it
  // was made on may already be gone.
  part_.reset();
  if (frameWindow_) releaseFrame(frameWindow_);
}

void OCXDControl::connectEvents() {
  if (!part_->hasControl()) return;
  std::string events;
  try {
    events = part_->getEventsClassId();
  } catch (const controlkit::AOCXException&) {
    return;
  }
  if (isNullInterface(events)) return;
  OCXEventSink* connected = nullptr;
  // The reference counted here is the connection's own, apart from the one in sink_.
  if (sink_->queryInterface(events, &connected) != kSinkOk || !connected) return;
  // A lambda can be copied; through the shared pointer its copies share one reference, released
  // with the last of them.
  auto connection = std::make_shared<SinkConnection>(connected);
  part_->setEventSink([connection](long dispid, const std::vector<std::string>& arguments) {
    // Passes the id and the flag that invoke insists on, so the enabled events decide what gets
    // through.
    connection->sink->invoke(dispid, kNullInterface, kDispatchMethod, arguments);
  });
}

// Accepts digits, with blanks or tabs anywhere, and needs at least one digit. "12" is kept and
// gives 0; "", "-1" and "2a" give 28.
std::int32_t OCXDControl::setPropertyIndex(const IString& text) {
  propertyIndex_ = text;
  bool digit = false;
  for (char c : text.str()) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c != ' ' && c != '\t') {
      propertyIndex_ = IString("NULL");
      return 28;
    }
  }
  if (digit) return 0;
  propertyIndex_ = IString("NULL");
  return 28;
}

// A null `value` asks about the name and type alone and gets the access check's code.
std::int32_t OCXDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  IWindow& w = *part_;
  // BOTTOM is the top plus the height: y 10 and height 30 answer 40.
  if (isNamed(name, "BOTTOM"))
    numberAt(value) = static_cast<std::int32_t>(w.position().y() + std::labs(w.size().height()));
  else if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(w.position().y());
  else if (isNamed(name, "HEIGHT")) numberAt(value) = static_cast<std::int32_t>(w.size().height());
  else if (isNamed(name, "WIDTH")) numberAt(value) = static_cast<std::int32_t>(w.size().width());
  else if (isNamed(name, "LEFT")) numberAt(value) = static_cast<std::int32_t>(w.position().x());
  else if (isNamed(name, "VISIBLE")) numberAt(value) = w.isVisible() ? 1 : 0;
  else if (isNamed(name, "PROPERTY")) stringAt(value) = propertyInfo_ ? propertyInfo_->name() : IString();
  else if (isNamed(name, "PROPVALUE"))
    stringAt(value) = propertyInfo_ ? IString(strippedText(propertyInfo_->getValue(propertyIndex_))) : IString();
  else if (isNamed(name, "HASPAGES")) numberAt(value) = part_->hasPropertyPages();
  else if (isNamed(name, "CONTROL"))
    stringAt(value) = part_->hasControl() ? IString(part_->typeInfo().progId) : IString();
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

std::int32_t OCXDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  IWindow& w = *part_;
  // Read up front, because moveTo and sizeTo take a pair while an attribute changes one half of
  // it.
  const IPoint at = w.position();
  const ISize size = w.size();
  // Moves without resizing: BOTTOM 100 with height 30 puts the top at 70.
  if (isNamed(name, "BOTTOM")) w.moveTo(IPoint(at.x(), numberAt(value) - std::labs(size.height())));
  else if (isNamed(name, "TOP")) {
    w.moveTo(IPoint(at.x(), numberAt(value)));
    w.refresh();
  } else if (isNamed(name, "LEFT")) w.moveTo(IPoint(numberAt(value), at.y()));
  else if (isNamed(name, "HEIGHT")) {
    w.sizeTo(ISize(size.width(), numberAt(value)));
    w.refresh();
  } else if (isNamed(name, "WIDTH")) {
    w.sizeTo(ISize(numberAt(value), size.height()));
    w.refresh();
  } else if (isNamed(name, "VISIBLE")) {
    w.show(numberAt(value) != 0);
    w.refresh();
  } else if (isNamed(name, "REFRESH")) w.refresh();
  else if (isNamed(name, "PROPERTY")) {
    // The index goes back to "NULL" with each newly chosen property, so PROPINDEX has to follow
    // PROPERTY.
    propertyInfo_ = part_->getOCXPropertyInfo(stringAt(value));
    propertyIndex_ = IString("NULL");
  } else if (isNamed(name, "PROPVALUE")) {
    // With no property chosen the value is dropped, and the set still answers 0.
    if (propertyInfo_) propertyInfo_->setValue(IString(strippedText(stringAt(value))), propertyIndex_);
  } else if (isNamed(name, "INVOKE")) {
    methodName_ = stringAt(value);
    part_->invokeMethod(methodName_);
  } else if (isNamed(name, "SHOWPAGES")) part_->showPropertyPages();
  else if (isNamed(name, "ACTIVATE")) part_->activateControl();
  else if (isNamed(name, "DEACTIVATE")) part_->deactivateControl();
  else if (isNamed(name, "ENABLEEVT")) {
    // An event beyond the sink's 100 is left out without a word.
    (void)sink_->enableEvent(stringAt(value));
  } else if (isNamed(name, "DISABLEEVT")) sink_->disableEvent(stringAt(value));
  else if (isNamed(name, "PROPINDEX")) return setPropertyIndex(stringAt(value));
  else return DControlBase::setAttribute(name, type, value);
  return 0;
}

}  // namespace partrun
