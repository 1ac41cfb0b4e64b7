// Project files through the exported functions: creation with options,
// rename and delete, and the filter lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/failingwrites.h"
#include "workbench/projectapi/projectapi.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

// Runs the exported project functions on real files in a temporary directory and compares return
// codes and whole file texts. The constructor points both environment variables into that
// directory before a test body runs, so a bare name such as "p" resolves to p.WPJ there. Tests
// usually create a project first, then add or remove filters, and read the file back to see what
// reached the disk. A refused call is checked twice where it matters: by its code and by the file
// being unchanged.
class ProjectApiTest : public ::testing::Test {
protected:
  ProjectApiTest()
      : prj_(dirs_.path() / "projects"),
        prjEnv_("MERROWPRJDIR", (prj_.string() + ";")),
        iniEnv_("MERROWINIDIR", (dirs_.path() / "ini").string()) {
    fs::create_directories(prj_);
  }
  std::string file(const char* name) const { return (prj_ / name).string(); }
  // Blank and empty arguments ask for the defaults. The twelve arguments after the name line up
  // with the twelve OPTION lines a new project gets, the server being the ninth of both.
  int create(const char* name, const char* server = "") {
    return CreateProject(name, 'Y', "", ' ', 'N', ' ', "", "", "", server, "", "", ' ');
  }

  // Declaration order matters here: members are initialised in this order, prj_ is built from
  // dirs_, and prjEnv_ takes its value from prj_.
  testsupport::UserDirs dirs_{"projectapi"};
  fs::path prj_;
  testsupport::ScopedEnv prjEnv_, iniEnv_;
};

TEST_F(ProjectApiTest, CreateWritesTheOptionsWithTheirDefaults) {
  // The server goes into the file in the case given, as <sys1>, whereas the filter functions turn
  // a server name into upper case.
  ASSERT_EQ(create("Demo", "sys1"), 0);
  // The local folder is the user's data, not a settings folder.
  const std::string data = dirs_.dataDir().string();
  EXPECT_EQ(readFile(file("Demo.WPJ")),
            "TYPE: MERROW_PROJECT\n"
            "OPTION: USECACHE    Y\n"
            "OPTION: SHOW        CURRENT\n"
            "OPTION: BATCHCOMP   Y\n"
            "OPTION: BATCHRUN    N\n"
            "OPTION: REPLACE     Y\n"
            "OPTION: LOCALDIR    " + data + "/local\n"
            "OPTION: OBJECTLIB   *SRCLIB\n"
            "OPTION: BATCHJOB    *LIBL/QBATCH\n"
            "OPTION: SERVER      <sys1>\n"
            "OPTION: BUILDSCOPE  NORMAL\n"
            "OPTION: SEARCHPATH  *DFT\n"
            "OPTION: REFRESHLIST Y\n");
}

TEST_F(ProjectApiTest, ProjectNamesBecomePathsInTheProjectDirectory) {
  struct Case {
    const char* name;
    const char* file;
  };
  const std::string dir = prj_.string() + "/";
  // The extension is added only when the name has none, and a lower-case ".wpj" counts as one, so
  // "lower.wpj" does not become "lower.wpj.WPJ".
  const Case cases[] = {
      {"plain", "plain.WPJ"},
      {"lower.wpj", "lower.wpj"},
      {"sub/other", "sub/other.WPJ"},
  };
  fs::create_directories(prj_ / "sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(create(c.name), 0);
    EXPECT_TRUE(fs::exists(file(c.file)));
  }
  // A name that already starts with the project directory must not get the directory put in front
  // a second time; only the extension is added.
  ASSERT_EQ(create((dir + "full").c_str()), 0);  // already in the directory
  EXPECT_TRUE(fs::exists(file("full.WPJ")));
}

TEST_F(ProjectApiTest, ServerPrefixIsCheckedBeforeAnythingIsWritten) {
  // A server that comes with its angle brackets is not bracketed again.
  EXPECT_EQ(create("a", "<SYS1>"), 0);
  EXPECT_NE(readFile(file("a.WPJ")).find("OPTION: SERVER      <SYS1>\n"), std::string::npos);
  // Nine characters are refused with 2, and the next check shows that no file was left behind by
  // the refused call.
  EXPECT_EQ(create("b", "NINECHARS"), 2);
  EXPECT_FALSE(fs::exists(file("b.WPJ")));
  // Creating over an existing project succeeds and replaces its options: <SYS1> from the first
  // call gives way to an empty <>.
  ASSERT_EQ(create("a", ""), 0);  // over an existing file
  EXPECT_NE(readFile(file("a.WPJ")).find("OPTION: SERVER      <>\n"), std::string::npos);
}

TEST_F(ProjectApiTest, RenameAndDelete) {
  ASSERT_EQ(create("one"), 0);
  ASSERT_EQ(create("two"), 0);
  // Code 17 covers a target that exists, a source that is missing and a delete of a missing
  // project, so callers cannot tell these apart by the code. The existing target makes the rename
  // leave "one" in place.
  EXPECT_EQ(RenameProject("one", "two"), 17);
  EXPECT_TRUE(fs::exists(file("one.WPJ")));
  EXPECT_EQ(RenameProject("one", "three"), 0);
  EXPECT_TRUE(fs::exists(file("three.WPJ")));
  EXPECT_EQ(RenameProject("none", "four"), 17);
  EXPECT_EQ(DeleteProject("three"), 0);
  EXPECT_EQ(DeleteProject("three"), 17);
}

TEST_F(ProjectApiTest, FilterLinesOfEveryKind) {
  ASSERT_EQ(create("p"), 0);
  EXPECT_EQ(AddLibFilter("p", "", "mylib"), 0);
  EXPECT_EQ(AddObjFilter("p", "sys1", "mylib", "prog", "*pgm", ""), 0);
  // A quoted name keeps its case, so "MyLib" stays mixed while the unquoted qrpgsrc and m1 are
  // turned into upper case.
  EXPECT_EQ(AddMbrFilter("p", "", "\"MyLib\"", "qrpgsrc", "m1", ""), 0);
  EXPECT_EQ(AddFldFilter("p", "", "lib", "file", "rec", "fld"), 0);
  EXPECT_EQ(AddLocalFilter("p", "C:\\Work\\Src"), 0);
  EXPECT_EQ(AddLocalFilter("p", "/home/me/Src"), 0);
  // A workstation path is taken in its own case; a host filter in any case.
  EXPECT_EQ(AddLocalFilter("p", "/home/me/Src"), 4);
  EXPECT_EQ(AddLocalFilter("p", "/home/me/src"), 0);
  // Unquoted MyLib becomes MYLIB, which the first call already added, so this is a duplicate and
  // answers 4.
  EXPECT_EQ(AddLibFilter("p", "", "MyLib"), 4);
  // The general form takes a kind number and a finished text. The number selects the keyword, for
  // example 7 gives PRJ and 0 gives UNK, and the text is written as passed, with "anything"
  // staying in lower case.
  EXPECT_EQ(AddGenFilter("p", 7, "</PLX>PRJ1"), 0);
  EXPECT_EQ(AddGenFilter("p", 0, "<>anything"), 0);
  EXPECT_EQ(AddGenFilter("p", 8, "</PLX>PRJ1/DEV PARTL(*NONE)"), 0);
  EXPECT_EQ(AddGenFilter("p", 9, "<SYS1/PLX>PRJ1/DEV/RPGSRC/PAY* SCAN(Y)"), 0);
  EXPECT_EQ(AddGenFilter("p", 10, "</PLX>PRJ1/DEV/LIST1"), 0);
  EXPECT_EQ(AddGenFilter("p", 5, "<>LIB/FILE RCDNAME(REC)"), 0);
  EXPECT_EQ(AddGenFilter("p", 11, "<>LIB/NEWSRC(NEW1)"), 0);
  const std::string text = readFile(file("p.WPJ"));
  // Comparing from the first filter to the end of the file also proves that filters are appended
  // in call order. Empty attributes and types still write their parentheses, as in OBJATTR().
  EXPECT_EQ(text.substr(text.find("FILTER:")),
            "FILTER: LIB <>MYLIB\n"
            "FILTER: OBJ <SYS1>MYLIB/PROG OBJTYPE(*PGM) OBJATTR()\n"
            "FILTER: MBR <>\"MyLib\"/QRPGSRC(M1) MBRTYPE()\n"
            "FILTER: FLD <>LIB/FILE RCDNAME(REC) FLDNAME(FLD)\n"
            "FILTER: LOC C:\\Work\\Src\n"
            "FILTER: LOC /home/me/Src\n"
            "FILTER: LOC /home/me/src\n"
            "FILTER: PRJ </PLX>PRJ1\n"
            "FILTER: UNK <>anything\n"
            "FILTER: GRP </PLX>PRJ1/DEV PARTL(*NONE)\n"
            "FILTER: PRT <SYS1/PLX>PRJ1/DEV/RPGSRC/PAY* SCAN(Y)\n"
            "FILTER: PRL </PLX>PRJ1/DEV/LIST1\n"
            "FILTER: REC <>LIB/FILE RCDNAME(REC)\n"
            "FILTER: NEW <>LIB/NEWSRC(NEW1)\n");
}

TEST_F(ProjectApiTest, TypedFiltersCheckTheirPartsInOrder) {
  ASSERT_EQ(create("p"), 0);
  // Taken before the table below, because the calls under test run while that table is being
  // built.
  const std::string before = readFile(file("p.WPJ"));
  struct Case {
    const char* what;
    int rc;
    int result;
  };
  // Initialisers in braces are evaluated from left to right, so the calls happen here in the
  // listed order and the loop only compares stored results. The names that are too long have
  // eleven characters, the star of an object type included. A line end inside a filter text is
  // refused because it would split the filter into two lines of the file.
  const Case cases[] = {
      {"nine-character server", 2, AddLibFilter("p", "NINECHARS", "LIB")},
      {"empty library", 5, AddLibFilter("p", "", "")},
      {"long object", 7, AddObjFilter("p", "", "L", "ELEVENCHARS", "*PGM", "")},
      {"long object type", 10, AddObjFilter("p", "", "L", "O", "*ELEVENCHRS", "")},
      {"long attribute", 11, AddObjFilter("p", "", "L", "O", "*PGM", "ELEVENCHARS")},
      {"empty file", 6, AddMbrFilter("p", "", "L", "", "M", "")},
      {"long member", 8, AddMbrFilter("p", "", "L", "F", "ELEVENCHARS", "")},
      {"long member type", 9, AddMbrFilter("p", "", "L", "F", "M", "ELEVENCHARS")},
      {"empty record", 12, AddFldFilter("p", "", "L", "F", "", "X")},
      {"long field", 13, AddFldFilter("p", "", "L", "F", "R", "ELEVENCHARS")},
      {"path without drive", 16, AddLocalFilter("p", "\\Work")},
      {"relative path", 16, AddLocalFilter("p", "Work:x")},
      {"text with a line end", 18, AddGenFilter("p", 0, "<>A\nOPTION: SERVER <EVIL>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.rc);
  }
  EXPECT_EQ(readFile(file("p.WPJ")), before);
}

TEST_F(ProjectApiTest, FiltersAreIdentifiedByTheirTextInAnyCase) {
  ASSERT_EQ(create("p"), 0);
  EXPECT_EQ(AddMbrFilter("p", "", "LIB", "SRC", "MBR", "RPG"), 0);
  EXPECT_EQ(AddMbrFilter("p", "", "lib", "src", "mbr", "rpg"), 4);
  // The member filter was stored as <>LIB/SRC(MBR) MBRTYPE(RPG); the same text under kind 0 is
  // still a duplicate.
  EXPECT_EQ(AddGenFilter("p", 0, "<>lib/src(mbr) mbrtype(rpg)"), 4);  // the kind takes no part
  EXPECT_EQ(RmvMbrFilter("p", "", "lib", "src", "mbr", "rpg"), 0);
  EXPECT_EQ(RmvMbrFilter("p", "", "LIB", "SRC", "MBR", "RPG"), 15);
  // An empty text matches no filter and gives 15, while a project file that is missing gives 14.
  EXPECT_EQ(RmvGenFilter("p", 0, ""), 15);
  EXPECT_EQ(RmvGenFilter("nofile", 0, "x"), 14);
  // Behind a quote that never closes the text keeps its case.
  EXPECT_EQ(AddLibFilter("p", "S", "\"abc"), 0);
  EXPECT_EQ(AddLibFilter("p", "S", "\"ABC"), 0);
  // The server is compared in any case even when the open quote makes the rest exact, so s and S
  // are the same filter here.
  EXPECT_EQ(AddLibFilter("p", "s", "\"abc"), 4);
  EXPECT_NE(readFile(file("p.WPJ")).find("FILTER: LIB <S>\"abc\n"), std::string::npos) << readFile(file("p.WPJ"));
  EXPECT_EQ(RmvLibFilter("p", "S", "\"ABC"), 0);
  EXPECT_NE(readFile(file("p.WPJ")).find("\"abc"), std::string::npos);
}

TEST_F(ProjectApiTest, RemovalDropsEveryEqualFilterAndKeepsOptions) {
  // The temporary stream is closed at the end of this statement, so the whole text is on disk
  // before the removal reads it.
  std::ofstream(file("r.WPJ")) << "TYPE: MERROW_PROJECT\n"
                                  "OPTION: SEARCHPATH  <>X\n"
                                  "  FILTER: LIB <>X  \n"
                                  "\n"
                                  "FILTER: UNK <>x\n"
                                  "FILTER: LIB <>Y\n";
  // Kind 2 also removes the UNK line, and the blanks around the first filter do not hide it. The
  // empty line goes as well, but the option whose value is <>X stays, since only FILTER lines are
  // compared.
  EXPECT_EQ(RmvGenFilter("r", 2, "<>X"), 0);
  EXPECT_EQ(readFile(file("r.WPJ")),
            "TYPE: MERROW_PROJECT\nOPTION: SEARCHPATH  <>X\nFILTER: LIB <>Y\n");
}

TEST_F(ProjectApiTest, FailedWritesLeaveTheProjectWholeAndAreReported) {
  ASSERT_EQ(create("p"), 0);
  ASSERT_EQ(AddLibFilter("p", "", "KEEP"), 0);
  const std::string good = readFile(file("p.WPJ"));
  {
    // The object lives only to the end of this block, so the checks after it run with writing back
    // to normal.
    FailingWrites full;
    EXPECT_EQ(create("p"), 1);
    EXPECT_EQ(AddLibFilter("p", "", "NEW"), 3);
    EXPECT_EQ(RmvLibFilter("p", "", "KEEP"), 14);
  }
  EXPECT_EQ(readFile(file("p.WPJ")), good);
  // The project file is the only entry in the directory, so a failed write leaves no partial or
  // temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(prj_), fs::directory_iterator()), 1);
}

TEST_F(ProjectApiTest, AddingToAMissingProjectCreatesIt) {
  EXPECT_EQ(AddLibFilter("fresh", "", "LIB"), 0);
  // Only the filter line is written: a project that comes into being this way has no TYPE line and
  // no options.
  EXPECT_EQ(readFile(file("fresh.WPJ")), "FILTER: LIB <>LIB\n");
}

}  // namespace
