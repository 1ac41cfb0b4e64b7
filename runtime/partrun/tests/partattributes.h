// Attribute calls of the part tests: a number or a text set and read as
// the run time passes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/tests/runtimedouble.h"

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

// The text; the query is expected to answer 0.
inline std::string textOf(controlkit::DControl& part, const char* name) {
  IString value;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
  return value.str();
}

}  // namespace partrun::testing

namespace partrun::testing {

// Parts made through the library's entries from their records, each known
// to the component by its name, destroyed in the reverse order.
class MadeParts {
public:
  explicit MadeParts(ComponentDouble& component) : component_(component) {}
  ~MadeParts() {
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
      destroyDynamicControl((*it)->object.dcontrol);
      destroyPersistentControl((*it)->persistent);
    }
  }
  MadeParts(const MadeParts&) = delete;
  MadeParts& operator=(const MadeParts&) = delete;

  // The live part of `type` from `record` under `parent` (null: a window).
  controlkit::DControl* make(const char* type, const std::string& record, controlkit::DControl* parent) {
    auto part = std::make_unique<Made>();
    EXPECT_EQ(createPersistentControl(type, &part->persistent), 0) << type;
    if (!part->persistent) return nullptr;
    part->persistent->restore(record.c_str());
    part->object.pcontrol = part->persistent;
    CREATEDCONTROLOPTIONS options;
    options.fWindowPart = parent ? 0 : 1;
    controlkit::DControl* made = nullptr;
    EXPECT_EQ(createDynamicControl(type, &part->object, "Win1", parent, parent, &component_, &made, &options), 0)
        << type;
    part->object.dcontrol = made;
    if (made) component_.parts[made->partName()] = made;
    parts_.push_back(std::move(part));
    return made;
  }

private:
  struct Made {
    PControl* persistent = nullptr;
    PartDouble object;
  };
  ComponentDouble& component_;
  std::vector<std::unique_ptr<Made>> parts_;
};

}  // namespace partrun::testing
