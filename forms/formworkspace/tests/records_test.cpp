/*
 * Checks the queries on record, field and file nodes, the setting up of a file node, two text
 * helpers and the mapping of keyword tokens between file kinds. Tests that need nodes build a
 * Tree, write directly into its nodes and then call the function under test, so nothing carries
 * over from one test to the next. Table tests that change nodes build a new Tree for each row for
 * the same reason. Refused memory is simulated by a RefusingAllocator, which acts for as long as
 * it is in scope.
 */
#include "forms/formworkspace/tests/treefixture.h"

namespace {

using nodetest::RefusingAllocator;
using nodetest::Tree;

// Names must match in their whole length: neither the shorter "FLD" nor the longer "FLDBX" finds
// FLDB. The search stays within the given record, so recB does not find a field of recA.
TEST(NodeRecordQueries, FieldByNameSkipsDroppedFields) {
  Tree t;
  EXPECT_EQ(QryFldPtr(t.recA, "FLDB"), t.fldB);
  EXPECT_EQ(QryFldPtr(t.recA, "FLD"), nullptr);
  EXPECT_EQ(QryFldPtr(t.recA, "FLDBX"), nullptr);
  EXPECT_EQ(QryFldPtr(t.recA, "FLDAFLDAFLDA"), nullptr);
  EXPECT_EQ(QryFldPtr(t.recB, "FLDA"), nullptr);
  EXPECT_EQ(QryFldPtr(nullptr, "FLDA"), nullptr);
  EXPECT_EQ(QryFldPtr(t.recA, nullptr), nullptr);
  // A dropped field stays linked in the record, so the search has to test the flag and not rely on
  // the list alone.
  t.fldB->nodeFlags |= ND_DROPPED;
  EXPECT_EQ(QryFldPtr(t.recA, "FLDB"), nullptr);
  // A ten-character name matches in full.
  nodetest::setName(t.fldC->fieldName, "ABCDEFGHIJ");
  EXPECT_EQ(QryFldPtr(t.recA, "ABCDEFGHIJ"), t.fldC);
}

_wdw_info_ window(int16_t line, int16_t pos, uint8_t flags) {
  // Zeroing leaves the reference name empty, so the result describes a window by its own position
  // and size.
  _wdw_info_ w{};
  w.startLine = line;
  w.startPos = pos;
  w.wdwLines = 5;
  w.wdwPositions = 20;
  w.wdwFlags = flags;
  return w;
}

// A record holds one window entry per display size, at index 0 and 1. The query returns 1 or 0 and
// copies the entry out on success.
TEST(NodeRecordQueries, WindowInformationPerDisplaySize) {
  Tree t;
  _wdw_info_ out{};
  EXPECT_EQ(QryWdwInfo(t.recA, &out, 0), 0);  // not a window
  _wdw_info_ w = window(3, 10, WDW_OWN_SIZE | WDW_IS_DEFINITION | WDW_NO_MSG_LINE);
  SetWdwInfo(t.recA, &w, 1);
  EXPECT_NE(t.recA->recFlagsC & RFC_WINDOW, 0);
  EXPECT_EQ(QryWdwInfo(t.recA, &out, 1), 1);
  EXPECT_EQ(out.startLine, 3);
  EXPECT_EQ(out.startPos, 10);
  EXPECT_EQ(out.wdwFlags & WDW_NO_MSG_LINE, WDW_NO_MSG_LINE);
  EXPECT_EQ(QryWdwInfo(t.recA, &out, 0), 0);  // size 0 has no window
  // The earlier call left 3 here, so the 0 shows that a failed query clears the caller's
  // structure.
  EXPECT_EQ(out.startLine, 0);
  EXPECT_EQ(QryWdwInfo(t.recA, &out, 2), 0);
  EXPECT_EQ(QryWdwInfo(nullptr, &out, 0), 0);
  // 99 writes both sizes.
  _wdw_info_ both = window(2, 4, WDW_OWN_SIZE | WDW_IS_DEFINITION);
  SetWdwInfo(t.recA, &both, ND_ALL_DSZ);
  EXPECT_EQ(t.recA->recWindow[0].startLine, 2);
  EXPECT_EQ(t.recA->recWindow[1].startLine, 2);
  // Another size index writes nothing.
  _wdw_info_ other = window(9, 9, WDW_OWN_SIZE);
  SetWdwInfo(t.recA, &other, 5);
  EXPECT_EQ(t.recA->recWindow[0].startLine, 2);
}

// The query answers by the RFC_WINDOW mark. Storing a window that merely names another record,
// without WDW_OWN_SIZE, does not set that mark.
TEST(NodeRecordQueries, ReferenceWindowWithoutOwnSizeLeavesTheMarkAlone) {
  Tree t;
  _wdw_info_ ref = window(0, 0, 0);
  std::strcpy(ref.refName, "RECA");
  SetWdwInfo(t.recB, &ref, 0);
  EXPECT_EQ(t.recB->recFlagsC & RFC_WINDOW, 0);
  // A null structure is allowed when just the yes or no is wanted.
  EXPECT_EQ(QryWdwInfo(t.recB, nullptr, 0), 0);
  t.recB->recFlagsC |= RFC_WINDOW;
  EXPECT_EQ(QryWdwInfo(t.recB, nullptr, 0), 1);
}

// Setting the window on a subfile control record also writes it to the subfile record before it,
// mark included, so the two agree on where they are shown.
TEST(NodeRecordQueries, ControlRecordPassesItsWindowToItsSubfile) {
  Tree t;
  t.recA->recType = REC_SFL;
  t.recB->recType = REC_SFLCTL;  // recB->prev is recA
  _wdw_info_ w = window(4, 8, WDW_OWN_SIZE | WDW_IS_DEFINITION);
  SetWdwInfo(t.recB, &w, 0);
  EXPECT_EQ(t.recA->recWindow[0].startLine, 4);
  EXPECT_NE(t.recA->recFlagsC & RFC_WINDOW, 0);
}

// Field with an edit keyword: one parameter, or two for an edit code with
// its option.
struct EditCase {
  const char* label;
  uint8_t kind;
  int32_t length;
  int16_t decimals;
  uint16_t token;
  const char* first;   // text of the first parameter, null for none
  const char* second;  // option of an edit code
  // The code is reported even when it cannot be applied: Y on 9 digits still gives 'Y', although
  // no keyword is returned. Without a code, both characters are blank.
  char code;
  char option;
  bool edtwrd;
  bool edtcde;
  // For a usable edit word this is its length without apostrophes, otherwise the field's length,
  // doubled for graphic fields and 0 when the length is not given.
  unsigned short result;
};

TEST(NodeRecordQueries, EditKeywordsOfAField) {
  // The rows sit on both sides of the limits: W is refused at 4 digits and taken at 5, Y is
  // refused at 9, code 1 is taken at 31 and refused at 32, and J is refused with 4 decimals on 3
  // digits. An edit word is not compared with the field's length: "'   0 '" gives 5 on a field of
  // 7.
  const EditCase cases[] = {
      {"edit word", FT_ZONED, 7, 2, TK_EDTWRD, "'  ,  0.  '", nullptr, ' ', ' ', true, false, 9},
      {"edit word, printer", FT_PACKED, 7, 0, TK_PRTF_EDTWRD, "'   0 '", nullptr, ' ', ' ', true, false, 5},
      {"edit word on length 0", FT_ZONED, 0, 0, TK_EDTWRD, "'  0'", nullptr, ' ', ' ', false, false, 0},
      {"empty edit word", FT_ZONED, 5, 0, TK_EDTWRD, nullptr, nullptr, ' ', ' ', false, false, 5},
      {"code Y fits", FT_ZONED, 6, 0, TK_EDTCDE, "Y", nullptr, 'Y', ' ', false, true, 6},
      {"code Y too long", FT_ZONED, 9, 0, TK_EDTCDE, "Y", nullptr, 'Y', ' ', false, false, 9},
      {"code W too short", FT_ZONED, 4, 0, TK_EDTCDE, "W", nullptr, 'W', ' ', false, false, 4},
      {"code W fits", FT_ZONED, 5, 0, TK_EDTCDE, "W", nullptr, 'W', ' ', false, true, 5},
      {"code with option", FT_PACKED, 31, 2, TK_EDTCDE, "1", "*", '1', '*', false, true, 31},
      {"other code at 32", FT_PACKED, 32, 2, TK_EDTCDE, "1", nullptr, '1', ' ', false, false, 32},
      {"decimals beyond length", FT_ZONED, 3, 4, TK_EDTCDE, "J", nullptr, 'J', ' ', false, false, 3},
      {"printer date constant", FT_DATE_CONSTANT, 6, 0, TK_PRTF_EDTCDE, "Y", nullptr, 'Y', ' ', false, true, 6},
      {"character field", FT_CHARACTER, 6, 0, TK_EDTCDE, "Y", nullptr, ' ', ' ', false, false, 6},
      {"graphic field is doubled", FT_GRAPHIC, 6, 0, TK_CHECK, nullptr, nullptr, ' ', ' ', false, false, 12},
      {"length not given", FT_ZONED, -9998, 0, TK_CHECK, nullptr, nullptr, ' ', ' ', false, false, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.label);
    Tree t;
    ND_Field* f = t.fldA;
    f->fieldKind = c.kind;
    f->length = c.length;
    f->decimals = c.decimals;
    auto* kw = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
    kw->token = c.token;
    f->fieldKeywords = kw;
    ND_Parm* last = nullptr;
    // Ends at the first null, so an option can be given only together with a first parameter.
    for (const char* text : {c.first, c.second}) {
      if (!text) break;
      auto* p = static_cast<ND_Parm*>(ND_Add(t.file, last, NT_PARM));
      p->parmType = PAR_CHAR_LITERAL;
      // The parameter borrows the literal, so nothing may write through this pointer.
      p->parmValue.text = const_cast<char*>(text);
      p->parmTextLength = static_cast<uint16_t>(std::strlen(text));
      // The keyword points to the first parameter; the second hangs behind it through ND_Add.
      if (!last) kw->firstParm = p;
      last = p;
    }
    // Neither 'x' is an expected answer, so a blank afterwards was written by the call.
    char code = 'x', option = 'x';
    // Both start out non-null, so a null afterwards shows that the call cleared them.
    ND_Keyword* edtwrd = kw;
    ND_Keyword* edtcde = kw;
    EXPECT_EQ(QryEdtKwds(f, 0, &code, &option, &edtwrd, &edtcde), c.result);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(option, c.option);
    EXPECT_EQ(edtwrd, c.edtwrd ? kw : nullptr);
    EXPECT_EQ(edtcde, c.edtcde ? kw : nullptr);
  }
}

// The list is dropped word, code, live word. The search passes the dropped one and settles on the
// code, so the word behind it is not reported.
TEST(NodeRecordQueries, EditKeywordSearchStopsAtTheFirstLiveOne) {
  Tree t;
  ND_Field* f = t.fldA;
  f->fieldKind = FT_ZONED;
  f->length = 6;
  f->fieldShiftChar = 'Y';
  auto* dropped = static_cast<ND_Keyword*>(ND_Add(t.file, nullptr, NT_KEYWORD));
  dropped->token = TK_EDTWRD;
  dropped->nodeFlags = ND_DROPPED;
  auto* code = static_cast<ND_Keyword*>(ND_Add(t.file, dropped, NT_KEYWORD));
  code->token = TK_EDTCDE;
  auto* p = static_cast<ND_Parm*>(ND_Add(t.file, nullptr, NT_PARM));
  p->parmType = PAR_EDIT_CODE;  // stored as one character
  p->parmValue.ch = 'Y';
  code->firstParm = p;
  auto* word = static_cast<ND_Keyword*>(ND_Add(t.file, code, NT_KEYWORD));
  word->token = TK_EDTWRD;
  f->fieldKeywords = dropped;
  char c = ' ';
  ND_Keyword* edtwrd = nullptr;
  ND_Keyword* edtcde = nullptr;
  EXPECT_EQ(QryEdtKwds(f, 0, &c, nullptr, &edtwrd, &edtcde), 6);
  EXPECT_EQ(c, 'Y');
  EXPECT_EQ(edtcde, code);
  EXPECT_EQ(edtwrd, nullptr);
  // A null field still resets the code to a blank, and null output pointers are accepted.
  EXPECT_EQ(QryEdtKwds(nullptr, 0, &c, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(c, ' ');
}

// These shifts double the length of a character field, 10 to 20, while shift A leaves it at 10.
TEST(NodeRecordQueries, DoubleByteFieldLengthIsDoubled) {
  Tree t;
  t.fldA->fieldKind = FT_CHARACTER;
  t.fldA->length = 10;
  for (char shift : {'J', 'O', 'E', 'G'}) {
    t.fldA->fieldShiftChar = shift;
    EXPECT_EQ(QryEdtKwds(t.fldA, 0, nullptr, nullptr, nullptr, nullptr), 20) << shift;
  }
  t.fldA->fieldShiftChar = 'A';
  EXPECT_EQ(QryEdtKwds(t.fldA, 0, nullptr, nullptr, nullptr, nullptr), 10);
}

TEST(NodeRecordQueries, DisplaySizesOfTheFile) {
  Tree t;
  int sizes[2] = {7, 7};
  // The result is the number of sizes defined, and the array gets one flag per size. The sevens
  // show that both flags are written.
  EXPECT_EQ(QryFilDSZs(t.file, sizes), 0);
  EXPECT_EQ(sizes[0], 0);
  EXPECT_EQ(sizes[1], 0);
  _ROWCOL rc{};
  // A file that defines no size counts as 24 by 80 at index 0.
  EXPECT_EQ(QryFilDftDSZ(t.file, &rc), 0);
  EXPECT_EQ(rc.row, 24);
  EXPECT_EQ(rc.col, 80);
  t.file->dspSizes[1] = ND_DspSizEntry{"*DS4", 0, 1, 27, 132, 0};
  EXPECT_EQ(QryFilDSZs(t.file, sizes), 1);
  EXPECT_EQ(sizes[1], 1);
  // This 1 is the index of the default size, unlike the count of 1 returned by QryFilDSZs.
  EXPECT_EQ(QryFilDftDSZ(t.file, &rc), 1);
  EXPECT_EQ(rc.row, 27);
  EXPECT_EQ(rc.col, 132);
  t.file->dspSizes[0] = ND_DspSizEntry{"*DS3", 0, 2, 24, 80, 0};
  EXPECT_EQ(QryFilDSZs(t.file, nullptr), 2);
  EXPECT_EQ(QryFilDftDSZ(t.file, nullptr), 1);  // the one DSPSIZ names first (primary)
  // The lower non-zero rank in defined is the primary size, so swapping the ranks moves the
  // default from index 1 to index 0.
  t.file->dspSizes[0].defined = 1;
  t.file->dspSizes[1].defined = 2;
  EXPECT_EQ(QryFilDftDSZ(t.file, nullptr), 0);
}

// The second argument is the window's offset: window row 3 at offset 5 is screen row 8, and
// subtracting 5 leads back to 3.
TEST(NodeRecordQueries, WindowAndScreenCoordinates) {
  EXPECT_EQ(MapRowWdwToScr(3, 5), 8);
  EXPECT_EQ(MapColWdwToScr(10, 20), 30);
  EXPECT_EQ(MapRowScrToWdw(8, 5), 3);
  EXPECT_EQ(MapColScrToWdw(30, 20), 10);
}

// Reads at most count characters, stops earlier at the end of the text and skips blanks, so " 1 2"
// gives 12. Other characters are not refused: "1A" is 1 * 10 + 17 = 27. A value too big for a
// short wraps, 99999 becoming -31073.
TEST(NodeTextHelpers, DecimalValueOfText) {
  struct Case {
    const char* text;
    short count;
    short value;
  };
  const Case cases[] = {
      {"123", 3, 123}, {"12345", 3, 123}, {" 1 2", 4, 12}, {"42", 10, 42},
      {"", 5, 0},      {"7", 0, 0},       {"1A", 2, 27},  // 'A' - '0' is 17
      {"99999", 5, static_cast<short>(99999 - 65536)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(str2int(c.text, c.count), c.value);
  }
  EXPECT_EQ(str2int(nullptr, 3), 0);
}

// A text of blanks alone keeps one blank and gives length 1; an empty text stays empty with length
// 0.
TEST(NodeTextHelpers, TrailingBlanksGoButTheFirstCharacterStays) {
  struct Case {
    const char* text;
    const char* result;
    unsigned short length;
  };
  const Case cases[] = {{"ABC   ", "ABC", 3}, {"ABC", "ABC", 3}, {"   ", " ", 1},
                        {"", "", 0},        {"A B ", "A B", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is cut in place, which a string literal would not allow.
    char buffer[16];
    std::strcpy(buffer, c.text);
    EXPECT_EQ(StripTrailingBlanks(buffer), c.length);
    EXPECT_STREQ(buffer, c.result);
  }
  EXPECT_EQ(StripTrailingBlanks(nullptr), 0);
}

TEST(FileNodeSetUp, InitFileNdStoresWhereFromHostAndName) {
  Tree t;
  char name[] = "MYLIB/QDDSSRC(SCREEN)";
  char local[] = "/S2";
  char host[] = "HOSTA";
  // The last three arguments become the dbcs flags, where a non-zero value is stored as 1: 1, 0, 5
  // gives 1, 0, 1.
  EXPECT_EQ(InitFileNd(t.file, name, local, host, 30, 1, 0, 5), 0);
  EXPECT_EQ(t.file->fromSys, 1);
  EXPECT_STREQ(t.file->hostInfo.machine, "HOSTA");
  EXPECT_STREQ(t.file->hostInfo.alias, "HOSTA");
  EXPECT_STREQ(t.file->sourceName, name);
  EXPECT_NE(t.file->sourceName, name);  // a copy
  EXPECT_EQ(t.file->listLevel, 30);
  EXPECT_EQ(t.file->dbcs[0], 1);
  EXPECT_EQ(t.file->dbcs[1], 0);
  EXPECT_EQ(t.file->dbcs[2], 1);

  uint32_t used = t.used();
  char other[] = "C:\\SRC\\X.DSPF";
  char remote[] = "/S4";
  EXPECT_EQ(InitFileNd(t.file, other, remote, nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(t.file->fromSys, 2);
  // A null host clears the names kept from the call before.
  EXPECT_STREQ(t.file->hostInfo.machine, "");
  EXPECT_STREQ(t.file->hostInfo.alias, "");
  EXPECT_STREQ(t.file->sourceName, other);
  EXPECT_LT(t.used(), used);  // the longer old name was freed
  EXPECT_EQ(InitFileNd(t.file, other, nullptr, host, 0, 0, 0, 0), 0);
  // With no system option given, the value set by "/S4" remains.
  EXPECT_EQ(t.file->fromSys, 2);
}

// The old name is given up only once the new copy exists, so refused memory leaves "FIRST"
// readable.
TEST(FileNodeSetUp, NameKeptWhenNoRoomForTheNewOne) {
  Tree t;
  char name[] = "FIRST";
  InitFileNd(t.file, name, nullptr, nullptr, 0, 0, 0, 0);
  char second[] = "SECOND";
  RefusingAllocator refuse(0);
  EXPECT_EQ(InitFileNd(t.file, second, nullptr, nullptr, 0, 0, 0, 0), ND_RC_NO_MEMORY);
  EXPECT_STREQ(t.file->sourceName, "FIRST");
}

TEST(FileNodeSetUp, HostNameIsCutToItsField) {
  Tree t;
  char host[64];
  std::memset(host, 'H', sizeof host - 1);
  host[sizeof host - 1] = '\0';
  InitFileNd(t.file, nullptr, nullptr, host, 0, 0, 0, 0);
  // The 63 characters exceed the field, and the last byte is kept for the terminator.
  EXPECT_EQ(std::strlen(t.file->hostInfo.machine), sizeof t.file->hostInfo.machine - 1);
  EXPECT_EQ(t.file->sourceName, nullptr);
}

// Types 0 to 4 and 5 to 9 name the same five kinds in the same order; 10 and 200 name none, which
// clears the kind.
TEST(FileNodeSetUp, SetFileTypeSetsExactlyOneKind) {
  struct Case {
    int type;
    uint8_t kind0;
    uint8_t kind1;
  };
  const Case cases[] = {
      {0, 0, FK1_DISPLAY}, {5, 0, FK1_DISPLAY}, {1, FK0_PRINTER, 0}, {6, FK0_PRINTER, 0},
      {2, 0, FK1_ICF},     {7, 0, FK1_ICF},     {3, FK0_LOGICAL, 0}, {8, FK0_LOGICAL, 0},
      {4, FK0_PHYSICAL, 0}, {9, FK0_PHYSICAL, 0}, {10, 0, 0},         {200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Tree t;
    // All kind bits start out set, so the call has to clear the old kinds as well as set the new
    // one.
    t.file->fileKind[0] = FK0_PHYSICAL | FK0_LOGICAL | FK0_PRINTER | FK0_JOIN_FILE;
    t.file->fileKind[1] = FK1_DISPLAY | FK1_ICF | FK1_COMPILE_ERROR;
    SetFileType(t.file, static_cast<src_typ>(c.type));
    // The other bits of the kind bytes stay.
    EXPECT_EQ(t.file->fileKind[0], c.kind0 | FK0_JOIN_FILE);
    EXPECT_EQ(t.file->fileKind[1], c.kind1 | FK1_COMPILE_ERROR);
  }
}

}  // namespace

namespace {

// A keyword with no counterpart becomes the UNKNOWN of the file's kind: TK_SFL in a printer file
// gives TK_PRTF_UNKNOWN. Value tokens such as TK_VAL_BLU pass unchanged, and so does any token
// when the file has no kind, as with type 10. ICF files share the display tokens here.
TEST(NodeKeywordMap, SameKeywordInTheFilesVocabulary) {
  struct Case {
    int fileType;  // SetFileType
    tokens token;
    unsigned short mapped;
  };
  const Case cases[] = {
      {SRC_PRTF, TK_ALIAS, TK_PRTF_ALIAS},   {SRC_DSPF, TK_PRTF_ALIAS, TK_ALIAS},
      {SRC_PRTF, TK_DFT, TK_PRTF_DFT},       {SRC_PF, TK_DFT, TK_PF_DFT},
      {SRC_LF, TK_PF_FORMAT, TK_LF_FORMAT},  {SRC_PF, TK_LF_DESCEND, TK_PF_DESCEND},
      {SRC_DSPF, TK_CHECK, TK_CHECK},        {SRC_PRTF, TK_SFL, TK_PRTF_UNKNOWN},
      {SRC_LF, TK_PRTF_PAGNBR, TK_LF_UNKNOWN}, {SRC_PRTF, TK_UNKNOWN, TK_PRTF_UNKNOWN},
      {SRC_PRTF, TK_VAL_BLU, TK_VAL_BLU},    {SRC_ICF, TK_ALIAS, TK_ALIAS},
      {10, TK_PRTF_ALIAS, TK_PRTF_ALIAS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fileType << " " << c.token);
    nodetest::Tree t;
    SetFileType(t.file, static_cast<src_typ>(c.fileType));
    EXPECT_EQ(MapKwdID(t.file, c.token), c.mapped);
  }
  // Without a file there is no kind to map to, so the token comes back as it was.
  EXPECT_EQ(MapKwdID(nullptr, TK_PRTF_ALIAS), TK_PRTF_ALIAS);
}

TEST(NodeKeywordMap, VocabulariesMatchTheirTokenRanges) {
  nodetest::Tree t;
  SetFileType(t.file, SRC_DSPF);
  // Each kind's UNKNOWN is the last of its vocabulary.
  EXPECT_EQ(MapKwdID(t.file, TK_PRTF_UNKNOWN), TK_UNKNOWN);
  EXPECT_EQ(MapKwdID(t.file, TK_PF_UNKNOWN), TK_UNKNOWN);
  EXPECT_EQ(MapKwdID(t.file, TK_LF_UNKNOWN), TK_UNKNOWN);
  // UNDERLINE is a printer keyword without a display counterpart.
  EXPECT_EQ(MapKwdID(t.file, TK_PRTF_UNDERLINE), TK_UNKNOWN);
  EXPECT_EQ(MapKwdID(t.file, TK_PRTF_EDTCDE), TK_EDTCDE);
  EXPECT_EQ(MapKwdID(t.file, TK_PF_REF), TK_REF);
}

}  // namespace
