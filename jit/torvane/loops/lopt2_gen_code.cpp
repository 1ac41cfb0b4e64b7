// Loop code generation (see lopt2.h): the versions' statements back into
// blocks of quadruples, the test chain that picks a version at run time,
// and the blocks installed in the method in place of the loop's old ones.
#include "jit/torvane/loops/lopt2.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {

// ------------------------------------------------------------ quadruples

namespace {

// A count of zero gives nullptr just as a failed allocation does, so callers that treat null as
// failure must either pass at least 1 or deal with the empty case first. The elements are cleared
// bytewise, which suits only types for which all-zero bytes are a valid start.
template <class T>
T* poolArray(w_pool_ctrl* pool, uint32_t n) {
  if (n == 0) return nullptr;
  auto* p = static_cast<T*>(wmem_alloc(pool, n * sizeof(T)));
  if (p) memset(p, 0, n * sizeof(T));
  return p;
}

// The -1 fields are set after the memset because zero would read as a real offset or depth. Code
// that builds a quadruple from nothing starts from this state and then writes just the fields it
// needs.
void freshCattr(codeattribute* c) {
  memset(c, 0, sizeof *c);
  c->bc_offset = -1;
  c->int_in = c->int_out = c->fp_in = c->fp_out = -1;
  c->word[4] = uint32_t(-1);
  c->q.flags = QUAD_FLAGS_FRESH;
}

// The node field stored as the 4-bit sub-operation; `check` names the field
// in the failure report.
void setSubop(codeattribute* c, int32_t value, const char* check = "((dagn)->tgt) <= 0x0f") {
  JIT_CHECK_TEXT(value >= 0 && value <= 0x0f, check);
  // The sub-operation sits in bits 16 to 19 of the operation word. A value of 3 replaces those
  // four bits with 0x30000 and leaves the opcode below and the flags above as they were, so flags
  // may be set before or after this call.
  c->op = (c->op & ~0xF0000u) | (uint32_t(value) << 16);
}

// Spreads a 32-bit value over two 16-bit fields, low half first: 0x12345678 becomes operand 0x5678
// and operand2 0x1234.
void setW3(codeattribute* c, uint32_t value) {
  c->operand = uint16_t(value & 0xFFFF);
  c->operand2 = uint16_t(value >> 16);
}

// Only the two classes that hold the literal in the unit itself count. A source of class
// MC_IdxLITERAL, whose value travels in the quadruple's immediate, gives false, and so does an
// index beyond the node's sources.
bool literalSource(const dagn* d, int k) {
  if (d->nsrc <= k) return false;
  const uint16_t cls = unitClass(d->src[k].u);
  return cls == MC_POS_LITERAL || cls == MC_NEG_LITERAL;
}

// Relies on the invocation opcodes being numbered without a gap from OPC_IINVOKE to OPC_ANYINVOKE;
// an opcode placed between them would be taken for an invocation and get its operands as a list.
bool isInvocation(uint32_t opc) { return opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE; }

}  // namespace

// The target's own next link survives the copy, because the assignment would otherwise replace it
// with the link of the node's unit. A literal kept outside the unit goes to the quadruple's single
// q.imm, so if two operands of one quadruple need it, the one copied last is what remains.
void copy_darg_unit(unit* to, const darg* a, codeattribute* c) {
  unit* next = to->next;
  *to = a->u;
  to->next = next;
  const uint16_t cls = unitClass(a->u);
  if (cls == MC_IdxLITERAL || cls == MC_GENCONST) {
    c->q.imm = a->lit;
    c->q.flags2 |= QUAD_CONSTANT;
  }
}

// The n records come from one allocation and the caller's table receives their addresses in order.
// Callers mostly use the result as a success test and reach the records through the table, which
// must already have room for n entries.
codeattribute* new_lopt2_cattrs(int n, codeattribute** table, methodinformation* minfo) {
  auto* records = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(codeattribute)));
  if (!records) return nullptr;
  for (int k = 0; k < n; ++k) {
    freshCattr(&records[k]);
    table[k] = &records[k];
  }
  return records;
}

// Returns 0 only when the operand chain can't be allocated. The order inside matters: the whole
// quadruple is copied or cleared first, then the common fields are taken from the node, then the
// operands, then the parameters of the operation, and the collected flags are stored at the end.
int gen_quadruple_of_dagn(codeattribute* c, const dagn* d, methodinformation* minfo) {
  const uint32_t opc = d->opc;
  // A node still of its quadruple's operation keeps what the node does not
  // describe (the bytecode offset, stack depths and maps the emitter and
  // the exception dispatch read); the parameters are put back from the node.
  const codeattribute* from = d->cattr;
  // When the opcode has changed, only the bytecode offset and the context are carried over, since
  // the remaining words of the old quadruple would be read with another operation's meaning.
  const bool sameOperation = from && Get_OPC(from->op) == opc;
  if (sameOperation) {
    *c = *from;
  } else {
    freshCattr(c);
    if (from) {
      c->bc_offset = from->bc_offset;
      c->mcontext = from->mcontext;
    }
  }
  // The operation word's flags that no node field describes stay.
  c->op = sameOperation ? from->op : opc;
  c->word[5] = d->qword5;
  c->q.list = d->qlist;
  // This has to come before the operands are copied: copy_darg_unit ORs QUAD_CONSTANT into flags2,
  // and an operand list replaces q.list. Assigning either of them later would wipe that out.
  c->q.flags2 = d->qflags;
  // The mask drops the low two and the top four bits of the layout. The operand form, the 0xF000
  // group and QUAD_REMOVED are then ORed in from what the node says now, so a node whose number of
  // sources has changed doesn't keep its old form.
  uint16_t flags = uint16_t(d->layout & 0x0FFC);
  if (!(d->attr & DAGN_NOT_EXPOSED)) flags |= 0xF000;
  if (d->attr & DAGN_TOP_BIT) c->op |= 0x80000000u;
  if (d->dst) copy_darg_unit(&c->q.destination, d->dst, c);
  // An invocation with one or two sources still gets a list, unlike other operations with as many.
  // Without sources it is marked OPERANDS_NONE and q.list stays as the node gave it.
  const bool invoke = (d->attr & DAGN_INVOKE) != 0 || isInvocation(opc);
  if (d->nsrc == 0) {
    flags |= OPERANDS_NONE;
  } else if (d->nsrc == 1 && !invoke) {
    copy_darg_unit(&c->q.first, &d->src[0], c);
    flags |= OPERANDS_ONE;
  } else if (d->nsrc == 2 && !invoke) {
    copy_darg_unit(&c->q.first, &d->src[0], c);
    copy_darg_unit(&c->q.second, &d->src[1], c);
    flags |= OPERANDS_TWO;
  } else {
    // The list is one array whose units are linked in source order. The link is written after each
    // copy because copy_darg_unit leaves the target's next alone, and here that is still the null
    // from the cleared array.
    auto* chain = poolArray<unit>(minfo->wsid, uint32_t(d->nsrc));
    if (!chain) return 0;
    for (int k = 0; k < d->nsrc; ++k) {
      copy_darg_unit(&chain[k], &d->src[k], c);
      chain[k].next = k + 1 < d->nsrc ? &chain[k + 1] : nullptr;
    }
    c->q.list = chain;
    flags |= OPERANDS_LIST;
  }
  const uint32_t a = d->attr;
  // The fields tgt, imm, opr1, opr2 and aux mean something different for each operation, as do the
  // attribute bits 0x1000000 and up, so an opcode that has parameters needs its own case. Under
  // default just the operands, flags and common fields are written.
  switch (opc) {
    case OPC_OTHERS:
      setSubop(c, d->tgt);
      if (d->tgt == 3) setW3(c, uint32_t(d->imm));
      // The flag goes into the local variable and not into c, because c->q.flags is assigned as a
      // whole after the switch and would lose anything set there directly.
      if (d->tgt == OTHERS_OP_NOP) flags |= QUAD_REMOVED;
      if (d->tgt == 6) {
        c->operand2 = uint16_t(d->imm);
        c->operand = uint16_t(d->opr1);
      }
      break;
    case OPC_IOP2:
      c->operand = uint16_t(d->tgt);
      // Division by a literal gets the 0xF000 group back even if the node is marked
      // DAGN_NOT_EXPOSED. The long, float and double divisions follow the same rule.
      if (d->tgt == SUBOP_DIV && literalSource(d, 1)) flags |= 0xF000;
      if (a & 0x1000000) c->op |= 0x200000;
      if (a & 0x2000000) c->op |= 0x400000;
      break;
    case OPC_IOP1:
      c->operand = uint16_t(d->tgt);
      if (a & 0x1000000) c->op |= 0x200000;
      break;
    case OPC_LOP2: case OPC_LOP15:
      c->operand = uint16_t(d->tgt);
      if (d->tgt == SUBOP_DIV && literalSource(d, 1)) flags |= 0xF000;
      break;
    case OPC_LOP1: case OPC_F2I: case OPC_D2L:
      c->operand = uint16_t(d->tgt);
      break;
    case OPC_FOP2: case OPC_DOP2:
      c->operand = uint16_t(d->tgt);
      if (d->tgt == SUBOP_DIV && literalSource(d, 1)) flags |= 0xF000;
      // Only bit 0 comes from the node. The rest of the word keeps what the copied quadruple had,
      // or zero if the quadruple is fresh.
      c->word[1] = (c->word[1] & ~1u) | ((a & 0x1000000) ? 1u : 0u);
      break;
    case OPC_FOP1: case OPC_DOP1:
      c->operand = uint16_t(d->tgt);
      c->word[1] = (c->word[1] & ~1u) | ((a & 0x1000000) ? 1u : 0u);
      break;
    case OPC_IALOAD: case OPC_IASTORE: case OPC_MONITOR: case OPC_GOTO:
      setSubop(c, d->tgt);
      break;
    case OPC_ICMP1: case OPC_ICMP2: case OPC_LCMP2: case OPC_FCMP2: case OPC_DCMP2: case OPC_ACMP1: case OPC_ACMP2:
    case OPC_LCMP2_JMP:
      c->operand = uint16_t(d->tgt);
      break;
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP:
      c->operand = uint16_t(d->tgt);
      c->operand2 = uint16_t(d->imm);
      break;
    case OPC_NEW: case OPC_CHECKCAST: case OPC_INSTANCEOF: case OPC_NEWARRAY: case OPC_ANEWARRAY:
      c->operand = uint16_t(d->tgt);
      break;
    case OPC_MULTIANEWARRAY:
      c->operand = uint16_t(d->tgt);
      c->operand2 = uint16_t(d->imm);
      break;
    case OPC_SWITCH:
      setSubop(c, d->tgt);
      setW3(c, uint32_t(d->imm));
      // The two switch forms store opr1 and opr2 the other way round: a table switch puts opr1 in
      // word 2 and opr2 in word 1, a lookup switch puts opr1 in word 1 and opr2 in word 2. Another
      // form fails the check.
      if (d->tgt == int32_t(SWITCH_OP_TABLE)) {
        c->word[2] = uint32_t(d->opr1);
        c->word[1] = uint32_t(d->opr2);
      } else if (d->tgt == int32_t(SWITCH_OP_LOOKUP)) {
        c->word[1] = uint32_t(d->opr1);
        c->word[2] = uint32_t(d->opr2);
      } else {
        JIT_CHECK_TEXT(false, "LOPT2_THIS_MUST_NOT_HAPPEN");
      }
      break;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
    case OPC_ANYINVOKE:
      setSubop(c, d->tgt);
      c->operand = uint16_t(d->imm);
      c->word[1] = uint32_t(d->opr1);
      // The low byte comes from the node, while the high byte keeps the copied quadruple's value.
      // With 0x1200 there and an opr2 of 5, operand2 becomes 0x1205.
      c->operand2 = uint16_t((c->operand2 & 0xFF00) | (d->opr2 & 0xFF));
      c->word[4] = uint32_t(d->aux);
      // The method's counters grow with each quadruple generated, so a call that is present in two
      // versions of the loop is counted for both.
      ++minfo->n_invoke;
      if (d->tgt == INVOKE_OP_INTERFACE || d->tgt == INVOKE_OP_INTERFACE_QUICK) ++minfo->n_interface_invoke;
      if (a & 0x1000000) c->op |= 0x8000000;
      break;
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD:
      c->word[1] = uint32_t(d->tgt);
      break;
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC:
      c->operand = uint16_t(d->tgt);
      break;
    case OPC_EADDR:
      JIT_CHECK_TEXT(d->tgt <= 31, "((dagn)->tgt) <= (T_TMASK|T_LMASK)");
      setSubop(c, d->tgt);
      // Two bytes are packed into the low half, opr1 lowest: 0x12 and 0x34 give 0x3412. The upper
      // half of the word is left as it was.
      c->word[1] = (c->word[1] & ~0xFFFFu) | uint32_t(d->opr1 & 0xFF) | (uint32_t(d->opr2 & 0xFF) << 8);
      break;
    case OPC_ELOAD:
      c->operand2 = uint16_t(d->imm);
      break;
    case OPC_ESTORE:
      c->operand2 = uint16_t(d->tgt);
      if (a & 0x1000000) c->op |= 0x100000;
      break;
    case OPC_EALOAD: case OPC_EASTORE:
      JIT_CHECK_TEXT(d->tgt <= 31, "((dagn)->tgt) <= (T_TMASK|T_LMASK)");
      setSubop(c, d->tgt);
      c->operand2 = uint16_t(d->opr2);
      break;
    case OPC_STLD:
      JIT_CHECK_TEXT(d->tgt <= 31, "((dagn)->tgt) <= (T_TMASK|T_LMASK)");
      setSubop(c, d->tgt);
      c->operand = uint16_t(d->imm);
      c->operand2 = uint16_t((c->operand2 & ~1u) | (d->opr1 & 1));
      break;
    case OPC_LDCTABLE:
      c->word[1] = uint32_t(d->tgt);
      setW3(c, uint32_t(d->imm));
      setSubop(c, d->opr1, "((dagn)->opr1) <= 0x0f");
      break;
    case OPC_MEMSET:
      c->word[1] = uint32_t(d->tgt);
      setSubop(c, d->imm, "((dagn)->imm) <= 0x0f");
      break;
    case OPC_NULLCHECK:
      if (a & 0x1000000) c->q.flags2 |= 1;
      break;
    case OPC_SIZECHECK:
      // The destination unit is built here from tgt, with an object type, and so replaces whatever
      // was copied from the node's dst before the switch.
      c->q.destination.tag = uint16_t(TP_OBJECT << 4);
      c->q.destination.data = uint16_t(d->tgt);
      break;
    case OPC_SIZECHECK_RANGE:
      c->word[1] = (c->word[1] & ~0xFFFFu) | uint32_t(d->imm & 0xFF) | (uint32_t(d->tgt & 0xFF) << 8);
      c->q.destination.tag = uint16_t(TP_OBJECT << 4);
      c->q.destination.data = uint16_t(d->opr1);
      break;
    case OPC_XOP2_FIELD: case OPC_XOP2_STATIC: case OPC_XOP2_ARRAY:
      c->operand = uint16_t(d->tgt);
      setSubop(c, d->imm, "((dagn)->imm) <= 0x0f");
      break;
    case OPC_MEMCOPY:
      setSubop(c, d->tgt);
      // The immediate belongs to the operation here and overwrites a literal that an operand may
      // have placed in q.imm.
      c->q.imm = uint32_t(d->imm);
      c->q.flags2 |= QUAD_CONSTANT;
      c->operand = uint16_t(d->opr1);
      if (a & 0x1000000) c->op |= 0x200000;
      if (a & 0x2000000) c->op |= 0x400000;
      if (a & 0x4000000) c->op |= 0x800000;
      break;
    case OPC_CHA_PATCH:
      // The low four bits take tgt and the next four take imm, so 1 and 5 give 0x51.
      // set_jump_targets reads the low four again to decide which successor goes into operand2.
      c->operand = uint16_t((c->operand & ~0xFFu) | uint32_t(d->tgt & 0xF) | (uint32_t(d->imm & 0xF) << 4));
      c->word[2] = uint32_t(d->opr1);
      break;
    case OPC_METHODBLOCKCHECK:
      c->operand = uint16_t(d->tgt);
      c->word[2] = uint32_t(d->imm);
      break;
    case OPC_MTADDRESSCHECK: case OPC_ACMOVE_I: case OPC_ICMOVE_I: case OPC_LCMOVE_I: case OPC_FCMOVE_I:
    case OPC_DCMOVE_I:
      c->operand = uint16_t(d->tgt);
      break;
    case OPC_SYNCENTER: case OPC_SYNCEXIT:
      setSubop(c, d->tgt);
      c->operand2 = uint16_t(d->imm);
      c->operand = uint16_t(d->opr1);
      c->word[1] = uint32_t(d->opr2);
      if (opc == OPC_SYNCENTER && (a & 0x1000000)) c->q.flags2 |= 1;
      break;
    case OPC_CLSINITIALIZE:
      c->q.imm = uint32_t(d->imm);
      if (a & 0x1000000) c->q.flags2 |= 0x10;
      break;
    case OPC_CLSRESOLVE:
      c->q.imm = uint32_t(d->tgt);
      break;
    default:
      break;
  }
  c->q.flags = flags;
  return 1;
}

// Works in two passes over the node's statements, one to count and one to generate. Both skip
// OPC_EXTSEFF and OPC_MERGE, which produce no quadruple; if the two tests ever differ, the table
// is too short or ends in quadruples that were never filled.
int gen_block_code(bbattribute* bb, pdgn* node, vinfo* v, methodinformation* minfo) {
  int n = 0;
  for (const stmt* s = node->stmts; s; s = s->next)
    for (int m = 0; m < s->ndagn; ++m)
      if (s->dagns[m]->opc != OPC_EXTSEFF && s->dagns[m]->opc != OPC_MERGE) ++n;
  auto** table = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(n > 0 ? n : 1) * sizeof(codeattribute*)));
  if (!table || !new_lopt2_cattrs(n > 0 ? n : 1, table, minfo)) return 0;
  if (n == 0) {
    // A node without code still gets one NOP, so that a generated block has a last quadruple to
    // look at. The record came from new_lopt2_cattrs, and just its operation word needs setting.
    table[0]->op = OPC_OTHERS | (OTHERS_OP_NOP << 16);
    bb->code = table;
    bb->n_code = 1;
    return 1;
  }
  int k = 0;
  for (const stmt* s = node->stmts; s; s = s->next)
    for (int m = 0; m < s->ndagn; ++m) {
      const dagn* d = s->dagns[m];
      // The index k moves only for nodes that give code, which keeps the table dense and its
      // length equal to the count from the first pass.
      if (d->opc == OPC_EXTSEFF || d->opc == OPC_MERGE) continue;
      if (!gen_quadruple_of_dagn(table[k++], d, minfo)) return 0;
      // exp and log always mark the block and the loop; float compares and
      // the other one-operand double operations do so where the processor
      // has conditional moves, which their code may use.
      const bool fpCmov = d->opc == OPC_FCMP2 || d->opc == OPC_DCMP2 || d->opc == OPC_FCMP2_JMP ||
                          d->opc == OPC_DCMP2_JMP || d->opc == OPC_DOP1;
      if ((d->opc == OPC_DOP1 && (d->tgt == SUBOP_EXP || d->tgt == SUBOP_LOG)) || (fpCmov && IS_CMOV_SUPPORTED())) {
        bb->attr |= BBATTR_FLAG_1000;
        // The loop is marked only if the version already has its record, which is why
        // gen_version_blocks sets linfo_v before it generates any code.
        if (v->linfo_v) v->linfo_v->attr |= 0x20000;
      }
    }
  bb->code = table;
  bb->n_code = n;
  return 1;
}

// ------------------------------------------------------------ versioning tests

namespace {

// Sub-operations of OPC_IOP2 used by the index test to fold several ranges into one: the minimum
// over the lower bounds, the maximum over the upper ones.
constexpr uint32_t kSubMax = 7, kSubMin = 8;

// The local's number is the low 16 bits of the entry. Entry k must exist, so ensure_tmp_locals
// with at least k + 1 has to have succeeded before.
int tempLocal(const lopt* lo, int k) { return lo->tmp_locals.entries[k] & 0xFFFF; }

// The storage class fills the low four bits of the tag and the type starts at bit 4, the same
// layout literalUnit writes.
void localUnit(unit* u, int local, uint16_t type) {
  u->tag = uint16_t(MC_LOCAL | (type << 4));
  u->data = uint16_t(local);
}

// A literal int operand; one that does not fit the unit's data word goes
// through the quadruple's immediate.
void literalUnit(unit* u, uint32_t magnitude, bool negative, codeattribute* c) {
  // The value comes as a magnitude and a sign. Up to 0xFFFF the sign is expressed by the class;
  // above that the immediate holds the signed value itself, so a negative 70000 is stored as
  // 0xFFFEEE90. The quadruple passed as c must be the one that owns the unit, or the immediate
  // lands where nobody looks for it.
  if (magnitude <= 0xFFFF) {
    u->tag = uint16_t((negative ? MC_NEG_LITERAL : MC_POS_LITERAL) | (TP_INT << 4));
    u->data = uint16_t(magnitude);
    return;
  }
  u->tag = uint16_t(MC_IdxLITERAL | (TP_INT << 4));
  u->data = 0;
  c->q.imm = negative ? 0u - magnitude : magnitude;
  c->q.flags2 |= QUAD_CONSTANT;
}

// One sign bit per term, 32 to a word: term 37 is bit 5 of word 1.
bool negativeTerm(const exp* e, int i) { return ((e->term_neg[i >> 5] >> (i & 31)) & 1) != 0; }

// The quadruple at the cursor, its operation set, the cursor moved on.
codeattribute* emit(codeattribute*** cursor, uint32_t op, uint16_t form) {
  // Only the operation word and q.flags are written. That matters because the generators below
  // fill in the operands of a quadruple before it is emitted, through a pointer taken ahead of the
  // cursor; its units, q.imm and QUAD_CONSTANT in flags2 must survive this call.
  codeattribute* c = **cursor;
  ++*cursor;
  c->op = op;
  c->q.flags = uint16_t(QUAD_FLAGS_FRESH | form);
  return c;
}

}  // namespace

// Must return exactly the number of quadruples gen_term_code emits for the same arguments, since
// the generators use it to find the quadruple that will consume the result. Constants and plain
// locals cost nothing because they become operands; a product of two locals costs 2, a move and an
// operation, and 3 if negated.
int term_code_count(const term* t, int negate) {
  switch (t->kind) {
    case TERM_CONST: return 0;
    case TERM_DEF: return negate ? 1 : 0;
    case TERM_OPR: {
      int n = 0;
      for (uint32_t i = 0; i < t->nexp; ++i) n += exp_code_count(t->exps[i]) + 1;
      return n + (negate ? 1 : 0);
    }
    default:
      JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
      return 0;
  }
}

int exp_code_count(const exp* e) {
  JIT_CHECK(e->term_neg != nullptr && e->n_term > 0);
  // A single term is passed straight through without a move, so a lone local costs 0 and a negated
  // one costs 1.
  if (e->n_term == 1) return term_code_count(e->terms[0], negativeTerm(e, 0));
  int n = 0;
  // Only the first term pays for its sign with a negation; a later negative term becomes a
  // subtraction. So a - b + 5 takes 3 quadruples (move, subtract, add), and -a + b also takes 3
  // (negate, move, add).
  for (int i = 0; i < e->n_term; ++i) n += term_code_count(e->terms[i], i == 0 && negativeTerm(e, 0)) + 1;
  return n;
}

int gen_term_code(const term* t, int negate, codeattribute*** cursor, int depth, unit* result, lopt* lo) {
  // The quadruple whose operand `result` is: the one the code ends before.
  codeattribute* consumer = (*cursor)[term_code_count(t, negate)];
  // On return the cursor has advanced by term_code_count and stands at the consumer, whose operand
  // has been filled in. The table therefore needs at least one quadruple after the term's code.
  // The depth is the index of the first temporary this call may use; those below it hold values
  // still needed by callers. A return of 0 means that no temporary could be had.
  if (t->kind == TERM_CONST) {
    literalUnit(result, t->cnst, negate != 0, consumer);
    return 1;
  }
  // The term is generated without its sign, straight into the operand of the negation that follows
  // it. The inner code starts at depth + 1, so a negated product is built in temporary depth + 1
  // and its negative goes to temporary depth, which the consumer then reads.
  if (negate && (t->kind == TERM_DEF || t->kind == TERM_OPR)) {
    if (!ensure_tmp_locals(lo, depth + 1)) return 0;
    const int inner = term_code_count(t, 0);
    codeattribute* neg = (*cursor)[inner];
    if (!gen_term_code(t, 0, cursor, depth + 1, &neg->q.first, lo)) return 0;
    emit(cursor, OPC_IOP1, OPERANDS_ONE)->operand = SUBOP_NEG;
    localUnit(&neg->q.destination, tempLocal(lo, depth), TP_INT);
    localUnit(result, tempLocal(lo, depth), TP_INT);
    return 1;
  }
  // A defined term already lives in the local numbered idx, so it needs no code and no temporary.
  if (t->kind == TERM_DEF) {
    localUnit(result, int(t->idx), TP_INT);
    return 1;
  }
  JIT_CHECK(t->kind == TERM_OPR);  // LOPT2_THIS_MUST_NOT_HAPPEN
  if (!ensure_tmp_locals(lo, depth + 1)) return 0;
  const int tmp = tempLocal(lo, depth);
  // The temporary gathers the operands from left to right: for two operands x and y it is tmp = x,
  // then tmp = tmp opr y. Operands are generated at depth + 1 so that they can't overwrite tmp,
  // and the order must stay as it is for operations that don't commute.
  for (uint32_t i = 0; i < t->nexp; ++i) {
    codeattribute* combine = (*cursor)[exp_code_count(t->exps[i])];
    if (!gen_exp_code(t->exps[i], cursor, depth + 1, i == 0 ? &combine->q.first : &combine->q.second, lo)) return 0;
    if (i == 0) {
      emit(cursor, OPC_IMOVE, OPERANDS_ONE);
    } else {
      // With tmp as the first operand, at most the second can be a literal, so the quadruple's
      // single immediate is enough.
      emit(cursor, OPC_IOP2, OPERANDS_TWO)->operand = uint16_t(t->opr);
      localUnit(&combine->q.first, tmp, TP_INT);
    }
    localUnit(&combine->q.destination, tmp, TP_INT);
  }
  localUnit(result, tmp, TP_INT);
  return 1;
}

int gen_exp_code(const exp* e, codeattribute*** cursor, int depth, unit* result, lopt* lo) {
  JIT_CHECK(e->term_neg != nullptr && e->n_term > 0);  // (((exp)->term_neg)) != NULL && (((exp)->n_term)) > (0)
  // A single term hands its result directly to the consumer and uses no temporary at this level,
  // which has to agree with the count exp_code_count gives.
  if (e->n_term == 1) return gen_term_code(e->terms[0], negativeTerm(e, 0), cursor, depth, result, lo);
  if (!ensure_tmp_locals(lo, depth + 1)) return 0;
  const int tmp = tempLocal(lo, depth);
  for (int i = 0; i < e->n_term; ++i) {
    // The sign is passed down for the first term only. For later ones it is expressed by the
    // choice between SUBOP_SUB and SUBOP_ADD, and the same value must go into the count and into
    // the generation, or combine points at the wrong quadruple.
    const int sign = i == 0 && negativeTerm(e, 0);
    codeattribute* combine = (*cursor)[term_code_count(e->terms[i], sign)];
    if (!gen_term_code(e->terms[i], sign, cursor, depth + 1, i == 0 ? &combine->q.first : &combine->q.second, lo))
      return 0;
    if (i == 0) {
      emit(cursor, OPC_IMOVE, OPERANDS_ONE);
    } else {
      // For a - b + 5 the sequence is tmp = a, tmp = tmp - b, tmp = tmp + 5. The literal 5 appears
      // as a positive one in the second operand.
      emit(cursor, OPC_IOP2, OPERANDS_TWO)->operand = negativeTerm(e, i) ? SUBOP_SUB : SUBOP_ADD;
      localUnit(&combine->q.first, tmp, TP_INT);
    }
    localUnit(&combine->q.destination, tmp, TP_INT);
  }
  localUnit(result, tmp, TP_INT);
  return 1;
}

namespace {

// A test block of n fresh quadruples in the method's own context.
bbattribute* newTestBlock(int n, methodinformation* minfo) {
  auto* bb = poolArray<bbattribute>(minfo->wsid, 1);
  auto** table = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(codeattribute*)));
  if (!bb || !table || !new_lopt2_cattrs(n, table, minfo)) return nullptr;
  bb->code = table;
  bb->n_code = n;
  // Region 0 would be a valid number, so the cleared block is set to none here. gen_loop_code
  // later gives the test blocks the try region of the old loop's entry.
  bb->try_region_no = -1;
  return bb;
}

// The blocks of one test, before their successors are known.
int testBlocks(vtest* t, lopt* lo, bbattribute** out, int room) {
  // Returns the number of blocks written to out, or -1 on failure. Each block ends in a compare
  // that jumps when the test fails; falling through means that this part holds and leads to the
  // test's next block. genTest wires the successors on that convention, so a new kind of test must
  // keep to it.
  methodinformation* minfo = lo->minfo;
  int n = 0;
  auto block = [&](int quads) -> bbattribute* {
    // The room was computed by roomOfTest, which has to grow along with any kind that makes more
    // blocks.
    JIT_CHECK(n < room);
    bbattribute* bb = newTestBlock(quads, minfo);
    if (bb) out[n++] = bb;
    return bb;
  };
  switch (t->vt_kind & 7) {
    case VT_TRUE: {
      bbattribute* bb = block(1);
      if (!bb) return -1;
      codeattribute* c = bb->code[0];
      c->op = OPC_ICMP1;
      c->operand = JMP_NE;
      c->q.flags = uint16_t(QUAD_FLAGS_FRESH | OPERANDS_ONE);
      literalUnit(&c->q.first, 0, false, c);
      break;
    }
    case VT_IDX: {
      JIT_CHECK(t->ranges != nullptr);  // itlist_vtest (vtest)
      // Temporary 0 holds the array's length, 1 the smallest lower bound and 2 the largest upper
      // bound. The bounds' own code starts at depth 3 so that it doesn't disturb them.
      if (!ensure_tmp_locals(lo, 3)) return -1;
      int quads = 2;
      // A range costs the code of both bounds plus one quadruple each to fold them in; the 2 at
      // the start are the length and the compare. Two ranges between plain locals take 2 + 2 * 2 =
      // 6 quadruples.
      for (const itlist* r = t->ranges; r; r = r->next) quads += exp_code_count(r->ini) + exp_code_count(r->len) + 2;
      bbattribute* bb = block(quads);
      bbattribute* low = bb ? block(1) : nullptr;
      if (!low) return -1;
      codeattribute** cursor = bb->code;
      for (const itlist* r = t->ranges; r; r = r->next) {
        // The first range initialises the two temporaries by moves, and later ones are folded in
        // with minimum and maximum. For ranges 0 to 9 and 1 to 12 the temporaries end up as 0 and
        // 12.
        const bool first = r == t->ranges;
        for (int side = 0; side < 2; ++side) {
          const exp* e = side == 0 ? r->ini : r->len;
          const int tmp = tempLocal(lo, side == 0 ? 1 : 2);
          codeattribute* combine = cursor[exp_code_count(e)];
          if (!gen_exp_code(e, &cursor, 3, first ? &combine->q.first : &combine->q.second, lo)) return -1;
          if (first) {
            emit(&cursor, OPC_IMOVE, OPERANDS_ONE);
          } else {
            emit(&cursor, OPC_IOP2, OPERANDS_TWO)->operand = uint16_t(side == 0 ? kSubMin : kSubMax);
            localUnit(&combine->q.first, tmp, TP_INT);
          }
          localUnit(&combine->q.destination, tmp, TP_INT);
        }
      }
      codeattribute* length = emit(&cursor, OPC_ARRAYLENGTH, OPERANDS_ONE);
      localUnit(&length->q.first, t->base, TP_OBJECT);
      localUnit(&length->q.destination, tempLocal(lo, 0), TP_INT);
      codeattribute* cmp = emit(&cursor, OPC_ICMP2, OPERANDS_TWO);
      // Confirms that the counting and the generation agree: the compare must land on the block's
      // last quadruple, where genTest and set_jump_targets look for the branch.
      JIT_CHECK(cmp == bb->code[bb->n_code - 1]);  // cattr == catbl_bbattr (bb) + n_code - 1
      // The upper bound is the highest index itself and not one past it, so the length must be
      // greater: with a bound of 9, length 10 goes on and length 9 jumps to the failing side.
      cmp->operand = JMP_LE;
      localUnit(&cmp->q.first, tempLocal(lo, 0), TP_INT);
      localUnit(&cmp->q.second, tempLocal(lo, 2), TP_INT);
      // The second block rejects a smallest index below zero. It needs a block of its own because
      // a block holds just one branch, its last quadruple.
      codeattribute* below = low->code[0];
      below->op = OPC_ICMP2;
      below->operand = JMP_LT;
      below->q.flags = uint16_t(QUAD_FLAGS_FRESH | OPERANDS_TWO);
      localUnit(&below->q.first, tempLocal(lo, 1), TP_INT);
      literalUnit(&below->q.second, 0, false, below);
      break;
    }
    case VT_VNULL: {
      const term* def = t->def;
      const dagn* load = nullptr;
      if (def && def->kind == TERM_DEF) {
        if (def->def->opc == OPC_AGETSTATIC)
          load = def->def;
        else
          JIT_CHECK(def->def->opc == OPC_EXTDEF);  // LOPT2_NOT_YET_IMPLEMENTED
      } else {
        JIT_CHECK(!def || def->kind != TERM_OPR);  // LOPT2_THIS_MUST_NOT_HAPPEN
      }
      // A reference that comes from a static field is loaded into the base local first, then
      // compared; otherwise the local is compared as it is and the block has one quadruple.
      bbattribute* bb = block(load ? 2 : 1);
      if (!bb) return -1;
      codeattribute** cursor = bb->code;
      if (load) {
        if (!ensure_tmp_locals(lo, 1)) return -1;
        // The field is described by the node, while the bytecode offset and the immediate come
        // from its earlier quadruple if there is one. Without it the fresh -1 offset stays.
        codeattribute* c = emit(&cursor, OPC_AGETSTATIC, OPERANDS_NONE);
        c->operand = uint16_t(load->tgt);
        c->word[5] = load->qword5;
        c->q.list = load->qlist;
        c->q.flags2 = load->qflags;
        if (load->cattr) {
          c->bc_offset = load->cattr->bc_offset;
          c->q.imm = load->cattr->q.imm;
        }
        localUnit(&c->q.destination, t->base, TP_OBJECT);
      }
      codeattribute* cmp = emit(&cursor, OPC_ACMP1, OPERANDS_ONE);
      cmp->operand = JMP_EQ;
      localUnit(&cmp->q.first, t->base, TP_OBJECT);
      break;
    }
    case VT_ANULL:
      for (const ic* item = t->cache; item; item = item->next) {
        const uint32_t kind = item->ic_kind & 7;
        if (kind == 1 || kind == 2) {
          // Two more than the index needs: the load and the null compare. An index held in a local
          // gives a block of two, the same size as for a field.
          bbattribute* bb = block(exp_code_count(item->index) + 2);
          if (!bb) return -1;
          codeattribute** cursor = bb->code;
          codeattribute* load = cursor[exp_code_count(item->index)];
          // Depth 0 is allowed because no temporary is in use across these blocks; what they load
          // goes to the local of the cache entry.
          if (!gen_exp_code(item->index, &cursor, 0, &load->q.second, lo)) return -1;
          emit(&cursor, OPC_AALOAD, OPERANDS_TWO);
          localUnit(&load->q.first, t->base, TP_OBJECT);
          localUnit(&load->q.destination, item->local, TP_OBJECT);
        } else if (kind == 3) {
          bbattribute* bb = block(2);
          if (!bb) return -1;
          codeattribute** cursor = bb->code;
          codeattribute* load = emit(&cursor, OPC_AGETFIELD, OPERANDS_ONE);
          load->word[1] = uint32_t(item->key);
          load->word[5] = item->key2;
          load->q.list = static_cast<unit*>(item->key3);
          localUnit(&load->q.first, t->base, TP_OBJECT);
          localUnit(&load->q.destination, item->local, TP_OBJECT);
        } else {
          JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
        }
        // The compare is written directly, for rows and fields alike, into the block just made. It
        // reads the local that the load before it has filled, and a null reference takes the jump.
        bbattribute* bb = out[n - 1];
        codeattribute* cmp = bb->code[bb->n_code - 1];
        cmp->op = OPC_ACMP1;
        cmp->operand = JMP_EQ;
        cmp->q.flags = uint16_t(QUAD_FLAGS_FRESH | OPERANDS_ONE);
        localUnit(&cmp->q.first, item->local, TP_OBJECT);
      }
      JIT_CHECK(n > 0);  // n_bb > 0
      break;
    case VT_ALIAS:
      // One block per other array: the base is compared with each local in turn, and the first
      // equal pair jumps to the failing side, so the chain is passed only if the base differs from
      // them all.
      for (const alias_ent* e = t->aliases; e; e = e->next) {
        bbattribute* bb = block(1);
        if (!bb) return -1;
        codeattribute* cmp = bb->code[0];
        cmp->op = OPC_ACMP2;
        cmp->operand = JMP_EQ;
        cmp->q.flags = uint16_t(QUAD_FLAGS_FRESH | OPERANDS_TWO);
        localUnit(&cmp->q.first, t->base, TP_OBJECT);
        localUnit(&cmp->q.second, e->local, TP_OBJECT);
      }
      JIT_CHECK(n > 0);  // n_bb > 0
      break;
    default:
      JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
      return -1;
  }
  return n;
}

// An upper bound on what testBlocks makes, not the exact number: for null and alias tests it is
// one more than the entries in their list.
int roomOfTest(const vtest* t) {
  int n = 1;
  if ((t->vt_kind & 7) == VT_IDX) n = 2;
  if ((t->vt_kind & 7) == VT_ANULL)
    for (const ic* c = t->cache; c; c = c->next) ++n;
  if ((t->vt_kind & 7) == VT_ALIAS)
    for (const alias_ent* e = t->aliases; e; e = e->next) ++n;
  return n;
}

// Where an edge of the test chain leads: to the next test if there is one, otherwise to the
// version chosen. Both must have their blocks by now, since a null result fails the check in
// genTest.
bbattribute* firstBlockOf(const vtest* t, const vinfo* v) {
  if (t) return t->nbb_vtest > 0 ? t->bbtbl_vtest[0] : nullptr;
  return v && v->nbb > 0 ? v->bbtbl[0] : nullptr;
}

// Adds without looking for duplicates. When full, the table is copied into one with 8 more
// entries, so a pointer to level->pre taken before the call may be out of date afterwards.
int appendPre(loopattribute* level, bbattribute* bb, methodinformation* minfo) {
  if (level->n_pre >= level->pre_size) {
    const int32_t size = level->pre_size + 8;
    auto* table = static_cast<bbattribute**>(wmem_alloc(minfo->wsid, uint32_t(size) * sizeof(bbattribute*)));
    if (!table) return 0;
    if (level->n_pre) memcpy(table, level->pre, uint32_t(level->n_pre) * sizeof(bbattribute*));
    level->pre = table;
    level->pre_size = size;
  }
  level->pre[level->n_pre++] = bb;
  return 1;
}

int genTest(vtest* t, lopt* lo) {
  if (!t) return 1;
  // A block count above zero marks the test as done, so a test reached along two paths of the
  // chain is generated once and shared.
  if (t->nbb_vtest > 0) return 1;
  // Both following tests are generated first because the successors below need their first blocks.
  if (!genTest(t->t_vtest, lo) || !genTest(t->f_vtest, lo)) return 0;
  methodinformation* minfo = lo->minfo;
  const int room = roomOfTest(t);
  t->bbtbl_vtest = static_cast<bbattribute**>(wmem_alloc(minfo->wsid_local, uint32_t(room) * sizeof(bbattribute*)));
  t->succ_vtest = static_cast<bbattribute***>(wmem_alloc(minfo->wsid_local, uint32_t(room) * sizeof(bbattribute**)));
  if (!t->bbtbl_vtest || !t->succ_vtest) return 0;
  const int n = testBlocks(t, lo, t->bbtbl_vtest, room);
  if (n < 0) return 0;
  t->nbb_vtest = n;
  for (int k = 0; k < n; ++k) {
    bbattribute* bb = t->bbtbl_vtest[k];
    auto** succ = poolArray<bbattribute*>(minfo->wsid_local, 2);
    if (!succ) return 0;
    t->succ_vtest[k] = succ;
    // Slot 0 is the fall-through path: the test's next block, or after the last one whatever
    // follows success. Slot 1 is the jump on failure. set_jump_targets depends on this order.
    succ[0] = k + 1 < n ? t->bbtbl_vtest[k + 1] : firstBlockOf(t->t_vtest, t->t_vinfo);
    bb->n_fwd_entry = 1;
    const codeattribute* last = bb->code[bb->n_code - 1];
    if (opc_attr_table[Get_OPC(last->op)] & QATTR_BRANCH) {
      succ[1] = firstBlockOf(t->f_vtest, t->f_vinfo);
      bb->n_fwd_entry = 2;
      // The version chosen on failure is entered from this block, so the block is recorded as one
      // of the entry sources of its outermost level. This is done only when no further test lies
      // in between.
      if (!t->f_vtest && t->f_vinfo && t->f_vinfo->linfo_v &&
          !appendPre(t->f_vinfo->linfo_v->outer, bb, minfo))
        return 0;
    }
    JIT_CHECK(succ[0] && (bb->n_fwd_entry == 1 || succ[1]));
  }
  return 1;
}

}  // namespace

// Runs after gen_version_blocks, as the last tests point at the versions' first blocks. The root's
// blocks get the lowest new numbers if it leads the list, which is how entries into the old loop
// come to reach it first.
int gen_vtest_blocks(lopt* lo) {
  vtest* root = lo->vtests;
  return genTest(root, lo);
}

// ------------------------------------------------------------ versions and installation

namespace {

// Block flags a regenerated block keeps from the block it stands for: the
// try range it lies in and what the later passes read of its code.
constexpr uint32_t kKeptBlockFlags =
    BBATTR_IN_TRY | BBATTR_SET_TRY_REGION_NO | BBATTR_HAS_ARRAY_ACCESS | BBATTR_FLAG_1000;
constexpr uint32_t BBATTR_NOT_FALL_THROUGH_TARGET = 0x10000000;
constexpr uint32_t LOOPINFO_VERSION = 0x8;
constexpr uint32_t LOOPINFO_ORIGINAL_VERSION = 0x100000;
constexpr uint32_t MATTR_SEVERAL_VERSIONS = 0x2000;

bool inBlocks(const bbattribute* bb, bbattribute* const* table, int n) {
  for (int k = 0; k < n; ++k)
    if (table[k] == bb) return true;
  return false;
}

// The loop record's level of the block's nest index.
loopattribute* levelOf(loopinformation* loop, int nest) {
  return loop && nest >= 0 ? loop_attribute_of_level(loop, nest) : nullptr;
}

}  // namespace

// Several versions may have nodes that stand for the same block, so each gets a separate record.
// What belongs to one place in the method, such as the number, edges, code, loop membership and
// analysis results, is reset after the copy; otherwise versions would share tables with the old
// block.
bbattribute* new_bbattr_of_pdgn(const pdgn* n, methodinformation* minfo) {
  auto* bb = poolArray<bbattribute>(minfo->wsid, 1);
  if (!bb) return nullptr;
  bb->try_region_no = -1;
  if (const bbattribute* from = n->bb) {
    // What the stack mapping and the try ranges gave the block comes along.
    *bb = *from;
    bb->attr = from->attr & kKeptBlockFlags;
    bb->attr2 = 0;
    // The number is assigned by gen_loop_code; until then edges are kept as pointers in bb_succ.
    bb->bb_id = -1;
    bb->n_bwd_entry = bb->n_fwd_entry = 0;
    bb->fwd_entry = nullptr;
    bb->n_code = 0;
    bb->code = nullptr;
    bb->loop_id = 0;
    bb->nest_level = 0;
    bb->entry_live_locals = bb->exit_live_locals = bb->reached_locals = nullptr;
    bb->calldom_in = bb->calldom_out = nullptr;
    bb->bb_meantime_tbl = nullptr;
    bb->nonnull_out = 0;
    bb->reg_info = nullptr;
    bb->reg_info_word2 = nullptr;
    bb->entry_color_locals = nullptr;
    bb->compact_locals = nullptr;
  }
  bb->mcontext = n->mb;
  if (n->attr & 0x1) bb->attr |= BBATTR_FLAG_8000000;
  if (n->attr & 0x2) bb->attr2 |= 0x80;
  if (n->attr & 0x8) bb->attr2 |= BBATTR2_CHA_PATCH;
  if (n->attr & 0x10) bb->attr2 |= BBATTR2_GUARDED_ENTRY;
  if (n->attr & 0x20) bb->attr2 |= BBATTR2_RARE;
  return bb;
}

int gen_version_blocks(vinfo* v, loopinformation* old, methodinformation* minfo, lopt*, FILE*) {
  // Node ids index blockOf and indexOf, so they must lie below n_pdgn. These tables and bb_succ
  // come from wsid_local, while what hangs from the installed blocks and loop records comes from
  // wsid.
  const uint32_t nodes = uint32_t(v->n_pdgn);
  v->bbtbl = poolArray<bbattribute*>(minfo->wsid_local, nodes);
  v->bb_succ = poolArray<bbattribute**>(minfo->wsid_local, nodes);
  auto** blockOf = poolArray<bbattribute*>(minfo->wsid_local, nodes);
  auto* indexOf = poolArray<int32_t>(minfo->wsid_local, nodes);
  if (!v->bbtbl || !v->bb_succ || !blockOf || !indexOf) return 0;
  v->nbb = 0;
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    // The version's entry node is not turned into a block. Its slot in blockOf stays null, which
    // the code below uses to leave it out, while its slot in indexOf is 0 like that of the first
    // block and can't be used to tell it apart.
    if (node == v->entry) continue;
    bbattribute* bb = new_bbattr_of_pdgn(node, minfo);
    if (!bb) return 0;
    JIT_CHECK(node->id >= 0 && uint32_t(node->id) < nodes);
    indexOf[node->id] = v->nbb;
    blockOf[node->id] = bb;
    v->bbtbl[v->nbb++] = bb;
  }
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    if (node == v->entry) continue;
    bbattribute* bb = blockOf[node->id];
    int count = 0;
    for (const pdgl* l = node->cf_succ; l; l = l->next) ++count;
    if (count == 0) continue;
    auto** succ = poolArray<bbattribute*>(minfo->wsid_local, uint32_t(count));
    if (!succ) return 0;
    v->bb_succ[indexOf[node->id]] = succ;
    // Successors are placed by label and not by their order in the list: a list with labels 1 and
    // 0 still puts label 0 in slot 0. The slots must be dense because set_jump_targets reads them
    // by position.
    for (int slot = 0; slot < count; ++slot) {
      const pdgl* l = node->cf_succ;
      while (l && l->label != slot) l = l->next;
      JIT_CHECK(l != nullptr);  // every successor label is there
      // An edge that leaves the loop points at the method's existing block; any other points at
      // the copy made for this version.
      succ[slot] = (l->attr & PDGL_EXIT) ? l->exit_bb : blockOf[l->node->id];
      JIT_CHECK(succ[slot] != nullptr);
      ++bb->n_fwd_entry;
    }
  }
  auto* linfo = poolArray<loopinformation>(minfo->wsid, 1);
  auto** levels = poolArray<loopattribute*>(minfo->wsid, uint32_t(v->depth > 0 ? v->depth : 1));
  if (!linfo || !levels) return 0;
  linfo->outside = old->outside;
  linfo->short_life_lvar_bot = old->short_life_lvar_bot;
  JIT_CHECK(v->depth > 0 && v->itvl_btm_up);
  // Levels name their top, entry, bottom and exit blocks by their index in
  // the version until the blocks get numbers.
  for (int i = 0; i < v->depth; ++i) {
    const itvl* iv = v->itvl_btm_up[i];
    // Intervals run from the innermost to the outermost, and the levels table keeps that order, so
    // index 0 is the innermost loop.
    const bool outermost = i == v->depth - 1;
    auto* level = poolArray<loopattribute>(minfo->wsid, 1);
    if (!level) return 0;
    level->nest_level = int16_t(iv->level);
    bbattribute* entry = nullptr;
    if (outermost) {
      const pdgl* first = v->entry->cf_succ;
      JIT_CHECK(first && !first->next);  // cf_succ_pdgn (entry_vinfo (vinfo)) && !next_pdgl (cf_succ_pdgn (entry_vinfo (vinfo)))
      entry = blockOf[first->node->id];
      level->ent = indexOf[first->node->id];
    } else {
      entry = blockOf[iv->ent->id];
      level->ent = indexOf[iv->ent->id];
    }
    level->bwd = blockOf[iv->hdr->id];
    // The region of every level spans the whole version, not just the level's own blocks.
    level->top = 0;
    level->bot = v->nbb - 1;
    // For inner levels all predecessors of the header are recorded, for the outermost one just
    // those along back edges. Its entries from outside aren't blocks of the version and are added
    // later by genTest and redirect_loop_entries.
    for (const pdgl* l = iv->hdr->cf_pred; l; l = l->next)
      if ((!outermost || (l->attr & PDGL_BACK_EDGE)) && blockOf[l->node->id] &&
          !appendPre(level, blockOf[l->node->id], minfo))
        return 0;
    int exits = 0;
    for (const node_cell* c = iv->exits; c; c = c->next) ++exits;
    // Each level has the count, but only the outermost one gets the table of exit blocks. Code
    // that walks the exits has to check the table too, or keep to the outermost level.
    level->n_loop_exit_bb = exits;
    if (outermost && exits > 0) {
      level->loop_exit_bb = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(exits) * 4));
      if (!level->loop_exit_bb) return 0;
      int e = 0;
      for (const node_cell* c = iv->exits; c; c = c->next)
        level->loop_exit_bb[e++] = indexOf[static_cast<const pdgn*>(c->node)->id];
    }
    // The outermost level takes in every node of the version other than the entry, even one
    // outside the strongly connected component; inner levels take just their component.
    pdgn* const* members = outermost ? v->cfgn_rpo : iv->cfgn_scc;
    const int nmembers = outermost ? v->n_cfgn : iv->n_cfgn_scc;
    level->bb_table_size = nmembers;
    level->bb = poolArray<bbattribute*>(minfo->wsid, uint32_t(nmembers > 0 ? nmembers : 1));
    if (!level->bb) return 0;
    for (int m = 0; m < nmembers; ++m)
      if (members[m] != v->entry && blockOf[members[m]->id]) level->bb[level->n_bb++] = blockOf[members[m]->id];
    for (int m = 0; m < level->n_bb; ++m) level->bb[m]->attr |= BBATTR_WITHIN_LOOP;
    for (int m = 0; m < iv->n_cfgn_scc; ++m) {
      bbattribute* bb = iv->cfgn_scc[m] ? blockOf[iv->cfgn_scc[m]->id] : nullptr;
      if (!bb) continue;
      if (iv->level < v->depth - 1) bb->attr |= BBATTR_WITHIN_INNER_LOOP;
      if (iv->level == 0) bb->attr |= BBATTR_WITHIN_INNERMOST_LOOP;
    }
    entry->attr |= BBATTR_LOOP_ENTRY_POINT;
    v->bbtbl[0]->attr |= BBATTR_LOOP_REGION_TOP;
    v->bbtbl[v->nbb - 1]->attr |= BBATTR_LOOP_REGION_BOTTOM;
    level->bwd->attr |= BBATTR_FLAG_400000;
    for (const node_cell* c = iv->exits; c; c = c->next) {
      bbattribute* bb = blockOf[static_cast<const pdgn*>(c->node)->id];
      bb->attr |= BBATTR_LOOP_EXIT_POINT;
      if (iv->level == 0) bb->attr |= BBATTR_LOOP_INNERMOST_EXIT_POINT;
    }
    if (iv->level == 0) entry->attr |= BBATTR_LOOP_INNERMOST_ENTRY_POINT;
    levels[i] = level;
  }
  linfo->nest_level = v->depth;
  linfo->inner = levels;
  linfo->outer = levels[v->depth - 1];
  v->linfo_v = linfo;
  // Goes from the outermost level inwards so that the deepest level is written last: a block in
  // levels 1 and 0 first gets 1 and ends with 0.
  for (int i = linfo->nest_level - 1; i >= 0; --i)
    for (int m = 0; m < levels[i]->n_bb; ++m) levels[i]->bb[m]->nest_level = int16_t(i);
  // Code is generated last because gen_block_code marks the loop record through v->linfo_v.
  for (int k = 0; k < v->n_cfgn; ++k) {
    pdgn* node = v->cfgn_rpo[k];
    if (node != v->entry && !gen_block_code(blockOf[node->id], node, v, minfo)) return 0;
  }
  return 1;
}

void set_jump_targets(bbattribute* bb, methodinformation*) {
  // Reads the successors by number, so it may run only once fwd_entry holds final block numbers,
  // and it has to run again for a block whose edges are changed, as redirect_loop_entries does.
  if (bb->n_code == 0) return;
  codeattribute* last = bb->code[bb->n_code - 1];
  switch (Get_OPC(last->op)) {
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2: case OPC_JSR: case OPC_FCMP2_JMP:
    case OPC_DCMP2_JMP: case OPC_LCMP2_JMP: case OPC_METHODBLOCKCHECK: case OPC_MTADDRESSCHECK:
      JIT_CHECK(bb->n_fwd_entry >= 2);
      // The jump target is always slot 1 for a conditional operation, slot 0 being the
      // fall-through path. OPC_GOTO has no fall-through and takes slot 0.
      last->word[1] = uint32_t(bb->fwd_entry[1]);
      break;
    case OPC_GOTO:
      JIT_CHECK(bb->n_fwd_entry >= 1);
      last->word[1] = uint32_t(bb->fwd_entry[0]);
      break;
    case OPC_CHA_PATCH: {
      JIT_CHECK(bb->n_fwd_entry >= 2);
      last->word[1] = uint32_t(bb->fwd_entry[1]);
      // The jump target is the same for both kinds; what differs is the second block number, kept
      // in the 16 bits of operand2: slot 1 for the fall path, slot 0 for the jump path.
      const uint32_t kind = last->operand & 0xF;
      if (kind == CHAPATCH_OP_FALL_PATH)
        last->operand2 = uint16_t(bb->fwd_entry[1]);
      else if (kind == CHAPATCH_OP_JUMP_PATH)
        last->operand2 = uint16_t(bb->fwd_entry[0]);
      else
        JIT_CHECK(!"LOPT2_THIS_MUST_NOT_HAPPEN");
      break;
    }
    default:
      break;
  }
}

int redirect_loop_entries(loopattribute* old, loopattribute* first, bbattribute* firstBlock, methodinformation* minfo) {
  // The old blocks are marked first so that the loop below passes them over. Their edges back to
  // the old entry must not be turned towards the new code.
  for (int k = 0; k < old->n_bb; ++k) old->bb[k]->attr |= BBATTR_UNREACHABLE_CODE;
  bbattribute* oldEntry = minfo->bb_table[old->ent];
  // Stops before the last block, the terminal one. Its fwd_entry lists predecessors, with
  // n_bwd_entry as the length, and must not be treated as successors.
  for (int b = 0; b < minfo->n_bb - 1; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    bool redirected = false;
    for (int e = 0; e < bb->n_fwd_entry; ++e)
      if (bb->fwd_entry[e] == old->ent) {
        bb->fwd_entry[e] = firstBlock->bb_id;
        // Counts are kept per edge: a block with both successors at the old entry moves two of
        // them. Block 0 has its edge changed too, but is neither listed as an entry source nor
        // given a new jump target.
        ++firstBlock->n_bwd_entry;
        --oldEntry->n_bwd_entry;
        redirected = true;
        if (b != 0 && !appendPre(first, bb, minfo)) return 0;
      }
    if (redirected && b != 0) set_jump_targets(bb, minfo);
  }
  bbattribute* terminal = minfo->bb_table[minfo->n_bb - 1];
  if (terminal->n_bwd_entry > 0) {
    // Compacts the terminal block's predecessor list in place, leaving out the old loop's blocks
    // and keeping the order of the rest.
    int kept = 0;
    for (int k = 0; k < terminal->n_bwd_entry; ++k) {
      const int32_t p = terminal->fwd_entry[k];
      if (p >= 0 && p < minfo->n_bb && inBlocks(minfo->bb_table[p], old->bb, old->n_bb)) continue;
      terminal->fwd_entry[kept++] = p;
    }
    terminal->n_bwd_entry = kept;
  }
  // The old blocks' edges out of the loop are gone: their targets count one
  // predecessor less each.
  for (int k = 0; k < old->n_bb; ++k) {
    bbattribute* bb = old->bb[k];
    for (int e = 0; e < bb->n_fwd_entry; ++e) {
      const int32_t s = bb->fwd_entry[e];
      // Block 0 and the terminal block are passed over; the terminal's count was already corrected
      // along with its list.
      if (s <= 0 || s >= minfo->n_bb - 1) continue;
      bbattribute* to = minfo->bb_table[s];
      if (!inBlocks(to, old->bb, old->n_bb) && to->n_bwd_entry > 0) --to->n_bwd_entry;
    }
    // Balances gen_loop_code, which has added the code of the new blocks to the same total.
    minfo->n_code -= bb->n_code;
  }
  return 1;
}

// Changes nothing and returns the reason why the loop can't be replaced, or null if it can. Most
// of its conditions are ones the generators above insist on with checks, so a case added there or
// here usually has to be added in both places.
const char* loop_code_obstacle(const lopt* lo) {
  const methodinformation* minfo = lo->minfo;
  const loopinformation* linfo = lo->linfo;
  const loopattribute* region = linfo->outer;
  auto inRegion = [region](int32_t id) {
    for (int k = 0; k < region->n_bb; ++k)
      if (region->bb[k]->bb_id == id) return true;
    return false;
  };
  if (const auto* table = static_cast<const jvm::CatchFrame*>(minfo->eh_table_minfo))
    for (int32_t i = 0; i < minfo->eh_table_length; ++i)
      if (inRegion(table[i].start_pc) || inRegion(table[i].end_pc) || inRegion(table[i].handler_pc))
        return "a try range begins, ends or is handled in it";
  for (int i = 0; i < minfo->n_loops; ++i) {
    const loopinformation* other = minfo->loop_table[i];
    // Another loop that names or lists one of these blocks would be left pointing at unreachable
    // code after the replacement, since only entry source lists of other loops are adjusted.
    if (!other || other == linfo) continue;
    for (int l = 0; l < other->nest_level; ++l) {
      const loopattribute* level = loop_attribute_of_level(other, l);
      if (!level) continue;
      if (inRegion(level->top) || inRegion(level->ent) || inRegion(level->bot)) return "another loop ends in it";
      for (int k = 0; k < level->n_bb; ++k)
        if (inRegion(level->bb[k]->bb_id)) return "another loop holds its blocks";
    }
  }
  for (int k = 0; k < region->n_bb; ++k) {
    const bbattribute* bb = region->bb[k];
    if (bb->n_code == 0) continue;
    const codeattribute* last = bb->code[bb->n_code - 1];
    if (Get_OPC(last->op) == OPC_GOTO && opcodeKind(last->op) != 0 && last->operand != 0)
      return "a jump carrying a value names a block of it";
  }
  for (const vinfo* v = lo->versions_lopt; v; v = v->next) {
    // gen_version_blocks takes the outermost entry from the single successor of the entry node and
    // needs at least one level; this keeps versions of another shape away from its checks.
    if (!v->entry || !v->entry->cf_succ || v->entry->cf_succ->next || v->depth <= 0 || !v->itvl_btm_up)
      return "a version is not one nest entered once";
    for (int k = 0; k < v->n_cfgn; ++k)
      if (v->cfgn_rpo[k] != v->entry && !v->cfgn_rpo[k]->bb) return "a version holds a node without its block";
  }
  for (const vtest* t = lo->vtests; t; t = t->next) {
    switch (t->vt_kind & 7) {
      case VT_TRUE: break;
      case VT_IDX:
        if (!t->ranges) return "an index test without ranges";
        for (const itlist* r = t->ranges; r; r = r->next)
          if (!r->ini || !r->len) return "an index test without bounds";
        break;
      case VT_VNULL:
        if (t->def && t->def->kind == TERM_OPR) return "a null test of a computed reference";
        // testBlocks can load a static field again or use a reference that is already in a local;
        // it has no code for other definitions.
        if (t->def && t->def->kind == TERM_DEF && t->def->def->opc != OPC_AGETSTATIC &&
            t->def->def->opc != OPC_EXTDEF)
          return "a null test of a reference loaded in another way";
        break;
      case VT_ANULL:
        if (!t->cache) return "a row test without rows";
        for (const ic* c = t->cache; c; c = c->next)
          if ((c->ic_kind & 7) < 1 || (c->ic_kind & 7) > 3 || ((c->ic_kind & 7) != 3 && !c->index))
            return "a row test of another kind";
        break;
      case VT_ALIAS:
        if (!t->aliases) return "an alias test without arrays";
        break;
      default:
        return "a test of another kind";
    }
  }
  return nullptr;
}

int gen_loop_code(lopt* lo, FILE*) {
  // The versions must already have their blocks and loop records from gen_version_blocks. From
  // step 4 on the method's tables are replaced in place, and a 0 returned later does not put the
  // old ones back.
  methodinformation* minfo = lo->minfo;
  loopinformation* old = lo->linfo;
  loopattribute* oldOuter = old->outer;
  // 1. Without a run-time test one version stays: the optimised one.
  if (lo->vtests && (lo->vtests->vt_kind & 7) == VT_TRUE) {
    // The first version not marked VINFO_ORIGINAL is taken, and the marked one only if there is no
    // other. Cutting the list to this version and dropping the tests lets all later steps run
    // unchanged with one version and an empty chain.
    vinfo* sole = nullptr;
    for (vinfo* v = lo->versions_lopt; v && !sole; v = v->next)
      if (!(v->attr & VINFO_ORIGINAL)) sole = v;
    if (!sole) {
      JIT_CHECK(lo->versions_lopt && (lo->versions_lopt->attr & VINFO_ORIGINAL));
      sole = lo->versions_lopt;
    }
    sole->next = nullptr;
    lo->versions_lopt = sole;
    lo->vtests = nullptr;
    lo->cur_vtest = nullptr;
  }
  // 2. The tests' blocks.
  if (lo->vtests && !gen_vtest_blocks(lo)) return 0;
  // 3. Counts.
  int nbbInc = 0, nversions = 0, nfast = 0;
  for (const vtest* t = lo->vtests; t; t = t->next) nbbInc += t->nbb_vtest;
  for (const vinfo* v = lo->versions_lopt; v; v = v->next) {
    nbbInc += v->nbb;
    ++nversions;
    if (!(v->attr & VINFO_ORIGINAL)) ++nfast;
  }
  const bool several = nversions > 1;
  // With several versions the one marked VINFO_ORIGINAL keeps the old loop's number, so just the
  // others need new ones. With 5 loops and two such versions the table grows to 7 and they become
  // loops 5 and 6. A single version takes over the old number.
  const int newLoops = several ? nfast : 0;
  vinfo* first = lo->versions_lopt;
  JIT_CHECK(first && first->linfo_v && first->nbb > 0);
  // 4. Larger tables.
  const int32_t oldNbb = minfo->n_bb;
  // Worked example: 20 blocks, 3 test blocks and versions of 12 and 8 give 43. The terminal block
  // moves from 19 to 42, the tests take 19 to 21 and the versions 22 to 33 and 34 to 41.
  const int32_t nbb = oldNbb + nbbInc;
  auto** table = poolArray<bbattribute*>(minfo->wsid, uint32_t(nbb));
  const int32_t nloops = minfo->n_loops + newLoops;
  auto** loops = poolArray<loopinformation*>(minfo->wsid, uint32_t(nloops > 0 ? nloops : 1));
  auto* dfs = poolArray<int32_t>(minfo->wsid, uint32_t(nbb));
  if (!table || !loops || !dfs) return 0;
  memcpy(table, minfo->bb_table, uint32_t(oldNbb) * sizeof(bbattribute*));
  if (minfo->n_loops) memcpy(loops, minfo->loop_table, uint32_t(minfo->n_loops) * sizeof(loopinformation*));
  const int32_t oldLoops = minfo->n_loops;
  minfo->bb_table = table;
  minfo->n_bb = minfo->bb_table_size = nbb;
  minfo->loop_table = loops;
  minfo->n_loops = minfo->loop_table_size = nloops;
  minfo->dfs_list = dfs;
  // 5. The terminal block goes last.
  bbattribute* terminal = table[oldNbb - 1];
  // Must follow the switch to the larger table, which has the slot for the new number, and precede
  // the numbering below, which hands the terminal's former number to the first new block.
  renumber_bbattr(minfo, terminal, nbb - 1);
  const int32_t base = oldNbb - 1;
  // 6. Numbers: the tests' blocks, then the versions'.
  int32_t next = base;
  for (vtest* t = lo->vtests; t; t = t->next)
    for (int k = 0; k < t->nbb_vtest; ++k) t->bbtbl_vtest[k]->bb_id = next++;
  for (vinfo* v = lo->versions_lopt; v; v = v->next)
    for (int k = 0; k < v->nbb; ++k) v->bbtbl[k]->bb_id = next++;
  JIT_CHECK(next - base <= nbbInc);  // i <= nbb_inc
  // 7. Loop numbers.
  int extra = 0;
  for (vinfo* v = lo->versions_lopt; v; v = v->next) {
    loopinformation* loop = v->linfo_v;
    const bool original = (v->attr & VINFO_ORIGINAL) != 0;
    if (!several) {
      loop->id = old->id;
      loop->attr |= LOOPINFO_VERSION;
    } else if (original) {
      loop->id = old->id;
      loop->attr |= LOOPINFO_ORIGINAL_VERSION;
      minfo->method_attrib |= MATTR_SEVERAL_VERSIONS;
    } else {
      loop->id = oldLoops + extra++;
      loop->attr |= LOOPINFO_VERSION;
    }
    for (int k = 0; k < v->nbb; ++k) {
      v->bbtbl[k]->loop_id = int16_t(loop->id);
      if (several && original) v->bbtbl[k]->attr2 |= BBATTR2_RARE;
    }
  }
  // 8-10. Successors by number.
  for (vtest* t = lo->vtests; t; t = t->next)
    for (int k = 0; k < t->nbb_vtest; ++k) {
      bbattribute* bb = t->bbtbl_vtest[k];
      bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(bb->n_fwd_entry) * 4));
      if (!bb->fwd_entry) return 0;
      for (int e = 0; e < bb->n_fwd_entry; ++e) {
        bbattribute* to = t->succ_vtest[k][e];
        // Numbers are assigned to all tests and versions before this step because an edge may lead
        // to a block that comes later in the order.
        ++to->n_bwd_entry;
        bb->fwd_entry[e] = to->bb_id;
      }
    }
  int toTerminal = 0;
  for (vinfo* v = lo->versions_lopt; v; v = v->next)
    for (int k = 0; k < v->nbb; ++k) {
      bbattribute* bb = v->bbtbl[k];
      if (bb->n_fwd_entry == 0) continue;
      bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(bb->n_fwd_entry) * 4));
      if (!bb->fwd_entry) return 0;
      for (int e = 0; e < bb->n_fwd_entry; ++e) {
        bbattribute* to = v->bb_succ[k][e];
        // Edges to the terminal block are only counted here. Its n_bwd_entry is the length of its
        // predecessor list, so raising it before the list has been enlarged would make it cover
        // entries that don't exist.
        if (to == terminal) {
          bb->fwd_entry[e] = terminal->bb_id;
          ++toTerminal;
          continue;
        }
        ++to->n_bwd_entry;
        bb->fwd_entry[e] = to->bb_id;
        if (lo->vtests) to->attr &= ~BBATTR_NOT_FALL_THROUGH_TARGET;
      }
    }
  if (toTerminal > 0) {
    // The new list keeps the old predecessors in front and gets one entry per edge, so a block
    // with two edges to the terminal appears twice, matching the count.
    auto* preds = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(terminal->n_bwd_entry + toTerminal) * 4));
    if (!preds) return 0;
    if (terminal->n_bwd_entry) memcpy(preds, terminal->fwd_entry, uint32_t(terminal->n_bwd_entry) * 4);
    int n = terminal->n_bwd_entry;
    for (vinfo* v = lo->versions_lopt; v; v = v->next)
      for (int k = 0; k < v->nbb; ++k)
        for (int e = 0; e < v->bbtbl[k]->n_fwd_entry; ++e)
          if (v->bbtbl[k]->fwd_entry[e] == terminal->bb_id) preds[n++] = v->bbtbl[k]->bb_id;
    terminal->fwd_entry = preds;
    terminal->n_bwd_entry = n;
  }
  // 11. Jump targets.
  for (vtest* t = lo->vtests; t; t = t->next)
    for (int k = 0; k < t->nbb_vtest; ++k) set_jump_targets(t->bbtbl_vtest[k], minfo);
  for (vinfo* v = lo->versions_lopt; v; v = v->next)
    for (int k = 0; k < v->nbb; ++k) set_jump_targets(v->bbtbl[k], minfo);
  // 12-13. The tests' blocks lead the first version's outer level; they
  // run where the old loop's entry ran.
  loopinformation* firstLoop = first->linfo_v;
  loopattribute* outer = firstLoop->outer;
  // The old entry still has its number, as only the terminal block has been moved. The test blocks
  // take its try region because they run in its place and have to be covered by the same range.
  const bbattribute* oldEntry = table[oldOuter->ent];
  int ntest = 0;
  for (vtest* t = lo->vtests; t; t = t->next)
    for (int k = 0; k < t->nbb_vtest; ++k) {
      bbattribute* bb = t->bbtbl_vtest[k];
      table[bb->bb_id] = bb;
      minfo->n_code += bb->n_code;
      bb->attr |= BBATTR_WITHIN_LOOP | (oldEntry->attr & (BBATTR_IN_TRY | BBATTR_SET_TRY_REGION_NO));
      bb->try_region_no = oldEntry->try_region_no;
      bb->loop_id = int16_t(firstLoop->id);
      bb->nest_level = int16_t(firstLoop->nest_level - 1);
      ++ntest;
    }
  if (ntest > 0) {
    auto** members = poolArray<bbattribute*>(minfo->wsid, uint32_t(ntest + outer->n_bb));
    if (!members) return 0;
    int m = 0;
    for (vtest* t = lo->vtests; t; t = t->next)
      for (int k = 0; k < t->nbb_vtest; ++k) members[m++] = t->bbtbl_vtest[k];
    for (int k = 0; k < outer->n_bb; ++k) members[m++] = outer->bb[k];
    outer->bb = members;
    outer->n_bb = outer->bb_table_size = m;
    // The level's top and entry are still indices within the version here, so this has to come
    // before step 15 turns them into block numbers. The marks move to the first test block, which
    // is now where the loop region starts.
    first->bbtbl[outer->top]->attr &= ~BBATTR_LOOP_REGION_TOP;
    first->bbtbl[outer->ent]->attr &= ~(BBATTR_LOOP_ENTRY_POINT | BBATTR_LOOP_INNERMOST_ENTRY_POINT);
    bbattribute* head = table[base];
    head->attr |= BBATTR_LOOP_REGION_TOP | BBATTR_LOOP_ENTRY_POINT;
    if (outer->nest_level == 0) head->attr |= BBATTR_LOOP_INNERMOST_ENTRY_POINT;
  }
  // 14-15. The versions' blocks, and their levels by number.
  for (vinfo* v = lo->versions_lopt; v; v = v->next) {
    // The version's blocks have consecutive numbers, so adding the first one converts an index:
    // with a start of 22, entry 0 becomes 22, bottom 11 becomes 33 and an exit at index 3 becomes
    // 25.
    const int32_t start = v->bbtbl[0]->bb_id;
    for (int k = 0; k < v->nbb; ++k) {
      table[v->bbtbl[k]->bb_id] = v->bbtbl[k];
      minfo->n_code += v->bbtbl[k]->n_code;
    }
    loopinformation* loop = v->linfo_v;
    for (int l = 0; l < loop->nest_level; ++l) {
      loopattribute* level = loop->inner[l];
      level->ent = start + level->ent;
      level->top = start + level->top;
      level->bot = start + level->bot;
      // Only the outermost level has a table of exits to convert.
      if (level == loop->outer)
        for (int e = 0; e < level->n_loop_exit_bb; ++e) level->loop_exit_bb[e] += start;
    }
  }
  // Must follow the conversion above, which would otherwise add the version's start to it. In the
  // example the region now begins at 19, the first test block, and not at 22.
  if (ntest > 0) outer->top = outer->ent = base;
  // 16. The loop table.
  for (vinfo* v = lo->versions_lopt; v; v = v->next) loops[v->linfo_v->id] = v->linfo_v;
  // 17. Loops the versions leave into list the versions' exits as their
  // entry sources in place of the old loop's.
  for (vinfo* v = lo->versions_lopt; v; v = v->next) {
    auto qualifying = [&](const bbattribute* t, const bbattribute* to) {
      // Accepts only targets in another, valid loop whose number lies in the table; an edge to
      // code outside loops or within the same loop has no entry list to correct.
      return (to->attr & BBATTR_WITHIN_LOOP) && !(to->attr & BBATTR_WITHIN_INVALID_LOOP) && to->loop_id != t->loop_id &&
             to->loop_id >= 0 && to->loop_id < minfo->n_loops;
    };
    auto eachLevel = [&](const bbattribute* to, auto&& f) -> bool {
      // Walks from the target block's own level out to the outermost, since an edge into an inner
      // loop enters the surrounding levels as well. It stops as soon as the callback reports a
      // failure.
      loopinformation* loop = loops[to->loop_id];
      for (int l = to->nest_level; loop && l < loop->nest_level; ++l)
        if (loopattribute* level = levelOf(loop, l); level && !f(level)) return false;
      return true;
    };
    for (int e = 0; e < oldOuter->n_loop_exit_bb && oldOuter->loop_exit_bb; ++e) {
      const bbattribute* t = table[oldOuter->loop_exit_bb[e]];
      for (int s = 0; s < t->n_fwd_entry; ++s) {
        const int32_t id = t->fwd_entry[s];
        // Block 0 and the terminal block are never entries of a loop to be corrected.
        if (id <= 0 || id >= nbb - 1) continue;
        const bbattribute* to = table[id];
        if (!qualifying(t, to)) continue;
        eachLevel(to, [&](loopattribute* level) {
          for (int p = 0; p < level->n_pre; ++p)
            if (level->pre[p] == t) {
              memmove(&level->pre[p], &level->pre[p + 1], uint32_t(level->n_pre - p - 1) * sizeof(bbattribute*));
              --level->n_pre;
              break;
            }
          return true;
        });
      }
    }
    loopattribute* vouter = v->linfo_v->outer;
    for (int e = 0; e < vouter->n_loop_exit_bb && vouter->loop_exit_bb; ++e) {
      bbattribute* t = table[vouter->loop_exit_bb[e]];
      for (int s = 0; s < t->n_fwd_entry; ++s) {
        const int32_t id = t->fwd_entry[s];
        if (id <= 0 || id >= nbb - 1) continue;
        const bbattribute* to = table[id];
        if (!qualifying(t, to)) continue;
        if (!eachLevel(to, [&](loopattribute* level) { return appendPre(level, t, minfo) != 0; })) return 0;
      }
    }
  }
  // 18. Entries into the old loop go to the first new block.
  if (!redirect_loop_entries(oldOuter, outer, table[base], minfo)) return 0;
  // 19. The transfer point moves to the first new block.
  if (lo->attr & LOPT_TRANSFER_POINT) {
    // The entry's record and the block's flag must name the same block, the one through which the
    // loop is now entered, be it a test or the version's first block.
    JIT_CHECK(lo->tpentry_lopt != nullptr);  // tpentry_lopt (lopt)
    firstLoop->attr |= LOOPINFO_WITH_MMI_TRANSFER_POINT;
    lo->tpentry_lopt->bb2 = table[base];
    table[base]->attr2 |= BBATTR2_TRANSFER_POINT;
  }
  // 20. The new blocks go behind the old loop's bottom block.
  return push_cins(minfo, oldOuter->bot, base, minfo->n_bb - 2, 0);
}

}  // namespace torvane
