// The code-position map of a compiled method as the run time reads it (see
// code_positions.h).
#include "jit/torvane/vm/code_positions.h"

#include "jit/torvane/vm/register_committed_code.h"

#include <cstring>

namespace torvane {
namespace {

// The map behind a frame description, or null.
const uint8_t* mapOf(const committed_code* cc) {
  const auto* table = static_cast<const uint8_t*>(cc ? cc->frameDescription : nullptr);
  if (!table || !(table[2] & kFramePositionMapFollows)) return nullptr;
  uint32_t valuesAt;
  memcpy(&valuesAt, table + 4, 4);
  auto* values = reinterpret_cast<uint8_t*>(uintptr_t(valuesAt));
  const int keyWidth = table[0], valueWidth = table[1];
  if (keyWidth <= 0 || valueWidth <= 0) return nullptr;
  const uintptr_t count = (uintptr_t(values) - uintptr_t(table + 8)) / uintptr_t(keyWidth);
  return align_up4(values + count * uintptr_t(valueWidth));
}

}  // namespace

int32_t compiled_bytecode_offset(const committed_code* cc, const void* position, bool afterCall) {
  const uint8_t* map = mapOf(cc);
  if (!map) return -1;
  uint32_t count;
  memcpy(&count, map, 4);
  const uintptr_t start = uintptr_t(cc->start);
  if (uintptr_t(position) < start) return -1;
  uint32_t offset = uint32_t(uintptr_t(position) - start);
  // A return address lies right behind its call: the call is the byte
  // before it.
  if (afterCall) {
    if (offset == 0) return -1;
    --offset;
  }
  // Code before the first mapped position is the method's entry (its
  // stack check among it): no bytecode has run, the position is the first.
  int32_t found = count ? 0 : -1;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t pair[2];
    memcpy(pair, map + 4 + 8 * i, 8);
    if (pair[0] > offset) break;
    found = int32_t(pair[1]);
  }
  return found;
}

}  // namespace torvane
