// Named fields (kind, shift, continued-entry width, creation) and constant
// fields (system, text and message constants) on designs loaded from DDS
// source, checked through the source the designer writes back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/nodesettings.h"
#include "platform/classlib/iexception.h"

namespace {


// NAME and CODE have odd lengths, 21 and 7, so a change that rounds to whole double-byte
// characters shows up in the numbers. PRICE carries an edit word from the start. LIST and LISTCTL
// form a subfile pair, and LIST serves as the record where some fields are refused.
const char* const kEntry =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A          R ENTRY\n"
    "     A            NAME          21A  B  3  2\n"
    "     A            CODE           7A  B  4  2\n"
    "     A            PRICE          7Y 2B  5  2EDTWRD('     .  ')\n"
    "     A          R LIST                      SFL\n"
    "     A            LINE          20A  O  7  2\n"
    "     A          R LISTCTL                   SFLCTL(LIST)\n"
    "     A                                      SFLSIZ(10)\n"
    "     A                                      SFLPAG(9)\n"
    "     A                                      SFLDSP\n";

// The blanks around the name keep it from matching inside a longer one. Only lines that hold the
// name come back, so a keyword the writer puts on a following line is not found this way.
std::string statementOf(const std::string& source, const char* name) {
  return linesWith(source, std::string(" ") + name + " ");
}

using NamedFields = DesignTest;

TEST_F(NamedFields, ZonedKindTakesAnEditCodeUnlessItHasAnEditWord) {
  loadText(kEntry, kDisplay);
  NamedField name(field("ENTRY", "NAME"));
  name.setFieldType(FT_ZONED, 1);
  EXPECT_EQ(name.fieldType(), unsigned{FT_ZONED});
  EXPECT_NE(keyword(field("ENTRY", "NAME"), TK_EDTCDE), nullptr);
  EXPECT_NE(statementOf(source(), "NAME").find("EDTCDE(3)"), std::string::npos) << source();
  // The length over the largest zoned length comes down to it.
  EXPECT_EQ(name.length(), 21u);

  // PRICE goes through packed first, so the second call is a real change of kind to zoned. It must
  // find the existing EDTWRD and leave it in place instead of adding EDTCDE beside it.
  NamedField price(field("ENTRY", "PRICE"));
  price.setFieldType(FT_PACKED, 1);
  price.setFieldType(FT_ZONED, 1);
  EXPECT_EQ(keyword(field("ENTRY", "PRICE"), TK_EDTCDE), nullptr);
  EXPECT_NE(keyword(field("ENTRY", "PRICE"), TK_EDTWRD), nullptr);
}

// A character field made a date, time or timestamp shows as long as its
// format, as a new field of that kind does, whatever its old length was.
TEST_F(NamedFields, ADateTimeOrTimestampKindShowsItsFormatsLength) {
  loadText(kEntry, kDisplay);
  FieldPosition where;
  where.inDisplaySize(0).set(12, 2);
  struct Case {
    FldTypes kind;
    size_t shown;  // the width of the kind's sample in its default format
  } const cases[] = {{FT_DATE, 10}, {FT_TIME, 8}, {FT_TIMESTAMP, 26}};
  // The two old lengths lie on either side of the new ones: CODE at 7 is shorter than each format,
  // while NAME at 21 must shrink to 10 and 8 but grow to 26.
  for (const char* name : {"CODE", "NAME"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " kind " + std::to_string(c.kind));
      // Loading again gives each kind an untouched character field. The node objects of the round
      // before are local to the loop body, so they are gone before their design is freed.
      loadText(kEntry, kDisplay);
      std::unique_ptr<NamedField> fresh;
      // Exactly one of these branches runs for each kind in the table, so the pointer is set when
      // it is used below. The new field is the yardstick for the changed one.
      if (c.kind == FT_DATE) fresh = std::make_unique<DateField>(record("ENTRY"), where);
      if (c.kind == FT_TIME) fresh = std::make_unique<TimeField>(record("ENTRY"), where);
      if (c.kind == FT_TIMESTAMP) fresh = std::make_unique<TimestampField>(record("ENTRY"), where);
      ND_Field* made = static_cast<ND_Field*>(*fresh);
      NamedField changed(field("ENTRY", name));
      // Built before the change, so that a sample left over from the old definition would fail the
      // comparison below.
      CrtFldTextChain(file, field("ENTRY", name));  // the sample the design shows
      changed.setFieldType(c.kind, 1);
      ND_Field* f = field("ENTRY", name);
      EXPECT_EQ(f->dspLength, made->dspLength);
      EXPECT_EQ(changed.length(), fresh->length());
      // These stop the test on a null sample, which strlen below could not take.
      ASSERT_NE(QryFldConsPtr(f), nullptr);
      ASSERT_NE(QryFldConsPtr(made), nullptr);
      EXPECT_STREQ(QryFldConsPtr(f), QryFldConsPtr(made));
      EXPECT_EQ(std::strlen(QryFldConsPtr(f)), c.shown);
    }
}

TEST_F(NamedFields, DoublePrecisionReplacesTheSinglePrecisionKeyword) {
  loadCorpus("pf/FLDREF.dds", kPhysical);
  ND_Field* rate = nullptr;
  // The search goes record by record and ends at the first one that has a RATE field, so the test
  // does not depend on the record's name.
  for (auto* r = static_cast<ND_Record*>(QryFirst(file, NT_RECORD)); r && !rate; r = static_cast<ND_Record*>(QryNxt(r)))
    rate = QryFldPtr(r, "RATE");
  ASSERT_NE(rate, nullptr);
  NamedField node(rate);
  // Single precision comes first so that an FLTPCN keyword with *SINGLE exists for the second
  // change to replace. The keyword and the FMA_DOUBLE_FLOAT mark have to agree after each step.
  node.setFieldType(FT_FLOAT_SINGLE, 1);
  ND_Keyword* precision = keyword(rate, TK_PF_FLTPCN);
  ASSERT_NE(precision, nullptr);
  EXPECT_EQ(precision->firstParm->parmValue.token, TK_PF_STAR_SINGLE);
  EXPECT_FALSE(rate->fieldMarksA & FMA_DOUBLE_FLOAT);
  node.setFieldType(FT_FLOAT_DOUBLE, 1);
  // Looked up again instead of reusing the earlier pointer, which the change of kind need not have
  // kept valid.
  precision = keyword(rate, TK_PF_FLTPCN);
  ASSERT_NE(precision, nullptr);
  EXPECT_EQ(precision->firstParm->parmValue.token, TK_PF_STAR_DOUBLE);
  EXPECT_TRUE(rate->fieldMarksA & FMA_DOUBLE_FLOAT);
  EXPECT_NE(statementOf(source(), "RATE").find("FLTPCN(*DOUBLE)"), std::string::npos);
}

TEST_F(NamedFields, ShiftChangesKindAndLength) {
  struct Case {
    const char* field;
    unsigned item;
    unsigned kind;
    unsigned length;
    char shift;
  };
  // The rows build on each other, since the design is loaded once before the loop. NAME has 21
  // bytes, which take 11 graphic characters when rounded up; going back gives 11 * 2 = 22, not the
  // original 21. CODE goes from 7 to the next even length, 8.
  const Case steps[] = {
      {"NAME", 10877, FT_DBCS_CAPABLE, 11, 'G'},  // graphic: two bytes a character
      {"NAME", 10316, FT_GRAPHIC, 22, 'A'},  // and back
      {"CODE", 10849, FT_DBCS_CAPABLE, 8, 'J'},  // open double-byte: even lengths
  };
  loadText(kEntry, kDisplay);
  for (const Case& c : steps) {
    SCOPED_TRACE(c.item);
    NamedField node(field("ENTRY", c.field));
    EXPECT_EQ(node.setShift(c.item, 1), c.shift);
    EXPECT_EQ(node.length(), c.length);
    if (c.item != 10316) {
      EXPECT_EQ(node.fieldType(), c.kind);
    }
    // The node and the stored field answer differently here: fieldType() reports the wider
    // DBCS-capable kind, while fieldKind in the ND_Field holds graphic.
    if (c.item == 10877) {
      EXPECT_EQ(field("ENTRY", c.field)->fieldKind, FT_GRAPHIC);
    }
  }
  // The same shift again changes nothing.
  SetRecChanged(record("ENTRY"), 0);
  // CODE already has shift J from the last step and the record's changed flag was cleared just
  // above, so a flag still at 0 shows that this call did not mark the record as edited.
  EXPECT_EQ(NamedField(field("ENTRY", "CODE")).setShift(10849, 1), 'J');
  EXPECT_EQ(record("ENTRY")->recChanged, 0);
}

TEST_F(NamedFields, ContinuedEntryWidthOnInputCharacterFieldsOnly) {
  loadText(kEntry, kDisplay);
  NamedField name(field("ENTRY", "NAME"));
  name.setCNTFLD(7, 1);
  EXPECT_EQ(name.CNTFLD(), 7u);
  EXPECT_NE(statementOf(source(), "NAME").find("CNTFLD(7)"), std::string::npos) << source();
  name.setFieldType(FT_ZONED, 1);  // no longer a continued field
  EXPECT_EQ(name.CNTFLD(), 0u);
  NamedField price(field("ENTRY", "PRICE"));
  // On this numeric field the request is dropped quietly: no exception, no keyword, and a width
  // that still reads 0.
  price.setCNTFLD(5, 1);
  EXPECT_EQ(keyword(field("ENTRY", "PRICE"), TK_CNTFLD), nullptr);
  EXPECT_EQ(price.CNTFLD(), 0u);
}

// A printed field's row is relative as its record's lines are: a record
// that spaces or skips prints its fields from where the page stands, even
// on lines of their own; one with neither prints them on their lines.
TEST_F(NamedFields, APrintedFieldsRowIsRelativeAsItsRecordIs) {
  loadText("     A          R SPACED                    SPACEA(1)\n"
           "     A            TOTAL          9S 2   3  2\n"
           "     A          R PLACED\n"
           "     A            NAME          20A     5  2\n",
           kPrinter);
  const struct {
    const char* recordName;
    int relative;
    unsigned initial;
  } cases[] = {{"SPACED", 1, 0}, {"PLACED", 0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recordName);
    FieldNode node(static_cast<ND_Field*>(QryFirst(record(c.recordName), NT_FIELD)));
    EXPECT_EQ(node.relativeRow(), c.relative);
    EXPECT_EQ(node.setInitialRow(4), c.relative);
    EXPECT_EQ(node.initialRow(0), c.relative ? 4u : c.initial);
  }
}

TEST_F(NamedFields, CreatedFromSettingsWithAFreeName) {
  loadText(kEntry, kDisplay);
  FieldPosition where;
  where.inDisplaySize(0).set(8, 4);
  // Constructing the node from a record and a position creates the field in that record;
  // constructing it from an ND_Field, as elsewhere, only wraps an existing one.
  DateField born(record("ENTRY"), where);
  ND_Field* f = static_cast<ND_Field*>(born);
  EXPECT_STREQ(f->fieldName, "FIELD1");
  EXPECT_EQ(born.fieldType(), unsigned{FT_DATE});
  EXPECT_EQ(f->fieldShiftChar, 'L');
  EXPECT_EQ(born.row(0), 8u);
  // The last argument is the field being named, which does not clash with itself: CODE is taken
  // for a new field and becomes CODE1, but the CODE field may keep its own name.
  EXPECT_STREQ(NamedField::uniqueName(record("ENTRY"), "CODE", nullptr), "CODE1");
  EXPECT_STREQ(NamedField::uniqueName(record("ENTRY"), "CODE", field("ENTRY", "CODE")), "CODE");
  EXPECT_STREQ(NamedField::uniqueName(record("ENTRY"), "TOTAL", nullptr), "TOTAL");
  const std::string written = statementOf(source(), "FIELD1");
  // The length columns stay blank before the L, because a date field's length comes from its
  // format.
  EXPECT_NE(written.find("FIELD1          L  B  8  4"), std::string::npos) << written;

  // A continued-entry field: not in a subfile record, not in a printer file.
  for (const char* where2 : {"LIST"}) {
    try {
      NamedField(record(where2), 0u, where);
      ADD_FAILURE() << "created in " << where2;
    } catch (const IException& e) {
      EXPECT_EQ(e.errorId(), 24107u);
    }
  }
  NamedField continued(record("ENTRY"), 0u, where);
  EXPECT_GT(continued.CNTFLD(), 0u);
  // The settings are read back from the field just made, so they must give the same width as its
  // keyword.
  const CNTFLDSettings now = currentCNTFLDSettings(continued);
  EXPECT_EQ(now.width(), continued.CNTFLD());
  EXPECT_EQ(now.type(), FT_CHARACTER);
}

using Constants = DesignTest;

TEST_F(Constants, SystemConstantsOnlyWhereTheirFileAndRecordTakeThem) {
  struct Case {
    uint8_t kind;
    const char* record;
    int constant;  // 0 date, 1 time, 2 user, 3 system, 4 page number
    unsigned message;
  };
  // Two reasons for refusal appear here: 24105 where the kind of file does not take the constant,
  // and 24107 where the record is a subfile record.
  const Case refused[] = {
      {kDisplay, "ENTRY", 4, 24105}, {kDisplay, "LIST", 0, 24107}, {kDisplay, "LIST", 1, 24107},
      {kPrinter, "INVHDR", 2, 24105}, {kPrinter, "INVHDR", 3, 24105},
  };
  FieldPosition where;
  where.inDisplaySize(0).set(1, 60);
  for (const Case& c : refused) {
    SCOPED_TRACE(c.constant);
    if (c.kind == kDisplay)
      loadText(kEntry, kDisplay);
    else
      loadCorpus("prtf/INVOICE.dds", kPrinter);
    ND_Record* r = record(c.record);
    // Counted before the attempt: a refused constant must not leave a half-made field linked to
    // the record.
    const unsigned fields = r->recFieldCount;
    try {
      // The nodes are temporaries, made only for what their constructors do to the record. With a
      // refusal the constructor throws and the failure line after the switch is not reached.
      switch (c.constant) {
        case 0: DateConstant(r, where); break;
        case 1: TimeConstant(r, where); break;
        case 2: UserConstant(r, where); break;
        case 3: SystemConstant(r, where); break;
        default: PageNumberConstant(r, where); break;
      }
      ADD_FAILURE() << "created";
    } catch (const IException& e) {
      EXPECT_EQ(e.errorId(), c.message);
    }
    EXPECT_EQ(r->recFieldCount, fields);
  }
}

TEST_F(Constants, DateConstantIsWrittenWithItsEditCode) {
  loadText(kEntry, kDisplay);
  FieldPosition where;
  where.inDisplaySize(0).set(1, 70);
  DateConstant date(record("ENTRY"), where);
  auto* f = static_cast<ND_Field*>(date);
  EXPECT_EQ(f->fieldKind, FT_DATE_CONSTANT);
  EXPECT_STREQ(f->fieldName, "*DATE");
  EXPECT_EQ(f->length, 6);
  ND_Keyword* code = keyword(f, TK_EDTCDE);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->firstParm->parmValue.ch, 'Y');
  // The position runs straight into the keyword: row 1, column 70, then DATE. The edit code
  // follows on a line of its own, so the search text spans both lines.
  EXPECT_NE(source().find("  1 70DATE\n"
                          "     A                                      EDTCDE(Y)\n"),
            std::string::npos)
      << source();
  UserConstant user(record("ENTRY"), where);
  EXPECT_NE(source().find("  1 70USER"), std::string::npos);
}

TEST_F(Constants, PrinterSystemDateOption) {
  loadText("     A          R PAGE                      SKIPB(1)\n"
           "     A                                     2DATE(*SYS)\n"
           "     A                                    12DATE(*JOB)\n",
           kPrinter);
  auto* sys = static_cast<ND_Field*>(QryFirst(record("PAGE"), NT_FIELD));
  auto* job = static_cast<ND_Field*>(QryNxt(sys));
  // Each call wraps the field in a short-lived node. The option is kept with the field itself, so
  // a later node sees what an earlier one set.
  EXPECT_EQ(DateConstant(sys).systemDate(), 1);
  EXPECT_EQ(DateConstant(job).systemDate(), 0);
  // Switching the option off where it is already off must leave the written *JOB alone, whereas
  // switching it off on the *SYS field drops the parameter and leaves a bare DATE.
  DateConstant(job).setSystemDate(0);
  DateConstant(sys).setSystemDate(0);
  EXPECT_NE(source().find("     A                                     2DATE\n"), std::string::npos) << source();
  EXPECT_NE(source().find("12DATE(*JOB)"), std::string::npos);
  DateConstant(sys).setSystemDate(1);
  EXPECT_EQ(DateConstant(sys).systemDate(), 1);
}

TEST_F(Constants, TextConstantsPlainAndHexadecimal) {
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  FieldPosition where;
  where.inDisplaySize(0).set(1, 20);
  TextConstantNode hello(record("INVHDR"), where, "It's due");
  auto* f = static_cast<ND_Field*>(hello);
  // The apostrophe counts once in the length, giving 8, although the source doubles it as It''s.
  EXPECT_EQ(f->length, 8);
  EXPECT_EQ(hello.asText().str(), "It's due");
  EXPECT_NE(source().find("20'It''s due'"), std::string::npos) << source();
  // Named as a constant made in the design, a name no source line shows.
  EXPECT_STREQ(f->fieldName, "*TEXT");
  EXPECT_EQ(source().find("*TEXT"), std::string::npos) << source();

  TextConstantNode hex(record("INVHDR"), where, "X'C1C2'");
  auto* h = static_cast<ND_Field*>(hex);
  EXPECT_EQ(hex.isHexdecimal(), 1);
  // Four hexadecimal digits make two bytes, so the length is 2 and the design shows one dot for
  // each byte, while asText() still returns the literal as typed.
  EXPECT_EQ(h->length, 2);
  EXPECT_EQ(hex.asText().str(), "X'C1C2'");
  EXPECT_NE(keyword(h, TK_PRTF_TRNSPY), nullptr);
  ASSERT_NE(h->fieldText, nullptr);
  EXPECT_STREQ(h->fieldText->text, "..");

  // Without a keyword the constant becomes empty: both lengths drop to 0, and entries that remain
  // in the text chain hold no text.
  hello.setDFTKeyword(nullptr, 1);
  EXPECT_EQ(f->length, 0);
  EXPECT_EQ(f->dspLength, 0);
  for (ND_Fldtext* t = f->fieldText; t; t = t->next) EXPECT_EQ(t->text, nullptr);
}

TEST_F(Constants, MessageConstantReadsItsKeywordAndKeepsItsText) {
  loadCorpus("dspf/MSGTXT.dds", kDisplay);
  auto* first = static_cast<ND_Field*>(QryFirst(record("MSGSCR"), NT_FIELD));
  MessageConstant node(first);
  const MSGCONSettings settings = node.MSGCONKeyword();
  EXPECT_EQ(settings.length(), 25);
  EXPECT_EQ(settings.messageId().str(), "TXT0001");
  EXPECT_EQ(settings.messageFile().str(), "APPMSGF");
  EXPECT_EQ(MessageConstant(field("MSGSCR", "MACCT")).MSGCONKeyword().length(), 0);

  ChangeLog log;
  // A second node on the same field carries the observer, so the log shows that a change made
  // through one node is announced to observers of another.
  MessageConstant watched(first, &log);
  node.setMessageString("Account inquiry", 1);
  EXPECT_EQ(node.messageString().str(), "Account inquiry");
  EXPECT_EQ(first->dspLength, 15);
  EXPECT_EQ(log.ids().back(), 1062u);

  // While an extraction of the field runs a second one is refused.
  first->fieldMarksB |= FMB_EXTRACTING;
  // The mark set by hand stands for an extraction in progress. The call returns with the text
  // untouched and a code of 0.
  node.spawnExtractMessageString(std::chrono::milliseconds(100));
  EXPECT_EQ(node.messageString().str(), "Account inquiry");
  EXPECT_EQ(node.lastExtraction().code(), 0);

  // Without a host the text is marked to the constant's length.
  first->fieldMarksB &= static_cast<uint8_t>(~FMB_EXTRACTING);
  node.spawnExtractMessageString(std::chrono::milliseconds(2000));
  EXPECT_EQ(node.lastExtraction().code(), 1);
  EXPECT_EQ(node.messageString().str(), std::string(25, 'M'));
  EXPECT_EQ(first->dspLength, 25);
}

// With the client's time-out guard installed the message text is extracted
// under it (count-down 100 s, first wait 100 ms); a call given up leaves
// the time-out code and the constant's text as it was.
TEST_F(Constants, AMessageConstantIsExtractedUnderTheInstalledGuard) {
  loadCorpus("dspf/MSGTXT.dds", kDisplay);
  auto* first = static_cast<ND_Field*>(QryFirst(record("MSGSCR"), NT_FIELD));
  MessageConstant node(first);
  struct Seen {
    std::string event;
    unsigned long timeoutMs = 0;
    int firstWaitMs = 0, calls = 0;
  };
  // Static because the runner below is passed as a plain function: a lambda converts to one only
  // without captures, and such a lambda can still reach static variables.
  static Seen seen;
  static bool finishes = true;
  // The runner is shared by the whole process, so the one found here is put back at the end;
  // otherwise later tests would run under this stub.
  const CommunicationRunner installed = communicationRunner();
  // The stub plays both outcomes of a guard: it runs the work and returns 1, or returns 0 without
  // running it, as for a call given up.
  setCommunicationRunner([](void (*work)(void*), void* data, std::size_t, const char* event, unsigned long timeoutMs,
                            int firstWaitMs) {
    seen = {event ? event : "", timeoutMs, firstWaitMs, seen.calls + 1};
    if (!finishes) return 0;
    work(data);
    return 1;
  });
  const struct {
    bool finishes;
    EXTRC code;
    std::string text;
  } cases[] = {{true, 1, std::string(25, 'M')}, {false, ExtractReturnCode::kTimedOut, "Account inquiry"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finishes);
    finishes = c.finishes;
    // Set anew for each case, since the first one leaves the 25 letters M behind and the second
    // must show that the earlier text survives.
    node.setMessageString("Account inquiry", 1);
    const int before = seen.calls;
    node.spawnExtractMessageString();
    EXPECT_EQ(seen.calls, before + 1);
    EXPECT_EQ(seen.timeoutMs, 100000u);
    EXPECT_EQ(seen.firstWaitMs, 100);
    EXPECT_FALSE(seen.event.empty());
    EXPECT_EQ(node.lastExtraction().code(), c.code);
    EXPECT_EQ(node.messageString().str(), c.text);
    // The mark has to be cleared on the timed-out path too, or each later extraction of this field
    // would be refused as already running.
    EXPECT_EQ(first->fieldMarksB & FMB_EXTRACTING, 0);
  }
  setCommunicationRunner(installed);
}

}  // namespace
