// Part event carriers and their routing.
#include "gui/controlkit/events/eventrouter.h"

#include <cstring>
#include <string>

#include "platform/win/trace.h"

namespace controlkit {
namespace {

// Answers attribute queries on part events and routes the events to the component that runs their
// actions. A window notification becomes a carrier holding a copy of the window event; the router
// stamps it with names and part object, then passes it on if the part's state allows. The
// attribute functions compare names exactly, case included, and accept a null name as unknown.
bool is(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

bool answerName(VEvent& e, const char* name, const VUV_ATTR_TYPE& type, void* value) {
  // All three tests come before the write, because the cast trusts that a VUV_STRING request
  // points to an IString. A failed test leaves the caller's value untouched.
  if (!is(name, "EVENTNAME") || type != VUV_STRING || !value) return false;
  *static_cast<IString*>(value) = e.queryEventName();
  return true;
}

// The caller's variable must be 32 bits wide, as that is what is written for VUV_ULONG.
bool answerNumber(const char* name, const char* wanted, const VUV_ATTR_TYPE& type, void* value,
                  unsigned long number) {
  if (!is(name, wanted) || type != VUV_ULONG || !value) return false;
  *static_cast<std::uint32_t*>(value) = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

DEvent::~DEvent() = default;

std::int32_t VNullEvent::queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) {
  return answerName(*this, name, type, value);
}

VUV_ATTR_TYPE VNullEvent::queryAttributeType(const char* name) {
  return is(name, "EVENTNAME") ? VUV_STRING : VUV_NONE;
}

std::int32_t VSubfileEvent::queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) {
  // The first helper that matches writes the value and ends the chain; its true becomes the 1 the
  // caller sees.
  return answerNumber(name, "COLNUMBER", type, value, event_.parameter1().asUnsignedLong()) ||
         answerNumber(name, "INDEX", type, value, event_.parameter2().asUnsignedLong()) ||
         answerName(*this, name, type, value);
}

VUV_ATTR_TYPE VSubfileEvent::queryAttributeType(const char* name) {
  if (is(name, "COLNUMBER") || is(name, "INDEX")) return VUV_ULONG;
  return is(name, "EVENTNAME") ? VUV_STRING : VUV_NONE;
}

std::int32_t VIdEvent::queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) {
  // Only the low half of the parameter is reported: 0x00010065 answers 0x65, which is 101.
  return answerNumber(name, "ID", type, value, event_.parameter1().number1()) || answerName(*this, name, type, value);
}

VUV_ATTR_TYPE VIdEvent::queryAttributeType(const char* name) {
  if (is(name, "ID")) return VUV_ULONG;
  return is(name, "EVENTNAME") ? VUV_STRING : VUV_NONE;
}

EventRouter::EventRouter(const IString& parentName, const IString& objectName, PartObject* partObject,
                         ComponentObject* component)
    : objectName_(objectName), parentName_(parentName), component_(component), partObject_(partObject) {}

std::int32_t EventRouter::routeEvent(VEvent& event) {
  // The stamping comes first because queryDControl below reads the part object just set. It also
  // happens when the event is not handed on.
  event.setParentObjectName(parentName_);
  event.setObjectName(objectName_);
  event.setPartObject(partObject_);
  if (!component_) return 0;
  // The flag must be exactly 1 for other events to pass. "CREATE" and "DESTROY" skip that test but
  // not the one for a dynamic control, so a part needs its control before its "CREATE" is routed.
  const bool lifeEvent = is(event.queryEventName(), "CREATE") || is(event.queryEventName(), "DESTROY");
  if (actionsEnabled_ != 1 && !lifeEvent) return 0;
  // The run time reads the part's dynamic control from every event it runs.
  if (!event.queryDControl()) {
    plat::trace(std::string("part event ") + event.queryEventName() + " of " + objectName_.str() +
                " dropped: the part has no dynamic control");
    return 0;
  }
  return component_->processEvent(event);
}

bool VCreateDestroyHandler::create(IEvent& windowEvent) {
  if (router_) {
    VNullEvent created("CREATE", windowEvent);
    router_->routeEvent(created);
  }
  // The notification is consumed with result 1 even without a router or when routeEvent handed
  // nothing on.
  windowEvent.setResult(1);
  return true;
}

bool VCreateDestroyHandler::destroy(IEvent& windowEvent) {
  if (router_) {
    VNullEvent destroying("DESTROY", windowEvent);
    router_->routeEvent(destroying);
    // Disabling comes after routing, so "DESTROY" still reaches the component while a later
    // notification no longer comes through this handler.
    disable();
  }
  windowEvent.setResult(1);
  return true;
}

}  // namespace controlkit
