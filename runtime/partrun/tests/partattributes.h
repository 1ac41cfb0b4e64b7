// Attribute calls of the part tests: a number or a text set and read as
// the run time passes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/partrun/partlibrary.h"

namespace partrun::testing {

inline std::int32_t setNumber(controlkit::DControl& part, const char* name, std::int32_t value,
                              VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
  return part.setAttributeValue(name, &type, &value);
}

// The value; the query is expected to answer 0.
inline std::int32_t number(controlkit::DControl& part, const char* name, VUV_ATTR_TYPE type = controlkit::VUV_ULONG) {
  std::int32_t value = -1;
  EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
  return value;
}

inline std::int32_t setText(controlkit::DControl& part, const char* name, const std::string& value) {
  IString text(value);
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  return part.setAttributeValue(name, &type, &text);
}

}  // namespace partrun::testing
