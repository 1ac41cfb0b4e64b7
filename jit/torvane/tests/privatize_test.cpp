// Field privatisation: the read-only fields of call-free instance methods
// loaded once into locals at the entry, with its trace and the method a
// full block table leaves unchanged; the program over loops of field
// reads and writes (calls, exceptions, locks, volatile fields, aliases)
// compiled with privatisation on and off, equal to the interpreter and to
// the installed Java runtime.
#include "bytecode_dataflow_run.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/optimiser/df_classflow.h"
#include "jit/torvane/optimiser/df_privatize.h"
#include "jit/torvane/optimiser/opt_privatize.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

// The front end with its loop structure (privatisation runs on methods
// with loops) and no inlining: the privatisation of call-free methods
// alone, and the dataflow privatisation alone.
constexpr const char* kPrivatizeOptions = "NINLINING;NDFPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";
constexpr const char* kDataflowPrivatizeOptions =
    "NINLINING;NPRIVATIZE;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN";

class PrivatizeTest : public BytecodeDataflowTest {
 protected:
  // Every block's successors and instructions with their locals and fields.
  static std::string fieldListing(const methodinformation& m) {
    return listing(m, [](const codeattribute* c) {
      const uint32_t opc = Get_OPC(c->op);
      std::string text;
      for (uint32_t load : {OPC_ILOAD, OPC_LLOAD, OPC_FLOAD, OPC_DLOAD, OPC_ALOAD})
        if (opc == load || opc == load + 2) text += " " + std::to_string(c->local);
      if (opc >= OPC_IGETFIELD && opc <= OPC_APUTSTATIC && !(c->op & CATTR_UNRESOLVED) && c->word[5])
        text += std::string(" ") + reinterpret_cast<const jvm::fieldblock*>(uintptr_t(c->word[5]))->name;
      if (opc == OPC_OTHERS && opcodeKind(c->op) == OTHERS_OP_NOP) text += " nop";
      return text;
    });
  }
  void SetUp() override {
    BytecodeDataflowTest::SetUp();
    useFixtureClass("Privatize");
    resetOptions();
    parseCompileOpt(kPrivatizeOptions);
  }
  // The method through the bytecode-level driver with the privatisation
  // dump on: the dump, then the listing.
  std::string privatised(const char* name) {
    FrontEndRun run(method(name));
    std::string trace = driverTrace(run, name, DEBUG_STATUS_PRIV);
    // The optimised method's dump before the final sizes holds addresses
    // of the compile; the listing below shows the code.
    const size_t title = trace.find("---------- result of gencode optimization ");
    const size_t dump = title == std::string::npos ? title : trace.find('\n', title);
    const size_t end = dump == std::string::npos ? dump : trace.find("\n\n    final size:\n", dump);
    if (end != std::string::npos) trace.erase(dump + 1, end - dump - 1);
    return trace + "----\n" + fieldListing(run.minfo);
  }
  // The same with the dataflow privatisation: its table, sets and
  // decisions, then the listing.
  std::string cached(const char* name) {
    FrontEndRun run(method(name));
    std::istringstream trace(driverTrace(run, name));
    // The field table without its keys (a static's key holds the address
    // of its field block) and the hash buckets they choose.
    static const std::regex kept("(=== Dataflow|=== alias|=+ PRIVATIZE LOG|PRIV:|Split BB|\\[BB:|[ 0-9]{3}: \\(|   [01 ]+$).*");
    static const std::regex key("^([ 0-9]{3}: \\(-?[0-9]+ +[0-9]+ )[0-9a-f]{8}");
    std::string text, line;
    while (std::getline(trace, line))
      if (std::regex_match(line, kept)) text += std::regex_replace(line, key, "$1--------") + "\n";
    return text + "----\n" + fieldListing(run.minfo);
  }
};

// The fields the loop only reads (an int and a long of the receiver, a
// static) are loaded in a block behind the entry, every read in the loop
// loads its local; fields the method writes, or reads twice outside a
// loop, stay; a long takes two locals; a method with a lock keeps its
// reads, a volatile field is read where the code reads it.
TEST_F(PrivatizeTest, ReadOnlyFieldsOfTheLoopAreLoadedOnceAtTheEntry) {
  for (const char* name : {"sumTo", "weighted", "countUp", "chainLength", "lockedCount", "volatileCount"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("privatize_") + name, privatised(name));
  }
}

// A field read and written in a loop is loaded into its cache before the
// loop, its stores there go into the cache only and the cache is written
// back where the method returns; a store followed by a return in the loop
// writes through. A call in the loop, a lock, a volatile field and a store
// through a parameter that may name the receiver keep the field in memory
// where they are; a loop ended by an exception keeps every store in the
// field.
TEST_F(PrivatizeTest, TheDataflowFormCachesFieldsBetweenKills) {
  resetOptions();
  parseCompileOpt(kDataflowPrivatizeOptions);
  for (const char* name :
       {"countUp", "countUntil", "countWithCall", "countToFault", "lockedCount", "volatileCount", "alias", "statics"}) {
    SCOPED_TRACE(name);
    compareGolden(std::string("dfprivatize_") + name, cached(name));
  }
}

// A call whose first argument is a long pops its words and nothing else:
// the receiver below them stays known, so the store of its result goes to
// a field of the receiver, and no pop is taken for a mismatch.
TEST_F(PrivatizeTest, ACallOnALongKeepsTheReceiverBelowItsArguments) {
  resetOptions();
  parseCompileOpt(kDataflowPrivatizeOptions);
  const std::string text = cached("fromLong");
  EXPECT_EQ(text.find("PopSingle ???"), std::string::npos) << text;
  // The field table: count of local 0.
  EXPECT_TRUE(std::regex_search(text, std::regex("[ 0-9]{3}: \\( 0 +[0-9]+ [0-9a-f]{8} [0-9a-f]{8}\\) .*count\\(I\\)")))
      << text;
}

// Locals added before the dataflow privatisation (an inlined synchronized
// callee's lock and its monitor's save slot) move behind the fields' caches,
// which take the first free numbers: the loads and stores of the lock and
// the monitor's enter and exit alike, so the monitor still reads the lock.
TEST_F(PrivatizeTest, TheCachesComeFirstAndInlinedMonitorsFollowTheirLocals) {
  resetOptions();
  parseCompileOpt(kDataflowPrivatizeOptions);
  FrontEndRun run(method("countUp"));
  ASSERT_EQ(run.run(), 0);
  methodinformation& m = run.minfo;
  update_maxstack_nlocals(&m, 0);
  const int32_t first = m.nlocals;
  dfa_attr dfa{};
  dfa.room_size = 0x40000;
  dfa.rooms[0] = wmem_alloc(m.wsid, dfa.room_size);
  dfa.rooms[1] = wmem_alloc(m.wsid, dfa.room_size);
  dfa.flags = DFA_BYTECODE_PHASE;
  dfa.nlocals = first;
  cf_main(&m, &dfa);
  // The entry block stores the receiver into the lock local, enters and
  // leaves the monitor: save slot first, lock first + 1.
  bbattribute* entry = m.bb_table[1];
  auto* code = static_cast<codeattribute**>(wmem_alloc(m.wsid, uint32_t(sizeof(codeattribute*) * (entry->n_code + 4))));
  auto add = [&](int at, uint32_t op, int32_t local) {
    codeattribute* c = new_cattr(&m);
    c->op = op;
    c->local = local;
    code[at] = c;
    return c;
  };
  add(0, OPC_ALOAD, 0);
  add(1, OPC_ASTORE, first + 1);
  codeattribute* monitors[2] = {add(2, OPC_SYNCENTER | SYNCENTER_OP_OBJECT << 16, first + 1),
                                add(3, OPC_SYNCEXIT | SYNCENTER_OP_OBJECT << 16, first + 1)};
  for (codeattribute* c : monitors) {
    c->operand2 = uint16_t(first);
    c->word[1] = uint32_t(first + 1);
  }
  for (int k = 0; k < entry->n_code; ++k) code[k + 4] = entry->code[k];
  entry->code = code;
  entry->n_code += 4;
  m.n_code += 4;
  EXPECT_EQ(privatize_fields(&m, &dfa), 0);
  // The loop's three fields (limit, count, step) take the caches.
  const int32_t caches = m.nlocals - (first + 2);
  ASSERT_EQ(caches, 3) << fieldListing(m);
  EXPECT_EQ(code[1]->local, first + 1 + caches);
  for (const codeattribute* c : monitors) {
    EXPECT_EQ(c->operand2, first + caches);
    EXPECT_EQ(c->word[1], uint32_t(first + 1 + caches));
    EXPECT_EQ(c->local, first + 1 + caches);
  }
}

// An instruction the field walks do not know stops the compiler: an
// OPC_OTHERS sub-operation outside 1 to 5 (the collection passes over it
// and finds the loop's fields; the per-block sets stop there), and an
// opcode of a later phase.
TEST_F(PrivatizeTest, AnInstructionTheWalksDoNotKnowIsAnInternalError) {
  resetOptions();
  parseCompileOpt(kDataflowPrivatizeOptions);
  struct Case {
    uint32_t op;
    const char* message;
  };
  for (const Case& c : {Case{OPC_OTHERS | 6u << 16, "'a known sub-operation of OPC_OTHERS'"},
                        Case{OPC_AREGCOPY, "'an opcode known to the field walk'"}}) {
    SCOPED_TRACE(c.message);
    FrontEndRun run(method("countUp"));
    ASSERT_EQ(run.run(), 0);
    methodinformation& m = run.minfo;
    update_maxstack_nlocals(&m, 0);
    dfa_attr dfa{};
    dfa.room_size = 0x40000;
    dfa.rooms[0] = wmem_alloc(m.wsid, dfa.room_size);
    dfa.rooms[1] = wmem_alloc(m.wsid, dfa.room_size);
    dfa.flags = DFA_BYTECODE_PHASE;
    dfa.nlocals = m.nlocals;
    cf_main(&m, &dfa);
    ASSERT_TRUE(dfa.flags & DFA_FIELD_LOADS);
    bbattribute* entry = m.bb_table[1];
    auto* code = static_cast<codeattribute**>(wmem_alloc(m.wsid, uint32_t(sizeof(codeattribute*) * (entry->n_code + 1))));
    code[0] = new_cattr(&m);
    code[0]->op = c.op;
    for (int k = 0; k < entry->n_code; ++k) code[k + 1] = entry->code[k];
    entry->code = code;
    entry->n_code += 1;
    m.n_code += 1;
    EXPECT_DEATH(privatize_fields(&m, &dfa), std::string("JIT internal error: assertion ") + c.message);
  }
}

// NPRIVATIZE, and the skip mode of that name, leave the method as the
// front end made it.
TEST_F(PrivatizeTest, TheOptionLeavesTheReadsWhereTheyAre) {
  const std::string on = privatised("sumTo");
  EXPECT_NE(on.find("pppppppp Privatize E: sumTo"), std::string::npos);
  resetOptions();
  parseCompileOpt((std::string(kPrivatizeOptions) + ";NPRIVATIZE").c_str());
  const std::string off = privatised("sumTo");
  EXPECT_EQ(off.find("pppppppp Privatize"), std::string::npos);
  // The loop tests the limit before it and at its end.
  EXPECT_EQ(occurrences(off, "IGETFIELD limit"), 2u) << off;
  EXPECT_EQ(occurrences(on, "IGETFIELD limit"), 1u) << on;
  EXPECT_LT(on.find("IGETFIELD limit"), on.find("block 3 ->")) << on;
}

// A method whose class groups need more blocks than the table has free is
// left unchanged: nothing is written past the table.
TEST_F(PrivatizeTest, MoreClassGroupsThanFreeBlocksLeaveTheMethodUnchanged) {
  FrontEndRun run(method("sumTo"));
  ASSERT_EQ(run.run(), 0);
  methodinformation& m = run.minfo;
  m.bb_table_size = m.n_bb;  // no free slot
  const int32_t n_bb = m.n_bb, nlocals = m.nlocals, n_code = m.n_code;
  const std::string before = fieldListing(m);
  int changed = 0;
  EXPECT_EQ(privatize_fields(&m, &changed), 1);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(m.n_bb, n_bb);
  EXPECT_EQ(m.nlocals, nlocals);
  EXPECT_EQ(m.n_code, n_code);
  EXPECT_EQ(fieldListing(m), before);
  // With one block grown the same method is privatised.
  int grown = 0;
  enlarge_method_tables(&m, 1, 0, 0, 0, 0, 0, &grown);
  EXPECT_EQ(privatize_fields(&m, &changed), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(m.n_bb, n_bb + 1);
  EXPECT_EQ(m.nlocals, nlocals + 5);  // limit, scale (two), step, base
}

// Every method of every class the machine loaded after the fixture programs
// (its own library among them) goes through both privatisations to
// quadruples, or is refused by the front end before them; many get cache
// locals or locals loaded at their entry.
TEST_F(PrivatizeTest, EveryLoadedMethodGoesThroughBothForms) {
  resetOptions();
  parseCompileOpt(kFrontEndOptions);
  const std::vector<jvm::ClassClass*> classes = classesAfterTheFixturePrograms();
  resetOptions();
  parseCompileOpt("NINLINING;NPSEUDOOP;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  int converted = 0, grown = 0;
  int refusedAt[5] = {};
  forEachMethodToQuadruples(classes, [&](FrontEndRun& run, int step) {
    ++refusedAt[step];
    if (step != 0) return;
    ++converted;
    if (run.minfo.nlocals_before_quad > run.minfo.mb_back_chain->nlocals) ++grown;
  });
  EXPECT_GT(converted, 150);
  EXPECT_GT(grown, 10);
  EXPECT_EQ(refusedAt[2] + refusedAt[3] + refusedAt[4], 0);
}

// The program at the default options with privatisation on (each form
// alone and both) and off gives the interpreter's output and the installed Java runtime's; one
// option set per test process.
class PrivatizeRun : public ::testing::TestWithParam<int> {};

TEST_P(PrivatizeRun, TheProgramGivesJavasOutput) {
  const std::string sets[] = {"", "NPRIVATIZE", "NDFPRIVATIZE", "NPRIVATIZE;NDFPRIVATIZE"};
  const std::string& options = sets[GetParam()];
  SCOPED_TRACE(options);
  const CompiledRun run = runCompiled("Privatize", "6", {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, readText(std::string(FRONTEND_EXPECTED_DIR) + "/Privatize.txt"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  const std::set<std::string> compiled = compiledMethods(run.gen, "Privatize");
  // alias and statics are inlined into main.
  for (const char* name : {"sumTo", "weighted", "countUp", "countUntil", "countWithCall", "countToFault",
                           "lockedCount", "volatileCount", "chainLength", "otherObject"})
    EXPECT_EQ(compiled.count(name), 1u) << name;
}

INSTANTIATE_TEST_SUITE_P(OptionSets, PrivatizeRun, ::testing::Range(0, 4));

// The machine's fixture programs with both privatisations on over the loops
// found give the output the installed Java runtime recorded.
TEST(PrivatizeFixtures, EveryFixtureGivesItsRecordedOutput) {
  TempDir dir;
  ScopedEnv env{{"DARU_XGENFILE", dir.file("gen.txt")},
                {"DARU_COMPILEOPT", "NINLINING;NPSEUDOOP;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;"
                                    "NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING"}};
  for (const std::string& name : machineFixtureNames()) {
    expectRecordedOutput(name);
  }
  EXPECT_EQ(readText(dir.file("gen.txt")).find("Exitting PASS 3-"), std::string::npos);
}

}  // namespace
