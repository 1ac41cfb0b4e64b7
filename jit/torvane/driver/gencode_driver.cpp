// The per-method code generation driver.
#include "jit/torvane/driver/gencode_driver.h"

#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/driver/pipeline.h"
#include "jit/torvane/driver/quadruple_driver.h"
#include "jit/torvane/optimiser/optimize_driver.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/vm/code_memory.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/x86/emitter/emission.h"
#include "jit/torvane/x86/frames/gen_mmi_transfer.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"

#include <chrono>
#include <cstring>

namespace torvane {
namespace {

// Adds the time since `since` to a phase and restarts the clock.
void phaseDone(int phase, std::chrono::steady_clock::time_point& since) {
  const auto now = std::chrono::steady_clock::now();
  add_compile_phase_micros(phase, uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(now - since).count()));
  since = now;
}

constexpr uint32_t kMethodInformationSize = 920;
// The record is allocated by the constant and not by sizeof, so a structure that outgrows 920
// bytes must stop the build instead of overrunning its block.
static_assert(sizeof(methodinformation) <= kMethodInformationSize);

const char* className(methodblock* mb) { return mb->fb.clazz->name; }

// The method's channels: the current ones when the control file's log
// decision traces the method, else none.
void copyChannelsIfLogged(methodinformation* minfo, methodblock* mb) {
  bool logged = debug_control_start_log(mb);
  for (int c = 0; c < kTraceChannels; ++c) minfo->channels[c] = logged ? jit_channel(c) : nullptr;
}

}  // namespace

// Prepares a methodinformation for one attempt: creates its three pools and resets its counters
// and tables. A record passed in through pminfo is reused, otherwise one is allocated from the new
// pool. Answers 0, or 1 with *pminfo null; the codes 1, 3 and 4 appear only in the messages.
int gencode_driver_setup(methodinformation** pminfo, methodblock* mb, ExecEnv* ee) {
  int code = 0;
  methodinformation* minfo = *pminfo;
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  if (!pool) {
    fprintf(stderr, "JIT ERROR:");
    fprintf(stderr, "gencode_driver_setup,1,out of memory\n");
    fflush(stderr);
    code = 1;
  } else {
    // Only a new record has method_attrib and want_call_site_table cleared; a record handed in by
    // the caller keeps its values for this attempt.
    if (!minfo) {
      minfo = static_cast<methodinformation*>(wmem_alloc(pool, kMethodInformationSize));
      minfo->method_attrib = 0;
      minfo->want_call_site_table = 0;
    }
    minfo->owner = minfo;
    // A new record lives inside this pool, so destroying wsid frees minfo too and no field may be
    // read afterwards.
    minfo->wsid = pool;
    minfo->wsid_method = nullptr;
    minfo->wsid_local = jit_wmem_create(0, 0);
    if (!minfo->wsid_local) {
      fprintf(stderr, "JIT ERROR:");
      fprintf(stderr, "gencode_driver_setup,3,out of memory\n");
      fflush(stderr);
      jit_wmem_destroy(pool);
      code = 3;
    }
  }
  if (code == 0) {
    minfo->n_reference = 0;
    // A table of an earlier attempt went with its pool.
    minfo->call_site_table = nullptr;
    minfo->mb_back_chain = mb;
    minfo->maxstack = mb->maxstack;
    minfo->nlocals = mb->nlocals;
    minfo->max_nargments = 0;
    minfo->n_code = 0;
    minfo->n_dfs_list = 0;
    minfo->n_invoke = 0;
    minfo->n_invoke_rec = 0;
    minfo->n_syncpairs = 0;
    minfo->n_loops = 0;
    minfo->loop_table_size = 0;
    minfo->n_tiles = 0;
    minfo->n_objcache = 0;
    minfo->n_unresolve = 0;
    minfo->cins_list = nullptr;
    minfo->mia = nullptr;
    minfo->n_switch_edges = 0;
    minfo->code_marks = 0;
    minfo->eh_table_minfo = nullptr;
    minfo->eh_table_length = 0;
    minfo->ccf = nullptr;
    minfo->method_attrib |= MATTR_SETUP;
    minfo->wsid_method = jit_wmem_create(0, 0);
    if (!minfo->wsid_method) {
      fprintf(stderr, "JIT ERROR:");
      fprintf(stderr, "gencode_driver_setup,4,out of memory\n");
      fflush(stderr);
      // wsid_local goes first, because its handle is read from a record that may itself lie in
      // wsid.
      jit_wmem_destroy(minfo->wsid_local);
      jit_wmem_destroy(minfo->wsid);
      code = 4;
    }
  }
  if (code != 0) {
    jit_gen_printf("Exitting(%d) from gencode_driver_setup\n", code);
    *pminfo = nullptr;
    return 1;
  }
  copyChannelsIfLogged(minfo, mb);
  JIT_CHECK(minfo->mb_back_chain == mb);
  *pminfo = minfo;
  return 0;
}

// Compiles one method in four passes: front end, bytecode optimisation, quadruples, code
// generation. Answers 0 on success or when the method is compiled already, else 1. On success the
// record stays with the caller through pminfo; on failure it is released. The outcome record keeps
// the pass and the step reached, with -1 for no particular step.
int JITGenNativeCode(methodblock* mb, methodinformation** pminfo, int level) {
  int pass = 0;
  int failure = -1;
  // Until the driver returns, the attempt counts as left by a long jump.
  set_gen_outcome(gen_outcome{0, -1, true, true});
  ExecEnv* ee = jvmCurrentEnv();
  jit_code_printf("Entering JITGenNativeCode: %s/%s%s (ee=%x)\n", className(mb), mb->fb.name, mb->fb.signature,
                  unsigned(uintptr_t(ee)));
  if (jit_channel(CH_MAP))
    jit_code_printf("$FILE\t%s\tCLASS\t%s\tMETHOD\t%s\tSIGNATURE\t%s\n",
                    mb->fb.clazz->source_name ? mb->fb.clazz->source_name : "", className(mb), mb->fb.name,
                    mb->fb.signature);
  jit_code_printf("ClassName=%s Method=0x%x MethodName=%s Signature=%s, Codeptr=0x%x, ", className(mb),
                  unsigned(uintptr_t(mb)), mb->fb.name, mb->fb.signature, unsigned(uintptr_t(mb->code)));
  jit_code_printf("CodeLength=%d, Offset=%d, Args=%d, Nlocals=%d, MaxStack=%d, Access=0x%x (%s)\n",
                  mb->code_length, int(mb->fb.u.offset), mb->args_size, mb->nlocals, mb->maxstack,
                  mb->fb.access, (mb->fb.access & jvm::ACC_STATIC) ? "static" : "virtual");
  jit_debug_printf("COMPILE : %s %s {%s}\n", mb->fb.name, mb->fb.signature, className(mb));
  if (gDebug.level > 9 && (gDebug.status & ~0x200u) != 0)
    jit_debug_printf("IIIII A  : %s %s {%s}\n", mb->fb.name, mb->fb.signature, className(mb));

  // Nothing has been allocated yet, so this way out leaves *pminfo as the caller passed it and has
  // nothing to release.
  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED) {
    jit_debug_printf("Exitting from JITGenNativeCode\n");
    set_gen_outcome(gen_outcome{});
    return 0;
  }
  if (level < 2) {
    jit_code_printf("Start compilation %s/%s with opt=%d\n", className(mb), mb->fb.name, level);
    fprintf(stderr, "Start compilation %s/%s with opt=%d\n", className(mb), mb->fb.name, level);
    fflush(stderr);
    jit_gen_printf("Start compilation with opt=%d\n", level);
  }
  // Kept because setup writes *pminfo; the check below uses it to prove that a record passed in
  // was reused and not replaced.
  methodinformation* caller = *pminfo;
  auto clock = std::chrono::steady_clock::now();
  if (gencode_driver_setup(pminfo, mb, ee) != 0) {
    jit_gen_printf("Exitting PASS %d", pass);
    jit_gen_printf(" of JITGenNativeCode (opt=%d)\n", level);
    set_gen_outcome(gen_outcome{pass, failure, true, false});
    return 1;
  }
  methodinformation* minfo = *pminfo;
  JIT_CHECK(minfo == caller || !caller);
  // Setup has put the count at 0, so the attempt now holds one reference, which the failure path
  // gives back through release_method_information.
  ++minfo->n_reference;
  if (!(mb->fb.access & jvm::ACC_NATIVE)) {
    JIT_CHECK(minfo->owner->rejit_info == nullptr);
    // One pointer cell, null until a record is hung on it. It comes from wsid, so it lasts no
    // longer than that pool; finish_recompilation_record copies the record out on success. Native
    // methods get no cell and skip that step.
    minfo->owner->rejit_info = static_cast<void**>(wmem_alloc(minfo->wsid, sizeof(void*)));
    *minfo->owner->rejit_info = nullptr;
    minfo->owner->ownsRejit = true;
  }
  // The bit is written both ways, since a reused record may still carry the choice of an earlier
  // attempt at another level.
  if ((compileOptWord(1) & OPT1_NBCOPT) || level < 2)
    minfo->method_attrib |= MATTR_NBCOPT;
  else
    minfo->method_attrib &= ~MATTR_NBCOPT;
  if (level == 0)
    minfo->method_attrib |= MATTR_LEVEL0;
  else
    minfo->method_attrib &= ~MATTR_LEVEL0;
  // Runs after the level has set its bits, so a matching filter can only add to them.
  if (gOptions.skipLevel > 3 && skipFilterMatches(className(mb), mb->fb.name)) {
    minfo->method_attrib |= uint32_t(gOptions.skipLevel) & 0xFF;
    if (gOptions.skipLevel == SKIP_NBCOPT) {
      printf("Stopped Optimizing [%s][%s]\n", className(mb), mb->fb.name);
      minfo->method_attrib |= MATTR_NBCOPT;
    }
  }
  minfo->method_attrib &= ~MATTR_QUADRUPLE;
  minfo->method_attrib |= 0x00200000 | 0x00040000;
  copyChannelsIfLogged(minfo, mb);

  if (minfo->method_attrib & MATTR_MMI_TRANSFER) mmi2jit_prepare(minfo);
  copyChannelsIfLogged(minfo, mb);

  bool failed = true;
  phaseDone(PHASE_SETUP, clock);
  // The phase a failure leaves has its time counted after the loop.
  int phase = PHASE_FRONT_END;
  // The loop runs once; a break is the way to the common failure exit. The steps disagree on how
  // they report failure: first_path answers non-zero, gencode_optimization answers 0, and the
  // later ones answer 1, so each test must suit its own step.
  do {
    pass = 1;
    if (first_path(minfo, ee, 0) != 0) break;
    phaseDone(PHASE_FRONT_END, clock);
    phase = PHASE_BYTECODE_OPT;
    pass = 2;
    if (gencode_optimization(minfo, 0, ee) == 0) break;
    phaseDone(PHASE_BYTECODE_OPT, clock);
    phase = PHASE_QUADRUPLES;
    // Empties the scratch pool between steps: nothing allocated from wsid_local before this point
    // may be used after it. The same holds for the reset that follows stack_regs_driver.
    jit_wmem_reset(minfo->wsid_local);
    dump_codeattr(minfo, minfo->channels[CH_GEN]);
    pass = 3;
    if (minfo->maxstack == 0) clear_stack_indexes(minfo);
    if (stack_regs_driver(minfo) == 1) {
      failure = 0;
      break;
    }
    jit_wmem_reset(minfo->wsid_local);
    set_entry_stack_depths(minfo);
    // Default step number for a failing quadruple phase, which may overwrite it through the
    // pointer. Such a failure prints as PASS 3-10 unless it was changed.
    failure = 10;
    if (quadruple_phase_driver(minfo, &failure) == 1) break;
    mark_loops_and_tiles(minfo);
    // Must come before the block-to-list map is built below, since it replaces the depth-first
    // list that the map is made from.
    if (!(compileOptWord(2) & OPT2_NSEPARATE_RARE_PATH) && (minfo->method_attrib & MATTR_RARE_PATH)) {
      separate_rare_path(minfo);
      dump_bb_table(minfo->bb_table, minfo->n_bb, minfo, minfo->channels[CH_IL]);
    }
    // The depth-first list is final for this attempt.
    dump_dfs_list(minfo, minfo->channels[CH_IL]);
    if (make_bb_to_dfs_map(minfo) == 1) {
      failure = 100;
      break;
    }
    const char* banner = "===== JUST BEFORE CODE GENERATION =====\n";
    if (gDebug.level > 0 && (gDebug.status & 0x800) && minfo->channels[CH_IL]) {
      jit_fprintf(minfo->channels[CH_IL], "%s", banner);
      dump_method_info(minfo, minfo->channels[CH_IL]);
      dump_codeattr(minfo, minfo->channels[CH_IL]);
      jit_debug_point();
    }
    jit_debug_printf("%s", banner);
    dump_method_info(minfo, minfo->channels[CH_DEBUG]);
    dump_codeattr(minfo, minfo->channels[CH_DEBUG]);
    jit_debug_point();
    phaseDone(PHASE_QUADRUPLES, clock);
    phase = PHASE_CODE_GEN;
    pass = 4;
    if (JITGenNativeCode_state(minfo) == 1) {
      failure = 2;
      break;
    }
    failed = false;
  } while (false);
  // Closes the phase that was running: code generation when all passes succeeded, otherwise the
  // one a break left.
  phaseDone(phase, clock);

  if (!failed) {
    // Done while the pools are still alive, because the cell and the record are read through
    // minfo.
    if (!(mb->fb.access & jvm::ACC_NATIVE)) finish_recompilation_record(minfo);
    jit_wmem_destroy(minfo->wsid_local);
    minfo->wsid_local = nullptr;
    free_stack_register_allocation(minfo, minfo->n_bb);
    set_gen_outcome(gen_outcome{pass, -1, false, false});
    return 0;
  }
  // The handle is cleared after the pool is destroyed, so the release that follows cannot find a
  // pool that is already gone.
  jit_wmem_destroy(minfo->wsid_local);
  minfo->wsid_local = nullptr;
  // The recompilation record lives in the pool the release frees.
  minfo->rejit_info = nullptr;
  release_method_information(minfo);
  jit_debug_hook();
  jit_gen_printf("Exitting PASS %d", pass);
  if (failure != -1) jit_gen_printf("-%d", failure);
  jit_gen_printf(" of JITGenNativeCode (opt=%d)\n", level);
  set_gen_outcome(gen_outcome{pass, failure, true, false});
  return 1;
}

namespace {

// Blocks 1 to n_bb - 2 that the front end found reachable: the only ones
// the driver's steps visit.
template <typename F>
void forEachReachableBlock(methodinformation* minfo, F&& fn) {
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) fn(b, bb);
  }
}

// One loop or tile record marked from one of its blocks.
void markRecord(uint32_t* flags, int16_t* maxWeight, const bbattribute* bb, methodinformation* minfo) {
  // Marks only accumulate and the weight only rises, so the order in which a record's blocks are
  // visited does not matter. One block with a flag marks the whole loop or tile.
  if (bb->attr & BBATTR_FLAG_20000) *flags |= MARK_FROM_FLAG_20000;
  if (bb->attr2 & BBATTR2_FLAG_20) {
    *flags |= MARK_FROM_ATTR2_20;
    minfo->method_attrib |= MATTR_MARKED_FROM_ATTR2_20;
  }
  if (bb->attr & BBATTR_FLAG_1000) *flags |= MARK_FROM_FLAG_1000;
  if (bb->weight > *maxWeight) *maxWeight = bb->weight;
}

}  // namespace

void clear_stack_indexes(methodinformation* minfo) {
  forEachReachableBlock(minfo, [](int, bbattribute* bb) {
    for (int k = 0; k < bb->n_code; ++k) {
      codeattribute* ca = bb->code[k];
      // -1 stands for an empty stack, the same base from which set_entry_stack_depths counts.
      ca->int_in = ca->int_out = ca->fp_in = ca->fp_out = -1;
    }
  });
}

void set_entry_stack_depths(methodinformation* minfo) {
  int16_t maxInt = 0, maxFp = 0;
  forEachReachableBlock(minfo, [&](int, bbattribute* bb) {
    if (bb->n_code == 0) return;
    if (minfo->maxstack > 0) {
      // The indexes name the top slot, so the depth is one more: an int_in of -1 gives 0 and an
      // int_in of 2 gives 3. When maxstack is 0 the entry depths are left untouched.
      bb->entry_int_depth = int16_t(bb->code[0]->int_in + 1);
      bb->entry_fp_depth = int16_t(bb->code[0]->fp_in + 1);
    }
    if (bb->max_int > maxInt) maxInt = bb->max_int;
    if (bb->max_fp > maxFp) maxFp = bb->max_fp;
  });
  // Maxima over the reachable blocks that hold code; both are 0 when there are none.
  minfo->max_int_stack = uint16_t(maxInt);
  minfo->max_fp_stack = uint16_t(maxFp);
}

// Answers 1 when every path followed from block b runs to a return, 0 as soon as one does not. If
// one successor returns and the other throws, the answer is 0. The result is kept in
// BBATTR2_END_REACHABLE; a visited block gives that answer again, whatever firstCall says, so
// callers clear BBATTR_VISITED before a new round.
int mark_end_reachable(methodinformation* minfo, int b, int firstCall) {
  JIT_CHECK(b >= 0 && b < minfo->n_bb);
  bbattribute* bb = minfo->bb_table[b];
  if (bb->attr & BBATTR_VISITED) return (bb->attr2 & BBATTR2_END_REACHABLE) ? 1 : 0;
  // Marked visited before its successors are asked: a path that comes back
  // to a block still being decided finds 0 there (as a block with several
  // predecessors answers anyway), so a malformed graph cannot recurse
  // without end.
  bb->attr |= BBATTR_VISITED;
  auto answer = [bb](int reachable) {
    if (reachable) bb->attr2 |= BBATTR2_END_REACHABLE;
    return reachable;
  };
  // An empty block has no last instruction; it counts as ordinary code and falls through to the
  // question about its successors.
  const codeattribute* last = bb->n_code > 0 ? bb->code[bb->n_code - 1] : nullptr;
  const uint32_t opc = last ? Get_OPC(last->op) : OPC_OTHERS;
  const uint32_t kind = last ? opcodeKind(last->op) : 0;
  // Tested before the predecessor count, so a return block shared by several paths still answers
  // 1.
  if (last && ((opc >= OPC_IRETURN && opc <= OPC_ARETURN) || (opc == OPC_OTHERS && kind == 1))) return answer(1);
  // A join answers 0 unless the walk starts at it, which is what firstCall tells. A block that
  // ends in athrow or jsr answers 0 in any case.
  if ((bb->n_bwd_entry != 1 && !firstCall) || opc == OPC_ATHROW || opc == OPC_JSR ||
      (last && opc == OPC_OTHERS && kind == 2))
    return answer(0);
  if (Is_goto_cattr(bb)) {
    JIT_CHECK(last && opc == OPC_GOTO);
    // The target is read from the instruction and not from the successor list. It is asked as an
    // ordinary successor, so a target with several predecessors answers 0 unless it ends in a
    // return.
    return answer(mark_end_reachable(minfo, int(last->word[1]), 0));
  }
  for (int i = 0; i < bb->n_fwd_entry; ++i)
    if (mark_end_reachable(minfo, bb->fwd_entry[i], 0) == 0) return answer(0);
  return answer(1);
}

void mark_loops_and_tiles(methodinformation* minfo) {
  // Visited bits left by another step would be taken for answers already given, so they are
  // cleared before the walk and again after it for the next user of the bit.
  forEachReachableBlock(minfo, [](int, bbattribute* bb) { bb->attr &= ~BBATTR_VISITED; });
  for (int b = 1; b <= minfo->n_bb - 2; ++b) {
    bbattribute* bb = minfo->bb_table[b];
    if (!(bb->attr & BBATTR_UNREACHABLE_CODE)) mark_end_reachable(minfo, b, 1);
    // A block inside a valid loop marks its loop only. A block outside loops, or within an invalid
    // one, marks its tile if it has one.
    if ((bb->attr & (BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP)) == BBATTR_WITHIN_LOOP) {
      loopinformation* loop = minfo->loop_table[bb->loop_id];
      markRecord(&loop->attr, &loop->max_weight, bb, minfo);
    } else if (bb->tile_id != 0) {
      // Tile numbers start at 1 and 0 means no tile, so tile_id 3 is entry 2 of the table.
      tileinformation* tile = static_cast<tileinformation*>(minfo->tile_table) + (bb->tile_id - 1);
      markRecord(&tile->attr, &tile->max_weight, bb, minfo);
      if (bb->exec_count != 0) tile->attr |= MARK_TILE_COUNTED;
    }
  }
  forEachReachableBlock(minfo, [](int, bbattribute* bb) { bb->attr &= ~BBATTR_VISITED; });
}

// Moves the rare blocks of the depth-first list behind the others and keeps the last entry last.
// With 2 and 4 rare, the list 1 2 3 4 5 becomes 1 3 2 4 5.
void separate_rare_path(methodinformation* minfo) {
  const int n = minfo->n_dfs_list;
  if (n <= 0) return;
  auto* list = static_cast<int32_t*>(wmem_alloc(minfo->wsid, uint32_t(n) * sizeof(int32_t)));
  // The reordering is optional: without memory the old list stays in force.
  if (!list) return;
  const int32_t* old = minfo->dfs_list;
  list[n - 1] = old[n - 1];
  int back = n - 2;
  // From the back: the rare blocks first, then the others, each in their
  // old order once the list is read forwards.
  for (bool rare : {true, false}) {
    for (int i = n - 2; i >= 0; --i) {
      const bbattribute* bb = minfo->bb_table[old[i]];
      if (((bb->attr2 & BBATTR2_RARE) != 0) != rare) continue;
      JIT_CHECK(!(bb->attr & BBATTR_UNREACHABLE_CODE));
      JIT_CHECK(back >= 0);
      list[back--] = old[i];
    }
  }
  // Each of the first n - 1 entries is rare or not, so the two passes place each of them exactly
  // once and fill the list down to index 0.
  JIT_CHECK(back == -1);
  minfo->dfs_list = list;
}

// Copies the recompilation record out of the attempt's memory into a block from cc_block_alloc and
// stores the block's address in the method's compiled code information. Without a record or
// without memory, 0 is stored.
void finish_recompilation_record(methodinformation* minfo) {
  JIT_CHECK(minfo->rejit_info != nullptr);
  methodinformation* owner = minfo->owner;
  // An owner without its own cell has nothing to hand over, and the word in the compiled code
  // information stays as it is.
  if (!owner->ownsRejit) return;
  auto* record = static_cast<uint32_t*>(*minfo->rejit_info);
  void** copy = nullptr;
  if (record) {
    // Word 0 counts entries of 8 bytes that go with 12 further bytes, so a count of 2 gives 28
    // bytes. The block is one pointer larger.
    const uint32_t size = record[0] * 8 + 12;
    void* block = nullptr;
    cc_block_alloc(&block, owner, size + sizeof(void*));
    if (block) {
      copy = static_cast<void**>(block);
      // The extra pointer leads to the record right behind it, so the copy is reached through a
      // pointer cell just as with rejit_info.
      copy[0] = copy + 1;
      memcpy(copy + 1, record, size);
    }
  }
  if (auto* info = static_cast<uint32_t*>(minfo->mb_back_chain->CompiledCodeInfo))
    info[kMethodRecordRejitWord] = uint32_t(uintptr_t(copy));
}

}  // namespace torvane
