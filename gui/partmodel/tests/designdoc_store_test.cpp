// designdoc's store commands from the command line, in a fresh account:
// design files converted between the two forms, and action subroutines
// merged into a program source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::runScript;

namespace {

// The source directory is a macro given by the build, so the fixtures are found whatever directory
// the test is started from.
const fs::path kFixtures = fs::path(PARTMODEL_SOURCE_DIR) / "tests" / "fixtures";

// DESIGNDOC, also from the build, is the program under test. It is run as a process of its own,
// and relative file names in the arguments are those in the account's work directory.
testsupport::ScriptRun designdoc(const FreshAccount& account, std::vector<std::string> args) {
  return runScript(account.start(DESIGNDOC, std::move(args)), "");
}

// Files are compared as whole byte strings, so line ends count as well.
std::string bytes(const fs::path& file) { return plat::readFileBytes(file); }

}  // namespace

TEST(DesignDocStore, ConvertedBothWaysTheTextFormsAreIdenticalAndTheDumpTheSame) {
  FreshAccount account("designdoc");
  // The commands work on a copy, so the fixture in the source tree is not touched.
  fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
  const testsupport::ScriptRun before = designdoc(account, {"dump", "controls.odf"});
  ASSERT_EQ(before.status, 0) << before.err;

  // Each step reads what the step before wrote, so a failure stops the test at once: the later
  // steps would have no input.
  for (const auto& step : {std::vector<std::string>{"convert", "controls.odf", "text1.odf", "--text"},
                           std::vector<std::string>{"convert", "text1.odf", "binary.odf", "--binary"},
                           std::vector<std::string>{"convert", "binary.odf", "text2.odf", "--text"}}) {
    SCOPED_TRACE(step[1]);
    const testsupport::ScriptRun run = designdoc(account, step);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // The first text is compared with the text made from the binary form, so anything the binary
  // form loses or changes shows as a difference.
  EXPECT_EQ(bytes(account.work() / "text1.odf"), bytes(account.work() / "text2.odf"));
  // rfind with position 0 looks at the start of the string alone, which makes this a prefix test.
  EXPECT_EQ(bytes(account.work() / "text1.odf").rfind("[MinorVersion]=00050000\r\n[FileVersion]=0\r\n", 0), 0u);
  // After the "1" come the two length characters "3 " and then the three letters "ODF"; the "2" is
  // already the data after the name.
  EXPECT_EQ(bytes(account.work() / "binary.odf").rfind("B" + std::string(27, ' ') + "13 ODF2", 0), 0u);
  // The dump starts at the windows and not at the file's root, so it can stay the same even when
  // the conversion puts a window into a document.
  for (const char* file : {"text2.odf", "binary.odf"}) {
    SCOPED_TRACE(file);
    const testsupport::ScriptRun after = designdoc(account, {"dump", file});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
  }
}

// Design files written before subfiles and their columns kept data of
// their own (in both forms, with a part of every class) read back as they
// were: every part as dumped then, the subfile and columns with the
// defaults of their new data and recorded in the current layout.
TEST(DesignDocStore, SubfilesStoredBeforeTheirOwnDataReadBackUnchanged) {
  FreshAccount account("designdoc");
  std::string expected;
  {
    // The expected text is the old dump with the known differences worked in line by line. What is
    // not changed here must come back exactly as it was.
    std::istringstream lines(bytes(kFixtures / "oldsubfile.dump"));
    std::string line, previous;
    bool inCanvas = false;
    for (; std::getline(lines, line); previous = line) {
      // The previous line without its indentation. Where that is a class name, the current line is
      // the part's first attribute, its layout version.
      const std::string head = previous.substr(previous.find_first_not_of(' ') == std::string::npos
                                                   ? 0
                                                   : previous.find_first_not_of(' '));
      // Just the text after the equals sign is replaced, so the indentation and the attribute's
      // name stay as the old dump has them.
      if (head == "KAPESSubfile") line.replace(line.find('=') + 1, std::string::npos, "00070000");
      if (head == "KAPESSubfileEntryField") line.replace(line.find('=') + 1, std::string::npos, "000A0000");
      // The canvas, stored without a font record, is read into the layout
      // that has one: its font area is default.
      if (head.rfind("KAPES", 0) == 0) inCanvas = head == "KAPESCanvas";
      // The canvas mark set above holds until the next class name, so the attributes in between
      // are known to be the canvas's.
      if (head == "KAPESCanvas") line.replace(line.find('=') + 1, std::string::npos, "00060000");
      expected += line + "\n";
      // The three font lines belong right after the canvas's Text line, at the same indentation.
      // Text lines of other classes get none.
      if (const std::size_t start = line.find_first_not_of(' ');
          inCanvas && start != std::string::npos && line.compare(start, 5, "Text=") == 0) {
        const std::string indent(start, ' ');
        expected += indent + "FontName0=\n" + indent + "FontFlags0=00000020\n" + indent + "FontSize0=0\n";
      }
    }
  }
  // Attributes with their default values, matched as whole lines after the indentation. A new
  // attribute with another value is not in the set, stays in the kept text and makes the
  // comparison fail.
  const std::set<std::string> added = {"SubfileStyles=00000069", "FirstRecTipText=", "PageUpTipText=",
                                       "PrevRecTipText=", "NextRecTipText=", "PageDownTipText=",
                                       "LastRecTipText=", "ColumnWidth=-1", "Values=", "DBRefValues="};
  for (const char* file : {"oldsubfile.odf", "oldsubfile-text.odf"}) {
    SCOPED_TRACE(file);
    // The two files have different names, so both copies fit in one account.
    fs::copy_file(kFixtures / file, account.work() / file);
    const testsupport::ScriptRun run = designdoc(account, {"dump", file});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line, kept;
    std::size_t newValues = 0;
    while (std::getline(lines, line)) {
      const std::size_t start = line.find_first_not_of(' ');
      // The new lines are counted as they are taken out; without the count, an attribute missing
      // from the dump would go unnoticed.
      if (start != std::string::npos && added.count(line.substr(start))) {
        ++newValues;
        continue;
      }
      kept += line + "\n";
    }
    EXPECT_EQ(kept, expected);
    // Seven for the subfile and three for each of two columns make 13.
    EXPECT_EQ(newValues, 7u + 2 * 3u) << "the subfile's seven and each column's three";
  }
}

TEST(DesignDocStore, APartDefinitionTextWithEveryClassBecomesADesignFile) {
  FreshAccount account("designdoc");
  fs::copy_file(kFixtures / "everypart.def", account.work() / "everypart.def");
  // The first step reads the part-definition text, the other two read design files, so both paths
  // through convert are run.
  for (const auto& step : {std::vector<std::string>{"convert", "everypart.def", "text1.odf", "--text"},
                           std::vector<std::string>{"convert", "text1.odf", "binary.odf", "--binary"},
                           std::vector<std::string>{"convert", "binary.odf", "text2.odf", "--text"}}) {
    SCOPED_TRACE(step[1]);
    const testsupport::ScriptRun run = designdoc(account, step);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // As there is no design file to compare with, the two text forms are compared with each other,
  // and below the dumps of the text and the binary form.
  EXPECT_EQ(bytes(account.work() / "text1.odf"), bytes(account.work() / "text2.odf"));
  const testsupport::ScriptRun before = designdoc(account, {"dump", "text1.odf"});
  const testsupport::ScriptRun after = designdoc(account, {"dump", "binary.odf"});
  ASSERT_EQ(before.status, 0) << before.err;
  EXPECT_EQ(after.out, before.out);
  // Values given in the text, blanks written as 0x1F among them.
  EXPECT_NE(before.out.find("  PartName=Every part\n"), std::string::npos);
  // Four blanks mean an attribute of a part one level below the window; the two blanks above mean
  // the window's own.
  EXPECT_NE(before.out.find("    Text=Customer number\n"), std::string::npos);
  // One part of every class: the window and its 42 parts.
  const testsupport::ScriptRun lines = designdoc(account, {"attrtext", "text1.odf"});
  // attrtext ends each part with a line end, so the number of line ends is the number of parts.
  EXPECT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 43);
  // The notebook's pages sit in the notebook, so the window's controls can be built.
  const testsupport::ScriptRun render = designdoc(account, {"render", "binary.odf", "Every part", "every.png"});
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_TRUE(fs::exists(account.work() / "every.png"));

  // A definition that breaks off early is still recognised as one, so the failure comes from the
  // definition reader and not from the design file reader.
  plat::replaceFile(account.work() / "short.def", "B 100 0 W KAPESFrameWindow D D X E\n");
  const testsupport::ScriptRun bad = designdoc(account, {"convert", "short.def", "short.odf", "--text"});
  EXPECT_EQ(bad.status, 1);
  // The text searched for stops after the number, so it matches with or without a part name behind
  // it.
  EXPECT_NE(bad.err.find("short.def: the part-definition text cannot be read (failure 1119"), std::string::npos)
      << bad.err;
  // The read fails before an image is built, so no output file is created.
  EXPECT_FALSE(fs::exists(account.work() / "short.odf"));
}

TEST(DesignDocStore, AFileThatCannotBeReadLeavesTheOutputAlone) {
  FreshAccount account("designdoc");
  const std::string whole = bytes(kFixtures / "controls.odf");
  // Half of a real design file: the start is intact and the data breaks off in the middle.
  plat::replaceFile(account.work() / "cut.odf", whole.substr(0, whole.size() / 2));
  // The output exists beforehand with known content, so a write on the failure path would show.
  plat::replaceFile(account.work() / "out.odf", "earlier output");
  const testsupport::ScriptRun run = designdoc(account, {"convert", "cut.odf", "out.odf", "--text"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cut.odf: the design file cannot be read"), std::string::npos) << run.err;
  EXPECT_EQ(bytes(account.work() / "out.odf"), "earlier output");

  // The same file under another spelling; a plain comparison of the two names would find them
  // different.
  const testsupport::ScriptRun same = designdoc(account, {"convert", "out.odf", "./out.odf", "--text"});
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(bytes(account.work() / "out.odf"), "earlier output");
  // The form is missing, which is status 2 for bad arguments and not 1 for a failed run.
  EXPECT_EQ(designdoc(account, {"convert", "out.odf", "x.odf"}).status, 2);
}

TEST(DesignDocStore, MergesActionSubroutinesWithItsLog) {
  FreshAccount account("designdoc");
  // The copies get names of their own, which the expected messages and the log's name below are
  // made from.
  fs::copy_file(kFixtures / "merge" / "from.wzn", account.work() / "ORDERS.wzn");
  fs::copy_file(kFixtures / "merge" / "into.wzn", account.work() / "SHOP.wzn");
  // The first two subroutines are given new names, and each has a --rename for its window and
  // part. The third has no equals sign and so asks for its own name.
  const testsupport::ScriptRun run =
      designdoc(account, {"merge", "ORDERS.wzn", "SHOP.wzn", "CUSTNO+ENTER+ORDWIN=CUSTNUMBER+ENTER+ORDWIN2",
                          "OKBTN+PRESS+ORDWIN=OKBUTTON12+PRESS+ORDWIN2", "GHOST+PRESS+ORDWIN", "--rename",
                          "ORDWIN,CUSTNO,ORDWIN2,CUSTNUMBER", "--rename", "ORDWIN,OKBTN,ORDWIN2,OKBUTTON12",
                          "--next-message", "20"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Numbering starts at the 20 given with --next-message: message 3 becomes 20 and message 7
  // becomes 21.
  EXPECT_EQ(run.out, "*MSG0003 -> *MSG0020\n*MSG0007 -> *MSG0021\nmerged into SHOP.wzn (log SHOP.MRG)\n");
  // Both results are compared byte for byte with stored ones, so a deliberate change to the merge
  // or to its log needs new fixtures.
  EXPECT_EQ(bytes(account.work() / "SHOP.wzn"), bytes(kFixtures / "merge" / "merged.wzn"));
  EXPECT_EQ(bytes(account.work() / "SHOP.MRG"), bytes(kFixtures / "merge" / "merged.MRG"));

  // The target exists and the source does not, so the message must name the source.
  const testsupport::ScriptRun missing = designdoc(account, {"merge", "NONE.wzn", "SHOP.wzn", "A+B+C"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NONE.wzn: the program source cannot be read"), std::string::npos) << missing.err;
}
