// The live part of a running window, as the run time and the part
// libraries hold it (the part libraries' common implementation derives from
// it). Declared and defined here alone, the lowest library all of them link.
#pragma once

#include <cstdint>

#include "gui/controlkit/events/eventrouter.h"
#include "platform/win/exports.h"

class IWindow;

namespace controlkit {

class PLAT_EXPORT DControl {
public:
  virtual ~DControl();
  // The window that shows the part, or null.
  virtual IWindow* window() = 0;
  virtual PartObject* partObject() = 0;
  // A part that holds other parts places the given part's window.
  virtual void attachPart(DControl* part) = 0;
  // 0, or 2 unknown attribute, 38 not readable, 28 wrong type.
  virtual std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) = 0;
  // 0, or 2 unknown attribute, 38 may not be set, 28 wrong type, 39 bad value.
  virtual std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) = 0;
  virtual VUV_ATTR_TYPE queryLinkAttributeType(const char* name) = 0;
  // 1 when the value was written, else 0.
  virtual std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) = 0;
  virtual void addLinkTarget(DControl* target) = 0;
  virtual std::int32_t linksEnabled() = 0;
  virtual void linkReceived(DEvent* event) = 0;
  virtual void setLinksEnabled(std::int32_t flag) = 0;
  virtual std::int32_t notifyLink(DControl* target, std::uintptr_t parameter) = 0;
  virtual std::int32_t notifyLinks(std::uintptr_t parameter) = 0;
  virtual std::uint32_t linkCount() = 0;
  virtual void removeAllLinks() = 0;
  virtual void removeLinkWindow(IWindow* window) = 0;
  virtual const char* partName() = 0;
  virtual const char* parentName() = 0;
  virtual const char* typeName() = 0;
  // 0 known (access 1 read, 2 write, 3 both; type a VUV_ATTR_TYPE), 2 unknown.
  virtual std::int32_t attributeInfo(const char* name, unsigned char* access, unsigned char* type) = 0;
  virtual std::int32_t checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) = 0;
};

}  // namespace controlkit
