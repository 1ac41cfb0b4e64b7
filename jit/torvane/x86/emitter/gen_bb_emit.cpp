// The walk over a list of blocks within one emission pass: each block's
// entry code, its quadruples handed to their generators through the row
// dispatch, and the transfer at its end with the out-of-line padding
// section after a block that transfers away.
#include "jit/torvane/x86/emitter/gen_block_walk.h"

#include "jit/torvane/dataflow/dfq_delayed_index.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/rows/gen_rows.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/gen_positions.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace torvane {

namespace {

constexpr uint32_t ATTR_HANDLER_ENTRY = 0x4000;
constexpr uint32_t ATTR_EXCEPTION_CODE = 0x10000;
constexpr uint32_t ATTR_ALIGN = 0x400000;
constexpr uint32_t ATTR_SWITCH_SINGLE_ENTRY = 0x10000000;
constexpr uint32_t ATTR2_NO_PADDING_BEFORE = 0x100;
constexpr uint32_t ATTR2_TRANSFER_BLOCK = 0x1000;

bbattribute* bbOf(instgenattribute* st, int bbidx) { return st->BB_tbl[bbidx]; }

bool isReturnQuad(const codeattribute* c) {
  const uint8_t opc = quad_opcode(c);
  if (opc == OPC_IRETURN || opc == OPC_LRETURN || opc == OPC_FRETURN || opc == OPC_DRETURN || opc == OPC_ARETURN)
    return true;
  return opc == OPC_OTHERS && quad_subopcode(c) == OTHERS_OP_RETURN;
}

// Opcodes traced with "(idx %d)".
bool tracedWithoutColon(uint8_t opc) {
  switch (opc) {
    case OPC_IMOVE: case OPC_AMOVE: case OPC_FMOVE: case OPC_LMOVE: case OPC_DMOVE: case OPC_TARGETTYPELOAD:
    case OPC_IARGCOPY: case OPC_AARGCOPY: case OPC_FARGCOPY: case OPC_DARGCOPY: case OPC_LARGCOPY:
    case OPC_CLASSFIELDLOAD: case OPC_NULLCHECK: case OPC_SIZECHECK: case OPC_SIZECHECK_RANGE:
    case OPC_OBJECTLINK: case OPC_CLASSTYPECHECK: case OPC_METHODBLOCKLOAD: case OPC_METHODTABLELOAD:
    case OPC_CLSINITIALIZE:
      return true;
    default: return false;
  }
}

// The letter of a floating-point opcode's trace name.
char fpLetter(uint8_t opc) {
  switch (opc) {
    case OPC_DALOAD: case OPC_DGETFIELD: case OPC_DGETSTATIC: case OPC_I2D: case OPC_L2D: case OPC_DOP1:
    case OPC_DOP2: case OPC_DCMOVE_I:
      return 'D';
    case OPC_FALOAD: case OPC_FGETFIELD: case OPC_FGETSTATIC: case OPC_I2F: case OPC_L2F: case OPC_FOP1:
    case OPC_FOP2:
      return 'F';
    case OPC_FASTORE: case OPC_FPUTFIELD: case OPC_FPUTSTATIC: case OPC_FARGCOPY: case OPC_FRETURN: case OPC_F2I:
    case OPC_F2L: case OPC_FCMP2: case OPC_FCMP2_JMP:
      return 'F';
    default: return 'D';
  }
}

// The trace head of a quadruple: "GEN_Q: NAME (idx: %d) ".
void traceQuadHead(instgenattribute* st, const codeattribute* c, int index) {
  const uint8_t opc = quad_opcode(c);
  char name[64];
  // The opcode's name without its "OPC_" prefix.
  const char* base = opc < kOpcodeCount ? jit_opcode_names[opc] : "?";
  if (strncmp(base, "OPC_", 4) == 0) base += 4;
  const char* sub = arith_subop_string(c->operand);
  switch (opc) {
    case OPC_IOP2: case OPC_IOP1: case OPC_LOP2: case OPC_LOP15: case OPC_LOP1:
      snprintf(name, sizeof name, "%s(%s)", base, sub);
      break;
    case OPC_XOP2_FIELD: case OPC_XOP2_STATIC: case OPC_XOP2_ARRAY:
      snprintf(name, sizeof name, "%s(%s)", base, sub);
      break;
    case OPC_FOP2: case OPC_DOP2: snprintf(name, sizeof name, "%cOP2(%s)", fpLetter(opc), sub); break;
    case OPC_FOP1: case OPC_DOP1: snprintf(name, sizeof name, "%cOP1(%s)", fpLetter(opc), sub); break;
    case OPC_FALOAD: case OPC_DALOAD: snprintf(name, sizeof name, "%cALOAD", fpLetter(opc)); break;
    case OPC_FASTORE: case OPC_DASTORE: snprintf(name, sizeof name, "%cASTORE", fpLetter(opc)); break;
    case OPC_FCMP2: case OPC_DCMP2: snprintf(name, sizeof name, "%cCMP2", fpLetter(opc)); break;
    case OPC_FCMP2_JMP: case OPC_DCMP2_JMP: snprintf(name, sizeof name, "%cCMP2_JMP", fpLetter(opc)); break;
    case OPC_FRETURN: case OPC_DRETURN: snprintf(name, sizeof name, "%cRETURN", fpLetter(opc)); break;
    case OPC_FGETFIELD: case OPC_DGETFIELD: snprintf(name, sizeof name, "%cGETFIELD", fpLetter(opc)); break;
    case OPC_FPUTFIELD: case OPC_DPUTFIELD: snprintf(name, sizeof name, "%cPUTFIELD", fpLetter(opc)); break;
    case OPC_FGETSTATIC: case OPC_DGETSTATIC: snprintf(name, sizeof name, "%cGETSTATIC", fpLetter(opc)); break;
    case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: snprintf(name, sizeof name, "%cPUTSTATIC", fpLetter(opc)); break;
    case OPC_FARGCOPY: case OPC_DARGCOPY: snprintf(name, sizeof name, "%cARGCOPY", fpLetter(opc)); break;
    case OPC_I2F: case OPC_I2D: snprintf(name, sizeof name, "I2%c", fpLetter(opc)); break;
    case OPC_L2F: case OPC_L2D: snprintf(name, sizeof name, "L2%c", fpLetter(opc)); break;
    case OPC_F2I: case OPC_D2I: snprintf(name, sizeof name, "%c2I", fpLetter(opc)); break;
    case OPC_F2L: case OPC_D2L: snprintf(name, sizeof name, "%c2L", fpLetter(opc)); break;
    case OPC_OTHERS: {
      static const char* const kinds[] = {"OTHERS", "RETURN", "RET", "OTHERS", "BREAKPOINT", "NOP"};
      const uint32_t k = quad_subopcode(c);
      snprintf(name, sizeof name, "%s", k < 6 ? kinds[k] : "OTHERS");
      break;
    }
    default: snprintf(name, sizeof name, "%s", base); break;
  }
  jit_pass_code_printf(st, tracedWithoutColon(opc) ? "GEN_Q: %s (idx %d) " : "GEN_Q: %s (idx: %d) ", name, index);
}

// The map-file line of a quadruple: its native address, bytecode offset
// and source line.
void mapLine(instgenattribute* st, const codeattribute* c) {
  const methodblock* mb = st->mb;
  int line = 0;
  for (int k = int(mb->line_number_table_length) - 1; k >= 0; --k)
    if (int(mb->line_number_table[k].start_pc) <= c->bc_offset) {
      line = mb->line_number_table[k].line_number;
      break;
    }
  if (line > 0)
    jit_pass_map_printf(st, "%8x\t%8d\t%8d\n", unsigned(uintptr_t(st->cp)), int(c->bc_offset), line);
  else
    jit_pass_map_printf(st, "%8x\t%8d\t--------\n", unsigned(uintptr_t(st->cp)), int(c->bc_offset));
}

void traceBlock(instgenattribute* st, int bbidx) {
  const bbattribute* bb = bbOf(st, bbidx);
  const uint32_t a = bb->attr, b = bb->attr2;
  auto f = [](uint32_t word, uint32_t bit, char letter) { return (word & bit) ? letter : ' '; };
  jit_pass_code_printf(st,
                       "BB[%3d]%c%c%c%c%c%c%c%c%c%c%c%c%c%c: nBwd=%d, loopID=%d, nestLvl=%d, tileID=%d, nInvk=%d, "
                       "spOfs=%d, cSz=%d\n",
                       bbidx, f(a, 0x8, 'E'), f(a, 0x10, 'X'), f(a, 0x20, 'T'), f(a, 0x40, 'B'), f(a, 0x1, 'I'),
                       f(a, 0x2, '*'), f(a, 0x10000, 'H'), ' ', f(a, 0x20000, 't'), f(a, 0x400000, 'a'), f(b, 0x1, 'w'),
                       f(b, 0x2, 'c'), f(b, 0x1000, 'M'), f(b, 0x2000, 'G'), bb->n_bwd_entry, bb->loop_id,
                       bb->nest_level, bb->tile_id, bb->n_bb_invoke,
                       bb->sp_offset_initialized ? int(bb->initial_sp_offset) : 888,
                       st->est_code_size ? st->est_code_size[bbidx] : 0);
}

// One quadruple through its row. QUAD_GENERATED, or why the block list
// stops.
int generateQuad(instgenattribute* st, int bbidx, int next_dfs, int i, int* consumed) {
  bbattribute* bb = bbOf(st, bbidx);
  codeattribute** slot = &bb->code[i];
  const codeattribute* c = *slot;
  const uint8_t opc = quad_opcode(c);
  // The quadruple's line is made only for an open code trace.
  if (jit_pass_channel(st, CH_CODE)) {
    traceQuadHead(st, c, i);
    print_quadruple_trace(st, slot);
  }
  const bool argcopy = opc == OPC_IARGCOPY || opc == OPC_AARGCOPY || opc == OPC_LARGCOPY || opc == OPC_FARGCOPY ||
                       opc == OPC_DARGCOPY;
  if (argcopy && !st->argcopy_listed) {
    st->argcopy_listed = true;
    argcopy_listing_hook(st, c);
  }
  if (st->md) st->md->quad_method = c->mcontext && c->mcontext->method ? c->mcontext->method : st->mb;
  quad_context q{st, slot, i + 1 < bb->n_code ? &bb->code[i + 1] : nullptr, bbidx, next_dfs, i};
  // An index sum folded into the address of the access that uses it.
  if (index_define_skipped(st, i)) return QUAD_GENERATED;
  if (opc == OPC_SPSET || opc == OPC_MEMSYNCHWORD) return QUAD_GENERATED;
  // A call cannot keep operand-stack values on the x87 stack yet.
  if (opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE && fp_stack_entries_live(st)) {
    jit_method_code_printf(st->minfo, "no generator for a call with x87 operand-stack values in BB[%d]\n", bbidx);
    return QUAD_NOT_BUILT;
  }
  const quad_row_fn row = find_quad_row(opc);
  if (!row) {
    jit_method_code_printf(st->minfo, "no generator for quadruple %s (opcode %d) in BB[%d]\n",
                           opc < kOpcodeCount ? jit_opcode_names[opc] : "?", int(opc), bbidx);
    return QUAD_NOT_BUILT;
  }
  const int result = row(q);
  if (result == QUAD_NOT_BUILT)
    jit_method_code_printf(st->minfo, "no generator for this form of quadruple %s (opcode %d) in BB[%d]\n",
                           opc < kOpcodeCount ? jit_opcode_names[opc] : "?", int(opc), bbidx);
  *consumed = q.consumed;
  return result;
}

// The transfer at a block's end. Answers whether the block transfers away
// (does not fall into next_dfs).
bool gen_block_end(instgenattribute* st, int bbidx, int next_dfs, int dfs_pos) {
  bbattribute* bb = bbOf(st, bbidx);
  const codeattribute* last = bb->n_code ? bb->code[bb->n_code - 1] : nullptr;
  const uint8_t opc = last ? quad_opcode(last) : uint8_t(OPC_OTHERS);
  const bool removed = last && (last->q.flags & QUAD_REMOVED);
  auto toSuccessor = [&]() {
    JIT_CHECK(bb->n_fwd_entry == 1);
    const int succ = bb->fwd_entry[0];
    gen_bb_jump(st, JMP_UNCOND, succ, bbidx, next_dfs, 1);
    return succ != next_dfs;
  };
  if (!last || removed) return toSuccessor();
  switch (opc) {
    case OPC_OTHERS: {
      const uint32_t k = quad_subopcode(last);
      if (k == OTHERS_OP_RETURN || k == OTHERS_OP_RET) return true;
      return toSuccessor();
    }
    case OPC_ICMP1: case OPC_ICMP2: case OPC_ACMP1: case OPC_ACMP2: case OPC_FCMP2_JMP: case OPC_DCMP2_JMP:
    case OPC_LCMP2_JMP: case OPC_METHODBLOCKCHECK: case OPC_MTADDRESSCHECK: {
      JIT_CHECK(bb->n_fwd_entry == 2);
      const int fall = bb->fwd_entry[0];
      gen_bb_jump(st, JMP_UNCOND, fall, bbidx, next_dfs, 1);
      return fall != next_dfs;
    }
    case OPC_IRETURN: case OPC_LRETURN: case OPC_FRETURN: case OPC_DRETURN: case OPC_ARETURN: case OPC_ATHROW:
      return true;
    case OPC_GOTO:
      JIT_CHECK(bb->n_fwd_entry == 1);
      return bb->fwd_entry[0] != next_dfs;
    case OPC_SWITCH: return bb->fwd_entry[0] != next_dfs;
    case OPC_CHA_PATCH: {
      // The patch point linked the slow path; the block goes on to the fast
      // path, by a jump unless the layout puts it right behind.
      JIT_CHECK(bb->n_fwd_entry == 2);
      const int fast = (last->operand & 0xF) == CHAPATCH_OP_FALL_PATH ? bb->fwd_entry[0] : bb->fwd_entry[1];
      gen_cha_jump(st, fast, bbidx, next_dfs, 1);
      return fast != next_dfs;
    }
    case OPC_JSR: {
      JIT_CHECK(dfs_pos <= st->minfo->n_dfs_list - 1);
      const jsrinformation& sub = st->minfo->jsr_entry[last->jsr_index];
      if (sub.attr & 0x2) {
        JIT_CHECK(bb->fwd_entry[0] == st->minfo->n_bb - 1);
        return false;
      }
      const int ret = bb->fwd_entry[0];
      JIT_CHECK(next_dfs == ret);
      bbattribute* rb = bbOf(st, ret);
      if (!rb->reg_info) rb->reg_info = create_default_register_info(st, ret);
      clear_current_register_info(st);
      st->int_stack_top = rb->reg_info->int_stack_top;
      st->fp_stack_top = rb->reg_info->fp_stack_top;
      reset_sp_offset(st, frame_base_sp_offset(st));
      BB_reg_finalize(st, bbidx, ret, 1);
      jit_pass_code_printf(st, "  bb%d (inited=%d)'s initial_sp_offset is being updated by %d\n", ret,
                           int(rb->sp_offset_initialized), int(st->md->current_sp_offset));
      rb->sp_offset_initialized = 1;
      rb->initial_sp_offset = st->md->current_sp_offset;
      return false;
    }
    default: return toSuccessor();
  }
}

}  // namespace

int gen_bb_list(instgenattribute* st, const int32_t* list, int n) {
  methodinformation* minfo = st->minfo;
  for (int pos = 0; pos < n; ++pos) {
    const int bbidx = list[pos];
    const int next_dfs = pos + 1 < n ? list[pos + 1] : 0;
    bbattribute* bb = bbOf(st, bbidx);
    if (bb->n_code == 0 || (bb->attr & (BBATTR_UNREACHABLE_CODE | BBATTR_GENERATED))) continue;

    // A linkage pending in front of the block falls into it.
    if (!(bb->attr & ATTR_SWITCH_SINGLE_ENTRY) && bb->n_bwd_entry != 1 && !bb->sp_offset_initialized &&
        st->BB_link && st->BB_link[bb->link_bb].sp_offset_initialized) {
      jit_pass_code_printf(st, "bb has link bb\n");
      gen_bb_linkage(st, bb->link_bb, st->BB_link[bb->link_bb].target_bb, 0);
    }
    if ((bb->attr & ATTR_ALIGN) && (bb->attr & BBATTR_WITHIN_INNERMOST_LOOP)) {
      jit_pass_code_printf(st, "-- aligning loop entry point\n");
      align_code(st, 0, 16);
    }
    if (st->pass == 1) bb->pass1_start = st->code_size;
    traceBlock(st, bbidx);
    const int maxstack = minfo->maxstack;
    if (maxstack != 0) {
      jit_pass_code_printf(st, "stack hight min-max: int=%d-%d, fp=%d-%d (nCodeEstimate=%d)\n", bb->min_int,
                           bb->max_int, bb->min_fp, bb->max_fp, int(bb->pass1_start));
      JIT_CHECK(bb->min_int >= 0 && bb->max_int <= maxstack && bb->min_fp >= 0 && bb->max_fp <= maxstack);
    }
    if ((bb->attr & BBATTR_LOOP_REGION_TOP) && !(bb->attr & BBATTR_WITHIN_INVALID_LOOP)) {
      jit_pass_code_printf(st, "==========START OF LOOP: loop_id=%d==========\n", bb->loop_id);
      if (const loopinformation* loop = st->loop_tbl ? st->loop_tbl[bb->loop_id] : nullptr) {
        jit_pass_code_printf(st, "loop_min_int_stack=%d, loop_max_int_stack=%d\n", loop->loop_min_int_stack,
                             loop->loop_max_int_stack);
        JIT_CHECK(loop->loop_min_int_stack >= 0 && loop->loop_max_int_stack <= maxstack &&
                  loop->loop_min_fp_stack >= 0 && loop->loop_max_fp_stack <= maxstack);
      }
    }
    // The interpreter's transfer into compiled code is not generated:
    // the driver fails such a method.
    if (bb->attr2 & ATTR2_TRANSFER_BLOCK) {
      jit_pass_code_printf(st, "========== MMI TRANSFER BB =========\n");
      jit_pass_gen_printf(st, "no generator for the interpreter transfer block BB[%d]\n", bbidx);
      return 1;
    }
    st->bb_addr[bbidx] = code_position(st);
    st->bb_addr[minfo->n_bb + bbidx] = nullptr;
    st->curr_bbidx = bbidx;
    if (st->clinit_done) *static_cast<int32_t*>(st->clinit_done) = -1;
    st->md->push_count = int16_t(minfo->nlocals + 10 + maxstack);
    st->md->st_reuse = 0;
    open_cs_scope(st);
    // Entry linkage.
    if (bb->attr & ATTR_SWITCH_SINGLE_ENTRY) {
      jit_pass_code_printf(st, "bb is switch single entry\n");
      gen_switch_entry_linkage(st, bb->link_bb, bbidx);
    } else if (bb->n_bwd_entry == 1) {
      jit_pass_code_printf(st, "bb is single entry\n");
      gen_bb_linkage(st, bb->link_bb, bbidx, 1);
    } else {
      jit_pass_code_printf(st, "no entry pad\n");
    }
    // The stack pointer the block starts with.
    int16_t offset;
    if (bb->sp_offset_initialized) {
      offset = bb->initial_sp_offset;
    } else {
      // A block laid out before every block that reaches it has no stack
      // pointer to start from: the compile is given up (the method runs at
      // a lower level) rather than guessed.
      if (!(bb->attr & ATTR_HANDLER_ENTRY) && !(bb->attr2 & ATTR2_TRANSFER_BLOCK)) {
        jit_pass_gen_printf(st, "no generator for BB[%d]: no block emitted before it reaches it\n", bbidx);
        return 1;
      }
      offset = frame_base_sp_offset(st);
    }
    jit_pass_code_printf(st, "  reset bb%d sp_offset by %d\n", bbidx, int(offset));
    reset_sp_offset(st, offset);
    JIT_CHECK(st->md->current_sp_offset <= 4);
    // The entry linkage moved the predecessor's registers into the block's
    // state; the interpreter's transfer sets that state up itself and
    // enters after it.
    if (is_transfer_block(st, bbidx)) st->transfer_block_body = code_position(st);
    if (st->pass == 1) bb->pass1_after_entry = st->code_size;
    if (maxstack != 0) BB_reg_initialize(st, bbidx);
    if (st->mb->exception_table_length && (bb->attr & BBATTR_SET_TRY_REGION_NO)) {
      close_cs_scope(st);
      gen_init_try_region(st, bb->try_region_no);
      open_cs_scope(st);
    }
    init_search_reg(st);
    // The quadruples.
    for (int i = 0; i < bb->n_code; ++i) {
      st->codeattr_idx = i;
      st->n_quads = 1;
      codeattribute* c = bb->code[i];
      if (jit_pass_channel(st, CH_MAP)) mapLine(st, c);
      if (c->q.flags & QUAD_REMOVED) continue;
      // Code inlined from another method has no offset in this one.
      record_code_position(st, bb->mcontext && bb->mcontext != st->mb ? -1 : c->bc_offset);
      int consumed = 0;
      const int result = generateQuad(st, bbidx, next_dfs, i, &consumed);
      if (result != QUAD_GENERATED) {
        close_cs_scope(st);
        return 1;
      }
      local_access_table access{st->meantime, st->meantime_base};
      if (!Is_no_meantime_minfo(minfo) && st->meantime)
        record_local_access(access, c, int16_t(i), RECORD_SOURCES | RECORD_DESTINATION);
      for (int k = 0; k < consumed && i + 1 < bb->n_code; ++k) {
        ++i;
        st->codeattr_idx = i;
        if (!Is_no_meantime_minfo(minfo) && st->meantime)
          record_local_access(access, bb->code[i], int16_t(i), RECORD_SOURCES | RECORD_DESTINATION);
      }
    }
    // A value left on the x87 top for a move that did not take it, or
    // operand-stack values on the x87 stack at the block's end.
    if (st->md->st_reuse || fp_stack_entries_live(st)) {
      jit_pass_gen_printf(st, "no generator for the x87 value left in BB[%d]\n", bbidx);
      close_cs_scope(st);
      return 1;
    }
    const bool away = gen_block_end(st, bbidx, next_dfs, pos);
    if ((bb->attr & BBATTR_LOOP_REGION_BOTTOM) && (bb->attr & BBATTR_LOOP_EXIT_POINT) &&
        !(bb->attr & BBATTR_WITHIN_INVALID_LOOP) && bb->n_fwd_entry > 0 &&
        bbOf(st, bb->fwd_entry[0])->loop_id != bb->loop_id)
      jit_pass_code_printf(st, "==========END OF LOOP: loop_id=%d==========\n", bb->loop_id);
    const codeattribute* last = bb->code[bb->n_code - 1];
    if (!isReturnQuad(last)) close_cs_scope(st);
    bb->attr |= BBATTR_GENERATED;
    // Out-of-line pieces in the gap after a transfer away.
    if (away && next_dfs != 0 && !(bbOf(st, next_dfs)->attr2 & ATTR2_NO_PADDING_BEFORE) &&
        !within_valid_loop(bbOf(st, next_dfs))) {
      jit_pass_code_printf(st, "---------- Padding Section ----------\n");
      gen_pending_bb_links(st, 0);
      gen_intf_invocation_jumps(st);
      gen_exception_jumps(st, 0, 0);
      jit_pass_code_printf(st, "-------------------------------------\n");
    }
  }
  return 0;
}

void print_quadruple_trace(instgenattribute* st, codeattribute** quad) {
  const quadruple& q = (*quad)->q;
  std::string text = unit_string(st->minfo, nullptr, quad, &q.destination);
  text += " = ";
  text += unit_string(st->minfo, nullptr, quad, &q.first);
  if ((q.flags & 3) == OPERANDS_TWO) {
    text += ", ";
    text += unit_string(st->minfo, nullptr, quad, &q.second);
  }
  jit_pass_code_printf(st, "%s", text.c_str());
  print_quadruple_marks(st, *quad, 0);
}

void print_quadruple_marks(pass_trace_state* st, const codeattribute* quad, int count) {
  for (int k = 0; k < count; ++k) jit_pass_code_printf(st, count > 1 ? "- " : "-");
  const uint8_t opc = quad_opcode(quad);
  const bool floating = opc == OPC_FOP2 || opc == OPC_FOP1 || opc == OPC_DOP2 || opc == OPC_DOP1;
  if (floating && (quad->word[1] & 1)) jit_pass_code_printf(st, "  SFP");
  jit_pass_code_printf(st, "\n");
}

void argcopy_listing_hook(pass_trace_state*, const codeattribute*) {}

}  // namespace torvane
