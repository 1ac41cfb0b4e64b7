// Trace channels: opening rules, status words, filters and the bit-vector
// print.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/x86/state/gen_state.h"
#include "torvane_fixture.h"

#include <cstring>

namespace {

using namespace torvane;
using namespace torvane_test;

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override { jit_debug_reset(); }
  void TearDown() override { jit_debug_reset(); }
  void openAll(const char* debug, const char* gen, const char* il, const char* code, const char* rt, const char* map) {
    auto path = [&](const char* name) { return name ? paths_.emplace_back(dir.file(name)).c_str() : nullptr; };
    paths_.reserve(8);
    jit_debug_open_debugfile(path(debug));
    jit_debug_open_genfile(path(gen));
    jit_debug_open_ilfile(path(il));
    jit_debug_open_codefile(path(code));
    jit_debug_open_rtfile(path(rt));
    jit_debug_open_mapfile(path(map));
  }
  std::string fileOf(int channel) {
    std::string name = jit_channel(channel) ? jit_channel_name(channel) : "";
    return name.empty() ? "" : name.substr(name.rfind('/') + 1);
  }
  TempDir dir;
  std::vector<std::string> paths_;
};

TEST_F(TraceTest, ChannelsFallBackAsTheOpeningRulesSay) {
  struct Case {
    const char *debug, *gen, *il, *code, *rt, *map;
    const char* expected[kTraceChannels];  // file of debug, IL, code, gen, RT, map
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {"", "", "", "", "", ""}},
      {"d", nullptr, nullptr, nullptr, nullptr, nullptr, {"d", "d", "d", "d", "d", ""}},
      {"d", nullptr, nullptr, "c", nullptr, nullptr, {"d", "d", "d", "d", "d", ""}},
      {"d", nullptr, "i", "c", nullptr, "m", {"d", "i", "d", "d", "d", "m"}},
      {nullptr, "g", nullptr, nullptr, nullptr, nullptr, {"", "g", "g", "g", "g", ""}},
      {nullptr, nullptr, nullptr, "c", "r", nullptr, {"", "", "c", "", "r", ""}},
  };
  for (const Case& c : cases) {
    jit_debug_reset();
    openAll(c.debug, c.gen, c.il, c.code, c.rt, c.map);
    for (int ch = 0; ch < kTraceChannels; ++ch) EXPECT_EQ(fileOf(ch), c.expected[ch]) << "channel " << ch;
  }
}

TEST_F(TraceTest, StatusWords) {
  struct Case {
    const char* text;
    uint32_t status;
  };
  const Case cases[] = {
      {"DFAO; REGA", 0x80000000u | 0x800 | 0x1000},
      {"DFAO ;REGA", 0x80000000u | 0x1000},
      {"dfao", 0x80000000u},
      {"NONE", 0x80000000u},
      {"ALL", 0xFFFFFDFFu},
      {";;\tFRMI;CHA", 0x80000000u | 0x2000 | 0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gDebug.status = DEBUG_STATUS_BASE;
    jit_debug_parse_status(c.text);
    EXPECT_EQ(gDebug.status, c.status);
  }
}

TEST_F(TraceTest, ClassAndMethodFiltersHoldChannelsBack) {
  jit_debug_open_debugfile(dir.file("d").c_str());
  jit_debug_set_filters("java/lang/%", "length", nullptr);
  methodinformation minfo{};
  jit_debug_select_method(&minfo, "java/util/Vector", "length");
  EXPECT_EQ(jit_channel(CH_DEBUG), nullptr);
  EXPECT_EQ(minfo.channels[CH_DEBUG], nullptr);
  jit_debug_select_method(&minfo, "java/lang/String", "length");
  EXPECT_NE(jit_channel(CH_DEBUG), nullptr);
  EXPECT_EQ(minfo.channels[CH_DEBUG], jit_channel(CH_DEBUG));
  jit_method_debug_printf(&minfo, "selected\n");
  jit_debug_select_method(&minfo, "java/lang/String", "charAt");
  jit_method_debug_printf(&minfo, "not selected\n");
  jit_debug_printf("global\n");
  jit_debug_select_method(nullptr, "java/lang/Object", "length");
  jit_debug_printf("again\n");
  // The banner line after the filters is held back: no method was selected.
  EXPECT_EQ(readText(dir.file("d")), "DARU_FILECNAME=java/lang/%\nDARU_FILEMBNAME=length\nselected\nagain\n");
  EXPECT_EQ(jit_debug_class_matches("anything", "%"), 0);
  EXPECT_NE(jit_debug_class_matches("java/lang/String", "java/lang/Strin"), 0);
}

TEST_F(TraceTest, OverlongFiltersAreTruncated) {
  jit_debug_open_debugfile(dir.file("d").c_str());
  std::string huge(3000, 'c');
  // No thread filter: once an earlier test has attached a machine, the
  // current thread has a name that a thread filter would hold back.
  jit_debug_set_filters(huge.c_str(), huge.c_str(), nullptr);
  std::string text = readText(dir.file("d"));
  EXPECT_EQ(text, "DARU_FILECNAME=" + huge.substr(0, kTraceFilterMax) + "\nDARU_FILEMBNAME=" +
                      huge.substr(0, kTraceFilterMax) + "\n");
}

TEST_F(TraceTest, TheFirstPassOfTheCodeGeneratorIsSilentUnlessAsked) {
  jit_debug_open_debugfile(dir.file("d").c_str());
  jit_debug_open_genfile(nullptr);
  methodinformation minfo{};
  jit_debug_select_method(&minfo, "C", "m");
  struct Case {
    const char* passLimit;  // DARU_DEBUGPASS, or none
    int16_t pass;
    bool written;
  };
  const Case cases[] = {{nullptr, 1, false}, {nullptr, 2, true}, {"1", 1, true}, {"0", 1, true}, {"2", 1, false}};
  std::string expected;
  for (const Case& c : cases) {
    gDebug.passLimit = 32767;
    jit_debug_set_pass(c.passLimit);
    instgenattribute state{&minfo, c.pass};
    instgenattribute global{nullptr, c.pass};
    jit_pass_gen_printf(&state, "pass %d limit %s\n", c.pass, c.passLimit ? c.passLimit : "-");
    jit_pass_debug_printf(&global, "global %d\n", c.pass);
    if (c.written)
      expected += "pass " + std::to_string(c.pass) + " limit " + (c.passLimit ? c.passLimit : "-") + "\nglobal " +
                  std::to_string(c.pass) + "\n";
  }
  EXPECT_EQ(readText(dir.file("d")), expected);
}

// A trace call whose channel has no stream builds none of its arguments;
// one whose channel is open writes them.
TEST_F(TraceTest, ClosedChannelsBuildNoArguments) {
  int built = 0;
  auto arg = [&built] { return ++built; };
  methodinformation minfo{};
  instgenattribute state{&minfo, 2};
  auto traceEveryKind = [&] {
    jit_code_printf("code %d\n", arg());
    jit_rt_printf("rt %d\n", arg());
    jit_method_code_printf(&minfo, "method %d\n", arg());
    jit_method_debug_printf(nullptr, "global %d\n", arg());
    jit_pass_code_printf(&state, "pass %d\n", arg());
  };
  traceEveryKind();
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(gTraceChannelsOpen);

  // A method's own channel alone opens its calls, not the process-wide ones.
  FILE* own = fopen(dir.file("own").c_str(), "w");
  ASSERT_NE(own, nullptr);
  minfo.channels[CH_CODE] = own;
  traceEveryKind();
  minfo.channels[CH_CODE] = nullptr;
  fclose(own);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(readText(dir.file("own")), "method 1\npass 2\n");

  built = 0;
  jit_debug_open_codefile(dir.file("c").c_str());
  jit_debug_open_rtfile(dir.file("r").c_str());
  EXPECT_TRUE(gTraceChannelsOpen);
  jit_debug_select_method(&minfo, "C", "m");
  traceEveryKind();
  EXPECT_EQ(built, 4);  // the debug channel stays closed
  EXPECT_EQ(readText(dir.file("c")), "code 1\nmethod 3\npass 4\n");
  EXPECT_EQ(readText(dir.file("r")), "rt 2\n");
  jit_debug_reset();
  EXPECT_FALSE(gTraceChannelsOpen);
}

TEST_F(TraceTest, BitVectors) {
  struct Case {
    std::vector<uint32_t> words;
    int bits;
    const char* text;
  };
  const Case cases[] = {
      {{0x0D}, 6, "1011 00\n"},
      {{0xFFFFFFFF}, 32, "1111 1111 1111 1111 1111 1111 1111 1111\n"},
      {{0x1, 0x3}, 36, "1000 0000 0000 0000 0000 0000 0000 0000 1100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string file = dir.file("bits");
    FILE* f = fopen(file.c_str(), "w");
    dump_bitvector(c.words.data(), c.bits, f);
    fclose(f);
    EXPECT_EQ(readText(file), c.text);
  }
}

}  // namespace
