// Specialisation of an instance method by its receiver (see
// inline_driver.h): the method as inlining leaves it serves receivers of
// exactly the method's class, whose calls on the receiver were bound to the
// targets found for that class; a copy of the method taken before inlining
// serves every other receiver, behind a check at the method's entry.
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {

namespace {

// The target a call on a receiver of exactly class cb reaches.
methodblock* exactTarget(ClassClass* cb, methodblock* resolved) {
  const uint32_t slot = resolved->fb.u.offset;
  if (!cb->methodtable || slot >= cb->methodtable_size) return nullptr;
  return cb->methodtable->methods[slot];
}

}  // namespace

bool receiver_call_specializable(const MIsinfoT* root, const MIilistT* mp) {
  const methodblock* self = root->_mb;
  if ((self->fb.access & jvm::ACC_STATIC) || self->nlocals == 0 || (root->attr & MISINFO_RECEIVER_STORED)) return false;
  // No receiver is exactly of an abstract class or an interface.
  if (self->fb.clazz->access & (jvm::ACC_ABSTRACT | jvm::ACC_INTERFACE)) return false;
  if (milist_kind(mp) != MILIST_KIND_VIRTUAL || !(mp->attr & MILIST_CANDIDATE) || (mp->attr & MILIST_TRIVIAL_CALL))
    return false;
  const MIparamInfo* params = mp->param_info_milist;
  if (!params || params->nparam_milist == 0 || params->a0 != 0 || !(params->param_attr_info_milist[0] & PARAM_LOAD_UNCHANGED))
    return false;
  methodblock* t = milist_callee_mb(mp);
  return t && exactTarget(self->fb.clazz, t) == t;
}

void settle_receiver_loop_mark(MIsinfoT* root) {
  if (!(root->attr & MISINFO_INLINING_ANALYSED)) root->attr &= ~MISINFO_RECEIVER_CALL_IN_LOOP;
}

void prepare_method_specialization(methodinformation* minfo, spec_copy* copy) {
  memset(copy, 0, sizeof(*copy));
  copy->n_bb = minfo->n_bb;
  copy->n_syncpairs = minfo->n_syncpairs;
  copy->n_invoke = minfo->n_invoke;
  copy->n_unresolve = minfo->n_unresolve;
  copy->n_objcache = minfo->n_objcache;
  copy->blocks = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(copy->n_bb) * sizeof(bbattribute*)));
  auto* records = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, uint32_t(copy->n_bb) * sizeof(bbattribute)));
  for (int32_t b = 0; b < copy->n_bb; ++b) {
    const bbattribute* from = minfo->bb_table[b];
    bbattribute* to = &records[b];
    *to = *from;
    // The terminal block's table is its link table, one entry a predecessor.
    const int32_t edges = b == copy->n_bb - 1 ? from->n_bwd_entry : from->n_fwd_entry;
    to->fwd_entry = nullptr;
    if (edges > 0) {
      to->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(edges) * sizeof(int32_t)));
      memcpy(to->fwd_entry, from->fwd_entry, uint32_t(edges) * sizeof(int32_t));
    }
    to->code = nullptr;
    if (from->n_code > 0) {
      to->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(from->n_code) * sizeof(codeattribute*)));
      dup_cattrs(to->code, from->code, from->n_code, minfo);
    }
    copy->blocks[b] = to;
  }
}

void specialize_method_by_receiver(methodinformation* minfo, const spec_copy& copy, bbattribute* exitBb) {
  const methodblock* self = minfo->mb_back_chain;
  const int32_t g = minfo->n_bb;
  const int32_t n = copy.n_bb;
  JIT_CHECK(g + n - 1 < minfo->bb_table_size);
  bbattribute* entry = minfo->bb_table[0];
  const int32_t first = entry->fwd_entry[0];
  // The driver keeps methods with subroutines away: the copy's entry block
  // leads to its first block alone (a subroutine would be a further entry).
  JIT_CHECK(copy.blocks[0]->n_fwd_entry == 1);
  const int32_t copyFirst = copy.blocks[0]->fwd_entry[0] + g;
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  settle_receiver_loop_mark(root);

  // The guard: a receiver of another class than the method's goes to the
  // copy. With receiver calls in loops bound (kind 2) its method table is
  // compared whole, so every call the specialised version binds holds for
  // the receivers it admits; otherwise (kind 1) the method its class has at
  // this method's slot is compared with this method.
  const uint32_t kind = (root->attr & MISINFO_RECEIVER_CALL_IN_LOOP) ? 2u : 1u;
  bbattribute* guard = create_inlined_bbattr(minfo, g, minfo->bb_table[first]->mcontext, 0, 2, 2);
  guard->block_nlocals = minfo->bb_table[first]->block_nlocals;
  guard->attr2 = BBATTR2_FORWARD_BRANCH;
  guard->fwd_entry[0] = first;
  guard->fwd_entry[1] = copyFirst;
  codeattribute* receiver = new_cattr(minfo);
  receiver->op = OPC_ALOAD;
  receiver->local = 0;
  codeattribute* check = new_cattr(minfo);
  check->op = OPC_ACMP1 | kind << 16;
  check->operand = JMP_NE;
  check->word[1] = uint32_t(copyFirst);
  // The compiled method's block: its class's method table is compared.
  check->word[2] = uint32_t(uintptr_t(self));
  guard->code[0] = receiver;
  guard->code[1] = check;
  minfo->bb_table[g] = guard;
  entry->fwd_entry[0] = g;
  minfo->n_code += 2;

  // The copy: every block but the copy's entry and terminal block, its
  // exits leaving through the method's terminal block.
  dup_shifts shifts{};
  shifts.bb_offset = g;
  shifts.sync_offset = minfo->n_syncpairs;
  shifts.jsr_offset = minfo->n_jsr_entry;
  shifts.src_term_bb_index = n - 1;
  for (int32_t b = 1; b <= n - 2; ++b) {
    const bbattribute* source = copy.blocks[b];
    bbattribute* bb = duplicate_bbattr(g + b, source, shifts, 0, nullptr, exitBb, minfo);
    bb->try_region_no = source->try_region_no;
    bb->block_nlocals = source->block_nlocals;
    bb->loop_id = 0;
    bb->attr &= ~uint32_t(BBATTR_WITHIN_LOOP);
    bb->attr2 |= BBATTR2_RARE;
    minfo->bb_table[g + b] = bb;
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) minfo->n_code += bb->n_code;
  }
  minfo->n_bb = g + n - 1;
  minfo->n_syncpairs += copy.n_syncpairs;
  minfo->n_invoke += copy.n_invoke;
  minfo->n_unresolve += copy.n_unresolve;
  minfo->n_objcache += copy.n_objcache;
  minfo->method_attrib |= MATTR_RARE_PATH;
  jit_method_gen_printf(minfo, "specialized by the receiver %s: other receivers from bb %d\n", self->fb.clazz->name,
                        int(copyFirst));
}

int bind_receiver_call(methodinformation* minfo, MIilistT* mp, bbattribute* exitBb, int32_t* incMaxstack) {
  // The compiled method's record notes that a receiver call was bound.
  MIsinfoT* root = &miainfo_of(minfo)->misinfo;
  if ((mp->attr & MILIST_ENABLE_INLINING) && milist_callee_misinfo(mp)) {
    const int r = inline_direct_call(minfo, mp, exitBb, incMaxstack);
    if (r == 0) root->attr |= MISINFO_METHOD_ATTRIB_400;
    return r;
  }
  // Not inlined: the call goes straight to the target.
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  const int32_t at = mp->bc_index_pos_milist;
  methodblock* target = milist_callee_mb(mp);
  if (!invokeBb || at != invokeBb->n_code - 1 || !target) return 2;
  codeattribute* call = invokeBb->code[at];
  const uint32_t kind = opcodeKind(call->op);
  if (kind != INVOKE_OP_VIRTUAL && kind != INVOKE_OP_VIRTUAL_QUICK && kind != INVOKE_OP_VIRTUAL_QUICK_W) return 2;
  call->op = (call->op & ~(0xFu << 16)) | INVOKE_OP_NONVIRTUAL_QUICK << 16;
  call->operand = 0;
  call->q.imm = uint32_t(uintptr_t(target));
  jit_method_gen_printf(minfo, "bound on the receiver %s.%s%s at bb %d\n", target->fb.clazz->name, target->fb.name,
                        target->fb.signature, int(invokeBb->bb_id));
  root->attr |= MISINFO_METHOD_ATTRIB_400;
  return 0;
}

}  // namespace torvane
