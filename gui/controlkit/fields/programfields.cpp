#include "gui/controlkit/fields/programfields.h"

#include <map>

namespace controlkit {

namespace {

// The GUI thread alone registers and uses fields.
struct Registry {
  std::map<std::uint32_t, ProgramField> fields;
  std::uint32_t last = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::uint32_t registerProgramField(void* buffer, std::uint32_t size) {
  if (!buffer || size == 0) return 0;
  Registry& r = registry();
  // Handles are not reused soon: a stale handle finds nothing rather than
  // another field.
  do {
    r.last = r.last == UINT32_MAX >> 1 ? 1 : r.last + 1;
  } while (r.fields.count(r.last));
  r.fields[r.last] = ProgramField{buffer, size};
  return r.last;
}

bool removeProgramField(std::uint32_t handle) { return registry().fields.erase(handle) > 0; }

std::optional<ProgramField> programField(std::uint32_t handle) {
  const auto& fields = registry().fields;
  const auto it = fields.find(handle);
  if (it == fields.end()) return std::nullopt;
  return it->second;
}

}  // namespace controlkit
