// Meantime on the front end's fixture methods after the local tables and
// liveness: distances inside blocks, last uses, the blocks' entry tables
// and the near-use lists of calls in loops.
#include "jit/torvane/backend/tile_regalloc.h"
#include "jit/torvane/dataflow/dfq_livevar.h"
#include "jit/torvane/dataflow/dfq_meantime.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

namespace {

using namespace torvane;
using namespace torvane_test;

void analyse(FrontEndRun& run, std::initializer_list<int> loopBlocks = {});
void analyseWith(FrontEndRun& run, dfa_attr& dfa, std::initializer_list<int> loopBlocks);

class MeantimeTest : public FrontEndFixtureTest {
 protected:
  // The debug trace of the analysis of the fixture method sum.
  std::string tracedSum() {
    jit_debug_reset();
    const std::string path = dir.file("meantime_trace.txt");
    jit_debug_open_debugfile(path.c_str());
    FrontEndRun run(method("sum"));
    jit_debug_select_method(&run.minfo, "C", "sum");
    analyse(run);
    jit_debug_reset();
    return readText(path);
  }
};

// Loops: the blocks to mark as lying in a valid loop (the loop tables wait
// for the block sort, which these runs leave off).
void analyseWith(FrontEndRun& run, dfa_attr& dfa, std::initializer_list<int> loopBlocks = {}) {
  ASSERT_EQ(run.toQuadruples(), 0);
  for (int b : loopBlocks) run.minfo.bb_table[b]->attr |= BBATTR_WITHIN_LOOP;
  ASSERT_EQ(generate_Q_lvar_tbl(&run.minfo), 0);
  ASSERT_EQ(LiveVar_Q_DataFlow(&run.minfo, &dfa), 0);
  run.minfo.method_attrib &= ~MATTR_NO_MEANTIME;
  ASSERT_EQ(Meantime_Q_DataFlow(&run.minfo, &dfa), 0);
}
void analyse(FrontEndRun& run, std::initializer_list<int> loopBlocks) {
  dfa_attr dfa{};
  analyseWith(run, dfa, loopBlocks);
}

// The sources a quadruple reads, as its operand form says.
std::vector<unit*> sourcesOf(quadruple& q) {
  std::vector<unit*> units;
  switch (q.flags & 3) {
    case OPERANDS_ONE: units = {&q.first}; break;
    case OPERANDS_TWO: units = {&q.first, &q.second}; break;
    case OPERANDS_LIST:
      for (unit* u = q.list; u; u = u->next) units.push_back(u);
      break;
    default: break;
  }
  return units;
}

bool refersTo(const quadruple& q, int slot) {
  quadruple copy = q;
  auto hits = [slot](const unit& u) { return unitClass(u) == MC_LOCAL && u.data == slot; };
  if (hits(copy.destination)) return true;
  for (unit* u : sourcesOf(copy))
    if (hits(*u)) return true;
  return false;
}

// The initialisation and the final operation are each traced once for the
// whole method, however many blocks it has.
TEST_F(MeantimeTest, EachOperationIsTracedOnce) {
  const std::string text = tracedSum();
  for (const char* line : {"Entering Meantime_Q_Init_DataFlow_I\n", "Leaving Meantime_Q_Init_DataFlow_I\n",
                           "Entering Meantime_Q_Final_DataFlow_I\n", "Leaving Meantime_Q_Final_DataFlow_I\n"}) {
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line << text;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
  }
}

// The flow arrays are dumped after the initialisation and again after the
// iteration: the first dump has no exit distances yet, the second has them.
TEST_F(MeantimeTest, TheFlowArraysAreDumpedBeforeAndAfterTheIteration) {
  const std::string text = tracedSum();
  const size_t init = text.find("Leaving Meantime_Q_Init_DataFlow_I\n");
  const size_t final = text.find("Entering Meantime_Q_Final_DataFlow_I\n");
  ASSERT_NE(init, std::string::npos) << text;
  ASSERT_NE(final, std::string::npos) << text;
  const std::string between = text.substr(init, final - init);
  const std::string head = "======== Dump DataFlow ========\nMethod: FrontEnd/sum(";
  const size_t first = between.find(head);
  ASSERT_NE(first, std::string::npos) << between;
  const size_t second = between.find(head, first + 1);
  ASSERT_NE(second, std::string::npos) << between;
  EXPECT_EQ(between.find(head, second + 1), std::string::npos);
  const std::string before = between.substr(first, second - first);
  const std::string after = between.substr(second);
  EXPECT_NE(before.find("Flow[  1]: in=   "), std::string::npos) << before;
  // Before the iteration every out value is still -1.
  auto outsAllUnset = [](const std::string& dump) {
    for (size_t at = dump.find("out=  "); at != std::string::npos; at = dump.find("out=  ", at + 1)) {
      const std::string row = dump.substr(at + 6, dump.find("\n", at) - at - 6);
      for (size_t k = 0; k < row.size(); k += 6)
        if (row.substr(k, 5) != "   -1") return false;
    }
    return true;
  };
  EXPECT_TRUE(outsAllUnset(before)) << before;
  EXPECT_FALSE(outsAllUnset(after)) << after;
}

TEST_F(MeantimeTest, AReferenceWaitsForTheNextReferenceOfItsSlotInTheBlock) {
  int checked = 0;
  for (const char* name : {"sum", "loopCalls", "intArith", "longArith", "describe", "reuseSlots"}) {
    SCOPED_TRACE(name);
    FrontEndRun run(method(name));
    analyse(run);
    methodinformation& m = run.minfo;
    for (int b = 1; b < m.n_bb - 1; ++b) {
      bbattribute* bb = m.bb_table[b];
      for (int j = 0; j < bb->n_code; ++j) {
        quadruple& q = bb->code[j]->q;
        if (q.flags & QUAD_REMOVED) continue;
        std::vector<unit*> units = sourcesOf(q);
        for (unit* u : units) {
          if (unitClass(*u) != MC_LOCAL) {
            EXPECT_EQ(u->meantime, MEANTIME_NOT_LOCAL) << b << ":" << j;
            continue;
          }
          if (unitType(*u) == TP_LONG || unitType(*u) == TP_DOUBLE) continue;
          if (Get_lastuse_tag(u->tag)) {
            EXPECT_EQ(u->meantime, MEANTIME_NONE) << b << ":" << j;
            continue;
          }
          // The next quadruple of the block that references the slot.
          for (int k = j + 1; k < bb->n_code; ++k) {
            if ((bb->code[k]->q.flags & QUAD_REMOVED) || !refersTo(bb->code[k]->q, u->data)) continue;
            EXPECT_EQ(u->meantime, k - j) << b << ":" << j << " slot " << u->data;
            ++checked;
            break;
          }
        }
      }
      // The entry table holds the first reference's position for a slot
      // the block references.
      for (int v = 0; v < m.nlocals; ++v)
        for (int j = 0; j < bb->n_code; ++j) {
          if ((bb->code[j]->q.flags & QUAD_REMOVED) || !refersTo(bb->code[j]->q, v)) continue;
          EXPECT_EQ(bb->bb_meantime_tbl[v], j) << "block " << b << " slot " << v;
          break;
        }
    }
  }
  EXPECT_GT(checked, 10);
}

TEST_F(MeantimeTest, OnlyCallsInLoopsListTheLocalsUsedSoonestAfterThem) {
  // loopCalls: blocks 3 and 4 are the for loop, 4 calls max in it; 2
  // calls useStatics before it and 5 max after it.
  FrontEndRun run(method("loopCalls"));
  analyse(run, {3, 4});
  const methodinformation& m = run.minfo;
  int inLoop = 0, outside = 0;
  for (int b = 1; b < m.n_bb - 1; ++b) {
    const bbattribute* bb = m.bb_table[b];
    for (int j = 0; j < bb->n_code; ++j) {
      const codeattribute* c = bb->code[j];
      if ((c->q.flags & QUAD_REMOVED) || !is_call_quadruple(c)) continue;
      if (!(bb->attr & BBATTR_WITHIN_LOOP)) {
        EXPECT_EQ(c->near_use, nullptr) << b << ":" << j;
        ++outside;
        continue;
      }
      ++inLoop;
      ASSERT_NE(c->near_use, nullptr);
      EXPECT_GT(c->near_use->n_near, 0);
      EXPECT_LE(c->near_use->n_near, 4);
      for (int k = 0; k < c->near_use->n_near; ++k)
        EXPECT_TRUE(m.local_var_tbl[c->near_use->near_lvidx[k]].attrib & (LREG_INT_TYPE | LREG_REF_TYPE));
    }
  }
  EXPECT_EQ(inLoop, 1);
  EXPECT_EQ(outside, 2);
}

TEST_F(MeantimeTest, WithoutAnOperandStackNothingIsComputed) {
  FrontEndRun run(method("sum"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.maxstack = 0;
  run.minfo.method_attrib &= ~MATTR_NO_MEANTIME;
  dfa_attr dfa{};
  EXPECT_EQ(Meantime_Q_DataFlow(&run.minfo, &dfa), 0);
  EXPECT_TRUE(run.minfo.method_attrib & MATTR_NO_MEANTIME);
  for (int b = 1; b < run.minfo.n_bb - 1; ++b) EXPECT_EQ(run.minfo.bb_table[b]->bb_meantime_tbl, nullptr);
}

// The flow arrays come from the phase's big room, which the analysis
// claims and gives back; a room another analysis holds is an internal
// error. What lies in the room is no part of the results: a room full of
// stale values gives the entry tables of a run without one.
TEST_F(MeantimeTest, TheArraysComeFromTheBigRoomTheAnalysisClaims) {
  auto tables = [&](dfa_attr& dfa) {
    FrontEndRun run(method("sum"));
    analyseWith(run, dfa);
    std::string text;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const int16_t* t = run.minfo.bb_table[b]->bb_meantime_tbl;
      for (int v = 0; t && v < run.minfo.nlocals; ++v) text += std::to_string(t[v]) + " ";
      text += "\n";
    }
    return text;
  };
  dfa_attr none{};
  const std::string without = tables(none);
  std::vector<char> room(0x40000, char(0x5a));
  dfa_attr dfa{};
  dfa.rooms[0] = room.data();
  dfa.room_size = uint32_t(room.size());
  EXPECT_EQ(tables(dfa), without);
  EXPECT_FALSE(dfa.flags & DFA_BIG_ROOM_USED);
  EXPECT_LT(dfa.left_big_room, int32_t(room.size()));
  EXPECT_DEATH(
      {
        dfa.flags |= DFA_BIG_ROOM_USED;
        FrontEndRun run(method("sum"));
        analyseWith(run, dfa);
      },
      "'!Is_big_room_used_dfa_attr\\(dfa_attr\\)'");
}

}  // namespace

namespace {

// A compiled run with the dataflow trace at level 25: between the start and
// the end of each method's meantime analysis lie the two dumps of its flow
// arrays, and the program answers as interpreted.
TEST(MeantimeRun, TheTraceShowsTheFlowArraysBeforeAndAfterTheIteration) {
  torvane_test::TempDir dir;
  const std::string debug = dir.file("debug.txt");
  const torvane_test::CompiledRun run =
      torvane_test::runCompiled("SwitchEntries", "6",
                                {{"DARU_COMPILEOPT", "NINLINING;NMMI2JIT"}, {"DARU_DEBUGLEVEL", "25"},
                                 {"DARU_DEBUGSTATUS", "DFAO"}, {"DARU_DEBUGFILE", debug}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const std::string text = torvane_test::readText(debug);
  int analyses = 0;
  for (size_t at = text.find("===== MEANTIME ANALYSIS START =====\n"); at != std::string::npos;
       at = text.find("===== MEANTIME ANALYSIS START =====\n", at + 1)) {
    const size_t end = text.find("===== MEANTIME ANALYSIS END =====\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string analysis = text.substr(at, end - at);
    int dumps = 0;
    for (size_t d = analysis.find("======== Dump DataFlow ========\n"); d != std::string::npos;
         d = analysis.find("======== Dump DataFlow ========\n", d + 1))
      ++dumps;
    EXPECT_EQ(dumps, 2) << analysis;
    ++analyses;
  }
  EXPECT_GT(analyses, 0) << text.substr(0, 2000);
}

}  // namespace
