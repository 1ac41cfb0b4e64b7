// The source reader through the real entry: specification order, the end of
// the statements, comments, embedded SQL, free-form blocks, long lines and
// the encodings of local files.
#include <gtest/gtest.h>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace reader_test {
namespace {

using rpgtest::cols;
using rpgtest::verify_lines;
using rpgtest::briefs;
using rpgtest::lines;

const std::string& kCalc = rpgtest::kCalcLine;
const std::string& kDef = rpgtest::kDefinitionLine;
const std::string kFile = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}});
const std::string kCtl = cols({{6, "H"}, {8, "DFTACTGRP(*NO)"}});

struct reader_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(SourceReader, ClassifiesLinesAndChecksSpecificationOrder) {
  const std::string long_def = kDef + std::string(80 - kDef.size(), ' ') + std::string(120, 'x');
  const reader_case cases[] = {
      {"control, file, definition, calculation in order", {kCtl, kFile, kDef, kCalc}, {}},
      {"lower-case type letters", {cols({{6, "h"}, {8, "OPTION(*NODEBUGIO)"}}), cols({{6, "d"}, {7, "X"}, {24, "S"}, {39, "1"}, {40, "A"}})}, {}},
      {"file after definition", {kCtl, kDef, kFile}, {"RNF0257@3:6"}},
      {"definition after calculation", {kCalc, kDef, kDef}, {"RNF0257@2:6", "RNF0257@3:6"}},
      {"unknown type letter", {kCtl, cols({{6, "X"}, {7, "junk"}})}, {"RNF0257@2:6"}},
      {"comments of every form", {cols({{6, "C"}, {7, "*"}, {9, "a comment"}}), cols({{7, "*"}, {8, "comment"}}),
                                   cols({{8, "// comment"}}), "", cols({{1, "00100"}}), kCalc}, {}},
      {"// in columns 1-5 is no comment", {kCalc, "//   D x"}, {"RNF0257@2:6"}},
      {"embedded SQL", {kCalc, cols({{6, "C/EXEC SQL"}}), cols({{6, "C+"}, {9, "SELECT 1 INTO :X FROM SYSIBM/SYSDUMMY1"}}),
                         cols({{6, "C/END-EXEC"}})}, {}},
      {"embedded SQL continued without the C", {kCalc, cols({{6, "C/EXEC SQL"}}), cols({{7, "+ PREPARE S FROM :X"}}),
                         cols({{6, "C/END-EXEC"}})}, {}},
      {"**CTDATA ends the statements in any case", {kCalc, "**ctdata arr", kDef}, {"RNF8257@2:1"}},
      {"** and a blank ends the statements", {kCalc, "** ", kFile}, {"RNF8044@2:1"}},
      {"**X does not end the statements", {kCalc, "**X", kDef}, {"RNF0257@3:6"}},
      {"an overlong line is cut, the next line follows", {long_def, kFile}, {"RNF0257@2:6"}},
      {"free-form block", {cols({{7, "/FREE"}}), cols({{9, "// a comment"}}), cols({{9, "*inlr = *on;"}}),
                            cols({{7, "/END-FREE"}}), kCalc}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

TEST(SourceReader, ProcedurePartAllowsDefinitionsAndCalculationsOnlyInsideAProcedure) {
  const lines source = {
      kCtl,
      cols({{6, "D"}, {7, "Proc1"}, {24, "PR"}}),
      cols({{6, "D"}, {7, "Proc2"}, {24, "PR"}}),
      kCalc,
      cols({{6, "P"}, {7, "Proc1"}, {24, "B"}}),
      kDef,
      kCalc,
      kDef,  // 8: definition after calculation in the procedure
      cols({{6, "P"}, {7, "Proc1"}, {24, "E"}}),
      kCalc,  // 10: between procedures
      cols({{6, "I"}, {7, "CUSTREC"}}),  // 11: no input specification in the procedure part
      cols({{6, "P"}, {7, "Proc2"}, {24, "B"}}),
      kDef,
      cols({{6, "P"}, {24, "E"}}),
  };
  EXPECT_EQ(verify_lines(source).brief(), (briefs{"RNF0256@8:6", "RNF0256@10:6", "RNF0258@11:6"}));
}

TEST(SourceReader, ReadsCrLfLinesAByteOrderMarkAndSingleByteUtf8) {
  // With the mark, CR LF line ends and a two-byte UTF-8 letter all counted
  // as one column, the name check below reports exactly one column (an
  // accented letter is no name character; national ones such as Ü are).
  rpgtest::fixture_dir dir;
  {
    std::ofstream out(dir.path() / "bom.rpgle", std::ios::binary);
    out << "\xEF\xBB\xBF" << kCtl << "\r\n" << kDef << "\r\n" << kFile << "\r\n"
        << "      /DEFINE \xC3\xA9" << "\r\n";
  }
  const auto outcome = dir.verify("bom.rpgle");
  ASSERT_EQ(outcome.brief(), (briefs{"RNF0257@3:6", "RNF0704@4:15"}));
  EXPECT_EQ(outcome.messages[1].end_column, 15);
}

}  // namespace

namespace {

TEST(DefinitionKeywords, LiteralsInTheKeywordAreaAndItsContinuationsAreChecked) {
  const lines source = {
      cols({{6, "D"}, {7, "Start"}, {24, "S"}, {40, "D"}, {44, "INZ(D'2001-02-29')"}}),
      cols({{6, "D"}, {7, "Mask"}, {24, "S"}, {39, "2A"}, {44, "INZ(X'1G')"}}),
      cols({{6, "D"}, {7, "Names"}, {24, "S"}, {38, "10A"}, {44, "DIM(3)"}}),
      cols({{7, "*"}, {9, "a comment between a definition and its continuation"}}),
      cols({{6, "D"}, {44, "CTDATA INZ(X'F')"}}),
      cols({{6, "D"}, {7, "Big"}, {24, "S"}, {39, "8F"}, {44, "INZ(1.8E+308)"}}),
      cols({{6, "D"}, {7, "Stamp"}, {24, "S"}, {40, "Z"}, {44, "INZ(Z'2024-02-29-12.00.00.000000')"}}),
      cols({{6, "D"}, {7, "Fmt"}, {24, "S"}, {40, "D"}, {44, "DATFMT(*MDY-) INZ(*HIVAL)"}}),
  };
  const auto outcome = verify_lines(source);
  // INZ may not stand with CTDATA given before it.
  EXPECT_EQ(outcome.brief(),
            (briefs{"RNF0305@1:48", "RNF0303@2:51", "RNF3349@5:51", "RNF0302@5:58", "RNF0308@6:48", "RNF8043@3:1"}));
}

// A literal goes on on the next line of its statement: in /FREE also onto a
// line that begins with "/" (a path, not a directive), and from one control
// line onto the next; a directive line still cuts it.
TEST(SourceReader, ContinuedLiteralsOnFreeFormAndControlLines) {
  const std::string url = cols({{6, "D"}, {7, "Url"}, {24, "S"}, {38, "50A"}});
  const reader_case cases[] = {
      {"a free-form literal continued onto a line beginning with /",
       {url, "      /FREE", "        Url = '/BNKHKB2E/Tx/TransferRLY+", "               /Requests/Record/Internal';",
        "        dsply Url;", "        *inlr = *on;", "      /END-FREE"},
       {}},
      {"a free-form literal cut by a directive",
       {url, "      /FREE", "        Url = '/BNKHKB2E/Tx/TransferRLY+", "      /EJECT", "        Requests';",
        "        dsply Url;", "        *inlr = *on;", "      /END-FREE"},
       {"RNF0956@5:7"}},
      {"definition keywords continued over a directive line",
       {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {39, "5"}, {40, "A"}, {44, "DIM(10)"}}), "      /EJECT",
        cols({{6, "D"}, {44, "INZ('ABCDE')"}}), kCalc},
       {"RNF0956@3:7"}},
      {"definition keywords continued over a comment line",
       {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {39, "5"}, {40, "A"}, {44, "DIM(10)"}}), "      * a note",
        cols({{6, "D"}, {44, "INZ('ABCDE')"}}), kCalc},
       {}},
      {"a directive between two definitions",
       {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {39, "5"}, {40, "A"}, {44, "DIM(10)"}}), "      /EJECT",
        cols({{6, "D"}, {7, "Two"}, {24, "S"}, {39, "5"}, {40, "A"}}), kCalc},
       {}},
      {"a control keyword's literal continued on the next control line",
       {"     h copyright('Copyright (c) 2016 Somebody Anywhere +", "     hTrademarks owned by their owners')",
        "     h DFTACTGRP(*NO)", kCalc},
       {}},
      {"a control literal without its continuation",
       {"     h copyright('Copyright (c) 2016 Somebody Anywhere", "     h DFTACTGRP(*NO)", kCalc},
       {"RNF0267@1:80", "RNF0616@1:80"}},
  };
  for (const reader_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = verify_lines(c.source);
    EXPECT_EQ(run.brief(), c.expected) << run.events;
  }
}

// Sources kept in UTF-8 from the host's national code pages carry the
// characters at the code points of @ $ # there: they are name characters in
// definitions, fixed and free-form calculations.
TEST(SourceReader, NationalCharactersOfUtf8SourcesAreNameCharacters) {
  // Built with one-byte stand-ins so that the columns are the characters'.
  auto national = [](std::string line) {
    const std::pair<char, const char*> marks[] = {{'~', "\xC2\xA3"}, {'{', "\xC3\x84"}, {'}', "\xC2\xA7"},
                                                  {'^', "\xC3\x98"}, {'|', "\xC2\xA5"}};
    std::string out;
    for (const char ch : line) {
      const char* utf8 = nullptr;
      for (const auto& [mark, text] : marks)
        if (ch == mark) utf8 = text;
      out += utf8 ? std::string(utf8) : std::string(1, ch);
    }
    return out;
  };
  const lines source = {
      national(cols({{6, "D"}, {7, "~DBG_Str"}, {24, "S"}, {38, "10A"}})),
      national(cols({{6, "D"}, {7, "{ndr}"}, {24, "S"}, {39, "5P"}, {42, "0"}})),
      national(cols({{6, "D"}, {7, "^ld|"}, {24, "DS"}})),
      national(cols({{6, "D"}, {8, "^Code"}, {39, "3A"}})),
      national(rpgtest::calc("EVAL", "", "~DBG_Str = ^Code")),
      national(rpgtest::calc("ADD", "", "1", "{ndr}")),
      national(rpgtest::calc("DSPLY", "~DBG_Str")),
      "      /FREE",
      national("        ~DBG_Str = %char({ndr}) + ^ld|;"),
      "      /END-FREE",
      kCalc,
  };
  const auto run = verify_lines(source);
  EXPECT_EQ(run.brief(), briefs{}) << run.events;
}

}  // namespace

}  // namespace reader_test
