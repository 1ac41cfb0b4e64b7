// Self calls of the compiled method: tail calls turned into jumps to its
// start, other self calls into jumps into copies of its blocks (see
// inline_driver.h).
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/inline_traits.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstring>
#include <vector>

namespace torvane {

namespace {

constexpr uint32_t OPT1_NRECINLINING = 0x80;
constexpr uint32_t OPT1_NTAILREC = 0x100;

bool isValueOrVoidReturn(uint32_t op) {
  const uint32_t opc = Get_OPC(op);
  return (opc >= OPC_IRETURN && opc <= OPC_ARETURN) || (opc == OPC_OTHERS && opcodeKind(op) == OTHERS_OP_RETURN);
}

// Replaces the tail call of mp by a block of argument stores ending in a
// jump to the method's first block.
void eliminateTailCall(methodinformation* minfo, MIilistT* mp, bbattribute* exitBb) {
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  const int32_t at = mp->bc_index_pos_milist;
  bbattribute* returnBb = minfo->bb_table[invokeBb->fwd_entry[0]];
  JIT_CHECK(returnBb->n_code == 1 && isValueOrVoidReturn(returnBb->code[0]->op));
  const int32_t firstId = minfo->bb_table[0]->fwd_entry[0];

  const int32_t id = minfo->n_bb;
  JIT_CHECK(id + 1 < minfo->bb_table_size);
  const int32_t room = int32_t(mp->param_info_milist->nparam_milist) + 3;
  bbattribute* bb = create_inlined_bbattr(minfo, id, invokeBb->mcontext, invokeBb->attr, 1, room);
  bb->try_region_no = invokeBb->try_region_no;
  bb->block_nlocals = invokeBb->block_nlocals;
  bb->fwd_entry[0] = firstId;
  ++minfo->bb_table[firstId]->n_bwd_entry;
  int32_t n = generate_argument_stores(minfo, mp, 0, bb->code);
  // The jump takes the operand stack back to the first block's depth.
  codeattribute* jump = new_cattr(minfo);
  jump->op = OPC_GOTO | 1u << 16;
  jump->word[1] = uint32_t(firstId);
  jump->operand = uint16_t(firstId);
  minfo->bb_table[firstId]->attr |= BBATTR_GOTO_STACK_BASE;
  bb->code[n++] = jump;
  JIT_CHECK(n <= room);
  bb->n_code = n;
  minfo->bb_table[id] = bb;
  minfo->n_bb = id + 1;

  // The call's block ends where the call stood and goes to the new block.
  if (at == 0) {
    invokeBb->code[0] = new_cattr(minfo);
    invokeBb->code[0]->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  } else {
    --invokeBb->n_code;
  }
  invokeBb->fwd_entry[0] = id;
  if (--returnBb->n_bwd_entry > 0) return;
  // The return block is left without predecessors: it no longer leaves the
  // method.
  returnBb->attr |= BBATTR_UNREACHABLE_CODE;
  for (int32_t k = 0; k < exitBb->n_bwd_entry; ++k) {
    if (exitBb->fwd_entry[k] != returnBb->bb_id) continue;
    exitBb->fwd_entry[k] = exitBb->fwd_entry[--exitBb->n_bwd_entry];
    break;
  }
}

// The self calls the two steps take: static calls of a static method, and
// in an instance method calls (dispatched or not) on its own receiver.
bool selfCallKind(const methodblock* self, const MIilistT* mp) {
  const uint32_t op = mp->attr & MILIST_INVOKE_OP;
  if (milist_callee_mb(mp) != self) return false;
  if (self->fb.access & jvm::ACC_STATIC) return op == INVOKE_OP_STATIC || op == INVOKE_OP_STATIC_QUICK;
  return op == INVOKE_OP_VIRTUAL || op == INVOKE_OP_VIRTUAL_QUICK || op == INVOKE_OP_VIRTUAL_QUICK_W ||
         op == INVOKE_OP_NONVIRTUAL || op == INVOKE_OP_NONVIRTUAL_QUICK;
}

// A call inside a handler's range: an exception of the next level would be
// caught in this level's frame, with the next level's arguments.
bool callInTryRegion(const methodblock* mb, uint32_t pc) {
  for (int i = 0; i < mb->exception_table_length; ++i)
    if (pc >= mb->exception_table[i].start_pc && pc < mb->exception_table[i].end_pc) return true;
  return false;
}

// Whether a classified self call is transformed now: in an instance method
// only on the unchanged receiver, and a dispatched one only in the method
// specialised by its receiver's class, where it names the method itself.
bool selfCallTaken(const MIsinfoT* root, const MIilistT* mp) {
  if (!(mp->attr & MILIST_CANDIDATE) || !(mp->attr & MILIST_ENABLE_INLINING) || (mp->attr & MILIST_INLINED))
    return false;
  if (root->_mb->fb.access & jvm::ACC_STATIC) return true;
  if (!self_call_on_receiver(root, mp)) return false;
  return !(mp->attr & MILIST_SPECIALIZED) || (root->attr & MISINFO_SPECIALIZATION_READY);
}

}  // namespace

bool self_call_on_receiver(const MIsinfoT* root, const MIilistT* mp) {
  const MIparamInfo* params = mp->param_info_milist;
  return !(root->_mb->fb.access & jvm::ACC_STATIC) && !(root->attr & MISINFO_RECEIVER_STORED) && params &&
         params->nparam_milist > 0 && params->a0 == 0 && (params->param_attr_info_milist[0] & PARAM_LOAD_UNCHANGED);
}

bool ends_without_self_call(const MIsinfoT* mi) {
  const methodblock* mb = mi->_mb;
  const uint32_t length = mb->code_length;
  const uint8_t* code = mb->code;
  std::vector<bool> stop(length + 1, false), seen(length + 1, false);
  for (const MIilistT* mp = mi->callees; mp; mp = mp->next)
    if ((mp->attr & MILIST_RECURSIVE) && mp->_pc < length) stop[mp->_pc] = true;
  std::vector<uint32_t> work;
  for (int i = 0; i < mb->exception_table_length; ++i) work.push_back(mb->exception_table[i].handler_pc);
  work.push_back(0);
  // Malformed code answers true: the method is then left as it is.
  while (!work.empty()) {
    uint32_t pc = work.back();
    work.pop_back();
    for (;;) {
      if (pc >= length) return true;
      if (seen[pc] || stop[pc]) break;
      seen[pc] = true;
      const int len = code[pc] == bc::kSoftware ? 3 : bytecode_length(code, pc, length);
      if (len <= 0) return true;
      const Transfer transfer = control_transfer(code, pc, [&](int32_t offset) { work.push_back(pc + uint32_t(offset)); });
      if (transfer == Transfer::leaves) return true;
      if (transfer == Transfer::only) break;
      pc += uint32_t(len);
    }
  }
  return false;
}

int check_tail_call_candidate(const MIsinfoT* caller, MIilistT* mp) {
  mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
  const methodblock* self = caller->_mb;
  const uint32_t word1 = compileOptWord(1);
  if ((word1 & (OPT1_NINLINING | OPT1_NTAILREC)) || !(mp->attr & MILIST_RECURSIVE) || !(mp->attr & MILIST_TAIL_CALL))
    return 0;
  if (!selfCallKind(self, mp) || (self->compile_status & MB_RECURSIVE_DISABLE)) return 0;
  // A synchronized method holds its monitor from the prologue to the
  // return, so the jump skips no exit. A jump out of a subroutine's body is
  // not modelled by the block graph's subroutine walk.
  if (callInTryRegion(self, mp->_pc) || caller->n_jsr > 0) return 0;
  mp->attr |= MILIST_CANDIDATE | MILIST_ENABLE_INLINING;
  return 1;
}

int check_unfold_candidate(const MIsinfoT* caller, MIilistT* mp) {
  mp->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
  const methodblock* self = caller->_mb;
  if ((compileOptWord(1) & (OPT1_NINLINING | OPT1_NRECINLINING)) || !(mp->attr & MILIST_RECURSIVE) ||
      (mp->attr & MILIST_TAIL_CALL))
    return 0;
  if (!selfCallKind(self, mp) || (self->compile_status & MB_RECURSIVE_DISABLE)) return 0;
  if ((self->fb.access & jvm::ACC_SYNCHRONIZED) || self->exception_table_length > 0 || caller->n_jsr > 0 ||
      self->code_length > kInlineEnableBytes)
    return 0;
  mp->attr |= MILIST_CANDIDATE | MILIST_ENABLE_INLINING;
  return 1;
}

namespace {

// One copy of blocks 1..n-1 (the terminal block at n) for the call of mp:
// an entry block of argument stores into the copy's locals (from
// lvarOffset on), then the copies, whose returns jump to the call's
// successor. Answers the copy's entry block; the successor's predecessor
// count after the copy goes to *predsAfter, and the successor gets back
// the count it had.
int32_t unfoldRecursiveCall(methodinformation* minfo, MIilistT* mp, int32_t n, int32_t lvarOffset, bbattribute* exitBb,
                            int32_t* predsAfter) {
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  JIT_CHECK(invokeBb->try_region_no == -1);
  bbattribute* returnBb = minfo->bb_table[invokeBb->fwd_entry[0]];
  const int32_t noted = returnBb->n_bwd_entry;
  const int32_t e = minfo->n_bb;
  JIT_CHECK(e + n < minfo->bb_table_size);
  JIT_CHECK(minfo->bb_table[0]->fwd_entry[0] == 1);
  if (inlineTrace(minfo))
    jit_fprintf(minfo->channels[CH_IL],
                "\tRRRRRRRRRR Self recursive invocation unfolding: (%d,%d) -> [%d-%d] RRRRRRRRRR\n",
                int(mp->bb_index_pos_milist), int(mp->bc_index_pos_milist), int(e), int(e + n));
  const int32_t room = int32_t(mp->param_info_milist->nparam_milist) + 3;
  bbattribute* entry = create_inlined_bbattr(minfo, e, root->_mb, 0, 1, room);
  entry->try_region_no = invokeBb->try_region_no;
  entry->block_nlocals = lvarOffset + minfo->bb_table[1]->block_nlocals;
  entry->fwd_entry[0] = e + 1;
  entry->n_code = generate_argument_stores(minfo, mp, lvarOffset, entry->code);
  JIT_CHECK(entry->n_code <= room);
  minfo->bb_table[e] = entry;
  minfo->n_code += entry->n_code;

  dup_shifts shifts{};
  shifts.bb_offset = e;
  shifts.lvar_offset = lvarOffset;
  shifts.jsr_offset = minfo->n_jsr_entry;
  shifts.sync_offset = minfo->n_syncpairs;
  shifts.src_term_bb_index = n;
  for (int32_t j = 1; j < n; ++j) {
    const bbattribute* source = minfo->bb_table[j];
    bbattribute* bb = duplicate_bbattr(e + j, source, shifts, invokeBb->attr, returnBb, exitBb, minfo);
    bb->try_region_no = source->try_region_no;
    bb->block_nlocals = lvarOffset + source->block_nlocals;
    bb->n_inline_lvars = source->n_inline_lvars;
    // The call lies outside loops: so does its copy of the body, until the
    // loops are found again.
    bb->loop_id = 0;
    bb->attr &= ~uint32_t(BBATTR_WITHIN_LOOP);
    minfo->bb_table[e + j] = bb;
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) minfo->n_code += bb->n_code;
  }
  // The copy of the successor has the predecessors the successor had.
  minfo->bb_table[e + returnBb->bb_id]->n_bwd_entry = noted;
  *predsAfter = returnBb->n_bwd_entry;
  returnBb->n_bwd_entry = noted;
  minfo->n_bb = e + n;
  return e;
}

}  // namespace

void unfold_recursive_invocations(methodinformation* minfo, bbattribute* exitBb) {
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  // The terminal block at the index one past the last block: its
  // predecessors name it there, apart from every other block.
  renumber_bbattr(minfo, exitBb, minfo->n_bb);
  const int32_t n = minfo->n_bb;
  const int32_t syncpairs = minfo->n_syncpairs, jsrs = minfo->n_jsr_entry, invokes = minfo->n_invoke,
                unresolved = minfo->n_unresolve, objcache = minfo->n_objcache;
  int32_t calls = 0;
  for (MIilistT* mp = root->callees; mp; mp = mp->next) {
    if (milist_class(mp) != INLINE_CLASS_RECURSIVE || !selfCallTaken(root, mp)) continue;
    ++calls;
    // A dispatched call on the receiver of the specialised method names the
    // method itself.
    if (!(mp->attr & MILIST_SPECIALIZED)) continue;
    bbattribute* invokeBb = expanded_call_block(minfo, mp);
    codeattribute* call = invokeBb->code[mp->bc_index_pos_milist];
    const uint32_t kind = opcodeKind(call->op);
    JIT_CHECK(kind == INVOKE_OP_VIRTUAL || kind == INVOKE_OP_VIRTUAL_QUICK || kind == INVOKE_OP_VIRTUAL_QUICK_W);
    call->op = (call->op & ~(0xFu << 16)) | INVOKE_OP_NONVIRTUAL_QUICK << 16;
    call->operand = 0;
    call->q.imm = uint32_t(uintptr_t(root->_mb));
  }
  if (calls == 0) return;
  // Per call: the copy's entry block and the successor's predecessors after
  // and before the copy.
  auto* table = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(3 * calls) * sizeof(int32_t)));
  int32_t k = 0;
  for (MIilistT* mp = root->callees; mp; mp = mp->next) {
    if (milist_class(mp) != INLINE_CLASS_RECURSIVE || !selfCallTaken(root, mp)) continue;
    const bbattribute* returnBb = minfo->bb_table[expanded_call_block(minfo, mp)->fwd_entry[0]];
    table[3 * k + 2] = returnBb->n_bwd_entry;
    table[3 * k] = unfoldRecursiveCall(minfo, mp, n, minfo->nlocals, exitBb, &table[3 * k + 1]);
    // The next copy numbers its subroutines and locks above this one's.
    minfo->n_syncpairs += syncpairs;
    minfo->n_jsr_entry += jsrs;
    minfo->n_invoke += invokes;
    minfo->n_unresolve += unresolved;
    minfo->n_objcache += objcache;
    ++k;
  }
  // Every copy uses the locals above the method's own: one copy runs in a
  // frame at a time.
  minfo->nlocals *= 2;
  minfo->maxstack *= 2;
  k = 0;
  for (MIilistT* mp = root->callees; mp; mp = mp->next) {
    if (milist_class(mp) != INLINE_CLASS_RECURSIVE || !selfCallTaken(root, mp)) continue;
    bbattribute* invokeBb = expanded_call_block(minfo, mp);
    bbattribute* returnBb = minfo->bb_table[invokeBb->fwd_entry[0]];
    codeattribute* call = invokeBb->code[mp->bc_index_pos_milist];
    call->op = OPC_GOTO;
    call->operand = 0;
    call->word[1] = uint32_t(table[3 * k]);
    invokeBb->fwd_entry[0] = table[3 * k];
    returnBb->n_bwd_entry = table[3 * k + 1] - 1;
    JIT_CHECK(returnBb->n_bwd_entry >= 0);
    jit_method_gen_printf(minfo, "unfolded %s.%s%s at bb %d: bb %d-%d\n", root->_mb->fb.clazz->name,
                          root->_mb->fb.name, root->_mb->fb.signature, int(invokeBb->bb_id), int(table[3 * k]),
                          int(table[3 * k] + n - 1));
    ++k;
  }
}

void optimize_tail_recursion(methodinformation* minfo, bbattribute* exitBb) {
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  for (MIilistT* mp = root->callees; mp; mp = mp->next) {
    if (milist_class(mp) != INLINE_CLASS_TAIL || !selfCallTaken(root, mp)) continue;
    eliminateTailCall(minfo, mp, exitBb);
    jit_method_gen_printf(minfo, "tail call at bb %d: jumps to the first block\n", int(mp->bb_index_pos_milist));
  }
  // Room for the arguments stored from the operand stack.
  minfo->maxstack += root->_mb->args_size;
}

}  // namespace torvane
