/*
 * Takes resource scripts through compiling, storing and reading back, once by calling the library
 * directly and once by running the rescomp program through a shell. The fixture tests work in a
 * temporary install tree, because a library opened by bare name is looked up in that tree's res
 * folder. The ResourceScript tests pass the source as text and need no tree. Failures are checked
 * by their message text, often just its beginning, so changing the wording of an error changes
 * what these tests accept.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/win/filedata.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcelibrary.h"
#include "platform/win/resourcescript.h"
#include "platform/win/resourcetemplates.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/tests/testtree.h"

namespace {

// Holds the exit code of the program, or -1 if it could not be started or did not exit normally.
struct RescompRun {
  int status;
  std::string output;  // stdout and stderr
};

// The arguments are put into a shell command unquoted, so callers must pass paths without spaces
// or shell characters. popen hands back standard output alone; 2>&1 adds the error text to it.
RescompRun runRescomp(const std::string& args) {
  const std::string command = std::string(RESCOMP) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buf[4096];
  // Reads to the end of the output before pclose, so a program that prints more than a pipe holds
  // is not stuck or cut off.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code: on Linux exit 2 arrives as 512, and WEXITSTATUS
  // turns it back into 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Four resources: strings 101, 0x66 (102) and 7, and bitmap 200. The backslashes are doubled for
// C++, so the compiler under test sees \t as two characters and has to decode it itself.
const char kScript[] =
    "# texts of the sample\n"
    "STRINGTABLE {\n"
    "  101 \"E Unable to load the message file %1.DLL.\"\n"
    "  0x66 \"tab\\there \\\"quoted\\\" \\\\ \\x41\\n\"\n"
    "       \"second line\"   # joined\n"
    "}\n"
    "stringtable { 7 \"\" }\n"
    "BITMAP 200 \"Pictures\\\\LOGO.bmp\"\n";

class ResourceTest : public ::testing::Test {
protected:
  // The picture is stored as Pictures/logo.BMP while the script asks for Pictures\LOGO.bmp, so
  // compiling succeeds only if separators and case are both matched loosely.
  void SetUp() override {
    std::filesystem::create_directories(tree_.root() / "src" / "Pictures");
    // The length 4 is needed: without it the string would end at the zero byte, after "BM". The
    // temporary stream closes at the end of the statement, so the file is complete before a test
    // reads it.
    std::ofstream(tree_.root() / "src" / "Pictures" / "logo.BMP", std::ios::binary) << std::string("BM\0\1", 4);
    std::ofstream(tree_.root() / "src" / "Sample.rc") << kScript;
  }
  std::filesystem::path script() const { return tree_.root() / "src" / "Sample.rc"; }

  InstalledTestTree tree_;
};

TEST_F(ResourceTest, ScriptCompilesToLibraryReadByNameWithoutCase) {
  plat::writeResourceFile(tree_.res() / "Sample.res", plat::compileResourceScript(script()));

  // The file is Sample.res; neither the case of the name nor a .dll or .RES ending may keep it
  // from being found.
  for (const char* name : {"SAMPLE", "sample.dll", "Sample.RES"}) {
    SCOPED_TRACE(name);
    const plat::ResourceLibrary lib(name);
    // Inserts stay in the text for the caller to fill.
    EXPECT_EQ(lib.loadString(101), "E Unable to load the message file %1.DLL.");
    EXPECT_EQ(lib.loadString(0x66), "tab\there \"quoted\" \\ A\nsecond line");
    // An empty string is a real entry: id 7 gives "", while an id that is absent throws, as the
    // next test shows for 103.
    EXPECT_EQ(lib.loadString(7), "");
    // ASSERT, not EXPECT, because the next line dereferences the pointer.
    ASSERT_NE(lib.find(plat::ResourceType::Bitmap, 200), nullptr);
    EXPECT_EQ(*lib.find(plat::ResourceType::Bitmap, 200), std::string("BM\0\1", 4));
    // 101 exists as a string, so this shows that the type is part of the key. find answers a miss
    // with null, where resource() throws.
    EXPECT_EQ(lib.find(plat::ResourceType::Bitmap, 101), nullptr);
  }
}

TEST_F(ResourceTest, MissingLibraryAndMissingIdsAreReportedByName) {
  plat::writeResourceFile(tree_.res() / "SAMPLE.res", plat::compileResourceScript(script()));
  // Opened as "sample" although the file is SAMPLE.res; the messages below must repeat the name
  // the caller used.
  const plat::ResourceLibrary lib("sample");

  const std::string missingString = errorOf([&] { lib.loadString(103); });
  EXPECT_EQ(missingString, "string 103 not found in resource library \"sample\"");
  const std::string missingBitmap = errorOf([&] { lib.resource(plat::ResourceType::Bitmap, 5); });
  EXPECT_EQ(missingBitmap, "BITMAP resource 5 not found in resource library \"sample\"");

  const std::string missingLib = errorOf([] { plat::ResourceLibrary("ZOLUTLRC"); });
  // The comparison stops after "in " because the folder that follows is temporary and differs from
  // run to run.
  EXPECT_NE(missingLib.find("cannot load resource library \"ZOLUTLRC\": no file ZOLUTLRC.res in "),
            std::string::npos)
      << missingLib;
}

TEST_F(ResourceTest, DamagedLibraryIsRejected) {
  plat::writeResourceFile(tree_.res() / "good.res", plat::compileResourceScript(script()));
  const std::string good = plat::readFileBytes(tree_.res() / "good.res");
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // Three kinds of damage: no library at all, a good one without its last 3 bytes, and the first 8
  // good bytes followed by ff ff 00 00 and nothing more. The explicit length 4 keeps the two zero
  // bytes.
  const Case cases[] = {
      {"text", "STRINGTABLE {}", "not a resource library"},
      {"cut", good.substr(0, good.size() - 3), "points past the end"},
      {"count", good.substr(0, 8) + std::string("\xff\xff\0\0", 4), "entry table runs past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::replaceFile(tree_.res() / (std::string(c.name) + ".res"), c.bytes);
    const std::string error = errorOf([&] { plat::ResourceLibrary lib(c.name); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(ResourceScript, ErrorsNameFileAndLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"STRINGTABLE {\n 1 \"a\"\n 1 \"b\"\n}", "x.rc:3: STRINGTABLE id 1 is defined twice (first at line 2)"},
      {"\n\nDIALOGX 5 {}", "x.rc:3: unknown block \"DIALOGX\""},
      {"STRINGTABLE {\n 1 \"a\"\n", "x.rc:3: missing \"}\" at the end of STRINGTABLE"},
      {"STRINGTABLE {\n 1 \"open\n}", "x.rc:2: unterminated string"},
      {"STRINGTABLE {\n\n 1 \"bad \\q\"}", "x.rc:3: unknown escape \\q"},
      {"STRINGTABLE {\n 1 2 }", "x.rc:2: expected the text of the string, found number 2"},
      {"STRINGTABLE {\n -1 \"a\" }", "x.rc:2: a string id out of range"},
      {"STRINGTABLE {\n 0x1G \"a\" }", "x.rc:2: bad number \"0x1G\""},
      {"STRINGTABLE {\n 99999999999 \"a\" }", "x.rc:2: number too large"},
      {"# only\n\n42", "x.rc:3: expected a block keyword (STRINGTABLE, BITMAP, ICON, DIALOG, MENU, ACCELERATORS, HELPTABLE), found number 42"},
      {"STRINGTABLE\n 1 \"a\"", "x.rc:2: expected \"{\", found number 1"},
      {"\nBITMAP 3 \"nothere.bmp\"", "x.rc:2: cannot read \"nothere.bmp\": no such file"},
      {"\nBITMAP 3 \"/tmp\"", "x.rc:2: cannot read /tmp: it is a directory, not a file"},
      {"STRINGTABLE { 1 \"a\" } @", "x.rc:1: expected a block keyword"},
      {"HELPTABLE 9 {\n 1 5\n\n 1 6 }", "x.rc:4: window id 1 is listed twice in help table 9"},
      {"HELPTABLE 9 {\n 1 0 }", "x.rc:2: help panel ids start at 1"},
      {"HELPTABLE 9 {\n 1 \"x\" }", "x.rc:2: expected a help panel id, found a string"},
      {"HELPTABLE 9 {\n 1 5\n", "x.rc:3: missing \"}\" at the end of HELPTABLE"},
      {"HELPTABLE 9 {}\nHELPTABLE 9 {}", "x.rc:2: HELPTABLE id 9 is defined twice (first at line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // The folder given does not exist, so the relative picture path finds no file, while the
    // absolute /tmp is reached and refused as a directory.
    const std::string error = errorOf([&] { plat::compileResourceScript(c.source, "x.rc", "/nonexistent"); });
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
  }
}

TEST(ResourceScript, HelpTableMapsWindowIdsToPanels) {
  const plat::ResourceSet set = plat::compileResourceScript(
      "HELPTABLE 900 {\n  199 9000  # the frame\n  0xD1 9001\n}\nhelptable 901 {}\n", "x.rc", "/nonexistent");
  const auto table = plat::decodeHelpTable(set.at({plat::ResourceType::HelpTable, 900}));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].window, 199u);
  EXPECT_EQ(table[0].panel, 9000u);
  // 0xD1 is 13 * 16 + 1 = 209.
  EXPECT_EQ(table[1].window, 209u);
  EXPECT_EQ(table[1].panel, 9001u);
  // An empty table is still stored as a resource and decodes to no entries.
  EXPECT_TRUE(plat::decodeHelpTable(set.at({plat::ResourceType::HelpTable, 901})).empty());

  const std::string payload = set.at({plat::ResourceType::HelpTable, 900});
  // A payload two bytes short must be refused, not decoded as a shorter table.
  const std::string damaged = errorOf([&] { plat::decodeHelpTable(payload.substr(0, payload.size() - 2)); });
  EXPECT_NE(damaged.find("help table"), std::string::npos) << damaged;
}

TEST_F(ResourceTest, RescompCompilesListsAndFailsWithTheLineNumber) {
  const std::string out = (tree_.root() / "out.res").string();
  const RescompRun compiled = runRescomp(script().string() + " -o " + out + " --list");
  EXPECT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find("4 resources"), std::string::npos) << compiled.output;
  EXPECT_NE(compiled.output.find("  101 \"E Unable to load the message file %1.DLL.\""), std::string::npos);
  EXPECT_NE(compiled.output.find("BITMAP 200 (4 bytes)"), std::string::npos);
  // Here the library is opened by its full path, outside the res folder.
  EXPECT_EQ(plat::ResourceLibrary(out).loadString(101), "E Unable to load the message file %1.DLL.");

  const RescompRun listed = runRescomp("--list " + out);
  EXPECT_EQ(listed.status, 0);
  // The listing shows 0x66 in decimal and escapes the text again: the tab returns as \t, but \x41
  // returns as a plain A.
  EXPECT_NE(listed.output.find("  102 \"tab\\there \\\"quoted\\\" \\\\ A\\nsecond line\""), std::string::npos)
      << listed.output;

  // A corrupt script fails and leaves the library it would have replaced alone.
  const std::string bad = (tree_.root() / "bad.rc").string();
  std::ofstream(bad) << "STRINGTABLE {\n  1 \"fine\"\n  2 \"broken\n}\n";
  const RescompRun failed = runRescomp(bad + " -o " + out);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, "rescomp: " + bad + ":3: unterminated string\n");
  // Reads the same output path as before; the old text proves that the failed run did not replace
  // it.
  EXPECT_EQ(plat::ResourceLibrary(out).loadString(101), "E Unable to load the message file %1.DLL.");

  // Status 2 stands for a wrong command line, 1 for input that could not be processed.
  EXPECT_EQ(runRescomp("").status, 2);
  EXPECT_EQ(runRescomp(bad + " --bogus").status, 2);
}

TEST_F(ResourceTest, RescompChecksMessageFilesAndSaysWhat) {
  const std::string good = (tree_.root() / "GOOD.MSG").string();
  const std::string bad = (tree_.root() / "BAD.MSG").string();
  const std::string copy = (tree_.root() / "copy.msg").string();
  std::ofstream(good) << "1 \"I Ready.\"\n2 \"E Failed: %1.\"\n";
  std::ofstream(bad) << "1 \"fine\"\n2 missing-quotes\n";
  struct Case {
    std::string args;
    int status;
    std::string output;  // stdout and stderr
  };
  // The order matters: the second case makes the copy, and the third names the same target with a
  // bad file, so the comparison after the loop can show that the copy survived.
  const Case cases[] = {
      {"--messages " + good, 0, good + ": 2 messages checked\n"},
      {"--messages " + good + " -o " + copy, 0, good + ": 2 messages checked, copied to " + copy + "\n"},
      {"--messages " + bad + " -o " + copy, 1, "rescomp: " + bad + ":2: "},
      {"--messages " + (tree_.root() / "none.msg").string(), 1, "rescomp: cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const RescompRun run = runRescomp(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output.substr(0, c.output.size()), c.output);
    // With the prefix check, one newline in all means that a single line was printed, on failure
    // too.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
  EXPECT_EQ(testsupport::readFile(copy), testsupport::readFile(good));  // the bad file never replaced it
}

}  // namespace
