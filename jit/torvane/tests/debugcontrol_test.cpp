// The debug control file: its line syntax, the settings it sets, the log
// decision and malformed files, which are ignored (bad numbers reported).
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_options.h"
#include "torvane_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// Each test writes a control file, runs jit_debug_init on it and reads the result out of gDebug,
// gControl and the option words. Those are process-wide, so both ends of every test reset them. A
// test that reads several files has to reset between them itself.
class DebugControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jit_debug_reset();
    resetOptions();
  }
  void TearDown() override {
    jit_debug_reset();
    resetOptions();
  }
  // Reads a control file of the given text as attachment does.
  void readControl(const std::string& text) {
    std::string file = dir.file("control.txt");
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before jit_debug_init opens the file. Binary mode keeps the malformed texts byte
    // for byte.
    std::ofstream(file, std::ios::binary) << text;
    // The variable is needed only while jit_debug_init runs. env goes out of scope on return, and
    // the tests then look at the settings, not at the file.
    ScopedEnv env{{"DARU_DEBUG_CONTROL_FILE", file}};
    jit_debug_init();
  }
  TempDir dir;
};

TEST_F(DebugControlTest, LineSyntax) {
  struct Case {
    const char* text;
    int level;
  };
  // A level of 0 means the line had no effect. The name and the equals sign need blanks between
  // them, a tab counts as a blank, and a # cuts the value short, so "= # nothing" leaves no value
  // at all.
  const Case cases[] = {
      {"# comment\n\n   \nDARU_DEBUGLEVEL = 20\n", 20},
      {"DARU_DEBUGLEVEL=20\n", 0},
      {"DARU_DEBUGLEVEL = 20", 0},  // a last line without newline
      {"\tDARU_DEBUGLEVEL\t=\t7 # seven\n", 7},
      {"DARU_DEBUGLEVEL = # nothing\n", 0},
      {"1DARU_DEBUGLEVEL = 5\n-x\nUNKNOWN = 3\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this reset the 20 of the first case would still stand in the second, which expects
    // 0.
    jit_debug_reset();
    // The messages are captured only to keep them out of the test output; their text is not
    // compared here.
    testing::internal::CaptureStderr();
    readControl(c.text);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gDebug.level, c.level);
    // Reading a control file without DO_LOG_ENABLE leaves the log off, whereas running with no
    // control file turns it on.
    EXPECT_FALSE(gControl.logEnabled);
  }
}

TEST_F(DebugControlTest, SettingsOfTheParameters) {
  testing::internal::CaptureStderr();
  readControl(
      "CHECK_MB_NAME = main # the rest is a comment\n"
      "CHECK_CB_NAME = IntArith\n"
      "BREAK_AT = PRE_RESOLVE;JIT_FAST_COMPILE\n"
      "BREAK_AT = COMPCTRL_1 nosuch GENCODE_OPTDRV_1\n"
      "WORK_CONDITION3 = false\n"
      "WORK_CONDITION4 = Tr\n"
      "WORK_CONDITION5\n"
      "WORK_STRING2 = hello\n"
      "WORK_VALUE2 = 42\n"
      "DARU_COMPILEOPT = NBCOPT;NMMI2JIT\n"
      "DARU_DEBUGSTATUS = DFAO\n"
      "DARU_DEBUGPASS = 1\n"
      "DO_LOG_ENABLE\n");
  // The unknown check-point word is passed over without a message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The value stops before the comment, and the blank in front of the # is dropped too.
  EXPECT_STREQ(gControl.checkMethodName, "main");
  EXPECT_STREQ(gControl.checkClassName, "IntArith");
  // The two BREAK_AT lines add up instead of the second replacing the first, and both semicolons
  // and blanks separate words. Four known words give four bits, 0x60b together; nosuch adds none.
  EXPECT_EQ(gControl.breakMask, 0x1u | 0x400 | 0x200 | 0x8);
  // The parameter names count from 1 and the arrays from 0, so WORK_CONDITION3 is element 2. The
  // shortened value Tr and a name with no value both give true.
  EXPECT_FALSE(gControl.workConditions[2]);
  EXPECT_TRUE(gControl.workConditions[3]);
  EXPECT_TRUE(gControl.workConditions[4]);
  EXPECT_STREQ(gControl.workStrings[1], "hello");
  EXPECT_EQ(gControl.workValues[1], 42);
  // One DARU_COMPILEOPT value holds two options, and they land in different words. Comparing whole
  // words also shows that no other option bit was set.
  EXPECT_EQ(compileOptWord(1), 0x1u);
  EXPECT_EQ(compileOptWord(2), 0x400u);
  EXPECT_EQ(gDebug.status, 0x80000800u);
  EXPECT_EQ(gDebug.passLimit, 1);
  EXPECT_TRUE(gControl.logEnabled);
}

TEST_F(DebugControlTest, MissingFileWarnsAndDisablesTheLog) {
  ScopedEnv env{{"DARU_DEBUG_CONTROL_FILE", dir.file("absent")}};
  testing::internal::CaptureStderr();
  jit_debug_init();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: debug control file `" + dir.file("absent") + "' not found.\n");
  EXPECT_FALSE(gControl.logEnabled);
  // A null method is allowed here: the answer then rests on the log setting alone.
  EXPECT_FALSE(debug_control_start_log(nullptr));
}

TEST_F(DebugControlTest, NoFileEnablesTheLog) {
  // No variable is set in this test, so it needs an environment that does not name a control file.
  jit_debug_init();
  EXPECT_TRUE(gControl.logEnabled);
  EXPECT_TRUE(debug_control_start_log(nullptr));
}

TEST_F(DebugControlTest, MalformedFilesAreIgnoredWithoutHarm) {
  std::string binary(4000, '\0');
  // 37 is odd, so any 256 bytes in a row hold each byte value once. The 4000 bytes therefore
  // include zero bytes and newlines, which break the text into lines at odd places.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 37 + 11);
  const std::string cases[] = {
      std::string(5000, 'A') + " = 1\n",
      "CHECK_MB_NAME = " + std::string(3000, 'm') + "\n",
      "WORK_STRING1 = " + std::string(700, 'w') + "\n",
      binary + "\n",
      "BREAK_AT = " + std::string(2000, ';') + "\n",
      "=\n==\n#\n\n",
  };
  for (const std::string& text : cases) {
    jit_debug_reset();
    testing::internal::CaptureStderr();
    readControl(text);
    testing::internal::GetCapturedStderr();
    // A length below the array size means the terminator lies inside the array. The 3000-character
    // name passes whether it is cut short or dropped, but not if it fills the array without a
    // terminator.
    EXPECT_LT(strlen(gControl.checkMethodName), sizeof gControl.checkMethodName);
    EXPECT_LT(strlen(gControl.workStrings[0]), sizeof gControl.workStrings[0]);
  }
}

TEST_F(DebugControlTest, MalformedNumbersAreReportedAndIgnored) {
  testing::internal::CaptureStderr();
  // 12abc is refused whole, not read as 12. The good third line shows that reading goes on after a
  // bad number.
  readControl("DARU_DEBUGLEVEL = 12abc\nWORK_VALUE1 = x\nDARU_DEBUGPASS = 3\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "JIT WARNING: DARU_DEBUGLEVEL: \"12abc\" is not known and is ignored\n"
            "JIT WARNING: WORK_VALUE1: \"x\" is not known and is ignored\n");
  EXPECT_EQ(gDebug.level, 0);
  EXPECT_EQ(gControl.workValues[0], 0);
  EXPECT_EQ(gDebug.passLimit, 3);
}

TEST_F(DebugControlTest, LinesThatAreNoParameterAreIgnoredWithoutAMessage) {
  testing::internal::CaptureStderr();
  // The valid last line proves that the four lines before it did not stop the reading.
  readControl("# fine\n1x = 2\nNOSUCH = 3\n-DO_LOG_ENABLE\nDO_LOG_ENABLE\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(gControl.logEnabled);
}

// The files of this directory the process holds open.
std::vector<std::string> openFilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    // A descriptor may be gone by the time its link is read; the error code turns that into a
    // skipped entry instead of an exception.
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
    // The slash in the prefix keeps out a neighbouring directory whose name merely starts the same
    // way.
    if (!error && target.rfind(dir + "/", 0) == 0) names.push_back(target.substr(dir.size() + 1));
  }
  // Directory order is unspecified, and the callers compare whole vectors.
  std::sort(names.begin(), names.end());
  return names;
}

// Each method-trace line closes the method-trace files open before it
// and opens its own: the first file of two lines is not left open.
TEST_F(DebugControlTest, MethodTraceLinesCloseTheFilesTheyReplace) {
  // The links under /proc/self/fd show resolved paths, so a root reached through a symbolic link
  // would match none of them.
  const std::string root = std::filesystem::canonical(dir.file("")).string();
  struct Case {
    const char* lines;
    std::vector<std::string> open;
  };
  // The DARU_MTRACEBFILE form opens an index file beside its own. The last two cases change from
  // one form to the other, where the index must come or go as well.
  const Case cases[] = {
      {"DARU_MTRACEFILE = a\nDARU_MTRACEFILE = b\n", {"b"}},
      {"DARU_MTRACEBFILE = a\nDARU_MTRACEBFILE = b\n", {"b", "b.idx"}},
      {"DARU_MTRACEFILE = a\nDARU_MTRACEBFILE = b\n", {"b", "b.idx"}},
      {"DARU_MTRACEBFILE = a\nDARU_MTRACEFILE = b\n", {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    jit_debug_reset();
    std::string text = c.lines;
    // Puts the directory in front of each file name, so "= a" becomes "= root/a". Stepping two
    // characters on keeps the search from finding the same "= " again.
    for (size_t at = 0; (at = text.find("= ", at)) != std::string::npos; at += 2)
      text.insert(at + 2, root + "/");
    readControl(text);
    EXPECT_EQ(openFilesIn(root), c.open);
  }
  jit_debug_reset();
  // The reset itself must close the trace files, as no later line replaces them.
  EXPECT_EQ(openFilesIn(root), std::vector<std::string>{});
}

TEST_F(DebugControlTest, LogHeldBackUntilTheCheckedMethod) {
  jit_debug_open_debugfile(dir.file("debug.txt").c_str());
  jit_debug_open_ilfile(nullptr);
  jit_debug_open_codefile(nullptr);
  readControl("DO_LOG_ENABLE\nDO_LOG_CONTROL_BY_CHECK\nDO_MB_CHECK_ENABLE\nCHECK_MB_NAME = main\n");
  // Set after the control file is read, so that 5 is the level the held-back log has to put aside
  // and give back.
  gDebug.level = 5;
  EXPECT_FALSE(debug_control_start_log(nullptr));
  EXPECT_EQ(jit_channel(CH_DEBUG), nullptr);
  EXPECT_EQ(gDebug.level, 0);
  jit_debug_printf("hidden\n");

  jvm::ClassClass cls{};
  cls.name = const_cast<char*>("IntArith");
  jvm::methodblock other{};
  other.fb.clazz = &cls;
  other.fb.name = const_cast<char*>("other");
  other.fb.signature = const_cast<char*>("()V");
  // main is a copy of other with a new name, so only the name can decide which of the two starts
  // the log.
  jvm::methodblock main = other;
  main.fb.name = const_cast<char*>("main");
  EXPECT_FALSE(debug_control_start_log(&other));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(debug_control_start_log(&main));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "debug_control log started !");
  EXPECT_EQ(gDebug.level, 5);
  jit_debug_printf("shown\n");
  // Tracing stays on for later methods.
  EXPECT_TRUE(debug_control_start_log(&other));
  // The line written while the log was held back is lost, not kept for later. The test does not
  // close the file, so the shown line must have reached it already.
  EXPECT_EQ(readText(dir.file("debug.txt")), "shown\n");
}

}  // namespace
