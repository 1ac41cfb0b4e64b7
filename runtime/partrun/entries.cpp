// The six entries of the part library.
#include "runtime/partrun/partlibrary.h"

extern "C" {

std::int32_t createStaticControl(const char*, partrun::TControl**) { return 2; }

void destroyStaticControl(partrun::TControl*) {}

std::int32_t createPersistentControl(const char*, partrun::PControl** result) {
  if (result) *result = nullptr;
  return 2;
}

void destroyPersistentControl(partrun::PControl* part) { delete part; }

std::int32_t createDynamicControl(const char*, partrun::PartObject*, const char*, controlkit::DControl*,
                                  controlkit::DControl*, partrun::ComponentObject*, controlkit::DControl** result,
                                  CREATEDCONTROLOPTIONS*) {
  if (result) *result = nullptr;
  return 2;
}

void destroyDynamicControl(controlkit::DControl* part) { delete part; }

}  // extern "C"
