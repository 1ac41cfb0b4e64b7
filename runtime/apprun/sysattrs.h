// The run-time system attributes (mouse pointer, screen size and the named
// shared data block of 1,024 bytes) and the table of a component part's
// attributes with their types, access and value checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/exports.h"
#include "platform/win/sharedmemory.h"
#include "runtime/apprun/vuvrt.h"

namespace apprun {

inline constexpr std::size_t kSharedBlockSize = 1024;

class PLAT_TEST_EXPORT SystemAttributes {
public:
  SystemAttributes();
  ~SystemAttributes();
  SystemAttributes(const SystemAttributes&) = delete;
  SystemAttributes& operator=(const SystemAttributes&) = delete;

  std::int32_t setLong(std::string_view name, std::int32_t value);
  std::int32_t setULong(std::string_view name, std::uint32_t value);
  std::int32_t setString(std::string_view name, std::string_view value);
  std::int32_t queryLong(std::string_view name, std::int32_t* value);
  std::int32_t queryULong(std::string_view name, std::uint32_t* value);
  // The text goes to `out`, which the caller keeps.
  std::int32_t queryString(std::string_view name, std::string& out);

  // The table's type (VUV_NONE for a name it does not hold) and access (0).
  static VUV_ATTR_TYPE typeOf(std::string_view name);
  static unsigned char accessOf(std::string_view name);
  // The value check of the root part's path: true when the value is valid.
  static bool valueValid(std::string_view name, VUV_ATTR_TYPE type, const void* value);

private:
  void closeBlock();

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::string blockName_;
  std::optional<plat::SharedMemory> block_;
  std::uint32_t readLength_ = 0;
  std::uint32_t position_ = 0;
};

// The attributes of a component's "*COMPONENT" part.
struct ComponentAttribute {
  const char* name;
  VUV_ATTR_TYPE type;
  unsigned char access;
};

// 0 with access and type written, or 2 (both 0) for a name not in the table.
PLAT_TEST_EXPORT std::int32_t lookUpComponentAttribute(std::string_view name, unsigned char* access,
                                                       VUV_ATTR_TYPE* type);
// 5 name null, 16 value null, 2 unknown, 28 wrong type; else 0 with the flag set.
PLAT_TEST_EXPORT std::int32_t checkComponentAttributeValue(const char* name, VUV_ATTR_TYPE type,
                                                           const void* value, std::int32_t* valid);

}  // namespace apprun
