// Option words, skip filters and the compile history.
#include "jit/torvane/vm/jit_options.h"
#include "torvane_fixture.h"

#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

// Checks the parsing of option words, the matching of skip filters and the opening of the compile
// history, all of which leave their result in process-wide option state. The fixture resets that
// state before and after each test, so no bit, filter or open history passes from one test to the
// next. Tests that run a table of option texts reset again per row, because the expected words
// hold for that row's text alone.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetOptions(); }
  void TearDown() override { resetOptions(); }
};

TEST_F(OptionsTest, CompileOptNamesSetTheirBits) {
  struct Case {
    const char* text;
    uint32_t word1, word2, word3;
  };
  // The first row gives 0x1 | 0x2 = 0x3: the leading blank is skipped, the empty entry between
  // semicolons adds nothing, and NOSUCH sets no bit. The fourth row stays zero because names are
  // case-sensitive, a trailing blank counts as part of the name, and a longer name does not match
  // by its beginning.
  const Case cases[] = {
      {" NBCOPT;;NINLINING;NOSUCH", 0x3, 0, 0},
      {"NALL", 0x75fffffe, 0xffefffff, 0xffffffff},
      {"NMMI2JIT;NBUILTIN;COMPILING", 0x80000000u, 0x400, 0x10},
      {"nbcopt; NBCOPT ;NBCOPTX", 0, 0, 0},
      {"\t\nUNWIND_STACK", 0, 0x100000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    resetOptions();
    // Unknown names write warnings; they are captured here only to keep them out of the test
    // output.
    testing::internal::CaptureStderr();
    parseCompileOpt(c.text);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(compileOptWord(1), c.word1);
    EXPECT_EQ(compileOptWord(2), c.word2);
    EXPECT_EQ(compileOptWord(3), c.word3);
  }
  // NALL of word 1 leaves NBCOPT, SCHEDULE, NTITLE and COMPILING off.
  EXPECT_EQ(0x75fffffeu & (0x1u | 0x2000000u | 0x8000000u | 0x80000000u), 0u);
  resetOptions();
  testing::internal::CaptureStderr();
  // NALL adds no bit in this word, so only the 1 of PROFCHA remains.
  parseDevOpt("PROFCHA;NALL");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gOptions.devOpt, 1u);
}

TEST_F(OptionsTest, UnknownNamesAreReportedAndIgnored) {
  struct Case {
    void (*parse)(const char*);
    const char* text;
    std::string report;
  };
  // 300 characters, of which the warning quotes the first 200. The string must outlive the table,
  // which keeps a pointer into it.
  const std::string longName(300, 'Q');
  const Case cases[] = {
      {&parseCompileOpt, "NBCOPT;NOSUCH ;x", "JIT WARNING: DARU_COMPILEOPT: \"NOSUCH \" is not known and is ignored\n"
                                            "JIT WARNING: DARU_COMPILEOPT: \"x\" is not known and is ignored\n"},
      {&parseDevOpt, "PROFCHA;profcha", "JIT WARNING: DARU_DEVOPT: \"profcha\" is not known and is ignored\n"},
      {&setSkipLevel, "off", "JIT WARNING: DARU_SKIPSUBOPT: \"off\" is not known and is ignored\n"},
      {&parseCompileOpt, longName.c_str(),
       "JIT WARNING: DARU_COMPILEOPT: \"" + longName.substr(0, 200) + "\" is not known and is ignored\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    resetOptions();
    testing::internal::CaptureStderr();
    c.parse(c.text);
    // Comparing the whole of stderr also proves that the known names in the same text are not
    // reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
  }
  EXPECT_EQ(gOptions.skipLevel, 0);
}

TEST_F(OptionsTest, SkipPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A closing range takes one character and leaves the rest of the name free: the t of String lies
  // in a-t, the y of System does not, and a bare S has no character to test. Without a star or
  // range the whole name must be equal.
  const Case cases[] = {
      {"java/lang/S[a-t]", "java/lang/String", true},
      {"java/lang/S[a-t]", "java/lang/System", false},
      {"java/lang/S[a-t]", "java/lang/S", false},
      {"java/lang/*", "java/lang/Object", true},
      {"java/lang/*", "java/util/Vector", false},
      {"java/lang/String", "java/lang/String", true},
      {"java/lang/String", "java/lang/StringBuffer", false},
      {"*", "anything", true},
      {"[a-c]", "b", true},
      {"[a-c]", "d", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    EXPECT_EQ(skipPatternMatches(c.pattern, c.name), c.matches);
  }
}

TEST_F(OptionsTest, FilterPairsAndSkipLevel) {
  // The arguments form two class and method pairs. A null half accepts any name, but a pair with
  // both halves null matches nothing.
  setSkipFilters(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(skipFilterMatches("A", "m"));
  setSkipFilters(nullptr, "run", nullptr, nullptr);
  EXPECT_TRUE(skipFilterMatches("Any", "run"));
  EXPECT_FALSE(skipFilterMatches("Any", "walk"));
  setSkipFilters("A*", "run", "Stop", nullptr);
  EXPECT_FALSE(skipFilterMatches("Bx", "run"));
  EXPECT_TRUE(skipFilterMatches("Stop", "anything"));

  struct Case {
    const char* text;
    int level;
  };
  // There is no reset between these rows: "off" follows level 25 and must give 0, so an unknown
  // name clears the level instead of keeping the former one.
  const Case levels[] = {{"NBUILTIN", 1}, {"OFF", 3}, {"NBCOPT", 4}, {"DEBUGLOOP", 25}, {"off", 0}, {"SOMETHING", 0}};
  for (const Case& c : levels) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    setSkipLevel(c.text);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gOptions.skipLevel, c.level);
  }
}

TEST_F(OptionsTest, OverlongPatternsAreTruncatedNotOverrun) {
  std::string huge(5000, 'a');
  // Both patterns are cut to 1023 characters, which also drops the star from the second. What is
  // left matches exactly, so the 5000-character name fails and the one of 1023 passes.
  setSkipFilters(huge.c_str(), (huge + "*").c_str(), nullptr, nullptr);
  EXPECT_FALSE(skipFilterMatches(huge.c_str(), huge.c_str()));
  std::string kept = huge.substr(0, 1023);
  EXPECT_TRUE(skipFilterMatches(kept.c_str(), kept.c_str()));
}

TEST_F(OptionsTest, CompileHistoryOpensOnlyANamedFile) {
  TempDir dir;
  openCompileHistory("+");
  EXPECT_EQ(gOptions.history, nullptr);
  openCompileHistory("");
  EXPECT_EQ(gOptions.history, nullptr);
  openCompileHistory(dir.file("no/such/folder/h.txt").c_str());
  EXPECT_EQ(gOptions.history, nullptr);
  std::string file = dir.file("h.txt");
  openCompileHistory(file.c_str());
  ASSERT_NE(gOptions.history, nullptr);
  resetOptions();
  // The leading plus asks for appending and is not part of the file name.
  openCompileHistory(("+" + file).c_str());
  resetOptions();
  std::string text = readText(file);
  // Two headers: the second start appended.
  EXPECT_EQ(text.rfind("\n**** DARU Compile History **** ", 0), 0u);
  // Searching from offset 5 passes over the header at offset 0, so a hit can only be the second
  // one.
  EXPECT_NE(text.find("\n**** DARU Compile History **** ", 5), std::string::npos);
  size_t stamp = text.find("**** ", 20) + 5;
  (void)stamp;
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

}  // namespace
