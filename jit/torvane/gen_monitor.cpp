// The lock of a compiled synchronized method: the prologue locks the
// receiver (the class object of a static method) through an entry helper,
// every return releases it through an exit helper. EBP is set to the
// frame's origin, below which the helpers keep the frame's sync node.
#include "jit/torvane/gen_monitor.h"

#include "jit/torvane/frame_offsets.h"
#include "jit/torvane/gen_encoder.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/monitors.h"

namespace torvane {

namespace {

bool manyProcessors() { return gStart.processors > 1; }
bool withTry(const instgenattribute* st) { return st->mb->exception_table_length > 0; }

// The frame's origin into EBP.
void frameBaseToEbp(instgenattribute* st) { _gen_lea_gr_mm(st, EBP, ESP, 0, 0, -st->md->current_sp_offset); }

}  // namespace

int sync_enter_arg_variant(const methodblock* mb) {
  int words = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1;
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    const bool array = *p == '[';
    while (*p == '[') ++p;
    if (*p == 'L') {
      while (*p && *p != ';') ++p;
      if (!*p) break;
    }
    if (array || *p == 'L' || *p == ';' || *p == 'B' || *p == 'C' || *p == 'I' || *p == 'S' || *p == 'Z')
      words += 1;
    else if (*p == 'J')
      words += 2;
  }
  if (words > 3) words = 3;
  return words <= 1 ? 0 : words - 1;
}

int sync_exit_kind_index(const methodblock* mb) {
  switch (mb->return_kind) {
    case 'V': return 0;
    case 'J': return 2;
    case 'F':
    case 'D': return 3;
    default: return 1;  // B, C, I, S, Z and references come back in EAX
  }
}

void gen_sync_method_enter(instgenattribute* st) {
  methodblock* mb = st->mb;
  jit_pass_code_printf(st, "Gen monitorEnter for SYNCHRONIZED method\n");
  const int variant = sync_enter_arg_variant(mb);
  jit_pass_code_printf(st, "int_argc=%d, fp_argc=%d\n", variant, 0);
  const bool isStatic = (mb->fb.access & jvm::ACC_STATIC) != 0;
  const bool keepFirst = isStatic && mb->args_size > 0;
  if (keepFirst) _gen_push_gr(st, EAX);
  // A static method locks its class, whose class block is its Class object.
  if (isStatic) _gen_move_gr_i4(st, EAX, int32_t(uintptr_t(mb->fb.clazz)));
  frameBaseToEbp(st);
  _gen_call_helper(st, kSyncEnterFirstSlot + 30 * manyProcessors() + 15 * withTry(st) + variant);
  if (keepFirst) _gen_pop_gr(st, EAX);
}

void gen_sync_method_exit(instgenattribute* st) {
  jit_pass_code_printf(st, "Gen monitorExit for SYNCHRONIZED method\n");
  frameBaseToEbp(st);
  _gen_call_helper(st, kSyncExitFirstSlot + 8 * manyProcessors() + 4 * withTry(st) + sync_exit_kind_index(st->mb));
}

}  // namespace torvane
