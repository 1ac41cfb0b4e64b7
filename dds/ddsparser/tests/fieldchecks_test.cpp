// Column checks of DDS lines and the syntax check of a line range, the
// listing names and the listing location check.
#include <sys/stat.h>

#include "dds/ddsparser/fieldchecks.h"
#include "dds/ddsparser/listingcheck.h"
#include "dds/ddsparser/parserids.h"
#include "dds/ddsparser/parserstate.h"
#include "dds/ddsparser/tests/parserfixture.h"

using namespace ddsparser;
using editor::View;
using Lines = std::vector<std::string>;

// Each check takes the raw text of its columns, blanks included, together with the file type, and
// answers 0 for an accepted value or the number of the message. The rows are built in pairs where
// possible, so that one changed input shows where a limit lies or which file type it belongs to.
TEST(ColumnChecks, AnswerTheMessageOfEachFaultyValue) {
  using Check = unsigned long (*)(const std::string&, int);
  struct Case {
    const char* what;
    // A plain function pointer, so only free functions and lambdas without captures fit in the
    // table.
    Check check;
    const char* value;
    int type;
    unsigned long expected;
  };
  // Adapts the three-argument checkLength to the two-argument Check. The data type cannot be
  // captured, because a capturing lambda does not convert to a function pointer, so each case
  // returns a lambda with its own literal. The unary plus forces that conversion and gives the
  // three returns one common type. A new data type needs a case here, otherwise it is checked as
  // blank.
  auto length = [](char dataType) {
    switch (dataType) {
      case 'P': return +[](const std::string& v, int t) { return checkLength(v, t, 'P'); };
      case 'L': return +[](const std::string& v, int t) { return checkLength(v, t, 'L'); };
      default: return +[](const std::string& v, int t) { return checkLength(v, t, ' '); };
    }
  };
  // The same text can be right or wrong by file type: " 4000" is refused with 7426 in a display
  // file and passes in a physical file. Signs also depend on the column: "+99" is a good position
  // in a display file, while " +2" as a line number gives 7404. A position that is too large gives
  // 7868 in a display file whether it is written "133" or "+100".
  const Case cases[] = {
      {"length in a display file", length(' '), " 4000", kDisplayFile, 7426},
      {"same length in a physical file", length(' '), " 4000", kPhysicalFile, 0},
      {"packed 32", length('P'), "   32", kPhysicalFile, 7426},
      {"packed 31", length('P'), "   31", kPhysicalFile, 0},
      {"date with a length", length('L'), "   10", kDisplayFile, 7539},
      {"length 0", length(' '), "    0", kDisplayFile, 7402},
      {"length not a number", length(' '), " 1 2 ", kDisplayFile, 7422},
      {"line 28 display", checkLineNumber, " 28", kDisplayFile, 7830},
      {"line 28 printer", checkLineNumber, " 28", kPrinterFile, 0},
      {"line 0", checkLineNumber, "  0", kDisplayFile, 7402},
      {"line 300", checkLineNumber, "300", kPrinterFile, 7874},
      {"relative line", checkLineNumber, " +2", kDisplayFile, 7404},
      {"line in a physical file", checkLineNumber, "  5", kPhysicalFile, 7416},
      {"position +99 display", checkPosition, "+99", kDisplayFile, 0},
      {"position +100 display", checkPosition, "+100", kDisplayFile, 7868},
      {"position +100 printer", checkPosition, "+100", kPrinterFile, 7806},
      {"position 0 printer", checkPosition, "  0", kPrinterFile, 0},
      {"position 0 display", checkPosition, "  0", kDisplayFile, 7402},
      {"position 133 display", checkPosition, "133", kDisplayFile, 7868},
      {"position -3", checkPosition, " -3", kDisplayFile, 7403},
      {"indicator N00", checkIndicator, "N00", kDisplayFile, 5137},
      {"indicator X01", checkIndicator, "X01", kDisplayFile, 5108},
      {"indicator N0A", checkIndicator, "N0A", kDisplayFile, 7606},
      {"indicator 03", checkIndicator, " 03", kDisplayFile, 0},
      {"name *NONE", checkName, "*NONE     ", kDisplayFile, 0},
      {"name starting with a digit", checkName, "1ABC      ", kDisplayFile, 7424},
      {"name with a hyphen", checkName, "AB-C      ", kDisplayFile, 7425},
      {"$$ name display", checkNameByType, "$$NAME    ", kDisplayFile, 0},
      {"$$ name ICF", checkNameByType, "$$NAME    ", kIcfFile, 7425},
      {"usage I in a printer file", checkUsage, "I", kPrinterFile, 7410},
      {"usage B in a display file", checkUsage, "B", kDisplayFile, 0},
      {"data type Y display", checkDataType, "Y", kDisplayFile, 0},
      {"data type Y physical", checkDataType, "Y", kPhysicalFile, 7410},
      {"decimals -1", checkDecimals, "-1", kDisplayFile, 7403},
      {"decimals x", checkDecimals, " x", kDisplayFile, 7408},
      {"reference Q", checkReference, "Q", kDisplayFile, 7410},
      {"size condition", checkConditionName, " *DS4   ", kDisplayFile, 0},
      {"size condition without *", checkConditionName, " DS4    ", kDisplayFile, 7445},
      {"size condition X", checkConditionName, "X*DS4   ", kDisplayFile, 7410},
  };
  // EXPECT rather than ASSERT, so that one failing row does not hide the rows behind it.
  for (const Case& c : cases) EXPECT_EQ(c.check(c.value, c.type), c.expected) << c.what;
}

TEST_F(ParserTest, TheRangeCheckPutsMessagesUnderTheFaultyColumns) {
  View* v = open({
      dds({{6, "A"}, {17, "R"}, {19, "REC"}}),
      dds({{6, "A"}, {19, "1BAD"}, {30, " 4000"}, {38, "B"}, {39, " 28"}, {42, "  5"}}),
      dds({{6, "A"}, {7, "*"}, {9, "X01 1BAD comment"}}),
      dds({{6, "A"}, {8, "X01"}, {19, "GOOD"}, {34, "5S"}, {36, " 0"}, {38, "O"}, {39, "  2"}, {42, "  5"}}),
  });
  // A null plugin means that no parser is attached to the document, and the commands below would
  // prove nothing.
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(run(v, "F"), 0);
  struct Expected {
    long line;
    unsigned short first, last;
    const char* id;
  };
  // The last column is the one behind the faulty value: the name fills columns 19 to 28 and is
  // reported as 19 to 29, the three indicator columns 8 to 10 as 8 to 11. Messages are expected in
  // line order and, within a line, in column order.
  const Expected expected[] = {
      {2, 19, 29, "DDS7424"}, {2, 30, 35, "DDS7426"}, {2, 39, 42, "DDS7830"}, {4, 8, 11, "DDS5108"}};
  const auto messages = ed().messages(v);
  // Must stop the test on a mismatch, because the loop uses the message count to index the
  // expected rows.
  ASSERT_EQ(messages.size(), std::size(expected));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(messages[i].line, expected[i].line);
    EXPECT_EQ(messages[i].firstColumn, expected[i].first);
    EXPECT_EQ(messages[i].lastColumn, expected[i].last);
    EXPECT_EQ(messages[i].id, expected[i].id);
    EXPECT_EQ(messages[i].severity, 'E');
  }
  EXPECT_EQ(v->messageLine, "Syntax check ended.");
  // The faulty columns are marked in the line's styles.
  EXPECT_EQ(v->doc->textLine(2)->styles.substr(18, 10), "??????????");

  // Fixing the line and checking the cursor line alone removes its messages.
  ed().userSetText(v, v->doc->textLine(2), dds({{6, "A"}, {19, "GOOD"}, {30, "   40"}, {38, "B"}, {39, " 20"}, {42, "  5"}}));
  EXPECT_EQ(run(v, "S", v->doc->textLine(2)), 0);
  const auto after = ed().messages(v);
  ASSERT_EQ(after.size(), 1u);
  // The message left over is the indicator fault found by the earlier full check. Checking one
  // line replaces the messages of that line and keeps those of the others.
  EXPECT_EQ(after[0].line, 4);
}

TEST_F(ParserTest, ValidSourcesOfEveryTypeGetNoMessages) {
  struct Case {
    const char* docType;
    Lines lines;
  };
  const Case cases[] = {
      {"DSPF400",
       {dds({{6, "A"}, {45, "DSPSIZ(24 80 *DS3 27 132 *DS4)"}}), dds({{6, "A"}, {17, "R"}, {19, "MAIN"}}),
        dds({{6, "A"}, {19, "CUSNO"}, {34, "5Y"}, {36, " 0"}, {38, "B"}, {39, "  3"}, {42, "  2"}}),
        dds({{6, "A"}, {8, "N03"}, {19, "MSG"}, {30, "   70"}, {38, "O"}, {39, " 24"}, {42, "  2"}}),
        dds({{6, "A"}, {9, "*DS4"}, {39, " 27"}, {42, "  2"}}),
        dds({{6, "A"}, {39, "  1"}, {42, "  2"}, {45, "'Customer'"}}), dds({{6, "A"}, {7, "*"}, {9, "comment"}})}},
      {"PRTF400",
       {dds({{6, "A"}, {17, "R"}, {19, "HEAD"}, {45, "SKIPB(1)"}}),
        dds({{6, "A"}, {19, "TITLE"}, {30, "   40"}, {38, "O"}, {42, "  0"}}),
        dds({{6, "A"}, {39, "  2"}, {42, " 10"}, {45, "'Page'"}})}},
      {"PF400",
       {dds({{6, "A"}, {45, "UNIQUE"}}), dds({{6, "A"}, {17, "R"}, {19, "CUSREC"}}),
        dds({{6, "A"}, {19, "CUSNO"}, {30, "    5P 0"}}), dds({{6, "A"}, {19, "NAME"}, {30, " 4000A"}}),
        dds({{6, "A"}, {17, "K"}, {19, "CUSNO"}})}},
      {"LF400",
       {dds({{6, "A"}, {17, "R"}, {19, "CUSREC"}, {45, "PFILE(CUS)"}}), dds({{6, "A"}, {17, "K"}, {19, "CUSNO"}}),
        dds({{6, "A"}, {17, "S"}, {19, "CUSNO"}, {45, "COMP(GT 0)"}})}},
      {"ICFF400", {dds({{6, "A"}, {17, "R"}, {19, "SEND"}}), dds({{6, "A"}, {19, "DATA"}, {30, "  100"}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docType);
    View* v = open(c.lines, c.docType, (tmp() / (std::string("V.") + c.docType)).string());
    ASSERT_NE(v->doc->plugin, nullptr);
    run(v, "F");
    // Reports every unexpected message with its line and text instead of a bare count, so a
    // failure shows which check was too strict.
    for (const auto& m : ed().messages(v)) ADD_FAILURE() << m.line << ": " << m.id << " " << m.text;
    ed().closeAll();
  }
}

TEST_F(ParserTest, AStopRequestEndsTheCheckAfterTheCurrentLine) {
  View* v = open({dds({{6, "A"}, {19, "1A"}}), dds({{6, "A"}, {19, "1B"}}), dds({{6, "A"}, {19, "1C"}})});
  ASSERT_NE(v->doc->plugin, nullptr);
  ed().requestStop();
  run(v, "F");
  EXPECT_TRUE(ed().messages(v).empty());
  EXPECT_EQ(v->messageLine, "Syntax check ended.");
  run(v, "F");  // the stop ended with the command before
  EXPECT_EQ(ed().messages(v).size(), 3u);
}

TEST_F(ParserTest, ListingNamesComeFromTheMemberName) {
  struct Case {
    const char* document;
    const char* pattern;
    const char* expected;
  };
  // Only the last suffix is cut, so the dot in the folder dds.v2 does no harm. Blanks around a
  // pattern are dropped and its case is kept. In the last row the member name itself contains &N:
  // "&N&N" becomes "A&NA&N", which shows that inserted text is not searched again.
  const Case cases[] = {
      {"<LIB/SRC(MBR)>", "&N.LST", "MBR.LST"},
      {"<LIB/SRC()>", "&N.LST", "VERIFY.LST"},
      {"/home/user/dds.v2/SCREEN.DSPF", "&N.LST", "SCREEN.LST"},
      {"/home/user/SCREEN.DSPF", "  x&N&N.lst  ", "xSCREENSCREEN.lst"},
      {"/home/user/SCREEN.DSPF", "  Plain.Name ", "Plain.Name"},
      {"/home/user/SCREEN.DSPF", "", "VERIFY.LST"},
      {"/home/user/A&N.DSPF", "&N&N", "A&NA&N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    View* v = ed().open(c.document, {"     A"}, "", "DSPF400");
    std::string pattern = c.pattern;
    EXPECT_EQ(listingFileName(&v->ctx, pattern), c.expected);
    ed().closeAll();
  }
  // An unnamed document: its number, or VERIFY in a pattern.
  View* v = ed().open("", {"     A"}, "", "DSPF400");
  std::string empty;
  // Opened through the editor itself, since the fixture's open() would replace the empty name with
  // SCREEN.DSPF. With document number 3 the expected name would be ":3".
  EXPECT_EQ(listingFileName(&v->ctx, empty), ":" + ed().query(v, nullptr, "DOCNUM"));
  std::string pattern = "&N.LST";
  EXPECT_EQ(listingFileName(&v->ctx, pattern), "VERIFY.LST");
}

TEST_F(ParserTest, TheListingLocationIsCheckedBeforeItIsAccepted) {
  View* v = open({"     A"});
  const std::string dir = tmp().string();
  struct Case {
    const char* what;
    ListingFields fields;
    unsigned long message;
  };
  // In each row the third value is the line width, the fifth the lines per page, then come the
  // directory and the name pattern. With the listing off, neither 1 line per page nor the absent
  // directory matters. The accepted row uses the limits themselves, width 132 and 5 lines.
  const Case cases[] = {
      {"listing off", {false, true, 10, true, 1, "/no/such", ""}, 0},
      {"width 39", {true, true, 39, true, 60, dir, "&N.LST"}, parsertext::kEListingLineWidthMustLie},
      {"width 133", {true, true, 133, true, 60, dir, "&N.LST"}, parsertext::kEListingLineWidthMustLie},
      {"lines 4", {true, true, 80, true, 4, dir, "&N.LST"}, parsertext::kELinesPerPageMustLie},
      {"lines 256", {true, true, 80, true, 256, dir, "&N.LST"}, parsertext::kELinesPerPageMustLie},
      {"no such directory",
       {true, true, 80, true, 60, dir + "/missing", "&N.LST"},
       parsertext::kEListingDirectoryCannotUsed},
      {"fine, trailing separators", {true, true, 132, true, 5, dir + "//  ", "&N.LST"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(checkListingOptions(&v->ctx, c.fields).message, c.message) << c.what;
  // The accepted row leaves a file behind in the directory. Its name comes from the document
  // SCREEN.DSPF and the pattern &N.LST.
  EXPECT_TRUE(std::filesystem::exists(tmp() / "SCREEN.LST"));
  // A file of that name, an earlier listing or the source itself, keeps its text.
  std::ofstream(tmp() / "SCREEN.LST") << "earlier listing\n";
  // The temporary stream above is closed at the end of its statement, so the text is on disk
  // before the check runs. A check that truncated the file would leave nothing for getline to
  // read.
  EXPECT_EQ(checkListingOptions(&v->ctx, {true, true, 80, true, 60, dir, "&N.LST"}).message, 0u);
  std::ifstream kept(tmp() / "SCREEN.LST");
  std::string line;
  std::getline(kept, line);
  EXPECT_EQ(line, "earlier listing");
}

TEST_F(ParserTest, TheRangeCheckIsSilentOnTheValidCorpus) {
  struct Kind {
    const char* folder;
    const char* docType;
  };
  int files = 0;
  for (const Kind& k : {Kind{"dspf", "DSPF400"}, Kind{"prtf", "PRTF400"}, Kind{"pf", "PF400"}, Kind{"lf", "LF400"}}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DDS_CORPUS_DIR) / k.folder)) {
      std::vector<std::string> lines;
      ASSERT_TRUE(editor::readLines(entry.path().string(), lines));
      SCOPED_TRACE(entry.path().filename().string());
      // The document gets a name in the temporary directory, so it does not carry the path of the
      // corpus file.
      View* v = open(lines, k.docType, (tmp() / entry.path().filename()).string());
      ASSERT_NE(v->doc->plugin, nullptr);
      run(v, "F");
      for (const auto& m : ed().messages(v))
        ADD_FAILURE() << "line " << m.line << ": " << m.id << " " << m.text << "\n  " << lines[m.line - 1];
      ed().closeAll();
      ++files;
    }
  }
  // An empty folder would let the loop pass without checking anything, so the count proves that
  // sources were really read.
  EXPECT_GT(files, 20);
}
