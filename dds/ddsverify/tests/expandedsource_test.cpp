#include "dds/ddsverify/expandedsource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "checkfixture.h"
#include "dds/ddsverify/listing.h"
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
    for (const auto& l : lines)
      if (l.size() >= index + text.size() && l.compare(index, text.size(), text) == 0) return &l;
    return nullptr;
  }

  testsupport::TempDir dir_{"ddschecks-expanded"};
  int noTerminal_ = 0;
  int enabled_ = 1;
};

TEST_F(ExpandedSourceTest, DefaultDisplaySizeIndicatorsAndBufferPositions) {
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
  EXPECT_EQ(first->substr(19 + 4 * 13, 10), "*IN05 0005");
  EXPECT_NE(lineWith(lines, 19, "*IN06 0006"), nullptr) << "the sixth starts a new line";
  const std::string* rec = lineWith(lines, 28, "REC1");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->at(26), 'R');

  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->substr(39, 9), "   10A  B");
  EXPECT_EQ(field->substr(48, 6), "  5 10");
  ASSERT_GE(field->size(), 117u);
  EXPECT_EQ(field->substr(91, 5), "   10");
  EXPECT_EQ(field->substr(104, 5), "    8") << "after seven indicators";
  EXPECT_EQ(field->substr(112, 5), "    1");
}

TEST_F(ExpandedSourceTest, LongLiteralContinuesWithHyphen) {
  file_->fileFlagsA |= FFA_INDARA;
  addKeyword(&field_.fieldKeywords, TK_TEXT, {textParm(6, "'" + std::string(50, 'X') + "'", CHAR_PAR)});
  addKeyword(&field_.fieldKeywords, TK_REFFLD, {textParm(28, "OTHER", NAME_PAR)});
  const auto lines = expanded();
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->substr(54, 6), "TEXT('");
  EXPECT_EQ(field->at(89), '-');
  EXPECT_EQ(field->substr(104, 5), "    1") << "with INDARA the first field is at 1";
  for (const auto& l : lines) EXPECT_EQ(l.find("REFFLD"), std::string::npos) << "REFFLD is never listed";
}

TEST_F(ExpandedSourceTest, FieldsInErrorAndNeitherUsageAreLeftOut) {
  ND_Field second{};
  second.nodeType = NT_FIELD;
  std::strcpy(second.fieldName, "GONE");
  second.nodeFlags = ND_IN_ERROR;
  field_.next = &second;
  field_.fieldUse = 'N';
  const auto lines = expanded();
  EXPECT_EQ(lineWith(lines, 28, "GONE"), nullptr);
  const std::string* field = lineWith(lines, 28, "FLD1");
  ASSERT_NE(field, nullptr);
  EXPECT_LE(field->size(), 91u) << "no buffer columns for usage N";
}

TEST(DatabaseBytes, ByDataType) {
  struct Case {
    long length;
    char type;
    int dbl, varlen;
    long expected;
  };
  const Case cases[] = {{10, 'A', 0, 0, 10}, {10, 'A', 0, 1, 12}, {4, 'B', 0, 0, 2}, {9, 'B', 0, 0, 4},
                        {5, 'F', 0, 0, 4},   {5, 'F', 1, 0, 8},   {3, 'G', 0, 1, 8}, {7, 'P', 0, 0, 4},
                        {8, 'S', 0, 0, 8},   {3, ' ', 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + std::to_string(c.length));
    EXPECT_EQ(Bytes(c.length, c.type, c.dbl, c.varlen), c.expected);
  }
}

}  // namespace
