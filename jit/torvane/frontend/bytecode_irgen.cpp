// The front end's driver and its block and pc-to-block tables (see
// bytecode_irgen.h).
#include "jit/torvane/frontend/bytecode_irgen.h"

#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/bytecode_pattern.h"
#include "jit/torvane/frontend/loop_structure.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/quadruples/minfo_check.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/param_uses.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_catch.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <algorithm>

#include <cstring>

namespace torvane {

// Creates the record on the first call and hands back the same one afterwards, so the scratch
// buffers, the pc table and the hash of scan results kept in it are shared by everything that
// works on this minfo. It comes zeroed from wsid, which is why a capacity of 0 and a null chain
// head need no further setup.
miainfo* miainfo_of(methodinformation* minfo) {
  if (!minfo->mia) {
    minfo->mia = static_cast<miainfo*>(wmem_alloc(minfo->wsid, sizeof(miainfo)));
    memset(minfo->mia, 0, sizeof(miainfo));
    minfo->mia->minfo = minfo;
  }
  return minfo->mia;
}

// Compares the embedded record first, then walks one of eight chains picked by the low three bits
// of the code length: a method of 29 bytes lands in chain 5. Methods of different lengths can
// share a chain, so the match is on the methodblock pointer. Null means the method has not been
// entered.
MIsinfoT* search_existing_misinfo(miainfo* mia, const methodblock* mb) {
  if (mia->misinfo._mb == mb) return &mia->misinfo;
  for (MIsinfoT* mi = mia->misinfo_hash[mb->code_length & 7]; mi; mi = mi->hash_link)
    if (mi->_mb == mb) return mi;
  return nullptr;
}

// Pushes the record at the head of its chain without looking for a duplicate; a second record for
// the same methodblock would hide the first. The index must be formed as in
// search_existing_misinfo, so _mb has to be set before this call.
void enter_misinfo(miainfo* mia, MIsinfoT* mi) {
  MIsinfoT*& head = mia->misinfo_hash[mi->_mb->code_length & 7];
  mi->hash_link = head;
  head = mi;
}

// Hands out one shared pair of buffers, replaced only when n exceeds the capacity so far. A later
// call clears or replaces the working bits, so a caller must be done with them before anyone else
// asks.
prescan_scratch& prescan_scratch_of(methodinformation* minfo, uint32_t n) {
  prescan_scratch& s = miainfo_of(minfo)->scratch;
  if (s.capacity < n) {
    s.working = static_cast<uint64_t*>(wmem_alloc(minfo->wsid, bv_words(n) * 8));
    s.pc_stack = static_cast<int32_t*>(wmem_alloc(minfo->wsid, n * 4));
    s.capacity = n;
  }
  JIT_CHECK((uintptr_t(s.working) & 3) == 0 && (uintptr_t(s.pc_stack) & 3) == 0);
  // Only the bit vector is cleared, and only the words n needs; pc_stack keeps whatever the last
  // user left.
  memset(s.working, 0, bv_words(n) * 8);
  return s;
}

// Maps each bytecode pc to its block number and to the index of its instruction within the block.
// With first 1, length 6, blocks at 0 and 3 and instructions at 0, 1 and 3, the entries are {1,0}
// {1,1} {1,1} {2,0} {2,0} {2,0}, and the extra one at 6 is {3,0}. The table is cached in the
// miainfo, so another call may overwrite the one returned earlier.
pc2bb_table* make_pc2bb_table(methodinformation* minfo, MIsinfoT* misinfo, int32_t first, w_pool_ctrl* pool) {
  miainfo* mia = miainfo_of(minfo);
  const uint32_t length = misinfo->_mb->code_length;
  if (mia->pc2bb_capacity < length + 1) {
    mia->pc2bb = static_cast<pc2bb_table*>(wmem_alloc(pool, (length + 1) * sizeof(pc2bb_table)));
    mia->pc2bb_capacity = length + 1;
  }
  pc2bb_table* table = mia->pc2bb;
  memset(table, 0, length * sizeof(pc2bb_table));
  // One below first, because the boundary at pc 0 increments it before any entry is written.
  int32_t block = first - 1;
  int32_t index = -1;
  uint32_t pc = 0;
  while (pc < length) {
    if (bv_test(misinfo->_bb_boundaries, pc)) {
      ++block;
      // The number was already advanced above and is not advanced again when the reachable
      // boundary is met, which is how both stretches come to share it. If no reachable block
      // follows, the skip runs to the end of the code.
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
    // Fills the operand bytes of an instruction with the same entry as its opcode, so a pc in its
    // middle still maps to it.
    do {
      table[pc++] = {block, index};
    } while (pc < length && !bv_test(misinfo->_bc_boundaries, pc) && !bv_test(misinfo->_bb_boundaries, pc));
  }
  JIT_CHECK(pc == length);
  // The entry one past the code lets an exclusive end pc equal to the code length be looked up;
  // make_eh_table depends on it.
  table[length] = {block + 1, 0};
  return table;
}

// Adds count to the instruction offsets from pc to the end of its block. The test p == pc lets the
// walk start on a block boundary, which would otherwise stop it at once.
void shift_pc2bb_offsets(pc2bb_table* table, int32_t block, uint32_t pc, int32_t count, MIsinfoT* misinfo) {
  const uint32_t length = misinfo->_mb->code_length;
  for (uint32_t p = pc; p < length && (p == pc || !bv_test(misinfo->_bb_boundaries, p)); ++p) {
    JIT_CHECK(table[p].bb_no == block);
    table[p].offset += count;
  }
}

// Tells whether some block reachable from the given one ends in a ret. The caller passes a cleared
// visited vector; on success the search stops early and leaves it only partly filled.
int jsr_reaches_ret(methodinformation* minfo, int32_t block, uint64_t* visited) {
  // Depth-first, with an explicit stack of blocks still to search.
  auto* stack = static_cast<int32_t*>(wmem_alloc(minfo->wsid_local, uint32_t(minfo->n_bb) * 4));
  int32_t sp = 0;
  JIT_CHECK(!bv_test(visited, uint32_t(block)));
  // Blocks are marked when pushed, not when popped, so none is pushed twice and n_bb stack entries
  // suffice.
  bv_set(visited, uint32_t(block));
  stack[sp++] = block;
  while (sp > 0) {
    const bbattribute* bb = minfo->bb_table[stack[--sp]];
    if (bb->n_code > 0) {
      const uint32_t op = bb->code[bb->n_code - 1]->op;
      if (Get_OPC(op) == OPC_OTHERS && opcodeKind(op) == OTHERS_OP_RET) return 1;
    }
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const int32_t to = bb->fwd_entry[k];
      // Links of 0 or below are not followed; the entry block stores subroutine entries as negated
      // numbers.
      if (to <= 0 || to >= minfo->n_bb || bv_test(visited, uint32_t(to))) continue;
      bv_set(visited, uint32_t(to));
      stack[sp++] = to;
    }
  }
  return 0;
}

// Handles flagged blocks that end in a jsr to a subroutine marked JSR_NOT_RETURNING: the link to
// the following block is replaced by one to the terminal block. The marks must have been set for
// every subroutine beforehand.
void redirect_noret_jsr(methodinformation* minfo) {
  bbattribute* terminal = minfo->bb_table[minfo->n_bb - 1];
  for (int32_t b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE) || bb->n_code == 0) continue;
    const codeattribute* last = bb->code[bb->n_code - 1];
    if (Get_OPC(last->op) != OPC_JSR) continue;
    // The decrement below is made on block b + 1, so the sole successor has to be exactly that
    // block.
    JIT_CHECK(bb->n_fwd_entry == 1 && bb->fwd_entry[0] == b + 1);
    const int32_t target = int32_t(last->word[1]);
    JIT_CHECK(target >= 1 && target < minfo->n_bb - 1);
    if (!(minfo->jsr_entry[last->word[3]].attr & JSR_NOT_RETURNING)) continue;
    --minfo->bb_table[b + 1]->n_bwd_entry;
    bb->fwd_entry[0] = minfo->n_bb - 1;
    terminal->fwd_entry[terminal->n_bwd_entry++] = b;
  }
}

// Searches each subroutine for a ret and marks those without one, then redirects their callers in
// a single pass. The result is 0 whatever was found.
int check_jsr_returns(methodinformation* minfo, uint64_t* visited) {
  const bbattribute* entry = minfo->bb_table[0];
  const int32_t handlers = minfo->mb_back_chain->exception_table_length;
  bool someNeverReturns = false;
  for (int32_t k = 0; k < minfo->n_jsr_entry; ++k) {
    // Subroutine slots follow the slot for block 1 and the handler slots. With 2 handlers the
    // first subroutine is in slot 3, and a value of -7 there means block 7.
    const int32_t e = entry->fwd_entry[handlers + 1 + k];
    JIT_CHECK(e <= 0 && -e < minfo->n_bb);
    jsrinformation& j = minfo->jsr_entry[k];
    j.attr = 0;
    // Cleared for each subroutine, since a block shared by two of them must be searched again for
    // the second.
    memset(visited, 0, bv_words(uint32_t(minfo->n_bb)) * 8);
    if (!jsr_reaches_ret(minfo, -e, visited)) {
      j.attr |= JSR_NOT_RETURNING;
      someNeverReturns = true;
    }
  }
  if (someNeverReturns) redirect_noret_jsr(minfo);
  return 0;
}

// Builds a copy of the exception table whose pcs are replaced by block numbers, in the same order
// as the original. Requires at least one handler and a finished pc2bb table.
void make_eh_table(methodinformation* minfo, const pc2bb_table* pc2bb) {
  methodblock* mb = minfo->mb_back_chain;
  const int32_t size = mb->exception_table_length;
  JIT_CHECK(size > 0);
  const uint32_t length = mb->code_length;
  assign_try_regions(minfo, minfo->bb_table, minfo->n_bb, pc2bb, mb->exception_table, size, minfo->n_jsr_entry, mb);
  jit_method_debug_printf(minfo, "Exception Table List\n");
  void* copy = nullptr;
  cc_block_alloc(&copy, minfo, uint32_t(size) * sizeof(jvm::CatchFrame));
  if (!copy) {
    // No committed-code storage: the attempt ends like any other without memory.
    jit_work_memory_exhausted();
  }
  auto* table = static_cast<jvm::CatchFrame*>(copy);
  memset(table, 0, uint32_t(size) * sizeof(jvm::CatchFrame));
  for (int32_t i = 0; i < size; ++i) {
    const jvm::CatchFrame& e = mb->exception_table[i];
    const int32_t start = pc2bb[std::min<uint32_t>(e.start_pc, length - 1)].bb_no;
    // The end is exclusive and may equal the code length, so it is clamped to length, while start
    // and handler are clamped to the last byte.
    const int32_t end = pc2bb[std::min<uint32_t>(e.end_pc, length)].bb_no;
    const int32_t handler = pc2bb[std::min<uint32_t>(e.handler_pc, length - 1)].bb_no;
    // Block numbers go into 16-bit fields, so anything above 65535 would be truncated; 0 is the
    // entry block and cannot be part of a range.
    JIT_CHECK(start >= 1 && start <= 65535 && end >= 1 && end <= 65535 && handler >= 1 && handler <= 65535);
    table[i].start_pc = uint16_t(start);
    table[i].end_pc = uint16_t(end);
    table[i].handler_pc = uint16_t(handler);
    table[i].catchType = e.catchType;
  }
  minfo->eh_table_minfo = table;
  minfo->eh_table_length = size;
  mb->exception_table[0].compiled_CatchFrame = table;
}

// Needs the table from make_eh_table. Slot 0 of the entry block belongs to block 1, hence i + 1. A
// handler named by two table entries gets two predecessor counts, matching its two slots.
void link_exception_handlers(methodinformation* minfo) {
  const auto* table = static_cast<const jvm::CatchFrame*>(minfo->eh_table_minfo);
  bbattribute* entry = minfo->bb_table[0];
  for (int32_t i = 0; i < minfo->eh_table_length; ++i) {
    minfo->bb_table[table[i].start_pc]->attr |= BBATTR_TRY_START;
    entry->fwd_entry[i + 1] = table[i].handler_pc;
    ++minfo->bb_table[table[i].handler_pc]->n_bwd_entry;
    for (int32_t b = table[i].start_pc; b < table[i].end_pc; ++b) minfo->bb_table[b]->attr |= BBATTR_IN_TRY;
  }
}

void mark_transfer_point(methodinformation* minfo, const pc2bb_table* pc2bb) {
  transfer_point* t = minfo->transfer_point_info;
  if (!t) return;
  const methodblock* mb = minfo->mb_back_chain;
  // The recorded position is an address, turned here into a pc. An address before the code wraps
  // to a huge unsigned value and fails the check below.
  const uint32_t pc = t->first - uint32_t(uintptr_t(mb->code));
  JIT_CHECK(pc < mb->code_length);
  bbattribute* jump = minfo->bb_table[pc2bb[pc].bb_no];
  JIT_CHECK(jump->n_fwd_entry == 1 || jump->n_fwd_entry == 2);
  // Takes the last successor: the only one of a block with one, the second of a block with two.
  bbattribute* target = minfo->bb_table[jump->fwd_entry[jump->n_fwd_entry - 1]];
  *t = {t->first, jump, target, 0, 0, 0, uint32_t(-1)};
  jump->attr2 |= BBATTR2_TRANSFER_JUMP;
  target->attr2 |= BBATTR2_TRANSFER_POINT;
}

void trace_pass(methodinformation* minfo, const char* title) {
  FILE* stream = minfo->channels[CH_IL];
  if (gDebug.level <= 9 || !(gDebug.status & DEBUG_STATUS_BASE) || !stream || !jit_thread_filter_passes()) return;
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(stream, "----- BGN: %s %s %s %s ----------\n", title, mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  dump_method_info(minfo, stream);
  dump_codeattr(minfo, stream);
  jit_fprintf(stream, "----- END: %s %s %s %s ----------\n\n", title, mb->fb.clazz->name, mb->fb.name,
              mb->fb.signature);
}

// Runs the steps in dependency order: the prescan supplies counts and boundaries, the tables are
// sized from them, generate_cattr fills the blocks, and subroutine and handler links are completed
// before any pass walks the graph. Returns 0 on success and 1 when a step fails.
int bytecode_irgen_driver(methodinformation* minfo, ExecEnv* ee, int depth) {
  JIT_CHECK(depth >= 0);
  methodblock* mb = minfo->mb_back_chain;
  if (gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_BASE))
    jit_method_code_printf(minfo, "Entering 1st path: %s/%s, %s\n", mb->fb.clazz->name, mb->fb.name,
                           mb->fb.signature);
  debug_control_check_point(mb, CP_GENCODE_TRAVERSE_1);

  miainfo* mia = miainfo_of(minfo);
  mia->ee = ee;
  MIsinfoT* mi = &mia->misinfo;
  memset(mi, 0, sizeof(*mi));
  mi->_mb = mb;
  if (prescan_method(minfo, mi, ee) != 0) return 1;
  if ((compileOptWord(1) & OPT1_NINLINING) == 0 && mi->callees) {
    // The inlining analysis: its first step marks the calls inside loops.
    mark_calls_in_loops(mi, mia);
    mi->attr |= MISINFO_INLINING_ANALYSED;
    method_inlining_analysis_driver(minfo);
  }
  if (mi->attr & MISINFO_METHOD_ATTRIB_400) minfo->method_attrib |= 0x400;

  minfo->n_code = 0;
  // Two more than the prescan counted: block 0 is the entry and the last one the terminal. A count
  // of 5 gives n = 7, with code in blocks 1 to 5 and the terminal at 6.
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
  // Subroutine slots are allocated but not yet counted; nJsr is added once they have been filled.
  entry->n_fwd_entry = handlers + 1;
  blocks[1].n_bwd_entry = 1;
  // Terminal block: the link table of the blocks that leave the method.
  if (mi->n_exit + mi->n_jsr >= 1)
    blocks[n - 1].fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, (mi->n_exit + mi->n_jsr) * 4));
  pc2bb_table* pc2bb = make_pc2bb_table(minfo, mi, 1, minfo->wsid);

  int32_t nJsr = 0, nLinks = 0, extraStack = 0;
  // The generator writes subroutine entries straight into the entry block's slots behind the
  // handlers, and reports its counts through nJsr, nLinks and extraStack.
  cattr_gen g{minfo, mi, ee, pc2bb, entry->fwd_entry + handlers + 1, &nJsr, blocks[n - 1].fwd_entry, &nLinks, n - 1,
              &extraStack, mi->callees};
  if (generate_cattr(g, 1) != 0) return 1;
  minfo->maxstack += extraStack;

  if (nJsr >= 1) {
    minfo->jsr_entry_size = minfo->n_jsr_entry = nJsr;
    minfo->jsr_entry = static_cast<jsrinformation*>(wmem_alloc(minfo->wsid, uint32_t(nJsr) * sizeof(jsrinformation)));
    memset(minfo->jsr_entry, 0, uint32_t(nJsr) * sizeof(jsrinformation));
    auto* visited = static_cast<uint64_t*>(wmem_alloc(minfo->wsid_local, bv_words(uint32_t(n)) * 8));
    check_jsr_returns(minfo, visited);
    // The marks were needed only by redirect_noret_jsr, so the entries are zeroed again for later
    // users.
    memset(minfo->jsr_entry, 0, uint32_t(nJsr) * sizeof(jsrinformation));
  } else {
    minfo->jsr_entry_size = minfo->n_jsr_entry = 0;
    minfo->jsr_entry = nullptr;
  }
  entry->n_fwd_entry += nJsr;
  blocks[n - 1].n_bwd_entry = nLinks;

  if (handlers > 0) {
    make_eh_table(minfo, pc2bb);
    link_exception_handlers(minfo);
    if (build_catch_frames(minfo) != 0) return 1;
  }
  if (minfo->method_attrib & MATTR_MMI_TRANSFER) {
    mark_transfer_point(minfo, pc2bb);
    // A result other than 1 here includes a transfer point inside a subroutine, so MATTR_NO_RETRY
    // is set before giving up.
    if (generate_bb_cfg(minfo) != 1) {
      minfo->method_attrib |= MATTR_NO_RETRY;
      return 1;
    }
  }
  // The idiom patterns (when nothing is to be inlined), then the blocks
  // along the search and the loops, unless inlining rebuilds them later.
  const uint32_t word1 = compileOptWord(1), word3 = compileOptWord(3);
  const bool inlining = (word1 & OPT1_NINLINING) == 0 && !(minfo->method_attrib & MATTR_NBCOPT) && mi->callees;
  // Since n includes the entry and terminal blocks, n > 3 asks for at least two blocks of code.
  if (!(word1 & OPT1_NPSEUDOOP) && !(minfo->method_attrib & MATTR_NBCOPT) && n > 3 &&
      ((word1 & OPT1_NINLINING) || !mi->callees)) {
    optimize_bytecode_pattern(minfo);
    trace_pass(minfo, "ideom patern matching");
  }
  if (inlining || !(mi->attr & MISINFO_PRESCANNED)) {
    minfo->n_loops = minfo->loop_table_size = 0;
  } else if (!(word3 & OPT3_NBBDFSSORT)) {
    if (straighten_bb_along_dfs(minfo) != 0) return 1;
    trace_pass(minfo, "After bb straightening along dfs");
    if (!(word3 & OPT3_NLOOPINFO)) {
      // Straightening may have changed the graph, so the depth-first lists are made anew before
      // the loops are built from them, and again before the transformation.
      generate_bb_cfg(minfo);
      generate_loop_structure(minfo);
      trace_pass(minfo, "After loop structure generation");
      check_loop_table(minfo, minfo->channels[CH_IL]);
      if (!(word1 & OPT1_NDUPLPCNTR)) {
        generate_bb_cfg(minfo);
        transform_loops(minfo);
        trace_pass(minfo, "After loop transformation");
        check_loop_table(minfo, minfo->channels[CH_IL]);
      }
    }
  }
  // Every path arrives here, including those that skipped the passes above, so the caller gets
  // lists made after the last change to the graph.
  generate_bb_cfg(minfo);
  trace_pass(minfo, "dfs list generation");
  // Ends the life of the search stacks and visited vectors taken from wsid_local; whatever must
  // outlast this call has to come from another pool.
  jit_wpool_release(minfo->wsid_local);
  return 0;
}

}  // namespace torvane
