// The ordinary splice of a callee in place of its call (see inline_driver.h).
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/frontend/jit_code_duplication.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace torvane {

namespace {

uint32_t storeFor(uint16_t typeCode) {
  switch (typeCode & 0x7) {
    case 1: return OPC_ISTORE;
    case 2: return OPC_FSTORE;
    case 3: return OPC_LSTORE;
    case 4: return OPC_DSTORE;
    case 0: return OPC_ASTORE;
    default: JIT_CHECK(!"a parameter type without a store"); return OPC_ASTORE;
  }
}

bool usesLocal(uint32_t opc) {
  switch (opc) {
    case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD:
    case OPC_ISTORE: case OPC_LSTORE: case OPC_FSTORE: case OPC_DSTORE: case OPC_ASTORE:
    case OPC_IINC:
      return true;
    default: return false;
  }
}

bool isReturn(uint32_t op) {
  const uint32_t opc = Get_OPC(op);
  return (opc >= OPC_IRETURN && opc <= OPC_ARETURN) || (opc == OPC_OTHERS && opcodeKind(op) == OTHERS_OP_RETURN);
}

}  // namespace

bbattribute* create_inlined_bbattr(methodinformation* minfo, int32_t id, methodblock* mb, uint32_t attr, int32_t nsucc,
                                   int32_t ncode) {
  auto* bb = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, sizeof(bbattribute)));
  memset(bb, 0, sizeof(*bb));
  bb->bb_id = id;
  bb->attr = attr & DUP_INHERITED_BB_FLAGS;
  bb->mcontext = mb;
  bb->n_bwd_entry = 1;
  bb->try_region_no = -1;
  if (nsucc >= 1) {
    bb->n_fwd_entry = nsucc;
    bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(nsucc) * sizeof(int32_t)));
  }
  if (ncode >= 1) {
    bb->n_code = ncode;
    bb->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(ncode) * sizeof(codeattribute*)));
  }
  return bb;
}

codeattribute* take_cattr(methodinformation* minfo) {
  codeattribute* c = minfo->free_cattrs;
  if (c)
    memcpy(&minfo->free_cattrs, c, sizeof minfo->free_cattrs);
  else
    c = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, sizeof(codeattribute)));
  return c;
}

codeattribute* new_cattr(methodinformation* minfo) {
  codeattribute* c = take_cattr(minfo);
  memset(c, 0, sizeof(*c));
  c->bc_offset = -1;
  c->q.flags = QUAD_FLAGS_FRESH;
  return c;
}

bbattribute* expanded_call_block(methodinformation* minfo, const MIilistT* mp) {
  bbattribute* invokeBb = minfo->bb_table[mp->bb_index_pos_milist];
  JIT_CHECK(mp->bc_index_pos_milist == invokeBb->n_code - 1 && invokeBb->n_fwd_entry == 1);
  const uint32_t callOp = Get_OPC(invokeBb->code[invokeBb->n_code - 1]->op);
  JIT_CHECK(callOp >= OPC_IINVOKE && callOp <= OPC_VINVOKE);
  return invokeBb;
}

bool has_conversion_table(const MIilistT* mp) {
  const MIparamInfo* params = mp->param_info_milist;
  const methodblock* callee = milist_callee_mb(mp);
  return params && callee && callee->args_size > 0 && params->param_conv_attr_milist && params->param_conv_tbl_milist;
}

int32_t inlined_local(const MIilistT* mp, int32_t offset, int32_t j) {
  if (!has_conversion_table(mp)) return offset + j;
  const MIparamInfo* params = mp->param_info_milist;
  const int32_t a = milist_callee_mb(mp)->args_size;
  if (j >= a) return offset + j + params->param_conv_tbl_milist[a] + 1;
  const uint8_t attr = params->param_conv_attr_milist[j];
  if (attr & CONV_CONSTANT) return -1;
  if (attr & CONV_CALLER_LOCAL) return params->param_conv_tbl_milist[j];
  return offset + j + params->param_conv_tbl_milist[j] + 1;
}

int32_t generate_argument_stores(methodinformation* minfo, MIilistT* mp, int32_t offset, codeattribute** out) {
  const methodblock* callee = milist_callee_mb(mp);
  const MIparamInfo* params = mp->param_info_milist;
  JIT_CHECK(callee && params && offset >= 0);
  const bool table = has_conversion_table(mp);
  int32_t n = 0;
  int32_t j = callee->args_size;
  for (int i = int(params->nparam_milist) - 1; i >= 0; --i) {
    const uint16_t type = params->param_attr_info_milist[i];
    const bool two = (type & PARAM_TWO_WORDS) != 0;
    j -= two ? 2 : 1;
    codeattribute* c = new_cattr(minfo);
    // A self call into the method's own parameters leaves a parameter it
    // passes on unchanged where it is.
    const bool passedOn = offset == 0 && (mp->attr & MILIST_RECURSIVE) && (type & PARAM_PASSED_THROUGH);
    if (passedOn || (table && (params->param_conv_attr_milist[j] & (CONV_CONSTANT | CONV_CALLER_LOCAL)))) {
      // The body reads the constant or the caller's local itself.
      c->op = two ? OPC_POP2 : OPC_POP;
    } else {
      c->op = storeFor(type);
      c->local = inlined_local(mp, offset, j);
      JIT_CHECK(c->local >= offset);
    }
    out[n++] = c;
  }
  JIT_CHECK(j == 0);
  if (milist_kind(mp) != MILIST_KIND_STATIC) {
    // The call's null check of its receiver, on the receiver's new local.
    codeattribute* load = new_cattr(minfo);
    load->op = OPC_ALOAD;
    load->local = inlined_local(mp, offset, 0);
    JIT_CHECK(load->local >= 0);
    out[n++] = load;
    codeattribute* check = new_cattr(minfo);
    check->op = OPC_POPN | 1u << 16;
    check->operand = 1;
    out[n++] = check;
  }
  if (n == 0) {
    codeattribute* nop = new_cattr(minfo);
    nop->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    out[n++] = nop;
  }
  return n;
}

namespace {

uint32_t loadFor(uint16_t typeCode) {
  switch (typeCode & 0x7) {
    case 1: return OPC_ILOAD;
    case 2: return OPC_FLOAD;
    case 3: return OPC_LLOAD;
    case 4: return OPC_DLOAD;
    default: return OPC_ALOAD;
  }
}

// Whether a code attribute pushes a constant of the parameter's type that
// the body can take in place of its loads (a string resolved already).
bool constantFor(const codeattribute* c, uint16_t typeCode) {
  if (c->op & CATTR_UNRESOLVED) return false;
  switch (Get_OPC(c->op)) {
    case OPC_ICONST: return (typeCode & 0x7) == 1;
    case OPC_FCONST: return (typeCode & 0x7) == 2;
    case OPC_LCONST: return (typeCode & 0x7) == 3;
    case OPC_DCONST: return (typeCode & 0x7) == 4;
    case OPC_ACONST: case OPC_SCONST: return (typeCode & 0x7) == 0;
    default: return false;
  }
}

// The conversion table of a site whose callee is about to be spliced. An
// argument the callee never assigns, pushed in the call's own block by a
// constant or by a load of a local left unchanged up to the call, is read
// in place by the body: its loads become the constant or the caller's
// local, its store a pop, and the callee's later locals move down over the
// slots it no longer needs. The receiver keeps a local of its own (its null
// check reads it there).
void makeConversionTable(methodinformation* minfo, MIilistT* mp, const bbattribute* invokeBb) {
  MIparamInfo* params = mp->param_info_milist;
  const int32_t a = milist_callee_mb(mp)->args_size;
  if (a == 0) return;  // the one entry make_param_record gives
  auto* attr = static_cast<uint8_t*>(wmem_alloc(minfo->wsid, uint32_t(a) + 1));
  auto* tbl = static_cast<int32_t*>(wmem_alloc(minfo->wsid, (uint32_t(a) + 1) * 4));
  auto** constants = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(a) * sizeof(codeattribute*)));
  memset(constants, 0, uint32_t(a) * sizeof(codeattribute*));
  const bool instance = milist_kind(mp) != MILIST_KIND_STATIC;
  int32_t r = -1, w = 0;
  for (int i = 0; i < params->nparam_milist; ++i) {
    const uint16_t type = params->param_attr_info_milist[i];
    const int32_t words = (type & PARAM_TWO_WORDS) ? 2 : 1;
    const MIparamPos& pos = params->param_pos_info_milist[i];
    codeattribute* push = nullptr;
    if (pos.bc_idx_param_bc_milist >= 0 && pos.bc_idx_param_bc_milist < mp->bc_index_pos_milist) {
      push = invokeBb->code[pos.bc_idx_param_bc_milist];
      if (push->bc_offset != pos.pc_idx_param_bc_milist) push = nullptr;
    }
    const bool inPlace = push && !(instance && i == 0) && (type & PARAM_CALLEE_KEEPS) &&
                         (type & (PARAM_CONSTANT | PARAM_LOAD_UNCHANGED));
    if (inPlace && constantFor(push, type)) {
      attr[w] = CONV_CONSTANT;
      tbl[w] = pos.bc_idx_param_bc_milist;
      constants[w] = push;
      if (words == 2) {
        attr[w + 1] = CONV_CONSTANT;
        tbl[w + 1] = 0;
      }
      r -= words;
    } else if (inPlace && Get_OPC(push->op) == loadFor(type) && push->local >= 0) {
      for (int32_t k = 0; k < words; ++k) {
        attr[w + k] = CONV_CALLER_LOCAL;
        tbl[w + k] = push->local + k;
      }
      r -= words;
    } else {
      for (int32_t k = 0; k < words; ++k) {
        attr[w + k] = CONV_COPIED;
        tbl[w + k] = r;
      }
    }
    w += words;
  }
  JIT_CHECK(w == a);
  attr[a] = 0;
  tbl[a] = r;
  params->param_conv_attr_milist = attr;
  params->param_conv_tbl_milist = tbl;
  params->param_conv_const_milist = constants;
}

// Drops the table again: every argument copied into a local of its own.
void dropConversionTable(MIilistT* mp) {
  MIparamInfo* params = mp->param_info_milist;
  if (!has_conversion_table(mp)) return;
  const int32_t a = milist_callee_mb(mp)->args_size;
  for (int32_t j = 0; j <= a; ++j) {
    params->param_conv_attr_milist[j] = j < a ? CONV_COPIED : 0;
    params->param_conv_tbl_milist[j] = -1;
  }
}

// Whether the body assigns an argument word it was to read in place (the
// callee's summary says it never does; checked on its code).
bool assignsConvertedWord(const MIilistT* mp, const codeattribute* c) {
  const uint32_t opc = Get_OPC(c->op);
  if (!usesLocal(opc) || opc == OPC_ILOAD || opc == OPC_LLOAD || opc == OPC_FLOAD || opc == OPC_DLOAD ||
      opc == OPC_ALOAD)
    return false;
  const int32_t a = milist_callee_mb(mp)->args_size;
  const int32_t words = (opc == OPC_LSTORE || opc == OPC_DSTORE) ? 2 : 1;
  for (int32_t k = 0; k < words; ++k) {
    const int32_t j = c->local + k;
    if (j >= 0 && j < a && (mp->param_info_milist->param_conv_attr_milist[j] & (CONV_CONSTANT | CONV_CALLER_LOCAL)))
      return true;
  }
  return false;
}

// A callee's local access renumbered into the caller's locals; a load of a
// word that is a constant there becomes a copy of the caller's constant.
void convertLocal(const MIilistT* mp, int32_t offset, codeattribute* c) {
  const int32_t j = c->local;
  const int32_t to = inlined_local(mp, offset, j);
  if (to >= 0) {
    c->local = to;
    return;
  }
  const codeattribute* constant = mp->param_info_milist->param_conv_const_milist[j];
  const uint32_t opc = Get_OPC(c->op);
  JIT_CHECK(constant && (opc == OPC_ILOAD || opc == OPC_LLOAD || opc == OPC_FLOAD || opc == OPC_DLOAD || opc == OPC_ALOAD));
  const codeattribute load = *c;
  *c = *constant;
  c->bc_offset = load.bc_offset;
  c->mcontext = load.mcontext;
  c->map = load.map;
  c->flush = load.flush;
  c->near_use = load.near_use;
}

// The gen trace's line of a site's conversion table, when the body reads
// an argument in place.
void traceConversion(methodinformation* minfo, const MIilistT* mp) {
  if (!has_conversion_table(mp) || !jit_thread_filter_passes()) return;
  const MIparamInfo* params = mp->param_info_milist;
  const int32_t a = milist_callee_mb(mp)->args_size;
  bool any = false;
  for (int32_t j = 0; j < a; ++j) any |= (params->param_conv_attr_milist[j] & (CONV_CONSTANT | CONV_CALLER_LOCAL)) != 0;
  if (any) dump_conversion_table(mp, minfo->channels[CH_GEN]);
}

// A block made by a splice: fresh, with the call block's inherited bits and
// try region; its callers count its predecessors.
bbattribute* spliceBlock(methodinformation* minfo, int32_t id, const bbattribute* like, methodblock* context) {
  bbattribute* bb = create_inlined_bbattr(minfo, id, context, like->attr, 0, 0);
  bb->n_bwd_entry = 0;
  bb->try_region_no = like->try_region_no;
  bb->block_nlocals = like->block_nlocals;
  minfo->bb_table[id] = bb;
  return bb;
}

// Whether a callee's code attribute still needs the constant pool of the
// method it came from where the emitter reads the compiled method's: such
// a callee stays a call.
bool needsOwnConstantPool(const codeattribute* c) {
  if (c->op & CATTR_UNRESOLVED) return true;
  const uint32_t opc = Get_OPC(c->op);
  switch (opc) {
    case OPC_ANEWARRAY: case OPC_MULTIANEWARRAY: case OPC_CHECKCAST: case OPC_INSTANCEOF: return true;
    default: break;
  }
  if (opc < OPC_IINVOKE || opc > OPC_VINVOKE) return false;
  const uint32_t kind = opcodeKind(c->op);
  if (kind == INVOKE_OP_SUPER_QUICK) return true;
  if (kind == INVOKE_OP_NONVIRTUAL || kind == INVOKE_OP_NONVIRTUAL_QUICK) {
    // A special call other than a constructor or private method is a
    // super call of the callee's class.
    const auto* t = reinterpret_cast<const methodblock*>(uintptr_t(c->q.imm));
    return !t || (strcmp(t->fb.name, "<init>") != 0 && !(t->fb.access & jvm::ACC_PRIVATE));
  }
  return false;
}

// The method-wide counts a callee's translation adds to, put back when the
// callee is refused after it.
struct TranslationCounts {
  explicit TranslationCounts(const methodinformation* m)
      : attrib(m->method_attrib), marks(m->code_marks), invokes(m->n_invoke), args(m->max_nargments),
        switches(m->n_switch_edges), objcache(m->n_objcache), code(m->n_code) {}
  void restore(methodinformation* m) const {
    m->method_attrib = attrib;
    m->code_marks = marks;
    m->n_invoke = invokes;
    m->max_nargments = args;
    m->n_switch_edges = switches;
    m->n_objcache = objcache;
    m->n_code = code;
  }
  uint32_t attrib, marks;
  int32_t invokes, args, switches, objcache, code;
};

// The local slots the callee's body takes above the splice's offset: its
// locals less the argument words it reads in place.
int32_t calleeLocalSlots(const MIilistT* mp, const methodblock* imb) {
  const int32_t locals = std::max<int32_t>(imb->args_size, imb->nlocals);
  if (!has_conversion_table(mp)) return locals;
  const int32_t n = locals + mp->param_info_milist->param_conv_tbl_milist[imb->args_size] + 1;
  JIT_CHECK(n >= 0);
  return n;
}

// The callee's blocks from block id minfo->n_bb on, their locals from
// offset on: its returns jump to returnBb (which gains a predecessor for
// each), its throws leave through the terminal block. The entry block has
// one predecessor. Every code attribute names the callee as its method
// context, and resolved calls name their target by its method block.
// 0 on success, 1 when the callee's code has no translation, kSpliceRefused
// when it needs its own constant pool (nothing then changed).
int generateCalleeBlocks(methodinformation* minfo, MIilistT* mp, MIsinfoT* cmi, const bbattribute* like,
                         int32_t offset, bbattribute* returnBb, bbattribute* exitBb, int32_t* incMaxstack) {
  methodblock* imb = cmi->_mb;
  const int32_t first = minfo->n_bb;
  const int32_t count = int32_t(cmi->n_bb);
  JIT_CHECK(count >= 1 && first + count < minfo->bb_table_size);
  // This instance of the callee gets a private copy of its call sites: the
  // translation positions them in these blocks and the walk marks them; a
  // refused splice leaves the list as the analysis made it.
  MIilistT* const analysed = cmi->callees;
  cmi->callees = duplicate_milist(cmi, minfo);
  for (int32_t k = 0; k < count; ++k) spliceBlock(minfo, first + k, like, imb);
  minfo->bb_table[first]->n_bwd_entry = 1;

  const uint32_t exits = cmi->n_exit + cmi->n_jsr;
  auto* links = static_cast<int32_t*>(wmem_alloc(minfo->wsid, (exits + 1) * 4));
  int32_t nLinks = 0, nJsr = 0, extraStack = 0;
  pc2bb_table* pc2bb = make_pc2bb_table(minfo, cmi, first, minfo->wsid);
  const int32_t savedBb = minfo->n_bb, savedPreds = returnBb->n_bwd_entry;
  const TranslationCounts counts(minfo);
  minfo->n_bb = first + count + 1;
  // A callee's own call sites take the positions of their calls in the new
  // blocks, where a deeper splice finds them.
  cattr_gen g{minfo, cmi, miainfo_of(minfo)->ee, pc2bb, nullptr, &nJsr, links, &nLinks, returnBb->bb_id,
              &extraStack, cmi->callees, mp, offset};
  const int failed = generate_cattr(g, first);
  minfo->n_bb = savedBb;
  if (failed) {
    counts.restore(minfo);
    returnBb->n_bwd_entry = savedPreds;
    cmi->callees = analysed;
    return 1;
  }
  JIT_CHECK(nJsr == 0 && uint32_t(nLinks) <= exits);
  for (int32_t k = first; k < first + count; ++k) {
    const bbattribute* bb = minfo->bb_table[k];
    for (int32_t i = 0; i < bb->n_code; ++i) {
      if (!needsOwnConstantPool(bb->code[i])) continue;
      counts.restore(minfo);
      returnBb->n_bwd_entry = savedPreds;
      cmi->callees = analysed;
      return kSpliceRefused;
    }
  }
  // An argument word the body assigns after all is copied like any other.
  if (has_conversion_table(mp))
    for (int32_t k = first; k < first + count; ++k) {
      const bbattribute* bb = minfo->bb_table[k];
      for (int32_t i = 0; i < bb->n_code; ++i)
        if (assignsConvertedWord(mp, bb->code[i])) dropConversionTable(mp);
    }
  const int32_t bodyLocals = calleeLocalSlots(mp, imb);
  for (int32_t k = first; k < first + count; ++k) minfo->bb_table[k]->block_nlocals = int16_t(offset + bodyLocals);
  auto* context = static_cast<method_context*>(wmem_alloc(minfo->wsid, sizeof(method_context)));
  context->method = imb;
  for (int32_t k = first; k < first + count; ++k) {
    bbattribute* bb = minfo->bb_table[k];
    for (int32_t i = 0; i < bb->n_code; ++i) {
      codeattribute* c = bb->code[i];
      c->mcontext = context;
      const uint32_t opc = Get_OPC(c->op);
      if (usesLocal(opc)) convertLocal(mp, offset, c);
      if (opc >= OPC_IINVOKE && opc <= OPC_VINVOKE && opcodeKind(c->op) != INVOKE_OP_SUPER_QUICK) c->operand = 0;
    }
  }
  for (int32_t k = 0; k < nLinks; ++k) {
    bbattribute* bb = minfo->bb_table[links[k]];
    JIT_CHECK(bb->n_code > 0 && bb->n_fwd_entry == 1 && bb->fwd_entry[0] == returnBb->bb_id);
    codeattribute* last = bb->code[bb->n_code - 1];
    if (isReturn(last->op)) {
      // The value returned goes where the call would have left it: the
      // operand stack back at the depth the body was entered with (the
      // callee may leave words under its value), the value on top.
      last->op = OPC_GOTO | goto_kind_of_return(last->op) << 16;
      last->word[1] = uint32_t(returnBb->bb_id);
      last->operand = uint16_t(first);
      minfo->bb_table[first]->attr |= BBATTR_GOTO_STACK_BASE;
      continue;
    }
    JIT_CHECK(Get_OPC(last->op) == OPC_ATHROW);
    --returnBb->n_bwd_entry;
    bb->fwd_entry[0] = exitBb->bb_id;
    exitBb->fwd_entry[exitBb->n_bwd_entry++] = bb->bb_id;
  }
  minfo->n_bb = first + count;
  *incMaxstack += imb->maxstack + extraStack;
  return 0;
}

// One line per splice on the gen trace, with the callee's depth in the call
// tree (1 for a call of the compiled method itself).
void traceSplice(methodinformation* minfo, const char* how, const methodblock* imb, int32_t invokeBb, int32_t first,
                 int32_t offset) {
  const int depth = std::max<int32_t>(1, miainfo_of(minfo)->splice_depth);
  jit_method_gen_printf(minfo, "%s %s.%s%s at bb %d: bb %d-%d, locals from %d, depth %d\n", how,
                        imb->fb.clazz->name, imb->fb.name, imb->fb.signature, int(invokeBb), int(first),
                        int(minfo->n_bb - 1), int(offset), depth);
}

// The monitor of a synchronized callee: the class of a static one, else
// the receiver in the callee's local 0 as the splice placed it.
struct SyncFrame {
  uint32_t kind = 0;  // SYNCENTER_OP_OBJECT or SYNCENTER_OP_CLASS; 0 for none
  int32_t id = 0, saveSlot = 0;
  uint32_t lock = 0;  // the lock's local, or the callee's method block
};

SyncFrame syncFrameOf(methodinformation* minfo, const MIilistT* mp, const methodblock* imb, int32_t saveSlot,
                      int32_t offset) {
  SyncFrame f;
  if (!(imb->fb.access & jvm::ACC_SYNCHRONIZED)) return f;
  f.id = minfo->n_syncpairs;
  f.saveSlot = saveSlot;
  if (imb->fb.access & jvm::ACC_STATIC) {
    f.kind = SYNCENTER_OP_CLASS;
    f.lock = uint32_t(uintptr_t(imb));
  } else {
    f.kind = SYNCENTER_OP_OBJECT;
    const int32_t local = inlined_local(mp, offset, 0);
    JIT_CHECK(local >= 0);
    f.lock = uint32_t(local);
  }
  return f;
}

codeattribute* syncCode(methodinformation* minfo, uint32_t opc, const SyncFrame& f) {
  JIT_CHECK(f.kind == SYNCENTER_OP_OBJECT || f.kind == SYNCENTER_OP_CLASS);
  codeattribute* c = new_cattr(minfo);
  c->op = opc | f.kind << 16;
  c->operand = uint16_t(f.id);
  c->operand2 = uint16_t(f.saveSlot);
  c->word[1] = f.lock;
  if (f.kind == SYNCENTER_OP_OBJECT) c->local = int32_t(f.lock);
  return c;
}

// The block that leaves a synchronized callee's monitor (for another
// callee only a no-operation): its returns reach it, and it goes on to the
// call's successor. Throws leave the method, and the compiled frame's chain
// of held monitors releases it there.
bbattribute* syncExitBlock(methodinformation* minfo, int32_t id, const bbattribute* like, methodblock* imb,
                           bbattribute* returnBb, const SyncFrame& f) {
  bbattribute* bb = spliceBlock(minfo, id, like, imb);
  bb->n_fwd_entry = 1;
  bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, 4));
  bb->fwd_entry[0] = returnBb->bb_id;
  ++returnBb->n_bwd_entry;
  bb->n_code = 1;
  bb->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
  if (f.kind) {
    bb->code[0] = syncCode(minfo, OPC_SYNCEXIT, f);
  } else {
    bb->code[0] = new_cattr(minfo);
    bb->code[0]->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  }
  return bb;
}

// A static callee of another class that is not initialised yet: the call
// would initialise it, after its arguments are evaluated.
bool needsClassInitialisation(const methodinformation* minfo, const methodblock* imb) {
  const ClassClass* cb = imb->fb.clazz;
  return (imb->fb.access & jvm::ACC_STATIC) && cb != minfo->mb_back_chain->fb.clazz && !(cb->flags & jvm::CCF_Initialized);
}

// The class-initialisation check of the callee's class: the class in the
// two operand halves (quadruple generation reads them, as for the check
// left by a removed allocation) and the method block in word 3 (the
// listings read it).
codeattribute* classInitialisation(methodinformation* minfo, const methodblock* imb) {
  codeattribute* c = new_cattr(minfo);
  c->op = OPC_OTHERS | 3u << 16;
  const auto word = uint32_t(uintptr_t(imb->fb.clazz));
  c->operand = uint16_t(word & 0xFFFF);
  c->operand2 = uint16_t(word >> 16);
  c->word[3] = uint32_t(uintptr_t(imb));
  return c;
}

// Whether the method whose call-site list holds mp runs inside an inlined
// synchronized region.
bool containerInSyncRegion(methodinformation* minfo, const MIilistT* mp) {
  const miainfo* mia = miainfo_of(minfo);
  for (int32_t k = 0; k < mia->n_tree; ++k)
    for (const MIilistT* site = mia->tree[k].mi->callees; site; site = site->next)
      if (site == mp) return (mia->tree[k].mi->attr & MISINFO_IN_SYNC_REGION) != 0;
  return false;
}

// A synchronized callee's region is taken: numbered, and the method knows
// whether one region lies inside another. A plain callee inside a region
// passes the region on to its own callees.
void noteSyncRegion(methodinformation* minfo, const MIilistT* mp, MIsinfoT* cmi, const SyncFrame& f) {
  const bool inside = containerInSyncRegion(minfo, mp);
  if (!f.kind) {
    if (inside) cmi->attr |= MISINFO_IN_SYNC_REGION;
    return;
  }
  if (inside) minfo->method_attrib &= ~MATTR_NO_NESTED_SYNC;
  cmi->attr |= MISINFO_IN_SYNC_REGION;
  ++minfo->n_syncpairs;
}

}  // namespace

int32_t splice_local_offset(const methodinformation* minfo, const MIilistT* mp) {
  const methodblock* imb = milist_callee_mb(mp);
  const int32_t base = minfo->bb_table[mp->bb_index_pos_milist]->block_nlocals;
  return base + ((imb && (imb->fb.access & jvm::ACC_SYNCHRONIZED)) ? kSyncSaveSlots : 0);
}

int inline_direct_call(methodinformation* minfo, MIilistT* mp, bbattribute* exitBb, int32_t* incMaxstack) {
  return splice_body(minfo, mp, milist_callee_misinfo(mp), exitBb, incMaxstack);
}

int splice_body(methodinformation* minfo, MIilistT* mp, MIsinfoT* cmi, bbattribute* exitBb, int32_t* incMaxstack) {
  JIT_CHECK(cmi && mp->param_info_milist);
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  const int32_t at = mp->bc_index_pos_milist;
  bbattribute* returnBb = minfo->bb_table[invokeBb->fwd_entry[0]];
  JIT_CHECK(returnBb->n_bwd_entry > 0);
  methodblock* imb = cmi->_mb;
  // A synchronized callee's locals lie behind the two it reserves.
  const int32_t offset = splice_local_offset(minfo, mp);
  const int32_t reserved = offset - invokeBb->block_nlocals;
  const int32_t exitId = minfo->n_bb;
  makeConversionTable(minfo, mp, invokeBb);
  const SyncFrame sync = syncFrameOf(minfo, mp, imb, invokeBb->block_nlocals, offset);
  bbattribute* target = returnBb;
  if (sync.kind) {
    target = syncExitBlock(minfo, exitId, invokeBb, imb, returnBb, sync);
    minfo->n_bb = exitId + 1;
  }
  const int32_t first = minfo->n_bb;
  if (const int r = generateCalleeBlocks(minfo, mp, cmi, invokeBb, offset, target, exitBb, incMaxstack)) {
    dropConversionTable(mp);
    if (sync.kind) --returnBb->n_bwd_entry;
    minfo->n_bb = exitId;
    return r;
  }

  // The call becomes the stores of its arguments into the callee's locals
  // (then the monitor's enter).
  const int32_t room = at + int32_t(mp->param_info_milist->nparam_milist) + 5;
  auto** code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(room) * sizeof(codeattribute*)));
  for (int32_t k = 0; k < at; ++k) code[k] = invokeBb->code[k];
  int32_t stores = generate_argument_stores(minfo, mp, offset, code + at);
  if (needsClassInitialisation(minfo, imb)) code[at + stores++] = classInitialisation(minfo, imb);
  if (sync.kind) code[at + stores++] = syncCode(minfo, OPC_SYNCENTER, sync);
  noteSyncRegion(minfo, mp, cmi, sync);
  JIT_CHECK(at + stores <= room);
  invokeBb->code = code;
  invokeBb->n_code = at + stores;
  --returnBb->n_bwd_entry;
  invokeBb->fwd_entry[0] = first;
  invokeBb->n_inline_lvars =
      int16_t(std::max<int32_t>(invokeBb->n_inline_lvars, reserved + calleeLocalSlots(mp, imb)));
  traceSplice(minfo, sync.kind ? "inlined synchronized" : "inlined",
              imb, invokeBb->bb_id, sync.kind ? exitId : first, offset);
  traceConversion(minfo, mp);
  return 0;
}

namespace {

// A patch point: the method whose binding it relies on, which successor is
// the rare path, the guard's kind, the rare block and the other target.
void makePatchPoint(codeattribute* c, methodblock* mb, uint32_t patchKind, uint32_t guardKind, int32_t rare,
                    int32_t target) {
  c->op = OPC_CHA_PATCH;
  c->operand = uint16_t(patchKind | guardKind << 4);
  c->operand2 = uint16_t(rare);
  c->word[1] = uint32_t(target);
  c->word[2] = uint32_t(uintptr_t(mb));
}

// The run-time guard: the receiver is checked for null and its class's
// method at mb's slot compared with mb; equal goes to `target`.
void makeMethodBlockCheck(codeattribute* c, methodblock* mb, int32_t target) {
  c->op = OPC_ACMP1 | 1u << 16;
  c->operand = JMP_EQ;
  c->word[1] = uint32_t(target);
  c->word[2] = uint32_t(uintptr_t(mb));
}

void setSuccessors(methodinformation* minfo, bbattribute* bb, std::initializer_list<int32_t> successors) {
  bb->n_fwd_entry = int32_t(successors.size());
  bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(successors.size() * sizeof(int32_t))));
  int32_t k = 0;
  for (int32_t s : successors) bb->fwd_entry[k++] = s;
}

// A block of a guard made by the splice: one code attribute, its successors
// and the number of blocks that reach it.
bbattribute* guardBlock(methodinformation* minfo, int32_t id, const bbattribute* like, codeattribute* code,
                        std::initializer_list<int32_t> successors, int32_t predecessors) {
  bbattribute* bb = spliceBlock(minfo, id, like, like->mcontext);
  bb->n_bwd_entry = predecessors;
  setSuccessors(minfo, bb, successors);
  bb->n_code = 1;
  bb->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
  bb->code[0] = code;
  return bb;
}

// A site in a loop whose successor has other predecessors gets a block of
// its own where the guard's two paths meet, holding only a no-operation,
// between the call's block and that successor: it stands in for the
// successor from then on. The successor itself otherwise.
bbattribute* guardJoin(methodinformation* minfo, const MIilistT* mp, bbattribute* invokeBb, bbattribute* returnBb,
                       methodblock* mb) {
  if (!(mp->attr & MILIST_IN_LOOP) || returnBb->n_bwd_entry <= 1) return returnBb;
  JIT_CHECK(invokeBb->n_fwd_entry == 1);
  codeattribute* nop = new_cattr(minfo);
  nop->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
  bbattribute* join = spliceBlock(minfo, minfo->n_bb++, invokeBb, mb);
  join->n_bwd_entry = 1;
  setSuccessors(minfo, join, {returnBb->bb_id});
  join->n_code = 1;
  join->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
  join->code[0] = nop;
  invokeBb->fwd_entry[0] = join->bb_id;
  jit_method_gen_printf(minfo, "  guard's paths join in bb %d before bb %d\n", int(join->bb_id), int(returnBb->bb_id));
  return join;
}

// A guard stands at most this many code attributes behind the receiver's
// load: the other arguments are evaluated again on either path.
constexpr int32_t kReceiverGuardReach = 15;

// A push of an argument that has no effect and cannot throw, so that it may
// be evaluated after the guard on each path instead of once before it.
bool quietPush(const codeattribute* c) {
  switch (Get_OPC(c->op)) {
    case OPC_ILOAD: case OPC_LLOAD: case OPC_FLOAD: case OPC_DLOAD: case OPC_ALOAD: return true;
    case OPC_ICONST: case OPC_LCONST: case OPC_FCONST: case OPC_DCONST: case OPC_ACONST: case OPC_SCONST:
      return !(c->op & CATTR_UNRESOLVED);
    case OPC_IOP2: case OPC_LOP2:
      // Not a division or a remainder.
      return c->operand != 9 && c->operand != 12 && c->operand != 13;
    case OPC_IOP1: case OPC_I2L: case OPC_I2F: case OPC_I2D: case OPC_L2I: case OPC_L2F: case OPC_L2D: case OPC_F2I:
    case OPC_F2L: case OPC_F2D: case OPC_D2I: case OPC_D2L: case OPC_D2F:
      return true;
    default: return false;
  }
}

// Where a guarded site's guard stands and where it finds the receiver: at
// the call, or right behind the receiver's load when the other arguments
// are few and quiet (they are then evaluated on each path). A receiver that
// comes from no local left unchanged is kept in `temp` from its load.
struct GuardShape {
  bool atReceiver = false;
  int32_t load = -1;   // the receiver's load in the call's block, or -1
  int32_t local = -1;  // the local that holds the receiver, -1 none
  bool stored = false;  // the receiver is copied to `local` at its load
  // A run-time guard (no patch point) reloads the receiver behind its load
  // in the call's block: a site whose receiver is loaded elsewhere stays a
  // call, untouched.
  bool guardable(bool patchPoint) const { return patchPoint || (load >= 0 && local >= 0); }
};

GuardShape guardShape(const bbattribute* invokeBb, const MIilistT* mp, int32_t temp) {
  GuardShape g;
  const MIparamInfo* params = mp->param_info_milist;
  const int32_t at = mp->bc_index_pos_milist;
  if (!params || params->nparam_milist == 0) return g;
  if (params->param_pos_info_milist) {
    const MIparamPos& pos = params->param_pos_info_milist[0];
    g.load = pos.bc_idx_param_bc_milist;
    if (g.load >= at || (g.load >= 0 && invokeBb->code[g.load]->bc_offset != pos.pc_idx_param_bc_milist)) g.load = -1;
  }
  g.atReceiver = g.load >= 0 && at - g.load <= kReceiverGuardReach;
  for (int32_t k = g.load + 1; g.atReceiver && k < at; ++k) g.atReceiver = quietPush(invokeBb->code[k]);
  if (!g.atReceiver && cha_enabled()) return g;
  if (params->a0 >= 0 && (params->param_attr_info_milist[0] & PARAM_LOAD_UNCHANGED)) {
    g.local = params->a0;
  } else if (g.load >= 0) {
    g.local = temp;
    g.stored = true;
  }
  return g;
}

codeattribute* localCode(methodinformation* minfo, uint32_t opc, int32_t local) {
  codeattribute* c = new_cattr(minfo);
  c->op = opc;
  c->local = local;
  return c;
}

// The call's block up to its guard, which ends it: in front of the call,
// or right behind the receiver's load (then the receiver is dropped: with
// `check` once tested for null); a copy of the receiver stored at its load
// when it is kept in a local of its own; the receiver reloaded for the
// run-time guard at the call.
void layGuard(methodinformation* minfo, bbattribute* invokeBb, const MIilistT* mp, const GuardShape& g,
              codeattribute* guard, bool check, int32_t* incMaxstack) {
  const int32_t at = mp->bc_index_pos_milist;
  if (g.atReceiver) jit_method_gen_printf(minfo, "  guard behind the receiver's load, code %d of bb %d\n", int(g.load),
                                          int(invokeBb->bb_id));
  if (g.stored) jit_method_gen_printf(minfo, "  receiver kept in local %d\n", int(g.local));
  auto** code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(at + 4) * sizeof(codeattribute*)));
  int32_t n = 0;
  for (int32_t k = 0; k < (g.atReceiver ? g.load + 1 : at); ++k) {
    code[n++] = invokeBb->code[k];
    if (k == g.load && g.stored) {
      code[n++] = localCode(minfo, OPC_DUP, -1);
      code[n++] = localCode(minfo, OPC_ASTORE, g.local);
    }
  }
  if (g.stored && g.atReceiver) ++*incMaxstack;  // the receiver and its copy
  if (g.atReceiver && cha_enabled()) {
    codeattribute* pop = new_cattr(minfo);
    pop->op = OPC_POPN | (check ? 1u : 0u) << 16;
    pop->operand = 1;
    code[n++] = pop;
  } else if (!g.atReceiver && !cha_enabled()) {
    code[n++] = localCode(minfo, OPC_ALOAD, g.local);
    ++*incMaxstack;  // the reloaded receiver above the arguments
  }
  code[n++] = guard;
  JIT_CHECK(n <= at + 4);
  invokeBb->code = code;
  invokeBb->n_code = n;
}

// The code of a path behind a guard at the receiver: the receiver
// reloaded, the other arguments evaluated (fresh copies, or the call's own
// attributes when `moved`), then `room` more slots. With the guard at the
// call, only the room.
codeattribute** pathCode(methodinformation* minfo, const bbattribute* invokeBb, const MIilistT* mp,
                         const GuardShape& g, int32_t room, bool moved, int32_t* n) {
  const int32_t at = mp->bc_index_pos_milist;
  const int32_t args = g.atReceiver ? at - g.load : 0;
  auto** code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(args + room) * sizeof(codeattribute*)));
  *n = 0;
  if (!g.atReceiver) return code;
  code[(*n)++] = localCode(minfo, OPC_ALOAD, g.local);
  for (int32_t k = g.load + 1; k < at; ++k) {
    codeattribute* c = invokeBb->code[k];
    if (!moved) {
      codeattribute* copy = new_cattr(minfo);
      *copy = *c;
      c = copy;
    }
    code[(*n)++] = c;
  }
  return code;
}

// The guard that ends the call's block, selecting the rare path `rare` or
// the fast path `fast` for a call of mb: a patch point of the class
// hierarchy analysis (no code until a class loaded later breaks the
// binding, then a jump to the rare path), or the run-time method-block
// check. An interface call whose implementation may itself be overridden
// (`stage` a block id, else -1) has two patch points: one implementation
// of the interface here, then no override of mb in block `stage`.
codeattribute* makeGuard(methodinformation* minfo, const MIilistT* mp, methodblock* mb, bool interface, int32_t stage,
                         int32_t rare, int32_t fast) {
  codeattribute* guard = new_cattr(minfo);
  if (!cha_enabled())
    makeMethodBlockCheck(guard, mb, fast);
  else if (stage >= 0)
    makePatchPoint(guard, mp->intf_mb, CHAPATCH_OP_FALL_PATH, CHAPATCH_GUARD_INTERFACE, rare, rare);
  else
    makePatchPoint(guard, interface ? mp->intf_mb : mb, CHAPATCH_OP_JUMP_PATH,
                   interface ? CHAPATCH_GUARD_INTERFACE : CHAPATCH_GUARD_VIRTUAL, rare, fast);
  return guard;
}

// The call's block's successors behind its guard: the rare path first (laid
// out last) and the fast path, or the second stage (laid out right behind
// the first, the fast path right behind it) and the rare path.
void linkGuard(methodinformation* minfo, bbattribute* invokeBb, methodblock* mb, int32_t stage, int32_t rare,
               int32_t fast) {
  if (stage < 0) {
    invokeBb->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
    setSuccessors(minfo, invokeBb, {rare, fast});
    return;
  }
  invokeBb->attr2 |= BBATTR2_FORWARD_BRANCH;
  codeattribute* second = new_cattr(minfo);
  makePatchPoint(second, mb, CHAPATCH_OP_JUMP_PATH, CHAPATCH_GUARD_VIRTUAL, rare, fast);
  bbattribute* block = guardBlock(minfo, stage, invokeBb, second, {rare, fast}, 1);
  block->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
  block->attr2 |= BBATTR2_CHA_PATCH;
  setSuccessors(minfo, invokeBb, {stage, rare});
}

}  // namespace

int inline_guarded_call(methodinformation* minfo, MIilistT* mp, bbattribute* exitBb, int32_t* incMaxstack) {
  MIsinfoT* cmi = milist_callee_misinfo(mp);
  const MIparamInfo* params = mp->param_info_milist;
  const bool patchPoint = cha_enabled();
  JIT_CHECK(cmi && params);
  methodblock* imb = cmi->_mb;
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  const int32_t at = mp->bc_index_pos_milist;
  codeattribute* call = invokeBb->code[at];
  const uint32_t kind = opcodeKind(call->op);
  const bool interface = kind == INVOKE_OP_INTERFACE || kind == INVOKE_OP_INTERFACE_QUICK;
  JIT_CHECK(kind == INVOKE_OP_VIRTUAL || kind == INVOKE_OP_VIRTUAL_QUICK || kind == INVOKE_OP_VIRTUAL_QUICK_W ||
            (interface && patchPoint && mp->intf_mb));
  const int32_t offset = splice_local_offset(minfo, mp);
  // The receiver waits for the guard in the slot of the callee's local 0.
  const GuardShape shape = guardShape(invokeBb, mp, offset);
  if (!shape.guardable(patchPoint)) return -1;
  // An interface call whose implementation may itself be overridden has two
  // patch points: one implementation of the interface, then no override of
  // that implementation (in a block of its own, ahead of the rare path).
  const bool twoStages = interface && !(mp->attr & MILIST_FINAL_TARGET);
  const int32_t joinId = minfo->n_bb, successor = invokeBb->fwd_entry[0];
  JIT_CHECK(minfo->bb_table[successor]->n_bwd_entry > 0);
  bbattribute* returnBb = guardJoin(minfo, mp, invokeBb, minfo->bb_table[successor], imb);
  const int32_t reserved = offset - invokeBb->block_nlocals;
  const int32_t firstId = minfo->n_bb;
  const int32_t stageId = twoStages ? firstId : -1;
  const int32_t fallbackId = twoStages ? firstId + 1 : firstId, argsId = fallbackId + 1;
  JIT_CHECK(argsId + 2 < minfo->bb_table_size);
  minfo->n_bb = argsId + 1;
  makeConversionTable(minfo, mp, invokeBb);
  const SyncFrame sync = syncFrameOf(minfo, mp, imb, invokeBb->block_nlocals, offset);
  // The guarded path leaves through a block of its own (the monitor's exit
  // for a synchronized callee).
  bbattribute* target = syncExitBlock(minfo, minfo->n_bb++, invokeBb, imb, returnBb, sync);
  if (const int r = generateCalleeBlocks(minfo, mp, cmi, invokeBb, offset, target, exitBb, incMaxstack)) {
    dropConversionTable(mp);
    --returnBb->n_bwd_entry;
    invokeBb->fwd_entry[0] = successor;
    minfo->n_bb = joinId;
    return r;
  }

  // The rare path: the call as it was (behind a guard at the receiver, the
  // receiver reloaded and the other arguments evaluated first), reaching
  // the call's successor.
  bbattribute* fallback = guardBlock(minfo, fallbackId, invokeBb, call, {returnBb->bb_id}, twoStages ? 2 : 1);
  fallback->attr2 |= BBATTR2_RARE;
  fallback->code = pathCode(minfo, invokeBb, mp, shape, 1, false, &fallback->n_code);
  fallback->code[fallback->n_code++] = call;
  call->op |= CATTR_FALLBACK_CALL;
  minfo->method_attrib |= MATTR_RARE_PATH;
  // The inlined path's code in front of the argument stores.
  int32_t argsLead = 0;
  codeattribute** argsCode = pathCode(minfo, invokeBb, mp, shape, params->nparam_milist + 4, false, &argsLead);

  layGuard(minfo, invokeBb, mp, shape, makeGuard(minfo, mp, imb, interface, stageId, fallbackId, argsId), true,
           incMaxstack);
  linkGuard(minfo, invokeBb, imb, stageId, fallbackId, argsId);

  // The inlined path: the argument stores (with the receiver's null check),
  // then the callee's blocks.
  bbattribute* args = spliceBlock(minfo, argsId, invokeBb, invokeBb->mcontext);
  args->n_bwd_entry = 1;
  args->n_fwd_entry = 1;
  args->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, 4));
  args->fwd_entry[0] = argsId + 2;  // behind the exit block
  args->code = argsCode;
  args->n_code = argsLead + generate_argument_stores(minfo, mp, offset, args->code + argsLead);
  if (sync.kind) args->code[args->n_code++] = syncCode(minfo, OPC_SYNCENTER, sync);
  noteSyncRegion(minfo, mp, cmi, sync);
  JIT_CHECK(args->n_code <= argsLead + params->nparam_milist + 4);
  invokeBb->n_inline_lvars = int16_t(std::max<int32_t>(
      invokeBb->n_inline_lvars, reserved + std::max<int32_t>(calleeLocalSlots(mp, imb), shape.stored ? 1 : 0)));
  if (patchPoint) {
    // The fast path, from the argument stores to the callee's last block,
    // and the join where both paths meet.
    for (int32_t b = argsId; b < minfo->n_bb; ++b) minfo->bb_table[b]->attr2 |= BBATTR2_CHA_PATCH;
    target->attr2 |= BBATTR2_GUARDED_ENTRY;
    returnBb->attr2 |= BBATTR2_GUARD_JOIN;
  }
  traceSplice(minfo,
              patchPoint ? (sync.kind ? "inlined synchronized under a patch point" : "inlined under a patch point")
                         : (sync.kind ? "inlined synchronized under a guard" : "inlined under a guard"),
              imb, invokeBb->bb_id, fallbackId, offset);
  traceConversion(minfo, mp);
  return 0;
}

}  // namespace torvane

namespace torvane {

int bind_guarded_call(methodinformation* minfo, MIilistT* mp, int32_t* incMaxstack) {
  methodblock* target = milist_callee_mb(mp);
  bbattribute* invokeBb = expanded_call_block(minfo, mp);
  const int32_t at = mp->bc_index_pos_milist;
  if (!target || !invokeBb || at != invokeBb->n_code - 1) return -1;
  codeattribute* call = invokeBb->code[at];
  const uint32_t kind = opcodeKind(call->op);
  const bool patchPoint = cha_enabled();
  // An interface call is bound to its one implementation by the analysis.
  const bool interface =
      (kind == INVOKE_OP_INTERFACE || kind == INVOKE_OP_INTERFACE_QUICK) && patchPoint && mp->intf_mb;
  if (kind != INVOKE_OP_VIRTUAL && kind != INVOKE_OP_VIRTUAL_QUICK && kind != INVOKE_OP_VIRTUAL_QUICK_W && !interface)
    return -1;
  if (invokeBb->n_fwd_entry != 1 || minfo->n_bb + 4 > minfo->bb_table_size) return -1;
  // The receiver waits for the guard in a local behind the block's own.
  const GuardShape shape = guardShape(invokeBb, mp, invokeBb->block_nlocals);
  if (!shape.guardable(patchPoint)) return -1;
  bbattribute* returnBb = guardJoin(minfo, mp, invokeBb, minfo->bb_table[invokeBb->fwd_entry[0]], target);
  const bool twoStages = interface && !(mp->attr & MILIST_FINAL_TARGET);
  const int32_t stageId = twoStages ? minfo->n_bb : -1;
  const int32_t fallbackId = twoStages ? stageId + 1 : minfo->n_bb, directId = fallbackId + 1;
  minfo->n_bb = directId + 1;
  // The rare path: the call as it was.
  bbattribute* fallback = guardBlock(minfo, fallbackId, invokeBb, call, {returnBb->bb_id}, twoStages ? 2 : 1);
  fallback->attr2 |= BBATTR2_RARE;
  fallback->code = pathCode(minfo, invokeBb, mp, shape, 1, false, &fallback->n_code);
  fallback->code[fallback->n_code++] = call;
  minfo->method_attrib |= MATTR_RARE_PATH;
  // The fast path: the same call made directly to the bound callee (an
  // interface call loses its interface's index and argument count).
  codeattribute* bound = new_cattr(minfo);
  *bound = *call;
  bound->op = (call->op & ~(0xFu << 16)) | INVOKE_OP_NONVIRTUAL_QUICK << 16;
  bound->operand = 0;
  if (interface) bound->operand2 &= 0xFF;
  bound->q.imm = uint32_t(uintptr_t(target));
  bbattribute* direct = guardBlock(minfo, directId, invokeBb, bound, {returnBb->bb_id}, 1);
  direct->code = pathCode(minfo, invokeBb, mp, shape, 1, true, &direct->n_code);
  direct->code[direct->n_code++] = bound;
  call->op |= CATTR_FALLBACK_CALL;
  if (patchPoint) direct->attr2 |= BBATTR2_CHA_PATCH | BBATTR2_GUARDED_ENTRY;
  ++returnBb->n_bwd_entry;
  if (patchPoint) returnBb->attr2 |= BBATTR2_GUARD_JOIN;
  ++minfo->n_invoke;
  layGuard(minfo, invokeBb, mp, shape, makeGuard(minfo, mp, target, interface, stageId, fallbackId, directId), false,
           incMaxstack);
  linkGuard(minfo, invokeBb, target, stageId, fallbackId, directId);
  if (shape.stored) invokeBb->n_inline_lvars = int16_t(std::max<int32_t>(invokeBb->n_inline_lvars, 1));
  traceSplice(minfo, patchPoint ? "bound behind a patch point" : "bound behind a guard", target, invokeBb->bb_id,
              fallbackId, 0);
  return 0;
}

}  // namespace torvane
