// The field layout routines over designs loaded from realistic DDS sources:
// field information, position checks, placement, display order, windows,
// samples and the paste check.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formshell/strings.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {

// The message box of the routines: records every message and answers as told.
struct Shown {
  unsigned long id;
  std::vector<std::string> texts;
};
std::vector<Shown> shown;
int answer = 0;

int recordMessage(unsigned long id, unsigned long, unsigned count, const char* const* texts) {
  shown.push_back({id, std::vector<std::string>(texts, texts + count)});
  return answer;
}

std::vector<unsigned long> shownIds() {
  std::vector<unsigned long> ids;
  for (const Shown& s : shown) ids.push_back(s.id);
  return ids;
}

// Every message shown has its text in the message file, and the routine
// gives it a text for each "%n" it holds.
void expectTexts() {
  for (const Shown& s : shown) {
    EXPECT_NE(designerMessageText(static_cast<unsigned>(s.id), {}).str().rfind("Designer message", 0), 0u)
        << s.id << " has no text";
    const std::string text = RString::orEmpty(s.id).str();
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
      if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '5') {
        const size_t n = static_cast<size_t>(text[at + 1] - '0');
        EXPECT_LE(n, s.texts.size()) << s.id << ": " << text;
      }
  }
}

_ROWCOL at(int row, int col) { return {static_cast<uint16_t>(row), static_cast<uint16_t>(col)}; }

class LayoutTest : public DesignTest {
 protected:
  void SetUp() override {
    shown.clear();
    answer = 0;
    SetFldLayoutMessageBox(recordMessage);
  }
  void TearDown() override {
    expectTexts();
    SetFldLayoutMessageBox(nullptr);
    Resetsfd();
    DesignTest::TearDown();
  }

  // The n-th live field of a record (from 0), constants included.
  ND_Field* nth(const char* rec, int n) {
    auto* f = static_cast<ND_Field*>(QryFirst(record(rec), NT_FIELD));
    while (f && n-- > 0) f = static_cast<ND_Field*>(QryNxt(f));
    return f;
  }
  // The names of the record's fields in display order ("'text'" for constants).
  std::string displayOrder(const char* rec) {
    std::string out;
    for (ND_Field* f = SrtFstfldDisplay(record(rec), 1, 0); f; f = SrtNxtfldDisplay(f, 1, 0)) {
      char name[64] = {};
      QryName(f, name);
      out += (out.empty() ? "" : " ") + (name[0] ? std::string(name) : std::to_string(f->row[0]) + "," + std::to_string(f->col[0]));
    }
    return out;
  }
};

TEST_F(LayoutTest, FieldInformationFromALoadedDesign) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  _FIELDDATA fd;
  PMINFO pm{file, nullptr, nullptr};

  // A continued-entry field: CNTFLD(060) of a 180-character field.
  IntFldInfo(nullptr, &fd, &pm, nullptr, nullptr, nullptr, record("DETAIL"), nullptr, nullptr, nullptr);
  QryFldInfo(field("DETAIL", "DNOTES"), &fd);
  EXPECT_EQ(fd.width, 60);
  EXPECT_EQ(fd.length, 180);
  EXPECT_EQ(fd.usage, 'B');
  EXPECT_EQ(fd.position[0].row, 10);
  EXPECT_EQ(fd.position[0].col, 20);
  unsigned short len = 180, rows = 0;
  EXPECT_EQ(QryFldDspVal(field("DETAIL", "DNOTES"), &len, &rows), 1);
  EXPECT_EQ(len, 60);
  EXPECT_EQ(rows, 3);
  len = 9;
  EXPECT_EQ(QryFldDspVal(field("DETAIL", "DVALUE"), &len, &rows), 0);
  EXPECT_EQ(rows, 1);

  // An edit code, and a constant named by its first ten characters.
  IntFldInfo(nullptr, &fd, &pm, nullptr, nullptr, nullptr, record("DETAIL"), nullptr, nullptr, nullptr);
  QryFldInfo(field("DETAIL", "DVALUE"), &fd);
  EXPECT_EQ(fd.editCode, '1');
  EXPECT_TRUE(fd.flags1 & FDF1_HAS_EDIT_CODE);
  IntFldInfo(nullptr, &fd, &pm, nullptr, nullptr, nullptr, record("DETAIL"), nullptr, nullptr, nullptr);
  QryFldInfo(nth("DETAIL", 2), &fd);
  EXPECT_STREQ(fd.name, "Contract .");

  // A single-choice field in a window: three choices, the widest 15 wide.
  ND_Field* typsel = field("TYPWIN", "TYPSEL");
  IntFldInfo(nullptr, &fd, &pm, nullptr, nullptr, nullptr, record("TYPWIN"), nullptr, nullptr, nullptr);
  QryFldInfo(typsel, &fd);
  EXPECT_EQ(fd.choiceKind, TK_SNGCHCFLD);
  ASSERT_NE(fd.choiceKeywords, nullptr);
  EXPECT_NE(fd.choiceKeywords, typsel->fieldKeywords) << "the page edits a copy";
  short chcRows = 0, chcWidth = 0;
  CalcChcFldDim(record("TYPWIN"), typsel->fieldKeywords, 0, &chcRows, &chcWidth);
  EXPECT_EQ(chcRows, 3);
  EXPECT_EQ(chcWidth, 15 + 2 + 3);
}

TEST_F(LayoutTest, MessageConstantNamesItsMessageFile) {
  loadText("     A          R MSGREC\n"
           "     A                                  2  2MSGCON(10 MSG0001 MYLIB/MYMSGF)\n"
           "     A                                  3  2MSGCON(12 MSG0002 MSGF2)\n",
           0);
  _FIELDDATA fd;
  PMINFO pm{file, nullptr, nullptr};
  struct Case {
    int n;
    short length;
    const char *id, *library, *msgFile;
  } cases[] = {{0, 10, "MSG0001", "MYLIB", "MYMSGF"}, {1, 12, "MSG0002", "*LIBL", "MSGF2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    IntFldInfo(nullptr, &fd, &pm, nullptr, nullptr, nullptr, record("MSGREC"), nullptr, nullptr, nullptr);
    QryFldInfo(nth("MSGREC", c.n), &fd);
    EXPECT_EQ(fd.kind, FT_MESSAGE_CONSTANT);
    EXPECT_EQ(fd.length, c.length);
    EXPECT_STREQ(fd.msgId, c.id);
    EXPECT_STREQ(fd.msgLibrary, c.library);
    EXPECT_STREQ(fd.msgFile, c.msgFile);
  }
}

TEST_F(LayoutTest, DimensionsAndValidLengths) {
  short rows = 0, width = 0;
  EXPECT_EQ(CalcCntFldDim(25, 10, &rows, &width), 3);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(CalcCntFldDim(20, 10, &rows, &width), 2);

  struct TextCase {
    const char* text;
    short visible;
  } texts[] = {{"'ABC'", 3}, {"'A>BC'", 3}, {"'>A>B'", 2}, {"''", 0}};
  for (const TextCase& c : texts) EXPECT_EQ(ChcTxtStrGetLen(c.text), c.visible) << c.text;

  loadCorpus("dspf/CONTRACT.dds", 0);
  PMINFO pm{file, nullptr, nullptr};
  struct LengthCase {
    FldTypes kind;
    unsigned short asked, valid;
  } lengths[] = {{FT_CHARACTER, 40000, 32763}, {FT_PACKED, 40, 31},  {FT_BINARY, 0, 1},
                 {FT_DATE, 5, 0},              {FT_ZONED, 12, 12},   {FT_MESSAGE_CONSTANT, 200, 132},
                 {FT_OTHER_CONSTANT, 77, 77}};
  for (const LengthCase& c : lengths)
    EXPECT_EQ(GetVldFldLen(c.kind, c.asked, &pm, nullptr), c.valid) << c.kind << " " << c.asked;
}

// A selection field's choices in their cells: one column down by default
// (a gap in the numbers leaves a blank line), *NUMCOL across before down,
// *NUMROW down before across, push buttons in one row; each with the text it
// shows (no quotes, markers or trailing blanks; a field's name cut to its
// length). The measures follow the same layout.
TEST_F(LayoutTest, ChoicesAreLaidOutInTheirCells) {
  loadText("     A          R PICKS\n"
           "     A            COLOUR         2Y 0B  3  2SNGCHCFLD\n"
           "     A                                      CHOICE(1 'Red')\n"
           "     A                                      CHOICE(2 'Gr>een  ')\n"
           "     A                                      CHOICE(5 '>>Blue')\n"
           "     A            GRID           2Y 0B  8  2SNGCHCFLD((*NUMCOL 2))\n"
           "     A                                      CHOICE(1 'A')\n"
           "     A                                      CHOICE(2 'B')\n"
           "     A                                      CHOICE(3 'C')\n"
           "     A                                      CHOICE(4 'D')\n"
           "     A                                      CHOICE(5 'E')\n"
           "     A            SIZES          2Y 0B 12  2SNGCHCFLD((*NUMROW 2))\n"
           "     A                                      CHOICE(1 'S')\n"
           "     A                                      CHOICE(2 'M')\n"
           "     A                                      CHOICE(3 &LABEL)\n"
           "     A            BUTTONS        2Y 0B 15  2PSHBTNFLD\n"
           "     A                                      PSHBTNCHC(1 'OK' ENTER)\n"
           "     A                                      PSHBTNCHC(2 'Cancel' CA12)\n"
           "     A            LABEL          4A  P\n",
           0);
  struct Cell {
    int number, row, column;
    const char* text;
  };
  const struct {
    const char* field;
    unsigned kind;
    int rows, columns;
    std::vector<Cell> cells;
  } cases[] = {
      {"COLOUR", TK_SNGCHCFLD, 4, 1, {{1, 0, 0, "Red"}, {2, 1, 0, "Green"}, {5, 3, 0, ">Blue"}}},
      {"GRID", TK_SNGCHCFLD, 3, 2, {{1, 0, 0, "A"}, {2, 0, 1, "B"}, {3, 1, 0, "C"}, {4, 1, 1, "D"}, {5, 2, 0, "E"}}},
      {"SIZES", TK_SNGCHCFLD, 2, 2, {{1, 0, 0, "S"}, {2, 1, 0, "M"}, {3, 0, 1, "&LAB"}}},
      {"BUTTONS", TK_PSHBTNFLD, 1, 2, {{1, 0, 0, "OK"}, {2, 0, 1, "Cancel"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ND_Field* f = field("PICKS", c.field);
    const ChoiceFieldLayout layout = choiceFieldLayout(record("PICKS"), f->fieldKeywords, 0);
    EXPECT_EQ(layout.kind, c.kind);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.columns, c.columns);
    ASSERT_EQ(layout.choices.size(), c.cells.size());
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(layout.choices[i].number, c.cells[i].number);
      EXPECT_EQ(layout.choices[i].row, c.cells[i].row) << c.cells[i].text;
      EXPECT_EQ(layout.choices[i].column, c.cells[i].column) << c.cells[i].text;
      EXPECT_EQ(layout.choices[i].text, c.cells[i].text);
    }
    short rows = 0, width = 0;
    CalcChcFldDim(record("PICKS"), f->fieldKeywords, 0, &rows, &width);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(width, layout.columns > 1 ? layout.cellWidth * layout.columns + layout.gutter * (layout.columns - 1)
                                        : layout.cellWidth);
  }
}

TEST_F(LayoutTest, PositionChecksOnAScreen) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  ND_Record* detail = record("DETAIL");
  // DNBR stands at row 3, columns 20-27; DNOTES at row 10, 60 wide.
  struct Case {
    const char* what;
    int row, col, len, rows, continued;
    short result;
    unsigned long message;
  } cases[] = {
      {"free cell", 3, 40, 5, 1, 0, VFP_OK, 0},
      {"touches the neighbour's end", 3, 28, 2, 1, 0, VFP_OK, 0},
      {"shares one cell", 3, 27, 2, 1, 0, VFP_OVERLAP, FLMSG_OVERLAP},
      {"below the screen", 25, 1, 5, 1, 0, VFP_OUTSIDE, FLMSG_POS_OUTSIDE},
      {"runs past the last cell", 24, 79, 5, 1, 0, VFP_OUTSIDE, FLMSG_POS_OUTSIDE},
      {"continued row would wrap", 14, 30, 60, 3, 1, VFP_SIZE_WARNING, FLMSG_SIZE_WARNING},
      {"continued at column 1", 14, 1, 60, 3, 1, VFP_OUTSIDE, FLMSG_POS_OUTSIDE},
      {"row 1 column 1", 1, 1, 5, 1, 0, VFP_ROW1_COL1, FLMSG_ROW1_COL1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    _ROWCOL pos[2] = {at(c.row, c.col), at(c.row, c.col)};
    EXPECT_EQ(VfyFldPos(nullptr, detail, nullptr, pos, static_cast<unsigned short>(c.len),
                        static_cast<unsigned short>(c.rows), c.continued, 0, 1, 0),
              c.result);
    if (c.message) {
      EXPECT_EQ(shownIds(), std::vector<unsigned long>{c.message});
    } else {
      EXPECT_TRUE(shown.empty());
    }
  }
  // The overlap names the other field where it stands.
  shown.clear();
  _ROWCOL pos[2] = {at(3, 25), at(3, 25)};
  VfyFldPos(nullptr, detail, nullptr, pos, 2, 1, 0, 0, 1, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].texts, (std::vector<std::string>{"3", "20", "DNBR", "24x80"}));

  // Row 1, column 1 is kept when the user says yes.
  answer = FL_ANSWER_YES;
  _ROWCOL corner[2] = {at(1, 1), at(1, 1)};
  EXPECT_EQ(VfyFldPos(nullptr, detail, nullptr, corner, 5, 1, 0, 0, 1, 0), VFP_OK);

  // A field checked at its own place does not overlap itself; its CNTFLD
  // gives rows and width when the caller passes none.
  ND_Field* notes = field("DETAIL", "DNOTES");
  _ROWCOL own[2] = {at(10, 20), at(10, 20)};
  EXPECT_EQ(VfyFldPos(nullptr, detail, notes, own, 180, 0, 0, 0, 1, 0), VFP_OK);
  EXPECT_FALSE(notes->layoutFlags & FLF_VFY_SKIP) << "the skip mark is transient";
}

// A message naming a constant quotes its first text, or its second text
// when the text's flags (bit 2 or bit 7) ask for it.
TEST_F(LayoutTest, AConstantIsNamedByTheTextItsFlagsChoose) {
  loadText("     A          R PANEL\n"
           "     A                                  3  2'ORDER HEADING'\n",
           0);
  ND_Record* panel = record("PANEL");
  ND_Field* heading = nth("PANEL", 0);
  ASSERT_NE(heading, nullptr);
  if (!heading->fieldText) heading->fieldText = CrtFldText(file, heading);
  ND_Fldtext* text = heading->fieldText;
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(ChgTxtData(text, "'ORDER HEADING'"), 1);
  auto* second = static_cast<char*>(ND_Crt(file, 16));
  ASSERT_NE(second, nullptr);
  std::strcpy(second, "'SAMPLE'");
  text->altText = second;
  struct Case {
    uint8_t flags;
    bool withSecond;
    const char* named;
  } cases[] = {{0x00, true, "'ORDER HEAD'"}, {0x01, true, "'ORDER HEAD'"}, {0x04, true, "'SAMPLE'"},
               {0x80, true, "'SAMPLE'"},     {0x84, false, "'ORDER HEAD'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    text->textFlags = c.flags;
    text->altText = c.withSecond ? second : nullptr;
    shown.clear();
    _ROWCOL pos[2] = {at(3, 5), at(3, 5)};
    EXPECT_EQ(VfyFldPos(nullptr, panel, nullptr, pos, 2, 1, 0, 0, 1, 0), VFP_OVERLAP);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_GE(shown[0].texts.size(), 3u);
    EXPECT_EQ(shown[0].texts[2], c.named);
  }
  text->altText = second;
}

TEST_F(LayoutTest, PositionChecksInAWindow) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  // WINDOW(6 30 8 30): position 1 is the first cell inside the left border
  // and its attribute (column 32 of the display), position 30 the last.
  ND_Record* typwin = record("TYPWIN");
  struct Case {
    int row, col;
    short result;
    unsigned long message;
  } cases[] = {
      {4, 2, VFP_OK, 0},
      {4, 1, VFP_OK, 0},
      {4, 0, VFP_WINDOW_BORDER, FLMSG_ON_WINDOW_BORDER},  // the border's attribute
      {0, 5, VFP_WINDOW_BORDER, FLMSG_ON_WINDOW_BORDER},
      {8, 2, VFP_WINDOW_WARNING, FLMSG_SIZE_WARNING},  // the window's message line
      {4, 26, VFP_OK, 0},                              // ends in position 30
      {4, 27, VFP_WINDOW_WARNING, FLMSG_SIZE_WARNING}, // runs into the right border
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    shown.clear();
    _ROWCOL pos[2] = {at(c.row, c.col), at(c.row, c.col)};
    // Asked twice: the caller's positions stay and the answer is the same.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(VfyFldPos(nullptr, typwin, nullptr, pos, 5, 1, 0, 0, 1, 0), c.result);
    EXPECT_EQ(pos[0].row, c.row);
    EXPECT_EQ(pos[0].col, c.col);
    if (c.message) {
      EXPECT_EQ(shown.front().id, c.message);
    }
  }
}

TEST_F(LayoutTest, PositionChecksAcrossTwoDisplaySizes) {
  // Default 27 x 132, also shown on 24 x 80 (the positions after *DS3).
  loadCorpus("dspf/WIDEINQ.dds", 0);
  ASSERT_EQ(QryFilDftDSZ(file, nullptr), 1);
  ND_Record* wide = record("WIDESCR");

  // Row 26 fits the wide screen only: accepted with the size warning.
  _ROWCOL low[2] = {at(26, 20), at(26, 20)};
  EXPECT_EQ(VfyFldPos(nullptr, wide, nullptr, low, 5, 1, 0, 1, 1, 0), VFP_SIZE_WARNING);
  ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_SIZE_WARNING});
  EXPECT_EQ(shown[0].texts[1], "24");
  EXPECT_EQ(shown[0].texts[2], "80");

  // Between "Item" (row 3) and "North" (row 5) on the wide screen, but after
  // every field on the narrow one: the reading order would change.
  shown.clear();
  _ROWCOL moved[2] = {at(9, 2), at(4, 2)};
  EXPECT_EQ(VfyFldPos(nullptr, wide, nullptr, moved, 5, 1, 0, 1, 1, 0), VFP_ORDER);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_ORDER_CHANGES});
  // The same order in both sizes is accepted.
  shown.clear();
  _ROWCOL kept[2] = {at(4, 2), at(4, 2)};
  EXPECT_EQ(VfyFldPos(nullptr, wide, nullptr, kept, 5, 1, 0, 1, 1, 0), VFP_OK);
  EXPECT_TRUE(shown.empty());
}

TEST_F(LayoutTest, PrinterPositions) {
  loadCorpus("prtf/INVOICE.dds", 1);
  ND_Record* lines = record("INVLIN");
  _ROWCOL pos[2] = {at(-2, 256), at(0, 0)};
  EXPECT_EQ(VfyFldPos(nullptr, lines, nullptr, pos, 1, 1, 0, 0, 1, 1), VFP_OUTSIDE);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PRTF_COLUMN_255});
  shown.clear();
  _ROWCOL inside[2] = {at(-2, 100), at(0, 0)};
  EXPECT_EQ(VfyFldPos(nullptr, lines, nullptr, inside, 1, 1, 0, 0, 1, 1), VFP_OK);
  EXPECT_TRUE(shown.empty()) << "printer fields get no overlap test";

  // The page lines a relative field may take.
  ND_Line l[3] = {};
  for (int i = 0; i < 3; ++i) {
    l[i].lineInPage = static_cast<int16_t>(i + 1);
    l[i].next = i < 2 ? &l[i + 1] : nullptr;
    l[i].prev = i > 0 ? &l[i - 1] : nullptr;
  }
  l[0].lineFlags = LNF_CURRENT;
  l[1].lineFlags = LNF_SPACED_OVER | LNF_NEW_PAGE;
  EXPECT_EQ(SkpNLins(&l[0], 2), &l[2]);
  EXPECT_EQ(SkpNLins(&l[2], -5), nullptr);
  EXPECT_EQ(VfyFldLin(&l[0], field("INVLIN", "LQTY"), 1), 0);
  shown.clear();
  EXPECT_EQ(VfyFldLin(&l[0], field("INVLIN", "LQTY"), 2), VFP_OUTSIDE);
  ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PRTF_NO_LINE});
  EXPECT_EQ(shown[0].texts[0], "LQTY");

  // On its line a relative field's column is checked against the page: a
  // file without a page size of its own prints 132 positions wide.
  const struct {
    int col;
    short result;
  } columns[] = {{45, VFP_OK}, {132, VFP_OK}, {133, VFP_OUTSIDE}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.col);
    shown.clear();
    _ROWCOL onLine[2] = {at(1, c.col), at(0, 0)};
    EXPECT_EQ(VfyFldPos(&l[0], lines, nullptr, onLine, 5, 1, 0, 0, 1, 1), c.result);
    if (c.result == VFP_OUTSIDE) {
      ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_POS_OUTSIDE});
      EXPECT_EQ(shown[0].texts[1], "66");
      EXPECT_EQ(shown[0].texts[2], "132");
    }
  }
}

TEST_F(LayoutTest, DisplayOrderFollowsEveryPlacement) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  // Read from source the order is by row and column; hidden fields come last.
  EXPECT_EQ(displayOrder("TITLE"), "1,2 TTLTXT 1,63 1,74");
  EXPECT_EQ(displayOrder("DLTWIN"), "2,2 XNBR 3,2 5,2");

  ND_Record* title = record("TITLE");
  ND_Field* ttltxt = field("TITLE", "TTLTXT");
  _ROWCOL end[2] = {at(2, 2), at(2, 2)};
  SetFldPos(file, title, ttltxt, end, '=');
  EXPECT_EQ(displayOrder("TITLE"), "1,2 1,63 1,74 TTLTXT");
  // Two fields at the same place: the one placed last comes first.
  _ROWCOL first[2] = {at(1, 2), at(1, 2)};
  SetFldPos(file, title, ttltxt, first, '=');
  EXPECT_EQ(displayOrder("TITLE"), "TTLTXT 1,2 1,63 1,74");

  // A hidden field chained again goes last.
  ND_Record* detail = record("DETAIL");
  ChnFld(file, detail, field("DETAIL", "DRCD"));
  EXPECT_EQ(displayOrder("DETAIL").substr(displayOrder("DETAIL").rfind(' ') + 1), "DRCD");

  // Walking with copying puts the source in display order.
  for (ND_Field* f = SrtFstfldDisplay(title, 1, 1); f; f = SrtNxtfldDisplay(f, 1, 1)) {
  }
  EXPECT_EQ(static_cast<ND_Field*>(QryFirst(title, NT_FIELD)), ttltxt);

  // Unlinking the first field makes the second the head.
  ND_Field* second = static_cast<ND_Field*>(QryNxt(ttltxt));
  DeLinkFld(ttltxt);
  EXPECT_EQ(title->recFields, second);
  EXPECT_EQ(displayOrder("TITLE"), "1,2 1,63 1,74");
  // Linked again after the first field: both chains take it back.
  LinkFld(file, title, ttltxt, second);
  EXPECT_EQ(static_cast<ND_Field*>(QryNxt(second)), ttltxt);
  EXPECT_EQ(displayOrder("TITLE"), "TTLTXT 1,2 1,63 1,74");
  EXPECT_NE(ttltxt->fieldText, nullptr) << "a linked field has its sample";
}

TEST_F(LayoutTest, RelativePrinterRecordsKeepSourceOrder) {
  loadCorpus("prtf/INVOICE.dds", 1);
  ND_Record* adr = record("INVADR");
  ChnFld(file, adr, field("INVADR", "BILZIP"));
  std::string order;
  for (ND_Field* f = SrtFstfldDisplay(adr, 1, 0); f; f = SrtNxtfldDisplay(f, 1, 0)) order += f->fieldName[0] ? f->fieldName : "c";
  EXPECT_EQ(order, "cINVNOcINVDATBILNAMBILAD1BILAD2BILCTYBILSTBILZIP");
  // Deleted fields are skipped by the walks.
  ND_Field* only = field("INVADR", "INVNO");
  only->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(SrtNxtfldDisplay(nth("INVADR", 0), 1, 0)->fieldName, std::string(""));
}

TEST_F(LayoutTest, PlacementAndRelativeColumns) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  ND_Record* detail = record("DETAIL");
  ND_Field* label = nth("DETAIL", 2);  // 'Contract . . . .' at 3,2, 16 long
  ND_Field* dnbr = field("DETAIL", "DNBR");

  // 3 columns behind the label's end may stay relative; a gap of 100 may not.
  struct Case {
    int col;
    char mark;
    int16_t gap;
  } cases[] = {{21, '+', 3}, {18, '+', 0}, {117, '+', 99}, {118, '=', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    _ROWCOL pos[2] = {at(3, c.col), at(3, c.col)};
    SetFldRC(file, detail, dnbr, label, pos, ND_ALL_DSZ, '+');
    EXPECT_EQ(dnbr->posMarks[0].colMark, c.mark);
    EXPECT_EQ(dnbr->relColumn[0], c.gap);
  }
  _ROWCOL back[2] = {at(3, 20), at(3, 20)};
  SetFldRC(file, detail, dnbr, label, back, ND_ALL_DSZ, '=');
  EXPECT_EQ(QryRelColFromAbs(21, label, 0), 3);
  EXPECT_EQ(QryAbsColFromRel(3, label, 0), 21);

  // Cells covered: a long field wraps on a display.
  ND_Field* notes = field("DETAIL", "DNOTES");
  struct Cover {
    int col, len;
    _ROWCOL end;
  } covers[] = {{61, 100, at(11, 80)}, {61, 20, at(10, 80)}, {61, 21, at(11, 1)}};
  for (const Cover& c : covers) {
    notes->col[0] = static_cast<int16_t>(c.col);
    notes->dspLength = static_cast<int16_t>(c.len);
    _ROWCOL start{}, end{};
    QryFldRC(file, notes, 0, &start, &end);
    EXPECT_EQ(start.row, 10);
    EXPECT_EQ(end.row, c.end.row) << c.len;
    EXPECT_EQ(end.col, c.end.col) << c.len;
  }

  // Proposals for a new field.
  _ROWCOL proposal{};
  QryDftFldPos(file, record("DUMMY"), nullptr, 0, 0, &proposal, 0, 0);
  EXPECT_EQ(proposal.row, 2);
  EXPECT_EQ(proposal.col, 1);
  QryDftFldPos(file, detail, dnbr, 0, 0, &proposal, 0, 0);
  EXPECT_EQ(proposal.row, 3);
  EXPECT_EQ(proposal.col, dnbr->col[0] + 8 + 1);
  // After a field that ends at the right edge of the last row the
  // proposal stays on that row, at that field's end.
  ND_Field* keys = nth("DETAIL", 20);  // 'F3=Exit  F4=Prompt  F12=Cancel', 30 long
  ASSERT_NE(keys, nullptr);
  keys->col[0] = 51;
  QryDftFldPos(file, detail, keys, 0, 0, &proposal, 0, 0);
  EXPECT_EQ(proposal.row, 23) << "a field ending at the right edge: next row, behind the attribute byte";
  EXPECT_EQ(proposal.col, 2);
  keys->row[0] = 24;
  QryDftFldPos(file, detail, keys, 0, 0, &proposal, 0, 0);
  EXPECT_EQ(proposal.row, 24);
  EXPECT_EQ(proposal.col, 80);
  // In a window the proposal is inside the border.
  QryDftFldPos(file, record("TYPWIN"), nullptr, 0, 0, &proposal, 0, 0);
  EXPECT_EQ(proposal.row, 7);
  EXPECT_EQ(proposal.col, 32);
}

// Two pairs of fields on one row, the second of each pair "+n" behind the first.
constexpr const char* kRelativeRow =
    "     A          R REC1\n"
    "     A            FLDA           5A  B  5  2\n"
    "     A            FLDB           5A  B    +3\n"
    "     A            FLDC           5A  B  5 20\n"
    "     A            FLDD           5A  B    +2\n";

TEST_F(LayoutTest, StoringAPositionKeepsRelativeColumnsInStep) {
  // Where FLDB goes, what it and FLDC (its follower) become: column kind,
  // gap written in the source, row kind.
  struct Case {
    const char* what;
    _ROWCOL to;
    char kind;
    char bMark;
    int16_t bGap;
    char bRow;
  } cases[] = {
      {"to another row: absolute, with its line", at(6, 10), '+', '=', 0, '='},
      {"further along the row: a wider gap", at(5, 12), '+', '+', 5, ' '},
      {"asked absolute", at(5, 10), '=', '=', 0, '='},
      {"a gap of 100 cannot be written", at(5, 107), '+', '=', 0, '='},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(kRelativeRow, 0);
    ND_Record* rec = record("REC1");
    ND_Field* b = field("REC1", "FLDB");
    ND_Field* c2 = field("REC1", "FLDC");
    ND_Field* d = field("REC1", "FLDD");
    ASSERT_EQ(b->relColumn[0], 3);
    _ROWCOL pos[2] = {c.to, c.to};
    SetFldPos(file, rec, b, pos, c.kind);
    EXPECT_EQ(b->row[0], c.to.row);
    EXPECT_EQ(b->col[0], c.to.col);
    EXPECT_EQ(b->posMarks[0].colMark, c.bMark);
    EXPECT_EQ(b->relColumn[0], c.bGap);
    EXPECT_EQ(b->posMarks[0].rowMark, c.bRow);
    EXPECT_EQ(c2->relColumn[0], 0);
    EXPECT_EQ(c2->col[0], 20);
    // The field after an absolute one is left as it was.
    EXPECT_EQ(d->relColumn[0], 2);
  }

  // A follower read as "+n" stays so, its gap following the field it is
  // written behind.
  loadText(kRelativeRow, 0);
  ND_Field* a = field("REC1", "FLDA");
  ND_Field* b = field("REC1", "FLDB");
  _ROWCOL pos[2] = {at(5, 3), at(5, 3)};
  SetFldPos(file, record("REC1"), a, pos, '=');
  EXPECT_EQ(b->col[0], 10);
  EXPECT_EQ(b->relColumn[0], 2);
  EXPECT_EQ(QryAbsColFromRel(b->relColumn[0], a, 0), b->col[0]);

  // Only a column that was relative gains a line: an absolute column with
  // no line of its own keeps none.
  ND_Field* c = field("REC1", "FLDC");
  c->posMarks[0] = {' ', '='};
  SetRelColType(c, b, 0, 1);
  EXPECT_EQ(c->relColumn[0], 0);
  EXPECT_EQ(c->posMarks[0].rowMark, ' ');
}

// Records every change that reaches it, with the move of a field.
struct MoveLog : AnynodeObserver {
  std::vector<unsigned> ids;
  std::vector<int> columnChanges;
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData* data) override {
    ids.push_back(change);
    if (change == changeid::kFieldMoved) columnChanges.push_back(static_cast<FieldMovedInfo*>(data->data)->changeInColumn());
    return 1;
  }
  void update() override {}
};

TEST_F(LayoutTest, WindowSizeAndMoves) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  // A record with nothing to show gets the standard window.
  _wdw_info_ w{};
  ND_Record* dummy = record("DUMMY");
  nth("DUMMY", 0)->nodeFlags |= ND_DROPPED;
  CalcMinWdwSiz(file, dummy, &w, 0);
  EXPECT_EQ(w.startLine, 7);
  EXPECT_EQ(w.startPos, 15);
  EXPECT_EQ(w.wdwLines, 10);
  EXPECT_EQ(w.wdwPositions, 50);

  // A field at column 2 moves to column 3 and says so.
  ND_Field* xnbr = field("DLTWIN", "XNBR");
  xnbr->col[0] = 2;
  MoveLog log;
  {
    FieldNode watcher(xnbr, &log, nullptr, 0);
    _wdw_info_ fitted{};
    CalcMinWdwSiz(file, record("DLTWIN"), &fitted, 0);
    // Rows 2-5, the widest text 23 long from column 3.
    EXPECT_EQ(fitted.wdwLines, 5);
    EXPECT_EQ(fitted.wdwPositions, 23);
  }
  EXPECT_EQ(xnbr->col[0], 3);
  EXPECT_EQ(log.ids, std::vector<unsigned>{changeid::kFieldMoved});
  EXPECT_EQ(log.columnChanges, std::vector<int>{1});

  // Moves of the window WINDOW(6 30 8 30) on 24 x 80: the box takes the
  // border lines, so its last row is top + lines + 1.
  ND_Record* typwin = record("TYPWIN");
  _wdw_info_ info[2] = {};
  QryWdwInfo(typwin, &info[0], 0);
  struct Move {
    short top, left;
    short result;
    unsigned long message;
  } moves[] = {{0, 0, 0, 0}, {9, 0, 0, 0}, {10, 0, 1, FLMSG_WDW_OUTSIDE}, {-6, 0, 1, FLMSG_WDW_OUTSIDE},
               {-5, -29, 2, FLMSG_WDW_AT_ORIGIN}};
  for (const Move& m : moves) {
    SCOPED_TRACE(std::to_string(m.top) + "," + std::to_string(m.left));
    shown.clear();
    short dTop[2] = {m.top, 0}, dLeft[2] = {m.left, 0}, dLines[2] = {0, 0}, dWidth[2] = {0, 0};
    EXPECT_EQ(VfyWdwPos(typwin, 0, 0, info, dTop, dLeft, dLines, dWidth), m.result);
    if (m.message) {
      EXPECT_EQ(shownIds(), std::vector<unsigned long>{m.message});
    }
  }
  // Shrinking the window below its fields warns; its choices no longer fit.
  shown.clear();
  short dTop[2] = {0, 0}, dLeft[2] = {0, 0}, dLines[2] = {-4, 0}, dWidth[2] = {0, 0};
  EXPECT_EQ(VfyWdwFldPos(typwin, 0, 0, info, info, dTop, dLeft, dLines, dWidth), VFP_WINDOW_WARNING);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_WDW_FIELDS_WARNING});
  shown.clear();
  dLines[0] = 0;
  EXPECT_EQ(VfyWdwFldPos(typwin, 0, 0, info, info, dTop, dLeft, dLines, dWidth), VFP_OK);
  EXPECT_TRUE(shown.empty());
  // A field in the window's first position moves with the window; one left
  // of it would stand on the border.
  ND_Field* typsel = field("TYPWIN", "TYPSEL");
  dLeft[0] = 2;
  for (const auto& [col, result] : {std::pair{1, VFP_OK}, std::pair{0, VFP_WINDOW_BORDER}}) {
    SCOPED_TRACE(col);
    typsel->col[0] = static_cast<int16_t>(col);
    EXPECT_EQ(VfyWdwFldPos(typwin, 0, 0, info, info, dTop, dLeft, dLines, dWidth), result);
  }
  typsel->col[0] = 2;
}

// The contract file with `lines` after the title of its window record TYPWIN.
std::string contractWithWindowLines(const std::string& lines) {
  std::ifstream corpus(std::string(DDS_CORPUS) + "/dspf/CONTRACT.dds");
  std::string text((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
  const std::string title = "     A                                      WDWTITLE((*TEXT 'Contract types'))\n";
  const size_t at = text.find(title);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no window title in the contract file";
    return text;
  }
  return text.insert(at + title.size(), lines);
}

// A window's help area is checked by the help rules: relative to the
// window, it stays put when the window moves and warns once the window
// shrinks below it; a move or resize through VfyWdwMove sees the same.
TEST_F(LayoutTest, AWindowsHelpAreaFollowsTheHelpRules) {
  loadText(contractWithWindowLines("     A          H                           HLPPNLGRP(TYPES CTRHLP)\n"
                                   "     A                                      HLPARA(2 1 7 30)\n"),
           0);
  ND_Record* typwin = record("TYPWIN");
  _wdw_info_ info[2] = {};
  QryWdwInfo(typwin, &info[0], 0);
  struct Change {
    short top, lines, width;
    short result;
  } changes[] = {{3, 0, 0, VFP_OK}, {0, 0, -1, VFP_WINDOW_WARNING}, {0, -1, 0, VFP_OK}, {0, -2, 0, VFP_WINDOW_WARNING}};
  for (const Change& c : changes) {
    SCOPED_TRACE(std::to_string(c.top) + " " + std::to_string(c.lines) + " " + std::to_string(c.width));
    shown.clear();
    short dTop[2] = {c.top, 0}, dLeft[2] = {0, 0}, dLines[2] = {c.lines, 0}, dWidth[2] = {c.width, 0};
    EXPECT_EQ(VfyWdwFldPos(typwin, 0, 0, info, info, dTop, dLeft, dLines, dWidth), c.result);
    EXPECT_EQ(shownIds(), c.result ? std::vector<unsigned long>{FLMSG_WDW_FIELDS_WARNING} : std::vector<unsigned long>{});
    shown.clear();
    EXPECT_EQ(VfyWdwMove(typwin, 0, c.top, 0, c.lines, c.width), c.result);
  }
  // Off the screen: the box is refused before what it holds is looked at.
  shown.clear();
  EXPECT_EQ(WdwMoveRefused(VfyWdwMove(typwin, 0, 10, 0, 0, 0)), 1);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_WDW_OUTSIDE});
}

// A start-line window record keeps its rows counted from the record's first
// line: a help area on its first rows lies on the start line, not above it,
// and a window change keeps it as it keeps the fields.
TEST_F(LayoutTest, AStartLineWindowsHelpAreaOnItsFirstRowsIsKept) {
  loadText(contractWithWindowLines("     A                                      SLNO(2)\n"
                                   "     A          H                           HLPPNLGRP(TYPES CTRHLP)\n"
                                   "     A                                      HLPARA(1 1 2 30)\n"),
           0);
  ND_Record* typwin = record("TYPWIN");
  ASSERT_EQ(typwin->slno, 2);
  _wdw_info_ info[2] = {};
  QryWdwInfo(typwin, &info[0], 0);
  for (const short top : {0, 3}) {
    SCOPED_TRACE(top);
    shown.clear();
    short dTop[2] = {top, 0}, dLeft[2] = {0, 0}, dLines[2] = {0, 0}, dWidth[2] = {0, 0};
    EXPECT_EQ(VfyWdwFldPos(typwin, 0, 0, info, info, dTop, dLeft, dLines, dWidth), VFP_OK);
    EXPECT_TRUE(shown.empty());
    shown.clear();
    EXPECT_EQ(VfyWdwMove(typwin, 0, top, 0, 0, 0), VFP_OK);
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(LayoutTest, SamplesFollowTheField) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  ND_Field* dnbr = field("DETAIL", "DNBR");
  ND_Field* dvalue = field("DETAIL", "DVALUE");
  // Loaded without samples, a field gets them when linked or refreshed.
  EXPECT_EQ(UpdFldTextChain(file, dnbr), dnbr->dspLength);
  ND_Fldtext* text = CrtFldText(file, dvalue);
  ASSERT_NE(text, nullptr);
  dvalue->fieldText = text;
  EXPECT_EQ(UpdFldTextChain(file, dvalue), 11) << "9 digits edited with EDTCDE(1)";

  // The user's sample is kept while the field accepts it, and replaced
  // when it holds characters the field does not take.
  ASSERT_EQ(ChgTxtData(text, "123456789"), 1);
  text->textFlags |= 0x01;
  UpdFldTextChain(file, dvalue);
  EXPECT_STREQ(text->text, "123456789");
  ASSERT_EQ(ChgTxtData(text, "12345ABCD"), 1);
  UpdFldTextChain(file, dvalue);
  EXPECT_STRNE(text->text, "12345ABCD");
  EXPECT_FALSE(text->textFlags & 0x01);

  // Drawn pieces follow the field's texts; extra pieces keep theirs.
  ND_Text pieces[2] = {};
  pieces[0].nodeType = pieces[1].nodeType = NT_TEXT;
  pieces[0].nextPart = &pieces[1];
  pieces[1].prevPart = &pieces[0];
  ND_Fldtext other{};
  pieces[1].fldText = &other;
  EXPECT_EQ(SetStxFldTxt(&pieces[1], dvalue), &pieces[0]);
  EXPECT_EQ(pieces[0].fldText, text);
  EXPECT_EQ(pieces[1].fldText, &other);
}

TEST_F(LayoutTest, PasteChecks) {
  loadCorpus("dspf/CONTRACT.dds", 0);
  ND_Record* detail = record("DETAIL");
  ND_Record* sfl = record("CTRSFL");
  short dRow[2] = {0, 0}, dCol[2] = {0, 0};
  auto items = [](std::vector<ND_Field*> fields) {
    std::vector<ND_NodeList> list(fields.size() + 1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      list[i].nlField = fields[i];
      list[i].next = &list[i + 1];
    }
    return list;
  };

  // From a logical file into a display file: refused before any field.
  ND_File logical{};
  logical.nodeType = NT_FILE;
  logical.fileType = 3;
  logical.fileKind[0] = FK0_LOGICAL;
  auto one = items({field("DETAIL", "DCUSNM")});
  EXPECT_EQ(VfyPasteFlds(detail, one.data(), nullptr, dRow, dCol, 1, 0, 0, &logical, 0, nullptr, 0), 1);
  ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PASTE_FILE_KINDS});
  EXPECT_EQ(shown[0].texts, (std::vector<std::string>{"LF", "DSPF"}));

  // Kind rules: a packed, binary or hexadecimal field never goes on a
  // display (the message names its kind: the kinds after the two floating
  // point ones, which share a name, take the text one below their number),
  // a date constant never into a subfile record.
  ND_Field* dcusnm = field("DETAIL", "DCUSNM");
  const uint8_t kind = dcusnm->fieldKind;
  const std::pair<FldTypes, const char*> refused[] = {
      {FT_PACKED, "Packed"}, {FT_BINARY, "Binary"}, {FT_HEXADECIMAL, "Hexadecimal"}};
  for (const auto& [refusedKind, name] : refused) {
    SCOPED_TRACE(name);
    dcusnm->fieldKind = refusedKind;
    shown.clear();
    EXPECT_EQ(VfyPasteFlds(detail, one.data(), nullptr, dRow, dCol, 1, 0, 0, file, 0, nullptr, 0), 1);
    ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PASTE_KIND});
    EXPECT_EQ(shown[0].texts, (std::vector<std::string>{name, "DSPF", "DCUSNM"}));
  }
  dcusnm->fieldKind = kind;
  auto date = items({nth("TITLE", 2)});
  shown.clear();
  EXPECT_EQ(VfyPasteFlds(sfl, date.data(), nullptr, dRow, dCol, 1, 0, 0, file, 0, nullptr, 0), 1);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PASTE_RECORD});
  // No constant goes into a message subfile record; the message names each
  // constant's kind by its own text.
  const uint8_t dateKind = date[0].nlField->fieldKind;
  const uint8_t sflKind = sfl->recType;
  sfl->recType = 3;
  const std::pair<FldTypes, const char*> constants[] = {
      {FT_TEXT_CONSTANT, "Text constant"}, {FT_OTHER_CONSTANT, "Constant"}, {FT_DATE_CONSTANT, "Date constant"}};
  for (const auto& [constantKind, name] : constants) {
    SCOPED_TRACE(name);
    date[0].nlField->fieldKind = constantKind;
    shown.clear();
    EXPECT_EQ(VfyPasteFlds(sfl, date.data(), nullptr, dRow, dCol, 1, 0, 0, file, 0, nullptr, 0), 1);
    ASSERT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_PASTE_RECORD});
    ASSERT_GE(shown[0].texts.size(), 2u);
    EXPECT_EQ(shown[0].texts[0], name);
    EXPECT_EQ(shown[0].texts[1], "SFLMSG");
  }
  date[0].nlField->fieldKind = dateKind;
  sfl->recType = sflKind;

  // Pasted onto fields that are already there: each overlap is shown, and
  // the paste is accepted.
  auto two = items({field("DETAIL", "DCUST"), field("DETAIL", "DCUSNM")});
  shown.clear();
  EXPECT_EQ(VfyPasteFlds(detail, two.data(), nullptr, dRow, dCol, 2, 0, 0, file, 0, nullptr, 0), 0);
  EXPECT_EQ(shownIds(), (std::vector<unsigned long>{FLMSG_OVERLAP, FLMSG_OVERLAP}));

  // A landing column past the line's end goes on at the next row: from
  // row 24 that is off the screen.
  short down[2] = {20, 20}, right[2] = {55, 55};
  shown.clear();
  EXPECT_EQ(VfyPasteFlds(detail, one.data(), nullptr, down, right, 1, 0, 0, file, 0, nullptr, 0), VFP_OUTSIDE);
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_POS_OUTSIDE});

  // The origin of the copied fields.
  _ROWCOL origin[2] = {};
  QryClpOrigin(8, two.data(), 0, origin);
  EXPECT_EQ(origin[0].row, 4);
  EXPECT_EQ(origin[0].col, 20);
  QryClpOrigin(7, two.data(), 0, origin);
  EXPECT_EQ(origin[0].row, 0);

  ND_Field* copy = field("DETAIL", "DNBR");
  ClrFldRows(copy);
  EXPECT_EQ(copy->row[0], -2);
  EXPECT_EQ(copy->row[1], -2);
}

}  // namespace

namespace {

const char* const kOrderScreen =
    "     A          R ORDER\n"
    "     A            QTY            5Y 0B  3 20EDTCDE(Z)\n"
    "     A                                      CHECK(ME)\n"
    "     A                                      RANGE(1 99999)\n"
    "     A            CODE           4A  B  4 20CHECK(LC)\n"
    "     A                                      DSPATR(HI)\n";

std::string keywordNames(const ND_Field* f) {
  std::string out;
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (!(k->nodeFlags & ND_DROPPED)) out += std::string(out.empty() ? "" : " ") + keywordName(static_cast<tokens>(k->token));
  return out;
}

TEST_F(LayoutTest, StripOldKwdsRemovesWhatNoLongerFitsTheChangedField) {
  struct Case {
    const char* what;
    const char* field;
    char usage;
    unsigned short kind;
    char shift;
    const char* kept;
  } cases[] = {
      {"zoned becomes character", "QTY", 'B', FT_CHARACTER, 'A', "CHECK RANGE"},
      {"input becomes output", "QTY", 'O', FT_ZONED, 'Y', "EDTCDE"},
      {"shift S takes no edit code on a screen", "QTY", 'B', FT_ZONED, 'S', "CHECK RANGE"},
      {"nothing changes", "QTY", 'B', FT_ZONED, 'Y', "EDTCDE CHECK RANGE"},
      {"character becomes zoned", "CODE", 'B', FT_ZONED, 'S', "DSPATR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadText(kOrderScreen, 0);
    ND_Field* f = field("ORDER", c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(StripOldKwds(f, c.usage, c.kind, c.shift, 0), 0);
    EXPECT_EQ(keywordNames(f), c.kept);
  }

  // Asked first: a "no" keeps every keyword.
  loadText(kOrderScreen, 0);
  ND_Field* qty = field("ORDER", "QTY");
  answer = 0;
  EXPECT_EQ(StripOldKwds(qty, 'O', FT_ZONED, 'Y', 1), 1);
  EXPECT_EQ(keywordNames(qty), "EDTCDE CHECK RANGE");
  EXPECT_EQ(shownIds(), std::vector<unsigned long>{FLMSG_STRIP_KEYWORDS});
  answer = FL_ANSWER_YES;
  EXPECT_EQ(StripOldKwds(qty, 'O', FT_ZONED, 'Y', 1), 0);
  EXPECT_EQ(keywordNames(qty), "EDTCDE");
}

TEST_F(LayoutTest, ApplicabilityRowsAndBits) {
  // 325 rows in the order of the names (the lists come out sorted), the
  // unknown keywords last; the database rows of six names follow the
  // display rows of the next name, and CCSID and the CF keys follow the CA
  // keys.
  EXPECT_EQ(NKWDS, 325u);
  std::string previous;
  for (uint32_t i = 0; i + 1 < NKWDS; ++i) {
    const std::string name = keywordName(static_cast<tokens>(kwdtbl[i].token));
    ASSERT_FALSE(name.empty()) << i;
    const bool database = !(kwdtbl[i].fileKinds & 3);
    if ((database && (name == "DATFMT" || name == "DATSEP" || name == "RANGE" || name == "REF" ||
                      name == "TIMFMT" || name == "TIMSEP")) ||
        name == "CCSID" || name.compare(0, 2, "CF") == 0)
      continue;
    EXPECT_LE(previous, name) << i;
    previous = name;
  }
  EXPECT_EQ(kwdtbl[NKWDS - 1].token, TK_UNKNOWN);
  struct Case {
    char shift;
    unsigned kind;
    uint16_t bit;
  } shifts[] = {{'X', FT_CHARACTER, 8}, {'Y', FT_ZONED, 16}, {'G', FT_GRAPHIC, 16384}, {'\0', FT_ZONED, 1},
                {'?', FT_CHARACTER, 1}, {'?', FT_ZONED, 4}, {'?', FT_PACKED, 1024}};
  for (const Case& c : shifts) {
    SCOPED_TRACE(std::string(1, c.shift) + " " + std::to_string(c.kind));
    EXPECT_EQ(kwdShiftBit(c.shift, c.kind), c.bit);
  }
  EXPECT_EQ(kwdKindBit(FT_DATE), 16384u);
  EXPECT_EQ(kwdKindBit(FT_TIME), 8192u);
}

}  // namespace

namespace {

std::string offered(const KeywordListContext& context) {
  std::string out;
  for (const KeywordListItem& item : FilterKeywordList(context)) out += item.text + " ";
  return out;
}

bool lists(const std::string& all, const std::string& text) { return (" " + all).find(" " + text + " ") != std::string::npos; }

TEST_F(LayoutTest, KeywordListOffersWhatFitsAndIsNotThereYet) {
  loadText(kOrderScreen, 0);
  struct Case {
    const char* what;
    const char* field;  // null: the file
    char category;
    const char* text;
    bool listed;
  } cases[] = {
      {"a numeric field: the edit word dialog", "QTY", 'X', "EDTWRD>>>", true},
      {"a group row stays while the field has the keyword", "QTY", 'X', "EDTCDE>>>", true},
      {"its own CHECK(ME) is there", "QTY", 'X', "CHECK(ME)", false},
      {"lower case is for characters", "QTY", 'X', "CHECK(LC)", false},
      {"a value of its own", "QTY", 'X', "VALUES", true},
      {"a character field: CHECK(VN)", "CODE", 'X', "CHECK(VN)", true},
      {"no edit code for characters", "CODE", 'X', "EDTCDE>>>", false},
      {"validity checks only", "QTY", 'V', "EDTWRD>>>", false},
      {"validity checks only", "QTY", 'V', "VALUES", true},
      {"the group of command keys", nullptr, 'X', "CAnn/CFnn>>>", true},
      {"single command keys never", nullptr, 'X', "CA01", false},
      {"the display size never", nullptr, 'X', "DSPSIZ", false},
      {"a help title at file level", nullptr, 'X', "HLPTITLE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeywordListContext context;
    context.file = file;
    if (c.field) {
      context.record = record("ORDER");
      context.field = field("ORDER", c.field);
    }
    context.category = c.category;
    EXPECT_EQ(lists(offered(context), c.text), c.listed) << offered(context);
  }
  // Filling a list changes none of the shared rows.
  std::vector<uint8_t> flags;
  for (uint32_t i = 0; i < NKWDS; ++i) flags.push_back(kwdtbl[i].flags);
  KeywordListContext recordContext;
  recordContext.file = file;
  recordContext.record = record("ORDER");
  offered(recordContext);
  for (uint32_t i = 0; i < NKWDS; ++i) EXPECT_EQ(kwdtbl[i].flags, flags[i]) << i;
}

// A message subfile's key and program-queue fields are hidden whatever
// usage they were written with: their list is a hidden field's.
TEST_F(LayoutTest, AMessageFieldsListIsAHiddenFields) {
  loadCorpus("dspf/VNDMNT.dds", 0);
  auto listOf = [this](const char* recordName, const char* fieldName) {
    KeywordListContext context;
    context.file = file;
    context.record = record(recordName);
    context.field = field(recordName, fieldName);
    return offered(context);
  };
  // The usage tells a field's lists apart.
  ND_Field* terms = field("VNDDTL", "VNDTRM");
  const std::string both = listOf("VNDDTL", "VNDTRM");
  terms->fieldUse = 'H';
  ASSERT_NE(listOf("VNDDTL", "VNDTRM"), both);
  for (const auto& [recordName, fieldName] : {std::pair{"MSGSFL", "MSGKEY"}, std::pair{"MSGCTL", "PGMQ"}}) {
    ND_Field* f = field(recordName, fieldName);
    f->fieldUse = 'H';
    const std::string hidden = listOf(recordName, fieldName);
    for (char usage : {' ', 'B'}) {
      SCOPED_TRACE(std::string(fieldName) + " written with usage '" + usage + "'");
      f->fieldUse = usage;
      EXPECT_EQ(listOf(recordName, fieldName), hidden);
    }
  }
}

// The rules of single keywords across the file kinds, on designs of the
// corpus: each case names a file, a record, a field (or none) and a row text.
TEST_F(LayoutTest, KeywordListFollowsTheRulesOfEachFileKind) {
  struct Case {
    const char* what;
    const char* source;
    uint8_t kind;
    const char* record;  // null: the file
    const char* field;   // null: the record
    const char* text;
    bool listed;
  } cases[] = {
      {"the first menu field may separate", "dspf/MENUBAR.dds", 0, "ACTBAR", "MBCHC", "MNUBARSEP", true},
      {"a choice field takes choice keywords", "dspf/MENUBAR.dds", 0, "PULFILE", "PFCHC", "CHCAVAIL", true},
      {"but not one it has", "dspf/MENUBAR.dds", 0, "PULFILE", "PFCHC", "CHCCTL", false},
      {"a hidden field is no choice field", "dspf/MENUBAR.dds", 0, "PULFILE", "SAVCTL", "CHCAVAIL", false},
      {"the subfile keywords are for control records", "dspf/MENUBAR.dds", 0, "PULFILE", nullptr, "SFLDSP", false},
      {"a window record", "dspf/MENUBAR.dds", 0, "PULFILE", nullptr, "WDWTITLE", true},
      {"a printer record spaces before", "prtf/INVOICE.dds", 1, "INVHDR", nullptr, "SPACEB", true},
      {"but has its skip before", "prtf/INVOICE.dds", 1, "INVHDR", nullptr, "SKIPB", false},
      {"a printer field skips", "prtf/INVOICE.dds", 1, "INVADR", "BILNAM", "SKIPA", true},
      {"printer fonts", "prtf/INVOICE.dds", 1, "INVADR", "BILNAM", "FONT", true},
      {"no screen keywords on paper", "prtf/INVOICE.dds", 1, "INVADR", "BILNAM", "DSPATR", false},
      {"a packed field may be signed", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNO", "SIGNED", true},
      {"a character field may not", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNAM", "SIGNED", false},
      {"null values for characters", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNAM", "ALWNULL", true},
      {"and for numbers", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSCRL", "ALWNULL", true},
      {"a database check value", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNAM", "CHECK(VN)", true},
      {"no display check values", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNAM", "CHECK(LC)", false},
      {"an alias it has", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNAM", "ALIAS", false},
      {"select/omit keywords stay with logical files", "pf/CUSTMAST.dds", 4, "CUSTREC", "CUSNO", "DIGIT", false},
      {"a unique file", "pf/CUSTMAST.dds", 4, nullptr, nullptr, "UNIQUE", false},
      {"a file's sequence", "pf/CUSTMAST.dds", 4, nullptr, nullptr, "FIFO", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    loadCorpus(c.source, c.kind);
    KeywordListContext context;
    context.file = file;
    if (c.record) context.record = record(c.record);
    if (c.field) context.field = field(c.record, c.field);
    ASSERT_TRUE(!c.record || context.record);
    ASSERT_TRUE(!c.field || context.field);
    const std::string all = offered(context);
    EXPECT_EQ(lists(all, c.text), c.listed) << all;
  }
}

// A key field takes ABSVAL only over a numeric field of its record.
TEST_F(LayoutTest, AKeyFieldsListFollowsTheFieldItNames) {
  loadText("     A          R CUSTREC\n"
           "     A            CUSNAM        40\n"
           "     A            CUSNO          7P 0\n"
           "     A            CUSZIP         9S 0\n"
           "     A          K CUSNAM\n"
           "     A          K CUSNO\n"
           "     A          K CUSZIP\n",
           4);
  const struct {
    const char* key;
    bool absval;
  } cases[] = {{"CUSNAM", false}, {"CUSNO", true}, {"CUSZIP", true}};
  ND_Record* rec = record("CUSTREC");
  ASSERT_NE(rec, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ND_Key* key = nullptr;
    for (void* k = QryFirst(rec, NT_KEY); k && !key; k = QryNxt(k))
      if (auto* at = static_cast<ND_Key*>(k); std::string(at->keyName, strnlen(at->keyName, sizeof at->keyName)).rfind(c.key, 0) == 0)
        key = at;
    ASSERT_NE(key, nullptr);
    KeywordListContext context;
    context.file = file;
    context.record = rec;
    context.key = key;
    const std::string all = offered(context);
    EXPECT_EQ(lists(all, "ABSVAL"), c.absval) << all;
    EXPECT_TRUE(lists(all, "DESCEND")) << all;
  }
}

// Relative spacing is offered where the record spaces its lines already or
// has no fields yet, never beside fields placed on absolute lines.
TEST_F(LayoutTest, KeywordListOffersSpacingOnlyToRecordsThatSpaceTheirLines) {
  loadText("     A          R PAGEHDR\n"
           "     A                                  1 10'Statement'\n"
           "     A            PGDATE         6  0   1 60EDTCDE(Y)\n"
           "     A          R NEWREC\n",
           1);
  struct Case {
    const char* record;
    const char* field;  // null: the record
    const char* text;
    bool listed;
  } cases[] = {
      {"PAGEHDR", nullptr, "SKIPB", false},  {"PAGEHDR", nullptr, "SPACEA", false},
      {"PAGEHDR", "PGDATE", "SKIPA", false}, {"PAGEHDR", "PGDATE", "SPACEB", false},
      {"NEWREC", nullptr, "SKIPB", true},    {"NEWREC", nullptr, "SPACEA", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + (c.field ? c.field : "") + " " + c.text);
    KeywordListContext context;
    context.file = file;
    context.record = record(c.record);
    ASSERT_NE(context.record, nullptr);
    if (c.field) {
      context.field = field(c.record, c.field);
      ASSERT_NE(context.field, nullptr);
    }
    const std::string all = offered(context);
    EXPECT_EQ(lists(all, c.text), c.listed) << all;
  }
}

// A printer record with the record flag 0x10 takes the rows of its own
// record-type bit (64): its skips are listed under their own category.
TEST_F(LayoutTest, AFlaggedPrinterRecordListsItsSkipsUnderItsOwnCategory) {
  loadText("     A          R NEWREC\n", 1);
  struct Case {
    bool flagged;
    char category;
    const char* text;
    bool listed;
  } cases[] = {
      {false, 'T', "SKIPB", true}, {false, 'Y', "SKIPB", false}, {true, 'T', "SKIPB", false},
      {true, 'Y', "SKIPB", true},  {true, 'T', "SPACEA", true},
  };
  ND_Record* rec = record("NEWREC");
  ASSERT_NE(rec, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flagged ? "flagged " : "plain ") + c.category + " " + c.text);
    rec->recFlagsC = c.flagged ? RFC_AFP : 0;
    EXPECT_EQ(kwdRecordBit(rec), c.flagged ? 64 : 16);
    KeywordListContext context;
    context.file = file;
    context.record = rec;
    context.category = c.category;
    const std::string all = offered(context);
    EXPECT_EQ(lists(all, c.text), c.listed) << all;
  }
}

}  // namespace

namespace {

TEST_F(LayoutTest, ConstantTextsTurnDoubleByteAndBack) {
  loadText(kOrderScreen, 0);
  ND_Field* qty = field("ORDER", "QTY");
  ND_Fldtext* text = CrtFldText(file, qty);
  ASSERT_NE(text, nullptr);
  qty->fieldText = text;
  ASSERT_EQ(ChgTxtData(text, "Order"), 1);
  ChgIGCText(file, qty, 1);
  ASSERT_NE(text->text, nullptr);
  EXPECT_EQ(text->text[0], ND_SHIFT_OUT);
  EXPECT_EQ(std::string(text->text).size(), 12u) << "five characters of two bytes between the shifts";
  EXPECT_EQ(qty->dspLength, 12);
  const std::string doubled = text->text;
  ChgIGCText(file, qty, 1);
  EXPECT_EQ(std::string(text->text), doubled) << "already double-byte: unchanged";
  ChgIGCText(file, qty, 0);
  EXPECT_STREQ(text->text, "Order");
  EXPECT_EQ(qty->dspLength, 5);
}

}  // namespace
