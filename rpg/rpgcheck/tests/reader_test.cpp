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
  // as one column, the name check below reports exactly one column.
  rpgtest::fixture_dir dir;
  {
    std::ofstream out(dir.path() / "bom.rpgle", std::ios::binary);
    out << "\xEF\xBB\xBF" << kCtl << "\r\n" << kDef << "\r\n" << kFile << "\r\n"
        << "      /DEFINE \xC3\x9C" << "\r\n";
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

}  // namespace

}  // namespace reader_test
