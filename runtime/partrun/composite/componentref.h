// The component-reference part of a generated application: a part without
// a window of the user's that stands for one attribute of one part of an
// open component (ATTRVALUE reads and writes it, ATTRTYPE gives its type,
// found anew at every access), and that reports the events of parts it
// listens to as its own NOTIFY.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/controlkit/components/nonvisual.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

// The window event the run time sends a listener: parameter 1 the source
// event (a DEvent).
inline constexpr unsigned long kSourceEventNotice = 2038;

struct ReferenceSettings {
  IString componentName, componentInstance, refParent, refPart, refAttribute;
  IString sourceWindow, sourcePart, sourceEvent, userData;
  // Each text upper-cased without blanks at either end.
  void initialise(const IString& component, const IString& instance, const IString& parent, const IString& part,
                  const IString& attribute, const IString& window, const IString& sourcePartName,
                  const IString& event);
};

class PLAT_TEST_EXPORT ComponentReferenceDControl : public DControlBase {
public:
  ComponentReferenceDControl(const PartSetting& setting, std::uint32_t visible, const IRectangle& rect);
  ~ComponentReferenceDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  bool comparesWholeNames() const override { return true; }
  std::int32_t linksEnabled() override { return 0; }
  void setLinksEnabled(std::int32_t) override {}
  std::int32_t notifyLinks(std::uintptr_t) override { return 0; }
  std::uint32_t linkCount() override { return 0; }
  const char* partName() override { return partName_.c_str(); }
  const char* parentName() override { return parentName_.c_str(); }

  void show(bool visible) { window_->show(visible ? 1 : 0); }
  ReferenceSettings& settings() { return settings_; }
  // Listens to this one source event, and to no other, when all four texts
  // are given; else an earlier registration stays.
  void listenTo(const IString& component, const IString& window, const IString& part, const IString& event);
  // listenTo with the settings' source event.
  void renewRegistration();
  // Reports a source event as NOTIFY.
  std::int32_t notify(controlkit::DEvent& source);

private:
  class SourceEventHandler;
  SourceEventTable* table() const;
  AttributeReference reference() const;
  std::int32_t queryText(const std::string& name, IString& out);
  std::int32_t setText(const std::string& name, const IString& value);

  std::unique_ptr<controlkit::ANonVisualControl> window_;
  std::unique_ptr<SourceEventHandler> handler_;
  ReferenceSettings settings_;
  IString partName_, parentName_;
  std::uint32_t id_;
};

TControl* componentReferenceDescriptor();

}  // namespace partrun
