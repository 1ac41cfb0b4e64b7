// The bytecode-level optimisation driver (see optimize_driver.h).
#include "jit/torvane/optimiser/optimize_driver.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/optimiser/df_analyses.h"
#include "jit/torvane/optimiser/opt_privatize.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/minfo_check.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <string>
#include <utility>
#include <cstring>

namespace torvane {

namespace {

// The invariants every pass leaves.
void checkTables(methodinformation* minfo) {
  check_minfo_ncode(minfo);
  // Block 0 is the entry and block n_bb - 1 the terminal block, so three is the least count that
  // leaves one block of real code between them.
  JIT_CHECK(minfo->n_bb >= 3 && minfo->n_bb <= minfo->bb_table_size);
  JIT_CHECK(minfo->n_loops == 0 || minfo->n_loops <= minfo->loop_table_size);
  JIT_CHECK(minfo->n_jsr_entry == 0 || minfo->n_jsr_entry <= minfo->jsr_entry_size);
}

// The method's tables and code to the method trace after a pass.
void dumpMethod(methodinformation* minfo) {
  if (!il_trace_on(minfo)) return;
  dump_method_info(minfo, minfo->channels[CH_IL]);
  dump_codeattr(minfo, minfo->channels[CH_IL]);
}

// What follows every pass: its title, the dump and the table checks.
void passDone(methodinformation* minfo, const char* label) {
  // The dump goes before the checks, so the trace already holds the state the checks look at.
  trace_optimizer_step(minfo, label);
  dumpMethod(minfo);
  checkTables(minfo);
}

// A failed pass; the tables are checked again unless the inliner failed.
int failAt(methodinformation* minfo, int position) {
  // The position tells the failing step apart in the trace, so each call site passes its own
  // number. The result is 1 in every case, which lets the driver return it directly as its failure
  // code.
  jit_method_gen_printf(minfo, "fail_pos=%d\n", position);
  if (position != 1) checkTables(minfo);
  return 1;
}


// The method's sizes before (old) and after (new) their recomputation.
void traceSizes(methodinformation* minfo, bool before) {
  if (!il_trace_on(minfo)) return;
  FILE* s = minfo->channels[CH_IL];
  const methodblock* mb = minfo->mb_back_chain;
  // The two calls form one frame around update_maxstack_nlocals: the first opens it with the old
  // sizes, the second adds the new ones and closes it.
  if (before) {
    jit_fprintf(s, "\n\n\n%s\n", std::string(120, 'm').c_str());
    jit_fprintf(s, "\nhhhhhhh intersession %s %s {%s} hhhhhhhh\n", mb->fb.name, mb->fb.signature, mb->fb.clazz->name);
    jit_fprintf(s, "    old maxstack  : %5d\n    old nlocals   : %5d\n-------------------------------\n",
                int(minfo->maxstack), int(minfo->nlocals));
  } else {
    jit_fprintf(s, "    new maxstack  : %5d\n    new nlocals   : %5d\nhhhhhhhhhhhhhhhhhhhhhhhhhhhhh\n", int(minfo->maxstack),
                int(minfo->nlocals));
  }
}

}  // namespace


// Runs the passes in a fixed order and gathers in changed whether the blocks were altered, which
// decides on the final rebuild of the depth-first list. The callees differ in their results: the
// inliner reports success as 0, privatize_fields and renumber_basic_blocks as non-zero, and
// generate_bb_cfg as exactly 1.
int bytecode_optimization_driver(methodinformation* minfo) {
  methodblock* mb = minfo->mb_back_chain;
  debug_control_check_point(mb, CP_GENCODE_OPTDRV_1);
  // The OPT1_N... bits are negative switches: a set bit turns its pass off.
  const uint32_t word1 = compileOptWord(1);
  // Without bytecode-level optimisation the calls stay calls (the analysis
  // only classified them) and the front end already built and transformed
  // the loops, which the inliner must not rebuild.
  const bool calleesToInline =
      minfo->mia && minfo->mia->misinfo.callees && !(minfo->method_attrib & MATTR_NBCOPT);
  bool changed = false;
  // Inlining comes first because the loop and call counts tested for privatisation below have to
  // be those of the method after inlining.
  if (!(word1 & OPT1_NINLINING) && calleesToInline) {
    trace_optimizer_step(minfo, "before method inlining");
    if (method_inlining_execution_driver(minfo) != 0) return failAt(minfo, 1);
  }
  int32_t incBb = 0;
  const bool privatize = !(word1 & OPT1_NPRIVATIZE) && (minfo->method_attrib & 0xFF) != SKIP_NPRIVATIZE &&
                         minfo->n_loops > 0 && !(mb->fb.access & jvm::ACC_STATIC);
  // The estimate works on the value passed in. By the rule 2n + 1 the initial 0 becomes 1, and
  // with the slot added next the table grows by 2; without privatisation it grows by 1.
  if (privatize) privatize_estimate(minfo, &incBb);
  incBb += 1;
  int tableChanged = 0;
  // Only the block table is asked to grow. tableChanged is kept apart from changed because the
  // depth-first list can need rebuilding although no block was altered.
  enlarge_method_tables(minfo, incBb, 0, 0, 0, 0, 0, &tableChanged);
  if (il_trace_on(minfo)) {
    trace_optimizer_step(minfo, "buffer size expansion");
    FILE* s = minfo->channels[CH_IL];
    jit_fprintf(s, "        n_inc_bb      = %4d\n        n_inc_jmptbl  = %4d\n        n_inc_loop    = %4d\n", incBb, 0, 0);
    jit_fprintf(s, "        n_inc_terminal= %4d\n        n_inc_jsrtbl  = %4d\n        n_inc_in_loop = %4d\n", 0, 0, 0);
  }
  dumpMethod(minfo);
  checkTables(minfo);
  // Calls are tested only here, so a method with calls still gets the larger table and then skips
  // the pass. The pass needs free block slots, hence its place after the enlargement.
  if (privatize && minfo->n_invoke == 0) {
    int inserted = 0;
    if (!privatize_fields(minfo, &inserted)) return failAt(minfo, 801);
    passDone(minfo, "field privatization");
    if (inserted) changed = true;
  }
  const bool renumber = !(word1 & OPT1_NBBRENUMBERING);
  // cins_list holds the insertions not yet laid out; with none pending the block order already
  // stands and the step is skipped.
  if (renumber && minfo->cins_list) {
    if (!renumber_basic_blocks(minfo, 0, 0, 0)) return failAt(minfo, 8);
    passDone(minfo, "bb renumbering 1");
    changed = true;
  }
  // Set on every run that gets this far, also when the analyses below are skipped.
  minfo->method_attrib |= MATTR_NO_UD_CHAINS | MATTR_NO_NULLCHECKED;
  // The bit is written both ways, so a value left from before does not survive: 64 locals clear
  // it, 65 set it.
  if (minfo->nlocals > 64)
    minfo->method_attrib |= MATTR_MANY_LOCALS;
  else
    minfo->method_attrib &= ~MATTR_MANY_LOCALS;
  // Small methods are passed over: one with three blocks is analysed from 51 instructions on, one
  // with four blocks at any length.
  if (!(word1 & OPT1_NDATAFLOW) && !(minfo->method_attrib & MATTR_INLINE_ANALYSIS) &&
      strcmp(mb->fb.name, "<clinit>") != 0 && (minfo->n_bb >= 4 || minfo->n_code > 50)) {
    // Growing the tables replaced the depth-first list as well.
    if (changed || tableChanged) {
      trace_optimizer_step(minfo, "regenerate_dfs before dataflow analysis");
      if (generate_bb_cfg(minfo) != 1) return failAt(minfo, 1101);
      dumpMethod(minfo);
      checkTables(minfo);
    }
    // A non-zero result means that the analyses altered the method, not that they failed; this
    // step has no failure exit.
    if (bytecode_dataflow_analyses(minfo)) changed = true;
  }
  traceSizes(minfo, true);
  update_maxstack_nlocals(minfo, 0);
  traceSizes(minfo, false);
  // Insertions made by the analyses are laid out here.
  if (renumber && minfo->cins_list) {
    if (!renumber_basic_blocks(minfo, 0, 0, 0)) return failAt(minfo, 10);
    passDone(minfo, "bb renumbering 3");
    changed = true;
  }
  if (minfo->n_loops > 0) {
    sort_loop_table(minfo);
    passDone(minfo, "sort loop_table");
    JIT_CHECK(minfo->n_loops <= minfo->loop_table_size);
  }
  // An earlier regeneration does not clear changed. After privatisation, for example, the list is
  // built once for the analyses and again here, behind the last renumbering.
  if (changed) {
    if (generate_bb_cfg(minfo) != 1) return failAt(minfo, 17);
    passDone(minfo, "regenerate dfs list");
  }
  // Blocks the regeneration left out leave the loops' tables.
  if (minfo->n_loops > 0 && minfo->n_bb != minfo->n_dfs_list) build_loop_bb_tables(minfo);
  passDone(minfo, "optimize driver");
  check_local_indexes(minfo);
  checkTables(minfo);
  return 0;
}

// Checks and dumps the method, runs the driver, then splices in the pad and rebuilds the flow
// graph. A failure returns 0 at once, without the closing dump and size report. The flag and the
// environment are not used.
int gencode_optimization(methodinformation* minfo, int, ExecEnv*) {
  methodblock* mb = minfo->mb_back_chain;
  debug_control_check_point(mb, CP_GENCODE_OPTDRV_4);
  if (gDebug.level > 0 && (gDebug.status & DEBUG_STATUS_BASE) && minfo->channels[CH_IL]) {
    FILE* s = minfo->channels[CH_IL];
    // A compile for inlining analysis only is framed apart.
    const std::string frame = (minfo->method_attrib & MATTR_INLINE_ANALYSIS)
                                  ? "##########" + std::string(100, '-') + "##########"
                                  : std::string(120, '#');
    jit_fprintf(s, "\n\n%s\n########## %s %s {%s}\n%s\n", frame.c_str(), mb->fb.name, mb->fb.signature,
                mb->fb.clazz->name, frame.c_str());
  }
  jit_method_debug_printf(minfo, "\n##### ENTRY: gencode_optimization (%s %s {%s}) #####\n", mb->fb.name,
                          mb->fb.signature, mb->fb.clazz->name);
  // This only prints the working sizes beside those of the method block; neither is assigned.
  jit_method_debug_printf(minfo, "    reset size:\n        maxstack : %5d -> %5d\n        nlocals  : %5d -> %5d\n\n",
                          minfo->maxstack, mb->maxstack, minfo->nlocals, mb->nlocals);
  if (gDebug.level > 1 && minfo->channels[CH_IL]) {
    FILE* s = minfo->channels[CH_IL];
    jit_fprintf(s, "\n##### ENTRY: gencode_optimization (%s %s {%s}) #####\n", mb->fb.name, mb->fb.signature,
                mb->fb.clazz->name);
    jit_fprintf(s, "    reset size:\n        maxstack : %5d -> %5d\n        nlocals  : %5d -> %5d\n\n", minfo->maxstack,
                mb->maxstack, minfo->nlocals, mb->nlocals);
    dump_method_info(minfo, s);
    dump_codeattr(minfo, s);
  }
  check_minfo(minfo);
  checkTables(minfo);
  // The working sizes may exceed the method block's but not fall below them. The same test at the
  // end holds the passes to this.
  JIT_CHECK(minfo->maxstack >= mb->maxstack && minfo->nlocals >= mb->nlocals);
  // The result turns round here: the driver's 0 is success, while this function returns 0 for
  // failure.
  if (bytecode_optimization_driver(minfo) != 0) {
    jit_method_debug_printf(minfo, "\n????? Fail to bytecode optimization ?????\n\n");
    return 0;
  }
  bool changed = false;
  // A compile for inlining analysis gets no pad and keeps the blocks as the driver left them.
  if (!(minfo->method_attrib & MATTR_INLINE_ANALYSIS)) {
    // The entry pad: an empty block between block 0 and the first block.
    if (il_trace_on(minfo)) {
      FILE* s = minfo->channels[CH_IL];
      jit_fprintf(s, "\n\n\n%s\n", std::string(120, 'm').c_str());
      jit_fprintf(s, "---------- result of buffer size expansion (%s %s {%s}) ----------\n        n_inc_bb      = %4d\n",
                  mb->fb.name, mb->fb.signature, mb->fb.clazz->name, 1);
    }
    int tableChanged = 0;
    // tableChanged is not read afterwards, since the pad forces a rebuild of the flow graph
    // anyway.
    enlarge_method_tables(minfo, 1, 0, 0, 0, 0, 0, &tableChanged);
    // The pad takes the terminal block's slot and the terminal moves up by one. With n_bb = 5 the
    // pad becomes block 4, the terminal block 5, and n_bb 6.
    const int32_t slot = minfo->n_bb - 1;
    auto* pad = static_cast<bbattribute*>(wmem_alloc(minfo->wsid, sizeof(bbattribute)));
    memset(pad, 0, sizeof *pad);
    pad->bb_id = slot;
    pad->try_region_no = -1;
    pad->n_bwd_entry = 1;
    pad->n_fwd_entry = 1;
    pad->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo->wsid, 4));
    pad->n_code = 1;
    pad->code = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, sizeof(codeattribute*)));
    pad->code[0] = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, sizeof(codeattribute)));
    memset(pad->code[0], 0, sizeof(codeattribute));
    pad->code[0]->bc_offset = -1;
    // The block is empty only in effect: it carries a single no-op, whose operation sits in the
    // upper 16 bits of op. The offset of -1 ties it to no bytecode.
    pad->code[0]->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
    pad->mcontext = mb;
    ++minfo->n_code;
    // The terminal must be picked up before its slot is overwritten; it is needed again for the
    // renumbering below.
    bbattribute* terminal = minfo->bb_table[slot];
    minfo->bb_table[slot] = pad;
    // Records the pad as an insertion behind block 0, for renumber_basic_blocks to lay out.
    if (!push_cins(minfo, 0, slot, slot, 0)) return 0;
    bbattribute* entry = minfo->bb_table[0];
    // The old successor is read before the edge is turned. If block 0 led to block 1 and the pad
    // is block 4, the path 0 to 1 becomes 0 to 4 to 1.
    const int32_t first = entry->fwd_entry[0];
    pad->fwd_entry[0] = first;
    entry->fwd_entry[0] = slot;
    // A loop entered from block 0 is entered from the pad now.
    redirect_loop_pre_entry(minfo, minfo->bb_table[first], entry, pad);
    renumber_bbattr(minfo, terminal, slot + 1);
    ++minfo->n_bb;
    // Runs whatever OPT1_NBBRENUMBERING says, because the pad still has a number at the end of the
    // table and not the one behind block 0.
    if (!renumber_basic_blocks(minfo, 0, 0, 0)) return 0;
    changed = true;
  }
  if (changed) {
    if (il_trace_on(minfo)) {
      FILE* s = minfo->channels[CH_IL];
      jit_fprintf(s, "\n\n\n%s\n", std::string(120, 'm').c_str());
      jit_fprintf(s, "---------- result of regenerate dfs list (%s %s {%s}) ----------\n", mb->fb.name, mb->fb.signature,
                  mb->fb.clazz->name);
    }
    if (generate_bb_cfg(minfo) != 1) return 0;
  }
  jit_method_debug_printf(minfo, "\n---------- result of gencode optimization (%s %s {%s}) ----------\n", mb->fb.name,
                          mb->fb.signature, mb->fb.clazz->name);
  if (gDebug.level > 9 && (gDebug.status & ~DEBUG_STATUS_NTTL) && minfo->channels[CH_IL])
    jit_fprintf(minfo->channels[CH_IL], "\n\n");
  dumpMethod(minfo);
  check_minfo(minfo);
  checkTables(minfo);
  JIT_CHECK(minfo->maxstack >= mb->maxstack && minfo->nlocals >= mb->nlocals);
  // The optimised method, checked, to the debug file.
  if (FILE* d = minfo->channels[CH_DEBUG]) {
    dump_method_info(minfo, d);
    dump_codeattr(minfo, d);
  }
  FILE* closing[2] = {minfo->channels[CH_DEBUG],
                      gDebug.level > 0 && (gDebug.status & DEBUG_STATUS_BASE) ? minfo->channels[CH_IL] : nullptr};
  for (FILE* s : closing) {
    // A null entry is a channel that is not open or, for the trace, one that the debug settings
    // switch off.
    if (!s) continue;
    jit_fprintf(s, "\n\n    final size:\n        maxstack       : %5d\n        nlocals        : %5d\n", minfo->maxstack,
                minfo->nlocals);
    jit_fprintf(s, "        compile_status : ");
    dump_compile_status(mb, s);
    jit_fprintf(s, "\n##### EXIT: optimization_driver (%s %s {%s}) #####\n", mb->fb.name, mb->fb.signature,
                mb->fb.clazz->name);
  }
  return 1;
}

}  // namespace torvane
