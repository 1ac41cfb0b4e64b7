// The constant tables and the stack-map dump (see stack_records.h).
#include "jit/torvane/quadruples/stack_records.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {

// Searches for an entry that matches both type and value, so the same bits as int and as float
// take two entries. The caller has to keep the returned count, since the table itself stores none;
// without a table n comes back unchanged.
int put_const_table(methodinformation* minfo, int n, const_entry* table, uint32_t keyType, uint32_t value, int count,
                    int firstBb) {
  if (!table) return n;
  jit_method_debug_printf(minfo, "Enter Put Const Table -------------\n");
  jit_method_debug_printf(minfo, "        # of constants = %d\n", n);
  for (int i = 0; i < n; ++i)
    if (table[i].key_type == keyType && table[i].value == value) {
      // first_bb keeps the block given when the entry was created; firstBb is ignored here.
      table[i].use_count += count;
      jit_method_debug_printf(minfo, "        Not Count Up \n");
      return n;
    }
  // The test follows the search, so a full table of 4 still counts uses of its own constants and
  // drops only a fifth one.
  if (n >= kConstTableSize) {
    jit_method_debug_printf(minfo, "        Too many constants \n");
    return n;
  }
  table[n] = {keyType, count, value, firstBb};
  jit_method_debug_printf(minfo, "        Create New entry %d\n", n + 1);
  return n + 1;
}

void dump_stackmap(methodinformation* minfo, codeattribute** slot) {
  int bbidx = 0, index = -1;
  for (int b = 0; b < minfo->n_bb && index < 0; ++b) {
    const bbattribute* bb = minfo->bb_table[b];
    if (bb->code && slot >= bb->code && slot < bb->code + bb->n_code) {
      bbidx = b;
      index = int(slot - bb->code);
    }
  }
  // Also catches a slot found in no block, since bbidx is then still 0.
  JIT_CHECK(0 < bbidx && bbidx < minfo->n_bb);
  const codeattribute* c = *slot;
  const stackmap* map = c->map;
  const methodblock* mb = minfo->bb_table[bbidx]->mcontext ? minfo->bb_table[bbidx]->mcontext : minfo->mb_back_chain;
  jit_method_map_printf(minfo, "=== stackmap %s %d %d : narg=%d", mb->fb.name, bbidx, index, int(c->operand2 & 0xFF));
  const ClassClass* cb = mb->fb.clazz;
  const int cpIndex = c->operand;
  // Index 0 names no pool entry. Otherwise a name is printed only for a resolved method entry,
  // because the entry is then read as a method block pointer.
  if (cpIndex == 0) {
    jit_method_map_printf(minfo, " ??????");
  } else if (cpIndex < cb->constantpool_count && jvm::cp_resolved(cb->constantpool, cpIndex) &&
             (jvm::cp_tag(cb->constantpool, cpIndex) == jvm::CONSTANT_Methodref ||
              jvm::cp_tag(cb->constantpool, cpIndex) == jvm::CONSTANT_InterfaceMethodref)) {
    jit_method_map_printf(minfo, " %s", cb->constantpool[cpIndex].mb->fb.name);
  }
  jit_method_map_printf(minfo, "\n");
  JIT_CHECK(map && map->count > 0);
  for (int i = 0; i < map->count; ++i) {
    const stackmap_entry& e = map->entries[i];
    jit_method_map_printf(minfo, "%2d: %08x", i + 1, e.attrib);
    // next and high share storage, so the walk has to stop at a range instead of following its
    // upper bound as a pointer.
    for (const stackmap_desc* d = e.desc; d; d = d->kind == STACKMAP_DESC_RANGE ? nullptr : d->next) {
      const char* fresh = (d->flags & STACKMAP_DESC_NEW) ? " (NEW)" : "";
      switch (d->kind) {
        case STACKMAP_DESC_CLASS:
          jit_method_map_printf(minfo, " (CB %s%s)", static_cast<const ClassClass*>(d->record)->name, fresh);
          break;
        case STACKMAP_DESC_RECORD:
          jit_method_map_printf(minfo, " (FB %s)", static_cast<const jvm::fieldblock*>(d->record)->name);
          break;
        // The text has no terminator, so the precision bounds the read.
        case STACKMAP_DESC_TEXT: jit_method_map_printf(minfo, " (SIG %.*s%s)", int(d->length), d->text, fresh); break;
        default: jit_method_map_printf(minfo, " (INT %d, %d)", int(d->low), int(d->high)); break;
      }
    }
    jit_method_map_printf(minfo, "\n");
  }
}

}  // namespace torvane
