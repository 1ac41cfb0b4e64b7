// Call dominance on the front end's fixture methods after liveness: the
// call-first marks in golden listings, the blocks' sets, and methods with
// handlers left without results.
#include "jit/torvane/dataflow/dfq_calldom.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/jit_debug.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace torvane;
using namespace torvane_test;

using CallDominanceTest = FrontEndFixtureTest;

bool slotIn(const uint64_t* set, int v) { return (set[v / 64] >> (63 - v % 64)) & 1u; }

// Calls f(unit&) for every operand unit of every kept quadruple.
template <typename F>
void forEachUnit(methodinformation& m, F f) {
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
      quadruple& q = m.bb_table[b]->code[k]->q;
      if (q.flags & QUAD_REMOVED) continue;
      f(q.destination);
      if ((q.flags & 3) == OPERANDS_LIST) {
        for (unit* u = q.list; u; u = u->next) f(*u);
      } else {
        f(q.first);
        f(q.second);
      }
    }
}

TEST_F(CallDominanceTest, LocalsReferencedBeforeACallAreMarkedCallFirst) {
  for (const char* name : {"loopCalls", "passOn", "longPass"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    dfa_attr dfa{};
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    ASSERT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 0);
    int marked = 0;
    forEachUnit(run.minfo, [&](unit& u) {
      if (!(u.tag & UNIT_CALL_FIRST)) return;
      ++marked;
      EXPECT_EQ(unitClass(u), MC_LOCAL);
      // A last use never carries the mark on its first slot.
      if (unitType(u) != TP_LONG && unitType(u) != TP_DOUBLE) {
        EXPECT_FALSE(u.tag & UNIT_LAST_USE);
      }
    });
    // Only loopCalls reads a local again after a call; the others make
    // their calls last.
    EXPECT_EQ(marked > 0, std::string(name) == "loopCalls");
    compareGolden(std::string(name) + "_calldom", run.listing(dir.file(std::string(name) + ".txt")));
  }
}

// Each operation is traced once for the whole method, named with its set
// form; sets too large for every block are refused and nothing is marked.
TEST_F(CallDominanceTest, OperationsAreTracedOnceAndOversizedSetsRefused) {
  struct Case {
    int extraLocals;
    const char* form;
  };
  for (const Case& c : {Case{0, "B"}, Case{70, "V"}}) {
    SCOPED_TRACE(c.form);
    jit_debug_reset();
    const std::string path = dir.file("calldom_trace.txt");
    jit_debug_open_debugfile(path.c_str());
    FrontEndRun run(method("loopCalls"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.nlocals += c.extraLocals;
    jit_debug_select_method(&run.minfo, "C", "loopCalls");
    dfa_attr dfa{};
    ASSERT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 0);
    jit_debug_reset();
    const std::string text = readText(path);
    for (const char* op : {"Entering CallDom_Q_Init", "Leaving CallDom_Q_Init", "Entering CallDom_Q_Final",
                           "Leaving CallDom_Q_Final"}) {
      const std::string line = std::string(op) + "_DataFlow_" + c.form + "\n";
      const size_t at = text.find(line);
      ASSERT_NE(at, std::string::npos) << line << text;
      EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
    }
    // The blocks' sets are dumped after the initialisation and after the
    // iteration.
    int dumps = 0;
    for (size_t at = text.find("======== Dump DataFlow ========\n"); at != std::string::npos;
         at = text.find("======== Dump DataFlow ========\n", at + 1))
      ++dumps;
    EXPECT_EQ(dumps, 2) << text;
  }
  FrontEndRun run(method("loopCalls"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.nlocals = 80000;
  dfa_attr dfa{};
  EXPECT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 1);
  forEachUnit(run.minfo, [](unit& u) { EXPECT_FALSE(u.tag & UNIT_CALL_FIRST); });
}

TEST_F(CallDominanceTest, ABlockThatCallsBeforeItReferencesASlotHasItAtEntry) {
  // A slot is in a block's entry set exactly when the block's walk from its
  // exit set, backwards, leaves it there: a call sets every slot, a
  // reference clears its own.
  FrontEndRun run(method("loopCalls"));
  ASSERT_EQ(run.toQuadruples(), 0);
  dfa_attr dfa{};
  ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
  ASSERT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 0);
  const methodinformation& m = run.minfo;
  int calling = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    const bbattribute* bb = m.bb_table[b];
    if (bb->n_code == 0) continue;
    ASSERT_NE(bb->calldom_in, nullptr) << b;
    // The exit set is the meet of the successors' entry sets.
    for (int v = 0; v < m.nlocals; ++v) {
      bool all = bb->n_fwd_entry > 0;
      for (int e = 0; e < bb->n_fwd_entry; ++e) {
        const bbattribute* s = m.bb_table[abs(bb->fwd_entry[e])];
        all = all && s->calldom_in && slotIn(s->calldom_in, v);
      }
      EXPECT_EQ(slotIn(bb->calldom_out, v), all) << "block " << b << " slot " << v;
    }
    if (bb->attr2 & BBATTR2_HAS_CALL) ++calling;
  }
  EXPECT_GT(calling, 0);
}

// A quadruple the pass cannot read stops the compilation instead of
// writing outside the block's sets.
TEST_F(CallDominanceTest, MalformedQuadruplesStopTheAnalysis) {
  struct Case {
    const char* what;
    const char* report;
    void (*spoil)(methodinformation&);
  };
  static const auto firstKept = [](methodinformation& m) -> quadruple& {
    for (int b = 1; b < m.n_bb - 1; ++b)
      for (int k = 0; k < m.bb_table[b]->n_code; ++k)
        if (!(m.bb_table[b]->code[k]->q.flags & QUAD_REMOVED)) return m.bb_table[b]->code[k]->q;
    std::abort();
  };
  const Case cases[] = {
      {"a slot beyond the locals", "< bits_", [](methodinformation& m) {
         int top = 0;
         forEachUnit(m, [&](unit& u) {
           if (unitClass(u) == MC_LOCAL) top = std::max(top, int(u.data));
         });
         m.nlocals = top;
       }},
      {"a local work operand", "work == MC_NOT_USE",
       [](methodinformation& m) { firstKept(m).work.tag = uint16_t(TP_INT << 4 | MC_LOCAL); }},
      {"a source list missing", "q.list != nullptr", [](methodinformation& m) {
         quadruple& q = firstKept(m);
         q.flags = uint16_t((q.flags & ~3u) | OPERANDS_LIST);
         q.list = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(
        {
          FrontEndRun run(method("loopCalls"));
          if (run.toQuadruples() != 0) std::abort();
          c.spoil(run.minfo);
          dfa_attr dfa{};
          CallDom_Q_DataFlow(&run.minfo, &dfa);
        },
        c.report);
  }
}

TEST_F(CallDominanceTest, MethodsWithHandlersGetNoResults) {
  for (const char* name : {"guarded", "safeDivide"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    ASSERT_EQ(run.toQuadruples(), 0);
    dfa_attr dfa{};
    ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
    EXPECT_EQ(CallDom_Q_DataFlow(&run.minfo, &dfa), 0);
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) EXPECT_EQ(run.minfo.bb_table[b]->calldom_in, nullptr);
    forEachUnit(run.minfo, [](unit& u) { EXPECT_FALSE(u.tag & UNIT_CALL_FIRST); });
  }
}

}  // namespace
