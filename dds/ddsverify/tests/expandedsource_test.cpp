/*
 * Builds file, record, field and keyword nodes by hand, has writeExpandedSource print them to a
 * real listing file and checks the lines column by column. The listing tests start from record
 * REC1 with field FLD1, change what they need and call expanded(), which writes the listing anew
 * and returns its lines. DDS column n stands at index n + 9 of a listing line, so names in column
 * 19 are found at 28 and keywords in column 45 at 54. The keyword text in a buffer and the byte
 * lengths of database fields are checked by direct calls.
 */
#include "dds/ddsverify/expandedsource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "checkfixture.h"
#include "dds/ddsverify/listing.h"
#include "dds/ddsverify/sourcetext.h"
#include "platform/codepage/codepage.h"
#include "platform/testsupport/testsupport.h"

namespace {

class ExpandedSourceTest : public CheckRun {
protected:
  void SetUp() override {
    CheckRun::SetUp();
    std::strcpy(file_->dspSizes[0].name, "*DS3");
    file_->dspSizes[0].rows = 24;
    file_->dspSizes[0].columns = 80;
    std::strcpy(file_->dspSizes[1].name, "*DS4");
    file_->firstRecord = &record_;
    std::strcpy(record_.recName, "REC1");
    shape(FieldShape{'A', 10, '=', 0, ' '});
    field_.fieldUse = 'B';
    field_.row[0] = 5;
    field_.col[0] = 10;
  }

  std::vector<std::string> expanded() {
    const std::string path = (dir_.path() / "listing.lst").string();
    {
      // The inner block destroys the listing before the file is opened for reading, so that no
      // line is still waiting to be written.
      ddsListing listing(IString(path), IString("src.dds"), noTerminal_, enabled_, 60, 132, 80,
                         ddsListing::noSection);
      writeExpandedSource(file_.get(), &listing);
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The first line holding `text` at 0-based listing position `index`.
  static const std::string* lineWith(const std::vector<std::string>& lines, size_t index, const std::string& text) {
    // The length is tested first because compare throws when the index lies past the end of the
    // line. The pointer returned leads into `lines`, so the caller has to keep that vector as long
    // as it uses the result.
    for (const auto& l : lines)
      if (l.size() >= index + text.size() && l.compare(index, text.size(), text) == 0) return &l;
    return nullptr;
  }

  testsupport::TempDir dir_{"ddschecks-expanded"};
  int noTerminal_ = 0;
  int enabled_ = 1;
};

TEST_F(ExpandedSourceTest, DefaultDisplaySizeIndicatorsAndBufferPositions) {
  // Seven output indicators, 01 to 07, each held as two digit characters.
  record_.outIndCount = 7;
  for (int i = 0; i < 7; ++i) {
    record_.outInds[i][0] = '0';
    record_.outInds[i][1] = static_cast<char>('1' + i);
  }
  const auto lines = expanded();

  EXPECT_NE(lineWith(lines, 54, "DSPSIZ(*DS3)"), nullptr) << "the assumed display size";
  const std::string* first = lineWith(lines, 19, "*IN01 0001");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->at(16), '*');
  // Each indicator takes 13 positions, so the fifth begins at 19 + 4 * 13 = 71 and is the last on
  // its line.
  EXPECT_EQ(first->substr(19 + 4 * 13, 10), "*IN05 0005");
  EXPECT_NE(lineWith(lines, 19, "*IN06 0006"), nullptr) << "the sixth starts a new line";
  const std::string* rec = lineWith(lines, 28, "REC1");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->at(26), 'R');

  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  // Length in five places, type A, two blank places for the decimals, then usage B.
  EXPECT_EQ(field->substr(39, 9), "   10A  B");
  EXPECT_EQ(field->substr(48, 6), "  5 10");
  ASSERT_GE(field->size(), 117u);
  EXPECT_EQ(field->substr(91, 5), "   10");
  // The seven indicators take positions 1 to 7 of this buffer, which moves the field to 8; the
  // position in the columns at 112 is not moved by them and stays 1.
  EXPECT_EQ(field->substr(104, 5), "    8") << "after seven indicators";
  EXPECT_EQ(field->substr(112, 5), "    1");
}

// Lengths, lines and positions around three digits, where the writer
// changes how it puts the number together: each right-aligned in its
// columns, the buffer length as the field's length.
TEST_F(ExpandedSourceTest, NumbersRightAlignedAroundThreeDigits) {
  struct Case {
    int32_t length;
    int16_t row, col;
    const char* lengthText;  // DDS columns 30-34, also the buffer length
    const char* place;       // DDS columns 39-44
  };
  // The place joins line and column with three positions for each: 1 and 1 give "  1  1", while
  // 100 and 999 fill all six and leave no blank between them.
  const Case cases[] = {
      {1, 1, 1, "    1", "  1  1"},        {9, 9, 10, "    9", "  9 10"},
      {99, 99, 100, "   99", " 99100"},    {100, 100, 999, "  100", "100999"},
      {999, 255, 132, "  999", "255132"}, {1000, 24, 80, " 1000", " 24 80"},
      {12345, 3, 7, "12345", "  3  7"},
  };
  for (const Case& c : cases) {
    field_.length = c.length;
    field_.row[0] = c.row;
    field_.col[0] = c.col;
    const auto lines = expanded();
    const std::string* field = lineWith(lines, 28, "FLD1");
    ASSERT_NE(field, nullptr) << c.lengthText;
    ASSERT_GE(field->size(), 117u) << c.lengthText;
    EXPECT_EQ(field->substr(39, 5), c.lengthText);
    EXPECT_EQ(field->substr(48, 6), c.place) << c.lengthText;
    EXPECT_EQ(field->substr(91, 5), c.lengthText) << "buffer length";
  }
}

// Conditioning: three indicators a line, "N" before a negated one, an OR
// group on a new line marked "O"; the field's statement stands on the last
// line, its buffer positions on the first.
TEST_F(ExpandedSourceTest, ConditioningThreeIndicatorsALineAndOrGroupsOnTheirOwn) {
  // Entries: kind (1 and, 2 or, 3 and not, 5 or not), then two digits.
  std::string entries = {1, '4', '0', 3, '4', '1', 1, '4', '2', 1, '4', '3', 5, '4', '4', 1, '4', '5'};
  // indCount counts entries of three bytes, not bytes: the 18 bytes above are six entries.
  ND_Ind ind{};
  ind.indCount = 6;
  ind.indEntries = entries.data();
  field_.fieldIndicators = &ind;
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->substr(16, 10), "ON44 45   ") << "the OR group and the statement";
  // `field` points at an element of `lines`, so comparing addresses finds its index and the lines
  // before it can be looked at. The check that follows makes sure that two such lines exist.
  const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return &l == field; });
  ASSERT_GE(at - lines.begin(), 2);
  EXPECT_EQ((at - 2)->substr(16, 10), "  40N41 42") << "three a line";
  // The 26 are 16 positions before the conditioning and its 10 characters: the line ends right
  // after the third indicator.
  EXPECT_EQ((at - 2)->size(), 26u) << "no buffer positions on a line before the field's own";
  EXPECT_EQ((at - 1)->substr(16), "  43") << "the rest of the AND group, nothing else";
  EXPECT_EQ(field->substr(91, 5), "   10") << "the buffer positions on the field's own line";
}

// Keywords are put together in place on the line: one without parameters
// leaves nothing behind its name for the next to show.
TEST_F(ExpandedSourceTest, KeywordsWithoutParametersShareTheLineWithOthers) {
  file_->fileFlagsA |= FFA_INDARA;
  // A field of usage N gets no buffer columns, so all that follows index 54 is keyword text and
  // can be compared as a whole.
  field_.fieldUse = 'N';
  addKeyword(&field_.fieldKeywords, TK_DSPATR, {});
  addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, "'A'", CHAR_PAR)});
  addKeyword(&field_.fieldKeywords, TK_DSPATR, {});
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->substr(54), "DSPATR TEXT('A') DSPATR");
}

TEST_F(ExpandedSourceTest, LongLiteralContinuesWithHyphen) {
  file_->fileFlagsA |= FFA_INDARA;
  addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, "'" + std::string(50, 'X') + "'", CHAR_PAR)});
  addKeyword(&field_.fieldKeywords, TK_REFFLD, {textParm(28, "OTHER", NAME_PAR)});
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->substr(54, 6), "TEXT('");
  // Index 89 is DDS column 80, the last of the keyword area, where the hyphen says that the
  // literal goes on.
  EXPECT_EQ(field->at(89), '-');
  EXPECT_EQ(field->substr(104, 5), "    1") << "with INDARA the first field is at 1";
  for (const auto& l : lines) EXPECT_EQ(l.find("REFFLD"), std::string::npos) << "REFFLD is never listed";
}

// A character outside ASCII is written in UTF-8 on whichever line of a
// continued literal it stands, the other line being plain.
TEST_F(ExpandedSourceTest, ContinuedLiteralConvertsEachLinesOwnText) {
  const std::string special = "\x87";
  const std::string utf8 = codepage::workstationToUtf8(special, DDS_SHIFT_OUT, DDS_SHIFT_IN);
  // If the conversion left the byte as it is, the counts below could not tell converted text from
  // unconverted.
  ASSERT_NE(utf8, special);
  const struct {
    const char* where;
    std::string literal;
  } cases[] = {
      {"first line", "'" + special + std::string(50, 'X') + "'"},
      {"continuation", "'" + std::string(50, 'X') + special + "'"},
  };
  for (const auto& c : cases) {
    // Drops the keyword of the case before, which would otherwise be listed again.
    field_.fieldKeywords = nullptr;
    addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, c.literal, CHAR_PAR)});
    size_t found = 0, raw = 0;
    for (const auto& l : expanded()) {
      // Counts each occurrence over all lines, so a character that is lost gives 0 and one written
      // on both lines gives 2.
      for (size_t at = l.find(utf8); at != std::string::npos; at = l.find(utf8, at + 1)) ++found;
      // The UTF-8 form might itself contain this byte, so only a line without that form counts as
      // unconverted.
      if (l.find(special) != std::string::npos && l.find(utf8) == std::string::npos) ++raw;
    }
    EXPECT_EQ(found, 1u) << c.where;
    EXPECT_EQ(raw, 0u) << c.where;
  }
}

TEST_F(ExpandedSourceTest, FieldsInErrorAndNeitherUsageAreLeftOut) {
  ND_Field second{};
  second.nodeType = NT_FIELD;
  std::strcpy(second.fieldName, "GONE");
  // The mark alone keeps the field out: it is linked behind FLD1 like a good one.
  second.nodeFlags = ND_IN_ERROR;
  field_.next = &second;
  field_.fieldUse = 'N';
  const auto lines = expanded();
  EXPECT_EQ(lineWith(lines, 28, "GONE"), nullptr);
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  // The buffer length begins at index 91, so a line no longer than 91 holds none of those columns.
  EXPECT_LE(field->size(), 91u) << "no buffer columns for usage N";
}

// A listing line: `name` in listing columns 19-26 and `keyword` from DDS column 45.
std::string sizeLine(const std::string& name, const std::string& keyword) {
  // "*DS3" gives 18 blanks, the name and 32 more blanks, which brings the keyword to index 54.
  std::string line(18, ' ');
  line += name;
  line.resize(54, ' ');
  return line + keyword;
}

// Gives the file two display sizes, so that values depending on the size are listed on one line
// for each.
class ExpandedTwoSizes : public ExpandedSourceTest {
protected:
  void SetUp() override {
    ExpandedSourceTest::SetUp();
    // `defined` gives the order of the sizes, counted from 1: here *DS3 comes before *DS4. The
    // help test exchanges the two numbers and gets its lines in the other order.
    file_->dspSizes[0].defined = 1;
    file_->dspSizes[1].defined = 2;
    file_->dspSizes[1].rows = 27;
    file_->dspSizes[1].columns = 132;
    // Without fields, the lines after the record's name come from its own keywords and help areas,
    // and a test can compare them from the first one on.
    record_.recFields = nullptr;
  }
  // The lines that follow the record's name line.
  std::vector<std::string> afterRecord() {
    auto lines = expanded();
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.size() > 28 && l.compare(28, 4, "REC1") == 0; });
    // ASSERT macros work only in functions that return void, so a missing record line is noted
    // here and an empty list returned; the callers check the size before they use an element.
    EXPECT_NE(it, lines.end());
    if (it == lines.end()) return {};
    EXPECT_EQ(*it, std::string(26, ' ') + "R REC1") << "the name line is written alone";
    return std::vector<std::string>(it + 1, lines.end());
  }
  // A size of -1 leaves the keyword unconditioned; 0 or 1 is the index of the size in dspSizes, so
  // 1 conditions it on *DS4.
  ND_Keyword* window(std::initializer_list<ND_Parm*> parms, int size = -1) {
    ND_Keyword* k = addKeyword(&record_.recKeywords, TK_WINDOW, parms);
    if (size >= 0) {
      k->condKind = COND_DSPSIZ;
      k->condition.dsz = static_cast<uint16_t>(size);
    }
    return k;
  }
};

// The values are taken from the arrays of the record: 120 and 27 stand in no keyword here, yet
// they are listed for *DS4. SFLPAG and SFLSIZ are filled with zeros to four digits, and SFLMSGRCD
// shows two.
TEST_F(ExpandedTwoSizes, SubfileKeywordsShowEachSizesValueOnce) {
  record_.dszInfo[0] = 12;
  record_.dszInfo[1] = 6;
  record_.dszInfo[2] = 48;
  record_.dszInfo[3] = 120;
  record_.sflmsgrcd[0] = 24;
  record_.sflmsgrcd[1] = 27;
  addKeyword(&record_.recKeywords, TK_SFLPAG, {numberParm(50, 12)});
  addKeyword(&record_.recKeywords, TK_SFLSIZ, {numberParm(50, 48)});
  // A second SFLPAG on the chain must not bring a second pair of lines; the SFLSIZ pair has to
  // follow the first directly.
  addKeyword(&record_.recKeywords, TK_SFLPAG, {numberParm(50, 6)})->condKind = COND_DSPSIZ;
  addKeyword(&record_.recKeywords, TK_SFLMSGRCD, {numberParm(50, 24)});
  const auto lines = afterRecord();
  const std::vector<std::string> expected = {
      sizeLine("*DS3", "SFLPAG(0012)"),    sizeLine("*DS4", "SFLPAG(0006)"),
      sizeLine("*DS3", "SFLSIZ(0048)"),    sizeLine("*DS4", "SFLSIZ(0120)"),
      sizeLine("*DS3", "SFLMSGRCD(24)"),   sizeLine("*DS4", "SFLMSGRCD(27)"),
  };
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

// Each case lists three WINDOW keywords and says which one each size shows. In the first, the
// keyword for *DS4 serves that size and the unconditioned one serves *DS3. In the last, both first
// keywords could serve *DS4, and the one conditioned on it goes before the unconditioned one.
// WINDOW(9) is conditioned on *DS3 but appears only in the third case, where the first keyword is
// passed over.
TEST_F(ExpandedTwoSizes, WindowOfEachSizeChosenFromTheChain) {
  struct Case {
    const char* name;
    int firstSize, secondSize;  // -1: unconditioned
    uint8_t firstFlags;
    const char* ds3;
    const char* ds4;
  };
  const Case cases[] = {
      {"conditioned one for DS4, unconditioned for the default size", 1, -1, 0, "WINDOW(2 2 8 30 *NOMSGLIN)",
       "WINDOW(3 5 10 40)"},
      {"the first found for a size wins", -1, -1, 0, "WINDOW(3 5 10 40)", "WINDOW(3 5 10 40)"},
      {"a keyword in error is passed over and not counted", -1, 1, ND_IN_ERROR, "WINDOW(9)",
       "WINDOW(2 2 8 30 *NOMSGLIN)"},
      {"a keyword in error but kept is used", -1, 1, ND_IN_ERROR | ND_KEPT, "WINDOW(3 5 10 40)",
       "WINDOW(2 2 8 30 *NOMSGLIN)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the chain, or the keywords of the case before would be found first.
    record_.recKeywords = nullptr;
    ND_Keyword* first = window({numberParm(50, 3), numberParm(50, 5), numberParm(50, 10),
                                numberParm(50, 40)},
                               c.firstSize);
    for (ND_Parm* p = first->firstParm; p; p = p->next) p->parmType = static_cast<par_type>(50);
    first->nodeFlags = c.firstFlags;
    ND_Keyword* second = window({numberParm(50, 2), numberParm(50, 2), numberParm(50, 8),
                                 numberParm(50, 30), tokenParm(static_cast<par_type>(2), TK_STAR_NOMSGLIN)},
                                c.secondSize);
    // Stops before the last parameter, which is the value *NOMSGLIN and not a number, so that it
    // keeps its own type.
    for (ND_Parm* p = second->firstParm; p->next; p = p->next) p->parmType = static_cast<par_type>(83);
    // A third one is taken only when one of the first two is passed over.
    window({numberParm(static_cast<par_type>(50), 9)}, 0);
    const auto lines = afterRecord();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], sizeLine("*DS3", c.ds3));
    EXPECT_EQ(lines[1], sizeLine("*DS4", c.ds4));
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].find("WINDOW"), std::string::npos) << "written once";
  }
}

TEST_F(ExpandedTwoSizes, HelpAreaLinePerSizeAndNoneWhereTheAreaDoesNotFit) {
  // The wide size is listed first: its area does not fit the narrow one.
  file_->dspSizes[0].defined = 2;
  // Exchanges the order set up by the fixture, which is why *DS4 comes first in each pair below.
  file_->dspSizes[1].defined = 1;
  ND_Help rectangle{}, record{};
  rectangle.nodeType = record.nodeType = NT_HELP;
  rectangle.next = &record;
  record_.recHelps = &rectangle;
  ND_Keyword* area = addKeyword(&rectangle.helpKeywords, TK_HLPARA,
                                {numberParm(static_cast<par_type>(86), 1), numberParm(static_cast<par_type>(86), 1),
                                 numberParm(static_cast<par_type>(86), 26), numberParm(static_cast<par_type>(86), 132)});
  // One keyword serves both sizes. The area reaches row 26 and column 132: that fits 27 by 132 but
  // not 24 by 80, so *DS3 shows *NONE.
  rectangle.helpAreaKwd[0] = rectangle.helpAreaKwd[1] = area;
  ND_Keyword* rcd = addKeyword(&record.helpKeywords, TK_HLPARA, {tokenParm(static_cast<par_type>(2), TK_STAR_RCD)});
  // Only the second slot is filled, yet *RCD is expected for both sizes; it names no rows or
  // columns that might not fit.
  record.helpAreaKwd[1] = rcd;

  const auto lines = afterRecord();
  const std::vector<std::string> expected = {
      std::string(26, ' ') + "H",     sizeLine("*DS4", "HLPARA(1 1 26 132)"), sizeLine("*DS3", "HLPARA(*NONE)"),
      std::string(26, ' ') + "H",     sizeLine("*DS4", "HLPARA(*RCD)"),       sizeLine("*DS3", "HLPARA(*RCD)"),
  };
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(ExpandedSourceTest, ContinuedSelectOmitGroupHasBlankType) {
  // Changes to a logical file after the fixture's SetUp, so the record's name and its link to the
  // file are set again below.
  useFile(DDS_LF);
  std::strcpy(record_.recName, "REC1");
  file_->firstRecord = &record_;
  record_.recFields = nullptr;
  ND_Sltomt s[3]{};
  const struct {
    const char* name;
    uint8_t flags;
  } specs[] = {{"CUST", SO_SELECT}, {"REGION", SO_SELECT | SO_AND}, {"STATUS", 0}};
  // CUST is selected and starts a group with S, REGION carries SO_AND and continues it with a
  // blank type, and STATUS has no flags and comes out as an omit, O. The last node keeps its null
  // `next`, which ends the chain.
  for (int i = 0; i < 3; ++i) {
    s[i].nodeType = NT_SLTOMT;
    std::strcpy(s[i].soName, specs[i].name);
    s[i].soFlags = specs[i].flags;
    if (i < 2) s[i].next = &s[i + 1];
  }
  record_.recSelectOmits = s;
  const auto lines = expanded();
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(26, ' ') + "S CUST"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(28, ' ') + "REGION"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(26, ' ') + "O STATUS"), lines.end());
}

// The first keyword and its blank take 13 positions. The second needs its literal and six more for
// "TEXT(" and ")": a literal of 16 makes 22 and just fits, one of 17 makes 23 and moves to the
// next line.
TEST_F(ExpandedSourceTest, KeywordMovesToNextLineOnlyWhenItsEstimateDoesNotFit) {
  file_->fileFlagsA |= FFA_INDARA;
  field_.fieldUse = 'N';
  // "TEXT('AAAA') " leaves DDS columns 58-79 (22 positions) for the next keyword.
  struct Case {
    size_t literal;
    bool sameLine;
  };
  for (const Case c : {Case{16, true}, Case{17, false}}) {
    SCOPED_TRACE(c.literal);
    field_.fieldKeywords = nullptr;
    addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, "'AAAA'", CHAR_PAR)});
    // The case gives the length with both quotes, so 16 means 14 letters.
    const std::string second = "'" + std::string(c.literal - 2, 'B') + "'";
    addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, second, CHAR_PAR)});
    const auto lines = expanded();
    const std::string* field = lineWith(lines, 28, "FLD1");
    ASSERT_NE(field, nullptr);
    if (c.sameLine) {
      EXPECT_EQ(field->substr(54), "TEXT('AAAA') TEXT(" + second + ")");
    } else {
      EXPECT_EQ(field->substr(54), "TEXT('AAAA')");
      EXPECT_NE(lineWith(lines, 54, "TEXT(" + second + ")"), nullptr);
    }
  }
}

TEST_F(ExpandedSourceTest, DoubleByteRunIsSplitBetweenCharacters) {
  file_->dbcs[0] = 1;
  file_->fileFlagsA |= FFA_INDARA;
  field_.fieldUse = 'N';
  std::string run;
  // Twenty characters of two equal bytes, AA to TT, so a cut through the middle of one would leave
  // a single letter at the end of the line.
  for (char c = 'A'; c < 'A' + 20; ++c) run += std::string(2, c);
  addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(7, "'\x1E" + run + "\x1F'", CHAR_PAR)});
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  // Thirteen characters fit before the closing mark in DDS column 78.
  EXPECT_EQ(field->substr(54), "TEXT('\x1E" + run.substr(0, 26) + "\x1F -");
  // The remaining seven characters get an opening mark of their own, so each line holds a complete
  // double-byte run.
  EXPECT_NE(lineWith(lines, 54, "\x1E" + run.substr(26) + "\x1F')"), nullptr);
}

TEST_F(ExpandedSourceTest, DoubleByteRunStartsOnNextLineWhenTooFewPositionsAreLeft) {
  file_->dbcs[0] = 1;
  file_->fileFlagsA |= FFA_INDARA;
  field_.fieldUse = 'N';
  // The opening mark would fall on DDS column 77, three positions before the end.
  const std::string single(26, 'X');
  // The string is written in two pieces because a hex escape takes in every hex digit that
  // follows; joined, the letters AABB would become part of the escape.
  addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(8, "'" + single + "\x1E" "AABB\x1F'", CHAR_PAR)});
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  // An opening mark, one character and a closing mark need four positions and only three are left,
  // so these stay blank and the whole run moves on.
  EXPECT_EQ(field->substr(54), "TEXT('" + single + "   -");
  EXPECT_NE(lineWith(lines, 54, "\x1E" "AABB\x1F')"), nullptr);
}

// The buffer form of a keyword's text equals the string form for every
// keyword it takes, and declines (0) the shapes it leaves to the string form.
TEST_F(ExpandedSourceTest, KeywordTextInABufferIsTheStringForm) {
  ND_Keyword* chain = nullptr;
  ND_Parm* dropped = textParm(6, "'GONE'", CHAR_PAR);
  dropped->nodeFlags |= ND_DROPPED;
  ND_Keyword* attached = addKeyword(&chain, TK_COLOR, {tokenParm(2, TK_VAL_BLU)});
  ND_Keyword* part = addKeyword(&chain, TK_COLOR, {tokenParm(2, TK_VAL_RED)});
  // This flag makes the second COLOR part of the one before it, so the two are put together as one
  // text.
  part->attachedToPrev = 1;
  ND_Parm* group = tokenParm(2, TK_VAL_BLU);
  group->subParms = numberParm(50, 3);
  ND_Parm* noText = textParm(6, "'X'", CHAR_PAR);
  noText->parmValue.text = nullptr;
  const struct {
    const char* what;
    ND_Keyword* keyword;
    bool taken;
  } cases[] = {
      {"literal", addKeyword(&chain, TK_TEXT, {textParm(6, "'Label of the field'", CHAR_PAR)}), true},
      {"value name", addKeyword(&chain, TK_DSPATR, {tokenParm(2, TK_VAL_HI)}), true},
      {"keyword name and number", addKeyword(&chain, TK_SFLPAG, {tokenParm(1, TK_DSPATR), numberParm(50, -12)}),
       true},
      {"no parameters", addKeyword(&chain, TK_DSPATR, {}), true},
      {"dropped parameter", addKeyword(&chain, TK_TEXT, {dropped, textParm(6, "'KEPT'", CHAR_PAR)}), true},
      {"attached part", attached, true},
      {"group", addKeyword(&chain, TK_COLOR, {group}), false},
      {"literal without text", addKeyword(&chain, TK_TEXT, {noText}), false},
      {"unknown value", addKeyword(&chain, TK_DSPATR, {tokenParm(2, 0xFFF0)}), false},
      // Found by the string form among the other keywords' values.
      {"value of another keyword", addKeyword(&chain, TK_COLOR, {tokenParm(2, TK_VAL_HI)}), false},
  };
  for (const auto& c : cases) {
    // Each keyword alone, but for the part attached to the one before.
    if (c.keyword != attached) c.keyword->next = nullptr;
    std::string expected;
    AppendKeywordText(expected, c.keyword, false);
    char buffer[64];
    // The filler shows afterwards which bytes of the buffer were written.
    std::memset(buffer, '#', sizeof buffer);
    const size_t n = ListedKeywordText(c.keyword, buffer, sizeof buffer);
    // For a shape that is declined only the 0 is checked, not the buffer, so a caller should not
    // count on what the buffer holds then.
    if (!c.taken) {
      EXPECT_EQ(n, 0u) << c.what << ": " << std::string(buffer, n);
      continue;
    }
    EXPECT_EQ(std::string(buffer, n), expected) << c.what;
    // The text is put together in place on a listing line: nothing past it
    // is written (a keyword without parameters leaves no parenthesis).
    EXPECT_EQ(std::string(buffer + n, sizeof buffer - n), std::string(sizeof buffer - n, '#')) << c.what;
    // A text longer than the room is left to the string form too; one a
    // character shorter than the room is taken.
    if (expected.size() > 4) {
      // With room for one character less than the text, the result must be 0 and not a shortened
      // text.
      EXPECT_EQ(ListedKeywordText(c.keyword, buffer, expected.size() - 1), 0u) << c.what;
    }
    if (expected.back() == ')') {
      EXPECT_EQ(ListedKeywordText(c.keyword, buffer, expected.size() + 1), n) << c.what;
    }
  }
}

TEST(DatabaseBytes, ByDataType) {
  struct Case {
    long length;
    char type;
    int dbl, varlen;
    long expected;
  };
  // A variable length adds 2 bytes: 10 characters take 12, and 3 graphic characters take 3 * 2 + 2
  // = 8. Binary takes 2 bytes for 4 digits and 4 for 9, float 4 or, in double precision, 8. Seven
  // packed digits and the sign take 4 bytes, zoned takes one for each digit, and a blank type
  // gives 0.
  const Case cases[] = {{10, 'A', 0, 0, 10}, {10, 'A', 0, 1, 12}, {4, 'B', 0, 0, 2}, {9, 'B', 0, 0, 4},
                        {5, 'F', 0, 0, 4},   {5, 'F', 1, 0, 8},   {3, 'G', 0, 1, 8}, {7, 'P', 0, 0, 4},
                        {8, 'S', 0, 0, 8},   {3, ' ', 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + std::to_string(c.length));
    EXPECT_EQ(Bytes(c.length, c.type, c.dbl, c.varlen), c.expected);
  }
}

}  // namespace
