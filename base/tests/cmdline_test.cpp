/*
 * Checks how CmdLine splits a command line into files and options, and how CmdLineOption stores
 * what belongs to it. Most tests follow one path: build a CmdLine from a text, register options by
 * pointer, call parse(), then read the results back from both objects. The help and exit questions
 * are tested without parse(), because they work on the command line itself and take out the words
 * they recognise.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Files are numbered from 1, and numberOfFiles() is itself a valid number.
std::vector<std::string> filesOf(const CmdLine& cl) {
  std::vector<std::string> r;
  for (int i = 1; i <= cl.numberOfFiles(); ++i) r.push_back(cl.file(i).str());
  return r;
}

// Within quotes a doubled quote stands for one quote character, and an unclosed quote runs to the
// end of the text. With keepQuotes set, both the outer and the doubled quotes stay as written.
TEST(CmdLineTest, SplitsBlanksQuotesAndDoubledQuotes) {
  struct Case {
    const char* text;
    int keepQuotes;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"a \"b c\" d", 0, {"a", "b c", "d"}},
      {"a \"b c\" d", 1, {"a", "\"b c\"", "d"}},
      {"\"say \"\"hi\"\"\"", 0, {"say \"hi\""}},
      {"\"say \"\"hi\"\"\"", 1, {"\"say \"\"hi\"\"\""}},
      {"  x   y  ", 0, {"x", "y"}},
      {"\"unclosed quote", 0, {"unclosed quote"}},
      {"", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CmdLine cl(c.text, c.keepQuotes);
    EXPECT_FALSE(cl.parse());
    EXPECT_EQ(filesOf(cl), c.files);
    // Argument 1 does not come from the text: it is the same in every row, even for the empty
    // command line.
    EXPECT_EQ(cl.argument(1).str(), "V3R2M1");
  }
}

// Each row parses one text against a single option FILE with the abbreviation F; the row's flags
// decide which forms that option accepts.
TEST(CmdLineTest, OptionFormsAndErrors) {
  // files holds what is left over as plain arguments, and invalid the switches no option accepted,
  // each followed by a blank.
  struct Case {
    const char* text;
    int flags;
    int maxLength;
    bool specified;
    std::vector<std::string> parms;
    const char* invalid;
    std::vector<std::string> files;
  };
  const int req = CmdLineOption::requiredParm;
  const int opt = CmdLineOption::optionalParm;
  const int joined = CmdLineOption::joinedParm;
  const Case cases[] = {
      // A plain switch, by name or abbreviation, in any case, after / or -.
      {"/file", CmdLineOption::plainSwitch, 0, true, {}, "", {}},
      {"-F", CmdLineOption::plainSwitch, 0, true, {}, "", {}},
      {"/FILEX", CmdLineOption::plainSwitch, 0, false, {}, "/FILEX ", {}},
      // A required parameter in the next argument; another switch leaves it unspecified.
      {"/FILE x.txt", req, 0, true, {"x.txt"}, "", {}},
      {"/FILE /OTHER", req, 0, false, {}, "/OTHER ", {}},
      {"/FILE", req, 0, false, {}, "", {}},
      // Joined forms need the joined flag.
      {"/FILE:x.txt", req, 0, false, {}, "/FILE:x.txt ", {}},
      {"/FILE:x.txt", req | joined, 0, true, {"x.txt"}, "", {}},
      {"/FILE=x.txt", req | joined, 0, true, {"x.txt"}, "", {}},
      {"/FILE(x.txt)", req | joined, 0, true, {"x.txt"}, "", {}},
      {"/Fx.txt rest", req | joined, 0, true, {"x.txt"}, "", {"rest"}},
      // The first occurrence keeps its parameters.
      {"/FILE a /FILE b", req, 0, true, {"a"}, "", {}},
      // An optional parameter may be missing.
      {"/FILE /F", opt, 0, true, {}, "", {}},
      // Several parameters up to the next switch.
      {"/FILE a b c /X d", opt | CmdLineOption::multipleParms, 0, true, {"a", "b", "c"}, "/X ", {"d"}},
      // Y/N values: first character only; anything else is the default.
      {"/FILE yes", CmdLineOption::yesNoDefaultNo, 0, true, {"Y"}, "", {}},
      {"/FILE maybe", CmdLineOption::yesNoDefaultNo, 0, true, {"N"}, "", {}},
      {"/FILE", CmdLineOption::yesNoDefaultYes, 0, true, {"Y"}, "", {}},
      // Character classes: a failing parameter is empty.
      {"/FILE 12a", req | CmdLineOption::numericParm, 0, false, {}, "", {}},
      {"/FILE 123", req | CmdLineOption::numericParm, 0, true, {"123"}, "", {}},
      // The maximum length cuts what parm() answers.
      {"/FILE abcdefghijk", req, 8, true, {"abcdefgh"}, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new command line and option for each row, so that no parameters carry over from the row
    // before.
    CmdLine cl(c.text);
    CmdLineOption file("FILE", "F", c.flags, c.maxLength);
    cl.registerOption(&file);
    // parse() answers true when it met an invalid option. A required parameter that is missing
    // does not count as one: "/FILE" alone gives false and merely leaves the option unspecified.
    EXPECT_EQ(cl.parse(), std::string(c.invalid) != "");
    EXPECT_EQ(file.isSpecified(), c.specified);
    std::vector<std::string> parms;
    // Parameters are numbered from 1, like files.
    for (int i = 1; i <= file.numberOfParms(); ++i) parms.push_back(file.parm(i).str());
    EXPECT_EQ(parms, c.parms);
    EXPECT_EQ(cl.invalidOptions().str(), c.invalid);
    EXPECT_EQ(filesOf(cl), c.files);
  }
}

// "/ab" has to reach AB although A is registered first, because a plain switch must match the
// whole word. Were A to take it by its first letter, AB would stay unspecified.
TEST(CmdLineTest, FirstRegisteredOptionWinsAndFilesKeepTheirOrder) {
  CmdLine cl("one /ab two /a three");
  CmdLineOption a("A", "", CmdLineOption::plainSwitch);
  CmdLineOption ab("AB", "", CmdLineOption::plainSwitch);
  cl.registerOption(&a);
  cl.registerOption(&ab);
  EXPECT_FALSE(cl.parse());
  EXPECT_TRUE(a.isSpecified());
  EXPECT_TRUE(ab.isSpecified());
  EXPECT_EQ(filesOf(cl), (std::vector<std::string>{"one", "two", "three"}));
  // A number past the last file gives an empty string, not an error.
  EXPECT_EQ(cl.file(4).str(), "");
}

// A request counts when it is a word of its own, and is then removed from the line. A quoted ?
// still asks for help, but a quoted -? is left alone.
TEST(CmdLineTest, HelpExitAndImmediateExitAreWordsOfTheirOwnAndRemoved) {
  struct Case {
    const char* text;
    bool help, exitRequested, immediate;
    const char* left;  // the command line after the three questions
  };
  const Case cases[] = {
      {"/help x", true, false, false, "V3R2M1 x"},
      {"x -H", true, false, false, "V3R2M1 x"},
      {"x \"?\"", true, false, false, "V3R2M1 x"},
      // A switch or path that only starts with the letters is no request.
      {"-HOST=a", false, false, false, "V3R2M1 -HOST=a"},
      {"/home/u/a.dds", false, false, false, "V3R2M1 /home/u/a.dds"},
      {"\"find /h\" \"-?\"", false, false, false, "V3R2M1 \"find /h\" \"-?\""},
      {"/work/exit/a /exitnow", false, false, false, "V3R2M1 /work/exit/a /exitnow"},
      {"x ?", true, false, false, "V3R2M1 x"},
      {"x /exit", false, true, false, "V3R2M1 x"},
      {"x -!kaboom! /exit", false, true, true, "V3R2M1 x /exit"},
      {"--help", true, false, false, "V3R2M1"},
      {"plain", false, false, false, "V3R2M1 plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CmdLine cl(c.text);
    // The three questions come before the check of what is left, since each may shorten the line.
    // In the row with -!kaboom! both exit questions answer yes, yet just that word goes and /exit
    // stays.
    EXPECT_EQ(cl.isHelpRequested(), c.help);
    EXPECT_EQ(cl.isExitRequested(), c.exitRequested);
    EXPECT_EQ(cl.isImmediateExitRequested(), c.immediate);
    EXPECT_EQ(cl.commandLine().str(), c.left);
  }
}

TEST(CmdLineTest, AbsolutePathsAreFilesAndOptionValues) {
  // "/opt/..." would read as a joined value of an option "O" if paths were options.
  CmdLine cl("/home/u/a.dds /I /opt/src/*.rpgle /XD=/tmp/x /nosuch/ -q");
  CmdLineOption include("I", "", CmdLineOption::requiredParm, 0);
  CmdLineOption o("O", "", CmdLineOption::requiredParm | CmdLineOption::joinedParm, 0);
  CmdLineOption xd("XD", "", CmdLineOption::requiredParm | CmdLineOption::joinedParm, 0);
  CmdLineOption q("Q", "", CmdLineOption::plainSwitch);
  for (CmdLineOption* each : {&include, &o, &xd, &q}) cl.registerOption(each);
  // Asked before parse() because a help request is cut out of the line: if "/home" were read as
  // /h, the first file would be damaged or lost.
  EXPECT_FALSE(cl.isHelpRequested());
  EXPECT_FALSE(cl.parse());
  EXPECT_EQ(filesOf(cl), (std::vector<std::string>{"/home/u/a.dds", "/nosuch/"}));
  EXPECT_EQ(include.parm(1).str(), "/opt/src/*.rpgle");
  EXPECT_FALSE(o.isSpecified());
  EXPECT_EQ(xd.parm(1).str(), "/tmp/x");
  // The switch is written in lower case and still matches Q.
  EXPECT_TRUE(q.isSpecified());
}

// A copy takes over the name and the specified state but starts with no parameters. The name was
// given as "n" and reads back as "N", so names are kept in upper case.
TEST(CmdLineTest, OptionCopyLeavesParametersBehind) {
  CmdLine cl("/N v");
  CmdLineOption n("n", "", CmdLineOption::requiredParm, 0);
  cl.registerOption(&n);
  cl.parse();
  // Makes sure that the original does hold a parameter; otherwise the zero count of the copy would
  // prove nothing.
  ASSERT_EQ(n.numberOfParms(), 1);
  CmdLineOption copy(n);
  EXPECT_TRUE(copy.isSpecified());
  EXPECT_EQ(copy.numberOfParms(), 0);
  EXPECT_EQ(copy.name().str(), "N");
}

// Without a text, CmdLine works on the command line of the running process, whose first argument
// is the program. The test searches for the name because a path may stand before it, and it
// depends on the test program being called toolbase_tests.
TEST(CmdLineTest, ProcessCommandLineStartsWithTheProgram) {
  CmdLine cl;
  cl.parse();
  EXPECT_NE(cl.argument(1).str().find("toolbase_tests"), std::string::npos);
}

}  // namespace
