// What the C interface asks of an object handle: the part objects of a
// component and its "*COMPONENT" part answer the same attribute calls. Every
// live object is entered in the run time's table, so a stale handle is
// recognised without reading freed memory.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/apprun/vuvrt.h"

namespace apprun {

class Component;

class RtObject {
public:
  RtObject();
  virtual ~RtObject();
  RtObject(const RtObject&) = delete;
  RtObject& operator=(const RtObject&) = delete;

  // True while the object has its live side (a dynamic part).
  virtual bool isLive() const = 0;
  virtual Component* component() const = 0;
  virtual const std::string& partName() const = 0;
  // STRING: `value` is a std::string (set: the text; query: filled).
  virtual std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) = 0;
  virtual std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) = 0;
  virtual std::int32_t attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) = 0;
  virtual std::int32_t checkValue(const char* name, VUV_ATTR_TYPE type, const void* value,
                                  std::int32_t* valid) = 0;
};

// The table of live objects.
bool isLiveObject(const void* handle);

}  // namespace apprun
