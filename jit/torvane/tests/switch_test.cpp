// The switch transformation through the front end's pattern walk on the
// Switches fixture: the table form (a default case storing a constant), the
// guarded form (no default case, gaps between the keys), and a switch whose
// cases store into two places, which stays.
#include "jit/torvane/frontend/opt_switch.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class SwitchTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    // The methods use nothing to resolve; the compile tests run the
    // program's main.
    cb = vm.findClass("Switches");
    ASSERT_NE(cb, nullptr);
    resetOptions();
    parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN");
  }
  static int tableLoads(const methodinformation& m) {
    int n = 0;
    for (int b = 1; b < m.n_bb - 1; ++b) {
      const bbattribute* bb = m.bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      for (int k = 0; k < bb->n_code; ++k) n += Get_OPC(bb->code[k]->op) == OPC_LDCTABLE;
    }
    return n;
  }
};

TEST_F(SwitchTest, ConstantStoringCasesBecomeATableLoad) {
  struct Case {
    const char* method;
    int tableLoads;
    int newLocals;
    std::vector<int> rewritten;  // the switch block, then the blocks of its cases kept
  };
  const Case cases[] = {{"dense", 1, 1, {1, 2, 11}}, {"gaps", 1, 1, {1, 2, 3}}, {"twoPlaces", 0, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    FrontEndRun run(method(c.method));
    const int nlocals = run.minfo.nlocals;
    ASSERT_EQ(run.run(), 0);
    compareGolden(std::string(c.method) + "_switch", run.listing(dir.file("after.txt")));
    EXPECT_EQ(tableLoads(run.minfo), c.tableLoads);
    EXPECT_EQ(run.minfo.nlocals, nlocals + c.newLocals);
    int total = 0;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b)
      if (!(run.minfo.bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) total += run.minfo.bb_table[b]->n_code;
    EXPECT_EQ(total, run.minfo.n_code);
    // One rewrite's new code lies in one pointer array and one block of
    // attributes, block after block.
    codeattribute* const* pointers = nullptr;
    codeattribute* attributes = nullptr;
    for (int b : c.rewritten) {
      const bbattribute* bb = run.minfo.bb_table[b];
      ASSERT_GT(bb->n_code, 0) << b;
      if (!pointers) {
        pointers = bb->code;
        attributes = bb->code[0];
      }
      EXPECT_EQ(bb->code, pointers) << b;
      for (int k = 0; k < bb->n_code; ++k) EXPECT_EQ(bb->code[k], attributes + k) << b << " " << k;
      pointers += bb->n_code;
      attributes += bb->n_code;
    }
    FrontEndRun quads(method(c.method));
    ASSERT_EQ(quads.toQuadruples(), 0);
    compareGolden(std::string(c.method) + "_switch_quad", quads.listing(dir.file("quad.txt")));
  }
}

TEST_F(SwitchTest, SwitchedOffTheCasesStay) {
  resetOptions();
  parseCompileOpt("NINLINING;NDATAFLOW;NBBDFSSORT;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NLDCTABLE");
  FrontEndRun run(method("dense"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(tableLoads(run.minfo), 0);
}

}  // namespace

namespace {

// With the bytecode patterns on, the switches whose cases store constants
// run compiled (at level 2, with the quadruple passes not built yet
// switched off) as a load from a constant table after the method body,
// with the interpreter's output on each processor model.
TEST(SwitchTableRun, TableLoadsRunCompiled) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled(
        "Switches", type, {{"DARU_COMPILEOPT",
                      "NINLINING;NDATAFLOW;NPRIVATIZE;NSCHEDULE;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;"
                      "NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NQCONSTRAINTPROPA;NLOPT2;NQUD_DU;NQSYNCOPT"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "Switches");
    for (const char* name : {"dense", "gaps"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(compiled.count(name));
      const size_t pass = run.gen.find(std::string("Entering 2th pass: Switches/") + name + " ");
      ASSERT_NE(pass, std::string::npos);
      EXPECT_NE(run.gen.find("GEN_Q: LDCTABLE", pass), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// Each case block that only its switch enters is jumped to straight from
// the compare chain or tree, and starts from the register state saved at
// the switch (its entry linkage): three cases and the default of a table
// switch, four pairs and the default of a lookup switch, twelve pairs and
// the default of a compare tree, with the bytecode patterns on, on each
// processor model; the program answers as interpreted.
TEST(SwitchFormsRun, CaseBlocksOnlyTheSwitchEntersAreJumpedToStraight) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run =
        runCompiled("SwitchEntries", type, {{"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, "sum -482045290\n");
    const std::regex entry("Switch Entry Linkage from BB");
    EXPECT_EQ(std::distance(std::sregex_iterator(run.gen.begin(), run.gen.end(), entry), std::sregex_iterator()),
              4 + 5 + 13 + 4);
    // Every successor of each switch is a switch-entry block: no lookupswitch
    // writes its density.
    EXPECT_EQ(run.gen.find("Ratio of lookupswitch"), std::string::npos);
    // The chain of leading ends in its last case jump: its default is the
    // block laid out next and no linkage sequence follows.
    const std::string listing = methodListing(run.gen, "SwitchEntries", "leading");
    const std::string lastCase = "cmp eax, 03h\nje short\n";
    const size_t at = listing.find(lastCase);
    ASSERT_NE(at, std::string::npos) << listing;
    EXPECT_NE(listing.substr(at + lastCase.size(), 3), "jmp") << listing;
  }
}

// A lookup switch of 25 sparse keys is a compare tree split at its middle
// pairs by word index (two words a pair) until fewer than 10 pairs lie
// below the middle; each leaf's jump to its upper part is short when its
// lower part, with the middle pair, holds at most 8 pairs. The trace names
// each split; every key, matching or not, takes the runtime's case.
TEST(SwitchFormsRun, ASparseLookupSwitchIsACompareTreeSplitAtItsMiddlePairs) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/SwitchForms.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("SwitchForms", type);
    EXPECT_EQ(run.result.compiled, expected);
    EXPECT_TRUE(compiledMethods(run.gen, "SwitchForms").count("sparse"));
    const std::string code = methodSection(run.gen, "SwitchForms", "sparse");
    // Its cases share return blocks, reached through linkage sequences.
    EXPECT_NE(code.find("Ratio of lookupswitch number[25]/"), std::string::npos);
    size_t at = 0;
    for (const char* split : {"lo: 0, hi: 48 mid: 24 [0]1 - 13, [1]14 - 25\n",
                              "lo: 0, hi: 24 mid: 12 [0]1 - 7, [1]8 - 13\n",
                              "lo: 26, hi: 48 mid: 36 [0]14 - 19, [1]20 - 25\n"}) {
      at = code.find(split, at);
      ASSERT_NE(at, std::string::npos) << split << code.substr(0, 4000);
    }
    const std::string listing = methodListing(run.gen, "SwitchForms", "sparse");
    const auto count = [&](const char* pattern) {
      const std::regex re(pattern);
      return std::distance(std::sregex_iterator(listing.begin(), listing.end(), re), std::sregex_iterator());
    };
    EXPECT_EQ(count(R"((^|\n)jgt short\n)"), 2) << listing;
    EXPECT_EQ(count(R"((^|\n)jgt\n)"), 1) << listing;
    // One test per pair, and a jump to the default after each part.
    EXPECT_EQ(count(R"((^|\n)je\n)"), 25) << listing;
    // The table of shared: positions 3 and 6 (and 7, next to 6) go to the
    // default's block and take the default's linkage sequence; the
    // default and five cases of their own make six.
    EXPECT_TRUE(compiledMethods(run.gen, "SwitchForms").count("shared"));
    const std::string table = methodSection(run.gen, "SwitchForms", "shared");
    // A linkage sequence's jump: from the switch's block, no block next.
    const std::regex linkage(R"(GEN: gen_jmp_and_patch curr_bb=(\d+), target_bb=\d+ next_bb=-1 \(UNCOND\))");
    std::string switchBlock;
    int sequences = 0;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), linkage); it != std::sregex_iterator(); ++it) {
      if (switchBlock.empty()) switchBlock = (*it)[1].str();
      sequences += (*it)[1].str() == switchBlock;
    }
    EXPECT_EQ(sequences, 6) << table;
    // The table's range check goes to the default's linkage sequence: the
    // switch block's link keeps the stack-pointer offset there, before the
    // sequences are emitted.
    const std::regex range("  lnk_bb\\(src=" + switchBlock + R"(,dst=\d+\)'s initial_sp_offset is being updated by -?\d+\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(table, m, range)) << table;
    std::smatch first;
    ASSERT_TRUE(std::regex_search(table, first, linkage));
    EXPECT_LT(m.position(0), first.position(0)) << table;
  }
}

}  // namespace

namespace {

// Switches whose table entries reach their cases straight: with every
// successor a block only the switch enters, the dense table switch's table
// lies in the data tables after the method body (no table behind its
// indirect jump, no linkage sequence), and the run-time search's address
// table holds the case blocks' addresses; a table with some shared blocks
// holds both kinds of entry; a compare tree whose default is the block
// after the switch jumps there straight where no short jump spans the
// jump. Each form answers as the
// installed Java runtime does, on each processor model.
TEST(SwitchFormsRun, TableEntriesReachCaseBlocksOnlyTheSwitchEntersStraight) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/SwitchTables.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run =
        runCompiled("SwitchTables", type, {{"DARU_COMPILEOPT", "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "SwitchTables");
    for (const char* name : {"dense", "packed", "huge", "mixed", "tree"}) EXPECT_TRUE(compiled.count(name)) << name;
    // The switch's own code: its dispatch and the linkage sequences behind
    // it, up to the next block.
    const auto dispatch = [&](const char* name) {
      const std::string code = methodSection(run.gen, "SwitchTables", name);
      const size_t from = code.find("GEN_Q: SWITCH");
      return from == std::string::npos ? std::string() : code.substr(from, code.find("\nBB[", from) - from);
    };
    const auto count = [](const std::string& text, const char* pattern) {
      const std::regex re(pattern);
      return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
    };
    const char* const jumps = R"(GEN: gen_jmp_and_patch curr_bb=\d+, target_bb=\d+ next_bb=-1 \(UNCOND\))";
    const char* const entries = R"(; [0-9a-f]+: bebafeca\n)";
    for (const char* name : {"dense", "packed", "huge", "mixed", "tree"}) {
      SCOPED_TRACE(name);
      const std::string code = dispatch(name);
      ASSERT_FALSE(code.empty());
      const std::string whole = methodSection(run.gen, "SwitchTables", name);
      const size_t section = whole.find("DATATABLE SECTION");
      ASSERT_NE(section, std::string::npos);
      const std::string tables = whole.substr(section, whole.find("SYNC SLOW PATH SECTION", section) - section);
      const std::string_view n(name);
      // dense and packed: the table (6 and 13 entries) in the data tables,
      // nothing aligned behind the jump; mixed: 7 entries behind it.
      const long inData = n == "dense" ? 6 : n == "packed" ? 13 : 0;
      EXPECT_EQ(count(tables, entries), inData) << tables;
      EXPECT_EQ(code.find("32-byte boundary") != std::string::npos, n == "mixed") << code;
      // huge: the 101 addresses behind the call.
      if (n == "huge") {
        EXPECT_EQ(count(code, entries), 101) << code.substr(0, 3000);
      }
      // No linkage sequence where every successor is a switch-entry block;
      // mixed has one, for the block after the switch; the tree's default is
      // that block too: its leaf's upper part jumps there straight, the
      // lower part, which a short jg spans, through the default's sequence
      // (a jump of known length).
      EXPECT_EQ(count(code, jumps), n == "mixed" ? 1 : n == "tree" ? 2 : 0) << code.substr(0, 6000);
    }
  }
}

}  // namespace
