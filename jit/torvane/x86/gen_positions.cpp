// The code-position map of a compiled method (see gen_positions.h). It lies
// behind the stack-offset table of the method's frame description, whose
// third header byte says that it follows.
#include "jit/torvane/x86/gen_positions.h"

#include "jit/torvane/x86/gen_state.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <cstring>

namespace torvane {
namespace {

uint8_t* alignUp4(uint8_t* p) { return reinterpret_cast<uint8_t*>((uintptr_t(p) + 3) & ~uintptr_t(3)); }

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
  return alignUp4(values + count * uintptr_t(valueWidth));
}

}  // namespace

void position_list_init(position_list* list, w_pool_ctrl* pool) {
  *list = position_list{};
  list->pool = pool;
}

void record_code_position(instgenattribute* st, int32_t bcOffset) {
  instgenattribute_md* md = st->md;
  position_list* list = md->positions;
  if (st->pass != 2 || !list || !md->code_top) return;
  // Inside the scheduling window the instruction's place is not known.
  if (st->cp < md->code_top || (md->code_limit && st->cp > md->code_limit)) return;
  const uint32_t offset = uint32_t(st->cp - md->code_top);
  if (list->count > 0) {
    uint32_t* last = list->pairs + 2 * (list->count - 1);
    if (last[1] == uint32_t(bcOffset)) return;
    // Nothing was emitted for the last one: this position replaces it.
    if (last[0] == offset) {
      last[1] = uint32_t(bcOffset);
      return;
    }
  }
  if (list->count == list->capacity) {
    const int32_t grown = list->capacity ? 2 * list->capacity : 64;
    auto* pairs = static_cast<uint32_t*>(list->pool ? wmem_alloc(list->pool, uint32_t(grown) * 8) : nullptr);
    // Without memory the map stays as it is: lines are only for traces.
    if (!pairs) return;
    if (list->count) memcpy(pairs, list->pairs, size_t(list->count) * 8);
    list->pairs = pairs;
    list->capacity = grown;
  }
  list->pairs[2 * list->count] = offset;
  list->pairs[2 * list->count + 1] = uint32_t(bcOffset);
  ++list->count;
}

uint32_t position_map_bytes(const position_list* list) {
  if (!list || list->count == 0) return 0;
  return 4 + 4 + 8 * uint32_t(list->count);  // alignment room, count, pairs
}

void write_position_map(uint8_t* at, const position_list* list) {
  uint8_t* p = alignUp4(at);
  const uint32_t count = uint32_t(list->count);
  memcpy(p, &count, 4);
  memcpy(p + 4, list->pairs, size_t(count) * 8);
}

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
  int32_t found = -1;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t pair[2];
    memcpy(pair, map + 4 + 8 * i, 8);
    if (pair[0] > offset) break;
    found = int32_t(pair[1]);
  }
  return found;
}

}  // namespace torvane
