// Field nodes: lengths and decimals by kind and file, usage, edit keywords
// and where a field may be created.
#include <gtest/gtest.h>

#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/fieldposition.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "platform/classlib/iexception.h"

namespace {


const char* const kFieldScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R PANEL\n"
    "     A            AMOUNT         9S 5B  3  2\n"
    "     A            PACKED         9Y 2O  4  2\n"
    "     A            NAME          20A  B  5  2\n"
    "     A            SECRET        20A  H\n"
    "     A            BORN            L  O  6  2\n";

using Fields = DesignTest;

TEST_F(Fields, LengthLimitsByKindUsageAndFile) {
  loadText(kFieldScreen, kDisplay);
  field("PANEL", "PACKED")->fieldKind = FT_PACKED;  // as a database file has it
  struct Case {
    const char* field;
    unsigned maxLength;
  };
  const Case cases[] = {{"NAME", 1919}, {"SECRET", 32766}, {"AMOUNT", 31}, {"PACKED", 31}, {"BORN", 1}};
  for (const Case& c : cases) EXPECT_EQ(FieldNode(field("PANEL", c.field)).maxLength(), c.maxLength) << c.field;
  FieldNode born(field("PANEL", "BORN"));
  EXPECT_EQ(born.length(), static_cast<unsigned>(field("PANEL", "BORN")->dspLength));
  // Decimal positions while a field is resized: zoned and float fields only.
  EXPECT_EQ(FieldNode(field("PANEL", "AMOUNT")).validateDecimalPos(2, 5), 2);
  EXPECT_EQ(FieldNode(field("PANEL", "PACKED")).validateDecimalPos(2, 5), 0);
  EXPECT_EQ(FieldNode(field("PANEL", "AMOUNT")).validateDecimalPos(6, 5), 0);
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  ND_Field* name = field("CUSTREC", "CUSNAM");
  name->fieldKind = FT_CHARACTER;  // the database scanner leaves the kind to the designer
  name->fieldMarksC |= FMC_VARLEN;
  name->fieldMarksA |= FMA_NULL_MARK;
  EXPECT_EQ(FieldNode(name).maxLength(), 32739u);
}

TEST_F(Fields, ShorterThanItsDecimalsLowersThemFirst) {
  loadText(kFieldScreen, kDisplay);
  ChangeLog log;
  FieldNode amount(field("PANEL", "AMOUNT"), &log);
  ASSERT_EQ(amount.decimals(), 5u);
  FieldNode(field("PANEL", "AMOUNT")).setLength(3);
  EXPECT_EQ(amount.length(), 3u);
  EXPECT_EQ(amount.decimals(), 3u);
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1061, 1054}));
  EXPECT_EQ(record("PANEL")->recChanged, 1);
}

// A field with samples (as one made on the design page has) shows its new
// definition: the display length and the sample follow each change.
TEST_F(Fields, ALengthDecimalsOrEditChangeRemakesTheSamples) {
  struct Case {
    const char* what;
    const char* field;
    void (*change)(FieldNode&);
    int shown;           // the display length after the change
    const char* sample;  // the first sample after it
  };
  const Case cases[] = {
      {"longer", "NAME", [](FieldNode& n) { n.setLength(30); }, 30, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
      {"shorter", "NAME", [](FieldNode& n) { n.setLength(4); }, 4, "XXXX"},
      {"edited longer", "PRICE", [](FieldNode& n) { n.setLength(9); }, 12, "999999999"},
      {"edited, fewer decimals", "PRICE", [](FieldNode& n) { n.setDecimals(0, 1); }, 9, "9999999"},
      {"edit code taken away", "PRICE", [](FieldNode& n) { n.deleteEditKeywords(); }, 7, "9999999"},
      {"edit code given", "AMOUNT", [](FieldNode& n) { n.setEDTCDE('1', ' '); }, 11, "999999999"},
      {"edit word given", "AMOUNT", [](FieldNode& n) { n.setEDTWRD("   ,   .   "); }, 11, "999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(std::string(kFieldScreen) + "     A            PRICE          7Y 2O  7  2EDTCDE(1)\n", kDisplay);
    ND_Field* f = field("PANEL", c.field);
    ASSERT_NE(CrtFldTextChain(file, f), nullptr);
    FieldNode node(f);
    c.change(node);
    EXPECT_EQ(f->dspLength, c.shown);
    ASSERT_NE(f->fieldText, nullptr);
    EXPECT_STREQ(f->fieldText->text, c.sample);
  }
}

TEST_F(Fields, HiddenUsageTakesTheFieldOffTheScreen) {
  loadText(kFieldScreen, kDisplay);
  ND_Field* name = field("PANEL", "NAME");
  FieldNode(name).setUsage('H');
  EXPECT_EQ(name->row[0], 0);
  EXPECT_EQ(name->col[0], 0);
  EXPECT_EQ(name->row[1], 0);
  EXPECT_EQ(FieldNode(name).isVisible(), 0);
  EXPECT_EQ(FieldNode(name).maxLength(), 32766u);
}

TEST_F(Fields, EditCodeAndEditWordReplaceEachOther) {
  loadText(kFieldScreen, kDisplay);
  ND_Field* amount = field("PANEL", "AMOUNT");
  FieldNode node(amount);
  node.setEDTWRD("  ,   .  ");
  ND_Keyword* word = keyword(amount, TK_EDTWRD);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->firstParm->parmTextLength, 11);
  EXPECT_STREQ(word->firstParm->parmValue.text, "'  ,   .  '");
  node.setEDTCDE('Z', ' ');
  EXPECT_EQ(keyword(amount, TK_EDTWRD), nullptr);
  char code = 0, extra = '?';
  ND_Keyword* edit = node.EDTCDE(&code, &extra);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(code, 'Z');
  EXPECT_EQ(extra, '?');  // no sub-parameter
  EXPECT_EQ(amount->fieldShiftChar, 'Y');  // a zoned display field shows edited numbers
  EXPECT_EQ(KeywordNode(edit).asText().str(), "EDTCDE(Z)");
  node.deleteEditKeywords();
  EXPECT_EQ(node.EDTCDE(&code, &extra), nullptr);
}

TEST_F(Fields, FieldsAreCreatedOnlyWhereTheRecordTakesThem) {
  loadText(kFieldScreen, kDisplay);
  FieldNode made(nullptr);
  ND_Field* f = made.createFieldNode(record("PANEL"), FT_CHARACTER, 'B', ' ', 12, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->fieldRecord, record("PANEL"));
  EXPECT_EQ(made.length(), 12u);
  EXPECT_EQ(made.decimals(), 0u);
  EXPECT_EQ(CH_End(record("PANEL")->recFields), f);
  SFLMSGRecord messages;
  FieldNode refused(nullptr);
  try {
    refused.createFieldNode(messages, FT_CHARACTER, 'B', ' ', 5, 0);
    ADD_FAILURE() << "a message subfile took a field";
  } catch (const IException& e) {
    EXPECT_EQ(e.errorId(), 24108u);
    EXPECT_STREQ(e.text(), "Field cannot be added to a message-subfile record.");
  }
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  RecordNode(record("CUSTREC")).createKeyword(TK_PF_FORMAT, 0, nullptr, 0);
  try {
    FieldNode(nullptr).createFieldNode(record("CUSTREC"), FT_CHARACTER, ' ', ' ', 5, 0);
    ADD_FAILURE() << "a record with FORMAT took a field";
  } catch (const IException& e) {
    EXPECT_EQ(e.errorId(), 7920u);
    EXPECT_STREQ(e.text(), "This entry is not allowed at this place.");
  }
}

}  // namespace

namespace {

TEST_F(Fields, PositionsAsTheStatusLineShowsThem) {
  loadCorpus("dspf/WIDEINQ.dds", kDisplay);  // two display sizes
  ND_Field* f = record("WIDEINQ") ? record("WIDEINQ")->recFields : file->firstRecord->recFields;
  ASSERT_NE(f, nullptr);
  f->row[0] = 5, f->col[0] = 10, f->row[1] = 5, f->col[1] = 10;
  f->posMarks[0] = f->posMarks[1] = ND_PosMarks{'=', '='};
  const unsigned short primary = QryFilDftDSZ(file, nullptr);
  EXPECT_EQ(FieldPosition(f).asString(file).str(), "5, 10");
  f->row[1 - primary] = 6, f->col[1 - primary] = 12;
  EXPECT_EQ(FieldPosition(f).asString(file).str(),
            std::string("5, 10 (") + (primary == 0 ? "*DS4" : "*DS3") + "  6, 12)");
  // Positions that differ only in the field before them are equal.
  FieldPosition a(f), b(f);
  b.setPreviousField(f);
  EXPECT_TRUE(a == b);
}

TEST_F(Fields, PrinterFieldsMayFollowTheirPredecessorWithinReach) {
  loadCorpus("prtf/APCHECK.dds", 1);
  ND_Field* previous = field("CHKSTUB", "CVEND");
  previous->col[0] = 10;
  previous->dspLength = 6;  // ends in column 15
  FieldPosition p;
  p.setPreviousField(previous);
  p.inDisplaySize(0).set(static_cast<unsigned short>(previous->row[0]), 115);
  EXPECT_EQ(p.isRelativeColumnPossible(record("CHKSTUB")), 1);
  p.inDisplaySize(0).set(static_cast<unsigned short>(previous->row[0]), 116);
  EXPECT_EQ(p.isRelativeColumnPossible(record("CHKSTUB")), 0);
  p.inDisplaySize(0).setRelativeCol(1);
  p.inDisplaySize(0).set(0, 3);
  EXPECT_EQ(p.asString(file).str(), "+3");
}

// The previous field ends where the layout draws it to (a constant by its
// text), and a record spaced by its keywords is relative even where its
// fields have lines.
TEST_F(Fields, APrinterFieldsRelativeColumnCountsFromTheLayoutsEndOfThePreviousField) {
  loadText("     A          R TITLE\n"
           "     A                                  3  2'Orders'\n"
           "     A          R SPACED                    SPACEB(1)\n"
           "     A            NAME          10A     4  5\n",
           1);
  const struct {
    const char* record;
    ND_Field* previous;
    unsigned short row, col;
    int possible;
  } cases[] = {
      {"TITLE", record("TITLE")->recFields, 3, 6, 0},   // inside the constant's text
      {"TITLE", record("TITLE")->recFields, 3, 9, 1},
      {"SPACED", field("SPACED", "NAME"), 6, 20, 1},    // another row of a spaced record
      {"SPACED", field("SPACED", "NAME"), 4, 114, 1},
      {"SPACED", field("SPACED", "NAME"), 4, 115, 0},   // 101 past its end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " column " + std::to_string(c.col));
    ASSERT_NE(c.previous, nullptr);
    FieldPosition p;
    p.setPreviousField(c.previous);
    p.inDisplaySize(0).set(c.row, c.col);
    EXPECT_EQ(p.isRelativeColumnPossible(record(c.record)), c.possible);
  }
}

// A new field's default place: behind the given field in the file's
// default display size, in both sizes, inside a window record's window; a
// spaced printer record's has no line.
TEST_F(Fields, ANewFieldsDefaultPlaceIsTheLayoutsProposalInTheDefaultDisplaySize) {
  loadText("     A                                      DSPSIZ(*DS4 *DS3)\n"
           "     A          R PANEL\n"
           "     A                                  3  2'Name:'\n"
           "     A          R EMPTY\n"
           "     A          R WIN                       WINDOW(5 10 8 40)\n"
           "     A                                  1  2'Code'\n",
           kDisplay);
  ASSERT_EQ(QryFilDftDSZ(file, nullptr), 1);  // *DS4
  const struct {
    const char* record;
    unsigned row, col;
  } cases[] = {
      {"PANEL", 3, 8},  // one blank behind the constant's text
      {"EMPTY", 2, 1},
      {"WIN", 1, 7},    // in the window's own rows and columns
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    ND_Record* r = record(c.record);
    FieldPosition p(r, r->recFields);
    EXPECT_EQ(p.previousField(), r->recFields);
    for (unsigned size : {0u, 1u}) {
      EXPECT_EQ(p.row(size), c.row);
      EXPECT_EQ(p.column(size), c.col);
    }
    EXPECT_EQ(p.relativeColumn(), 0);
  }
}

}  // namespace

namespace {

// What the details view and the editing page show of a field: its length,
// shift and least drawn size, what it refers to, and the edit example.
TEST_F(Fields, TextsSizesReferenceAndTheEditExample) {
  loadText(kFieldScreen, kDisplay);
  struct Case {
    const char* field;
    const char* length;
    const char* shift;
  };
  const Case cases[] = {{"AMOUNT", "9,5", "S"}, {"PACKED", "9,2", "Y"}, {"NAME", "20", "A"}, {"SECRET", "20", "A"}};
  for (const Case& c : cases) {
    FieldNode node(field("PANEL", c.field));
    EXPECT_EQ(node.lengthAsString().str(), c.length) << c.field;
    EXPECT_EQ(node.shiftString().str(), c.shift) << c.field;
  }
  FieldNode born(field("PANEL", "BORN"));
  EXPECT_EQ(born.minDisplaySize(), static_cast<unsigned>(field("PANEL", "BORN")->dspLength));
  EXPECT_GT(born.minDisplaySize(), 1u);
  EXPECT_EQ(FieldNode(field("PANEL", "NAME")).minDisplaySize(), 1u);

  // Edit code J and an edit word on a 9-digit field with 2 decimals.
  FieldNode packed(field("PANEL", "PACKED"));
  const char* example = nullptr;
  ASSERT_GT(packed.updateEditExample(1, "123456789", nullptr, 'J', ' ', &example), 0);
  EXPECT_EQ(IString(example).strip().str(), "1,234,567.89");
  ASSERT_GT(packed.updateEditExample(2, "123456789", "' ,   ,  0.  '", ' ', ' ', &example), 0);
  EXPECT_EQ(IString(example).strip().str(), "1,234,567.89");
  // A word with room for fewer digits than the field has gives no example.
  EXPECT_LT(packed.updateEditExample(2, "123456789", "'  .  '", ' ', ' ', &example), 0);
  EXPECT_STREQ(example, "");

  EXPECT_EQ(packed.reference(), nullptr);
}

TEST_F(Fields, AReferencedFieldNamesWhatItRefersTo) {
  loadCorpus("dspf/CUSTREF.dds", kDisplay);
  ReferenceNode* ref = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !ref; r = QryNxt(r))
    for (ND_Field* f = static_cast<ND_Record*>(r)->recFields; f && !ref; f = f->next)
      if (f->fieldRef) ref = FieldNode(f).reference();
  ASSERT_NE(ref, nullptr);
  EXPECT_FALSE(ref->field().str().empty());
  delete ref;
}

}  // namespace

namespace {

// A field moved by row or column: the saved source has the new place and
// the views hear how far it moved.
TEST_F(Fields, RowAndColumnMovesAreSavedAndAnnounced) {
  loadText(kFieldScreen, kDisplay);
  ChangeLog log;
  FieldNode name(field("PANEL", "NAME"), &log);
  name.setRow(7, 0, 1);
  name.setColumn(10, 0, 1);
  EXPECT_EQ(name.row(0), 7u);
  EXPECT_EQ(name.column(0), 10u);
  ASSERT_EQ(log.ids(), (std::vector<unsigned>{1057, 1057}));
  const std::string saved = linesWith(source(), "NAME");
  EXPECT_NE(saved.find("20A  B  7 10"), std::string::npos) << saved;
  name.setRow(8, 0, 0);
  EXPECT_EQ(log.changes.size(), 2u) << "no announcement without notify";
}

}  // namespace
