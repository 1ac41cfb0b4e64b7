// The front end's driver and its block and pc-to-block tables (see
// bytecode_irgen.h).
#include "jit/torvane/bytecode_irgen.h"

#include "jit/torvane/bb_access.h"
#include "jit/torvane/gencode_driver.h"
#include "jit/torvane/jit_debug.h"
#include "jit/torvane/jit_debug_control.h"
#include "jit/torvane/jit_fixed_size_buffer.h"
#include "jit/torvane/jit_options.h"

#include <cstring>

namespace torvane {

miainfo* miainfo_of(methodinformation* minfo) {
  if (!minfo->mia) {
    minfo->mia = static_cast<miainfo*>(wmem_alloc(minfo->wsid, sizeof(miainfo)));
    memset(minfo->mia, 0, sizeof(miainfo));
  }
  return minfo->mia;
}

prescan_scratch& prescan_scratch_of(methodinformation* minfo, uint32_t n) {
  prescan_scratch& s = miainfo_of(minfo)->scratch;
  if (s.capacity < n) {
    s.working = static_cast<uint64_t*>(wmem_alloc(minfo->wsid, bv_words(n) * 8));
    s.pc_stack = static_cast<int32_t*>(wmem_alloc(minfo->wsid, n * 4));
    s.capacity = n;
  }
  JIT_CHECK((uintptr_t(s.working) & 3) == 0 && (uintptr_t(s.pc_stack) & 3) == 0);
  memset(s.working, 0, bv_words(n) * 8);
  return s;
}

pc2bb_table* make_pc2bb_table(methodinformation* minfo, MIsinfoT* misinfo, int32_t first, w_pool_ctrl* pool) {
  miainfo* mia = miainfo_of(minfo);
  const uint32_t length = misinfo->_mb->code_length;
  if (mia->pc2bb_capacity < length + 1) {
    mia->pc2bb = static_cast<pc2bb_table*>(wmem_alloc(pool, (length + 1) * sizeof(pc2bb_table)));
    mia->pc2bb_capacity = length + 1;
  }
  pc2bb_table* table = mia->pc2bb;
  memset(table, 0, length * sizeof(pc2bb_table));
  int32_t block = first - 1;
  int32_t index = -1;
  uint32_t pc = 0;
  while (pc < length) {
    if (bv_test(misinfo->_bb_boundaries, pc)) {
      ++block;
      if (!bv_test(misinfo->_reachable_bb_boundaries, pc)) {
        // Unreachable code shares the number of the next reachable block.
        const uint32_t next = bv_next(misinfo->_reachable_bb_boundaries, pc, length);
        for (; pc < next; ++pc) table[pc] = {block, 0};
        if (pc >= length) break;
      }
      index = -1;
    }
    JIT_CHECK(bv_test(misinfo->_bc_boundaries, pc));
    ++index;
    do {
      table[pc++] = {block, index};
    } while (pc < length && !bv_test(misinfo->_bc_boundaries, pc) && !bv_test(misinfo->_bb_boundaries, pc));
  }
  JIT_CHECK(pc == length);
  table[length] = {block + 1, 0};
  return table;
}

int bytecode_irgen_driver(methodinformation* minfo, ExecEnv* ee, int depth) {
  JIT_CHECK(depth >= 0);
  methodblock* mb = minfo->mb_back_chain;
  if (gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_BASE))
    jit_method_code_printf(minfo, "Entering 1st path: %s/%s, %s\n", mb->fb.clazz->name, mb->fb.name,
                           mb->fb.signature);
  debug_control_check_point(mb, 2);

  miainfo* mia = miainfo_of(minfo);
  MIsinfoT* mi = &mia->misinfo;
  memset(mi, 0, sizeof(*mi));
  mi->_mb = mb;
  if (prescan_method(minfo, mi, ee) != 0) return 1;
  if ((compileOptWord(1) & OPT1_NINLINING) == 0 && mi->callees) {
    // The inlining analysis runs here once call-site records exist.
    mi->attr |= MISINFO_INLINING_ANALYSED;
  }
  if (mi->attr & MISINFO_METHOD_ATTRIB_400) minfo->method_attrib |= 0x400;

  minfo->n_code = 0;
  minfo->n_bb = minfo->bb_table_size = int32_t(mi->n_bb) + 2;
  const int32_t n = minfo->n_bb;
  minfo->bb_table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(bbattribute*)));
  minfo->dfs_list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(n) * 4));
  auto* blocks = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(bbattribute)));
  memset(blocks, 0, uint32_t(n) * sizeof(bbattribute));
  for (int32_t i = 0; i < n; ++i) {
    bbattribute* bb = &blocks[i];
    bb->bb_id = i;
    bb->try_region_no = -1;
    bb->mcontext = mb;
    bb->block_nlocals = int16_t(minfo->nlocals);
    bb->max_int = int16_t(minfo->maxstack);
    minfo->bb_table[i] = bb;
  }
  // Entry block: block 1, then one successor per handler and subroutine.
  const int32_t handlers = mb->exception_table_length;
  bbattribute* entry = blocks;
  entry->fwd_entry =
      static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(handlers + int32_t(mi->n_jsr) + 1) * 4));
  entry->fwd_entry[0] = 1;
  entry->n_fwd_entry = handlers + 1;
  blocks[1].n_bwd_entry = 1;
  // Terminal block: the link table of the blocks that leave the method.
  if (mi->n_exit + mi->n_jsr >= 1)
    blocks[n - 1].fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, (mi->n_exit + mi->n_jsr) * 4));
  make_pc2bb_table(minfo, mi, 1, minfo->wsid);

  // The translation of the blocks into code attributes comes next; it is
  // not built yet, so the attempt ends here and the method stays
  // interpreted.
  return kIrgenFailTranslation;
}

}  // namespace torvane
