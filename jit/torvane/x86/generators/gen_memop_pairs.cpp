// The pairs of a load and the one quadruple that reads its value where it
// lies: the tables of foldable definitions and their uses by the value's
// type, the lookup of one pair, and the searches from a definition forward
// to its use and from a use back to its definition (through a float to
// double conversion when the conversion's own source is folded).
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_memop.h"

namespace torvane {
namespace {

// Use lists end with 0 (OPC_OTHERS is never a use).
constexpr uint8_t kIntUses[] = {OPC_IOP2,    OPC_IOP1,     OPC_ICMP2,          OPC_ICMP1,          OPC_IRETURN,
                                OPC_I2F,     OPC_I2D,      OPC_L2F,            OPC_L2D,            OPC_IARGCOPY,
                                OPC_CLASSTYPECHECK,        OPC_SIZECHECK,      OPC_SIZECHECK_RANGE, OPC_LCMP2_JMP,
                                OPC_LOP2,    OPC_LRETURN,  0};
constexpr uint8_t kObjectUses[] = {OPC_ACMP2, OPC_ACMP1, OPC_ARETURN, OPC_AARGCOPY, OPC_CLASSTYPECHECK, 0};
// Kept apart from kObjectUses, so a method table folds into its address check alone although its
// row stands in the same table as the references.
constexpr uint8_t kMethodTableUses[] = {OPC_MTADDRESSCHECK, 0};
constexpr uint8_t kMethodBlockUses[] = {OPC_METHODBLOCKCHECK, 0};
constexpr uint8_t kLongUses[] = {OPC_LCMP2_JMP, OPC_LOP2, OPC_LRETURN, OPC_L2F, OPC_L2D, 0};
constexpr uint8_t kFloatUses[] = {OPC_FCMP2_JMP, OPC_FOP2, OPC_FRETURN, OPC_F2I,  OPC_F2L,
                                  OPC_F2D,       OPC_FARGCOPY, OPC_DCMP2_JMP, OPC_DOP2, OPC_DRETURN,
                                  OPC_D2I,       OPC_D2L,  OPC_D2F,     OPC_DARGCOPY, 0};
constexpr uint8_t kDoubleUses[] = {OPC_DCMP2_JMP, OPC_DOP2, OPC_DRETURN, OPC_D2I, OPC_D2L, OPC_D2F, OPC_DARGCOPY, 0};

// One use list serves all six loads, so a use added to kIntUses must cope with a record from each
// of these getters. OPC_TARGETTYPELOAD has a row here and in no other table, so its tag must carry
// TP_INT for it to fold.
constexpr memoprnd_row kIntRows[] = {
    {OPC_ARRAYLENGTH, MEMOP_USES_LISTED, kIntUses, get_arraylength_memop_regs},
    {OPC_TARGETTYPELOAD, MEMOP_USES_LISTED, kIntUses, getregs_element_class},
    {OPC_IALOAD, MEMOP_USES_LISTED, kIntUses, get_arrayelem_memop_regs},
    {OPC_EALOAD, MEMOP_USES_LISTED, kIntUses, get_arrayelem_memop_regs},
    {OPC_IGETFIELD, MEMOP_USES_LISTED, kIntUses, get_field_memop_regs},
    {OPC_IGETSTATIC, MEMOP_USES_LISTED, kIntUses, get_static_memop_regs},
    {0, MEMOP_USES_NONE, nullptr, nullptr},
};
constexpr memoprnd_row kObjectRows[] = {
    {OPC_AALOAD, MEMOP_USES_LISTED, kObjectUses, get_arrayelem_memop_regs},
    {OPC_EALOAD, MEMOP_USES_LISTED, kObjectUses, get_arrayelem_memop_regs},
    {OPC_AGETFIELD, MEMOP_USES_LISTED, kObjectUses, get_field_memop_regs},
    {OPC_AGETSTATIC, MEMOP_USES_LISTED, kObjectUses, get_static_memop_regs},
    {OPC_SCONST, MEMOP_USES_LISTED, kObjectUses, get_sconst_memop_regs},
    {OPC_METHODTABLELOAD, MEMOP_USES_LISTED, kMethodTableUses, getregs_methodtableload},
    {OPC_METHODBLOCKLOAD, MEMOP_USES_LISTED, kMethodBlockUses, getregs_methodblockload},
    {0, MEMOP_USES_NONE, nullptr, nullptr},
};
// The OPC_LCONST row accepts every use but has a null getter, so whoever receives a row must test
// the getter before calling through it.
constexpr memoprnd_row kLongRows[] = {
    {OPC_LALOAD, MEMOP_USES_LISTED, kLongUses, get_arrayelem_memop_regs},
    {OPC_EALOAD, MEMOP_USES_LISTED, kLongUses, get_arrayelem_memop_regs},
    {OPC_LGETFIELD, MEMOP_USES_LISTED, kLongUses, get_field_memop_regs},
    {OPC_LGETSTATIC, MEMOP_USES_LISTED, kLongUses, get_static_memop_regs},
    {OPC_LCONST, MEMOP_USES_ANY, nullptr, nullptr},
    {0, MEMOP_USES_NONE, nullptr, nullptr},
};
constexpr memoprnd_row kFloatRows[] = {
    {OPC_FALOAD, MEMOP_USES_LISTED, kFloatUses, get_arrayelem_memop_regs},
    {OPC_EALOAD, MEMOP_USES_LISTED, kFloatUses, get_arrayelem_memop_regs},
    {OPC_FGETFIELD, MEMOP_USES_LISTED, kFloatUses, get_field_memop_regs},
    {OPC_FGETSTATIC, MEMOP_USES_LISTED, kFloatUses, get_static_memop_regs},
    {OPC_FCONST, MEMOP_USES_ANY, nullptr, nullptr},
    {0, MEMOP_USES_NONE, nullptr, nullptr},
};
// OPC_F2D has a null getter like the constant, though it is neither a load nor a constant: its row
// tells find_block_memoprnd_def to look one definition further back.
constexpr memoprnd_row kDoubleRows[] = {
    {OPC_DALOAD, MEMOP_USES_LISTED, kDoubleUses, get_arrayelem_memop_regs},
    {OPC_EALOAD, MEMOP_USES_LISTED, kDoubleUses, get_arrayelem_memop_regs},
    {OPC_DGETFIELD, MEMOP_USES_LISTED, kDoubleUses, get_field_memop_regs},
    {OPC_DGETSTATIC, MEMOP_USES_LISTED, kDoubleUses, get_static_memop_regs},
    {OPC_DCONST, MEMOP_USES_ANY, nullptr, nullptr},
    {OPC_F2D, MEMOP_USES_ANY, nullptr, nullptr},
    {0, MEMOP_USES_NONE, nullptr, nullptr},
};

// The tag's type picks the table, as the opcode alone could not: OPC_EALOAD has a row in all five,
// each with the uses of its own type.
const memoprnd_row* tableOf(uint16_t type) {
  switch (type) {
    case TP_INT: return kIntRows;
    case TP_LONG: return kLongRows;
    case TP_FLOAT: return kFloatRows;
    case TP_DOUBLE: return kDoubleRows;
    default: return kObjectRows;  // references and the two address types
  }
}

bool marked(uint16_t tag) { return (tag & UNIT_MEMOP_MARK) != 0; }

// The source units of c (by its operand form) that carry the mark.
bool readsMarked(const codeattribute* c) {
  switch (form(c)) {
    case OPERANDS_ONE: return marked(c->q.first.tag);
    case OPERANDS_TWO: return marked(c->q.first.tag) || marked(c->q.second.tag);
    // Operands in list form are not looked at, so a forward search for the reader passes over such
    // a quadruple.
    default: return false;
  }
}

const bbattribute* currentBlock(instgenattribute* st) { return st->BB_tbl[st->curr_bbidx]; }

}  // namespace

// Asked from both ends: can_fold_block_memoprnd passes the definition's destination tag,
// scan_block_memoprnd_def the use's source tag. The two must carry the same type, or one side
// would take the load as folded while the other finds no row.
const memoprnd_row* lookup_memoprnd_pair(methodinformation* minfo, uint16_t tag, const codeattribute* def,
                                         const codeattribute* use) {
  const uint8_t opc = quad_opcode(def);
  // An unresolved field, static or string constant is read through a site
  // the run time patches, never where it lies.
  constexpr uint32_t kFieldOrStatic = QATTR_GETFIELD | QATTR_PUTFIELD | QATTR_GETSTATIC | QATTR_PUTSTATIC;
  if ((def->op & CATTR_UNRESOLVED) && (opcHas(def->op, kFieldOrStatic) || opc == OPC_SCONST)) return nullptr;
  // The type lies in bits 4 to 7, clear of the class in bits 0 to 3 and of the mark: 0x2031
  // shifted right by 4 is 0x203, and masked gives type 3.
  const uint16_t type = (tag >> 4) & 0xF;
  // Must come before tableOf, which answers the object table for whatever type it does not name.
  if (type == TP_NOTYPE || type > TP_SADDRESS) {
    if (minfo) jit_method_code_printf(minfo, "memoprnd - unsupported mem oprnd type 0x%x\n", unsigned(tag & 0xF0));
    return nullptr;
  }
  const uint8_t useOpc = quad_opcode(use);
  // The row with def 0 ends the walk. The first row with the definition's opcode decides for good,
  // accepted or refused, so a second row for the same opcode in one table would never be reached.
  for (const memoprnd_row* row = tableOf(type); row->def != 0; ++row) {
    if (row->def != opc) continue;
    if (row->kind == MEMOP_USES_ANY) return row;
    if (row->kind == MEMOP_USES_NONE) return nullptr;
    for (const uint8_t* u = row->uses; *u; ++u)
      if (*u == useOpc) return row;
    if (minfo) jit_method_code_printf(minfo, "memoprnd - unsupported use bytecode %d(def=%d)\n", int(useOpc), int(opc));
    return nullptr;
  }
  if (minfo && opc != OPC_F2D) jit_method_code_printf(minfo, "memoprnd - unsupported def bytecode %d\n", int(opc));
  return nullptr;
}

const memoprnd_row* scan_block_memoprnd_def(methodinformation* minfo, const bbattribute* bb, uint16_t use_tag,
                                            codeattribute*** quad, int index) {
  // An operand that is no local or has no mark is answered quietly, so the check at the end of the
  // search concerns marked uses only.
  if ((use_tag & 0xF) != MC_LOCAL || !marked(use_tag)) return nullptr;
  JIT_CHECK(index >= 0 && index < bb->n_code);
  const codeattribute* use = bb->code[index];
  for (int i = index - 1; i >= 0; --i) {
    codeattribute* c = bb->code[i];
    // Only the mark is compared, not which local is defined. Another marked definition between a
    // load and its use would be taken for the load, so pairs must not interleave.
    if (removed(c) || !marked(c->q.destination.tag)) continue;
    const memoprnd_row* row = lookup_memoprnd_pair(minfo, use_tag, c, use);
    if (row) *quad = &bb->code[i];
    // The nearest marked definition ends the search even when its pair is refused; nothing further
    // back is tried, and *quad keeps its old value.
    return row;
  }
  JIT_CHECK(!"a marked use without its definition in the block");
  return nullptr;
}

const memoprnd_row* find_block_memoprnd_def(methodinformation* minfo, const bbattribute* bb, uint16_t use_tag,
                                            codeattribute*** quad, int index) {
  // Held in a local until the end, so a null answer leaves the caller's *quad untouched.
  codeattribute** def = nullptr;
  const memoprnd_row* row = scan_block_memoprnd_def(minfo, bb, use_tag, &def, index);
  if (!row) return nullptr;
  if (quad_opcode(*def) == OPC_F2D) {
    // The conversion reads a folded load: the use reads that load itself,
    // by the row of its own type.
    const int at = int(def - bb->code);
    // The second search starts at the conversion, not at the use. With a load at 3, the conversion
    // at 4 and the use at 5, the first search stops at 4 and this one goes back from 4 to 3.
    codeattribute** deeper = nullptr;
    // No row here is not a failure: the conversion's source is unmarked or its pair was refused,
    // and the answer stays the OPC_F2D row with *quad at the conversion. Callers tell the cases
    // apart by the opcode found.
    if (scan_block_memoprnd_def(minfo, bb, (*def)->q.first.tag, &deeper, at)) {
      row = lookup_memoprnd_pair(minfo, use_tag, *deeper, bb->code[index]);
      if (!row) return nullptr;
      def = deeper;
    }
  }
  *quad = def;
  return row;
}

// The index counts within the block st->curr_bbidx selects, so this serves only while that block
// is the current one; for another block the caller uses the block form.
const memoprnd_row* scan_memoprnd_def(uint16_t use_tag, codeattribute*** quad, int index, instgenattribute* st) {
  return scan_block_memoprnd_def(st->minfo, currentBlock(st), use_tag, quad, index);
}

const memoprnd_row* find_memoprnd_def(uint16_t use_tag, codeattribute*** quad, int index, instgenattribute* st) {
  return find_block_memoprnd_def(st->minfo, currentBlock(st), use_tag, quad, index);
}

bool can_fold_block_memoprnd(methodinformation* minfo, uint16_t tag, const bbattribute* bb, int index) {
  JIT_CHECK(index >= 0 && index < bb->n_code);
  const codeattribute* d = bb->code[index];
  // These refusals must precede the search, which insists on finding a reader and would fail its
  // check for a definition that was never marked.
  if (form(d) == OPERANDS_LIST || !tag || (tag & 0xF) != MC_LOCAL || !marked(tag)) return false;
  // Forward to the first quadruple still present that reads a marked unit. From a definition at 2,
  // with 3 removed and 4 reading only unmarked units, u ends at 5.
  int u = index + 1;
  while (u < bb->n_code && (removed(bb->code[u]) || !readsMarked(bb->code[u]))) ++u;
  // A marked definition must have its reader later in the same block; running off the end means
  // the marks are inconsistent.
  JIT_CHECK(u < bb->n_code);
  const codeattribute* use = bb->code[u];
  if (!lookup_memoprnd_pair(minfo, tag, d, use)) return false;
  if (quad_opcode(d) != OPC_F2D) return true;
  // Through a conversion only when the conversion's own source folds and
  // the use can read that load.
  const uint16_t useTag = marked(use->q.first.tag) ? use->q.first.tag : use->q.second.tag;
  codeattribute** def = nullptr;
  // The search goes back from the reader. If it ends at the conversion itself, the conversion's
  // source is not folded and the answer is false. The null test comes first because def is set
  // only when a row is found.
  return find_block_memoprnd_def(minfo, bb, useTag, &def, u) != nullptr && quad_opcode(*def) != OPC_F2D;
}

bool can_fold_memoprnd(uint16_t tag, const bbattribute* bb, int index, instgenattribute* st) {
  // st may be null here: it supplies only the method for the trace, and the block comes from bb,
  // so the answer is the same without it.
  return can_fold_block_memoprnd(st ? st->minfo : nullptr, tag, bb, index);
}

}  // namespace torvane
