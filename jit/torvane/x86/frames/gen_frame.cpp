// The frame of a compiled method: the register summary of the calling
// convention, the entry alignment, interpreter entry and gate, the frame
// allocation with the preserved-register stores and the exception
// registration record, and the returns that undo it.
#include "jit/torvane/x86/frames/gen_frame.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/throwers.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/objects/gen_monitor.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <initializer_list>

namespace torvane {

namespace {

constexpr uint32_t kPreservedMask = 0x78;  // EBP, EBX, ESI, EDI
constexpr const int (&kPreservedOrder)[4] = PRESERVED_SAVE_ORDER;
constexpr uint32_t OPT1_SAVE_ONLY_USED = 0x100000;
constexpr int kGateHelperSlot = 149;
constexpr int kGateSize = 10;
constexpr int32_t kHandlerPlaceholder = int32_t(0xdeadbeef);

const char* const kRegNames[NUMBER_OF_INT_REG] = {"eax", "edx", "ecx", "ebx", "ebp", "esi", "edi"};

bool hasExceptionTable(const instgenattribute* st) { return st->mb->exception_table_length != 0; }
int32_t spOffset(const instgenattribute* st) { return st->md->current_sp_offset; }

// Integer argument words and floating-point arguments of a signature,
// the receiver of an instance method counted; an unknown character is
// printed on the gen trace before the check fails.
void countArguments(instgenattribute* st, int* intWords, int* fpArgs) {
  const methodblock* mb = st->mb;
  int k = (mb->fb.access & jvm::ACC_STATIC) ? 0 : 1, j = 0;
  const char* p = mb->fb.signature;
  if (*p == '(') ++p;
  while (*p && *p != ')') {
    switch (*p) {
      case 'B': case 'C': case 'I': case 'S': case 'Z': ++k; ++p; break;
      case 'J': k += 2; ++p; break;
      case 'F': case 'D': ++j; ++p; break;
      case 'L':
        ++k;
        while (*p && *p != ';') ++p;
        if (*p) ++p;
        break;
      case '[':
        while (*p == '[') ++p;
        if (*p == 'L') {
          while (*p && *p != ';') ++p;
        }
        if (*p) ++p;
        ++k;
        break;
      default:
        jit_pass_gen_printf(st, "%c\n", *p);
        JIT_CHECK(!"an unknown signature character");
    }
  }
  *intWords = k;
  *fpArgs = j;
}

int32_t frameSize(instgenattribute* st) {
  return getFrameSizeWithoutLocals(st) + 4 * (frame_local_words(st) - st->mb->args_size);
}

// The registration record's address as a frame offset.
constexpr int32_t kRecord = -16;
int32_t at(const instgenattribute* st, int32_t c_ofst) { return c_ofst - spOffset(st); }

}  // namespace

// ---------------------------------------------------------------- convention

int n_callee_saved_regs(const instgenattribute* st) {
  JIT_CHECK(st->pass == 1 || st->pass == 2);
  return st->pass == 1 ? 4 : st->md->n_callee_saved;
}

void init_use_regs(instgenattribute* st) {
  instgenattribute_md* md = st->md;
  if (st->pass == 1 || (!(compileOptWord(1) & OPT1_SAVE_ONLY_USED) && hasExceptionTable(st))) {
    md->callee_saved = kPreservedMask;
    md->n_callee_saved = 4;
  } else {
    md->callee_saved = 0;
    md->n_callee_saved = 0;
    for (int r : kPreservedOrder)
      if (md->use_regs & (1u << r)) {
        md->callee_saved |= uint8_t(1u << r);
        ++md->n_callee_saved;
      }
  }
  jit_pass_gen_printf(st, "init_use_regs: n_invoke=%d, n_callee_saved=%d (%02xh): ", st->minfo->n_invoke,
                      int(md->n_callee_saved), unsigned(md->callee_saved));
  const char* sep = "";
  for (int r : kPreservedOrder)
    if (md->callee_saved & (1u << r)) {
      jit_pass_gen_printf(st, "%s%s", sep, kRegNames[r]);
      sep = ", ";
    }
  jit_pass_gen_printf(st, "\n");
  int k = 0, j = 0;
  countArguments(st, &k, &j);
  md->use_regs = uint8_t((1u << (k < 3 ? k : 3)) - 1);
  md->n_int_reg_pass = uint8_t(k);
  md->reg_pass_only = uint8_t(k <= 3 && j == 0);
  jit_pass_gen_printf(st, "init_use_regs: register passing (%02xh) : only=%d, n_int_reg_pass=%d\n",
                      unsigned(md->use_regs), int(md->reg_pass_only), k);
}

void align_method_entry_point(instgenattribute* st, int pre_entry_size) {
  jit_pass_code_printf(st, "align_method_entry_point: cp=%x\n", unsigned(uintptr_t(st->cp)));
  align_code(st, pre_entry_size + kGateSize, 16);
}

int gen_interpreter_entry(instgenattribute* st, int size) {
  const methodblock* mb = st->mb;
  // The offsets of the register words from argument word 0.
  int32_t offsets[3];
  int found = 0, word = 0;
  if (!(mb->fb.access & jvm::ACC_STATIC)) {
    offsets[found++] = 0;
    ++word;
  }
  for (const char* p = mb->fb.signature + 1; *p && *p != ')' && found < 3;) {
    const char c = *p;
    if (c == 'L' || c == '[') {
      while (*p == '[') ++p;
      if (*p == 'L')
        while (*p && *p != ';') ++p;
      ++p;
      offsets[found++] = 4 * word++;
    } else if (c == 'J') {
      ++p;
      offsets[found++] = 4 * word++;
      if (found < 3) offsets[found++] = 4 * word;
      ++word;
    } else if (c == 'D') {
      ++p;
      word += 2;
    } else if (c == 'F') {
      ++p;
      ++word;
    } else {
      ++p;
      offsets[found++] = 4 * word++;
    }
  }
  const uint32_t start = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  _gen_lea_gr_mm(st, EDI, ESP, ECX, 4, 0);
  // The environment's compiled-code word: this thread runs compiled code.
  if (!(mb->fb.access & jvm::ACC_NATIVE)) gen_set_ee_word_172(st, 1);
  for (int k = found - 1; k >= 0; --k) _gen_move_gr_mm(st, int_arg_reg(k), EDI, 0, 0, -offsets[k]);
  _gen_jmp(st, JMP_UNCOND, TARGET_PLACEHOLDER, JMP_SHORT);
  uint8_t* disp = st->cp - 1;
  uint32_t now = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  if (size > 0 && int(now - start) < size) _gen_padding(st, size - int(now - start));
  now = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  if (st->pass != 1) *disp = uint8_t(kGateSize + (st->cp - (disp + 1)));
  return int(now - start);
}

int int_arg_reg(int arg_idx) {
  static const int kRegs[] = {EAX, EDX, ECX};
  if (arg_idx < 0 || arg_idx >= int(sizeof kRegs / sizeof kRegs[0]))
    jit_internal_error("arg_idx < N_PASSED_INT_REG", __FILE__, __LINE__);
  return kRegs[arg_idx];
}

void init_optlink(instgenattribute* st) { st->BB_tbl[0]->reg_info = nullptr; }

void gen_entry_gate(instgenattribute* st) { gen_backpatch_gate(st); }

void gen_backpatch_gate(instgenattribute* st) {
  const uint32_t start = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  _gen_call_helper(st, kGateHelperSlot);
  if (st->pass == 1) {
    _gen_padding(st, kGateSize);
    return;
  }
  _gen_padding(st, int(start + kGateSize - uint32_t(uintptr_t(st->cp))));
}

// ---------------------------------------------------------------- preserved registers

void gen_save_callee_saved(instgenattribute* st) {
  if (st->pass == 1) {
    _gen_padding(st, 28);
  } else {
    const int32_t extra = getFrameSizeWithoutLocals(st);
    int j = 0;
    for (int r : kPreservedOrder)
      if ((st->md->callee_saved & (1u << r)) && j < st->md->n_callee_saved)
        _gen_move_mm_gr(st, ESP, 0, 0, 4 * j++ - extra - spOffset(st), ireg_to_encoder(r), SZ_DWORD);
  }
  st->md->use_regs = 0;
}

void gen_restore_callee_saved(instgenattribute* st) {
  if (st->pass == 1) {
    _gen_padding(st, 28);
    return;
  }
  const int32_t extra = getFrameSizeWithoutLocals(st);
  int j = 0;
  for (int r : kPreservedOrder)
    if ((st->md->callee_saved & (1u << r)) && j < st->md->n_callee_saved)
      _gen_move_gr_mm(st, ireg_to_encoder(r), ESP, 0, 0, 4 * j++ - extra - spOffset(st));
}

void gen_store_callee_saved_at(instgenattribute* st, int32_t offset, uint32_t mask) {
  int count = 0;
  for (int r : kPreservedOrder)
    if (mask & (1u << r)) _gen_move_mm_gr(st, ESP, 0, 0, offset + 4 * count++ - spOffset(st), ireg_to_encoder(r), SZ_DWORD);
}

void gen_load_callee_saved_at(instgenattribute* st, int32_t offset, uint32_t mask) {
  int count = 0;
  for (int r : kPreservedOrder)
    if (mask & (1u << r)) _gen_move_gr_mm(st, ireg_to_encoder(r), ESP, 0, 0, offset + 4 * count++ - spOffset(st));
}

// ---------------------------------------------------------------- frame

int gen_frame_allocate(instgenattribute* st) {
  const uint32_t start = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  const int32_t size = frameSize(st);
  const int32_t extra = getFrameSizeWithoutLocals(st);
  jit_pass_code_printf(st, "-- gen_frame_allocate starts...\n");
  jit_pass_code_printf(st, "-- FRAME_SIZE = %d(%x) ", size, unsigned(size));
  const int32_t unreduced = size + 4 * (st->minfo->nlocals - st->n_spilled_locals);
  jit_pass_code_printf(st, " reduced from %d(%x)\n", unreduced, unsigned(unreduced));
  jit_pass_code_printf(st, "--  args_size*4       JavaFrame   locals'*4\n");
  const char* label = extra == 0 ? "" : extra == 8 ? "|SyncNode" : extra == 20 ? "|-- SEHR --"
                      : extra == 28 ? "|-- SEHR --|SyncNode" : "|???";
  jit_pass_code_printf(st, "-- |- %3d -|%s%s|--- %3d ---|\n", 4 * st->mb->args_size, "oEIP", label,
                       size - extra);
  if (size != 0) {
    // The encoder moves the stack-pointer offset with ESP.
    _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, size, SZ_DWORD);
    gen_save_callee_saved(st);
    if (hasExceptionTable(st)) {
      jit_pass_code_printf(st, "--  SEHR.hlr=%x\n",
                           unsigned(uintptr_t(reinterpret_cast<void*>(&compiled_frame_handler))));
      jit_pass_code_printf(st, "--  SEHR.mb =%x\n", unsigned(uintptr_t(st->mb)));
      _gen_move_gr_fs(st, EBX, 0);
      _gen_move_mm_i4(st, ESP, 0, 0, at(st, kRecord + 12), -1, SZ_DWORD);
      _gen_move_mm_i4(st, ESP, 0, 0, at(st, kRecord + 4), kHandlerPlaceholder, SZ_DWORD);
      if (st->pass != 1) st->md->trampoline_cell = st->cp - 4;
      _gen_move_mm_gr(st, ESP, 0, 0, at(st, kRecord), EBX, SZ_DWORD);
      _gen_move_gr_mm(st, EBX, EBX, 0, 0, -4);
      _gen_move_mm_gr(st, ESP, 0, 0, at(st, kRecord - 4), EBX, SZ_DWORD);
      _gen_lea_gr_mm(st, EBX, ESP, 0, 0, at(st, kRecord));
      _gen_move_fs0_gr(st, EBX);
      _gen_move_mm_i4(st, ESP, 0, 0, at(st, kRecord + 8), 0, SZ_DWORD);
    }
  } else {
    gen_save_callee_saved(st);
  }
  jit_pass_code_printf(st, "-- cp_start=%x, *cp=%x\n", unsigned(start), unsigned(uintptr_t(st->cp)));
  jit_pass_code_printf(st, "-- gen_frame_allocate ends.\n");
  const uint32_t now = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  return int(now - start);
}

// The machine's hook-flags word; bit 0 asks for the method entry and exit
// notifications.
bool jit_method_entry_notify() {
  const auto* flags = reinterpret_cast<const uint32_t*>(uintptr_t(gInterface.xv[jvm::XV_HOOK_FLAGS]));
  return flags && (*flags & 1u);
}

namespace {

uint32_t hookAddress(int word) { return uint32_t(uintptr_t(gInterface.xv[word])); }

// The hooks keep every register the method may still need: EAX, EDX and
// ECX around the call (EAX and EDX hold a result at the exit). Like the
// monitor's entry and exit beside them they are written straight into the
// code: the prologue precedes the scheduled code and a return has closed
// the window.
void saveHookRegisters(instgenattribute* st) {
  _gen_push_gr(st, EAX);
  _gen_push_gr(st, EDX);
  _gen_push_gr(st, ECX);
}

// The call of the hook in `word`: the registers of `pushed` go on the
// stack in that order (the last argument first), then the environment,
// its first argument; the saved registers come back after it.
void callHook(instgenattribute* st, int word, std::initializer_list<int> pushed) {
  _gen_move_gr_below_fs0(st, EAX);
  for (int r : pushed) _gen_push_gr(st, r);
  _gen_push_gr(st, EAX);
  gen_call_addr(st, hookAddress(word));
  gen_addsub_gr_i4(st, ARITH_ADD, ESP, int32_t(4 * (pushed.size() + 1)));
  _gen_pop_gr(st, ECX);
  _gen_pop_gr(st, EDX);
  _gen_pop_gr(st, EAX);
}

}  // namespace

void gen_method_entry_hook(instgenattribute* st) {
  if (!jit_method_entry_notify() || !hookAddress(jvm::XV_METHOD_ENTRY_HOOK)) return;
  const methodblock* mb = st->mb;
  saveHookRegisters(st);
  _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(mb)));
  if (!(mb->fb.access & jvm::ACC_STATIC))
    _gen_move_gr_gr(st, EDX, EAX);  // the receiver
  else if (mb->fb.clazz)
    _gen_move_gr_i4(st, EDX, int32_t(uintptr_t(mb->fb.clazz)));
  else
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, EDX, EDX, SZ_DWORD);
  callHook(st, jvm::XV_METHOD_ENTRY_HOOK, {ECX, EDX});
}

void gen_method_exit_hook(instgenattribute* st) {
  if (!jit_method_entry_notify() || !hookAddress(jvm::XV_METHOD_EXIT_HOOK)) return;
  saveHookRegisters(st);
  _gen_move_gr_i4(st, EDX, int32_t(uintptr_t(st->mb)));
  callHook(st, jvm::XV_METHOD_EXIT_HOOK, {EDX});
}

void gen_frame_deallocate(instgenattribute* st) {
  gen_method_exit_hook(st);
  const int32_t size = frameSize(st);
  if (size != 0) {
    _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, -spOffset(st), SZ_DWORD);
    jit_pass_code_printf(st, "frame_sz=%d\n", size);
  } else {
    jit_pass_code_printf(st, "esp==ebp\n");
  }
}

void gen_seh_unregister(instgenattribute* st) {
  const int reg = _alloc_int_reg(st, 1u << IREG_EAX, 0);
  JIT_CHECK(reg == IREG_EAX);
  // A scheduled load: it stays behind what the window still holds.
  gen_move_gr_mm(st, EAX, ESP, 0, 0, at(st, kRecord), SZ_DWORD, MEMCLASS_FRAME);
  close_cs_scope(st);
  _gen_move_fs0_gr(st, EAX);
  open_cs_scope(st);
  _free_int_reg(st, reg, 0, 0, 1);
}

void gen_method_prologue(instgenattribute* st, int* pre_entry_size) {
  st->md->current_sp_offset = 0;
  const uint32_t before = st->code_size;
  gen_interpreter_entry(st, 0);
  if (*pre_entry_size == 0 && st->pass == 1) *pre_entry_size = int(st->code_size - before);
  gen_entry_gate(st);
  gen_frame_allocate(st);
  // Touch the next two stack pages.
  _gen_cmp_gr_mm(st, ESP, ESP, -4096);
  _gen_cmp_gr_i4(st, EAX, int32_t(uintptr_t(st->mb)));
  _gen_cmp_gr_mm(st, ESP, ESP, -8192);
  gen_method_entry_hook(st);
  if (st->mb->fb.access & jvm::ACC_SYNCHRONIZED) gen_sync_method_enter(st);
}

// ---------------------------------------------------------------- catch entry

void gen_catch_entry(instgenattribute* st, oprnd* t) {
  jit_pass_code_printf(st, "-- catch entry of bb%d\n", st->curr_bbidx);
  close_cs_scope(st);
  if (st->pass == 2 && st->md->catch_entry) st->md->catch_entry[st->curr_bbidx] = st->cp;
  // The throw may have left values of the frames it passed on the x87
  // stack, and fninit also resets the control word.
  gen_fninit(st);
  gen_fldcw_mm(st, is_fp_single_mode(st) ? FPCW_SINGLE_NEAREST : FPCW_DOUBLE_NEAREST, MEMCLASS_FIXED);
  // The region the throw left in the record is the one the handler
  // guards, not necessarily the handler's own.
  if (hasExceptionTable(st)) gen_init_try_region(st, st->BB_tbl[st->curr_bbidx]->try_region_no);
  open_cs_scope(st);
  const int reg = _alloc_int_reg(st, 1u << IREG_EAX, 0);
  JIT_CHECK(reg == IREG_EAX);
  if (!is_op_vacant(*t)) {
    // Later definitions in the destination's web prefer EAX too.
    if (t->op_dunit) propagate_reg_web(st, reg, t->op_dunit, st->curr_bbidx);
    _assoc_int_oprnd(st, *t, reg, 0, 0);
  }
  _free_int_reg(st, reg, 0, 0, 1);
}

void gen_handler_trampoline(instgenattribute* st) {
  // Its address is recorded: nothing may still wait in the window.
  close_cs_scope(st);
  if (st->pass == 2) st->md->trampoline = st->cp;
  _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(reinterpret_cast<void*>(&compiled_frame_handler))), JMP_NEAR);
  open_cs_scope(st);
}

// ---------------------------------------------------------------- returns

namespace {

// The common tail of every return. Values still on the x87 stack (verified
// bytecode may return with floating values left on its operand stack) are
// popped unless the top is the result (keepTop), which fp_return_value
// has already made the only entry.
void returnTail(instgenattribute* st, int keepTop) {
  if (!keepTop) pop_fp_cache_regs(st, 0);
  close_cs_scope(st);
  // The caller runs at 53 bits.
  switch_fp_precision_mode(st, 0);
  if (st->mb->fb.access & jvm::ACC_SYNCHRONIZED) gen_sync_method_exit(st, sync_exit_return_kind(char(st->mb->return_kind)));
  gen_restore_callee_saved(st);
  gen_frame_deallocate(st);
  _gen_ret(st);
}

}  // namespace

namespace {

// Whether the current block is the method's first code: block 1, or the
// block that an empty block 1 falls into.
bool firstCodeOfMethod(const instgenattribute* st) {
  const int b = st->curr_bbidx;
  if (b == 1) return true;
  const bbattribute* first = st->minfo->n_bb > 1 ? st->BB_tbl[1] : nullptr;
  if (!first || first->n_fwd_entry != 1 || first->fwd_entry[0] != b) return false;
  for (int i = 0; i < first->n_code; ++i)
    if (!(first->code[i]->q.flags & QUAD_REMOVED)) return false;
  return true;
}

}  // namespace

void gen_return_void(instgenattribute* st) {
  // An empty method could drop a frame-pointer prologue and return at
  // once; this prologue never ends with push ebp / mov ebp, esp, so the
  // frame is always taken down.
  if (!(st->mb->fb.access & jvm::ACC_SYNCHRONIZED) && st->codeattr_idx == 0 && firstCodeOfMethod(st)) {
    jit_pass_code_printf(st, "[ad hoc opt] non-sync empty method detect!\n");
    jit_pass_code_printf(st, "... but not supported code pattern\n");
  }
  if (hasExceptionTable(st)) gen_seh_unregister(st);
  _invalidate_int_cache_regs(st, 0);
  returnTail(st, 0);
}

void gen_return_int(instgenattribute* st, oprnd* s1) {
  // A call's result comes as the operand-stack top.
  JIT_CHECK_TEXT(is_op_local(*s1) || is_op_immediate(*s1) || is_op_stack(*s1),
                 "is_op_local(soperand) || is_op_immediate(soperand)");
  const int cached = is_op_local(*s1) ? search_int_reg_of_oprnd(st, *s1, 1) : -1;
  _invalidate_int_cache_regs(st, cached >= 0 ? 1u << cached : 0);
  if (hasExceptionTable(st)) gen_seh_unregister(st);
  const int reg = _set_rd_int_oprnd(st, *s1, 1u << IREG_EAX, 0, 0);
  JIT_CHECK_TEXT(reg == IREG_EAX, "reg_num[sreg] == STACK_GPR1");
  returnTail(st, 0);
  _free_int_reg(st, reg, 0, 0, 1);
}

namespace {

// The caches of a returning method go, but for the registers of the
// folded load's object, array or index; the load's record.
void returnRecord(instgenattribute* st, const oprnd& s1, codeattribute** quad, memop_regs* m) {
  codeattribute** def = get_memoprnd_def(st, quad, s1);
  JIT_CHECK(def != nullptr);
  oprnd a = vacant_oprnd(), b = vacant_oprnd();
  set_int_oprnds(st, def, nullptr, &a, &b);
  uint32_t keep = 0;
  for (const oprnd* src : {&a, &b}) {
    const int r = is_op_local(*src) ? find_int_reg_of_oprnd(st, *src) : -1;
    if (r >= 0) keep |= 1u << r;
  }
  _invalidate_int_cache_regs(st, keep);
  if (hasExceptionTable(st)) gen_seh_unregister(st);
  get_memop_regs(st, m, s1, quad);
}

}  // namespace

void gen_return_long_memop(instgenattribute* st, oprnd* low, codeattribute** quad) {
  memop_regs m;
  returnRecord(st, *low, quad, &m);
  JIT_CHECK(m.opm_type == OPM_MEMORY && m.size == SZ_QWORD);
  // The address registers are given up first: nothing is allocated before
  // the words are loaded, and the loads read their address before they
  // write EAX and EDX.
  release_memop_regs(st, &m);
  gen_move_gr2_memop(st, EAX, EDX, m);
  returnTail(st, 0);
}

void gen_return_int_memop(instgenattribute* st, oprnd* s1, codeattribute** quad) {
  // The registers caching the load's object, array or index stay.
  memop_regs m;
  returnRecord(st, *s1, quad, &m);
  const int reg = load_memop_return(st, &m);
  JIT_CHECK_TEXT(reg == IREG_EAX, "reg_num[sreg] == STACK_GPR1");
  returnTail(st, 0);
  _free_int_reg(st, reg, 0, 0, 1);
}

// A float or double result travels in ST(0), alone on the x87 stack.
void gen_return_fp(instgenattribute* st, oprnd* s1, codeattribute** quad) {
  // A folded load reads its object or array before the caches go.
  const bool folded = quad && get_memoprnd_def(st, quad, *s1);
  int p = folded ? fp_return_value(st, *s1, quad) : -1;
  _invalidate_int_cache_regs(st, 0);
  if (!folded) p = fp_return_value(st, *s1);
  if (hasExceptionTable(st)) gen_seh_unregister(st);
  returnTail(st, 1);
  _free_fp_reg(st, p, 0, 0, 1);
}

void gen_return_long(instgenattribute* st, oprnd* low, oprnd* high) {
  JIT_CHECK(is_op_local(*low) || is_op_immediate(*low));
  // Keep the registers caching the two halves; the others forget theirs.
  uint32_t keep = 0;
  for (const oprnd* half : {low, high})
    if (is_op_local(*half)) {
      const int r = find_int_reg_of_oprnd(st, *half);
      if (r >= 0) keep |= 1u << r;
    }
  _invalidate_int_cache_regs(st, keep);
  if (hasExceptionTable(st)) gen_seh_unregister(st);
  const int eax = _set_rd_int_oprnd(st, *low, 1u << IREG_EAX, 0, 0);
  int edx;
  if (is_op_vacant(*high)) {
    // The sign of the low half.
    edx = _alloc_int_reg(st, 1u << IREG_EDX, 1u << IREG_EAX);
    if (is_op_immediate(*low)) {
      _gen_move_gr_i4(st, EDX, low->op_offset < 0 ? -1 : 0);
    } else {
      _gen_move_gr_gr(st, EDX, EAX);
      _gen_SHIFT_gr_i4(st, SHIFT_SAR, EDX, 31);
    }
  } else if (is_op_immediate(*high) && same_oprnd(*low, *high)) {
    // Both halves the same immediate: EAX already holds it.
    JIT_CHECK(is_op_immediate(*low));
    edx = _alloc_int_reg(st, 1u << IREG_EDX, 1u << IREG_EAX);
    _gen_move_gr_gr(st, EDX, EAX);
  } else {
    JIT_CHECK(!is_op_immediate(*high) || is_op_immediate(*low));
    edx = _set_rd_int_oprnd(st, *high, 1u << IREG_EDX, 1u << IREG_EAX, 0);
  }
  JIT_CHECK_TEXT(eax == IREG_EAX && edx == IREG_EDX, "sreg1 == STACK_GPR1 && sreg2 == STACK_GPR2");
  returnTail(st, 0);
  _free_int_reg(st, edx, 0, 0, 1);
  _free_int_reg(st, eax, 0, 0, 1);
}

namespace {
constexpr int kThrowerAthrowIndex = 0;
}  // namespace

// The object goes to the athrow thrower in EAX; a null object (the null
// check before it may have been removed) throws NullPointerException
// instead. Neither call returns.
void gen_athrow(instgenattribute* st, oprnd* object) {
  const int reg = _set_rd_int_oprnd(st, *object, 1u << IREG_EAX, 0, 0);
  JIT_CHECK(reg == IREG_EAX);
  close_cs_scope(st);
  _gen_test_and_throw_exception(st, JMP_EQ, TEST_GR_GR, EAX, 0, 0, SZ_DWORD, EXCEPTION_NULL_POINTER, 0, 0);
  fp_drop_all_entries(st);
  _gen_call_helper(st, kThrowerFirstSlot + kThrowerAthrowIndex);
  open_cs_scope(st);
  _free_int_reg(st, reg, 0, 0, 1);
}

}  // namespace torvane
