// The keyword area of printer statements: implicit DFT literals, level,
// field-kind and usage checks, option indicators on keywords, unknown and
// foreign keywords, the spacing keywords' links and the end-of-list
// handling of the keyword-area scanner.
#include <cstring>

#include "dds/ddsverify/kwdhandlers.h"
#include "dds/printscan/tests/printscanfixture.h"

namespace {

struct AreaCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<Reported> expected;
};

TEST_F(PrinterScan, KeywordAreaFindings) {
  const std::string rec = recordLine("REC1");
  const std::string named = fieldLine("F1", "5", "1", "1");
  const AreaCase cases[] = {
      {"COLOR(WHT) is refused on a printer",
       {rec, fieldLine("F1", "5", "1", "1", "COLOR(WHT)")},
       {{8027, 50, 1, 2}, {7520, 44, 1, 2}}},
      {"COLOR(RED) is accepted", {rec, fieldLine("F1", "5", "1", "1", "COLOR(RED)")}, {}},
      {"SPACEA is not a file-level keyword", {keywordLine("SKIPB(3) SPACEA(1)"), rec}, {{7486, 53, 1, 1}}},
      {"a keyword name not in the printer table",
       {rec, fieldLine("F1", "5", "1", "1", "FOO(1)")},
       {{7484, 44, 1, 2}}},
      {"a keyword name longer than 10 characters",
       {rec, fieldLine("F1", "5", "1", "1", "UNDERLINEDX")},
       {{7482, 44, 1, 2}}},
      {"keywords of other devices are taken as they stand", {recordLine("REC1", "BOX(1 1 2 2 *NARROW)")}, {}},
      {"option indicators on a keyword that does not allow them",
       {rec, named, keywordLine("TEXT('X')", " 01")},
       {{7488, 44, 1, 3}, {7428, 6, 10, 3}}},
      {"option indicators conditioning nothing at the end of the source",
       {rec, named, keywordLine("", " 01")},
       {{7428, 6, 10, 3}}},
      {"the same in a file with INDARA",
       {keywordLine("INDARA"), rec, named, keywordLine("", " 01")},
       {{5208, 6, 10, 4}}},
      {"DLTEDT on a named field that refers to nothing",
       {rec, fieldLine("F1", "5", "1", "1", "DLTEDT")},
       {{7593, 44, 1, 2}}},
      {"DLTEDT on a field of type O",
       {rec, fieldLine("F1", "5", "1", "1", "DLTEDT", "O")},
       {{7554, 44, 1, 2}}},
      {"REFFLD on a field that refers to nothing",
       {rec, fieldLine("F1", "5", "1", "1", "REFFLD(FLDX)")},
       {{7593, 44, 1, 2}}},
      {"a field-only keyword at record level", {recordLine("REC1", "SKIPB(1) DATE")}, {{7486, 53, 1, 1}}},
      {"a constant-only keyword on a named field",
       {rec, fieldLine("F1", "5", "1", "1", "PAGNBR")},
       {{7554, 44, 1, 2}}},
      {"a named-field keyword on a constant",
       {rec, prt({{39, "  1"}, {42, "  1"}, {45, "'X' DLTEDT"}})},
       {{7552, 48, 1, 2}}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    scan(c.lines);
    EXPECT_EQ(reported(), c.expected);
  }
}

TEST_F(PrinterScan, LiteralsOfAConstantBecomeItsDefaultValue) {
  struct Case {
    const char* literal;
    ParmType syntax;
  };
  const Case cases[] = {{"'TOTAL'", CHAR_PAR}, {"X'C1C2'", HEX_PAR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    restart();
    scan({recordLine("REC1"), prt({{39, "  1"}, {42, "  1"}, {45, c.literal}})});
    EXPECT_EQ(reported(), std::vector<Reported>{});
    const ND_Field* constant = field(0, 0);
    ASSERT_NE(constant, nullptr);
    const ND_Keyword* dft = constant->fieldKeywords;
    ASSERT_NE(dft, nullptr);
    EXPECT_EQ(dft->token, TK_PRTF_DFT);
    EXPECT_EQ(dft->column, 44);
    EXPECT_EQ(dft->nodeFlags & ND_IN_ERROR, 0);
    ASSERT_NE(dft->firstParm, nullptr);
    EXPECT_EQ(dft->firstParm->parmForm, c.syntax);
    EXPECT_STREQ(dft->firstParm->parmValue.text, c.literal);
  }
}

TEST_F(PrinterScan, SpacingKeywordsAreLinkedToTheirOwners) {
  scan({keywordLine("SKIPB(2)"), recordLine("REC1", "SKIPA(3) SKIPB(4)"), keywordLine("SPACEA(1) SPACEB(2)"),
        fieldLine("F1", "5", "", "1", "SKIPA(5) SKIPB(6)"), keywordLine("SPACEA(2) SPACEB(3)")});
  EXPECT_EQ(reported(), std::vector<Reported>{});
  ND_Record* r = record(0);
  ND_Field* f = field(0, 0);
  ASSERT_NE(f, nullptr);
  const struct {
    const char* what;
    ND_Keyword* link;
    ND_Keyword* expected;
  } links[] = {
      {"file SKIPB", file_->skipB, keyword(file_->fileKeywords, 0)},
      {"record SKIPA", r->recSkipAfter, keyword(r->recKeywords, 0)},
      {"record SKIPB", r->recSkipBefore, keyword(r->recKeywords, 1)},
      {"record SPACEA", r->recSpaceAfter, keyword(r->recKeywords, 2)},
      {"record SPACEB", r->recSpaceBefore, keyword(r->recKeywords, 3)},
      {"field SKIPA", f->skipA, keyword(f->fieldKeywords, 0)},
      {"field SKIPB", f->skipB, keyword(f->fieldKeywords, 1)},
      {"field SPACEA", f->spaceA, keyword(f->fieldKeywords, 2)},
      {"field SPACEB", f->spaceB, keyword(f->fieldKeywords, 3)},
  };
  for (const auto& l : links) {
    SCOPED_TRACE(l.what);
    ASSERT_NE(l.expected, nullptr);
    EXPECT_EQ(l.link, l.expected);
  }
  EXPECT_EQ(keyword(r->recKeywords, 2)->firstParm->parmValue.num16, 1);
}

TEST_F(PrinterScan, RefusedSpacingValueIsNotLinked) {
  scan({recordLine("REC1", "SKIPB(0)")});
  ASSERT_NE(record(0), nullptr);
  ND_Keyword* skipb = record(0)->recKeywords;
  ASSERT_NE(skipb, nullptr);
  EXPECT_EQ(record(0)->recSkipBefore, nullptr);
  EXPECT_EQ(skipb->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR);
  EXPECT_FALSE(reported().empty());
}

TEST_F(PrinterScan, UnknownAndForeignKeywordsAreKeptAsUnknown) {
  scan({recordLine("REC1", "BOX(1 1 2 2 *NARROW) FOO(A B)")});
  ASSERT_NE(record(0), nullptr);
  ND_Keyword* box = keyword(record(0)->recKeywords, 0);
  ND_Keyword* foo = keyword(record(0)->recKeywords, 1);
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(box->token, TK_PRTF_UNKNOWN);
  EXPECT_EQ(box->nodeFlags & ND_IN_ERROR, 0);
  EXPECT_STREQ(box->firstParm->parmValue.text, "BOX");
  int parms = 0;
  for (ND_Parm* p = box->firstParm; p; p = p->next) ++parms;
  EXPECT_EQ(parms, 6);  // the name and the five values
  EXPECT_EQ(foo->token, TK_PRTF_UNKNOWN);
  EXPECT_TRUE(foo->nodeFlags & ND_IN_ERROR);
  EXPECT_STREQ(foo->firstParm->parmValue.text, "FOO");
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
  EXPECT_EQ(reported(), (std::vector<Reported>{{7484, 65, 1, 1}}));
}

TEST_F(PrinterScan, OptionIndicatorsOnKeywords) {
  // Line 3: indicators for two keywords; line 4: a keyword that refuses
  // them and one that takes them; lines 5-6: conditioning over two lines.
  scan({recordLine("REC1"), fieldLine("F1", "5", "1", "1"), keywordLine("UNDERLINE HIGHLIGHT", " 01"),
        keywordLine("TEXT('A') CDEFNT(X)", " 02"), keywordLine("", " 03"),
        prt({{7, "A"}, {9, "04"}, {45, "UNDERLINE"}})});
  const ND_Field* f = field(0, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(count(f->fieldKeywords), 5);
  ND_Keyword* underline = keyword(f->fieldKeywords, 0);
  ND_Keyword* highlight = keyword(f->fieldKeywords, 1);
  ND_Keyword* text = keyword(f->fieldKeywords, 2);
  ND_Keyword* cdefnt = keyword(f->fieldKeywords, 3);
  ND_Keyword* last = keyword(f->fieldKeywords, 4);
  // The first keyword of a line owns the list; later ones get copies.
  EXPECT_EQ(underline->condKind, COND_INDICATORS);
  ASSERT_NE(underline->condition.ind, nullptr);
  ASSERT_NE(highlight->condition.ind, nullptr);
  EXPECT_NE(highlight->condition.ind, underline->condition.ind);
  EXPECT_EQ(std::memcmp(highlight->condition.ind->indEntries, underline->condition.ind->indEntries, 3), 0);
  // TEXT may not be conditioned: its indicators are dropped, the keyword is
  // kept in error; the next keyword of the line still gets them.
  EXPECT_EQ(text->condKind, COND_NONE);
  EXPECT_EQ(text->condition.ind, nullptr);
  EXPECT_EQ(text->nodeFlags & (ND_IN_ERROR | ND_KEPT), ND_IN_ERROR | ND_KEPT);
  EXPECT_EQ(cdefnt->condKind, COND_INDICATORS);
  EXPECT_NE(cdefnt->condition.ind, nullptr);
  // Conditioning continued with AND over two lines conditions the keyword.
  ASSERT_NE(last->condition.ind, nullptr);
  EXPECT_EQ(last->condition.ind->indCount, 2);
  EXPECT_EQ(reported(), (std::vector<Reported>{{7488, 44, 1, 4}}));
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(PrinterScan, IndaraMarksTheFile) {
  scan({keywordLine("INDARA"), recordLine("REC1")});
  EXPECT_TRUE(file_->fileFlagsA & FFA_INDARA);
  EXPECT_EQ(reported(), std::vector<Reported>{});
}

TEST_F(PrinterScan, KeywordAreaContinuesOverKeywordStatements) {
  scan({recordLine("REC1", "SKIPB(1)"), keywordLine("CPI(10) +"), keywordLine("LPI(6)"),
        fieldLine("F1", "5", "1", "1"), keywordLine("UNDERLINE")});
  ASSERT_NE(record(0), nullptr);
  EXPECT_EQ(count(record(0)->recKeywords), 3);
  EXPECT_EQ(keyword(record(0)->recKeywords, 2)->token, TK_PRTF_LPI);
  EXPECT_STREQ(keyword(record(0)->recKeywords, 2)->linenum, "3");
  ASSERT_NE(field(0, 0), nullptr);
  EXPECT_EQ(count(field(0, 0)->fieldKeywords), 1);
  EXPECT_EQ(reported(), std::vector<Reported>{});
}

TEST_F(PrinterScan, ProcessPrtKwdAppendsToAnExistingChain) {
  // Called on its own, the exported scanner keeps what the chain holds.
  std::string text = keywordLine("SKIPB(2)") + "\n";
  info_.runMode = 1;
  openRun(text, false);
  scanRun.FilePtrDfsn = file_;
  scanRun.GetParameter = GetParm;
  scanRun.ParmReader = GetSBCSParameter;
  ResetScannerCore();
  scanRun.CurCmt = nullptr;
  scanRun.CurCmtChain = &scanRun.CurCmt;
  scanRun.CurRecPtr = nullptr;
  scanRun.CurFldPtr = nullptr;
  scanRun.SrcPtr = ddsSource->getSourceLine(&scanRun.CurCmtChain);
  ND_Keyword existing{};
  existing.nodeType = NT_KEYWORD;
  existing.token = TK_PRTF_INDARA;
  ND_Keyword* chain = &existing;
  scanRun.Pass1 = 1;
  ProcessPrtKwd(SPEC_FILE, &chain);
  EXPECT_EQ(chain, &existing);
  ASSERT_NE(existing.next, nullptr);
  EXPECT_EQ(existing.next->token, TK_PRTF_SKIPB);
  EXPECT_EQ(scanRun.SrcPtr, nullptr);
}

}  // namespace

namespace {

TEST_F(PrinterScan, AStatementThatEndsTheKeywordAreaIsScannedOnce) {
  // The continuation character promises a keyword line, but a field
  // statement follows: the readers give that line back, and it is scanned
  // once, as the next field.
  scan({recordLine("REC1", "SKIPB(1) +"), fieldLine("F1", "5", "1", "1", "UNDERLINE"),
        fieldLine("F2", "5", "2", "1", "CPI(10) +"), fieldLine("F3", "5", "3", "1")});
  ASSERT_NE(record(0), nullptr);
  EXPECT_EQ(count(record(0)->recKeywords), 1);
  ASSERT_NE(field(0, 2), nullptr);
  EXPECT_STREQ(field(0, 0)->fieldName, "F1");
  EXPECT_STREQ(field(0, 1)->fieldName, "F2");
  EXPECT_STREQ(field(0, 2)->fieldName, "F3");
  EXPECT_EQ(field(0, 3), nullptr);
  EXPECT_EQ(count(field(0, 0)->fieldKeywords), 1);
  for (const Reported& r : reported()) EXPECT_NE(r.id, 5237u) << r;
}

}  // namespace

namespace {

TEST_F(PrinterScan, TextKeywordsGiveTheirOwnersATextOnce) {
  scan({recordLine("REC1", "TEXT('Invoice head')"), fieldLine("F1", "5", "1", "1", "TEXT('Number') +"),
        keywordLine("TEXT('Again')")});
  ASSERT_NE(field(0, 0), nullptr);
  ASSERT_NE(record(0)->textKwd, nullptr);
  ASSERT_NE(field(0, 0)->textKwd, nullptr);
  EXPECT_NE(std::string(record(0)->textKwd).find("Invoice head"), std::string::npos);
  EXPECT_NE(std::string(field(0, 0)->textKwd).find("Number"), std::string::npos);
}

}  // namespace
