// Part events: the carrier a part builds when something happens to it
// (DEvent and its implementations), and the router that stamps the part's
// identity into the carrier and hands it to the run time's component object,
// which runs the action subroutines linked to that part and event.
#pragma once

#include <cstdint>

#include "gui/controlkit/events/eventhandlers.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace partrun {
class PControl;  // a part library's persistent part (runtime/partrun/partlibrary.h)
}

namespace controlkit {

// The type of an event attribute (one byte).
enum VUV_ATTR_TYPE : unsigned char { VUV_NONE = 0, VUV_LONG = 1, VUV_ULONG = 2, VUV_STRING = 3 };

class DControl;
class DEvent;

// The run time's object of one part, as the router and the part libraries
// reach it: its dynamic part and its persistent part (the run time never
// creates a dynamic part without one). The one such class; the run time's
// part object implements it.
class PartObject {
public:
  virtual ~PartObject() = default;
  virtual DControl* queryDControl() = 0;
  virtual partrun::PControl* persistentPart() = 0;
};

// The component that runs the actions of an event.

class ComponentObject {
public:
  virtual ~ComponentObject() = default;
  virtual std::int32_t processEvent(DEvent& event) = 0;
};

// What the run time reads of an event. Names are owned by the event and
// live as long as it.
class PLAT_EXPORT DEvent {
public:
  virtual ~DEvent();
  virtual const char* queryEventName() = 0;
  virtual PartObject* queryPartObject() = 0;
  virtual DControl* queryDControl() = 0;
  virtual const char* queryObjectName() = 0;
  virtual const char* queryParentObjectName() = 0;
  // 1 when the attribute was answered (value written), else 0; the value
  // is written only when the type asked for is the attribute's.
  virtual std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) = 0;
  virtual VUV_ATTR_TYPE queryAttributeType(const char* name) = 0;
};

class PLAT_EXPORT VEvent : public DEvent {
public:
  explicit VEvent(const IString& eventName) : eventName_(eventName) {}
  const char* queryEventName() override { return eventName_.c_str(); }
  PartObject* queryPartObject() override { return partObject_; }
  // Null while the event is not routed, or its part has no dynamic control.
  DControl* queryDControl() override { return partObject_ ? partObject_->queryDControl() : nullptr; }
  const char* queryObjectName() override { return objectName_.c_str(); }
  const char* queryParentObjectName() override { return parentName_.c_str(); }
  // The window event that caused the part event.
  virtual IEvent& event() = 0;

  void setPartObject(PartObject* part) { partObject_ = part; }
  void setObjectName(const IString& name) { objectName_ = name; }
  void setParentObjectName(const IString& name) { parentName_ = name; }

private:
  PartObject* partObject_ = nullptr;
  IString eventName_;
  IString objectName_;
  IString parentName_;
};

// An event that carries nothing but its name.
class PLAT_EXPORT VNullEvent : public VEvent {
public:
  VNullEvent(const IString& eventName, const IEvent& windowEvent) : VEvent(eventName), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override;
  VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IEvent event_;
};

// A subfile's event: the window event's first parameter is the column
// ("COLNUMBER"), its second the record ("INDEX").
class PLAT_EXPORT VSubfileEvent : public VEvent {
public:
  VSubfileEvent(const IString& eventName, const IEvent& windowEvent) : VEvent(eventName), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override;
  VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IEvent event_;
};

// An event that reports a command's or control's identifier ("ID", the
// low half of the window event's first parameter), "MENUSELECT" of a menu item.
class PLAT_EXPORT VIdEvent : public VEvent {
public:
  VIdEvent(const IString& eventName, const IEvent& windowEvent) : VEvent(eventName), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override;
  VUV_ATTR_TYPE queryAttributeType(const char* name) override;

private:
  IEvent event_;
};

// One per part. Until the part enables actions (enableActions(1)) only
// "CREATE" and "DESTROY" reach the component.
class PLAT_EXPORT EventRouter {
public:
  EventRouter(const IString& parentName, const IString& objectName, PartObject* partObject,
              ComponentObject* component);
  void enableActions(std::int32_t flag) { actionsEnabled_ = flag; }
  // Stamps the event with the part's names and object, then hands it on;
  // the component's answer, or 0 when nothing was handed on. An event whose
  // part has no dynamic control is dropped with a trace line.
  std::int32_t routeEvent(VEvent& event);
  PartObject* partObject() const { return partObject_; }
  ComponentObject* queryComponentPointer() const { return component_; }
  DControl* queryDControlPointer() const { return partObject_ ? partObject_->queryDControl() : nullptr; }

private:
  IString objectName_;
  IString parentName_;
  ComponentObject* component_;
  PartObject* partObject_;
  std::int32_t actionsEnabled_ = 0;
};

// Turns a part window's create and destroy notifications into the part
// events "CREATE" and "DESTROY"; after a routed destroy it disables itself.
class PLAT_EXPORT VCreateDestroyHandler : public ACreateDestroyHandler {
public:
  explicit VCreateDestroyHandler(EventRouter* router) : router_(router) {}
  bool create(IEvent& windowEvent) override;
  bool destroy(IEvent& windowEvent) override;

private:
  EventRouter* router_;
};

}  // namespace controlkit
