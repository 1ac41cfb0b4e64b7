// Null-check elimination on the quadruples of the NullFlow fixture: which
// checks a dominating check or dereference removes and which stay, the
// checks moved up into the earliest block of a branch, null tests folded
// after an access, the trace and the dumps of the sets, and the fixture
// programs compiled at level 2 with the pass on and off beside the
// interpreter and the Java runtime's output.
#include "jit/harness/compilerun.h"
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_nullcheck_common.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/driver/torvane.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// What the Java runtime printed for the fixture.
constexpr const char* kNullFlowOutput =
    "twice 7 | twice 7 | case 0 java.lang.NullPointerException after 0 | case 0 java.lang.NullPointerException "
    "after 0 | twice 11\n"
    "diamond 6 | diamond 7 | case 1 java.lang.NullPointerException after 0 | case 1 "
    "java.lang.NullPointerException after 0 | diamond 10\n"
    "onePath 9 | onePath 4 | case 2 java.lang.NullPointerException after 0 | case 2 "
    "java.lang.NullPointerException after 1 | onePath 12\n"
    "bothArmsAfterStore 3 | bothArmsAfterStore 4 | case 3 java.lang.NullPointerException after 10 | case 3 "
    "java.lang.NullPointerException after 0 | bothArmsAfterStore 5\n"
    "bothArms 9 | bothArms 4 | case 4 java.lang.NullPointerException after 0 | case 4 "
    "java.lang.NullPointerException after 0 | bothArms 3\n"
    "acrossTry 7 | acrossTry 7 | case 5 java.lang.NullPointerException after 100 | case 5 "
    "java.lang.NullPointerException after 100 | acrossTry 11\n"
    "inLoop 14 | inLoop 0 | case 6 java.lang.NullPointerException after 1 | inLoop 0 | inLoop 11\n"
    "afterCall 7 | afterCall 7 | case 7 java.lang.NullPointerException after 0 | case 7 "
    "java.lang.NullPointerException after 0 | afterCall 11\n"
    "callFirst 7 | callFirst 7 | case 8 java.lang.NullPointerException after 1000 | case 8 "
    "java.lang.NullPointerException after 1000 | callFirst 11\n"
    "walk 8 | walk 8 | case 9 java.lang.NullPointerException after 0 | case 9 java.lang.NullPointerException "
    "after 0 | case 9 java.lang.NullPointerException after 1\n"
    "testAfterAccess 4 | testAfterAccess 4 | case 10 java.lang.NullPointerException after 0 | case 10 "
    "java.lang.NullPointerException after 0 | testAfterAccess 6\n"
    "testNonNullAfterAccess 6 | testNonNullAfterAccess 6 | case 11 java.lang.NullPointerException after 0 | "
    "case 11 java.lang.NullPointerException after 0 | testNonNullAfterAccess 8\n"
    "sum 10 | sum 10 | case 12 java.lang.NullPointerException after 0 | case 12 java.lang.NullPointerException "
    "after 0 | sum 16\n"
    "whileLoop 8 | whileLoop 8 | whileLoop 0 | whileLoop 0 | whileLoop 5\n"
    "ownAfterField 43 | ownAfterField 43 | case 14 java.lang.NullPointerException after 0 | case 14 "
    "java.lang.NullPointerException after 0 | ownAfterField 65\n"
    "7 -5 -5 15\n"
    "6\n"
    "string null\n"
    "12 20\n"
    "array null\n"
    "17\n"
    "412 383\n"
    "many null\n"
    "counter 8541\n";

class NullCheckQuadTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    EXPECT_EQ(useFixtureClass("NullFlow"), kNullFlowOutput);
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  // Runs f with the dataflow trace of the method going to a file; answers
  // the trace.
  template <typename F>
  std::string traced(methodinformation& m, F f) {
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    m.channels[CH_DEBUG] = trace;
    f();
    m.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return readText(dir.file("trace.txt"));
  }
  // The pass over the method's quadruples, traced.
  std::string eliminate(FrontEndRun& run, dfa_attr& dfa) {
    return traced(run.minfo, [&] { EXPECT_EQ(NullCheck_Q_Optimize(&run.minfo, &dfa), 0); });
  }
  // The trace lines of one kind: "deleted", "inserted" or "folded".
  static int count(const std::string& text, const char* kind) {
    static const std::regex deleted("codeidx: *[0-9]+ NULLCHECK [0-9]+ -> NOP\n");
    static const std::regex inserted("codeidx: *[0-9]+ Insert NULLCHECK [0-9]+");
    static const std::regex folded("codeidx: *[0-9]+ acmp1 [0-9]+ -> (NOP|goto [0-9]+)\n");
    const std::regex& r = kind[0] == 'd' ? deleted : kind[0] == 'i' ? inserted : folded;
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), r), std::sregex_iterator()));
  }
  static int liveChecks(const methodinformation& m) { return liveNullChecks(m); }
};

// Per method: the checks deleted, inserted and the null tests folded, as
// the trace names them, and the checks left. A second access after a
// dominating one, a join both of whose arms check, a check after a call,
// the receiver of an instance method and a new object lose their checks;
// a join reached unchecked on one arm, a reference overwritten in between
// and the first access after a try region keep theirs; a branch whose arms
// both access the reference first gets one check at its end, one whose arm
// stores before the access gets none.
TEST_F(NullCheckQuadTest, ChecksRemovedInsertedAndKeptPerMethod) {
  struct Case {
    const char* method;
    int deleted, inserted, folded;
  };
  const Case cases[] = {
      // The first block takes the check both arms (and the join) make.
      {"diamond", 3, 1, 0},
      {"bothArms", 2, 1, 0},
      // A single access, or one a store or call comes before.
      {"twice", 0, 0, 0},
      {"afterCall", 0, 0, 0},
      {"callFirst", 0, 0, 0},
      {"bothArmsAfterStore", 0, 0, 0},
      // A join reached unchecked, a try region, an overwritten reference.
      {"onePath", 0, 0, 0},
      {"acrossTry", 0, 0, 0},
      {"walk", 0, 0, 0},
      // The test after the access goes; the access's check moves up.
      {"testAfterAccess", 1, 1, 1},
      {"testNonNullAfterAccess", 1, 1, 1},
      // A new object, also through a copy, before its constructor call;
      // the object an instanceof test proved.
      {"fresh", 2, 0, 0},
      {"cast", 2, 0, 0},
      // The loop's test proves the object on the edge into the body.
      {"whileLoop", 1, 0, 0},
      // Over 64 locals: the sets take two words.
      {"manyLocals", 3, 1, 0},

  };

  // Each method also with the shared big room given, its space left by an
  // earlier pass: the run starts the room afresh and takes its scratch there.
  static uint64_t room[4096];
  for (const bool withRoom : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.method) + (withRoom ? " (room)" : ""));
      FrontEndRun run(method(c.method));
      dfa_attr dfa{};
      ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
      if (withRoom) {
        dfa.rooms[0] = room;
        dfa.room_size = sizeof room;
        dfa.left_big_room = 0;
      }
      dfa.flags |= DFA_NULLCHECK_WORTH;
      const int before = liveChecks(run.minfo);
      const std::string trace = eliminate(run, dfa);
      EXPECT_EQ(count(trace, "deleted"), c.deleted) << trace;
      EXPECT_EQ(count(trace, "inserted"), c.inserted) << trace;
      // An inserted check goes in front of its block's closing transfer:
      // only other checks and quadruples that end the block follow it.
      static const std::regex insertion("bbidx: *([0-9]+) codeidx: *([0-9]+) Insert NULLCHECK");
      for (std::sregex_iterator at(trace.begin(), trace.end(), insertion), end; at != end; ++at) {
        const bbattribute* bb = run.minfo.bb_table[std::stoi((*at)[1])];
        for (int j = std::stoi((*at)[2]); j < bb->n_code; ++j) {
          const codeattribute* q = bb->code[j];
          EXPECT_TRUE(Get_OPC(q->op) == OPC_NULLCHECK || opcHas(q->op, QATTR_BRANCH)) << (*at)[0];
        }
        const codeattribute* check = bb->code[std::stoi((*at)[2])];
        EXPECT_EQ(Get_OPC(check->op), OPC_NULLCHECK);
        EXPECT_FALSE(check->q.flags & 0x2000);  // it may raise
      }
      EXPECT_EQ(count(trace, "folded"), c.folded) << trace;
      // The global phases ran: their sets are dumped in the method's form.
      if (c.inserted > 0) {
        EXPECT_NE(trace.find(run.minfo.nlocals > 64 ? "=== Dataflow nullcheck_V {" : "=== Dataflow nullcheck_B {"),
                  std::string::npos);
      }
      EXPECT_EQ(liveChecks(run.minfo), before - c.deleted + c.inserted);
      EXPECT_FALSE(dfa.flags & (DFA_NULLCHECK_WORTH | DFA_BIG_ROOM_USED));
      EXPECT_EQ((dfa.flags & DFA_CFG_CHANGED) != 0, c.folded > 0);
      if (withRoom) {
        EXPECT_GT(dfa.left_big_room, 0);
        EXPECT_LT(dfa.left_big_room, int32_t(sizeof room));
      }
    }
}

// A folded null test drops its edge from the graph at once: the arm only
// the dropped edge entered leaves with its code and its edges; a join the
// edge entered keeps its other way in.
TEST_F(NullCheckQuadTest, AFoldedNullTestTakesItsDroppedEdgeOutOfTheGraph) {
  struct Case {
    const char* method;
    int removed;
  };
  for (const Case& c : {Case{"testAfterAccess", 1}, Case{"testNonNullAfterAccess", 0}}) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    dfa_attr dfa{};
    ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
    ASSERT_EQ(removedBlocks(run.minfo), 0);
    dfa.flags |= DFA_NULLCHECK_WORTH;
    const std::string trace = eliminate(run, dfa);
    ASSERT_EQ(count(trace, "folded"), 1) << trace;
    EXPECT_EQ(removedBlocks(run.minfo), c.removed);
    expectConsistentBlockGraph(run.minfo);
    EXPECT_TRUE(dfa.flags & DFA_CFG_CHANGED);
    EXPECT_EQ(dfa.dfs_list, nullptr);
  }
}

// An explicit check raises the exception itself, while one that emits
// nothing leaves it to the next access of its object. diamond(p, k) with
// the join's check made explicit: at the join p is known non-null only
// through what the arms did, so the explicit check stays. An explicit
// check put right after the first arm's access of p goes: the access
// tested p.
TEST_F(NullCheckQuadTest, AnExplicitCheckGoesOnlyAfterATestOfItsObject) {
  auto checks = [](const methodinformation& m, int b) {
    std::vector<codeattribute*> found;
    for (int j = 0; j < m.bb_table[b]->n_code; ++j) {
      codeattribute* c = m.bb_table[b]->code[j];
      if (!(c->q.flags & QUAD_REMOVED) && Get_OPC(c->op) == OPC_NULLCHECK) found.push_back(c);
    }
    return found;
  };
  {
    FrontEndRun run(method("diamond"));
    dfa_attr dfa{};
    ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
    ASSERT_EQ(checks(run.minfo, 5).size(), 1u);
    checks(run.minfo, 5)[0]->q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
    dfa.flags |= DFA_NULLCHECK_WORTH;
    eliminate(run, dfa);
    ASSERT_EQ(checks(run.minfo, 5).size(), 1u);
    EXPECT_TRUE(checks(run.minfo, 5)[0]->q.flags2 & CFLAG_EXPLICIT_NULL_CHECK);
    EXPECT_EQ(checks(run.minfo, 3).size(), 0u);
  }
  FrontEndRun run(method("diamond"));
  dfa_attr dfa{};
  ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
  bbattribute* arm = run.minfo.bb_table[3];
  // A copy of the arm's access's check, made explicit, after the access.
  int access = -1;
  for (int j = 0; j < arm->n_code; ++j)
    if (Get_OPC(arm->code[j]->op) == OPC_IGETFIELD) access = j;
  ASSERT_GE(access, 0);
  std::vector<codeattribute*> code(arm->code, arm->code + arm->n_code);
  auto* check = static_cast<codeattribute*>(wmem_alloc(run.minfo.wsid, sizeof(codeattribute)));
  *check = *checks(run.minfo, 3)[0];
  check->q.flags2 |= CFLAG_EXPLICIT_NULL_CHECK;
  code.insert(code.begin() + access + 1, check);
  arm->code = static_cast<codeattribute**>(wmem_alloc(run.minfo.wsid, uint32_t(code.size() * sizeof(codeattribute*))));
  std::copy(code.begin(), code.end(), arm->code);
  ++arm->n_code;
  dfa.flags |= DFA_NULLCHECK_WORTH;
  const std::string trace = eliminate(run, dfa);
  EXPECT_TRUE(check->q.flags & QUAD_REMOVED) << trace;
  EXPECT_NE(trace.find("bbidx: 3 codeidx:" + std::string(access + 1 < 10 ? " " : "") + std::to_string(access + 1) +
                       " NULLCHECK"),
            std::string::npos)
      << trace;
}

// A check of a local beyond the method's locals is an internal error that
// names the bound.
TEST_F(NullCheckQuadTest, ACheckOfALocalBeyondTheLocalsIsAnInternalError) {
  FrontEndRun run(method("diamond"));
  dfa_attr dfa{};
  ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
  codeattribute* check = nullptr;
  for (int b = 1; b < run.minfo.n_bb - 1 && !check; ++b)
    for (int j = 0; j < run.minfo.bb_table[b]->n_code && !check; ++j)
      if (Get_OPC(run.minfo.bb_table[b]->code[j]->op) == OPC_NULLCHECK) check = run.minfo.bb_table[b]->code[j];
  ASSERT_NE(check, nullptr);
  ASSERT_EQ(unitClass(check->q.first), MC_LOCAL);
  check->q.first.data = run.minfo.nlocals;
  dfa.flags |= DFA_NULLCHECK_WORTH;
  EXPECT_DEATH(NullCheck_Q_Optimize(&run.minfo, &dfa), "assertion '0 <= bitnum && bitnum < all_nlocal'");
}

// The pass runs only when copy propagation asked for it, and not with the
// option NQNULLCHECK (which leaves the request alone) or before the method
// is in quadruple form; it then changes nothing.
TEST_F(NullCheckQuadTest, RunsOnlyWhenAskedAndInQuadrupleForm) {
  struct Case {
    const char* what;
    const char* option;
    bool requested, quadruple, runs;
  };
  const Case cases[] = {
      {"requested", "", true, true, true},
      {"not requested", "", false, true, false},
      {"NQNULLCHECK", "NQNULLCHECK", true, true, false},
      {"not quadruples", "", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetOptions();
    parseCompileOpt((std::string(kFrontEndOptions) + ";" + c.option).c_str());
    FrontEndRun run(method("diamond"));
    dfa_attr dfa{};
    ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
    EXPECT_TRUE(dfa.flags & DFA_NULLCHECK_WORTH);  // three checks
    if (!c.requested) dfa.flags &= ~DFA_NULLCHECK_WORTH;
    if (!c.quadruple) run.minfo.method_attrib &= ~MATTR_QUADRUPLE;
    const int before = liveChecks(run.minfo);
    const std::string trace = eliminate(run, dfa);
    EXPECT_EQ(liveChecks(run.minfo), c.runs ? 1 : before);
    EXPECT_EQ(trace.empty(), !c.runs);
    EXPECT_EQ((dfa.flags & DFA_NULLCHECK_WORTH) != 0, c.requested && !c.runs);
  }
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
}

// The sets of a word-form run as the trace prints them: every section
// header, even with no line under it; a line per block with a non-empty
// set, the locals as a bit string. diamond(p, k): p copied to local 5 and
// checked on both arms and at the join; the check goes to block 1.
TEST_F(NullCheckQuadTest, TheWordFormDumpsTheSetsAsBitStrings) {
  FrontEndRun run(method("diamond"));
  dfa_attr dfa{};
  ASSERT_EQ(run.toPropagatedQuadruples(&dfa), 0);
  ASSERT_EQ(run.minfo.nlocals, 8);
  const std::string trace = eliminate(run, dfa);
  const size_t from = trace.find("=== Dataflow");
  const size_t to = trace.find("bbidx:", from);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(trace.substr(from, to - from),
            "=== Dataflow nullcheck_B {diamond} gen, kill ===\n"
            "[BB:  1] 00000000, 11111111\n"
            "[BB:  2] 00000000, 00010000\n"
            "[BB:  3] 00000100, 00110000\n"
            "[BB:  4] 00000100, 00110000\n"
            "[BB:  5] 00000100, 00011000\n"
            "=== Dataflow nullcheck_B {diamond} earliest  ===\n"
            "[BB:  1] 00000100,\n"
            "=== Dataflow nullcheck_B {diamond} gen_delay, kill_delay ===\n"
            "[BB:  1] 00000100, 00000110\n"
            "[BB:  2] 00000000, 00010000\n"
            "[BB:  3] 00000100, 00110000\n"
            "[BB:  4] 00000100, 00110000\n"
            "[BB:  5] 00000100, 00011000\n"
            "=== Dataflow nullcheck_B {diamond} in, out ===\n"
            "[BB:  1] 00000000, 00000100\n"
            "[BB:  2] 00000100, 00000100\n"
            "[BB:  3] 00000100, 00000100\n"
            "[BB:  4] 00000100, 00000100\n"
            "[BB:  5] 00000100, 00000100\n");
  EXPECT_NE(trace.find("bbidx: 1 codeidx: 2 Insert NULLCHECK 5\n"), std::string::npos);
}

// The bit string: a blank before every eighth local; the vector form: each
// set's words in hexadecimal, a missing set empty, the explicit sections
// only after an explicit check, a block with one non-empty set of two
// printed with the other as zeros.
TEST_F(NullCheckQuadTest, BitStringsAndTheVectorForm) {
  EXPECT_STREQ(nullcheck_bit_string(10, uint64_t(1) << 63 | uint64_t(1) << 54), "10000000 01");
  EXPECT_STREQ(nullcheck_bit_string(64, ~uint64_t(0) >> 8),
               "00000000 11111111 11111111 11111111 11111111 11111111 11111111 11111111");
  EXPECT_STREQ(nullcheck_bit_string(3, 0), "000");

  FrontEndRun run(method("diamond"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  struct Sets {
    uint64_t words[16][10][2];
  };
  static Sets sets{};
  ASSERT_LE(m.n_bb, 16);
  sets.words[1][NCSET_GEN][1] = uint64_t(1) << 63;      // local 64
  sets.words[2][NCSET_KILL_DELAY][0] = 0x5;             // locals 61, 63
  sets.words[2][NCSET_GEN_EXPLICIT][0] = uint64_t(1) << 62;
  auto text = [&](bool explicitSeen, bool missing) {
    nullcheck_sets_view view{65, explicitSeen, &missing, [](const void* ctx, int b, int which) {
                               if (*static_cast<const bool*>(ctx) && which == NCSET_IN) return (const uint64_t*)nullptr;
                               return static_cast<const uint64_t*>(sets.words[b][which]);
                             }};
    return traced(m, [&] { dump_nullcheck_V(&m, view); });
  };
  EXPECT_EQ(text(false, true),
            "=== Dataflow nullcheck_V {diamond} gen, kill ===\n"
            "[BB:  1] 0000000000000000 8000000000000000 , 0000000000000000 0000000000000000 \n"
            "=== Dataflow nullcheck_V {diamond} earliest,  ===\n"
            "=== Dataflow nullcheck_V {diamond} gen_delay, kill_delay ===\n"
            "[BB:  2] 0000000000000000 0000000000000000 , 0000000000000005 0000000000000000 \n"
            "=== Dataflow nullcheck_V {diamond} in, out ===\n");
  const std::string withExplicit = text(true, false);
  EXPECT_NE(withExplicit.find("=== Dataflow nullcheck_V {diamond} gen_explicit,  ===\n"
                              "[BB:  2] 4000000000000000 0000000000000000 \n"
                              "=== Dataflow nullcheck_V {diamond} in_explicit, out_explicit ===\n"
                              "=== Dataflow nullcheck_V {diamond} gen_delay, kill_delay ===\n"),
            std::string::npos)
      << withExplicit;
  // Without locals nothing at all, not even the headers.
  nullcheck_sets_view none{0, true, nullptr, nullptr};
  EXPECT_EQ(traced(m, [&] { dump_nullcheck_B(&m, none); }), "");
}

// The level-2 options of the passes not built yet; null-check
// elimination and the passes before and after it are on.
std::string levelTwo() {
  return "NINLINING;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQARRAYCHECK;NLOOPVERSIONING";
}

// The NullFlow fixture and every program of the machine's fixtures give the
// Java runtime's output at level 2 with the pass on and with it switched
// off; no compile fails in the quadruple phase, and methods get installed
// code. One setting per process (the machine's limit on repeated
// attachment).
class NullCheckRun : public ::testing::TestWithParam<int> {};

TEST_P(NullCheckRun, ResultsStayTheSameWithThePassOnOrOff) {
  const std::string options = GetParam() == 0 ? levelTwo() : levelTwo() + ";NQNULLCHECK";
  auto run = [&options](const std::string& name, const std::string& expected) {
    SCOPED_TRACE(options + " " + name);
    testing::internal::CaptureStderr();
    jit_harness::compare_result r = jit_harness::compile_run_compare(
        {jvm::bootClassFolder(), fixtureClassFolder(), FRONTEND_CLASS_DIR}, name, &attachOnly, {});
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.matches()) << r.compiled;
    EXPECT_EQ(r.compiled, expected);
  };
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")}, {"DARU_COMPILEOPT", options}};
  {
    // The fixture's compiles traced: the pass deleted, inserted and folded
    // at level 2, and nothing with the option.
    ScopedEnv trace{{"DARU_DEBUGFILE", dir.file("debug.txt")}, {"DARU_DEBUGLEVEL", "20"}, {"DARU_DEBUGSTATUS", "DFAO"}};
    run("NullFlow", kNullFlowOutput);
    const std::string debug = readText(dir.file("debug.txt"));
    for (const char* what : {"Insert NULLCHECK", "=== Dataflow nullcheck_B {"})
      EXPECT_EQ(debug.find(what) != std::string::npos, GetParam() == 0) << what;
    if (GetParam() == 0) {
      EXPECT_TRUE(std::regex_search(debug, std::regex("codeidx: *[0-9]+ acmp1 ([0-9]+) -> goto \\1\n")));
      EXPECT_TRUE(std::regex_search(debug, std::regex("codeidx: *[0-9]+ acmp1 [0-9]+ -> NOP\n")));
    }
  }
  for (const std::string& name : machineFixtureNames())
    if (!startsThreads(name)) run(name, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
  const std::string gen = readText(dir.file("gen.txt"));
  EXPECT_EQ(gen.find("Exitting PASS 3-"), std::string::npos);
  EXPECT_EQ(gen.find("not available"), std::string::npos);
  EXPECT_NE(gen.find("register_committed_code0: "), std::string::npos);
  for (const std::string& name : machineFixtureNames())
    if (startsThreads(name)) run(name, readText(std::string(JVM_FIXTURE_DIR) + "/expected/" + name + ".txt"));
}

INSTANTIATE_TEST_SUITE_P(Settings, NullCheckRun, ::testing::Range(0, 2));

}  // namespace
