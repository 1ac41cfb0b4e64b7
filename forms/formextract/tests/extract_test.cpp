/*
 * Exercises reference extraction, the reconciliation of a field with its reference, sample
 * editing, cached character set verdicts, object checks, code mapping, and the events and turn
 * around host requests. The fixture builds a small design in memory, and its helpers link records,
 * fields, references and keywords by hand as input for ExtRef, SetRefFldInfo and ExtEdit. A host
 * is played by a class derived from HostExtraction that a test installs with setHostExtraction.
 * Such a double is a local of its test, so TearDown uninstalls it before the design is freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"

#include "forms/formextract/extractevent.h"
#include "forms/formextract/formextract.h"
#include "forms/formextract/hostextract.h"
#include "forms/formextract/hostturn.h"
#include "forms/formextract/refkeywords.h"
#include "base/toolbase.h"
#include "platform/testsupport/testsupport.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/win/process.h"
#include "platform/win/sync.h"

namespace {

// Nodes come from the workspace behind file_, which is why tests drop pointers such as sysInfo or
// fieldKeywords without deleting anything. The design starts as a display file; tests of physical
// or printer file rules switch it with SetFileType.
class ExtractTest : public ::testing::Test {
protected:
  void SetUp() override {
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(200000, &rc, b1, b2, 0, 0, nullptr);
    ASSERT_NE(file_, nullptr);
    SetFileType(file_, SRC_DSPF);
  }
  void TearDown() override {
    setHostExtraction(nullptr);
    SP_Fre(file_);
  }
  // CH_End gives the node to append after; the head pointer has to be set by hand for the first
  // record. The name is copied unbounded, so it must fit recName. Names need not be unique: one
  // table adds a "REC" for each of its rows.
  ND_Record* addRecord(const char* name) {
    auto* r = static_cast<ND_Record*>(ND_Add(file_, CH_End(file_->firstRecord), NT_RECORD));
    if (!file_->firstRecord) file_->firstRecord = r;
    std::strcpy(r->recName, name);
    return r;
  }
  ND_Field* addField(ND_Record* r, const char* name) {
    auto* f = static_cast<ND_Field*>(ND_Add(file_, CH_End(r->recFields), NT_FIELD));
    if (!r->recFields) r->recFields = f;
    f->fieldRecord = r;
    std::strcpy(f->fieldName, name);
    f->lenMark[1] = ' ';
    f->decMark[1] = ' ';
    return f;
  }
  // A character field of the given length, as the source states it.
  ND_Field* addCharField(ND_Record* r, const char* name, int16_t length) {
    ND_Field* f = addField(r, name);
    f->length = length;
    f->fieldShiftChar = 'A';
    f->lenMark[0] = f->lenMark[1] = '=';
    return f;
  }
  // Hangs a new node on the field in place of the earlier one, so flags and marks of a previous
  // extraction do not carry over. With REF_FROM_SOURCE the search stays inside the design; with 0
  // ExtRef goes to the host.
  ND_Ref* refer(ND_Field* f, const char* field, const char* record, uint8_t flags) {
    auto* ref = static_cast<ND_Ref*>(ND_Add(file_, nullptr, NT_REF));
    std::strcpy(ref->refFieldName, field);
    std::strcpy(ref->refRecordName, record);
    ref->refFlags = flags;
    f->fieldRef = ref;
    return ref;
  }
  ND_File* file_ = nullptr;
};

// The target gives nothing of its own, so length 9, decimals 2 and shift 'Y' come from AMOUNT. The
// keyword must arrive as a copy with the inherited bit and the target as its owner; sharing the
// node would give AMOUNT's keyword another owner.
TEST_F(ExtractTest, SameSourceReferenceCopiesAttributesAndKeywords) {
  ND_Record* r1 = addRecord("REC1");
  ND_Field* source = addField(r1, "AMOUNT");
  source->length = 9;
  source->decimals = 2;
  source->fieldShiftChar = 'Y';
  auto* keyword = static_cast<ND_Keyword*>(ND_Add(file_, nullptr, NT_KEYWORD));
  keyword->token = TK_TEXT;
  keyword->kwdOwner = source;
  source->fieldKeywords = keyword;
  ND_Record* r2 = addRecord("REC2");
  ND_Field* target = addField(r2, "TOTAL");
  refer(target, "AMOUNT", "REC1", REF_FROM_SOURCE);

  EXPECT_EQ(ExtRef(file_, r2, target, 0), EXTRC_OK);
  EXPECT_EQ(target->length, 9);
  EXPECT_EQ(target->lenMark[1], '=');
  EXPECT_EQ(target->decimals, 2);
  EXPECT_EQ(target->fieldShiftChar, 'Y');
  ASSERT_NE(target->fieldKeywords, nullptr);
  EXPECT_EQ(target->fieldKeywords->token, TK_TEXT);
  EXPECT_TRUE(target->fieldKeywords->nodeFlags & 0x02);  // inherited
  EXPECT_EQ(target->fieldKeywords->kwdOwner, target);
}

TEST_F(ExtractTest, SameSourceReferenceKeepsWhatTheStatementGives) {
  ND_Record* r = addRecord("REC1");
  addCharField(r, "CUSTNM", 30);
  ND_Field* amount = addField(r, "AMOUNT");
  amount->length = 7;
  amount->decimals = 2;
  amount->fieldShiftChar = 'Y';
  amount->lenMark[0] = amount->lenMark[1] = amount->decMark[0] = amount->decMark[1] = '=';

  // As the scanner leaves a reference field: length not given (-9998).
  ND_Field* shipName = addField(r, "SHPNAM");
  shipName->length = -9998;
  refer(shipName, "CUSTNM", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r, shipName, 0), EXTRC_OK);
  EXPECT_EQ(shipName->length, 30);
  EXPECT_EQ(shipName->lenMark[0], '=');
  EXPECT_EQ(shipName->decMark[1], ' ') << "a character field brings no decimal positions";

  // "+2" in the length columns and "-1" in the decimal positions.
  ND_Field* total = addField(r, "TOTAL");
  // With a sign mark the number is a difference, not a length: 7 + 2 gives the 9 and 2 - 1 the 1
  // decimal expected below. Read as an absolute length, it would leave a field of 2.
  total->length = 2;
  total->lenMark[0] = total->lenMark[1] = '+';
  total->decimals = 1;
  total->decMark[0] = total->decMark[1] = '-';
  refer(total, "AMOUNT", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r, total, 0), EXTRC_OK);
  EXPECT_EQ(total->length, 9);
  EXPECT_EQ(total->decimals, 1);
  EXPECT_EQ(total->fieldShiftChar, 'Y');
}

// The record is looked up before the field, so a wrong record name is reported as such even though
// "A" exists. The last call finds "A" because it stands before "B" in the same record.
TEST_F(ExtractTest, SameSourceReferenceFailures) {
  ND_Record* r1 = addRecord("REC1");
  addField(r1, "A");
  ND_Field* target = addField(r1, "B");
  refer(target, "A", "NOREC", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r1, target, 0), EXTRC_RECORD_NOT_FOUND);
  refer(target, "ZZ", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r1, target, 0), EXTRC_FIELD_NOT_FOUND);
  // Without a record only the fields before this one count.
  refer(target, "A", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r1, target, 0), EXTRC_OK);
}

// The design is laid out around TGT: AMT, KEPT and BAD come before it, NEXT follows in its own
// record and LATE in a later one. With FFA_SOURCE_PARSING set only what precedes TGT can be found;
// without it the fields behind it are found too.
TEST_F(ExtractTest, SourceReferencesSearchBackwardsOnlyWhileTheSourceIsRead) {
  ND_Record* r1 = addRecord("REC1");
  auto source = [&](ND_Record* r, const char* name, int16_t length, uint8_t flags) {
    ND_Field* f = addCharField(r, name, length);
    f->nodeFlags |= flags;
  };
  source(r1, "AMT", 5, 0);
  source(r1, "KEPT", 6, ND_IN_ERROR | ND_KEPT);
  source(r1, "BAD", 7, ND_IN_ERROR);
  ND_Record* r2 = addRecord("REC2");
  ND_Field* target = addField(r2, "TGT");
  source(r2, "NEXT", 8, 0);
  ND_Record* r3 = addRecord("REC3");
  source(r3, "LATE", 9, 0);

  struct Case {
    bool parsing;
    const char* field;
    const char* record;
    EXTRC rc;
    int16_t length;     // of the target when found
    bool madeUp;
    const char* foundIn;  // the reference's record name afterwards
  };
  // LATE shows how the record name changes the answer while reading: without one the field is not
  // found, with "REC3" the record itself is not. KEPT is found in both modes, but only while
  // reading is the reference marked as made up. BAD, in error without ND_KEPT, is not found even
  // when editing.
  const Case cases[] = {
      {true, "AMT", "", EXTRC_OK, 5, false, "REC1"},
      {true, "NEXT", "", EXTRC_FIELD_NOT_FOUND, 0, true, ""},
      {false, "NEXT", "", EXTRC_OK, 8, false, "REC2"},
      {true, "LATE", "", EXTRC_FIELD_NOT_FOUND, 0, true, ""},
      {false, "LATE", "", EXTRC_OK, 9, false, "REC3"},
      {true, "LATE", "REC3", EXTRC_RECORD_NOT_FOUND, 0, true, "REC3"},
      {false, "LATE", "REC3", EXTRC_OK, 9, false, "REC3"},
      {true, "KEPT", "", EXTRC_OK, 6, true, "REC1"},
      {false, "KEPT", "", EXTRC_OK, 6, false, "REC1"},
      {false, "BAD", "", EXTRC_FIELD_NOT_FOUND, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parsing ? "reading " : "editing ") + c.record + "/" + c.field);
    // A row that succeeds fills the target, and the next extraction would take that length as the
    // field's own. Resetting the marks with the length turns it back into a field that gives
    // nothing.
    target->length = 0;
    target->lenMark[0] = target->lenMark[1] = ' ';
    target->fieldShiftChar = ' ';
    ND_Ref* ref = refer(target, c.field, c.record, REF_FROM_SOURCE);
    file_->fileFlagsA = c.parsing ? FFA_SOURCE_PARSING : 0;
    EXPECT_EQ(ExtRef(file_, r2, target, 0), c.rc);
    if (c.rc == EXTRC_OK) {
      EXPECT_EQ(target->length, c.length);
    }
    EXPECT_EQ(static_cast<bool>(ref->refFlags & REF_MADE_UP), c.madeUp);
    // On success the reference names the record it was resolved in, even if the statement named
    // none; on failure the name stays as written.
    EXPECT_STREQ(ref->refRecordName, c.foundIn);
  }
  file_->fileFlagsA = 0;
}

// Requests that need a host return EXTRC_NO_HOST and still leave defined values behind. VfyCCSID
// settles -1 and 0 without asking, so these two get a verdict even here.
TEST_F(ExtractTest, HostRequestsAnswerNoHostWithoutAHostLayer) {
  ND_Record* r = addRecord("REC1");
  ND_Field* f = addField(r, "F");
  refer(f, "F", "", 0);
  EXPECT_EQ(ExtRef(file_, r, f, 0), EXTRC_NO_HOST);
  short length = 0;
  EXPECT_EQ(ExtEdit(file_, f, EXTEDIT_EDIT_CODE, '5', ' ', &length), EXTRC_NO_HOST)
      << "a user-defined code without the host's values";
  // Set to a value that the failed query has to clear; starting at 0, the check below would prove
  // nothing.
  file_->jobDateFormat = 26;
  EXPECT_EQ(ExtEdit(file_, nullptr, EXTEDIT_JOB_ATTRIBUTES, ' ', ' ', nullptr), EXTRC_NO_HOST);
  EXPECT_EQ(file_->jobAttrs, 0);
  EXPECT_EQ(file_->jobDateFormat, 0);
  EXPECT_EQ(VfyCCSID(file_, 37), EXTRC_NO_HOST);
  EXPECT_EQ(VfyCCSID(file_, -1), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(file_, 0), EXTRC_CCSID_NOT_VALID);
  char buffer[32] = "";
  EXPECT_EQ(ExtMsgCon(file_, buffer, 10, "MSG0001", "QUSRMSG"), EXTRC_NO_HOST);
  EXPECT_STREQ(buffer, "MMMMMMMMMM") << "a usable text of the constant's length";
  char text[] = "@$#";
  EXPECT_EQ(LUMO_SpecialCharsXlate(nullptr, 1, text, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

// A host double that counts its questions.
class FakeHost : public HostExtraction {
public:
  // Three kinds of answer: 37 is valid, 99 stands for a query that failed with 17, and anything
  // else is refused. Only this method counts, so asked tells cached verdicts from fresh ones.
  EXTRC ccsid(ND_File*, short value) override {
    ++asked;
    return value == 37 ? EXTRC_OK : value == 99 ? 17 : EXTRC_CCSID_NOT_VALID;
  }
  EXTRC reference(ND_File*, ND_Record*, ND_Field*) override { return 5; }
  int asked = 0;
};

// The count is the proof: 37 is asked once for two calls, 500 once, and 99 twice because its 17 is
// not kept, which makes 4.
TEST_F(ExtractTest, HostVerdictsOnCodedCharacterSetsAreKept) {
  FakeHost host;
  setHostExtraction(&host);
  EXPECT_EQ(VfyCCSID(file_, 37), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(file_, 37), EXTRC_OK);
  EXPECT_EQ(host.asked, 1);
  EXPECT_EQ(VfyCCSID(file_, 500), EXTRC_CCSID_NOT_VALID);
  // A failure to ask is not a verdict: asked again.
  EXPECT_EQ(VfyCCSID(file_, 99), 17);
  EXPECT_EQ(VfyCCSID(file_, 99), 17);
  EXPECT_EQ(host.asked, 4);
  // Six verdicts are kept; the oldest goes first.
  for (short c : {1, 2, 3, 4, 5}) VfyCCSID(file_, c);
  // At this point the six entries have wrapped: 37 and 500 took entries 0 and 1, the codes 1 to 4
  // took 2 to 5, and 5 came back to entry 0. So 37 has to be asked anew and lands in entry 1,
  // which leaves next at 2.
  const int before = host.asked;
  VfyCCSID(file_, 37);
  EXPECT_EQ(host.asked, before + 1);
  // 5 took the first entry (37's), 37 the second (500's).
  EXPECT_EQ(file_->ccsidCache.entries[0].ccsid, 5);
  EXPECT_EQ(file_->ccsidCache.entries[1].ccsid, 37);
  EXPECT_EQ(file_->ccsidCache.next, 2);
}

// Each design keeps its own verdicts: another design's questions neither
// evict them nor answer for it.
TEST_F(ExtractTest, EachDesignKeepsItsOwnCcsidVerdicts) {
  FakeHost host;
  setHostExtraction(&host);
  unsigned long rc = 0;
  char b1[256], b2[256];
  ND_File* other = SP_Crt(200000, &rc, b1, b2, 0, 0, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(VfyCCSID(file_, 37), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(other, 37), EXTRC_OK);
  EXPECT_EQ(host.asked, 2);
  // Together with 37 these make eight verdicts for the other design, more than the six entries
  // hold. In a shared cache 37 would be pushed out and the next check would ask the host again.
  for (short c : {1, 2, 3, 4, 5, 6, 7}) VfyCCSID(other, c);
  const int before = host.asked;
  EXPECT_EQ(VfyCCSID(file_, 37), EXTRC_OK);
  EXPECT_EQ(host.asked, before);
  SP_Fre(other);
  // A design made where the other one was starts with nothing kept.
  ND_File* next = SP_Crt(200000, &rc, b1, b2, 0, 0, nullptr);
  ASSERT_NE(next, nullptr);
  // The freed design ended with 5 among its last six verdicts, 2 to 7. If the new one took over
  // that memory without clearing the cache, it would answer 5 by itself and asked would not move.
  EXPECT_EQ(VfyCCSID(next, 5), EXTRC_CCSID_NOT_VALID);
  EXPECT_EQ(host.asked, before + 1);
  SP_Fre(next);
}

TEST_F(ExtractTest, HostPathsGoThroughTheInstalledExtraction) {
  FakeHost host;
  setHostExtraction(&host);
  ND_Record* r = addRecord("REC1");
  ND_Field* f = addField(r, "F");
  refer(f, "X", "", 0);
  EXPECT_EQ(ExtRef(file_, r, f, 0), 5);
}

// A host double whose job answer is the test's: the date format letters,
// the decimal format and the user-defined edit codes it defines. The answer
// is laid out byte by byte as the host sends it: the count at 0, then
// currency 2, date format 3 (six characters), decimal format 9, date and
// time separators 10 and 11, user 12, second name 23 and library 34 (11
// bytes each), the 212-byte descriptions from 45.
class JobHost : public HostExtraction {
public:
  // Builds the answer as raw bytes instead of filling EDOUT's members, so the offsets
  // storeJobValues reads are tested as well. The values are stored before the method returns, so a
  // nonzero answer overrides only the result.
  EXTRC jobAttributes(ND_File* file) override {
    ++asked;
    unsigned char bytes[1106] = {};
    const std::size_t count = codes.size();
    bytes[0] = static_cast<unsigned char>(count);
    std::memset(bytes + 2, ' ', 43);
    bytes[2] = static_cast<unsigned char>(currency);
    std::memcpy(bytes + 3, dateFormat, std::strlen(dateFormat));
    bytes[9] = static_cast<unsigned char>(decimalFormat);
    bytes[10] = static_cast<unsigned char>(dateSeparator);
    bytes[11] = '.';
    std::memcpy(bytes + 12, "QUSER", 5);
    std::memcpy(bytes + 23, "QPADEV0001", 10);
    std::memcpy(bytes + 34, "QGPL", 4);
    for (std::size_t i = 0; i < count; ++i) bytes[45 + i * 212] = static_cast<unsigned char>(codes[i]);
    EDOUT out{};
    static_assert(sizeof out == sizeof bytes);
    std::memcpy(&out, bytes, sizeof bytes);
    const EXTRC stored = storeJobValues(file, fileSystemInfo(file), out);
    return answer ? answer : stored;
  }
  const char* dateFormat = "MDY";
  char currency = '$', dateSeparator = '-';
  EXTRC answer = EXTRC_OK;  // what the host says besides its values
  char decimalFormat = ' ';
  std::string codes;
  int asked = 0;
};

TEST_F(ExtractTest, TheJobsSystemValuesFollowItsDateFormatAndDecimalFormat) {
  struct Case {
    const char* format;
    char decimal;
    const char* dateText;
    const char* editWord;
    int code;
    char point, thousands;
  };
  const Case cases[] = {
      {"MDY", ' ', "MMDDYY", "0 /  /  ", 0, '.', ','},   {"DMY", 'I', "DDMMYY", "0 /  /  ", 0, ',', '.'},
      {"EUR", 'J', "DDMMYYYY", "0 .  .    ", 5, ',', '.'}, {"ISO", ' ', "YYYYMMDD", "0   -  -  ", 3, '.', ','},
      {"JIS", ' ', "YYYYMMDD", "0   -  -  ", 7, '.', ','}, {"JUL", ' ', "YYDDD", "0 /   ", 26, '.', ','},
      {"USA", ' ', "MMDDYYYY", "0   -  -  ", 1, '.', ','}, {"YMD", ' ', "YYMMDD", "0 /  /  ", 0, '.', ','},
      {"XYZ", 'X', "MMDDYY", "0 /  /  ", 0, '.', ','},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // With the old record kept, SYSINFO_SET_UP would be on and storeJobValues would leave the
    // decimal characters of the first row in place, which breaks the 'I' and 'J' rows.
    file_->sysInfo = nullptr;  // a new design asks again
    JobHost host;
    host.dateFormat = c.format;
    host.decimalFormat = c.decimal;
    setHostExtraction(&host);
    EXPECT_EQ(ExtEdit(file_, nullptr, EXTEDIT_JOB_ATTRIBUTES, nullptr, ' ', ' ', nullptr, nullptr, nullptr), EXTRC_OK);
    const _sysinfo* info = file_->sysInfo;
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->dateFormat, c.dateText);
    EXPECT_STREQ(info->dateEditWord, c.editWord);
    EXPECT_EQ(info->dateFormatCode, c.code);
    EXPECT_EQ(info->decimalPoint, c.point);
    EXPECT_EQ(info->thousandsSeparator, c.thousands);
    EXPECT_EQ(info->decimalFormat, c.decimal == 'I' || c.decimal == 'J' ? c.decimal : ' ');
    // The job's separators are stored but not worked into the edit words: the date word keeps
    // those of its format and the time word its colons, although the job sends '-' and '.'.
    EXPECT_EQ(info->dateSeparator, '-');
    EXPECT_EQ(info->timeSeparator, '.');
    EXPECT_EQ(info->currency, '$');
    EXPECT_STREQ(info->timeEditWord, "0 :  :  ");
    EXPECT_STREQ(info->timeFormat, "HHMMSS");
    EXPECT_STREQ(info->userName, "QUSER");
    EXPECT_STREQ(info->secondName, "QPADEV0001");
    EXPECT_STREQ(info->library, "QGPL");
    EXPECT_EQ(info->state, SYSINFO_FROM_HOST | SYSINFO_SET_UP);
  }
}

TEST_F(ExtractTest, EditCodesAndEditWordsAreAppliedWithTheJobsValues) {
  JobHost host;
  host.decimalFormat = 'I';
  host.codes = "5";
  setHostExtraction(&host);
  // During an edit ExtEdit asks for the job's values only if GetTargetAlias finds an alias.
  // Without this line the defaults would apply and the decimal comma would not appear.
  std::strcpy(file_->hostInfo.alias, "HOST1");
  ND_Field* f = addField(addRecord("REC1"), "AMOUNT");
  f->length = 7;
  f->decimals = 2;
  char value[] = "1234567";
  char out[128] = {};
  short length = 0;
  // The first edit reads the job's values: the decimal comma is the job's.
  EXPECT_EQ(ExtEdit(file_, f, 2, value, '1', ' ', nullptr, out, &length), EXTRC_OK);
  EXPECT_EQ(host.asked, 1);
  EXPECT_EQ(std::string(out, std::size_t(length)), "12.345,67");
  // The word has 3 + 3 + 2 = 8 blanks for digits and the value only 7, so the first place stays
  // blank and the result is one longer than with the edit code.
  char word[] = "   .   ,  ";
  std::memset(out, 0, sizeof out);
  EXPECT_EQ(ExtEdit(file_, f, 1, value, ' ', ' ', word, out, &length), EXTRC_OK);
  EXPECT_EQ(std::string(out, std::size_t(length)), " 12.345,67");
  EXPECT_EQ(ExtEdit(file_, f, 3, value, ' ', ' ', word, out, &length), EXTRC_OK);
  char tooShort[] = " , ";
  EXPECT_EQ(ExtEdit(file_, f, 1, value, ' ', ' ', tooShort, out, &length), 21);
  EXPECT_EQ(host.asked, 1) << "the values are read once per design";
  struct Case {
    char code, modifier;
    EXTRC expected;
  };
  // Code 5 passes the test for a description and fails only in Apply_EDTCDE, so it gives 22 and
  // not 20. '$' passes as the job's currency, and a modifier of '\0' is treated as a blank.
  const Case cases[] = {
      {'Y', '&', EXTRC_OK},  // a date code ignores its modifier
      {'5', '&', 22},        // defined by the job, but only the host edits with it
      {'6', ' ', 20},        // not defined by the job
      {'J', '&', 23},        // not a modifier of J
      {'J', '*', EXTRC_OK},  {'J', '$', EXTRC_OK}, {'J', '\0', EXTRC_OK},
      {'R', ' ', 22},        // no such edit code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + c.modifier);
    EXPECT_EQ(ExtEdit(file_, f, 2, value, c.code, c.modifier, nullptr, out, &length), c.expected);
  }
}

TEST_F(ExtractTest, WithoutAHostTheSystemValuesComeFromTheLocaleAndTheLogin) {
  // No alias is set below, so no host is asked and setSystemDefaults fills the record. The locale
  // is fixed because the separators of the machine's own would change the edited text.
  testsupport::ScopedEnv locale("LC_ALL", "C");
  ND_Field* f = addField(addRecord("REC1"), "AMOUNT");
  f->length = 5;
  char value[] = "12345";
  char out[64] = {};
  short length = 0;
  EXPECT_EQ(ExtEdit(file_, f, 2, value, 'J', '&', nullptr, out, &length), EXTRC_NO_HOST)
      << "a modifier is judged only with the host's values";
  const _sysinfo* info = file_->sysInfo;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->state & SYSINFO_FROM_HOST, 0);
  EXPECT_NE(info->state & SYSINFO_SET_UP, 0);
  EXPECT_STRNE(info->userName, "");
  EXPECT_STREQ(info->secondName, "QBATCH");
  EXPECT_STREQ(info->library, "*LIBL");
  EXPECT_EQ(info->timeEditWord[2], info->timeSeparator);
  EXPECT_EQ(info->dateEditWord[5], info->dateSeparator);
  EXPECT_EQ(ExtEdit(file_, f, 2, value, '5', ' ', nullptr, out, &length), 22)
      << "no job defines code 5, and no host says it is missing";
  EXPECT_EQ(ExtEdit(file_, f, 2, value, 'J', ' ', nullptr, out, &length), EXTRC_OK);
  EXPECT_EQ(std::string(out, std::size_t(length)), "12,345 ");
}

// The compiler's form: its first call sets the record up (traced), so a
// later refresh from the host keeps the currency and separators; edit codes
// are applied with the defaults when no host answers, and after a host read
// that gave a soft answer.
TEST_F(ExtractTest, TheCompilersFormSetsTheRecordUpOnceAndAppliesTheCodeWhateverTheHost) {
  testsupport::TempDir dir("extedit");
  testsupport::ScopedEnv trace("OSTRIN_TRACE", (dir.path() / "trace.log").string());
  testsupport::ScopedEnv locale("LC_ALL", "C");
  ND_Field* f = addField(addRecord("REC1"), "AMOUNT");
  f->length = 5;
  struct Case {
    char code, option;
    EXTRC expected;
  };
  // Code 5 gives EXTRC_NO_HOST in this short form of ExtEdit, while the long form answers 22 in
  // the same state.
  const Case noHost[] = {
      {'J', '$', EXTRC_OK},        // the default currency
      {'J', '&', EXTRC_NO_HOST},   // a modifier judged without the host's values
      {'5', ' ', EXTRC_NO_HOST},   // only the host defines code 5
      {'R', ' ', 22},              // no such code
  };
  for (const Case& c : noHost) {
    SCOPED_TRACE(std::string(1, c.code) + c.option);
    short length = 0;
    EXPECT_EQ(ExtEdit(file_, f, EXTEDIT_EDIT_CODE, c.code, c.option, &length), c.expected);
    if (c.expected == EXTRC_OK) {
      EXPECT_EQ(length, 8) << "$99,999 and the sign place";
    }
  }
  ASSERT_NE(file_->sysInfo, nullptr);
  EXPECT_EQ(file_->sysInfo->state & (SYSINFO_FROM_HOST | SYSINFO_SET_UP), SYSINFO_SET_UP);
  std::ifstream log(dir.path() / "trace.log");
  const std::string traced((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(traced.find("Hostinfo date format '0 /  /  '"), std::string::npos) << traced;

  // A design of a host: the first read takes the host's values, a refresh
  // keeps them.
  file_->sysInfo = nullptr;
  std::strcpy(file_->hostInfo.alias, "HOST1");
  JobHost host;
  setHostExtraction(&host);
  ASSERT_EQ(ExtEdit(file_, nullptr, EXTEDIT_JOB_ATTRIBUTES, ' ', ' ', nullptr), EXTRC_OK);
  EXPECT_EQ(file_->sysInfo->state, SYSINFO_FROM_HOST | SYSINFO_SET_UP);
  host.currency = '#';
  host.dateSeparator = '.';
  host.dateFormat = "ISO";
  ASSERT_EQ(ExtEdit(file_, nullptr, EXTEDIT_JOB_ATTRIBUTES, ' ', ' ', nullptr), EXTRC_OK);
  EXPECT_EQ(file_->sysInfo->currency, '$');
  EXPECT_EQ(file_->sysInfo->dateSeparator, '-');
  EXPECT_STREQ(file_->sysInfo->dateFormat, "YYYYMMDD") << "the date format follows every refresh";
  short length = 0;
  EXPECT_EQ(ExtEdit(file_, f, EXTEDIT_EDIT_CODE, '5', ' ', &length), 20) << "the host defines no code 5";

  // A host read with a soft answer: the code is applied all the same.
  file_->sysInfo = nullptr;
  // 63 is one of the codes IsSoftError accepts. The values are stored before it comes back, so
  // '#', by now the host's currency, is a fitting modifier; with the default '$' it would be
  // refused.
  host.answer = 63;
  EXPECT_EQ(ExtEdit(file_, f, EXTEDIT_EDIT_CODE, 'J', '#', &length), EXTRC_OK) << "the host's currency";
  EXPECT_EQ(length, 8);
}

// A host double that leaves its field request open, as an extraction cut
// short by an exception does.
class LeavesRequestOpen : public HostExtraction {
public:
  // showOpenRequest marks the request as open for the running ExtRef call. The flag and the
  // pass-through value belong to that call, so they are noted before the throw. Nothing here
  // closes the request, which leaves the cleanup to ExtRef or its caller.
  EXTRC reference(ND_File*, ND_Record*, ND_Field*) override {
    showOpenRequest(&handle);
    seenOpen = *currentExtractionCall->openFlag;
    seenPassThrough = currentExtractionCall->passThrough;
    throw ExcInfo(111, IString(), IString(), IString(), IString(), __FILE__, __LINE__, IException::recoverable);
  }
  int handle = 0;
  int seenOpen = 0, seenPassThrough = -1;
};

// Both forms of ExtRef must turn the exception into a return code instead of letting it out. They
// differ in who cleans up: the long form hands the open flag and handle to its caller, the short
// form closes the request and prints one line.
TEST_F(ExtractTest, ARequestLeftOpenIsClosedByTheCallerOrForcedClosed) {
  LeavesRequestOpen host;
  setHostExtraction(&host);
  ND_Record* r = addRecord("REC1");
  ND_Field* f = addField(r, "F");
  refer(f, "F", "", 0);
  // The caller that holds the flag and slot sees the open request and may close it.
  int open = 0;
  char* handle = nullptr;
  EXPECT_EQ(ExtRef(file_, r, f, 7, &open, &handle), MapRetCode(QRERC_INACT));
  EXPECT_EQ(open, 1);
  EXPECT_EQ(handle, reinterpret_cast<char*>(&host.handle));
  EXPECT_EQ(host.seenPassThrough, 7);
  EXPECT_EQ(LUMO_Close(handle), QRERC_HANDLE) << "closed once only: this one was never registered";
  // The plain form closes it itself and says so.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExtRef(file_, r, f, 0), MapRetCode(QRERC_INACT));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "forced close for extref\n");
  EXPECT_EQ(host.seenOpen, 1);
  EXPECT_NE(f->fieldRef->refFlags & REF_MADE_UP, 0) << "the design stays usable";
}

}  // namespace

namespace {

// An unknown code becomes code + 200 cut to a byte: 706 + 200 = 906, less 3 * 256, gives 138. For
// 56 and -200 that would be 0, for 64 it would be 8, for 65 9, for 119 63 and for 120 64, which
// are just the values IsSoftError lets pass. Those map to EXTRC_UNMAPPED_HOST_CODE, so a failure
// is not read as a success.
TEST(ReturnCodes, HostCodesMapToExtractionResults) {
  struct Case {
    int16_t host;
    EXTRC result;
  } cases[] = {
      {0, 0},      {13, 2},     {128, 1},   {287, 7},   {291, 6},   {295, 59},  {298, 60},  {318, 24},
      {328, 63},   {332, 64},   {384, 5},   {392, 60},  {454, 9},   {473, 8},   {474, 62},  {497, 20},
      {32668, 4},  {32751, 1},  {32752, 1}, {32753, 3},
      // A server that could not be talked to: busy (3) or a failed conversation (4).
      {-300, 4},   {32749, 4},  {32750, 4}, {133, 4},   {260, 4},
      // Unknown codes are failures: the code plus 200 in one byte ...
      {706, 138},  {1, 201},
      // ... but never where that would read as a success or a warning.
      {56, EXTRC_UNMAPPED_HOST_CODE}, {64, EXTRC_UNMAPPED_HOST_CODE}, {65, EXTRC_UNMAPPED_HOST_CODE},
      {119, EXTRC_UNMAPPED_HOST_CODE}, {120, EXTRC_UNMAPPED_HOST_CODE}, {-200, EXTRC_UNMAPPED_HOST_CODE},
  };
  for (const Case& c : cases) EXPECT_EQ(MapRetCode(c.host), c.result) << c.host;
  for (int soft : {0, 8, 9, 63, 64}) EXPECT_EQ(IsSoftError(EXTRC(soft)), 1) << soft;
  for (int hard : {1, 7, 10, 65, 138, int(EXTRC_UNMAPPED_HOST_CODE)}) EXPECT_EQ(IsSoftError(EXTRC(hard)), 0) << hard;
}

// A host that answers every object check with a fixed code and answer, and
// keeps what it was asked.
struct ObjectHost : HostExtraction {
  std::vector<std::string> specs;
  std::vector<std::vector<uint16_t>> checks;
  // Answers are used from the front and the last one is repeated, so codes must not be empty. The
  // pair QRERC_COMM_ERR, QRERC_FILE_NF fails once and then keeps reporting not found.
  std::vector<int16_t> codes{0};
  unsigned char answer[184] = {};
  int16_t objectCheck(const char*, const char* spec, const uint16_t check[4], unsigned char* out) override {
    specs.push_back(spec);
    checks.push_back({check[0], check[1], check[2], check[3]});
    std::memcpy(out, answer, sizeof answer);
    const int16_t code = codes.front();
    if (codes.size() > 1) codes.erase(codes.begin());
    return code;
  }
};

TEST_F(ExtractTest, ObjectChecksNameTheObjectAndStayInTheCallersBuffers) {
  ObjectHost host;
  setHostExtraction(&host);
  std::memcpy(host.answer + 4, "APPLIBRARY", 10);  // the library it was found in
  std::memcpy(host.answer + 37, "PF        ", 10);
  // These two bits of the last answer byte come back together as the flags 1 | 8 checked in the
  // loop.
  host.answer[183] = 0x20 | 0x80;

  // The specification has three shapes: an object in a library, with *LIBL put in for an empty
  // library name; a library alone, for the type *LIB; and a member in parentheses, for kind 'M'.
  // mode, code and form are the first three check values expected; the fourth has to be 0.
  struct Case {
    const char *library, *object, *type;
    char kind;
    const char* spec;
    uint16_t mode, code, form;
  } cases[] = {
      {"", "CUSTOMER", "*FILE", 'F', "*LIBL/CUSTOMER OBJTYPE(*FILE)", 1, 1, 2},
      {"MYLIB", "", "*LIB", 'F', "MYLIB OBJTYPE(*LIB)", 1, 1, 1},
      {"MYLIB", "QDDSSRC", "ORDERS", 'M', "MYLIB/QDDSSRC(ORDERS)", 1, 3, 3},
      {"MYLIB", "EDTD", "*EDTD", 'Z', "MYLIB/EDTD OBJTYPE(*EDTD)", 10, 3, 0x0102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    host.specs.clear();
    host.checks.clear();
    char library[11];
    std::strcpy(library, c.library);
    char attribute[11] = "x";
    unsigned short flags = 0xFFFF;
    EXPECT_EQ(ChkCendrixObj("SYS1", library, sizeof library, c.object, c.type, c.kind, attribute, sizeof attribute,
                            &flags, nullptr),
              EXTRC_OK);
    ASSERT_EQ(host.specs.size(), 1u);
    EXPECT_EQ(host.specs[0], c.spec);
    EXPECT_EQ(host.checks[0], (std::vector<uint16_t>{c.mode, c.code, c.form, 0}));
    EXPECT_EQ(flags, 1 | 8);
  }

  // "*LIBL" becomes the library found, cut to the caller's buffer.
  char library[6] = "*LIBL";
  char attribute[3] = {};
  EXPECT_EQ(ChkCendrixObj("SYS1", library, sizeof library, "CUSTOMER", "*FILE", 'F', attribute, sizeof attribute,
                          nullptr, nullptr),
            EXTRC_OK);
  EXPECT_STREQ(library, "APPLI");
  EXPECT_STREQ(attribute, "PF");

  // Not found is reported for the object; a communication error is asked once more.
  host.codes = {QRERC_COMM_ERR, QRERC_FILE_NF};
  host.specs.clear();
  // Two specifications prove one repeat: the first answer is the communication error, the second
  // settles the call.
  EXPECT_EQ(ChkCendrixObj("SYS1", library, sizeof library, "GONE", "*FILE", 'F', nullptr, 0, nullptr, nullptr), 6);
  EXPECT_EQ(host.specs.size(), 2u);

  // Without an alias of its own a design asks no host.
  EXPECT_EQ(ChkObj(file_, library, sizeof library, "CUSTOMER", "*FILE", 'F', nullptr, 0, nullptr), EXTRC_NO_HOST);
  char alias[4] = {};
  std::strcpy(file_->hostInfo.alias, "LONGALIAS");
  EXPECT_EQ(GetTargetAlias(file_, alias, sizeof alias), 1);
  EXPECT_STREQ(alias, "LON");
}

ND_Keyword* addKeyword(ND_File* file, ND_Field* f, unsigned token, std::vector<unsigned> values = {}) {
  auto* k = static_cast<ND_Keyword*>(ND_Add(file, f->fieldKeywords ? CH_End(f->fieldKeywords) : nullptr, NT_KEYWORD));
  if (!f->fieldKeywords) f->fieldKeywords = k;
  k->token = static_cast<uint16_t>(token);
  k->kwdOwner = f;
  for (unsigned v : values) {
    auto* p = static_cast<ND_Parm*>(ND_Add(file, k->firstParm ? CH_End(k->firstParm) : nullptr, NT_PARM));
    if (!k->firstParm) k->firstParm = p;
    p->parmType = PAR_SPECIAL_VALUE;
    p->parmValue.token = static_cast<uint16_t>(v);
  }
  return k;
}

// Writes one word for each keyword: the token, "x" if it was extracted and "-" if it is hidden.
// "383x- " is an extracted keyword 383 that does not count.
std::string tokensOf(const ND_Field* f) {
  std::string out;
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    out += std::to_string(k->token) + ((k->nodeFlags & 0x02) ? "x" : "") + ((k->nodeFlags & ND_DROPPED) ? "-" : "") + " ";
  return out;
}

// Of the four keywords only CHECK(ME) and TEXT come through. The two CHECKs share a token, so the
// parameter decides, not the keyword alone.
TEST_F(ExtractTest, SourceReferencesInheritOnlyTheKeywordsThatPassOn) {
  ND_Record* r = addRecord("ENTRY");
  ND_Field* code = addCharField(r, "CODE", 4);
  addKeyword(file_, code, TK_CHECK, {TK_VAL_ME});
  addKeyword(file_, code, TK_CHECK, {TK_VAL_FE});  // field exit: not a property of the data
  addKeyword(file_, code, TK_DSPATR, {});
  addKeyword(file_, code, TK_TEXT, {});
  ND_Field* copy = addField(r, "CODE2");
  refer(copy, "CODE", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r, copy, 0), EXTRC_OK);
  EXPECT_EQ(tokensOf(copy), std::to_string(TK_CHECK) + "x " + std::to_string(TK_TEXT) + "x ");
  ASSERT_NE(copy->fieldKeywords->firstParm, nullptr);
  EXPECT_TRUE(copy->fieldKeywords->firstParm->nodeFlags & 0x02) << "the copied parameters are extracted too";

  // A field that gives its own length keeps the checks out of sight.
  ND_Field* longer = addField(r, "CODE3");
  longer->length = 6;
  longer->lenMark[0] = longer->lenMark[1] = '=';
  refer(longer, "CODE", "", REF_FROM_SOURCE);
  EXPECT_EQ(ExtRef(file_, r, longer, 0), EXTRC_OK);
  EXPECT_EQ(tokensOf(longer), std::to_string(TK_CHECK) + "x- " + std::to_string(TK_TEXT) + "x ");
  EXPECT_EQ(longer->length, 6);
}

// The marks on the reference are set from the keywords of the source: two flags for text and
// alias, and two bytes of bits for validity checks. The CHECK rows show that the codes are looked
// at one by one: ME sets 0x80 in the first byte, VN 0x40 in the second.
TEST_F(ExtractTest, InheritedKeywordsMarkTheReference) {
  ND_Record* r = addRecord("ENTRY");
  ND_Field* source = addCharField(r, "CODE", 3);
  ND_Field* copy = addField(r, "COPY");
  struct Case {
    src_typ kind;
    unsigned token;
    std::vector<unsigned> values;
    bool inherited;
    uint8_t refFlags;
    uint8_t validity[2];
  };
  const Case cases[] = {
      {SRC_DSPF, TK_ALIAS, {}, true, REF_ALIAS_PRESENT, {0, 0}},
      {SRC_PF, TK_PF_TEXT, {}, true, REF_TEXT_PRESENT, {0, 0}},
      {SRC_DSPF, TK_CHECK, {TK_VAL_ME, TK_VAL_VN}, true, 0, {0x80, 0x40}},
      // A code that does not pass on keeps the keyword back, not the marks.
      {SRC_DSPF, TK_CHECK, {TK_VAL_FE, TK_VAL_AB}, false, 0, {0, 0x80}},
      {SRC_DSPF, TK_COMP, {}, true, 0, {0x20, 0}},
      {SRC_PF, TK_PF_RANGE, {}, true, 0, {0x10, 0}},
      {SRC_PF, TK_PF_VALUES, {}, true, 0, {0x08, 0}},
      {SRC_DSPF, TK_CHKMSGID, {}, true, 0, {0x04, 0}},
      // The next extraction forgets what the last one marked.
      {SRC_DSPF, TK_DSPATR, {}, false, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.token));
    SetFileType(file_, c.kind);
    source->fieldKeywords = nullptr;
    addKeyword(file_, source, c.token, c.values);
    copy->fieldKeywords = nullptr;
    copy->length = 0;
    copy->lenMark[0] = copy->lenMark[1] = ' ';
    ND_Ref* ref = refer(copy, "CODE", "", REF_FROM_SOURCE);
    // These marks are turned on beforehand; whatever the extraction does not set must then read as
    // cleared, which gives the DSPATR row its meaning.
    ref->refFlags |= REF_TEXT_PRESENT | REF_ALIAS_PRESENT;
    ref->refValidity[0] = ref->refValidity[1] = 0xFF;
    EXPECT_EQ(ExtRef(file_, r, copy, 0), EXTRC_OK);
    EXPECT_EQ(copy->fieldKeywords != nullptr, c.inherited);
    EXPECT_EQ(ref->refFlags & (REF_TEXT_PRESENT | REF_ALIAS_PRESENT), c.refFlags);
    EXPECT_EQ(ref->refValidity[0], c.validity[0]);
    EXPECT_EQ(ref->refValidity[1], c.validity[1]);
  }
}

TEST_F(ExtractTest, AFullWorkspaceEndsTheCompileWithAMadeUpDefinition) {
  ND_Record* r = addRecord("ENTRY");
  ND_Field* code = addCharField(r, "CODE", 4);
  addKeyword(file_, code, TK_TEXT, {});
  ND_Field* copy = addField(r, "CODE2");
  ND_Ref* ref = refer(copy, "CODE", "", REF_FROM_SOURCE);
  // Uses up the workspace in small blocks, so the copy of the TEXT keyword finds no room. The
  // bound only keeps the loop from running on if ND_Crt never returned null.
  for (int i = 0; i < 1000000 && ND_Crt(file_, 16); ++i) {
  }
  EXPECT_EQ(ExtRef(file_, r, copy, 0), EXTRC_END_COMPILE);
  EXPECT_TRUE(ref->refFlags & REF_MADE_UP);
  EXPECT_EQ(copy->fieldKeywords, nullptr);
}

// The override has already been worked into length and decimals, so 28 + 5 arrives as 33 and 8 -
// 10 as -2. A length out of range falls back to refLength. Decimals below zero become 0 and not
// the referenced 2, and decimals above the length are cut to the length, 5 to 3.
TEST_F(ExtractTest, ReconciliationCorrectsOverridesOutsideTheLimits) {
  struct Case {
    const char* what;
    char letter;
    int32_t length;  // after the override was applied to the referenced length
    char lengthSign;
    int16_t decimals;
    char decimalSign;
    int16_t refLength, refDecimals;
    unsigned short code;
    int32_t lengthAfter;
    int16_t decimalsAfter;
    int markByte, markBit;
  } cases[] = {
      {"+5 on zoned 28", 'S', 33, '+', 0, ' ', 28, 0, 26, 28, 0, 0, 4},
      {"-10 on 8", 'A', -2, '-', 0, ' ', 8, 0, 27, 8, 0, 0, 5},
      {"-8 on 8", 'A', 0, '-', 0, ' ', 8, 0, 27, 8, 0, 1, 5},
      {"-3 decimals on 2", 'P', 7, '=', -1, '-', 7, 2, 29, 7, 0, 0, 7},
      {"decimals above the length", 'S', 3, '=', 5, '=', 3, 0, 50, 3, 3, 1, 2},
      {"within the limits", 'S', 9, '+', 2, ' ', 7, 2, 0, 9, 2, -1, 0},
  };
  ND_Record* r = addRecord("REC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ND_Field* f = addField(r, "F");
    f->fieldShiftChar = c.letter;
    f->length = c.length;
    f->lenMark[0] = f->lenMark[1] = c.lengthSign;
    f->decimals = c.decimals;
    f->decMark[0] = f->decMark[1] = c.decimalSign;
    ND_Ref* ref = refer(f, "X", "", 0);
    ref->refLength = c.refLength;
    ref->refDecimals = c.refDecimals;
    ref->refDataType = c.letter;
    EXPECT_EQ(SetRefFldInfo(file_, r, f, 0), c.code);
    EXPECT_EQ(f->length, c.lengthAfter);
    EXPECT_EQ(f->decimals, c.decimalsAfter);
    if (c.markByte >= 0) EXPECT_TRUE(ref->refAttrChecks[c.markByte] & (1u << c.markBit));
    else EXPECT_EQ(ref->refAttrChecks[0] | ref->refAttrChecks[1] | ref->refAttrChecks[2], 0);
  }
}

// Hidden keywords stay in the chain with ND_DROPPED, so the expected strings list them with a "-".
// A keyword can hide others than its own kind: COLHDG and ALWNULL also hide the text, and COMP
// hides CHECK, RANGE and VALUES.
TEST_F(ExtractTest, ReconciliationHidesExtractedKeywordsTheUserOverrides) {
  SetFileType(file_, SRC_PF);
  ND_Record* r = addRecord("REC");
  struct Case {
    const char* what;
    std::vector<unsigned> own;        // the user's keywords, before the extracted ones
    std::vector<unsigned> extracted;
    std::string expected;
  } cases[] = {
      {"nothing of its own", {}, {TK_PF_CHECK, TK_PF_TEXT, TK_PF_COLHDG},
       "383x 406x 386x "},
      {"COLHDG hides the extracted text and heading", {TK_PF_COLHDG}, {TK_PF_TEXT, TK_PF_COLHDG},
       "386 406x- 386x- "},
      {"ALWNULL hides the extracted text", {TK_PF_ALWNULL}, {TK_PF_TEXT, TK_PF_ALWNULL},
       "381 406x- 381x- "},
      {"a COMP of its own hides every check", {TK_PF_COMP}, {TK_PF_CHECK, TK_PF_RANGE, TK_PF_VALUES},
       "387 383x- 401x- 411x- "},
      {"so does its older spelling CMP", {TK_PF_CMP}, {TK_PF_CHECK, TK_PF_COMP},
       "385 383x- 387x- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ND_Field* f = addField(r, "F");
    f->fieldUse = 'B';
    for (unsigned t : c.own) addKeyword(file_, f, t);
    // The extracted ones get the inherited bit by hand, as ExtRef would leave them. CHECK needs a
    // code such as ME, since the codes decide whether it counts as a validity check of the data.
    for (unsigned t : c.extracted) addKeyword(file_, f, t, t == TK_PF_CHECK ? std::vector<unsigned>{TK_VAL_ME} : std::vector<unsigned>{})->nodeFlags |= 0x02;
    refer(f, "X", "", 0);
    SetRefFldInfo(file_, r, f, 0);
    EXPECT_EQ(tokensOf(f), c.expected);
  }
  // A user's CHECK(FE) is no validity check of the data: the extracted stay.
  ND_Field* f = addField(r, "G");
  f->fieldUse = 'B';
  addKeyword(file_, f, TK_PF_CHECK, {TK_VAL_FE});
  addKeyword(file_, f, TK_PF_RANGE)->nodeFlags |= 0x02;
  refer(f, "X", "", 0);
  // The last argument 1 takes the inherited marks off, so both tokens appear without the "x". With
  // FE as its only code the user's CHECK hides nothing.
  SetRefFldInfo(file_, r, f, 1);
  EXPECT_EQ(tokensOf(f), "383 401 ") << "cleared marks make them the user's own";
}

// The field's type, length and decimal positions against the referenced
// ones: what the kind of design allows, the fixed lengths of dates and times,
// and the override that cannot stand giving way to the referenced value.
TEST_F(ExtractTest, ReconciliationSettlesTheTypeLengthAndDecimalsOfTheField) {
  // For a date, own decides between a silent change and a message: a length of its own, 12,
  // answers 31, while a date without one is set to its fixed length with code 0. That length
  // follows the format: 6 for *JUL, 8 for *MDY and 10 without a DATFMT. A 'Z' field becomes 26.
  struct Case {
    const char* what;
    src_typ kind;
    uint8_t own;          // what the field gives of its own
    char letter, referenced;
    int32_t length;       // after the override was applied to the referenced length
    char lengthSign;
    int16_t decimals;
    char decimalSign;
    int16_t refLength, refDecimals;
    unsigned datfmt;      // the user's DATFMT value, 0 for none
    bool editCode;        // the user's EDTCDE
    unsigned short code;
    char letterAfter;
    int32_t lengthAfter;
    int16_t decimalsAfter;
    uint8_t dataCodeAfter;
    int markByte, markBit;
  } cases[] = {
      {"hex on zoned loses decimals it does not give", SRC_PF, REF_OWN_TYPE, 'H', 'S', 5, '=', 0, '=', 5, 0, 0, false,
       33, 'H', 5, 0, 5, 2, 1},
      {"character with decimals of its own", SRC_DSPF, REF_OWN_TYPE | REF_OWN_DECIMALS, 'A', 'A', 6, '=', 2, '=', 6, 0,
       0, false, 33, 'A', 6, 0, 0, 2, 1},
      {"date as the reference gives it", SRC_PF, 0, 'L', 'L', 10, '=', 0, ' ', 10, 0, 0, false, 0, 'L', 10, 0, 7, -1, 0},
      {"date with its own *JUL format", SRC_PF, 0, 'L', 'L', 10, '=', 0, ' ', 10, 0, TK_STAR_JUL, false, 0, 'L', 6, 0, 7,
       -1, 0},
      {"date with a length of its own", SRC_PF, REF_OWN_LENGTH, 'L', 'L', 12, '=', 0, ' ', 10, 0, TK_STAR_MDY, false, 31,
       'L', 8, 0, 7, 1, 7},
      {"time and timestamp are fixed", SRC_PF, 0, 'Z', 'Z', 20, '=', 0, ' ', 20, 0, 0, false, 0, 'Z', 26, 0, 9, -1, 0},
      {"odd double-byte length", SRC_PF, REF_OWN_TYPE, 'J', 'J', 7, '=', 0, ' ', 7, 0, 0, false, 30, 'J', 7, 0, 0, 2, 0},
      {"hex turns character in a display file", SRC_DSPF, 0, 'H', 'H', 4, '=', 0, ' ', 4, 0, 0, false, 34, 'A', 4, 0, 0,
       -1, 0},
      {"J turns O in a printer file", SRC_PRTF, 0, 'J', 'J', 8, '=', 0, ' ', 8, 0, 0, false, 0, 'O', 8, 0, 0, -1, 0},
      {"packed prints zoned", SRC_PRTF, 0, 'P', 'P', 7, '=', 2, '=', 7, 2, 0, false, 0, 'S', 7, 2, 1, -1, 0},
      {"float with an edit code shows as Y", SRC_DSPF, 0, 'F', 'F', 8, '=', 2, '=', 8, 2, 0, true, 0, 'Y', 8, 2, 1, -1,
       0},
      {"binary shows zoned", SRC_DSPF, 0, 'B', 'B', 9, '=', 0, '=', 9, 0, 0, false, 0, 'S', 9, 0, 1, -1, 0},
      {"decimals above the length of O in a display file", SRC_DSPF, REF_OWN_TYPE, 'O', 'O', 4, '=', 6, '=', 4, 0, 0,
       false, 50, 'O', 4, 4, 0, 1, 2},
      {"but not in a physical file", SRC_PF, REF_OWN_TYPE, 'O', 'O', 4, '=', 6, '=', 4, 0, 0, false, 0, 'O', 4, 6, 0, -1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The kind of design changes the letter: in a printer file J becomes O and P becomes S; in a
    // display file H becomes A, which answers 34, B becomes S, and F with an edit code becomes Y.
    SetFileType(file_, c.kind);
    ND_Record* r = addRecord("REC");
    ND_Field* f = addField(r, "F");
    f->fieldShiftChar = c.letter;
    f->length = c.length;
    f->lenMark[0] = f->lenMark[1] = c.lengthSign;
    f->decimals = c.decimals;
    f->decMark[0] = f->decMark[1] = c.decimalSign;
    if (c.datfmt) addKeyword(file_, f, TK_PF_DATFMT, {c.datfmt});
    if (c.editCode) addKeyword(file_, f, TK_EDTCDE);
    ND_Ref* ref = refer(f, "X", "", 0);
    ref->refOwn = static_cast<uint8_t>(REF_OWN_TAKEN | c.own);
    ref->refLength = c.refLength;
    ref->refDecimals = c.refDecimals;
    ref->refDataType = c.referenced;
    EXPECT_EQ(SetRefFldInfo(file_, r, f, 0), c.code);
    EXPECT_EQ(f->fieldShiftChar, c.letterAfter);
    EXPECT_EQ(f->length, c.lengthAfter);
    EXPECT_EQ(f->decimals, c.decimalsAfter);
    // The data code follows the final letter and not the one at the start: A, J and O give 0, S
    // and Y 1, H 5, L 7 and Z 9.
    EXPECT_EQ(f->fieldDataCode, c.dataCodeAfter);
    if (c.markByte >= 0) EXPECT_TRUE(ref->refAttrChecks[c.markByte] & (1u << c.markBit));
    else EXPECT_EQ(ref->refAttrChecks[0] | ref->refAttrChecks[1] | ref->refAttrChecks[2], 0);
  }
}

// A kept VARLEN gives way on a date and when more is allocated than the
// field holds.
TEST_F(ExtractTest, AKeptVariableLengthGivesWayWhereItCannotStand) {
  SetFileType(file_, SRC_PF);
  ND_Record* r = addRecord("REC");
  // An extracted VARLEN has to fit the final field. An allocation of 10 stands in a length of 20;
  // 20 in a length of 10 answers 32 and sets bit 0x40 in the second mark byte; on a date the
  // keyword is hidden without a code.
  struct Case {
    const char* what;
    char letter;
    int32_t length;
    uint16_t allocated;
    unsigned short code;
    bool varlenAfter;
  } cases[] = {
      {"within the length", 'A', 20, 10, 0, true},
      {"allocated above the length", 'A', 10, 20, 32, false},
      {"a date", 'L', 10, 4, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ND_Field* f = addField(r, "F");
    f->length = c.length;
    f->lenMark[0] = f->lenMark[1] = '=';
    ND_Keyword* varlen = addKeyword(file_, f, TK_PF_VARLEN);
    varlen->nodeFlags |= 0x02;
    ND_Ref* ref = refer(f, "X", "", 0);
    ref->refOwn = REF_OWN_TAKEN;
    ref->refLength = static_cast<int16_t>(c.length);
    ref->refDataType = c.letter;
    ref->refAllocated = c.allocated;
    f->fieldShiftChar = c.letter;
    EXPECT_EQ(SetRefFldInfo(file_, r, f, 0), c.code);
    EXPECT_EQ((f->fieldMarksC & FMC_VARLEN) != 0, c.varlenAfter);
    EXPECT_EQ((varlen->nodeFlags & ND_DROPPED) == 0, c.varlenAfter);
    EXPECT_EQ((ref->refAttrChecks[1] & 0x40) != 0, c.code == 32);
  }
}

// An extracted REFSHIFT that the field's own definition refuses is hidden:
// decimal positions of its own count for a field of type D.
TEST_F(ExtractTest, AnExtractedShiftIsCheckedAgainstDecimalsOfTheFieldsOwn) {
  SetFileType(file_, SRC_PF);
  ND_Record* r = addRecord("REC");
  for (const uint8_t own : {uint8_t{0}, uint8_t{REF_OWN_DECIMALS}}) {
    SCOPED_TRACE(own);
    ND_Field* f = addField(r, "F");
    f->fieldShiftChar = 'D';
    f->length = 5;
    ND_Keyword* refshift = addKeyword(file_, f, TK_PF_REFSHIFT, {432});  // A: not for a numeric type
    refshift->nodeFlags |= 0x02;
    ND_Ref* ref = refer(f, "X", "", 0);
    ref->refOwn = static_cast<uint8_t>(REF_OWN_TAKEN | own);
    ref->refDataType = 'S';
    ref->refLength = 5;
    SetRefFldInfo(file_, r, f, 0);
    EXPECT_EQ((refshift->nodeFlags & ND_DROPPED) != 0, own != 0);
  }
}

// An override corrected back to the referenced value is no longer the
// field's own: the field is written back without it.
TEST_F(ExtractTest, ACorrectedOverrideIsNoLongerTheFieldsOwn) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = addField(r, "F");
  f->fieldShiftChar = 'S';
  f->length = 33;
  f->lenMark[0] = f->lenMark[1] = '+';
  f->decimals = -1;
  f->decMark[0] = f->decMark[1] = '-';
  ND_Ref* ref = refer(f, "X", "", 0);
  ref->refOwn = REF_OWN_TAKEN | REF_OWN_LENGTH | REF_OWN_DECIMALS;
  ref->refLength = 28;
  ref->refDecimals = 2;
  ref->refDataType = 'S';
  // Length and decimals are both out of range, 28 + 5 and 2 - 3, but only one code can be
  // returned, and the length's 26 wins over the 29 that decimals alone give.
  EXPECT_EQ(SetRefFldInfo(file_, r, f, 0), 26);
  EXPECT_EQ(f->length, 28);
  EXPECT_EQ(f->decimals, 0);
  // If these bits stayed on, the field would be written back with an override that no longer has
  // an effect. The marks turn to '=' to match.
  EXPECT_EQ(ref->refOwn & (REF_OWN_LENGTH | REF_OWN_DECIMALS), 0);
  EXPECT_EQ(f->lenMark[0], '=');
  EXPECT_EQ(f->decMark[0], '=');
}

// A RANGE or VALUES list takes one kind for all its values, from the first:
// X'..' hexadecimal, G'..' graphic, any other letter before an apostrophe
// numeric.
TEST_F(ExtractTest, AValueListTakesTheKindOfItsFirstValue) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = addField(r, "F");
  struct Case {
    const char* values;
    unsigned kind;
  };
  // B'01' shows the rule best: the list is numeric from its first value, so the quoted 'A' after
  // it is stored as numeric too. A small x counts like X.
  for (const Case& c : {Case{"X'0A' X'0B'", kParmHex}, Case{"x'0A'", kParmHex}, Case{"G'AB' G'CD'", kParmGraphic},
                        Case{"B'01' 'A'", kParmNumeric}, Case{"'A' 'B'", kParmQuoted}, Case{"1 99999", kParmNumeric}}) {
    SCOPED_TRACE(c.values);
    ND_Keyword* k = addKeyword(file_, f, TK_PF_VALUES);
    // The values come NUL-separated.
    std::string values(c.values);
    // The blanks are separators in the table only. Once they are NULs inside the string its end
    // can no longer be found by strlen, which is why the size is passed.
    std::replace(values.begin(), values.end(), ' ', '\0');
    ASSERT_EQ(CrtExtParmList(file_, k, static_cast<unsigned>(values.size()), values.c_str()), 0);
    ASSERT_NE(k->firstParm, nullptr);
    for (const ND_Parm* p = k->firstParm; p; p = p->next) EXPECT_EQ(p->parmType, c.kind);
  }
}

// VfyRefShift answers 1 for a shift that does not suit the type and 2 for an odd double-byte
// length, here 7. CvtDBCSLen converts between G, counted in two-byte characters, and J, counted in
// bytes with one place at either end for the shift characters: (10 - 2) / 2 = 4 and 4 * 2 + 2 =
// 10. From G to A the length is passed through.
TEST_F(ExtractTest, ShiftAndDoubleByteLengthRules) {
  ND_Record* r = addRecord("REC");
  ND_Field* f = addField(r, "F");
  f->fieldShiftChar = 'A';
  EXPECT_EQ(VfyRefShift(f, 'S'), 1);
  EXPECT_EQ(VfyRefShift(f, 'X'), 0);
  f->fieldShiftChar = 'J';
  f->length = 7;
  EXPECT_EQ(VfyRefShift(f, 'J'), 2);
  EXPECT_EQ(CvtDBCSLen('G', 'J', 10), 4);
  EXPECT_EQ(CvtDBCSLen('J', 'G', 4), 10);
  EXPECT_EQ(CvtDBCSLen('A', 'G', 4), 4);
}

// The block is one byte larger for the NUL, while parmTextLength leaves it out. The text is copied
// into the design's workspace, so the caller's string may go away afterwards.
ND_Parm* addText(ND_File* file, ND_Keyword* k, uint8_t kind, const char* text) {
  auto* p = static_cast<ND_Parm*>(ND_Add(file, k->firstParm ? CH_End(k->firstParm) : nullptr, NT_PARM));
  if (!k->firstParm) k->firstParm = p;
  p->parmType = kind;
  const std::size_t n = std::strlen(text);
  p->parmValue.text = static_cast<char*>(ND_Crt(file, static_cast<unsigned short>(n + 1)));
  std::memcpy(p->parmValue.text, text, n + 1);
  p->parmTextLength = static_cast<uint16_t>(n);
  return p;
}

// The host's 5 is still returned, but the field gets a usable definition. The edit word has 4 + 2
// places around its point, so 6 digits with 2 decimals; 'ABCDE' without its apostrophes has 5
// characters; with no hint the length is 31.
TEST_F(ExtractTest, AFailedReferenceMakesUpItsDefinitionFromTheField) {
  SetFileType(file_, SRC_PF);
  FakeHost host;  // answers "file not found"
  setHostExtraction(&host);
  ND_Record* r = addRecord("REC");
  struct Case {
    const char* what;
    unsigned token;
    const char* text;
    char letter;
    int32_t length;
    int16_t decimals;
  } cases[] = {
      {"an edit word gives digits and decimals", TK_PF_EDTWRD, "'    .  '", 'S', 6, 2},
      {"a quoted default gives a character length", TK_PF_DFT, "'ABCDE'", 'A', 5, 0},
      {"nothing gives the longest character field", 0, nullptr, 'A', 31, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ND_Field* f = addField(r, "AMT");
    f->length = -9998;
    if (c.token) addText(file_, addKeyword(file_, f, c.token), c.token == TK_PF_EDTWRD ? 47 : PAR_CHAR_LITERAL, c.text);
    ND_Ref* ref = refer(f, "AMT", "", 0);
    std::strcpy(ref->refFileName, "MISSING");
    EXPECT_EQ(ExtRef(file_, r, f, 0), 5);
    EXPECT_TRUE(ref->refFlags & REF_MADE_UP);
    EXPECT_EQ(ref->refDataType, c.letter);
    EXPECT_EQ(f->length, c.length);
    EXPECT_EQ(f->decimals, c.decimals);
  }
  ND_Field* plain = addField(r, "P");
  EXPECT_EQ(ExtRef(file_, r, plain, 0), EXTRC_NO_REFERENCE) << "no reference node";
}

// The bytes 1E and 1F open and close a double-byte run. The repair works in place and keeps the
// length: AB, shift-out, XXYY has 7 bytes, and so has AB, shift-out, XX, shift-in, blank. The
// result tells whether a run is left in the text.
TEST_F(ExtractTest, DoubleByteTextCutInsideARunIsClosed) {
  // The literals are split because a hexadecimal escape takes in as many hex digits as follow:
  // with "CD" directly behind it, the shift-in would be read as one longer number.
  struct Case {
    const char* text;
    const char* repaired;
    int shiftOutLeft;
  } cases[] = {
      {"AB\x1E" "XXYY", "AB\x1E" "XX\x1F ", 1},      // even: the last pair gives way
      {"AB\x1E" "XXY", "AB\x1E" "XX\x1F", 1},        // odd: the lone byte becomes the shift-in
      {"AB\x1E" "X", "AB  ", 0},                     // too short to keep
      {"AB\x1E" "XX", "AB   ", 0},
      {"AB\x1E", "AB ", 0},
      {"\x1E" "XX\x1F" "CD", "\x1E" "XX\x1F" "CD", 1},  // complete: nothing to do
      {"PLAIN", "PLAIN", 0},
      {"\x1E" "XX\x1F" "\x1E", "\x1E" "XX\x1F" "\x1E", 1},  // a shift-in second-to-last: complete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repaired);
    char text[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(DBCSTrunc(text), c.shiftOutLeft);
    EXPECT_STREQ(text, c.repaired);
  }
}

// The default name ends in the process id, so two running processes do not share an event.
// ExtSetEventName changes the name for the calling thread and one kind of event only, which the
// worker shows by reading both kinds after setting one.
TEST_F(ExtractTest, ExtractionEventsArePerProcessAndPerExtraction) {
  const std::string ownDefault = extractionEventName(kDBRefExtractEvent);
  EXPECT_EQ(ownDefault, std::string("lumoDBRefExtractEvent.") + std::to_string(plat::currentProcessId()));
  // A runner names the event of the extraction it starts, on that thread only.
  std::string onWorker, otherKind;
  std::thread worker([&] {
    ExtSetEventName(EXTEVENT_DBREF, "lumoDBRefExtractEvent.run7");
    onWorker = extractionEventName(kDBRefExtractEvent);
    otherKind = extractionEventName(kMsgConExtractEvent);
  });
  // The worker writes the strings without a lock, so they may be read only after the join.
  worker.join();
  EXPECT_EQ(onWorker, "lumoDBRefExtractEvent.run7");
  EXPECT_EQ(otherKind, std::string("lumoMsgConExtractEvent.") + std::to_string(plat::currentProcessId()));
  EXPECT_EQ(extractionEventName(kDBRefExtractEvent), ownDefault) << "other threads keep theirs";

  // Around a request the event is reset, and set again when it returned.
  plat::Event event = plat::Event::create(onWorker + ".t", true, true);
  ExtSetEventName(EXTEVENT_DBREF, (onWorker + ".t").c_str());
  {
    // The object works by its lifetime: it resets the named event when made and sets it when it
    // goes out of scope, so the braces mark the length of the request.
    HostRequestEvent inRequest(kDBRefExtractEvent);
    EXPECT_EQ(event.wait(plat::Timeout(0)), plat::WaitResult::TimedOut) << "reset while the request runs";
  }
  EXPECT_EQ(event.wait(plat::Timeout(0)), plat::WaitResult::Signaled);
  ExtSetEventName(EXTEVENT_DBREF, nullptr);
}

// The designer's turn at the request layer: one thread at a time, the
// holder may take it again, a waiter gives up after its wait.
TEST(HostTurnTest, OneThreadHoldsTheTurnAndAWaiterGivesUpAfterItsWait) {
  std::atomic<bool> taken{false}, release{false};
  std::thread holder([&] {
    const HostTurn turn;
    // With a wait of 0 this succeeds only because the same thread already has the turn.
    const HostTurn again(0);  // a request's close inside the request
    EXPECT_TRUE(turn.held() && again.held());
    taken = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HostTurn(100).held());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Releases while the main thread is waiting, which tests the handover; the 5000 ms are an upper
  // limit and not the time the test takes.
  std::thread ender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    release = true;
  });
  EXPECT_TRUE(HostTurn(5000).held()) << "the turn passes once its holder is done";
  ender.join();
  // Both joins must come before the flags and the thread objects are destroyed: the threads use
  // the flags by reference, and destroying a joinable thread ends the program.
  holder.join();
}

}  // namespace
