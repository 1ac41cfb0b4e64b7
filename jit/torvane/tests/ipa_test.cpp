// Side-effect summaries of callees: the summary each fixture method gets,
// the kill mask the commoning's query narrows, the coarse form a later
// compilation reads, and the fixture program compiled with the commoning
// relying on them, beside the interpreter and java.
#include "emit_run.h"
#include "frontend_run.h"
#include "jit/torvane/dataflow/dfq_commoning_records.h"
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/ipa_main.h"
#include "torvane_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvane;
using namespace torvane_test;

namespace {

class IpaTest : public FrontEndFixtureTest {
 protected:
  void TearDown() override {
    resetOptions();
    FrontEndFixtureTest::TearDown();
  }
  // The summary of a fixture method in a compilation of its own.
  uint32_t summaryOf(const char* name) {
    FrontEndRun run(method("sumWithPure"));
    return ipa_get_summary(&run.minfo, method(name), 0);
  }
};

TEST_F(IpaTest, EachMethodsSummaryNamesWhatItAndItsCalleesMayStore) {
  // Before main has run, the class Lazy is not initialised: reading its
  // static runs the initialiser, which may store anything.
  cb = vm.findClass("IpaSummaries");
  ASSERT_NE(cb, nullptr);
  EXPECT_EQ(summaryOf("lazy"), IPA_ALL);
  EXPECT_EQ(useFixtureClass("IpaSummaries"), recordedJavaOutput("IpaSummaries"));
  struct Case {
    const char* method;
    uint32_t summary;
  };
  const Case cases[] = {
      {"setCount", 0x80000002},        // an int field of its object
      {"addTotal", 0x80020000},        // a static double
      {"putLetter", 0x82000000},       // char elements (the static array read only)
      {"pure", 0x80000000},            // nothing
      {"failIfNegative", 0xC0000000},  // throws; the throwing block's store does not count
      {"callsVirtual", IPA_ALL},       // a call that may reach any override
      {"copies", IPA_ARRAYCOPY},       // System.arraycopy's elements of every type
      {"guarded", IPA_ALL},            // a throwing callee inside a handler's range
      {"countDown", IPA_ALL},          // its own analysis still running at the self call
      {"lazy", 0x80000000},            // the class is initialised now
      {"sumWithLetters", 0x82000000},  // its callee's stores
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    parseCompileOpt("IPA_PRECISE");
    EXPECT_EQ(summaryOf(c.method), c.summary);
  }
  // A call that would initialise a class first (its initialiser stores a
  // static of the caller's class) may store anything, also one call down.
  jvm::ClassClass* setter = vm.findClass("IpaSummaries$Setter");
  ASSERT_NE(setter, nullptr);
  EXPECT_EQ(summaryOf("viaSetter"), 0x80000000u);
  setter->flags &= ~jvm::CCF_Initialized;
  EXPECT_EQ(summaryOf("viaSetter"), IPA_ALL);
  EXPECT_EQ(summaryOf("readAround"), IPA_ALL);
  setter->flags |= jvm::CCF_Initialized;
  EXPECT_EQ(summaryOf("readAround"), 0x80000000u);
  // The super call in its quick form (the slot of Shape.area in the
  // superclass's method table) is bound, not dispatched: its callee's
  // summary is taken.
  jvm::ClassClass* square = vm.findClass("IpaSummaries$Square");
  ASSERT_NE(square, nullptr);
  jvm::ClassClass* saved = cb;
  cb = square;
  jvm::methodblock* twice = method("twiceBase");
  cb = saved;
  uint8_t* code = twice->code;
  ASSERT_EQ(code[1], 183);  // aload_0, then invokespecial
  const jvm::ClassClass* shape = square->superclass;
  int slot = 0;
  while (slot < shape->methodtable_size && std::string(shape->methodtable->methods[slot]->fb.name) != "area") ++slot;
  ASSERT_LT(slot, shape->methodtable_size);
  code[1] = 216;
  code[2] = uint8_t(slot >> 8);
  code[3] = uint8_t(slot);
  parseCompileOpt("IPA_PRECISE");
  FrontEndRun run(method("sumWithPure"));
  EXPECT_EQ(ipa_get_summary(&run.minfo, twice, 0), 0x80000000u);
}

// The commoning's query: the mask narrowed by the callee's summary, all of
// it when a callee that may throw is called inside a handler's range, and
// the mask unchanged with NIPA or NIPA_ST.
TEST_F(IpaTest, TheKillMaskIsNarrowedByTheCalleesSummary) {
  EXPECT_EQ(useFixtureClass("IpaSummaries"), recordedJavaOutput("IpaSummaries"));
  struct Case {
    const char* options;
    const char* callee;
    uint32_t flags;
    uint32_t answer;
  };
  const Case cases[] = {
      {"IPA_PRECISE", "setCount", 0, 0x80000002},
      {"IPA_PRECISE", "failIfNegative", 0, 0xC0000000},
      {"IPA_PRECISE", "failIfNegative", IPA_MAY_THROW, 0x7FFFFFFF},
      {"IPA_PRECISE", "setCount", IPA_MAY_THROW, 0x80000002},
      {"IPA_PRECISE;NIPA_ST", "setCount", 0, 0xFFFFFFFF},
      {"IPA_PRECISE;NIPA", "pure", 0, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.callee);
    resetOptions();
    parseCompileOpt(c.options);
    FrontEndRun run(method("sumWithPure"));
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(ipa_filter_by_side_effects(&run.minfo, nullptr, method(c.callee), 0xFFFFFFFF, c.flags), c.answer);
  }
}

// Within one compilation a summary is kept with the method's record: the
// record the inliner took in for a callee, or one made for the summary
// alone. Asked again, the kept summary answers before any coarse bits.
TEST_F(IpaTest, ASummaryIsKeptWithTheMethodsRecordForTheCompilation) {
  EXPECT_EQ(useFixtureClass("IpaSummaries"), recordedJavaOutput("IpaSummaries"));
  resetOptions();
  parseCompileOpt("IPA_PRECISE");
  FrontEndRun run(method("sumWithPure"));
  ASSERT_EQ(run.run(), 0);
  miainfo* mia = miainfo_of(&run.minfo);
  MIsinfoT* taken = search_existing_misinfo(mia, method("pure"));
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->ipa, nullptr);
  EXPECT_EQ(ipa_get_summary(&run.minfo, method("pure"), 0), 0x80000000u);
  EXPECT_NE(taken->ipa, nullptr);
  EXPECT_EQ(search_existing_misinfo(mia, method("pure")), taken);
  jvm::methodblock* setCount = method("setCount");
  EXPECT_EQ(search_existing_misinfo(mia, setCount), nullptr);
  EXPECT_EQ(ipa_get_summary(&run.minfo, setCount, 0), 0x80000002u);
  const MIsinfoT* made = search_existing_misinfo(mia, setCount);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->ipa, nullptr);
  EXPECT_EQ(made->n_code, 0u);  // not prescanned: a record for the summary
  resetOptions();
  setCount->compile_status |= 0x20000000;  // coarse float bits another compile left
  EXPECT_EQ(ipa_get_summary(&run.minfo, setCount, 0), 0x80000002u);
  EXPECT_EQ(ipa_filter_by_side_effects(&run.minfo, nullptr, setCount, 0xFFFFFFFF, 0), 0x80000002u);
  setCount->compile_status &= ~0x20000000u;
}

// A later compilation reads the coarse bits an earlier one left in the
// method's compile_status (the int bits of all three groups for one int
// field), unless IPA_PRECISE makes it analyse again.
TEST_F(IpaTest, ALaterCompilationReadsTheCoarseSummary) {
  EXPECT_EQ(useFixtureClass("IpaSummaries"), recordedJavaOutput("IpaSummaries"));
  jvm::methodblock* setCount = method("setCount");
  setCount->compile_status &= ~0xE0400006u;
  EXPECT_EQ(summaryOf("setCount"), 0x80000002u);
  EXPECT_EQ(setCount->compile_status & 0xE0400006u, 0x80000002u);
  EXPECT_EQ(summaryOf("setCount"), 0x80200802u);
  parseCompileOpt("IPA_PRECISE");
  EXPECT_EQ(summaryOf("setCount"), 0x80000002u);
  // Every coarse bit stands for its group of summary bits.
  EXPECT_EQ(unpack_ipa_summary(pack_ipa_summary(IPA_ARRAYCOPY)), IPA_ALL);
  EXPECT_EQ(pack_ipa_summary(0x80000000), 0x80000000u);
  EXPECT_EQ(unpack_ipa_summary(0x80000004), 0x83D0F43Du);
}

struct RunSetting {
  std::string options;
};

std::vector<RunSetting> runSettings() {
  const std::string base = "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN";
  return {{base}, {base + ";NIPA"}, {base + ";IPA_PRECISE"}, {"NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN;NQCOMMONING_PUT"}};
}

// One option set per test process.
class IpaRun : public ::testing::TestWithParam<int> {};

TEST_P(IpaRun, TheCommoningRelyingOnSummariesKeepsTheResults) {
  const RunSetting s = runSettings()[size_t(GetParam())];
  SCOPED_TRACE(s.options);
  TempDir dir;
  const CompiledRun run =
      runCompiled("IpaSummaries", "6",
                  {{"DARU_COMPILEOPT", s.options}, {"DARU_DEBUGFILE", dir.file("debug.txt")},
                   {"DARU_DEBUGLEVEL", "20"}, {"DARU_DEBUGSTATUS", "DFAO"}, {"DARU_FILECBNAME", "IpaSummaries"},
                   {"DARU_FILEMBNAME", "sumWithPure"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  EXPECT_EQ(run.result.compiled, recordedJavaOutput("IpaSummaries"));
  EXPECT_EQ(run.gen.find("Exitting PASS 3-"), std::string::npos);
  if (s.options.find("NINLINING") == std::string::npos) return;  // pure is inlined
  // The commoning's trace of the call of pure in the compiled sumWithPure:
  // no store bit left without NIPA, every one with it.
  const std::string debug = readText(dir.file("debug.txt"));
  const size_t at = debug.find(" pure IpaSummaries");
  ASSERT_NE(at, std::string::npos) << debug;
  const std::string line = debug.substr(debug.rfind('\n', at) + 1, at - debug.rfind('\n', at) - 1);
  const bool narrowed = line.find('1') == std::string::npos;
  EXPECT_EQ(narrowed, s.options.find("NIPA") == std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(OptionSets, IpaRun, ::testing::Range(0, 4));

}  // namespace
