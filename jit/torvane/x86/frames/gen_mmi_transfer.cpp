// The interpreter's transfer into the compiled code of the method it runs,
// at the backward jump of a loop. The interpreter's machine frame holds its
// frame record (mmi_interp_frame) below the frame pointer, the caller's EBP
// and return address, and above them a copy of the invocation's locals
// (local 0 highest). The compiled frame is laid over it: its origin (the
// return-address slot) takes the place of the first local that is not an
// argument, so the argument words are already where the compiled code
// expects them; the other locals are stored into the frame slots of the
// locals local shrinking made of them, and the transfer entry loads the
// register state the loop's head block expects.
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"

#include "jit/torvane/optimiser/shrink_local_var.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"

#include <alloca.h>

#include <algorithm>
#include <cstring>

namespace torvane {

namespace {

constexpr int32_t kCompiledCodeWord = int32_t(offsetof(jvm::ExecEnv, compiled_code_word));
constexpr uint32_t kRecordBytes = sizeof(jvm::mmi_interp_frame);  // 36
constexpr uint32_t kRegistrationCopy = 28;  // the 20 bytes below the record and its first 8

int transferBlockIndex(const methodinformation* minfo) {
  const bbattribute* target = minfo->transfer_point_info->bb2;
  JIT_CHECK(target != nullptr);
  return target->bb_id;
}

uint32_t* methodRecord(const methodblock* mb) { return static_cast<uint32_t*>(mb->CompiledCodeInfo); }

bool hasExceptionTable(const methodblock* mb) { return mb->exception_table_length != 0; }

// The number local shrinking gave an interpreter local (-1: dropped); the
// local itself when the method was not shrunk.
int shrunkLocal(const methodinformation* minfo, int local) {
  if (!minfo->shrink_table) return local;
  return local < minfo->nlocals_before_shrink ? minfo->shrink_table[local] : -1;
}

// A local's frame slot relative to the stack pointer at the transfer entry.
int32_t entrySlot(instgenattribute* st, int local) {
  return vindex_to_c_ofst(st, local, 0) - st->md->current_sp_offset;
}

bool hasFrameSlot(const instgenattribute* st, int local) {
  return local >= 0 && local < st->minfo->nlocals && st->lvar_spill_tbl[local].slot >= 0;
}

void loadScratch(instgenattribute* st, int local) { _gen_move_gr_mm(st, EAX, ESP, 0, 0, entrySlot(st, local)); }
void storeScratch(instgenattribute* st, int local) {
  _gen_move_mm_gr(st, ESP, 0, 0, entrySlot(st, local), EAX, SZ_DWORD);
}

// An aliased slot is the second word of the two-slot value below it as well
// as the first word of another: the interpreter's word, stored into the
// second value's slot, is copied into the first value's second slot too.
void gen_copy_data_for_original_local(instgenattribute* st) {
  const methodinformation* minfo = st->minfo;
  const uint64_t* alias = alias_lvar_words(minfo);
  jit_pass_code_printf(st, "===== GEN COPY DATA FOR ORIGINAL LOCAL =====\n");
  // Without a shrink table no slot is aliased: the section stays empty.
  const int n = alias ? std::min<int>(st->mb->nlocals, minfo->nlocals_before_shrink) : 0;
  for (int i = 1; i < n; ++i) {
    if (!localBit(alias, i)) continue;
    const int from = minfo->shrink_table[i];
    const int to = minfo->shrink_table[i - 1] + 1;
    JIT_CHECK(from >= 0 && minfo->shrink_table[i - 1] >= 0);
    jit_pass_code_printf(st, "copy data: %d -> %d\n", from, to);
    loadScratch(st, from);
    storeScratch(st, to);
  }
  jit_pass_code_printf(st, "===== END ==================================\n");
}

// The stack mapping gave some interpreter locals a second local for one
// kind of their uses (the int table for integer-class uses, the fp table for
// floating-point ones; an entry equal to its index splits nothing). The
// interpreter's word, stored into the home of the local itself (or of its
// floating-point local when the local's own uses are all gone), is copied
// into the other local's home, and into the second word of the value below
// when that home is an aliased slot.
void gen_copy_data_for_aliased_local(instgenattribute* st, const uint16_t* intTable, const uint16_t* fpTable) {
  const methodinformation* minfo = st->minfo;
  const uint64_t* alias = alias_lvar_words(minfo);
  auto aliased = [&](int local) { return alias && local < minfo->nlocals_before_shrink && localBit(alias, local); };
  jit_pass_code_printf(st, "===== GEN COPY DATA FOR ALIASED LOCAL =====\n");
  const int n = st->mb->nlocals;
  jit_pass_code_printf(st, "nlocals=%d : inttable=%08x, fptable=%08x\n", n, unsigned(uintptr_t(intTable)),
                       unsigned(uintptr_t(fpTable)));
  for (int i = 0; i < n; ++i) {
    if (intTable && intTable[i] != i) {
      const int t = intTable[i];
      const int s = shrunkLocal(minfo, i);
      JIT_CHECK(s != -1);
      JIT_CHECK(!aliased(t));
      if (!hasFrameSlot(st, s)) continue;
      jit_pass_code_printf(st, "intalias: save %d to REG0\n", s);
      loadScratch(st, s);
      if (const int d = shrunkLocal(minfo, t); hasFrameSlot(st, d)) {
        jit_pass_code_printf(st, "copy data for intalias: %d -> %d\n", s, d);
        storeScratch(st, d);
      }
    }
    if (fpTable && fpTable[i] != i) {
      const int t = fpTable[i];
      const int own = shrunkLocal(minfo, i);
      const int d = shrunkLocal(minfo, t);
      const int s = own != -1 ? own : d;
      if (!aliased(t) && s == d) continue;
      // Without a home in the frame the interpreter's word went nowhere.
      if (!hasFrameSlot(st, s)) continue;
      jit_pass_code_printf(st, "fpalias: save %d to REG0\n", s);
      loadScratch(st, s);
      if (aliased(t)) {
        JIT_CHECK(t > 0 && shrunkLocal(minfo, t - 1) >= 0);
        const int second = shrunkLocal(minfo, t - 1) + 1;
        jit_pass_code_printf(st, "copy data for fpalias: %d -> %d\n", s, second);
        storeScratch(st, second);
      }
      if (s != d && hasFrameSlot(st, d)) {
        jit_pass_code_printf(st, "copy data for fpalias: %d -> %d\n", s, d);
        storeScratch(st, d);
      }
    }
  }
  jit_pass_code_printf(st, "===== END =================================\n");
}

}  // namespace

// ---------------------------------------------------------------- compile set-up

void* mmi2jit_setup_transfer_frame(methodinformation* minfo) {
  ExecEnv* ee = jit_current_env();
  if (!ee || (minfo->method_attrib & MATTR_INLINE_ANALYSIS)) return nullptr;
  // The compile runs on the interpreter's thread, inside the invocation
  // that asked for it: its Java frame is the environment's current one.
  minfo->transfer_frame = ee->current_frame;
  return minfo->transfer_frame;
}

void mmi2jit_prepare(methodinformation* minfo) {
  auto* tp = static_cast<transfer_point*>(wmem_alloc(minfo->wsid, sizeof(transfer_point)));
  // Without room the method gets no transfer point: it compiles as usual.
  if (!tp) return;
  memset(tp, 0, sizeof *tp);
  tp->first = minfo->transferRequest;
  tp->seventh = uint32_t(-1);
  minfo->transfer_point_info = tp;
  mmi2jit_setup_transfer_frame(minfo);
}

// ---------------------------------------------------------------- emission

bool is_transfer_block(const instgenattribute* st, int bbidx) {
  const methodinformation* minfo = st->minfo;
  return (minfo->method_attrib & MATTR_MMI_TRANSFER) && minfo->transfer_point_info &&
         minfo->transfer_point_info->bb2 && transferBlockIndex(minfo) == bbidx;
}

void gen_set_ee_word_172(instgenattribute* st, int32_t value) {
  JIT_CHECK(!is_CS_scope(st));
  _gen_move_gr_below_fs0(st, ESI);
  _gen_move_mm_i4(st, ESI, 0, 0, kCompiledCodeWord, value, SZ_DWORD);
}

void gen_mmi_transfer_linkage(instgenattribute* st) {
  methodinformation* minfo = st->minfo;
  if (!(minfo->method_attrib & MATTR_MMI_TRANSFER) || !minfo->transfer_point_info) return;
  close_cs_scope(st);
  jit_pass_code_printf(st, "========== MMI TRANSFER BB LINKAGE SECTION =========\n");
  // The interpreter's frame becomes the compiled frame at its base offset.
  const int16_t before = st->md->current_sp_offset;
  st->md->current_sp_offset = frame_base_sp_offset(st);
  if (st->pass == 2 && before != st->md->current_sp_offset) update_sp(st, st->md->current_sp_offset);
  JIT_CHECK(st->md->current_sp_offset <= 4);

  transfer_point* tp = minfo->transfer_point_info;
  const int target = transferBlockIndex(minfo);
  bbattribute* tb = st->BB_tbl[target];
  JIT_CHECK(tb == minfo->bb_table[target]);
  JIT_CHECK(!(tb->attr & BBATTR_UNREACHABLE_CODE));
  JIT_CHECK(tb->attr & BBATTR_GENERATED);
  JIT_CHECK(tb->initial_sp_offset == st->md->current_sp_offset);
  const uint8_t* entry = code_position(st);
  tp->fourth = uint32_t(uintptr_t(entry));
  tp->fifth = uint32_t(tb->try_region_no);
  gen_set_ee_word_172(st, 1);
  jit_pass_code_printf(st, "i=%d, trasnfer_bb=%d, entry_addr=%08x\n", 0, target, unsigned(uintptr_t(entry)));

  gen_copy_data_for_original_local(st);
  gen_copy_data_for_aliased_local(st, minfo->int_index_map, minfo->fp_index_map);

  // Every value is in its frame slot: no register holds anything yet.
  st->curr_bbidx = target;
  st->BB_tbl[0]->reg_info = allocate_register_info(st);
  JIT_CHECK(tb->reg_info != nullptr);
  if (reg_dump_on()) {
    dump_reg_info_registers(st, minfo->channels[CH_DEBUG], st->BB_tbl[0]->reg_info);
    dump_reg_info_registers(st, minfo->channels[CH_DEBUG], tb->reg_info);
  }
  BB_reg_finalize(st, -1, target, 1);
  // Past the block's entry linkage, which would store the predecessor's
  // registers (not loaded here) over the locals just moved into the frame.
  JIT_CHECK(st->transfer_block_body != nullptr);
  _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(st->transfer_block_body)), JMP_NEAR);
  st->BB_tbl[0]->reg_info = nullptr;
}

bool gen_mmi2jit_info(instgenattribute* st) {
  methodinformation* minfo = st->minfo;
  methodblock* mb = st->mb;
  const transfer_point* tp = minfo->transfer_point_info;
  JIT_CHECK(tp != nullptr && tp->fourth != 0);
  const int nlocals = mb->nlocals;
  const int args = mb->args_size;
  void* block = nullptr;
  cc_block_alloc(&block, minfo, 20 + 2 * uint32_t(nlocals));
  if (!block) return false;
  auto* info = static_cast<mmi2jit_info*>(block);
  info->entry = tp->fourth;
  info->bwdj_addr_tpentry = tp->first;
  info->callee_saved = st->md->callee_saved;
  info->try_no = int8_t(int32_t(tp->fifth));
  const int32_t size = -int32_t(frame_base_sp_offset(st));
  JIT_CHECK(size >= 0 && size <= 0xFFFF);
  info->frame_size = uint16_t(size);
  info->handler = hasExceptionTable(mb) ? uint32_t(uintptr_t(st->md->trampoline)) : 0;
  jit_pass_code_printf(st, "MMI2JIT MB %s.%s%s args_size %d, nlocals %d\n", mb->fb.clazz->name, mb->fb.name,
                       mb->fb.signature, args, nlocals);
  jit_pass_code_printf(st, "MMI2JIT entry JITed code address %x, bwd jump bytecode addr %x\n", unsigned(info->entry),
                       unsigned(info->bwdj_addr_tpentry));
  jit_pass_code_printf(st, "MMI2JIT tryno=%d, callee_saved=%x, framesize=%d\n", int(info->try_no),
                       unsigned(info->callee_saved), int(info->frame_size));
  // Each interpreter local word goes to the slot of the local that local
  // shrinking made of it (an aliased slot's other home is copied by the
  // transfer entry); a dropped local, or one without a slot, nowhere.
  auto slotOffset = [&](int local) {
    return hasFrameSlot(st, local) ? vindex_to_c_ofst(st, local, 0) : int32_t(kNoFrameSlot);
  };
  const uint16_t* fpAlias = minfo->fp_index_map;
  for (int i = 0; i < nlocals; ++i) {
    const int s = shrunkLocal(minfo, i);
    int32_t offset = i < args ? vindex_to_c_ofst(st, i, 0) : slotOffset(s);
    // A local whose own uses are gone may live on in the local the stack
    // mapping made for its floating-point uses.
    if (i >= args && s == -1 && fpAlias && fpAlias[i] != i) {
      const int a = fpAlias[i];
      const int to = shrunkLocal(minfo, a);
      offset = slotOffset(to);
      if (offset != kNoFrameSlot)
        jit_pass_code_printf(st, " === local %d, fpalias %d, shrink to %d => offset generated\n", i, a, to);
      else
        jit_pass_code_printf(st, " === local %d, fpalias %d, shrink to %d (on reg) => offset not generated\n", i, a,
                             to);
    }
    info->offsets[i] = int16_t(offset);
    jit_pass_code_printf(st, " local %d  shrink to %d  spill count %d  offset is %3d\n", i, s,
                         s >= 0 && s < minfo->nlocals ? int(st->lvar_spill_tbl[s].count) : 0, int(offset));
  }
  // An argument that arrives in a register lives in the local its entry
  // copy names: the interpreter's value goes to that local's slot (its own
  // slot already holds it).
  const bbattribute* first = minfo->bb_table[minfo->dfs_list[1]];
  for (int c = 0; c < first->n_code; ++c) {
    const codeattribute* q = first->code[c];
    const uint32_t opc = Get_OPC(q->op);
    if (opc != OPC_ILOCALCOPY && opc != OPC_ALOCALCOPY && opc != OPC_LLOCALCOPY) continue;
    JIT_CHECK(!(q->q.flags & QUAD_REMOVED));
    const int words = opc == OPC_LLOCALCOPY ? 2 : 1;
    const int arg = q->q.first.data >> 8;
    const int local = q->q.destination.data;
    for (int w = 0; w < words && arg + w < args; ++w) {
      const int32_t offset = slotOffset(local + w);
      info->offsets[arg + w] = int16_t(offset);
      jit_pass_code_printf(st, " arg%d mapped to local var %d\n", arg + w, local + w);
    }
  }
  methodRecord(mb)[kMethodRecordTransferWord] = uint32_t(uintptr_t(info));
  return true;
}

const mmi2jit_info* mmi2jit_info_of(const methodblock* mb) {
  const uint32_t* record = methodRecord(mb);
  return record ? reinterpret_cast<const mmi2jit_info*>(uintptr_t(record[kMethodRecordTransferWord])) : nullptr;
}

// ---------------------------------------------------------------- run time

namespace {

// The invocation's caller is compiled code when the record's return address
// lies outside the machine's side of the invoker contracts: a compiled
// frame called the method through the interpreter gate, and the compiled
// frame is laid over that call.
bool compiledCaller(const jvm::mmi_interp_frame* record) { return !inGlueRange(record->return_address); }

// Where the compiled frame's origin lies: for a compiled caller the slot
// of its return address (the record's caller frame pointer names it);
// else over the interpreter's frame, the slot of the first local that is
// not an argument (the return-address slot itself when every local is an
// argument).
uint8_t* frameBase(const methodblock* mb, const jvm::mmi_interp_frame* record, bool fromCompiled) {
  if (fromCompiled) return static_cast<uint8_t*>(record->caller_ebp);
  return reinterpret_cast<uint8_t*>(const_cast<jvm::mmi_interp_frame*>(record)) + kRecordBytes +
         4 * (mb->nlocals - mb->args_size) - 4;
}

uint8_t* lowestOf(uint8_t* a, uint8_t* b) { return a < b ? a : b; }

}  // namespace

extern "C" void* mmi_transfer_frame_base(methodblock* mb, jvm::mmi_interp_frame* record, void* stackTop,
                                         const uint8_t* position, void* stackBottom) {
  const mmi2jit_info* info = mmi2jit_info_of(mb);
  JIT_CHECK(info != nullptr);
  if (uint32_t(uintptr_t(position)) != info->bwdj_addr_tpentry) return nullptr;
  // Only the locals, the record and its registration words lie between the
  // two: the operand stack is empty.
  const intptr_t words = (static_cast<uint8_t*>(stackTop) + 4 - static_cast<uint8_t*>(stackBottom)) / 4;
  if (words != intptr_t(mb->nlocals) + (hasExceptionTable(mb) ? 14 : 9)) return nullptr;
  // The routine's own calls run below everything the rewrite reads or
  // writes: the new frame with the six words under it, the record and the
  // registration words below it.
  uint8_t* newStack = frameBase(mb, record, compiledCaller(record)) - info->frame_size;
  uint8_t* low = lowestOf(newStack - 24, reinterpret_cast<uint8_t*>(record) - 20);
  return reinterpret_cast<void*>((uintptr_t(low) - 64) & ~uintptr_t(15));
}

extern "C" void* mmiGenerateJitFrame(methodblock* mb, void* registrationHead, jvm::mmi_interp_frame* record,
                                     const uint32_t* locals, const uint8_t* position,
                                     const uint32_t* machineRegisters) {
  const mmi2jit_info* info = mmi2jit_info_of(mb);
  JIT_CHECK(info != nullptr);
  JIT_CHECK(info->bwdj_addr_tpentry == uint32_t(uintptr_t(position)));
  const int nlocals = mb->nlocals;
  const bool withTry = hasExceptionTable(mb);
  // Copies first: the compiled frame is laid over the interpreter's (and,
  // for a compiled caller, over the gate's frame below the caller's call).
  jvm::mmi_interp_frame saved;
  memcpy(&saved, record, kRecordBytes);
  uint32_t registration[kRegistrationCopy / 4] = {};
  if (withTry) memcpy(registration, reinterpret_cast<uint8_t*>(record) - 20, kRegistrationCopy);
  auto* words = static_cast<uint32_t*>(alloca(4u * uint32_t(nlocals) + 4));
  for (int i = 0; i < nlocals; ++i) words[i] = *(locals - i);
  // The preserved registers in the order of the save mask: EBP, EBX, ESI,
  // EDI.
  uint32_t values[4] = {uint32_t(uintptr_t(saved.caller_ebp)), machineRegisters[2], machineRegisters[1],
                        machineRegisters[0]};

  const bool fromCompiled = compiledCaller(&saved);
  if (fromCompiled) {
    // The caller gets its preserved registers back from the compiled
    // frame's save area, as the gate would have given them; the gate's
    // marker leaves the thread's records, the compiled frame returns
    // straight into the caller.
    jit_debug_printf("mmiGenerateJitFrame: JIT calls MMI\n");
    ExecEnv* ee = jit_current_env();
    jvm::jit_last_frame* marker = jlf_of_link(ee->last_frame);
    JIT_CHECK(is_gate_marker(marker) && marker->ret_slot == saved.caller_ebp);
    gate_caller_registers(marker, values);
    jlf_pop(ee, marker);
  } else {
    // The interpreter's caller is the machine's transfer routine; its EBP
    // is the one preserved value that matters to it.
    const jvm::JavaFrame* callerFrame = saved.java_frame ? saved.java_frame->prev : nullptr;
    const methodblock* caller = callerFrame ? callerFrame->current_method : nullptr;
    jit_debug_printf("mmiGenerateJitFrame: MMI(%s.%s%s) calls MMI(%s.%s%s)\n", caller ? caller->fb.clazz->name : "-",
                     caller ? caller->fb.name : "", caller ? caller->fb.signature : "", mb->fb.clazz->name,
                     mb->fb.name, mb->fb.signature);
    jit_debug_printf("mmiGenerateJitFrame: MMI(%s.%s%s) nlocals=%d, args=%d\n", mb->fb.clazz->name, mb->fb.name,
                     mb->fb.signature, nlocals, int(mb->args_size));
    jit_debug_printf("mmiGenerateJitFrame: caller's EBP=%x (csr_ebp=%x)\n", unsigned(uintptr_t(saved.caller_ebp)),
                     unsigned(values[0]));
  }
  // Read before anything is written: the record may lie under the new frame.
  uint8_t* base = frameBase(mb, record, fromCompiled);
  uint8_t* newStack = base - info->frame_size;
  committed_code* cc = find_committed_code(reinterpret_cast<void*>(uintptr_t(info->entry)));
  JIT_CHECK(cc != nullptr);
  auto* saveArea = reinterpret_cast<uint32_t*>(base - (cc->glue & 0xFFFFFF));

  void* head = registrationHead;
  if (withTry) {
    // The interpreter's registration words become the compiled frame's
    // record, with the method's handler and the transfer block's region.
    auto* w = reinterpret_cast<uint32_t*>(base - 20);
    for (int k = 0; k < 5; ++k) w[k] = registration[1 + k];
    w[2] = info->handler;
    w[4] = uint32_t(int32_t(info->try_no));
    head = w + 1;
  }
  if (mb->fb.access & jvm::ACC_SYNCHRONIZED) {
    // The interpreter holds the lock; the compiled frame's node takes it
    // over, pushed on the chain of the record its exit helper unlinks from.
    auto* node = reinterpret_cast<uint32_t*>(base - (withTry ? 28 : 8));
    auto* chainHead = static_cast<uint32_t*>(registrationHead) + 2;
    node[0] = *chainHead;
    node[1] = uint32_t(uintptr_t(saved.monitor_object));
    *chainHead = uint32_t(uintptr_t(node));
  }
  uint32_t csrList[kCalleeSavedListWords];
  make_csr_list(info->callee_saved, csrList, values[1], values[0], values[2], values[3]);
  copy_csr(saveArea, csrList);
  // A compiled caller's return address is in its slot already.
  if (!fromCompiled) *reinterpret_cast<uint32_t*>(base) = uint32_t(uintptr_t(saved.return_address));
  for (int i = 0; i < nlocals; ++i)
    if (info->offsets[i] != kNoFrameSlot) *reinterpret_cast<uint32_t*>(base + info->offsets[i]) = words[i];

  auto* block = reinterpret_cast<uint32_t*>(newStack) - 6;
  block[0] = values[1];
  block[1] = values[2];
  block[2] = values[3];
  block[3] = uint32_t(uintptr_t(head));
  block[4] = values[0];
  block[5] = info->entry;
  return block;
}

}  // namespace torvane
