// The commoning's expression table on the quadruples of the fixtures: the
// table traced as a golden listing, the null checks it drops for a
// receiver known to be non-null, the block weights and the switches.
#include "jit/torvane/dataflow/dataflow_passes.h"
#include "jit/torvane/dataflow/dfq_commoning.h"
#include "jit/torvane/dataflow/dfq_commoning_records.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/quadruples/quad_slots.h"
#include "jit/torvane/vm/jit_debug.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class CommoningTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    frontEnd = cb;
    EXPECT_EQ(useFixtureClass("Commoning"), "45 6 7\n");
  }
  void TearDown() override {
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    FrontEndFixtureTest::TearDown();
  }
  // Every field access after the first block reads the receiver's local, as
  // copy propagation leaves them.
  static void fieldsReadThroughTheReceiver(methodinformation& m) {
    const unit receiver = m.bb_table[1]->code[0]->q.destination;
    for (int b = 2; b < m.n_bb - 1; ++b)
      for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
        codeattribute* c = m.bb_table[b]->code[k];
        if (opcHas(c->op, QATTR_GETFIELD | QATTR_PUTFIELD)) c->q.first = receiver;
      }
  }
  // One commoning run with its dumps; answers the trace.
  std::string commonWithTrace(FrontEndRun& run) {
    gDebug.level = 20;
    gDebug.status |= DEBUG_STATUS_DFAO;
    FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
    run.minfo.channels[CH_DEBUG] = trace;
    dfa_attr dfa{};
    EXPECT_EQ(Commoning_Q_Optimize(&run.minfo, &dfa), 0);
    run.minfo.channels[CH_DEBUG] = nullptr;
    fclose(trace);
    gDebug.level = 0;
    gDebug.status &= ~DEBUG_STATUS_DFAO;
    return withoutMethodInfo(readText(dir.file("trace.txt")));
  }
  // The trace less its method-record dumps, which show addresses.
  static std::string withoutMethodInfo(const std::string& text) {
    std::string kept;
    bool inside = false;
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
      at = end == std::string::npos ? text.size() : end + 1;
      if (line.rfind("mmmmm Method_info", 0) == 0) {
        inside = true;
        continue;
      }
      if (inside) {
        if (line.find_first_not_of("m\n") == std::string::npos) inside = false;
        continue;
      }
      kept += line;
    }
    return kept;
  }
  jvm::ClassClass* frontEnd = nullptr;
};

TEST_F(CommoningTest, TheExpressionTableKeepsTheRepeatedExpressionsBestFirst) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  run.minfo.method_attrib |= MATTR_QUADRUPLE;
  const std::string before = run.listing(dir.file("before.txt"));
  compareGolden("area_quad", before);
  compareGolden("area_commoning_table", commonWithTrace(run));
  // Nothing here is a dead computation or a null check of a non-null local.
  EXPECT_EQ(run.listing(dir.file("after.txt")), before);
}

// With the loads of `width` reading the receiver's local itself (as copy
// propagation leaves them), the load in the loop and the one after it are
// the same expression: lazy code motion fills its cache before the loop
// (OPT) and replaces both (n_replace).
TEST_F(CommoningTest, ALoopInvariantFieldLoadIsPlacedBeforeTheLoopAndReplacedInIt) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  const unit receiver = m.bb_table[1]->code[0]->q.destination;
  for (int b : {4, 5}) {
    codeattribute* load = m.bb_table[b]->code[2];
    ASSERT_EQ(Get_OPC(load->op), OPC_IGETFIELD);
    load->q.first = receiver;
  }
  const std::vector<int32_t> dfs(m.dfs_list, m.dfs_list + m.n_dfs_list);
  const int32_t nlocals = m.nlocals;
  const std::string trace = commonWithTrace(run);
  const size_t from = trace.find("=== Dataflow commoning {area} n_comp");
  ASSERT_NE(from, std::string::npos) << trace;
  compareGolden("area_commoning_flow", trace.substr(from));
  EXPECT_NE(trace.find("=== Dataflow commoning {area} OPT, n_replace === n_exprtable=3\n"
                       "[BB:  2] 001, 000\n[BB:  4] 000, 001\n[BB:  5] 000, 001\n"),
            std::string::npos)
      << trace;
  // The loads read the cache local the block before the loop fills.
  compareGolden("area_commoned", run.listing(dir.file("after.txt")));
  EXPECT_EQ(m.nlocals, nlocals + 1);
  // The method's own depth-first list is not the one the dataflow shortens.
  EXPECT_EQ(std::vector<int32_t>(m.dfs_list, m.dfs_list + m.n_dfs_list), dfs);
}

// The load placed before the loop is made from a field load of the loop
// as template, without the template's links: no chains, flush record,
// stack map or near uses of the template's place, and not removed. It
// takes the code attribute the method's free list holds.
TEST_F(CommoningTest, APlacedLoadTakesNoLinksFromItsTemplate) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  const unit receiver = m.bb_table[1]->code[0]->q.destination;
  static stackmap map{};
  static uint64_t ref[4];
  std::set<const codeattribute*> old;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (int k = 0; k < m.bb_table[b]->n_code; ++k) old.insert(m.bb_table[b]->code[k]);
  for (int b : {4, 5}) {
    codeattribute* load = m.bb_table[b]->code[2];
    ASSERT_EQ(Get_OPC(load->op), OPC_IGETFIELD);
    load->q.first = receiver;
    load->map = &map;
    load->near_use = reinterpret_cast<near_use_info*>(ref);
    load->flush = reinterpret_cast<stack_flush*>(ref);
    load->operand_ud = &load->ud[0];
    load->n_operands = 1;
  }
  static codeattribute spare{};
  m.free_cattrs = &spare;
  commonWithTrace(run);
  EXPECT_EQ(m.free_cattrs, nullptr);
  int placed = 0;
  for (int b = 1; b < m.n_bb - 1; ++b)
    for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
      const codeattribute* c = m.bb_table[b]->code[k];
      if (old.count(c)) continue;
      SCOPED_TRACE(std::to_string(b) + "," + std::to_string(k));
      ++placed;
      EXPECT_EQ(Get_OPC(c->op), OPC_IGETFIELD);
      EXPECT_EQ(c->map, nullptr);
      EXPECT_EQ(c->near_use, nullptr);
      EXPECT_EQ(c->flush, nullptr);
      EXPECT_EQ(c->operand_ud, nullptr);
      EXPECT_EQ(c->n_operands, 0);
      EXPECT_FALSE(c->q.flags & QUAD_REMOVED);
      EXPECT_EQ(c, &spare);
    }
  EXPECT_EQ(placed, 1) << run.listing(dir.file("after.txt"));
}

// The store to `count` in the loop (reading and writing the field of the
// receiver's local, as copy propagation leaves it) is deferred: its
// write-back is owed where the loop is left.
TEST_F(CommoningTest, AFieldStoreInALoopIsWrittenBackWhereTheLoopIsLeft) {
  FrontEndRun run(method("tally"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  fieldsReadThroughTheReceiver(m);
  compareGolden("tally_quad", run.listing(dir.file("before.txt")));
  const std::string trace = commonWithTrace(run);
  const size_t from = trace.find("=== Dataflow commoning PUT OPTIMIZATION info ===");
  ASSERT_NE(from, std::string::npos) << trace;
  compareGolden("tally_commoning_put", trace.substr(from));
  compareGolden("tally_commoned", run.listing(dir.file("after.txt")));
  struct Case {
    const char* what;
    const char* option;
  };
  for (const Case& c : {Case{"switched off", "NQCOMMONING_PUT"}}) {
    SCOPED_TRACE(c.what);
    parseCompileOpt(c.option);
    FrontEndRun again(method("tally"));
    ASSERT_EQ(again.toQuadruples(), 0);
    again.minfo.method_attrib |= MATTR_QUADRUPLE;
    const std::string off = commonWithTrace(again);
    resetOptions();
    parseCompileOpt(kFrontEndOptions);
    EXPECT_EQ(off.find("OPT, n_replace === n_exprtable=1\n[BB:"), std::string::npos) << off;
  }
}

// Boolean, byte, short and char fields written in a loop (their accesses
// reading the receiver's local, as copy propagation leaves them): each
// store kept in the cache local becomes the narrowing copy memory would
// make of the value (i2z, i2b, i2s, i2c).
TEST_F(CommoningTest, AStoreIntoANarrowCachedFieldNarrowsItsValue) {
  EXPECT_EQ(useFixtureClass("NarrowCaches"), "47 10117 52928 true 22 -3381542280694122755\n-50 48778 136824484\n");
  FrontEndRun run(method("run"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  fieldsReadThroughTheReceiver(m);
  const int nlocals = m.nlocals;
  // The narrowing copies into cache locals (above the method's own).
  auto narrowings = [&] {
    std::set<int> found;
    for (int b = 1; b < m.n_bb - 1; ++b)
      for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
        const codeattribute* c = m.bb_table[b]->code[k];
        if (!(c->q.flags & QUAD_REMOVED) && Get_OPC(c->op) == OPC_IOP1 && unitClass(c->q.destination) == MC_LOCAL &&
            c->q.destination.data >= nlocals)
          found.insert(c->operand);
      }
    return found;
  };
  commonWithTrace(run);
  ASSERT_GT(m.nlocals, nlocals) << run.listing(dir.file("after.txt"));
  const std::set<int> found = narrowings();
  struct Case {
    const char* type;
    int operand;
  } const cases[] = {{"boolean", SUBOP_I2Z}, {"byte", 20}, {"short", 22}, {"char", 21}};
  for (const Case& c : cases) EXPECT_TRUE(found.count(c.operand)) << c.type << "\n" << run.listing(dir.file("after.txt"));
}

// The element v[0] read and written in a loop, with its checks gone and
// its operands the array's local and the literal index (as the check
// passes and copy propagation leave them): the element is loaded into its
// cache before the loop, the loop's store goes to the cache, and the
// write-back stores the cache into v[0] where the loop is left.
TEST_F(CommoningTest, AnArrayElementInALoopIsCachedAndWrittenBackWhereTheLoopIsLeft) {
  FrontEndRun run(method("fill"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  const unit array = m.bb_table[1]->code[0]->q.destination;
  unit zero{};
  zero.tag = uint16_t(MC_POS_LITERAL | TP_INT << 4);
  for (int b = 2; b < m.n_bb - 1; ++b)
    for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
      codeattribute* c = m.bb_table[b]->code[k];
      switch (Get_OPC(c->op)) {
        case OPC_NULLCHECK: case OPC_SIZECHECK: case OPC_ARRAYLENGTH: make_nop_cattr(c); break;
        case OPC_IALOAD:
          c->q.first = array;
          c->q.second = zero;
          break;
        case OPC_IASTORE: {
          unit* target = c->q.list;
          unit* index = target->next;
          target->tag = array.tag;
          target->data = array.data;
          index->tag = zero.tag;
          index->data = zero.data;
          break;
        }
        default: break;
      }
    }
  const std::string trace = commonWithTrace(run);
  const size_t from = trace.find("COMM:");
  ASSERT_NE(from, std::string::npos) << trace;
  compareGolden("fill_commoned", run.listing(dir.file("after.txt")));
  for (const char* command : {"cache", "use", "remove redundant putxxx", "write cache"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(trace.find(std::string(" : ") + command), std::string::npos) << trace.substr(from);
  }
}

// A loop body storing v[0], reading w[0], then loading and storing v[0]
// again: the read may be of the same array, so the first store must stay a
// store whether or not the read has a key (an index in a register has none).
// Loads of other element types leave the deferred store alone.
TEST_F(CommoningTest, AnArrayReadBetweenTwoStoresOfAnElementKeepsTheFirstStore) {
  EXPECT_NE(useFixtureClass("AliasedElements"), "");
  struct Case {
    const char* what;
    uint32_t opc;
    uint16_t index;
    bool firstStoreStays;
  };
  const Case cases[] = {
      {"int read with a key", OPC_IALOAD, MC_POS_LITERAL, true},
      {"int read without a key", OPC_IALOAD, MC_REGISTER, true},
      {"float read without a key", OPC_FALOAD, MC_REGISTER, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run(method("twice"));
    ASSERT_EQ(run.toQuadruples(), 0);
    methodinformation& m = run.minfo;
    m.method_attrib |= MATTR_QUADRUPLE;
    const unit v = m.bb_table[1]->code[0]->q.destination, w = m.bb_table[1]->code[1]->q.destination;
    unit zero{};
    zero.tag = uint16_t(MC_POS_LITERAL | TP_INT << 4);
    int loads = 0, stores = 0;
    char firstStore[80] = "";
    for (int b = 2; b < m.n_bb - 1; ++b)
      for (int k = 0; k < m.bb_table[b]->n_code; ++k) {
        codeattribute* q = m.bb_table[b]->code[k];
        switch (Get_OPC(q->op)) {
          case OPC_NULLCHECK: case OPC_SIZECHECK: case OPC_ARRAYLENGTH: make_nop_cattr(q); break;
          case OPC_IALOAD:
            q->q.first = ++loads == 2 ? w : v;
            q->q.second = zero;
            if (loads == 2) {
              q->q.second.tag = uint16_t(c.index | TP_INT << 4);
              q->op = (q->op & ~0xFFu) | c.opc;
            }
            break;
          case OPC_IASTORE: {
            unit* target = q->q.list;
            target->tag = v.tag;
            target->data = v.data;
            target->next->tag = zero.tag;
            target->next->data = zero.data;
            if (++stores == 1) snprintf(firstStore, sizeof firstStore, "COMM: %3d %3d : remove redundant putxxx", b, k);
            break;
          }
          default: break;
        }
      }
    ASSERT_EQ(loads, 3);
    ASSERT_EQ(stores, 2);
    const std::string trace = commonWithTrace(run);
    const size_t from = trace.find("COMM:");
    ASSERT_NE(from, std::string::npos) << trace;
    EXPECT_EQ(trace.find(firstStore) == std::string::npos, c.firstStoreStays) << trace.substr(from);
  }
}

// A second run of the same compile (the driver repeats the commoning while
// it makes cache locals) leaves the expressions of the first alone: they
// are in the exclude table, and the code stays as the first run left it.
TEST_F(CommoningTest, ASecondRunLeavesTheExpressionsOfTheFirstAlone) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  const unit receiver = m.bb_table[1]->code[0]->q.destination;
  for (int b : {4, 5}) m.bb_table[b]->code[2]->q.first = receiver;
  dfa_attr dfa{};
  EXPECT_EQ(Commoning_Q_Optimize(&m, &dfa), 0);
  EXPECT_TRUE(dfa.flags & DFA_ATTR_NEW_CACHE_LVAR);
  ASSERT_NE(dfa.exclude_table, nullptr);
  const std::string once = run.listing(dir.file("once.txt"));
  const int32_t nlocals = m.nlocals;
  dfa.flags = 0;
  gDebug.level = 21;
  gDebug.status |= DEBUG_STATUS_DFAO;
  FILE* trace = fopen(dir.file("trace.txt").c_str(), "w");
  m.channels[CH_DEBUG] = trace;
  EXPECT_EQ(Commoning_Q_Optimize(&m, &dfa), 0);
  m.channels[CH_DEBUG] = nullptr;
  fclose(trace);
  EXPECT_NE(readText(dir.file("trace.txt")).find("find in exclude table : "), std::string::npos);
  EXPECT_EQ(run.listing(dir.file("twice.txt")), once);
  EXPECT_EQ(m.nlocals, nlocals);
  EXPECT_FALSE(dfa.flags & DFA_ATTR_NEW_CACHE_LVAR);
}

// A block the dataflow does not reach drops out of its order, not out of
// the method's depth-first list.
TEST_F(CommoningTest, AnUnreachableBlockLeavesOnlyTheDataflowsOrder) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  m.method_attrib |= MATTR_QUADRUPLE;
  const unit receiver = m.bb_table[1]->code[0]->q.destination;
  for (int b : {4, 5}) m.bb_table[b]->code[2]->q.first = receiver;
  m.bb_table[5]->attr |= BBATTR_UNREACHABLE_CODE;
  const std::vector<int32_t> dfs(m.dfs_list, m.dfs_list + m.n_dfs_list);
  const std::string trace = commonWithTrace(run);
  EXPECT_EQ(trace.find("[BB:  5]"), std::string::npos) << trace;
  EXPECT_EQ(std::vector<int32_t>(m.dfs_list, m.dfs_list + m.n_dfs_list), dfs);
}

// A null check of a copy of the receiver goes: the receiver's local is
// non-null wherever nothing else writes it. The same check in a static
// method (of a copy of the array parameter), or with the receiver not
// taken as non-null, stays.
TEST_F(CommoningTest, ANullCheckOfACopyOfTheReceiverGoes) {
  struct Case {
    const char* what;
    const char* method;
    bool frontEndClass;
    uint32_t attrib;
    bool removed;
  };
  const Case cases[] = {
      {"instance method", "addToField", true, 0, true},
      {"receiver not taken as non-null", "addToField", true, MATTR_NO_RECEIVER_NONNULL, false},
      {"static method", "sum", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    jvm::ClassClass* saved = cb;
    if (c.frontEndClass) cb = frontEnd;
    FrontEndRun run(method(c.method));
    cb = saved;
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE | c.attrib;
    // The first copy of a local into an object temporary, and a null check
    // of that temporary behind it.
    bbattribute* bb = nullptr;
    int at = -1;
    for (int b = 2; b < run.minfo.n_bb - 1 && at < 0; ++b)
      for (int k = 0; k < run.minfo.bb_table[b]->n_code && at < 0; ++k)
        if (Get_OPC(run.minfo.bb_table[b]->code[k]->op) == OPC_ALOAD) {
          bb = run.minfo.bb_table[b];
          at = k;
        }
    ASSERT_GE(at, 0);
    auto* check = static_cast<codeattribute*>(wmem_alloc(run.minfo.wsid, sizeof(codeattribute)));
    *check = codeattribute{};
    check->op = OPC_NULLCHECK;
    check->q.flags = OPERANDS_ONE;
    check->q.first = bb->code[at]->q.destination;
    insertCode(run.minfo, bb, at + 1, check);
    dfa_attr dfa{};
    EXPECT_EQ(Commoning_Q_Optimize(&run.minfo, &dfa), 0);
    EXPECT_EQ((bb->code[at + 1]->q.flags & QUAD_REMOVED) != 0, c.removed);
  }
}

// The expression key of one quadruple of `area`'s loop (block 4), changed
// as the case says: a strictfp floating operation is not the plain one, a
// field access marked unresolved by either bit is no candidate, and an
// element load that cannot throw and whose value no local keeps goes,
// whatever its index.
TEST_F(CommoningTest, ExpressionKeysFollowTheQuadruplesMarks) {
  constexpr int kLoop = 4, kWidth = 2, kMul = 5, kElement = 11;
  auto floating = [](uint32_t opc, bool strict) {
    return [opc, strict](codeattribute* c) {
      c->op = (c->op & ~0xFFu) | opc;
      if (strict) c->word[1] |= 1;
    };
  };
  auto marked = [](uint32_t bits) { return [bits](codeattribute* c) { c->op |= bits; }; };
  // The element load's value dropped, its index in a register.
  auto unkept = [](bool exceptionFree) {
    return [exceptionFree](codeattribute* c) {
      c->q.destination.tag = uint16_t(MC_NOT_USE | TP_INT << 4);
      c->q.second.tag = uint16_t(MC_REGISTER | TP_INT << 4);
      c->q.flags = uint16_t(exceptionFree ? c->q.flags | QUAD_ALL_EXCEPTION_FREE : c->q.flags & ~QUAD_ALL_EXCEPTION_FREE);
    };
  };
  struct Case {
    const char* what;
    int index;
    std::function<void(codeattribute*)> change;
    bool candidate;
    bool fpFlag;
    bool removed;
  };
  const Case cases[] = {
      {"plain float multiply", kMul, floating(OPC_FOP2, false), true, false, false},
      {"strictfp float multiply", kMul, floating(OPC_FOP2, true), true, true, false},
      {"strictfp double multiply", kMul, floating(OPC_DOP2, true), true, true, false},
      {"int multiply with the mark's bit", kMul, floating(OPC_IOP2, true), true, false, false},
      {"resolved field load", kWidth, [](codeattribute*) {}, true, false, false},
      {"field load not resolved", kWidth, marked(0x80000000u), false, false, false},
      {"field load first resolved by the code", kWidth, marked(0x40000000u), false, false, false},
      {"element load kept", kElement, [](codeattribute*) {}, true, false, false},
      {"dropped element load that cannot throw", kElement, unkept(true), false, false, true},
      {"dropped element load that may throw", kElement, unkept(false), false, false, false},
  };
  std::vector<expr_entry> keys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run(method("area"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib |= MATTR_QUADRUPLE;
    codeattribute* q = run.minfo.bb_table[kLoop]->code[c.index];
    c.change(q);
    expr_entry key{};
    bool record = false;
    ASSERT_EQ(expr_key_of(&run.minfo, kLoop, c.index, &key, &record, true), c.candidate);
    EXPECT_EQ((q->q.flags & QUAD_REMOVED) != 0, c.removed);
    if (c.candidate) {
      EXPECT_EQ((key.attr & EATTR_FP_FLAG) != 0, c.fpFlag);
    }
    key.hash_key = expr_hash_key(key);
    keys.push_back(key);
  }
  EXPECT_FALSE(same_expr(keys[0], keys[1]));
}

TEST_F(CommoningTest, SwitchedOffOrBeforeQuadruplesNothingChanges) {
  struct Case {
    const char* what;
    const char* option;
    uint32_t attrib;
  };
  const Case cases[] = {
      {"option", "NQCOMMONING", MATTR_QUADRUPLE},
      {"skipped for the method", nullptr, MATTR_QUADRUPLE | 14},
      {"not in quadruple form", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.option) parseCompileOpt(c.option);
    FrontEndRun run(method("area"));
    ASSERT_EQ(run.toQuadruples(), 0);
    run.minfo.method_attrib = (run.minfo.method_attrib & ~(MATTR_QUADRUPLE | 0xFFu)) | c.attrib;
    const std::string before = run.listing(dir.file("before.txt"));
    EXPECT_EQ(commonWithTrace(run), "");
    EXPECT_EQ(run.listing(dir.file("after.txt")), before);
    if (c.option) {
      resetOptions();
      parseCompileOpt(kFrontEndOptions);
    }
  }
}

// Weights grow tenfold per loop level and stay at the largest 16-bit value
// for deep nests, on every call (the cache never wraps); a rare block
// weighs a tenth, outside loops nothing.
TEST_F(CommoningTest, BlockWeightsFollowTheLoopDepthAndNeverOverflowTheirCache) {
  FrontEndRun run(method("area"));
  ASSERT_EQ(run.toQuadruples(), 0);
  methodinformation& m = run.minfo;
  loopinformation loop{};
  loopattribute outer{};
  loop.outer = &outer;
  loopinformation* loops[1] = {&loop};
  m.loop_table = loops;
  m.n_loops = 1;
  struct Case {
    const char* what;
    int nest;       // the loop's levels
    bool inLoop;
    bool rare;
    int weight;
  };
  const Case cases[] = {
      {"outside loops", 1, false, false, 1},
      {"outside loops, rare", 1, false, true, 0},
      {"one level", 1, true, false, 10},
      {"three levels", 3, true, false, 1000},
      {"three levels, rare", 3, true, true, 100},
      {"five levels", 5, true, false, 32767},
      {"nine levels", 9, true, false, 32767},
  };
  bbattribute* bb = m.bb_table[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loop.nest_level = c.nest;
    bb->attr = c.inLoop ? (bb->attr | BBATTR_WITHIN_LOOP) : (bb->attr & ~BBATTR_WITHIN_LOOP);
    bb->attr2 = c.rare ? (bb->attr2 | BBATTR2_RARE) : (bb->attr2 & ~BBATTR2_RARE);
    bb->loop_id = 0;
    bb->nest_level = 0;
    int16_t weights[16] = {};
    ginfo g{};
    g.bb_weight = weights;
    EXPECT_EQ(get_bb_weight(&m, &g, 2), c.weight);
    EXPECT_EQ(get_bb_weight(&m, &g, 2), c.weight);
  }
  m.n_loops = 0;
  m.loop_table = nullptr;
}

// Two loops that store into the same array element expression once their
// appends are inlined (the same locals hold array and index in both): each
// loop's store is written back where it stands. The loop entered from the
// other branch once wrote the cache local at its head, before anything was
// stored into it (a null pointer exception the interpreter never raises).
// Without the put optimisation the stores stay stores and still give the
// cache local their values: a loop counting into one object through two
// locals read a stale count.
TEST(DeferredStoreRun, ALoopsOwnStoreIsWrittenBackWhereItStands) {
  const std::string on = "NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN";
  for (const std::string& options : {on, on + ";NQCOMMONING_PUT"}) {
    SCOPED_TRACE(options);
    TempDir dir;
    const CompiledRun run =
        runCompiled("DeferredStores", "6", {{"DARU_COMPILEOPT", options}, {"DARU_CODEFILE", dir.file("code.txt")}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled,
              "ycde\n-a-b-\nbANANa MiSiSippi\nbANANa MiSiSippi\nbANANa MiSiSippi\nnone bbbbbbbb\n"
              "tally 6052 61061\n");
    EXPECT_TRUE(compiledMethods(run.gen, "DeferredStores").count("swap"));
    EXPECT_EQ(readText(dir.file("code.txt")).find("Start compilation DeferredStores/swap with opt="), std::string::npos);
  }
}

// The passes' debugging masks from the environment, each read as at most
// 16 hexadecimal digits and echoed: a seventeenth digit is not part of the
// number (read whole it would overflow to all ones). The mask only takes
// the last entry's bit away, so the program's output is unchanged.
TEST(DebugMaskRun, EachPassReadsAtMostSixteenDigitsOfItsMask) {
  const char* const masks[] = {"COMMONING_MASK", "COMMONING_PUT_MASK", "MOVECOPY_MASK", "PRIVATIZE_MASK"};
  std::vector<std::pair<const char*, std::string>> env = {{"DARU_COMPILEOPT", "NMMI2JIT;NBUILTIN"}};
  for (const char* name : masks) env.emplace_back(name, "  fffffffffffffffe7");
  const CompiledRun run = runCompiled("DeferredStores", "6", env);
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  for (const char* name : masks) {
    SCOPED_TRACE(name);
    EXPECT_NE(run.err.find(std::string(name) + "=fffffffffffffffe\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(std::string(name) + "=ffffffffffffffff\n"), std::string::npos) << run.err;
  }
}

}  // namespace
