// Block straightening and the loop structure over the fixture programs'
// methods: the loop table each shape gives, the invariants of valid and
// invalid loops, and the programs run compiled with the loop structure on.
#include "jit/torvane/frontend/bb_goto_elimination.h"
#include "jit/torvane/frontend/bb_straighten.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/loop_structure.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The front end with straightening and the loop structure on, and the loop
// transformation (not part of these checks) off.
constexpr const char* kLoopOptions = "NINLINING;NDATAFLOW;NPRIVATIZE;NDUPLPCNTR;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
// The same with the loop transformation.
constexpr const char* kTransformOptions = "NINLINING;NDATAFLOW;NPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
// The same with inlining on: the inliner builds and transforms the loops.
constexpr const char* kInlineTransformOptions = "NDATAFLOW;NPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

class LoopStructureTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    resetOptions();
    parseCompileOpt(kLoopOptions);
  }
};

// "valid/N" per valid loop of N levels, "invalid" per invalid one, sorted.
std::string shapes(const methodinformation& m) {
  std::vector<std::string> parts;
  for (int i = 0; i < m.n_loops; ++i) {
    const loopinformation* loop = m.loop_table[i];
    parts.push_back(loop->attr & LOOPINFO_INVALID ? "invalid" : "valid/" + std::to_string(loop->nest_level));
  }
  std::sort(parts.begin(), parts.end());
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : " ") + p;
  return text;
}

bool holds(const loopattribute* level, int b) { return b >= level->top && b <= level->bot; }

// The invariants later passes rely on, for every loop of the method.
void expectLoopInvariants(const methodinformation& m) {
  for (int i = 0; i < m.n_loops; ++i) {
    SCOPED_TRACE("loop " + std::to_string(i));
    const loopinformation* loop = m.loop_table[i];
    ASSERT_EQ(loop->id, i);
    EXPECT_TRUE(loop->attr & LOOPINFO_GENERATED);
    const loopattribute* outer = loop->outer;
    for (int k = 0; k < outer->n_bb; ++k) {
      const bbattribute* bb = outer->bb[k];
      EXPECT_EQ(bb->loop_id, i) << bb->bb_id;
      EXPECT_TRUE(bb->attr & BBATTR_WITHIN_LOOP) << bb->bb_id;
    }
    if (loop->attr & LOOPINFO_INVALID) {
      EXPECT_EQ(loop->nest_level, 1);
      EXPECT_EQ(loop->inner, nullptr);
      for (int k = 0; k < outer->n_bb; ++k) EXPECT_TRUE(outer->bb[k]->attr & BBATTR_WITHIN_INVALID_LOOP);
      continue;
    }
    ASSERT_GT(outer->top, 0);
    ASSERT_LE(outer->top, outer->bot);  // a loop of one block jumps to itself
    ASSERT_LT(outer->bot, m.n_bb - 1);
    EXPECT_EQ(outer->n_bb, outer->bot - outer->top + 1);
    ASSERT_NE(loop->inner, nullptr);
    EXPECT_EQ(loop->inner[loop->nest_level - 1], outer);
    int entries = 0;
    std::vector<int> exits;
    for (int b = outer->top; b <= outer->bot; ++b) {
      const bbattribute* bb = m.bb_table[b];
      EXPECT_EQ(bb->loop_id, i) << b;
      EXPECT_EQ(bb->attr & BBATTR_WITHIN_INVALID_LOOP, 0u) << b;
      EXPECT_GE(bb->nest_level, 0);
      EXPECT_LT(bb->nest_level, loop->nest_level);
      EXPECT_EQ((bb->attr & BBATTR_LOOP_REGION_TOP) != 0, b == outer->top) << b;
      EXPECT_EQ((bb->attr & BBATTR_LOOP_REGION_BOTTOM) != 0, b == outer->bot) << b;
      EXPECT_FALSE(bb->attr & BBATTR_IN_TRY) << b;
      entries += (bb->attr & BBATTR_LOOP_ENTRY_POINT) != 0;
      bool leaves = false;
      for (int k = 0; k < bb->n_fwd_entry; ++k) leaves |= !holds(outer, abs(bb->fwd_entry[k]));
      if (leaves) {
        EXPECT_TRUE(bb->attr & BBATTR_LOOP_EXIT_POINT) << b;
        exits.push_back(b);
      }
      // The levels nest, and a block's level is the innermost holding it.
      for (int l = 0; l < loop->nest_level; ++l)
        EXPECT_EQ(holds(loop->inner[l], b), l >= bb->nest_level) << b << " level " << l;
    }
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(m.bb_table[outer->ent]->attr & BBATTR_LOOP_ENTRY_POINT);
    // Backward jumps lead to the entry, or behind the pad the transformation
    // put in front of it.
    if (!outer->pad) {
      EXPECT_EQ(outer->bwd, m.bb_table[outer->ent]);
    }
    for (int b : exits)
      EXPECT_NE(std::find(outer->loop_exit_bb, outer->loop_exit_bb + outer->n_loop_exit_bb, b),
                outer->loop_exit_bb + outer->n_loop_exit_bb)
          << b;
    // Every edge into the loop from elsewhere is listed where it enters.
    for (int b = 0; b < m.n_bb - 1; ++b) {
      const bbattribute* from = m.bb_table[b];
      if (holds(outer, b)) continue;
      for (int k = 0; k < from->n_fwd_entry; ++k) {
        const int t = abs(from->fwd_entry[k]);
        if (!holds(outer, t)) continue;
        const loopattribute* level = loop->inner[m.bb_table[t]->nest_level];
        EXPECT_NE(std::find(level->pre, level->pre + level->n_pre, from), level->pre + level->n_pre)
            << b << " -> " << t;
      }
    }
  }
}

TEST_F(LoopStructureTest, EachShapeGivesItsLoops) {
  useFixtureClass("Loops");
  const struct {
    const char* method;
    const char* loops;
  } cases[] = {
      {"straight", ""},
      {"clamp", ""},
      {"sum", "valid/1"},
      {"triangle", "valid/2"},
      // The continue and the loop's end both jump back to the test: two
      // levels with one top.
      {"skipOdd", "valid/2"},
      {"collatz", "valid/1"},
      // An outer loop around two sibling loops: the siblings are loops of
      // their own, the outer region an invalid one.
      {"siblings", "invalid valid/1 valid/1"},
      // Nine levels: the inner eight form one loop, the outermost is left.
      {"deep", "invalid valid/8"},
      // A try range in the innermost level spoils the whole nest; one in
      // the outer level only keeps the levels inside it.
      {"guardedInner", "invalid"},
      {"guardedOuter", "invalid valid/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(shapes(run.minfo), c.loops);
    expectLoopInvariants(run.minfo);
  }
}

TEST_F(LoopStructureTest, TheLoopsANestLeavesOutKnowTheRegionAroundThem) {
  useFixtureClass("Loops");
  FrontEndRun run(method("deep"));
  ASSERT_EQ(run.run(), 0);
  const methodinformation& m = run.minfo;
  ASSERT_EQ(m.n_loops, 2);
  const loopinformation* valid = m.loop_table[0]->attr & LOOPINFO_INVALID ? m.loop_table[1] : m.loop_table[0];
  const loopinformation* region = valid == m.loop_table[0] ? m.loop_table[1] : m.loop_table[0];
  EXPECT_EQ(valid->outside, region);
  // The region owns only the blocks of the outermost level that no level of
  // the nest holds.
  EXPECT_GT(region->outer->n_bb, 0);
  for (int k = 0; k < region->outer->n_bb; ++k) EXPECT_FALSE(holds(valid->outer, region->outer->bb[k]->bb_id));
}

TEST_F(LoopStructureTest, StraighteningNumbersTheBlocksInSearchOrder) {
  for (const char* cls : {"FrontEnd", "Loops", "BranchCode", "Switches", "TryCode", "ArrayCode", "LongCode"}) {
    useFixtureClass(cls);
    for (int n = 0; n < cb->methods_count; ++n) {
      SCOPED_TRACE(std::string(cls) + "." + cb->methods[n].fb.name);
      if (cb->methods[n].fb.access & jvm::ACC_NATIVE) continue;
      FrontEndRun run(&cb->methods[n]);
      if (run.run() != 0) continue;
      const methodinformation& m = run.minfo;
      for (int b = 0; b < m.n_bb; ++b) {
        EXPECT_EQ(m.bb_table[b]->bb_id, b);
        EXPECT_FALSE(m.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE) << b;
      }
      expectLoopInvariants(m);
    }
  }
}

// A branch whose fall-through leaves the method while its target does not:
// the search puts the leaving block after the target's blocks, so the
// branch is turned: negated, the leaving block its target.
TEST_F(LoopStructureTest, ABranchWhoseFallThroughLeavesIsTurned) {
  resetOptions();
  parseCompileOpt(kFrontEndOptions);  // the blocks as translated, not straightened
  useFixtureClass("Loops");
  int turned = 0;
  for (const char* name : {"clamp", "straight", "sum"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.run(), 0);
    methodinformation& m = run.minfo;
    struct Seen {
      bbattribute* bb;
      uint16_t cond;
      bbattribute* leaving;
    };
    std::vector<Seen> seen;
    const int terminal = m.n_bb - 1;
    for (int b = 1; b < terminal; ++b) {
      bbattribute* bb = m.bb_table[b];
      if (bb->n_code == 0 || bb->n_fwd_entry != 2) continue;
      const codeattribute* last = bb->code[bb->n_code - 1];
      if (Get_OPC(last->op) != OPC_ICMP1 && Get_OPC(last->op) != OPC_ICMP2) continue;
      bbattribute* fall = m.bb_table[bb->fwd_entry[0]];
      bbattribute* target = m.bb_table[bb->fwd_entry[1]];
      const bool fallLeaves = fall->n_fwd_entry > 0 && fall->fwd_entry[0] == terminal;
      const bool targetLeaves = target->n_fwd_entry > 0 && target->fwd_entry[0] == terminal;
      if (fallLeaves && !targetLeaves) seen.push_back({bb, last->operand, fall});
    }
    ASSERT_EQ(straighten_bb_along_dfs(&m), 0);
    for (const Seen& s : seen) {
      const codeattribute* last = s.bb->code[s.bb->n_code - 1];
      EXPECT_EQ(last->operand, negate_condition(s.cond));
      EXPECT_EQ(s.bb->fwd_entry[1], s.leaving->bb_id);
      EXPECT_EQ(int32_t(last->word[1]), s.leaving->bb_id);
      ++turned;
    }
    for (int b = 0; b < m.n_bb; ++b) EXPECT_EQ(m.bb_table[b]->bb_id, b);
  }
  EXPECT_GT(turned, 0);
}

// The canonical shape after the transformation: a pad that is the level's
// top and entry, falling into the body's first block (the level's backward
// target); a top-tested loop is rotated (its test copied to the bottom,
// negated, branching back); the exits meet in an exit pad at the bottom. A
// test that reads an array is not copied: the pad alone is added.
TEST_F(LoopStructureTest, TransformedLoopsHaveOneShape) {
  resetOptions();
  parseCompileOpt(kTransformOptions);
  useFixtureClass("Loops");
  const struct {
    const char* method;
    bool rotated;
    bool exitPad;
  } cases[] = {
      {"sum", true, true},
      {"collatz", true, true},
      {"digits", false, true},
      {"firstZero", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    ASSERT_EQ(run.run(), 0);
    const methodinformation& m = run.minfo;
    ASSERT_EQ(m.n_loops, 1);
    const loopinformation* loop = m.loop_table[0];
    ASSERT_FALSE(loop->attr & LOOPINFO_INVALID);
    const loopattribute* level = loop->outer;
    EXPECT_EQ((loop->attr & LOOPINFO_GATE_DUPLICATED) != 0, c.rotated);
    ASSERT_NE(level->pad, nullptr);
    EXPECT_EQ(level->pad->bb_id, level->top);
    EXPECT_EQ(level->ent, level->top);
    EXPECT_TRUE(level->pad->attr & 0x4);  // an entry pad
    EXPECT_TRUE(level->pad->attr & BBATTR_LOOP_ENTRY_POINT);
    ASSERT_EQ(level->pad->n_fwd_entry, 1);
    ASSERT_NE(level->bwd, nullptr);
    EXPECT_EQ(level->pad->fwd_entry[0], level->bwd->bb_id);
    EXPECT_EQ(level->bwd->bb_id, level->top + 1);
    const bbattribute* bottom = m.bb_table[level->bot];
    if (c.exitPad) {
      // The exit pad leads out; the block before it branches back.
      ASSERT_EQ(bottom->n_fwd_entry, 1);
      EXPECT_FALSE(holds(level, bottom->fwd_entry[0]));
      const bbattribute* back = m.bb_table[level->bot - 1];
      ASSERT_EQ(back->n_fwd_entry, 2);
      EXPECT_EQ(back->fwd_entry[1], level->bwd->bb_id);
      EXPECT_EQ(back->fwd_entry[0], level->bot);
      EXPECT_EQ(level->n_loop_exit_bb, 1);
      EXPECT_EQ(level->loop_exit_bb[0], level->bot);
    }
    expectLoopInvariants(m);
  }
}

// A top-tested loop whose bottom is the method's last block (a loop in the
// handler, which the search puts last) has no place behind its bottom for
// the copied test and the exit pad: the level is left as it is, its entry
// marked handled (LoopStructureRun runs it compiled).
TEST_F(LoopStructureTest, ALoopEndingTheMethodIsLeftAsItIs) {
  resetOptions();
  parseCompileOpt(kTransformOptions);
  useFixtureClass("Loops");
  FrontEndRun run(method("handlerLoop"));
  ASSERT_EQ(run.run(), 0);
  const methodinformation& m = run.minfo;
  ASSERT_EQ(shapes(m), "valid/1");
  const loopinformation* loop = m.loop_table[0];
  const loopattribute* level = loop->outer;
  EXPECT_EQ(level->bot, m.n_bb - 2);
  EXPECT_FALSE(loop->attr & LOOPINFO_GATE_DUPLICATED);
  EXPECT_EQ(level->pad, nullptr);
  EXPECT_TRUE(m.bb_table[level->ent]->attr & BBATTR_FLAG_400000);
  expectLoopInvariants(m);
}

// Every method of every class the machine has loaded after the fixture
// programs, through straightening, the loop structure and the
// transformation and then the bytecode-level driver: each finishes or is
// refused, and every loop left keeps the invariants.
TEST_F(LoopStructureTest, EveryLoadedMethodGetsItsLoopsOrIsRefusedCleanly) {
  resetOptions();
  parseCompileOpt(kTransformOptions);
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  int withLoops = 0;
  for (jvm::ClassClass* k : classes) {
    for (int i = 0; i < k->methods_count; ++i) {
      jvm::methodblock* mb = &k->methods[i];
      if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
      SCOPED_TRACE(std::string(k->name) + "." + mb->fb.name + mb->fb.signature);
      FrontEndRun run(mb);
      if (run.run() != 0) continue;
      expectLoopInvariants(run.minfo);
      withLoops += run.minfo.n_loops > 0;
      ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
      expectLoopInvariants(run.minfo);
    }
  }
  EXPECT_GT(withLoops, 30);
}

bool anyCallInlined(const methodinformation& m) {
  if (!m.mia) return false;
  for (const MIilistT* mp = m.mia->misinfo.callees; mp; mp = mp->next)
    if (mp->attr & MILIST_INLINED) return true;
  return false;
}

// With inlining on, every loaded method (the inlining fixture's among them)
// through the front end and the bytecode-level driver, once at the full
// level, where the inliner straightens the grown method and builds and
// transforms its loops, and once without bytecode-level optimisation, where
// the front end's transformed loops must come through the driver untouched.
TEST_F(LoopStructureTest, EveryLoadedMethodKeepsItsLoopsThroughInlining) {
  resetOptions();
  parseCompileOpt(kInlineTransformOptions);
  useFixtureClass("Inlining");
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  for (const bool optimised : {true, false}) {
    SCOPED_TRACE(optimised ? "level 2" : "no bytecode-level optimisation");
    int inlinedWithLoops = 0, padded = 0;
    for (jvm::ClassClass* k : classes) {
      for (int i = 0; i < k->methods_count; ++i) {
        jvm::methodblock* mb = &k->methods[i];
        if (!mb->code || (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT))) continue;
        SCOPED_TRACE(std::string(k->name) + "." + mb->fb.name + mb->fb.signature);
        FrontEndRun run(mb);
        if (!optimised) run.minfo.method_attrib |= MATTR_NBCOPT;
        if (run.run() != 0) continue;
        ASSERT_EQ(gencode_optimization(&run.minfo, 0, nullptr), 1);
        expectLoopInvariants(run.minfo);
        const methodinformation& m = run.minfo;
        if (optimised) {
          inlinedWithLoops += anyCallInlined(m) && m.n_loops > 0;
        } else {
          EXPECT_FALSE(anyCallInlined(m));
        }
        for (int l = 0; l < m.n_loops; ++l)
          padded += !(m.loop_table[l]->attr & LOOPINFO_INVALID) && m.loop_table[l]->outer->pad;
      }
    }
    if (optimised) {
      EXPECT_GT(inlinedWithLoops, 10);
    }
    EXPECT_GT(padded, 30);
  }
}

// The fixture programs run compiled with straightened blocks and the loop
// table in place (and transformed), with the interpreter's output, on each
// processor model.
TEST(LoopStructureRun, ProgramsRunCompiledWithTheLoopStructure) {
  for (const char* cls : {"Loops", "BranchCode", "Switches", "IntCode", "ArrayCode", "TryCode", "LongCode"}) {
    for (const char* type : {"4", "5", "6"})
      for (const char* options : {kLoopOptions, kTransformOptions}) {
      SCOPED_TRACE(std::string(cls) + " type " + type + " " + options);
      const CompiledRun run = runCompiled(cls, type, {{"DARU_COMPILEOPT", options}});
      EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
      if (std::string(cls) == "Loops") {
        const std::set<std::string> compiled = compiledMethods(run.gen, "Loops");
        for (const char* name : {"sum", "triangle", "siblings", "deep", "collatz", "firstZero", "digits", "handlerLoop"})
          EXPECT_TRUE(compiled.count(name)) << name;
      }
    }
  }
}

}  // namespace

namespace {

// A method of six blocks whose loop (blocks 2 and 3) holds the interpreter's
// transfer point at its entry and leaves through block 3 to block 4.
struct TransferMethod {
  TransferMethod() {
    for (int b = 0; b < 6; ++b) {
      blocks[b].bb_id = b;
      table[b] = &blocks[b];
    }
    const int32_t next[6] = {1, 2, 3, 4, 5, 0};
    for (int b = 0; b < 5; ++b) {
      succ[b] = next[b];
      blocks[b].n_fwd_entry = 1;
      blocks[b].fwd_entry = &succ[b];
      blocks[b].n_bwd_entry = 1;
    }
    for (int b : {2, 3}) {
      blocks[b].attr = BBATTR_WITHIN_LOOP;
      blocks[b].loop_id = 0;
    }
    blocks[2].attr2 = BBATTR2_TRANSFER_POINT;
    exits[0] = 3;
    outer = {};
    outer.top = outer.ent = 2;
    outer.bot = 3;
    outer.n_loop_exit_bb = 1;
    outer.loop_exit_bb = exits;
    loop.outer = &outer;
    loop.nest_level = 1;
    loop.attr = LOOPINFO_GENERATED | LOOPINFO_WITH_MMI_TRANSFER_POINT | LOOPINFO_MOVABLE_MMI_TRANSFER_POINT;
    around.outer = &aroundLevel;
    around.id = 1;
    around.attr = LOOPINFO_GENERATED | LOOPINFO_INVALID;
    loops[0] = &loop;
    loops[1] = &around;
    tp.bb2 = &blocks[2];
    minfo.n_bb = 6;
    minfo.bb_table = table;
    minfo.loop_table = loops;
    minfo.n_loops = 2;
    minfo.method_attrib = MATTR_MMI_TRANSFER;
    minfo.transfer_point_info = &tp;
  }
  bbattribute blocks[6]{};
  bbattribute* table[6]{};
  int32_t succ[6]{};
  int32_t exits[1]{};
  loopattribute outer{}, aroundLevel{};
  loopinformation loop{}, around{};
  loopinformation* loops[2]{};
  transfer_point tp{};
  methodinformation minfo{};
};

int markedBlocks(const TransferMethod& t) {
  int n = 0;
  for (const bbattribute& bb : t.blocks) n += (bb.attr2 & BBATTR2_TRANSFER_POINT) != 0;
  return n;
}

}  // namespace

// A loop taken out of the code hands its transfer point to the successor of
// its single exit; when that successor lies in an invalid loop around it,
// that loop holds the transfer point from then on. Exactly one block keeps
// the mark.
TEST(TransferPointMoves, ARemovedLoopHandsItsTransferPointToItsExitsSuccessor) {
  for (bool inAround : {false, true}) {
    SCOPED_TRACE(inAround);
    TransferMethod t;
    if (inAround) {
      t.blocks[4].attr = BBATTR_WITHIN_LOOP | BBATTR_WITHIN_INVALID_LOOP;
      t.blocks[4].loop_id = 1;
    }
    move_mmi_transfer_point_to_exit(&t.minfo, &t.loop, &t.tp);
    EXPECT_EQ(t.tp.bb2, &t.blocks[4]);
    EXPECT_TRUE(t.blocks[4].attr2 & BBATTR2_TRANSFER_POINT);
    EXPECT_EQ(markedBlocks(t), 1);
    EXPECT_FALSE(t.loop.attr & (LOOPINFO_WITH_MMI_TRANSFER_POINT | LOOPINFO_MOVABLE_MMI_TRANSFER_POINT));
    EXPECT_EQ((t.around.attr & LOOPINFO_WITH_MMI_TRANSFER_POINT) != 0, inAround);
  }
}

TEST(TransferPointMoves, AnEntryPadTakesTheTransferPointAndLeavesNoBackwardJump) {
  TransferMethod t;
  bbattribute pad{};
  pad.bb_id = 6;
  t.outer.pad = &pad;
  t.tp.bb1 = &t.blocks[3];
  move_transfer_point_to_entry_pad(&t.minfo, &t.outer, &t.blocks[2], &t.tp);
  EXPECT_EQ(t.tp.bb2, &pad);
  EXPECT_EQ(t.tp.bb1, nullptr);
  EXPECT_TRUE(pad.attr2 & BBATTR2_TRANSFER_POINT);
  EXPECT_EQ(markedBlocks(t), 0);
}

// A valid loop lies on a rare path when its entry block does, an invalid one
// (whose entry means nothing) when its bottom block does.
TEST(RarePathLoops, TheEntryOrAnInvalidLoopsBottomDecides) {
  bbattribute blocks[5]{};
  bbattribute* table[5]{};
  for (int b = 0; b < 5; ++b) {
    blocks[b].bb_id = b;
    table[b] = &blocks[b];
  }
  blocks[1].attr2 = BBATTR2_RARE;
  blocks[3].attr2 = BBATTR2_RARE;
  const struct {
    bool invalid;
    int32_t ent, bot;
    bool rare;
  } cases[] = {
      {false, 1, 2, true},   // entry rare
      {false, 2, 3, false},  // only the bottom rare
      {true, 2, 3, true},    // invalid, bottom rare
      {true, 1, 2, false},   // invalid, only its stale entry rare
  };
  constexpr int n = sizeof cases / sizeof cases[0];
  loopattribute levels[n]{};
  loopinformation loops[n]{};
  loopinformation* loopTable[n]{};
  for (int i = 0; i < n; ++i) {
    levels[i].top = levels[i].ent = cases[i].ent;
    levels[i].bot = cases[i].bot;
    loops[i].id = i;
    loops[i].nest_level = 1;
    loops[i].outer = &levels[i];
    loops[i].attr = LOOPINFO_GENERATED | (cases[i].invalid ? LOOPINFO_INVALID : 0);
    loopTable[i] = &loops[i];
  }
  methodinformation minfo{};
  minfo.n_bb = 5;
  minfo.bb_table = table;
  minfo.n_loops = n;
  minfo.loop_table = loopTable;
  mark_rare_path_loops(&minfo);
  for (int i = 0; i < n; ++i) EXPECT_EQ((loops[i].attr & LOOPINFO_IN_RARE_PATH) != 0, cases[i].rare) << i;
}
