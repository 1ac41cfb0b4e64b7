// Elements, fields and statics changed in place: on the Pentium Pro the
// load, the operation and the store back become one quadruple (golden
// listings of the Updates fixture before and after dead-code elimination),
// on the other processors nothing is folded; compiled at level 2 the
// fixture gives the interpreter's and the installed runtime's output with
// the fold and without it.
#include "jit/torvane/optimiser/dfq_reachdef.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/jit_interface.h"
#include "jit/torvane/vm/jit_options.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <iterator>
#include <regex>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

class MemoryUpdateTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    saved_ = gStart.processorType;
    EXPECT_EQ(useFixtureClass("Updates"), recordedJavaOutput("Updates"));
  }
  void TearDown() override {
    gStart.processorType = saved_;
    FrontEndFixtureTest::TearDown();
  }
  // The method's listing after copy propagation and after dead-code
  // elimination under the processor type given.
  std::pair<std::string, std::string> listings(const char* name, int processor) {
    gStart.processorType = processor;
    FrontEndRun run(method(name));
    return run.deadCodeListings(dir.file("before.txt"), dir.file("after.txt"));
  }
  int saved_ = 0;
};

// int and long elements, int, long and narrow fields and statics: golden
// before and after; each update became one quadruple.
// The folded quadruples of a listing ("iop2-add-array", "lop2-xor-field").
size_t folded(const std::string& listing) {
  static const std::regex name("[il]op2-(add|sub|and|or|xor)-(array|field|static)");
  return size_t(std::distance(std::sregex_iterator(listing.begin(), listing.end(), name), std::sregex_iterator()));
}

// int and long elements, int, long and narrow fields and statics: golden
// before and after. A long constant comes from a quadruple of its own and
// an int widened to a long from a conversion: those updates stay apart.
// An add of the loaded value as its second operand is turned round (the
// golden shows it), but the store keeps a bounds check of its own between
// the add and itself, so nothing folds there either.
TEST_F(MemoryUpdateTest, ALoadItsOperationAndTheStoreBackBecomeOneQuadrupleOnThePentiumPro) {
  const struct {
    const char* method;
    size_t count;
  } cases[] = {{"ints", 6}, {"longs", 3}, {"fields", 5}, {"statics", 3}, {"commuted", 0}, {"mismatched", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const auto [before, after] = listings(c.method, PROCESSOR_PENTIUM_PRO);
    compareGolden(std::string("update_") + c.method + "_before", before);
    compareGolden(std::string("update_") + c.method + "_after", after);
    EXPECT_EQ(folded(before), 0u);
    EXPECT_EQ(folded(after), c.count) << after;
  }
}

TEST_F(MemoryUpdateTest, OtherProcessorsAndNarrowElementsKeepTheThreeQuadruples) {
  for (const int processor : {int(PROCESSOR_PENTIUM), int(PROCESSOR_I486)})
    for (const char* name : {"ints", "longs", "fields", "statics"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(folded(listings(name, processor).second), 0u);
    }
  // A narrow element is stored through its conversion: nothing to fold.
  EXPECT_EQ(folded(listings("narrow", PROCESSOR_PENTIUM_PRO).second), 0u);
  EXPECT_EQ(folded(listings("floats", PROCESSOR_PENTIUM_PRO).second), 0u);
}

// Compiled at level 2 beside the interpreter (processor type 6 folds, 5
// does not): the installed runtime's output. Without inlining each method
// is compiled on its own and its updates are emitted in place; without
// commoning the field and static updates stay loads and stores there too.
void expectUpdatesRun(const char* processor, const char* options, bool folds) {
  const CompiledRun run = runCompiled("Updates", processor, {{"DARU_COMPILEOPT", options}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("Updates"));
  EXPECT_TRUE(compiledMethods(run.gen, "Updates").count("main"));
  EXPECT_EQ(run.gen.find(" with opt=0"), std::string::npos);
  if (std::string(options).find("NINLINING") == std::string::npos) return;
  const std::set<std::string> compiled = compiledMethods(run.gen, "Updates");
  for (const char* name : {"ints", "longs", "narrow", "floats", "loop", "fields", "statics", "caught", "caughtField"})
    EXPECT_TRUE(compiled.count(name)) << name;
  if (!folds) {
    EXPECT_EQ(run.gen.find("GEN_Q: XOP2"), std::string::npos);
    return;
  }
  // One instruction changes an int element, field or static; a long takes
  // the carry or borrow into its high word, for a static at the next
  // address.
  EXPECT_GE(occurrences(run.gen, "GEN_Q: XOP2_ARRAY"), 8u);
  const bool fieldsToo = std::string(options).find("NQCOMMONING") != std::string::npos;
  const std::pair<const char*, const char*> patterns[] = {
      {"add dword ptr \\[e[a-z]+\\+e[a-z]+\\*4\\+08h\\], e[a-z]+", nullptr},
      {"sbb dword ptr \\[e[a-z]+\\+e[a-z]+\\*8\\+0ch\\], e[a-z]+", nullptr},
      {"adc dword ptr \\[e[a-z]+\\+14h\\], e[a-z]+", "field"},
      {"xor dword ptr \\[-?[0-9a-f]+h\\], 55h", "static"},
      // An address above 2 GB is listed negative: its two's complement ends
      // in c where the address ends in 4.
      {"adc dword ptr \\[([0-9a-f]+4|-[0-9a-f]+c)h\\], e[a-z]+", "static"},
  };
  for (const auto& [pattern, kind] : patterns) {
    if (kind && !fieldsToo) continue;
    EXPECT_TRUE(std::regex_search(run.gen, std::regex(pattern))) << pattern;
  }
}

TEST(MemoryUpdateRun, LevelTwoWithTheFoldGivesTheRuntimesResults) { expectUpdatesRun("6", "NINLINING", true); }
TEST(MemoryUpdateRun, LevelTwoWithoutTheFoldGivesTheSameResults) { expectUpdatesRun("5", "NINLINING", false); }
TEST(MemoryUpdateRun, FieldAndStaticUpdatesFoldWithoutCommoning) {
  expectUpdatesRun("6", "NINLINING;NQCOMMONING", true);
}
TEST(MemoryUpdateRun, FieldAndStaticUpdatesWithoutTheFoldGiveTheSameResults) {
  expectUpdatesRun("4", "NINLINING;NQCOMMONING", false);
}
TEST(MemoryUpdateRun, LevelZeroGivesTheRuntimesResults) { expectUpdatesRun("6", kLevelZero, false); }
TEST(MemoryUpdateRun, LevelTwoWithTheDefaultsGivesTheRuntimesResults) { expectUpdatesRun("6", "", true); }

}  // namespace
