/*
 * Checks how sample texts in "%%" comment lines are gathered, linked to the fields of a printer
 * file record and fitted to them. The fixture builds one record with two character fields of
 * length 5, and read() hands made-up comment text straight to the reader, so no source file is
 * needed. After the lines, a test calls resetSampleGathering() and then either link(), to see the
 * bare linking, or AdjustSampleText(), which links and also edits, cuts or replaces the texts.
 * samples() then lists what hangs on a field, one text for each sample set. The last test checks
 * the rewriting of signed digits alone.
 */
#include <map>
#include <memory>
#include <optional>

#include "checkfixture.h"
#include "dds/ddsverify/sourcereader.h"
#include "platform/testsupport/testsupport.h"

namespace {

// A comment text as the reader hands it: column 8 onward of a "%%" line.
std::string comment(const std::string& tag, std::map<int, std::string> columns, bool continued = false) {
  // The 73 blanks stand for columns 8 to 80, so column c lies at index c - 8: a name in column 13
  // goes to index 5, a sample in column 24 to index 16. The tag must have two letters to fill the
  // four characters replaced with "%%".
  std::string text(73, ' ');
  text.replace(0, 4, "%%" + tag);
  if (continued) text[12 - 8] = '+';
  for (const auto& [column, value] : columns) text.replace(static_cast<size_t>(column - 8), value.size(), value);
  return text;
}

class SampleTextTest : public CheckRun {
protected:
  void SetUp() override {
    CheckRun::SetUp();
    useFile(DDS_PRTF);
    std::strcpy(record_.recName, "REC1");
    file_->firstRecord = &record_;
    // The copy comes before the linking below. The other way round, second_ would copy a next
    // pointer to itself and the field list would never end.
    second_ = field_;
    std::strcpy(second_.fieldName, "FLD2");
    field_.next = &second_;
    for (ND_Field* f : {&field_, &second_}) {
      f->fieldKind = FT_CHARACTER;
      f->dspLength = 5;
      f->length = 5;
    }
    ddsFileInfo info;
    info.fileType = 1;
    info.runMode = 0;
    info.sourceName = "/nonexistent/ddschecks-sample.dds";
    reader_ = std::make_unique<ddsSourceInfo>(info, file_.get(), nullptr, 0);
  }
  void TearDown() override {
    // The reader was given a bare pointer to the file, so it goes before the base class takes its
    // objects down.
    reader_.reset();
    CheckRun::TearDown();
  }
  void read(const std::string& tag, std::map<int, std::string> columns, bool continued = false) {
    std::string text = comment(tag, std::move(columns), continued);
    if (tag == "SN") reader_->ReadSNcom(text.data());
    else if (tag == "SD") reader_->ReadSDcom(text.data());
    else reader_->ReadSScom(text.data());
  }
  // Links the record's samples as the load's adjustment does, in the form
  // that the gathered list was read in.
  short link() {
    // Flag 0x08 on the first gathered sample tells that the list came in name form. It moves to
    // the reader's state and is cleared on that sample before the linking.
    auto& state = reader_->sampleState();
    state.nameFormSeen = record_.samples && (record_.samples->textFlags & 0x08) ? 1 : 0;
    if (record_.samples) record_.samples->textFlags &= static_cast<uint8_t>(~0x08);
    return reader_->LinkSampleNodes(&record_);
  }
  static std::vector<std::string> samples(const ND_Field& f) {
    std::vector<std::string> texts;
    // A sample with a null text is listed as an empty string, so the tests can't tell the two
    // apart.
    for (const ND_Fldtext* s = f.fieldText; s; s = s->next) texts.push_back(s->text ? std::string(s->text) : "");
    return texts;
  }

  ND_Field second_{};
  std::unique_ptr<ddsSourceInfo> reader_;
};

// The set after the separator holds only a sample for a name that no field has. It is dropped and
// adds no set, so the result stays 0 and each field has one sample.
TEST_F(SampleTextTest, NamedSamplesGoToTheirFields) {
  read("SN", {{13, "FLD2"}, {24, "HELLO"}});
  read("SS", {});
  read("SN", {{13, "NOSUCH"}, {24, "LOST"}});
  reader_->resetSampleGathering();
  ASSERT_NE(record_.samples, nullptr);
  EXPECT_EQ(link(), 0);
  EXPECT_EQ(samples(second_), std::vector<std::string>{"HELLO"});
  EXPECT_EQ(second_.fieldText->owner, &second_);
  EXPECT_EQ(samples(field_), std::vector<std::string>{""}) << "an empty sample for the field without one";
}

// Position samples go to the fields in order, and "SS" goes back to the first field. The result
// counts the sets beyond the first: two sets give 1, and FLD2 gets an empty text in the second.
TEST_F(SampleTextTest, PositionFormStartsAgainAfterSeparator) {
  read("SD", {{14, "AAAAA"}});
  read("SD", {{14, "BBBBB"}});
  read("SS", {});
  read("SD", {{14, "CCCCC"}});
  reader_->resetSampleGathering();
  EXPECT_EQ(link(), 1);
  EXPECT_EQ(record_.sampleSetCount, 1);
  EXPECT_EQ(samples(field_), (std::vector<std::string>{"AAAAA", "CCCCC"}));
  EXPECT_EQ(samples(second_), (std::vector<std::string>{"BBBBB", ""}));
}

// Once a name sample is read, position samples before and after it are both discarded.
TEST_F(SampleTextTest, NameFormDropsEarlierPositionSamples) {
  read("SD", {{14, "AAAAA"}});
  read("SN", {{13, "FLD1"}, {24, "NAMED"}});
  read("SD", {{14, "IGNORED"}});
  reader_->resetSampleGathering();
  link();
  EXPECT_EQ(samples(field_), std::vector<std::string>{"NAMED"});
}

// A count of 2 already in the record means three sets, so one sample line still leaves three
// entries on each field.
TEST_F(SampleTextTest, RecordSetCountGivesEveryFieldItsSamples) {
  record_.sampleSetCount = 2;
  read("SN", {{13, "FLD1"}, {24, "ONE"}});
  reader_->resetSampleGathering();
  EXPECT_EQ(link(), 2);
  EXPECT_EQ(samples(field_).size(), 3u);
  EXPECT_EQ(samples(second_).size(), 3u);
}

TEST_F(SampleTextTest, ContinuedSampleJoinsLines) {
  // The 55 X's fill columns 24 to 78. The next line has no name and goes on in column 24; the
  // blanks in columns 79 and 80 don't come between the two parts.
  read("SN", {{13, "FLD1"}, {24, std::string(55, 'X')}}, true);
  read("SN", {{24, "YY"}});
  reader_->resetSampleGathering();
  link();
  EXPECT_EQ(samples(field_), std::vector<std::string>{std::string(55, 'X') + "YY"});
}

// In a numeric field the final J stands for a negative 1, so 1234J becomes 12341- and takes six
// characters in a field of five. Character text is cut to the field's length instead.
TEST_F(SampleTextTest, AdjustFitsSamplesToFields) {
  field_.fieldKind = FT_ZONED;
  field_.fieldShiftChar = 'S';
  field_.decMark[0] = field_.decMark[1] = ' ';
  read("SN", {{13, "FLD1"}, {24, "1234J"}});
  read("SN", {{13, "FLD2"}, {24, "TOOLONGTEXT"}});
  reader_->resetSampleGathering();
  reader_->AdjustSampleText();
  EXPECT_EQ(samples(field_), std::vector<std::string>{"12341-"});
  EXPECT_EQ(samples(second_), std::vector<std::string>{"TOOLO"});
  EXPECT_TRUE(second_.fieldText->textFlags & 0x01);
}

TEST_F(SampleTextTest, AdjustReplacesUnacceptedAndMissingSamplesWithTheDefault) {
  struct Case {
    const char* name;
    uint8_t kind;
    char shift;
    const char* sample;  // null: no sample line
    const char* expected;
    bool differs;
  };
  // The default is nines for a numeric field and X's for a character field, also where only digits
  // are accepted. A short numeric sample isn't refused but filled up with sixes: 12 becomes 12666.
  const Case cases[] = {
      {"letters in a numeric field", FT_ZONED, 'S', "12A45", "99999", false},
      {"digits only refuse a sign", FT_CHARACTER, 'D', "12-45", "XXXXX", false},
      {"accepted digits stay", FT_CHARACTER, 'D', "12345", "12345", true},
      {"the default text itself", FT_CHARACTER, 'A', "XXXXX", "XXXXX", false},
      {"no sample at all", FT_CHARACTER, 'A', nullptr, "XXXXX", false},
      {"a short numeric sample", FT_ZONED, 'S', "12", "12666", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field_.fieldText = nullptr;
    second_.fieldText = nullptr;
    // A set count left by the case before would give every field extra samples.
    record_.sampleSetCount = 0;
    field_.fieldKind = c.kind;
    field_.fieldShiftChar = c.shift;
    field_.decMark[0] = field_.decMark[1] = ' ';
    // Without a sample for FLD1 the line names FLD2, so the record still has a gathered list and
    // FLD1 is the field missing from it.
    if (c.sample) read("SN", {{13, "FLD1"}, {24, c.sample}});
    else read("SN", {{13, "FLD2"}, {24, "OTHER"}});
    reader_->resetSampleGathering();
    reader_->AdjustSampleText();
    ASSERT_NE(field_.fieldText, nullptr);
    EXPECT_EQ(samples(field_), std::vector<std::string>{c.expected});
    EXPECT_EQ((field_.fieldText->textFlags & 0x01) != 0, c.differs);
  }
}

TEST_F(SampleTextTest, AdjustEditsSamplesOfAnEditedField) {
  field_.fieldKind = FT_ZONED;
  field_.fieldShiftChar = 'S';
  field_.length = 7;
  field_.decimals = 2;
  field_.dspLength = 7;
  field_.decMark[0] = field_.decMark[1] = '=';
  addKeyword(&field_.fieldKeywords, TK_PRTF_EDTCDE, {charParm(PAR_EDIT_CODE, 'J')});
  read("SN", {{13, "FLD1"}, {24, "1234567"}});
  reader_->resetSampleGathering();
  reader_->AdjustSampleText();
  ASSERT_NE(field_.fieldText, nullptr);
  EXPECT_EQ(samples(field_), std::vector<std::string>{"12345.67"});
  ASSERT_NE(field_.fieldText->altText, nullptr);
  EXPECT_STREQ(field_.fieldText->altText, "12,345.67 ");
  // The display length follows the edited text: seven digits, a comma, a decimal point and a blank
  // in the place of the sign make 10.
  EXPECT_EQ(field_.dspLength, 10);
}

// Double-byte fields: a "J" or "G" field shows only wholly double-byte
// samples; with double-byte support and IGCANKCNV a sample is kept in its
// double-byte form and the field's display length follows it.
TEST_F(SampleTextTest, AdjustHandlesDoubleByteSamples) {
  // The literals are split after each \x42 because A and B are hex digits and would be read as
  // part of the escape.
  const std::string dbcsAB = "\x1e\x42" "A\x42" "B\x1f";
  struct Case {
    const char* name;
    bool support;       // double-byte support and IGCANKCNV on the field
    char shift;
    int16_t length;
    std::string sample;
    std::string expected;
    int16_t dspLength;  // afterwards
  };
  // In the converted cases a field of length 4 holds four double-byte characters, two of them
  // blanks: 4 * 2 bytes and the two shift characters give 10.
  const Case cases[] = {
      {"single-byte text in a J field shows the default", false, 'J', 4, "AB", "XXXX", 4},
      {"double-byte text in a J field stays", false, 'J', 6, dbcsAB, dbcsAB, 6},
      {"converted to double-byte form", true, 'A', 4, "AB", "\x1e\x42" "A\x42" "B\x42 \x42 \x1f", 10},
      {"double-byte text read back and converted again", true, 'A', 4, dbcsAB,
       "\x1e\x42" "A\x42" "B\x42 \x42 \x1f", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The optional lets either constructor be chosen at run time, while the object still lives to
    // the end of the iteration.
    std::optional<testsupport::ScopedEnv> dbcs;
    if (c.support) dbcs.emplace("OSTRIN_DBCS", "1");
    else dbcs.emplace("OSTRIN_DBCS");
    ddsFileInfo info;
    info.fileType = 1;
    info.sourceName = "/nonexistent/ddschecks-sample.dds";
    reader_ = std::make_unique<ddsSourceInfo>(info, file_.get(), nullptr, 0);
    field_.fieldText = nullptr;
    second_.fieldText = nullptr;
    // Keywords are dropped too, or the last case would carry IGCANKCNV twice.
    field_.fieldKeywords = nullptr;
    record_.sampleSetCount = 0;
    field_.fieldKind = FT_CHARACTER;
    field_.fieldShiftChar = c.shift;
    field_.length = field_.dspLength = c.length;
    field_.decMark[0] = field_.decMark[1] = ' ';
    if (c.support) addKeyword(&field_.fieldKeywords, TK_PRTF_IGCANKCNV, {});
    read("SN", {{13, "FLD1"}, {24, c.sample}});
    reader_->resetSampleGathering();
    reader_->AdjustSampleText();
    ASSERT_NE(field_.fieldText, nullptr);
    EXPECT_EQ(samples(field_), std::vector<std::string>{c.expected});
    EXPECT_EQ(field_.dspLength, c.dspLength);
  }
}

TEST(NegativeDigits, RewrittenWithTrailingMinus) {
  struct Case {
    const char* text;
    const char* expected;
    int result;
  };
  // J to R stand for the negative digits 1 to 9 and } for a negative 0. The result is 1 only where
  // the text was rewritten.
  const Case cases[] = {{"123J", "1231-", 1}, {"12}", "120-", 1}, {"12R", "129-", 1}, {"123", "123", 0}, {"", "", 0}};
  ddsFileInfo info;
  info.runMode = 3;
  info.sourceName = "/nonexistent/ddschecks-none.dds";
  ddsSourceInfo reader(info, nullptr, nullptr, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is rewritten in place and grows by one character, so the buffer needs room beyond
    // the input.
    char buffer[16] = {};
    std::strcpy(buffer, c.text);
    EXPECT_EQ(reader.RPGtoDDUnumber(buffer), c.result);
    EXPECT_STREQ(buffer, c.expected);
  }
}

}  // namespace
