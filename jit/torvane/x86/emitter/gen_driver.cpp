// The method emission driver and the services of the emitter it needs
// between and after the passes.
#include "jit/torvane/x86/emitter/gen_driver.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_catch.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/emitter/gen_block_walk.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/frames/gen_frame.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/objects/gen_clinit.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/state/gen_positions.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace torvane {

namespace {

constexpr uint32_t OPT1_SCHEDULE = 0x2000000;
constexpr uint32_t OPT1_NSCHEDULE = 0x4000000;
// The longest instruction the encoders write: the slack behind the code
// buffer that a run-away pass 2 may overwrite before the driver fails it.
constexpr uint32_t kCodeSlack = 16;
constexpr int kScratchBytes = 16;

const char* className(const methodinformation* minfo) {
  const ClassClass* cb = minfo->mb_back_chain->fb.clazz;
  return cb ? cb->name : "";
}

void outOfMemory(const char* where, const char* second) {
  fprintf(stderr, "JIT ERROR:");
  fprintf(stderr, "%s", where);
  fflush(stderr);
  fprintf(stderr, "%s", second);
}

// Marks each branch record of pass 1 short when its distance fits a byte.
void JITbackPatch0(instgenattribute* st, branch_patch* first) {
  jit_pass_code_printf(st, "Entering JITbackPatch0 bpNext=0x%x\n", unsigned(uintptr_t(st->bpNext)));
  const int n_bb = st->minfo->n_bb;
  for (branch_patch* r = st->bpNext; r-- > first;) {
    // Targets n_bb and above are the linkage code of block t - n_bb.
    JIT_CHECK(r->target_bb >= 0 && r->target_bb < 2 * n_bb);
    if (r->absolute) continue;
    const bbattribute* bb = st->BB_tbl[r->target_bb < n_bb ? r->target_bb : r->target_bb - n_bb];
    const int32_t dest = int32_t(r->target_bb < n_bb ? bb->pass1_start : bb->pass1_link);
    const int32_t distance = dest - int32_t(r->base1);
    r->is_short = distance >= -128 && distance <= 127;
    jit_pass_code_printf(st, "    base: 0x%x destbb: 0x%x offset: 0x%x\n", r->base1, unsigned(r->target_bb),
                         unsigned(distance));
    jit_pass_code_printf(st, "    dest: 0x%x short?: %d\n", unsigned(dest), int(r->is_short));
  }
}

// Writes each record's displacement at its place: 8 bits for a short jump,
// 32 bits otherwise; a switch's table entry gets the block's absolute
// address. The place must hold the placeholder of the form the record
// names, and a short jump's distance must fit its byte; otherwise
// the record and the code disagree and the reason is returned (null when
// every record is written).
const char* JITbackPatch(instgenattribute* st, branch_patch* first, const uint8_t* start, const uint8_t* end) {
  jit_pass_code_printf(st, "Entering JITbackPatch bpNext=0x%x\n", unsigned(uintptr_t(st->bpNext)));
  for (branch_patch* r = first; r < st->bpNext; ++r) {
    const int width = r->is_short ? 1 : 4;
    if (r->place < start || r->place + width > end) return "patch site without its placeholder";
    if (r->is_short ? *r->place != uint8_t(TARGET_PLACEHOLDER) : memcmp(r->place, &TARGET_PLACEHOLDER, 4) != 0)
      return "patch site without its placeholder";
    const int32_t disp =
        r->absolute ? int32_t(uintptr_t(st->bb_addr[r->target_bb])) : int32_t(st->bb_addr[r->target_bb] - r->base);
    // Pass 1 chose the short form on its estimates; a distance pass 2 made
    // longer would be cut to its low byte and jump elsewhere.
    if (r->is_short && (disp < -128 || disp > 127)) return "short jump beyond 8 bits";
    jit_pass_code_printf(st, "    bpNext->cp: 0x%x bpNext->destbb: %d\n", unsigned(uintptr_t(r->base)), r->target_bb);
    jit_pass_code_printf(st, "    base: 0x%x dest: 0x%x short?: %d\n", unsigned(uintptr_t(r->base)),
                         unsigned(uintptr_t(st->bb_addr[r->target_bb])), int(r->is_short));
    jit_pass_code_printf(st, "    &patch[-1]: 0x%x patch[-1]: 0x%x\n", unsigned(uintptr_t(r->place)),
                         r->is_short ? unsigned(*r->place) : TARGET_PLACEHOLDER);
    if (r->is_short)
      *r->place = uint8_t(disp);
    else
      memcpy(r->place, &disp, 4);
    // The site is written: a short jump back by 66 bytes reads like the
    // placeholder's byte.
    for (placeholder_site* s = st->md ? st->md->placeholders : nullptr; s; s = s->next)
      if (s->place == r->place) s->width = 0;
  }
  return nullptr;
}

// The window is open by default on the processors it is tuned for (unless
// NSCHEDULE), elsewhere only when SCHEDULE asks for it.
bool schedulingWanted() {
  const uint32_t options = compileOptWord(1);
  const int type = gStart.processorType;
  if (type == PROCESSOR_PENTIUM || type == PROCESSOR_PENTIUM_PRO) return (options & OPT1_NSCHEDULE) == 0;
  return (options & OPT1_SCHEDULE) != 0;
}

}  // namespace

// ---------------------------------------------------------------- services

const char* check_emitted_code(instgenattribute* st, const uint8_t* start, const uint8_t* end, uint32_t size) {
  if (st->md->overflow || end < start || uint32_t(end - start) > size) return "code larger than measured";
  if (st->md->stub_out_of_reach) return "exception stub out of its jump's reach";
  if (st->md->intf_out_of_reach) return "interface slow path out of its jump's reach";
  if (st->md->stray_patch_site) return "a scheduled patch site in no patch list";
  if (const test_and_throw_records* r = st->md->tat_records; r && r->stub != r->append)
    return "a check without its exception stub";
  for (const placeholder_site* s = st->md->placeholders; s; s = s->next) {
    if (s->width == 0) continue;
    if (s->place < start || s->place + s->width > end) return "patch site outside the code";
    if (s->width == 1 ? *s->place == uint8_t(TARGET_PLACEHOLDER) : memcmp(s->place, &TARGET_PLACEHOLDER, 4) == 0)
      return "placeholder left in the code";
  }
  return nullptr;
}


// ---------------------------------------------------------------- the sp map

namespace {
int significantBits(uint32_t v) {
  int bits = 0;
  while (v) {
    ++bits;
    v >>= 1;
  }
  return bits;
}
void putWidth(uint8_t* at, uint32_t value, int width) {
  JIT_CHECK(width == 1 || width == 2 || width == 4);
  for (int b = 0; b < width; ++b) at[b] = uint8_t(value >> (8 * b));
}
}  // namespace

uint8_t* create_sp(instgenattribute* st, uint32_t codeSize) {
  // Oldest change first.
  sp_map_record* list = nullptr;
  int n = 0, codeBits = 0, spBits = 0;
  for (sp_map_record* r = st->md->sp_map; r;) {
    sp_map_record* prev = r->prev;
    JIT_CHECK(r->code_offset <= codeSize);
    r->prev = list;
    list = r;
    ++n;
    codeBits = std::max(codeBits, significantBits(r->code_offset));
    spBits = std::max(spBits, significantBits(r->depth));
    r = prev;
  }
  st->md->sp_map = nullptr;
  st->md->sp_map_count = n;
  jit_pass_code_printf(st, "create_sp: n_entry=%d, code=%d, sp=%d (bits)\n", n, codeBits, spBits);
  int codeType = (codeBits + 7) / 8, spType = (spBits + 7) / 8;
  if (n == 0 && position_map_bytes(st->md->positions) == 0) return nullptr;
  if (codeType == 0) codeType = 1;
  if (spType == 0) spType = 1;
  JIT_CHECK(codeType >= 1 && codeType <= 4 && spType >= 1 && spType <= 2);
  if (codeType == 3) {
    jit_pass_code_printf(st, "create_sp: change code_offset_type=3 to 4\n");
    codeType = 4;
  }
  if (n > 0) jit_pass_code_printf(st, "create_sp: code=%d, sp=%d (bytes)\n", codeType, spType);
  const uint32_t tableSize = 8 + uint32_t(n) * uint32_t(codeType + spType);
  const uint32_t size = tableSize + position_map_bytes(st->md->positions);
  void* block = nullptr;
  cc_block_alloc(&block, st->minfo, size);
  if (!block) return nullptr;
  auto* table = static_cast<uint8_t*>(block);
  table[0] = uint8_t(codeType);
  table[1] = uint8_t(spType);
  table[2] = table[3] = 0;
  uint8_t* codes = table + 8;
  uint8_t* values = codes + n * codeType;
  const uint32_t valuesAt = uint32_t(uintptr_t(values));
  memcpy(table + 4, &valuesAt, 4);
  int i = 0;
  for (const sp_map_record* r = list; r; r = r->prev, ++i) {
    putWidth(codes + i * codeType, r->code_offset, codeType);
    putWidth(values + i * spType, r->depth, spType);
    if (gDebug.status & DEBUG_STATUS_FRMI) {
      jit_pass_code_printf(st, "create_sp: i=%d, coffs=", i);
      jit_pass_code_printf(st, "%x, ", r->code_offset);
      jit_pass_code_printf(st, "create_sp: i=%d, offset=%d\n", i, int(r->depth));
    }
  }
  JIT_CHECK(codes + n * codeType == values && values + n * spType == table + tableSize);
  if (position_map_bytes(st->md->positions)) {
    table[2] |= kFramePositionMapFollows;
    write_position_map(table + tableSize, st->md->positions);
  }
  if (n > 0)
    jit_pass_code_printf(st, "create_sp: n_entry=%d, type=%d byte (code=%d, sp=%d), ratio=%d %%\n", n,
                       codeType + spType, codeType, spType, codeSize ? int(tableSize * 100 / codeSize) : 0);
  return table;
}

// ---------------------------------------------------------------- the pass

int JITGenNativeCode_core(instgenattribute* st, methodinformation* minfo, int pass, uint8_t** alignedStart,
                          int* preEntrySize) {
  // The pool of the four register entry arrays.
  const uint32_t entryBytes = uint32_t(2 * (NUMBER_OF_INT_REG + NUMBER_OF_FP_WORK_REG) * sizeof(oprnd));
  w_pool_ctrl* regPool = jit_wmem_create(entryBytes + 64, 0);
  if (!regPool) {
    outOfMemory("JITGenNativeCode_core,10,out of memory\n", "JIT GENCODE: Out of Memory (2)\n");
    return -1;
  }
  methodblock* mb = minfo->mb_back_chain;
  jit_method_code_printf(minfo, "Entering %dth pass: %s/%s %s (CodePtr=0x%x, CodeLength=%d, ee=%x)\n", pass,
                         className(minfo), mb->fb.name, mb->fb.signature, unsigned(uintptr_t(mb->code)),
                         mb->code_length, unsigned(uintptr_t(jvmCurrentEnv())));
  const ClassClass* cb = mb->fb.clazz;
  jit_pass_map_printf(st, "$FILE\t%s\tCLASS\t%s\tMETHOD\t%s\tSIGNATURE\t%s\n",
                      cb && cb->source_name ? cb->source_name : "", className(minfo), mb->fb.name, mb->fb.signature);
  jit_pass_map_printf(st, "#native addr.\tbyte addr.\tline no.\n");
  jit_pass_map_printf(st, "%8x\t       -\t   start\n", unsigned(uintptr_t(st->cp)));
  st->pass = int16_t(pass);
  st->curr_bbidx = 0;
  align_method_entry_point(st, *preEntrySize);
  if (pass == 2 && alignedStart) *alignedStart = st->cp;
  if (pass == 2) st->md->own_entry = st->cp + *preEntrySize + 10;
  init_reg_manager(st, regPool);
  // Per-pass block state.
  for (int b = 0; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = st->BB_tbl[b];
    bb->attr &= ~BBATTR_GENERATED;
    bb->sp_offset_initialized = 0;
    bb->target_bb = UNKNOWN_TARGET_BB;
    st->BB_link[b].reg_info = nullptr;
    st->BB_link[b].link_bb = 0;
    st->BB_link[b].jumps[1] = nullptr;
    st->BB_link[b].sp_offset_initialized = 0;
  }
  // The out-of-line records of the pass start empty.
  cha_patch_init(st);
  gen_slow_sync_init(st);
  init_virtualobject_sites(st);
  init_static_super_sites(st);
  reset_fop_recovery_list(minfo);
  gen_datatable_init(st);
  init_use_regs(st);
  gen_classcache_init(st);
  jit_pass_gen_printf(st, "n_BB=%d, n_local_ext=%d, n_invoke=%d\n", minfo->n_bb, 0, minfo->n_invoke);
  for (int b = 1; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = st->BB_tbl[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) bb->tile_id = 0;
    JIT_CHECK(!(bb->attr & BBATTR_WITHIN_EXCEPTION_HANDLE_CODE) || bb->tile_id == 0);
  }
  init_optlink(st);
  st->curr_bbidx = 0;
  prepare_reg_alloc(st);
  // The frame's x87 spill area (roundings and conversions store there, not
  // below the stack pointer): 8 bytes in the sizing pass, then what that
  // pass used. The code keeps the 53-bit control word it is called with,
  // whatever mode the method would select: under a 24-bit word a float
  // result below the smallest normal float is rounded twice (in the
  // register, then by its store). The returns, calls and the end of the
  // body switch the mode all the same, which then emits nothing.
  select_fp_precision_mode(st);
  switch_fp_precision_mode(st, IATTR_FP_DOUBLE);
  JIT_CHECK(minfo->dfs_list[0] == 0 && minfo->dfs_list[minfo->n_dfs_list - 1] == minfo->n_bb - 1);
  gen_method_prologue(st, preEntrySize);
  const int target = st->BB_tbl[0]->fwd_entry[0];
  JIT_CHECK(target == minfo->dfs_list[1]);
  BB_reg_finalize(st, 0, target, 1);
  bbattribute* first = st->BB_tbl[target];
  jit_pass_code_printf(st, "  bb%d (inited=%d)'s initial_sp_offset is being updated by %d\n", target,
                       int(first->sp_offset_initialized), int(st->md->current_sp_offset));
  first->sp_offset_initialized = 1;
  first->initial_sp_offset = st->md->current_sp_offset;
  // The main list, then each jsr subroutine's.
  bool failed = gen_bb_list(st, minfo->dfs_list + 1, minfo->n_dfs_list - 2) != 0;
  for (int j = 0; !failed && j < minfo->n_jsr_entry; ++j) {
    const jsrinformation& sub = minfo->jsr_entry[j];
    if (sub.dfs_list) failed = gen_bb_list(st, sub.dfs_list, sub.n_dfs_list) != 0;
  }
  if (failed) {
    free_all_register_info(st);
    jit_wmem_destroy(regPool);
    return -1;
  }
  // The sections after the body; the out-of-line code returns through
  // the body's return points, which keep the mode it had.
  switch_fp_precision_mode(st, IATTR_FP_MARK);
  jit_pass_code_printf(st, "========== BB LINKAGE SECTION =========\n");
  gen_pending_bb_links(st, 1);
  for (int b = 1; b < minfo->n_bb - 1; ++b)
    JIT_CHECK_TEXT(st->BB_link[b].reg_info == nullptr, "bblinkBase[bbidx].reg_info == 0");
  jit_pass_code_printf(st, "========== EXCEPTION JUMP SECTION =========\n");
  gen_exception_jumps(st, 0, 0);
  jit_pass_code_printf(st, "========== INVOCATION JUMP SECTION =========\n");
  if (!gen_invocation_jump_sections(st)) {
    free_all_register_info(st);
    jit_wmem_destroy(regPool);
    return -1;
  }
  jit_pass_code_printf(st, "========== CLASS CACHE MISS HANDLING SECTION =========\n");
  class_cache_miss(st);
  gen_exception_jumps(st, 0, 0);
  jit_pass_code_printf(st, "========== RUNTIME RESOLVER CALL SECTION =========\n");
  gen_clinit_stubs(st);
  gen_mmi_transfer_linkage(st);
  jit_pass_code_printf(st, "========== INVALID FOP RECOVERY SECTION =========\n");
  emit_fop_recovery_section(st);
  jit_pass_code_printf(st, "========== DATATABLE SECTION =========\n");
  gen_datatable(st);
  jit_pass_code_printf(st, "========== SYNC SLOW PATH SECTION =========\n");
  gen_slow_sync(st);
  jit_pass_code_printf(st, "========== CHA PATCH INFO SECTION =========\n");
  if (gen_cha_patch(st, pass == 2 ? st->md->code_top : nullptr) != 0) {
    free_all_register_info(st);
    jit_wmem_destroy(regPool);
    return -1;
  }
  if (mb->exception_table_length) {
    jit_pass_code_printf(st, "========== EXCEPTION HANDLER TRAMPOLINE =========\n");
    gen_handler_trampoline(st);
  }
  free_all_register_info(st);
  finish_reg_manager(st, regPool);
  jit_wmem_destroy(regPool);
  static const char* const names[] = {"eax", "edx", "ecx", "ebx", "esp", "ebp", "esi", "edi"};
  static const uint8_t bits[] = {0x1, 0x2, 0x4, 0x8, 0x80, 0x10, 0x20, 0x40};
  jit_pass_code_printf(st, "USE_REGS (%02xh) = ", unsigned(st->md->use_regs));
  uint32_t left = st->md->use_regs;
  const char* sep = "";
  for (int k = 0; k < 8 && left; ++k)
    if (left & bits[k]) {
      jit_pass_code_printf(st, "%s%s", sep, names[k]);
      sep = ", ";
      left &= ~uint32_t(bits[k]);
    }
  jit_pass_code_printf(st, "\n");
  return int(st->code_size);
}

int JITGenNativeCode_state(methodinformation* minfo) { return gen_native_code_by(minfo, JITGenNativeCode_core); }

// ---------------------------------------------------------------- the driver

int gen_native_code_by(methodinformation* minfo, emission_pass_fn runPass, emission_result* result) {
  emission_result local{};
  emission_result& out = result ? *result : local;
  out = emission_result{};
  methodblock* mb = minfo->mb_back_chain;
  jit_method_code_printf(minfo, "Entering JITGenNativeCode_state: %s (n_code=%d, n_loops=%d)\n", mb->fb.name,
                         minfo->n_code, minfo->n_loops);
  jit_method_code_printf(minfo,
                         "ClassName=%s Method=0x%x MethodName=%s Signature=%s, Codeptr=0x%x, CodeLength=%d, "
                         "Offset=%d, Args=%d, Nlocals=%d, MaxStack=%d, Access=0x%x\n",
                         className(minfo), unsigned(uintptr_t(mb)), mb->fb.name, mb->fb.signature,
                         unsigned(uintptr_t(mb->code)), mb->code_length, int(mb->fb.u.offset), mb->args_size,
                         mb->nlocals, mb->maxstack, mb->fb.access);
  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) {
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(1)\n");
    out.failure = "compiled already";
    return 1;
  }
  // Loads read straight by the instruction after them, settled once for
  // both passes.
  mark_memoprnd_pairs(minfo);

  // The driver's tables, from one pool of exactly their size.
  const uint32_t n_bb = uint32_t(minfo->n_bb);
  const uint32_t n_code = uint32_t(minfo->n_code);
  const uint32_t nlocals = uint32_t(minfo->nlocals);
  const uint32_t n_patch = 3 * n_bb + uint32_t(minfo->n_switch_edges);
  // Room for the checks of four per quadruple; a check past it keeps its
  // stub in line.
  const uint32_t n_checks = 4 * n_code + 16;
  auto rounded = [](uint32_t bytes) { return (bytes + 3) & ~3u; };
  const uint32_t tableBytes = rounded(2 * n_bb * sizeof(uint8_t*)) + rounded(n_patch * sizeof(branch_patch)) +
                              rounded(n_bb * sizeof(bb_link)) + rounded(n_code * sizeof(exc_jump)) +
                              rounded(nlocals * sizeof(instgenattribute::lvar_spill)) + rounded(n_bb * 4) +
                              rounded(n_bb * sizeof(uint8_t*)) + rounded(n_checks * sizeof(test_and_throw_record)) + 64;
  w_pool_ctrl* tables = jit_wmem_create(tableBytes, 0);
  if (!tables) {
    outOfMemory("JITGenNativeCode_state,10,out of memory\n", "JIT GENCODE: Out of Memory (1)\n");
    out.failure = "no memory for the tables";
    return 1;
  }
  auto carve = [tables](uint32_t count, uint32_t each) -> void* {
    if (count == 0) return nullptr;
    void* p = wmem_alloc(tables, count * each);
    if (p) memset(p, 0, count * each);
    return p;
  };
  auto* bbAddr = static_cast<uint8_t**>(carve(2 * n_bb, sizeof(uint8_t*)));
  auto* patches = static_cast<branch_patch*>(carve(n_patch, sizeof(branch_patch)));
  auto* links = static_cast<bb_link*>(carve(n_bb, sizeof(bb_link)));
  auto* excJumps = static_cast<exc_jump*>(carve(n_code, sizeof(exc_jump)));
  auto* spill = static_cast<instgenattribute::lvar_spill*>(carve(nlocals, sizeof(instgenattribute::lvar_spill)));
  auto* blockSizes = static_cast<int32_t*>(carve(n_bb, 4));
  auto* catchEntries = static_cast<uint8_t**>(carve(n_bb, sizeof(uint8_t*)));
  auto* checks = static_cast<test_and_throw_record*>(carve(n_checks, sizeof(test_and_throw_record)));
  if ((n_bb && (!bbAddr || !links || !blockSizes || !catchEntries)) || (n_patch && !patches) || (n_code && !excJumps) ||
      (nlocals && !spill)) {
    jit_wmem_destroy(tables);
    out.failure = "no memory for the tables";
    return 1;
  }

  instgenattribute_md md;
  struct {
    int32_t last = -1;
    void* classes[8] = {};
  } clinitDone;
  uint8_t scratch[kScratchBytes + kCodeSlack];
  interface_site smallInterfaceArea[kInterfaceBufferRecords];
  instgenattribute st;
  st.mb = mb;
  st.minfo = minfo;
  st.BB_tbl = minfo->bb_table;
  st.loop_tbl = minfo->loop_table;
  st.bb_addr = bbAddr;
  st.bpNext = patches;
  st.BB_link = links;
  st.lvar_spill_tbl = spill;
  st.clinit_done = &clinitDone;
  st.est_code_size = blockSizes;
  st.md = &md;
  st.fp_locals_in_frame = true;
  md.exc_jump_next = excJumps;
  test_and_throw_records checkRecords;
  checkRecords.first = checks;
  checkRecords.limit = checks ? checks + n_checks : nullptr;
  md.tat_records = &checkRecords;
  st.flags = IATTR_NO_SCHEDULING;
  md.will_schedule = schedulingWanted() ? 1 : 0;
  st.cp = scratch;

  // Pass 1 allocates from a pool of its own, dropped after the pass.
  uint32_t extraCodeSize = 0;
  w_pool_ctrl* methodPool = minfo->wsid;
  w_pool_ctrl* pass1Pool = jit_wmem_create(0, 0);
  if (!pass1Pool) {
    outOfMemory("JITGenNativeCode_state,1,out of memory\n", "JIT GENCODE: out of memory in pass1\n");
    jit_wmem_destroy(tables);
    out.failure = "no memory for pass 1";
    return 1;
  }
  minfo->wsid = pass1Pool;
  if (init_invokeinterface_before_1st_pass(&st, smallInterfaceArea) == 1) {
    minfo->wsid = methodPool;
    jit_wmem_destroy(pass1Pool);
    jit_wmem_destroy(tables);
    out.failure = "no memory for the interface table";
    return 1;
  }

  int preEntrySize = 0;
  uint8_t* alignedStart = nullptr;
  st.pass = 1;
  reset_test_and_throw_records(&checkRecords);
  const int measured = runPass(&st, minfo, 1, nullptr, &preEntrySize);
  md.sp_map = nullptr;
  md.placeholders = nullptr;
  minfo->wsid = methodPool;
  jit_wmem_destroy(pass1Pool);
  auto fail = [&](const char* why) {
    cha_patch_free(&md);
    if (md.intf_pool) jit_wmem_destroy(md.intf_pool);
    jit_wmem_destroy(tables);
    out.failure = why;
    return 1;
  };
  if (measured < 0) {
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(2)\n");
    return fail("pass 1 failed");
  }

  // The steps between the passes trace as pass 2 does.
  st.pass = 2;
  st.transfer_block_body = nullptr;  // pass 2 records it in its own code
  const uint32_t size = uint32_t(measured) + extraCodeSize;
  const uint32_t estimate = 45 * n_code + 256;
  jit_method_code_printf(minfo, "codelength(java) [precise=%x, estimated=%x]: %d%% diff=%x\n", size, estimate,
                         int(size * 100 / estimate), estimate - size);
  st.code_size = size;
  out.measured_size = size;

  JITbackPatch0(&st, patches);
  assign_local_spill_offsets(&st);

  const bool scheduling = schedulingWanted();
  if (scheduling) {
    st.flags &= ~IATTR_NO_SCHEDULING;
    jit_method_code_printf(minfo, "Applying CODE SCHEDULING\n");
    cs_method_init(&st);
  } else {
    st.flags = (st.flags | IATTR_NO_SCHEDULING) & ~IATTR_CS_SCOPE;
    jit_method_code_printf(minfo, "NOT Applying CODE SCHEDULING\n");
  }

  void* block = nullptr;
  cc_code_block_alloc(&block, minfo, size + kCodeSlack);
  if (!block) {
    fprintf(stderr, "JIT GENCODE: Out of Memory (3)\n");
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(3)\n");
    return fail("no memory for the code");
  }
  auto* buffer = static_cast<uint8_t*>(block);
  // The buffer stays writable until the code is installed or the attempt
  // fails; only installed code is executable. An attempt abandoned by a
  // long jump skips this close: compile control's guard closes the window.
  struct buffer_window {
    void* block;
    uint32_t size;
    ~buffer_window() { cc_code_block_close(block, size); }
  } window{block, size + kCodeSlack};

  st.cp = md.code_top = buffer;
  md.code_limit = buffer + size;
  md.sp_map_count = 0;
  md.current_sp_offset = 0;
  // use_regs keeps what pass 1 saw: the registers the prologue saves.
  st.bpNext = patches;
  md.exc_jump_next = excJumps;
  init_invokeinterface_before_2nd_pass(&st);
  md.catch_entry = catchEntries;
  position_list positions;
  position_list_init(&positions, tables);
  md.positions = &positions;
  reset_test_and_throw_records(&checkRecords);
  st.pass = 2;
  if (runPass(&st, minfo, 2, &alignedStart, &preEntrySize) < 0) return fail("pass 2 failed");
  if (is_CS_scope(&st)) close_cs_scope(&st);
  if (mb->exception_table_length) {
    // The registration record's handler word is the trampoline; the catch
    // frames learn where each handler block's catch entry lies.
    if (!md.trampoline_cell || !md.trampoline) return fail("no exception-handler trampoline");
    const uint32_t trampoline = uint32_t(uintptr_t(md.trampoline));
    memcpy(md.trampoline_cell, &trampoline, 4);
  }

  uint8_t* end = st.cp;
  uint8_t* spMap = create_sp(&st, uint32_t(end - buffer));
  const char* unpatched = JITbackPatch(&st, patches, buffer, end);
  jit_method_code_printf(minfo, "CodeBuffer : cur=%x, top=%x\n", unsigned(uintptr_t(end)),
                         unsigned(uintptr_t(buffer)));
  // A compile whose code breaks its own invariants fails and the method
  // stays interpreted; the process goes on.
  const char* broken = unpatched ? unpatched : check_emitted_code(&st, buffer, end, size);
  if (broken) {
    if (md.overflow || uint32_t(end - buffer) > size)
      fprintf(stderr, "Code buffer is not enough at %s.%s%s. Allocated=%x, Needed=%x\n", className(minfo),
              mb->fb.name, mb->fb.signature, size, unsigned(end - buffer));
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(4): %s\n", broken);
    return fail(broken);
  }
  if (mb->exception_table_length)
    if (const char* why = set_catch_handlers(minfo, catchEntries, buffer)) return fail(why);
  if (scheduling) cs_method_term(&st);

  if (!alignedStart) alignedStart = buffer;
  uint8_t* entry = alignedStart + 10 + preEntrySize;
  if ((minfo->method_attrib & MATTR_MMI_TRANSFER) && !gen_mmi2jit_info(&st)) {
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(5)\n");
    return fail("no memory for the transfer descriptor");
  }
  uint8_t* keep = end - entry < 8 ? end + 7 : end;
  if (keep > buffer + size + kCodeSlack) keep = buffer + size + kCodeSlack;
  cc_block_shrink(block, keep);
  if (!jit_code_seal(buffer, size_t(keep - buffer))) {
    jit_method_code_printf(minfo, "Exitting from JITGenNativeCode_state(6)\n");
    return fail("code pages not executable");
  }
  mb->CompiledCodeFlags |= CCF_COMPILED;
  minfo->actual_code_size = int32_t(end - buffer);

  if (compile_context* ctx = current_compile_context()) {
    // The frame walker's view of the frame: the sp map and where the
    // preserved registers lie, counted down from the frame's return-address
    // slot (the caller's frame address the walker steps to): the save area
    // is the lowest part of the fixed area.
    ctx->frameDescription = spMap;
    ctx->glue = uint32_t(getFrameSizeWithoutLocals(&st)) | uint32_t(md.callee_saved) << 24;
    ctx->codeStart = buffer;
    ctx->codeEnd = end;
    ctx->compiledEntry = entry;
  }
  out.code_start = buffer;
  out.code_end = end;
  out.aligned_start = alignedStart;
  out.entry_point = entry;
  cha_hand_over_sites(md.cha_sites);
  cha_patch_free(&md);
  if (md.intf_pool) jit_wmem_destroy(md.intf_pool);
  jit_wmem_destroy(tables);

  const uint32_t generated = uint32_t(end - buffer);
  jit_method_code_printf(minfo, "generated codesize = %x, estimatesize=%x: Ratio=%d%%\n", generated, size,
                         size ? int(generated * 100u / size) : 0);
  if (mb->code_length) jit_method_code_printf(minfo, "Ratio of Code Compiled/Byte: %d\n", int(generated / mb->code_length));
  jit_method_map_printf(minfo, "%8x\t       -\t     end\n", unsigned(uintptr_t(end)));
  jit_method_map_printf(minfo, " Total size in bytes %d\n", int(end - alignedStart));
  return 0;
}

}  // namespace torvane
