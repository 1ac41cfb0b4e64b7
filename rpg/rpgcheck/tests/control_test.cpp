// Control specifications through the real entry: keyword checks at their
// columns, the values they set for the rest of the run, and the default
// control specification of the workstation.
#include <gtest/gtest.h>

#include <fstream>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace control_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string h(const std::string& keywords) { return cols({{6, "H"}, {7, keywords}}); }
// INZ( takes columns 44 to 47, so the literal itself starts in column 48. That is the column the
// refused date literals are expected at.
std::string d_inz(const std::string& name, const std::string& type, const std::string& value) {
  return cols({{6, "D"}, {7, name}, {24, "S"}, {40, type}, {44, "INZ(" + value + ")"}});
}

// Each entry of expected reads id@line:column, with source/line:column when the message belongs to
// another source than the main one. An empty list demands a run without messages.
struct control_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(ControlKeywords, ParametersAreCheckedAtTheirColumns) {
  // Repeats are judged in two ways here. DATFMT is refused only within one statement: DATFMT(*ISO)
  // fills columns 7 to 18, so the second one is reported at column 20, while the same keyword on
  // two statements passes. CCSID(*GRAPH...) is refused even on a second statement, yet CCSID may
  // appear twice in one statement when the first values differ, as *GRAPH and *UCS2 do.
  const control_case cases[] = {
      {"a clean control statement", {h("DFTACTGRP(*NO) ACTGRP('QILE') OPTION(*SRCSTMT:*NODEBUGIO)")}, {}},
      {"second value of an OPTION pair", {h("OPTION(*SECLVL:*NOSECLVL)")}, {"RNF1331@1:22"}},
      {"DATEDIT word too short", {h("DATEDIT(*MD)")}, {"RNF1008@1:15"}},
      {"DATEDIT in lower case with a separator", {h("DATEDIT(*dmy.)")}, {}},
      {"DATEDIT of a date format that is no edit order", {h("DATEDIT(*ISO)")}, {"RNF1008@1:15"}},
      {"DATEDIT of a six-character text", {h("DATEDIT(*DMY..)")}, {"RNF1008@1:15"}},
      {"CURSYM of a reserved character", {h("CURSYM('C')")}, {"RNF1009@1:14"}},
      {"CURSYM of two characters", {h("CURSYM('$$')")}, {"RNF1009@1:14"}},
      {"COPYNEST of 0", {h("COPYNEST(0)")}, {"RNF1309@1:16"}},
      {"COPYNEST of 4000", {h("COPYNEST(4000)")}, {"RNF1309@1:16"}},
      {"CCSID *GRAPH twice", {h("CCSID(*GRAPH:*IGNORE)"), h("CCSID(*GRAPH:*IGNORE)")}, {"RNF1013@2:13"}},
      {"CCSID *GRAPH:*SRC", {h("CCSID(*GRAPH:*SRC)")}, {"RNF1017@1:20"}},
      {"CCSID *UCS2:0", {h("CCSID(*UCS2:0)")}, {"RNF1015@1:19"}},
      {"CCSID *GRAPH and *UCS2 of their own kinds", {h("CCSID(*GRAPH:835) CCSID(*UCS2:13488)")}, {}},
      {"CCSID *GRAPH of a single-byte CCSID", {h("CCSID(*GRAPH:37)")}, {"RNF1014@1:20"}},
      {"CCSID *UCS2 of a graphic CCSID", {h("CCSID(*UCS2:835)")}, {"RNF1015@1:19"}},
      {"TEXT(*BLANKS) is refused", {h("TEXT(*BLANKS)")}, {"RNF1339@1:12"}},
      {"TEXT(*BLANK) is accepted", {h("TEXT(*BLANK)")}, {}},
      {"a keyword twice in one statement", {h("DATFMT(*ISO) DATFMT(*YMD)")}, {"RNF1302@1:20"}},
      {"a keyword on two statements", {h("DATFMT(*ISO)"), h("DATFMT(*YMD)")}, {}},
      {"date format with a wrong separator", {h("DATFMT(*ISO.)")}, {"RNF0613@1:14"}},
      {"date format of the century group", {h("DATFMT(*CYMD)")}, {"RNF0617@1:14"}},
      {"date format without separators", {h("DATFMT(*ISO0)")}, {"RNF0619@1:14"}},
      {"time format that is a date format", {h("TIMFMT(*MDY)")}, {"RNF0614@1:14"}},
      {"no control keyword", {h("NOSUCH(1)")}, {"RNF1301@1:7"}},
      {"DFTNAME not a name", {h("DFTNAME(1ABC)")}, {"RNF1257@1:15"}},
  };
  // The whole message list is compared, so an additional message fails a case just as a missing
  // one does.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

// The pair keywords refuse a second value of a pair with a text that names
// their own keyword and values.
TEST(ControlKeywords, PairKeywordsReportTheirOwnValues) {
  struct pair_case {
    const char* statement;
    const char* brief;
    const char* keyword;
    const char* value;
  } const cases[] = {
      {"CVTOPT(*DATETIME:*NODATETIME)", "RNF1312@1:24", "CVTOPT", "*DATETIME"},
      {"FIXNBR(*ZONED:*NOZONED)", "RNF1319@1:21", "FIXNBR", "*ZONED"},
      {"OPTION(*XREF:*NOXREF)", "RNF1331@1:20", "OPTION", "*XREF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto run = verify_lines({h(c.statement)});
    // This has to be an ASSERT: the checks below index messages[0], which exists only if the run
    // gave its one expected message.
    ASSERT_EQ(run.brief(), briefs{c.brief});
    EXPECT_NE(run.messages[0].text.find(c.keyword), std::string::npos) << run.messages[0].text;
    EXPECT_NE(run.messages[0].text.find(c.value), std::string::npos) << run.messages[0].text;
  }
}

TEST(ControlKeywords, DateAndTimeFormatsGovernTheLiteralsThatFollow) {
  const control_case cases[] = {
      {"*MDY accepts its own form", {h("DATFMT(*MDY)"), d_inz("D1", "D", "D'12/31/99'")}, {}},
      {"*MDY refuses an ISO text", {h("DATFMT(*MDY)"), d_inz("D1", "D", "D'2000-01-01'")}, {"RNF0305@2:48"}},
      {"*MDY- takes its separator", {h("DATFMT(*MDY-)"), d_inz("D1", "D", "D'12-31-99'")}, {}},
      {"*HMS: takes its separator", {h("TIMFMT(*HMS:)"), d_inz("T1", "T", "T'13:45:00'")}, {}},
      {"without a control statement *ISO", {d_inz("D1", "D", "D'12/31/99'")}, {"RNF0305@1:48"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

TEST(ControlKeywords, CopyNestingLimitComesFromCopynest) {
  const std::string copy = cols({{7, "/COPY NEST"}});
  const auto outcome = verify_lines({h("COPYNEST(1)"), copy}, {{"NEST.rpgle", {copy}}});
  EXPECT_EQ(outcome.brief(), (briefs{"RNF0276@2/1:6"}));
}

TEST(ControlKeywords, DefaultControlSpecificationIsReadOnlyWithoutControlStatements) {
  testsupport::UserDirs dirs("rpgcontrol");
  const auto ini = dirs.path() / "ini";
  std::filesystem::create_directories(ini);
  {
    // The inner block closes the stream, and so writes the file out, before a verify run reads it.
    // Later blocks open the same path again, which replaces the former content.
    std::ofstream out(ini / "ILEHSPEC.IRP");
    out << "\n" << h("DATFMT(*YMD)") << "\n";
  }
  // The variable must be set before the first verify run below, since it is what leads the run to
  // the ILEHSPEC.IRP written here.
  testsupport::ScopedEnv env("MERROWINIDIR", ini.string());
  // The source's own definitions follow the default's date format.
  EXPECT_EQ(verify_lines({d_inz("D1", "D", "D'99/12/31'")}).brief(), briefs{});
  // A control statement of the source: the default file is not read.
  EXPECT_EQ(verify_lines({h("OPTION(*SRCSTMT)"), d_inz("D1", "D", "D'99/12/31'")}).brief(),
            (briefs{"RNF0305@2:48"}));
  // Faults of the default file are reported against it as a source of its own.
  {
    std::ofstream out(ini / "ILEHSPEC.IRP");
    out << h("CURSYM('C')") << "\n";
  }
  // The literal is in *ISO form because the file now sets no date format. The fault in the file is
  // therefore the only message to expect.
  const auto outcome = verify_lines({d_inz("D1", "D", "D'2024-02-29'")});
  EXPECT_EQ(outcome.brief(), (briefs{"RNF1009@2/1:14"}));
  EXPECT_NE(outcome.events.find("ILEHSPEC.IRP"), std::string::npos);
  // The file's lines are one control statement: a keyword of an earlier
  // line is a repeat, and the lines are listed as records of the file.
  {
    std::ofstream out(ini / "ILEHSPEC.IRP");
    out << h("DATFMT(*YMD)") << "\n" << h("TIMFMT(*HMS)") << "\n" << h("DATFMT(*DMY)") << "\n";
  }
  EXPECT_EQ(verify_lines({d_inz("D1", "D", "D'99/12/31'")}).brief(), (briefs{"RNF1302@2/3:7"}));
}

TEST(ControlKeywords, TheDefaultFileIsFramedInTheListingAsTheDefaultsDataArea) {
  testsupport::UserDirs dirs("rpgcontrol");
  const auto ini = dirs.path() / "ini";
  std::filesystem::create_directories(ini);
  {
    std::ofstream out(ini / "ILEHSPEC.IRP");
    out << h("DATFMT(*YMD)") << "\n";
  }
  testsupport::ScopedEnv env("MERROWINIDIR", ini.string());
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {d_inz("D1", "D", "D'99/12/31'")});
  const std::vector<std::string> rows = d.listing("main.rpgle");
  // The row count serves as the mark for not found. The ASSERT below then stops the test before
  // any row is indexed, and its + 3 also covers the furthest row looked at.
  std::size_t at = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find("DTAARA . . . . . . . . . . :") == 11) at = i;
  ASSERT_LT(at + 3, rows.size()) << ::testing::PrintToString(rows);
  const std::string path = (ini / "ILEHSPEC.IRP").string();
  EXPECT_EQ(rows[at].substr(41, path.size()), path.substr(0, 61));
  EXPECT_EQ(rows[at - 1].substr(9, 3), "*--");
  EXPECT_EQ(rows[at + 1].substr(9, 3), "*--");
  EXPECT_EQ(rows[at].substr(121, 4), "   1");  // the defaults file's source id
  // The ampersand is not part of the line written to the file; the listing row shows it directly
  // before the H of column 6.
  EXPECT_EQ(rows[at + 3].substr(7, 14), "&HDATFMT(*YMD)") << ::testing::PrintToString(rows);  // then the file's record
}

// A default file whose lines are blank from column 6 on holds no keyword:
// it is no source of the run, neither in the events file nor in the listing.
TEST(ControlKeywords, ADefaultFileOfWhiteSpaceOnlyIsNoSource) {
  testsupport::UserDirs dirs("rpgcontrol");
  const auto ini = dirs.path() / "ini";
  std::filesystem::create_directories(ini);
  testsupport::ScopedEnv env("MERROWINIDIR", ini.string());
  // The first text has lines of blanks only, of 80 and 40 characters. The second mixes in a tab, a
  // carriage return and a form feed, which must count as white space as well.
  const std::string texts[] = {std::string(80, ' ') + "\n" + std::string(40, ' ') + "\n",
                               "        \t   \r\n     \f   \n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    {
      // Binary mode keeps the bytes as given. In text mode Windows would turn each line feed into
      // a pair and so change the \r\n under test.
      std::ofstream out(ini / "ILEHSPEC.IRP", std::ios::binary);
      out << text;
    }
    const auto outcome = verify_lines({d_inz("D1", "D", "D'2024-02-29'")});
    // No message also means that the *ISO literal was accepted, so the blank file left the date
    // format at its default.
    EXPECT_EQ(outcome.brief(), briefs{});
    EXPECT_EQ(outcome.events.find("ILEHSPEC.IRP"), std::string::npos) << outcome.events;
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {d_inz("D1", "D", "D'2024-02-29'")});
    for (const std::string& row : d.listing("main.rpgle"))
      EXPECT_EQ(row.find("DTAARA . . ."), std::string::npos) << row;
  }
}

TEST(ControlKeywords, CommandKeywordsGetTheFramedNoteBeforeTheOptionsAreListedAgain) {
  rpgtest::fixture_dir d;
  d.write("main.rpgle", {h("DFTACTGRP(*NO)"), d_inz("D1", "D", "D'2024-02-29'")});
  const std::vector<std::string> rows = d.listing("main.rpgle");
  // As the text must start at index 11, behind the frame's star and a blank, a row that merely
  // mentions it elsewhere is not taken. The row count again stands for not found.
  std::size_t at = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find("The keywords of the control specification override") == 11) at = i;
  ASSERT_LT(at + 2, rows.size()) << ::testing::PrintToString(rows);
  // The border is 9 + 1 + 68 + 1 = 79 characters long. This is why whole borders are compared over
  // 79 characters and the right edge of a text row is looked up at index 78.
  const std::string border = std::string(9, ' ') + "*" + std::string(68, '-') + "*";
  EXPECT_EQ(rows[at - 1].substr(0, 79), border);
  EXPECT_EQ(rows[at].substr(9, 2), "* ");
  EXPECT_EQ(rows[at].substr(78, 1), "*");
  // The text is wider than the frame: its end follows on the next line.
  EXPECT_EQ(rows[at + 1].substr(9, 30), "* the verify request.         ");
  EXPECT_EQ(rows[at + 1].substr(78, 1), "*");
  EXPECT_EQ(rows[at + 2].substr(0, 79), border);
  // Without such a keyword there is no note.
  d.write("main.rpgle", {h("DATFMT(*ISO)"), d_inz("D1", "D", "D'2024-02-29'")});
  for (const std::string& row : d.listing("main.rpgle"))
    EXPECT_EQ(row.find("The keywords of the control specification override"), std::string::npos);
}

}  // namespace

}  // namespace control_test
