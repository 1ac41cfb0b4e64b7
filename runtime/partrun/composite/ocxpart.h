// The OCX part of a generated application: an OLE control held by the part
// control library's OCX window, its properties read and written as text by
// name (with an optional index), its methods invoked, its property pages
// shown and its activation switched; the control's events reach the
// application as "OCXEVENT" through an event sink that lets through all of
// them ("*ALL") or those enabled by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "gui/controlkit/components/ocxpart.h"
#include "gui/controlkit/components/ocxsite.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

// Answers of the sink's dispatch operations, numbered as automation does.
inline constexpr long kSinkOk = 0;
inline constexpr long kSinkNoInterface = static_cast<long>(0x80004002u);
inline constexpr long kSinkNotImplemented = static_cast<long>(0x80004001u);
inline constexpr long kSinkInvalidArgument = static_cast<long>(0x80070057u);
inline constexpr long kSinkMemberNotFound = static_cast<long>(0x80020003u);
inline constexpr unsigned short kDispatchMethod = 1;
// Interface names the sink answers beside the control's event interface.
inline constexpr const char* kUnknownInterface = "{00000000-0000-0000-C000-000000000046}";
inline constexpr const char* kDispatchInterface = "{00020400-0000-0000-C000-000000000046}";
inline constexpr const char* kNullInterface = "{00000000-0000-0000-0000-000000000000}";

// The control's event sink. It counts its references and is deleted by
// its last release: the part holds one, the control's connection another,
// so whichever goes last frees it.
class PLAT_TEST_EXPORT OCXEventSink {
public:
  static constexpr std::size_t kMaxEnabled = 100;
  enum class Enabled { Done, Unknown, Full };

  // The new sink with one reference, the caller's.
  static OCXEventSink* create(controlkit::EventRouter* router, controlkit::AOCXPart* window);
  OCXEventSink(const OCXEventSink&) = delete;
  OCXEventSink& operator=(const OCXEventSink&) = delete;

  long queryInterface(const std::string& interfaceId, OCXEventSink** out);
  unsigned long addRef() { return ++refCount_; }
  unsigned long release();
  long getTypeInfoCount(unsigned* count) const;
  long getTypeInfo(void** info) const;
  long getIDsOfNames(long* firstId) const;
  // One call of the control: routes "OCXEVENT" when the event is wanted.
  long invoke(long dispid, const std::string& interfaceId, unsigned short flags,
              const std::vector<std::string>& parameters);

  // "*ALL" or one of the control's events by name, blanks at both ends
  // left out. Full once 100 single events are enabled.
  Enabled enableEvent(const IString& name);
  void disableEvent(const IString& name);
  bool allEvents() const { return allEvents_; }
  std::size_t enabledCount() const { return enabled_.size(); }
  // The window goes before the sink when the control keeps a reference.
  void detach() { router_ = nullptr; window_ = nullptr; }
  // How many sinks live in the process.
  static std::size_t liveCount();

private:
  OCXEventSink(controlkit::EventRouter* router, controlkit::AOCXPart* window) : router_(router), window_(window) {}
  ~OCXEventSink();
  // The member id of the control's event `name`; false when it has none.
  bool eventId(const std::string& name, long& id) const;

  controlkit::EventRouter* router_;
  unsigned long refCount_ = 0;
  controlkit::AOCXPart* window_;
  std::vector<long> enabled_;
  bool allEvents_ = false;
};

// The carrier of one control event while it is routed.
class PLAT_TEST_EXPORT OCXEvent : public controlkit::VEvent {
public:
  OCXEvent(const IString& name, long dispid, const std::vector<std::string>* parameters,
           controlkit::AOCXPart* window);
  IEvent& event() override { return event_; }
  std::int32_t queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) override;
  VUV_ATTR_TYPE queryAttributeType(const char* name) override;
  long dispid() const { return dispid_; }

private:
  long dispid_;
  const std::vector<std::string>* parameters_;
  controlkit::AOCXPart* window_;
  IEvent event_;
};

class PLAT_TEST_EXPORT OCXDControl : public DControlBase {
public:
  // Throws controlkit::AOCXException when the control cannot be made.
  // The OCX parts of one frame window share its OCX frame (one control
  // active at a time, its menu joining the window's); null: the part
  // control library makes one of the part's own.
  OCXDControl(const PartSetting& setting, const IRectangle& rect, IFrameWindow* frameWindow);
  ~OCXDControl() override;
  IWindow* window() override { return part_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;

  // Connects the sink to the control's events; nothing when the control
  // has no event interface.
  void connectEvents();
  controlkit::AOCXPart& ocxWindow() const { return *part_; }
  OCXEventSink& eventSink() const { return *sink_; }

private:
  // The index text check: 0, or 28 with the index back at "NULL".
  std::int32_t setPropertyIndex(const IString& text);

  IFrameWindow* frameWindow_;
  std::unique_ptr<controlkit::AOCXPart> part_;
  OCXEventSink* sink_ = nullptr;
  controlkit::OCXPropertyInfo* propertyInfo_ = nullptr;
  IString methodName_;
  IString propertyIndex_{"NULL"};
};

TControl* ocxDescriptor();

}  // namespace partrun
