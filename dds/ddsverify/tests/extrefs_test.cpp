/*
 * Runs HandleExtReference on a field marked as a reference and checks what it resolves, reports
 * and stores back into the field. A reference is met either from an earlier record of the same
 * source or by the installed HostExtraction, which these tests replace with a recorder answering a
 * fixed code. Each recorder lives on the stack, so the previous host goes back before the
 * assertions, where a failing ASSERT would leave the test early.
 */
#include "dds/ddsverify/extrefs.h"

#include "checkfixture.h"
#include "forms/formextract/formextract.h"

namespace {

// A host that records the reference it was asked for and answers a fixed code.
class RecordingHost : public HostExtraction {
public:
  explicit RecordingHost(EXTRC answer) : answer_(answer) {}
  // Copies the reference by value, so the names can still be checked after the call; fieldRef must
  // already be set when the host is asked.
  EXTRC reference(ND_File*, ND_Record*, ND_Field* field) override {
    asked = *field->fieldRef;
    ++calls;
    return answer_;
  }
  ND_Ref asked{};
  int calls = 0;

private:
  EXTRC answer_;
};

class ExtRefTest : public CheckRun {
protected:
  // Starts the field with no type, length, decimals or usage, so whatever it holds afterwards came
  // from the resolution. Call it again after each useFile.
  void referencing() {
    shape(FieldShape{' ', 0, ' ', 0, ' '});
    field_.reference = 'R';
    field_.fieldUse = ' ';
  }
};

// The library buffer starts as "OLD" to show when it is left alone: "MASTER" has no slash and
// "/FILE" has nothing before it, so both keep "OLD", and the latter keeps its slash in the file
// name.
TEST(LibraryAndFile, SplitAtTheFirstUnquotedSlash) {
  struct Case {
    const char* text;
    const char* library;
    const char* file;
  };
  const Case cases[] = {
      {"MYLIB/MASTER", "MYLIB", "MASTER"},
      {"MASTER", "OLD", "MASTER"},
      {"\"A/B\"/FILE", "\"A/B\"", "FILE"},
      {"/FILE", "OLD", "/FILE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char library[ND_NAME_LEN] = "OLD";
    char file[ND_NAME_LEN] = {};
    std::string text = c.text;
    CopyLibFileName(text.data(), static_cast<int>(text.size()), library, file);
    EXPECT_STREQ(library, c.library);
    EXPECT_STREQ(file, c.file);
  }
}

TEST_F(ExtRefTest, SameSourceFieldGivesItsAttributes) {
  ND_Record earlier{};
  earlier.nodeType = NT_RECORD;
  std::strcpy(earlier.recName, "FIRST");
  ND_Field source{};
  source.nodeType = NT_FIELD;
  std::strcpy(source.fieldName, "FLD1");
  source.fieldShiftChar = 'S';
  source.length = 7;
  source.decimals = 2;
  source.lenMark[0] = source.lenMark[1] = '=';
  source.decMark[0] = source.decMark[1] = '=';
  earlier.recFields = &source;
  // Linking the source record ahead of the field's own record is what lets the lookup find it
  // without a host.
  earlier.next = &record_;
  file_->firstRecord = &earlier;
  referencing();

  EXPECT_EQ(HandleExtReference(), 1);
  ASSERT_NE(field_.fieldRef, nullptr);
  EXPECT_TRUE(field_.fieldRef->refFlags & REF_FROM_SOURCE);
  EXPECT_STREQ(field_.fieldRef->refFieldName, "FLD1");
  EXPECT_EQ(field_.length, 7);
  EXPECT_EQ(field_.fieldUse, 'O');
  EXPECT_TRUE(reported().empty());
}

TEST_F(ExtRefTest, NamesFromReffldAndFileLevelRef) {
  std::strcpy(file_->refLibrary, "MYLIB");
  std::strcpy(file_->refFile, "MASTER");
  referencing();
  addKeyword(&field_.fieldKeywords, TK_REFFLD, {textParm(28, "ORDFMT/CUSTNO", NAME_PAR)});
  RecordingHost host(0);
  HostExtraction* saved = setHostExtraction(&host);
  EXPECT_EQ(HandleExtReference(), 1);
  setHostExtraction(saved);
  ASSERT_EQ(host.calls, 1);
  EXPECT_STREQ(host.asked.refFieldName, "CUSTNO");
  EXPECT_STREQ(host.asked.refRecordName, "ORDFMT");
  EXPECT_STREQ(host.asked.refFileName, "MASTER");
  EXPECT_STREQ(host.asked.refLibrary, "MYLIB");
  EXPECT_FALSE(host.asked.refFlags & REF_FROM_SOURCE);

  // The file now comes from the second REFFLD parameter, given without a library, so refLibrary
  // must stay empty.
  useFile(DDS_DSPF);
  referencing();
  addKeyword(&field_.fieldKeywords, TK_REFFLD,
             {textParm(28, "CUSTNO", NAME_PAR), textParm(31, "MASTER", NAME_PAR)});
  RecordingHost second(0);
  saved = setHostExtraction(&second);
  HandleExtReference();
  setHostExtraction(saved);
  EXPECT_STREQ(second.asked.refFileName, "MASTER");
  EXPECT_STREQ(second.asked.refLibrary, "") << "the extraction takes *LIBL";
}

TEST_F(ExtRefTest, FailuresAreReportedWithTheirColumns) {
  struct Case {
    EXTRC answer;
    bool recordNamed;
    unsigned long message;
    unsigned position;
    bool inError;
    bool kept;
  };
  // Positions are zero-based: 28 is column 29, where the reference mark stands, and 29 is column
  // 30, where the length begins. Answer 9 gives 5251 if REFFLD names a record ("REC/FLD") and 5252
  // if it does not.
  const Case cases[] = {
      {63, false, 5160, 28, false, false}, {64, false, 5162, 28, false, false},
      {9, true, 5251, 28, false, true},    {9, false, 5252, 28, false, true},
      {26, false, 7426, 29, true, true},   {5, false, 5248, 28, false, true},
      // A host that could not be asked (busy, or its conversation failed)
      // is a host error, not a name or field that is not there.
      {EXTRC_HOST_BUSY, false, 97, 28, false, true}, {EXTRC_HOST_FAILED, false, 97, 28, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    useFile(DDS_DSPF);
    std::strcpy(file_->refFile, "MASTER");
    referencing();
    addKeyword(&field_.fieldKeywords, TK_REFFLD,
               {textParm(28, c.recordNamed ? "REC/FLD" : "FLD", NAME_PAR)});
    RecordingHost host(c.answer);
    HostExtraction* saved = setHostExtraction(&host);
    EXPECT_EQ(HandleExtReference(), 0);
    setHostExtraction(saved);
    ASSERT_EQ(reported(), std::vector<unsigned long>{c.message});
    EXPECT_EQ(diags_->diagnostics()[0].position, c.position);
    EXPECT_EQ(static_cast<bool>(field_.nodeFlags & ND_IN_ERROR), c.inError);
    EXPECT_EQ(static_cast<bool>(field_.nodeFlags & ND_KEPT), c.kept);
  }
}

// A return of 0 is no proof of an error: with no reference there is nothing to resolve, yet a
// blank usage still becomes 'O'.
TEST_F(ExtRefTest, FieldWithoutReferenceOnlySettlesUsage) {
  field_.reference = ' ';
  field_.fieldUse = ' ';
  EXPECT_EQ(HandleExtReference(), 0);
  EXPECT_EQ(field_.fieldRef, nullptr);
  EXPECT_EQ(field_.fieldUse, 'O');
  EXPECT_TRUE(reported().empty());
}

}  // namespace
