// The parameter handlers of the printer keywords: numbers, value lists,
// DFT, DRAWER, FONT, CHRSIZ, DFNLIN, BARCODE and DFNCHR, each on a small
// statement at the level where the keyword belongs.
#include "dds/ddsverify/kwdhandlers.h"
#include "dds/printscan/tests/printscanfixture.h"

namespace {

// Where a keyword is written.
enum class On { Record, NamedField, DateField, Constant };

std::vector<std::string> statementsFor(On on, const std::string& keywords, const std::string& more = "") {
  std::vector<std::string> lines{recordLine("REC1")};
  switch (on) {
    case On::Record: lines[0] = recordLine("REC1", keywords); break;
    case On::NamedField: lines.push_back(fieldLine("F1", "9", "1", "1", keywords)); break;
    case On::DateField: lines.push_back(fieldLine("F1", "", "1", "1", keywords, "L")); break;
    case On::Constant: lines.push_back(prt({{39, "  1"}, {42, "  1"}, {45, "'AB' " + keywords}})); break;
  }
  if (!more.empty()) lines.push_back(keywordLine(more));
  return lines;
}

struct HandlerCase {
  const char* what;
  On on;
  std::string keywords;
  std::string continued;           // a second statement continuing the area
  std::vector<unsigned long> ids;  // diagnostics in order
  int parms;                       // parameter nodes of the keyword
  uint8_t flags;                   // in error / recoverable of the keyword
};

class PrinterHandlers : public PrinterScan {
 protected:
  // The keyword under test: the last keyword of the statement's owner.
  ND_Keyword* keywordUnderTest(On on) {
    ND_Keyword* chain = nullptr;
    if (on == On::Record) {
      chain = record(0) ? record(0)->recKeywords : nullptr;
    } else {
      ND_Field* f = field(0, 0);
      chain = f ? f->fieldKeywords : nullptr;
      if (on == On::Constant && chain) chain = chain->next;  // after the DFT literal
    }
    return chain;
  }
  static int parmCount(const ND_Keyword* k) {
    int n = 0;
    for (const ND_Parm* p = k ? k->firstParm : nullptr; p; p = p->next) ++n;
    return n;
  }
  void run(const HandlerCase& c) {
    SCOPED_TRACE(c.what);
    restart();
    scan(statementsFor(c.on, c.keywords, c.continued));
    EXPECT_EQ(ids(), c.ids);
    ND_Keyword* k = keywordUnderTest(c.on);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(parmCount(k), c.parms);
    EXPECT_EQ(k->nodeFlags & (ND_IN_ERROR | ND_KEPT), c.flags);
  }
};

constexpr uint8_t kOk = 0;
constexpr uint8_t kHard = ND_IN_ERROR;
constexpr uint8_t kKept = ND_IN_ERROR | ND_KEPT;

TEST_F(PrinterHandlers, NumbersAndValueLists) {
  const HandlerCase cases[] = {
      {"CPI(15)", On::Record, "CPI(15)", "", {}, 1, kOk},
      {"CPI without a list", On::Record, "CPI", "", {7498}, 0, kHard},
      {"CPI with an empty list", On::Record, "CPI()", "", {7520, 7512, 7498}, 0, kHard},
      {"DATSEP('/') takes the quoted separator", On::DateField, "DATSEP('/')", "", {}, 1, kOk},
      {"DATSEP(X) is no separator", On::DateField, "DATSEP(X)", "", {7494, 7520}, 0, kHard},
      {"DATFMT given a number", On::DateField, "DATFMT(12)", "", {7510, 7520}, 0, kHard},
      {"DATE(*SYS *SYS) repeats a value", On::Constant, "DATE(*SYS *SYS)", "", {7518, 7520}, 1, kHard},
      {"DATE(*SYS *Y) on a constant", On::Constant, "DATE(*SYS *Y)", "", {}, 2, kOk},
      {"PRTQLTY(*NLQ) at record level", On::Record, "PRTQLTY(*NLQ)", "", {}, 1, kOk},
      {"DRAWER(*E1)", On::Record, "DRAWER(*E1)", "", {}, 1, kOk},
      {"DRAWER(2)", On::Record, "DRAWER(2)", "", {}, 1, kOk},
      {"DFT on a named field is left to the field check", On::NamedField, "DFT('AB')", "", {7554}, 1, kKept},
  };
  for (const HandlerCase& c : cases) run(c);
}

TEST_F(PrinterHandlers, CharacterSizeAndFont) {
  const HandlerCase cases[] = {
      {"CHRSIZ(1): a first value of 1 is enough", On::Record, "CHRSIZ(1)", "", {}, 1, kOk},
      {"CHRSIZ(3) needs the second value", On::Record, "CHRSIZ(3)", "", {7498}, 1, kHard},
      {"CHRSIZ(3 2.5)", On::Record, "CHRSIZ(3 2.5)", "", {}, 2, kOk},
      {"FONT(011 (*POINTSIZE 10))", On::Record, "FONT(011 (*POINTSIZE 10))", "", {}, 2, kOk},
      {"FONT(011 *POINTSIZE) without parentheses",
       On::Record,
       "FONT(011 *POINTSIZE)",
       "",
       {7556, 7520},
       1,
       kHard},
      {"FONT(011 (10)) without the value name", On::Record, "FONT(011 (10))", "", {8144, 7520}, 1, kHard},
      {"FONT(*VECTOR)", On::Record, "FONT(*VECTOR)", "", {}, 1, kOk},
  };
  for (const HandlerCase& c : cases) run(c);
  // The second FONT value is the point size, read as a decimal value.
  restart();
  scan(statementsFor(On::Record, "FONT(011 (*POINTSIZE 10))"));
  ND_Keyword* font = keywordUnderTest(On::Record);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->firstParm, nullptr);
  ASSERT_NE(font->firstParm->next, nullptr);
  EXPECT_EQ(font->firstParm->next->parmType, 80);
}

TEST_F(PrinterHandlers, LinesOnThePage) {
  // The fixture's page is 66 lines by 132 positions.
  const HandlerCase cases[] = {
      {"a vertical line within the page", On::Record, "DFNLIN(*VRT 10 5 20)", "", {}, 4, kOk},
      {"a vertical line longer than a page can be",
       On::Record,
       "DFNLIN(*VRT 10 5 250)",
       "",
       {7868, 7556, 7520},
       4,
       kHard},
      {"a horizontal line longer than a page can be",
       On::Record,
       "DFNLIN(*HRZ 1 300 80)",
       "",
       {7868, 7868, 7556, 7520},
       4,
       kHard},
      {"a vertical line past the page end is reported and kept",
       On::Record,
       "DFNLIN(*VRT 60 5 10)",
       "",
       {7842},
       4,
       kOk},
      {"the direction must be *HRZ or *VRT", On::Record, "DFNLIN(10 5 1 20)", "", {7510, 7520}, 0, kHard},
  };
  for (const HandlerCase& c : cases) run(c);
}

TEST_F(PrinterHandlers, BarCodes) {
  const HandlerCase cases[] = {
      {"CODE3OF9 with *AST", On::NamedField, "BARCODE(CODE3OF9 2 *AST)", "", {}, 3, kOk},
      {"*AST without CODE3OF9", On::NamedField, "BARCODE(UPCA 2 *AST)", "", {8105, 7520}, 2, kHard},
      {"*NOAST without CODE3OF9 is only reported",
       On::NamedField,
       "BARCODE(CODE128 2 *NOAST)",
       "",
       {8106},
       3,
       kOk},
      {"*HRZ and *VRT conflict", On::NamedField, "BARCODE(UPCA 2 *HRZ *VRT)", "", {8112, 7520}, 3, kHard},
      {"an option in the place of the type", On::NamedField, "BARCODE(*HRZ)", "", {7494, 7520}, 0, kHard},
      {"an option given twice", On::NamedField, "BARCODE(UPCA 2 *HRI *HRI)", "", {7518, 7520}, 3, kHard},
      {"width in parentheses", On::NamedField, "BARCODE(CODE128 2 (*WIDTH .02))", "", {}, 3, kOk},
      {"a parenthesized value that is no width or ratio",
       On::NamedField,
       "BARCODE(CODE128 2 (*HRZ))",
       "",
       {8144, 7520},
       2,
       kHard},
  };
  for (const HandlerCase& c : cases) run(c);
}

TEST_F(PrinterHandlers, DefinedCharacters) {
  const std::string definition = "X'000000000000000000'";
  const HandlerCase cases[] = {
      {"one complete pair", On::Record, "DFNCHR(X'C1' +", definition + ")", {}, 2, kOk},
      {"a code without its definition", On::Record, "DFNCHR(X'C1')", "", {5204, 7520, 7498}, 0, kHard},
      {"two codes in a row keep the second pair",
       On::Record,
       "DFNCHR(X'C1' X'C2' +",
       definition + ")",
       {5204, 7520},
       2,
       kKept},
      {"character code 00", On::Record, "DFNCHR(X'00' +", definition + ")", {7494, 7520}, 0, kHard},
      {"a code of three digits", On::Record, "DFNCHR(X'C12' +", definition + ")", {5202, 7520}, 0, kHard},
      {"a definition first", On::Record, "DFNCHR(" + definition + ")", "", {5206, 7520, 7498}, 0, kHard},
  };
  for (const HandlerCase& c : cases) run(c);
  // Only the complete pair stays in the chain.
  restart();
  scan(statementsFor(On::Record, "DFNCHR(X'C1' X'C2' +", definition + ")"));
  ND_Keyword* k = keywordUnderTest(On::Record);
  ASSERT_NE(k, nullptr);
  ASSERT_NE(k->firstParm, nullptr);
  EXPECT_STREQ(k->firstParm->parmValue.text, "X'C2'");
}

}  // namespace
