// Extraction results, host name checks and cooperative host requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formmodel/tests/designfixture.h"
#include "platform/classlib/gui/iapp.h"

namespace {

using namespace std::chrono_literals;

TEST(ExtractResults, MessagesAndHardErrors) {
  struct Case {
    EXTRC code;
    int detail;
    DDS_TYPES kind;
    unsigned message;
    int hard;
  };
  const Case cases[] = {{0, 0, DDS_DSPF, 0, 0},      {1, 0, DDS_DSPF, 24172, 0}, {1, 0, DDS_LF, 24155, 1},
                        {1, 7, DDS_DSPF, 24155, 1},  {3, 0, DDS_DSPF, 24426, 1}, {25, 0, DDS_DSPF, 24431, 0},
                        {63, 0, DDS_DSPF, 24626, 0}, {64, 0, DDS_PF, 24627, 0},  {34, 0, DDS_DSPF, 0, 0},
                        {200, 0, DDS_DSPF, 24445, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    ExtractReturnCode rc(c.code, c.detail);
    EXPECT_EQ(rc.messageId(c.kind), c.message);
    EXPECT_EQ(rc.isHardError(c.kind), c.hard);
  }
}

// A host answer the designer names is shown with a text of its own. The
// codes 19, 38 to 54 and 102 are left out: no extraction answers them.
TEST(ExtractResults, EveryNamedAnswerHasItsText) {
  for (unsigned code = 1; code < 256; ++code) {
    if (code == 19 || (code >= 38 && code <= 54) || code == 102) continue;
    for (DDS_TYPES kind : {DDS_DSPF, DDS_LF}) {
      const unsigned id = ExtractReturnCode(static_cast<EXTRC>(code), 0).messageId(kind);
      if (!id) continue;
      EXPECT_NE(designerMessageText(id, {}).str().rfind("Designer message", 0), 0u) << code << " gives " << id;
    }
  }
}

IString asked;
int answerYes(unsigned, const IString& text) {
  asked = text;
  return 6;
}
int answerNo(unsigned, const IString& text) {
  asked = text;
  return 7;
}

// The message functions: nothing for a code without a message; code 82
// asks first, and a yes clears the code.
TEST(ExtractResults, ErrorTextsAndIssuedMessages) {
  testsupport::UserDirs dirs("extractmessages");
  // A question asked is logged in the temporary folder: the test's own.
  const testsupport::ScopedEnv temp("MERROWTMPDIR", dirs.path().string());
  const IString lib("MYLIB"), file("CUSTMAST"), none;
  ExtractReturnCode ok(0);
  EXPECT_EQ(ok.errorString(DDS_DSPF, lib, file, none, none, none).str(), "");
  EXPECT_EQ(ok.errorMessage(DDS_DSPF, lib, file, none, none, none), nullptr);
  DesignerQuestionHandler old = setDesignerQuestionHandler(answerNo);
  asked = IString();
  ok.issueMessage(DDS_DSPF, lib, file, none, none, none);
  EXPECT_EQ(asked.str(), "");

  ExtractReturnCode failed(82);
  std::unique_ptr<ExtractMessageInfo> message(failed.errorMessage(DDS_DSPF, lib, file, none, none, none));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->messageId(), 24429u);
  failed.issueMessage(DDS_DSPF, lib, file, none, none, none);
  EXPECT_EQ(failed.code(), 82);  // answered no
  EXPECT_EQ(asked.str(), failed.errorString(DDS_DSPF, lib, file, none, none, none).str());
  setDesignerQuestionHandler(answerYes);
  failed.issueMessage(DDS_DSPF, lib, file, none, none, none);
  EXPECT_EQ(failed.code(), 0);
  ExtractReturnCode other(200);
  other.issueMessage(DDS_DSPF, lib, file, none, none, none);
  EXPECT_EQ(other.code(), 200);  // no question for other codes
  setDesignerQuestionHandler(old);
}

TEST(HostNames, OnlyHostNamesGoIntoRequests) {
  struct Case {
    const char* name;
    int ok;
  };
  const Case cases[] = {{"CUSTMAST", 1}, {"$FILE_1", 1}, {"A1234567890", 0}, {"", 0},
                        {"1FILE", 0},    {"CUST MAST", 0}, {"CUST)", 0},     {"A) FLDNAME(*", 0},
                        {"cust", 0},     {"*LIBL", 0}};
  for (const Case& c : cases) EXPECT_EQ(isHostName(c.name), c.ok) << c.name;
  EXPECT_EQ(isHostName("*LIBL", true), 1);
}

// A host that answers its lines slowly, or never ends, as the test says.
class SlowHost : public HostListSource {
 public:
  std::vector<std::string> requests;
  int linesLeft = 3;
  std::chrono::milliseconds pause{0};
  bool endless = false;
  std::atomic<bool> closed{false};
  int open(const std::string&, unsigned long request, const std::string& text) override {
    requests.push_back(std::to_string(request) + " " + text);
    return 0;
  }
  int read(std::string& line) override {
    std::this_thread::sleep_for(pause);
    if (!endless && linesLeft-- <= 0) return 260;
    line = "FIELD" + std::to_string(linesLeft);
    return 0;
  }
  void close() override { closed = true; }
};

class HostRequests : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CUSTREF.dds", 0);
    setHostListSource(&host, "SYS1");
    hostFileWithLists::instance().clear();
  }
  void TearDown() override {
    setHostListSource(nullptr, "");
    DesignTest::TearDown();
  }
  DBReferenceField fieldNode() { return DBReferenceField(field("CUSTDSP", "CMNAME")); }
  SlowHost host;
};

TEST_F(HostRequests, FieldListsAreAskedForCheckedNamesOnly) {
  DBReferenceField node = fieldNode();
  EXPECT_EQ(node.extractFieldsFor(IString("CUSTMAST"), IString("CUSTREC")), 0);
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0], "9 CUSTMAST RCDNAME(CUSTREC) FLDNAME(*)");
  EXPECT_EQ(hostFileWithLists::instance().fields("CUSTMAST", "CUSTREC").size(), 3u);
  // A name that would change the request text never reaches the host.
  EXPECT_EQ(node.extractFieldsFor(IString("CUSTMAST"), IString("X) FLDNAME(*) RCDNAME(Y")),
            ExtractReturnCode::kNameRefused);
  EXPECT_EQ(node.extractRecordsFor(IString("MYLIB/CUST MAST")), ExtractReturnCode::kNameRefused);
  EXPECT_EQ(host.requests.size(), 1u);
  EXPECT_NE(CommonView::frameMessage().str().find("Lumo0535"), std::string::npos);
  EXPECT_EQ(node.extractRecordsFor(IString("*LIBL/CUSTMAST")), 0);
}

// A request that does not end is stopped after its limit (the client's
// guard gives it up when its count-down has run out) and ends its request
// itself at its next line.
TEST_F(HostRequests, AHangingRequestIsStoppedAndEndsItsRequestItself) {
  host.endless = true;
  host.pause = 5ms;
  std::vector<std::string> lines{"kept"};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runHostListRequest(kFieldListRequest, "CUSTMAST RCDNAME(R) FLDNAME(*)", lines, 0, 50ms),
            ExtractReturnCode::kTimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(IApplication::current().waitUntil([this] { return host.closed.load(); }, 2000))
      << "the worker ends its request itself";
  EXPECT_EQ(lines, std::vector<std::string>{"kept"});  // nothing half read is stored
}

TEST_F(HostRequests, WithoutAHostNothingIsAsked) {
  setHostListSource(nullptr, "");
  DBReferenceField node = fieldNode();
  EXPECT_EQ(node.extractFirstRecordFor(IString("CUSTMAST")).str(), "");
  EXPECT_EQ(node.lastExtractError(), 1);
  IString file, record;
  EXPECT_EQ(node.referenceInfoFromREF(&file, &record), 1);
  EXPECT_EQ(file.str(), "*LIBL/CUSTMAST");
}

}  // namespace

namespace {

using ReferenceWriters = DesignTest;

// The source with continued keyword lines joined again.
std::string joined(std::string text) {
  const std::string continued = "-\n     A                                      ";
  for (size_t at; (at = text.find(continued)) != std::string::npos;) text.erase(at, continued.size());
  return text;
}

// The reference written by the model comes out as REFFLD in the source,
// which verifies again and loads with the same reference.
TEST_F(ReferenceWriters, ADatabaseReferenceIsWrittenAsREFFLDAndReadBack) {
  loadCorpus("dspf/CUSTREF.dds", 0);
  struct Case {
    const char *library, *file, *record, *field, *written;
  };
  const Case cases[] = {
      {"MYLIB", "CUSTMAST", "CUSTREC", "CMSREP", "REFFLD(CUSTREC/CMSREP MYLIB/CUSTMAST)"},
      {"*LIBL", "SLSMAST", "", "SMREP", "REFFLD(SMREP *LIBL/SLSMAST)"},
      {"", "SLSMAST", "SLSREC", "SMREP", "REFFLD(SLSREC/SMREP SLSMAST)"},
      {"", "", "", "CMSREP", "REFFLD(CMSREP)"},  // the file-level REF names the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    DBReferenceField node(field("CUSTDSP", "SLSREP"));
    ASSERT_EQ(node.setReference(IString(c.library), IString(c.file), IString(c.record), IString(c.field)), 1);
    EXPECT_EQ(node.referencedField().str(), c.field);
    EXPECT_EQ(node.referencedRecord().str(), c.record);
    const std::string written = source();
    EXPECT_NE(joined(written).find(std::string("SLSREP    R        B  8 18") + c.written), std::string::npos)
        << written;
    loadText(written, 0);  // verifies
    DBReferenceField loaded(field("CUSTDSP", "SLSREP"));
    EXPECT_EQ(loaded.referencedField().str(), c.field);
    EXPECT_EQ(loaded.DBFile().str(), *c.file ? c.file : "CUSTMAST");
    EXPECT_EQ(loaded.DBLibrary().str(), *c.library ? c.library : (*c.file ? "" : "*LIBL"));
  }
}

// Names go into the source and into host requests: anything that is not a
// host name is refused and the field keeps its reference.
TEST_F(ReferenceWriters, NamesThatAreNoHostNamesAreRefused) {
  loadCorpus("dspf/CUSTREF.dds", 0);
  struct Case {
    const char *library, *file, *record, *field;
  };
  const Case cases[] = {{"", "", "", ""},
                        {"", "", "", "cmsrep"},
                        {"", "", "CUST REC", "CMSREP"},
                        {"MY)LIB", "CUSTMAST", "", "CMSREP"},
                        {"MYLIB", "", "", "CMSREP"},  // a library without its file
                        {"", "CUSTMAST) DSPATR(HI", "", "CMSREP"},
                        {"", "", "", "CMSREPRESENTS"}};
  const std::string before = source();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + "/" + c.file + "/" + c.record + "/" + c.field);
    DBReferenceField node(field("CUSTDSP", "SLSREP"));
    EXPECT_EQ(node.setReference(IString(c.library), IString(c.file), IString(c.record), IString(c.field)), 0);
    EXPECT_EQ(node.reExtract(IString(c.library), IString(c.file), IString(c.record), IString(c.field)),
              ExtractReturnCode::kNameRefused);
    EXPECT_EQ(node.referencedField().str(), "CMSREP");
  }
  EXPECT_EQ(source(), before);
}

// A reference within the source keeps *SRC; DLTEDT and DLTCHK come and go
// with their marks.
TEST_F(ReferenceWriters, ASourceReferenceKeepsItsSourceAndTheDropKeywordsFollowTheirSwitches) {
  loadText(
      "     A          R FIRST\n"
      "     A            CODE           5A  O  2  2\n"
      "     A            DESC          10A  O  2 10\n"
      "     A          R SECOND\n"
      "     A            COPY      R        O  3  2REFFLD(FIRST/CODE *SRC)\n"
      "     A            NAME          10A  O  4  2\n",
      0);
  ReferenceField node(field("SECOND", "COPY"));
  ASSERT_EQ(node.setReferencedField(IString("FIRST"), IString("DESC")), 1);
  node.setDLTEDT(1);
  EXPECT_EQ(node.isDLTEDT(), 1);
  node.setDLTCHK(1);
  node.setDLTCHK(0);
  EXPECT_EQ(node.isDLTCHK(), 0);
  const std::string written = source();
  const std::string line = linesWith(written, "COPY");
  EXPECT_NE(line.find("REFFLD(FIRST/DESC *SRC)"), std::string::npos) << written;
  EXPECT_NE(written.find("DLTEDT"), std::string::npos) << written;
  EXPECT_EQ(written.find("DLTCHK"), std::string::npos) << written;
  loadText(written, 0);
  EXPECT_EQ(ReferenceField(field("SECOND", "COPY")).referencedField().str(), "DESC");
}

// A reference within the source is resolved among the design's own fields:
// the field takes the referenced length and hears 1055; a field the source
// does not hold is a hard error (1056) with its message.
TEST_F(ReferenceWriters, ASourceReferenceIsResolvedInTheDesign) {
  loadText(
      "     A          R FIRST\n"
      "     A            CODE           5A  O  2  2\n"
      "     A            DESC          12A  O  2 10\n"
      "     A          R SECOND\n"
      "     A            COPY      R        O  3  2REFFLD(FIRST/CODE *SRC)\n",
      0);
  ChangeLog log;
  SourceReferenceField node(field("SECOND", "COPY"), &log);
  ASSERT_EQ(node.setReferencedField(IString("FIRST"), IString("DESC")), 1);
  log.changes.clear();
  EXPECT_EQ(node.extractRefInfo(), 0);
  EXPECT_EQ(node.referencedLength(), 12);
  EXPECT_EQ(node.length(), 12u);  // the field follows the field it now refers to
  EXPECT_EQ(node.extractMessageString().str(), "");
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1055u);

  ASSERT_EQ(node.setReferencedField(IString("FIRST"), IString("GONE")), 1);
  log.changes.clear();
  const EXTRC missing = node.extractRefInfo();
  EXPECT_EQ(missing, 9);
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1056u);
  EXPECT_EQ(node.extractMessageString().str(),
            designerMessageText(ExtractReturnCode(missing).messageId(DDS_DSPF), {"", "", "SECOND", "COPY", ""}).str());
}

// The keywords a source reference inherits are announced as made, each once.
TEST_F(ReferenceWriters, TheKeywordsASourceReferenceInheritsAreAnnounced) {
  loadText(
      "     A          R FIRST\n"
      "     A            CODE           5A  B  2  2TEXT('Code')\n"
      "     A                                      CHECK(ME)\n"
      "     A            DESC          12A  O  2 10\n"
      "     A          R SECOND\n"
      "     A            COPY      R        B  3  2REFFLD(FIRST/DESC *SRC)\n",
      0);
  ChangeLog log;
  SourceReferenceField node(field("SECOND", "COPY"), &log);
  ASSERT_EQ(node.setReferencedField(IString("FIRST"), IString("CODE")), 1);
  log.changes.clear();
  EXPECT_EQ(node.extractRefInfo(), 0);
  std::vector<unsigned> announced;
  for (const auto& [id, data] : log.changes)
    if (id == 1070u) announced.push_back(static_cast<ND_Keyword*>(data)->token);
  std::sort(announced.begin(), announced.end());
  std::vector<unsigned> expected{TK_TEXT, TK_CHECK};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(announced, expected);
}

// DLTEDT hides the edit code the field inherits, and the hidden keyword is
// announced as gone.
TEST_F(ReferenceWriters, AnInheritedKeywordThatDLTEDTHidesIsAnnouncedAsGone) {
  loadText(
      "     A          R FIRST\n"
      "     A            AMOUNT         7Y 2O  2  2EDTCDE(J)\n"
      "     A          R SECOND\n"
      "     A            COPY      R        O  3  2REFFLD(FIRST/AMOUNT *SRC)\n",
      0);
  ChangeLog log;
  ReferenceField node(field("SECOND", "COPY"), &log);
  const ND_Keyword* inherited = nullptr;
  for (const ND_Keyword* k = field("SECOND", "COPY")->fieldKeywords; k; k = k->next)
    if (k->token == TK_EDTCDE) inherited = k;
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->nodeFlags & ND_DROPPED, 0);
  log.changes.clear();
  node.setDLTEDT(1);
  EXPECT_NE(inherited->nodeFlags & ND_DROPPED, 0);
  int gone = 0;
  for (const auto& [id, data] : log.changes)
    if (id == 1071u && data == inherited) ++gone;
  EXPECT_EQ(gone, 1);
}

// A new reference within the source refers to the first named field of the
// records up to its own, is named after it and written as REFFLD(... *SRC);
// the saved source verifies again with the same reference.
TEST_F(ReferenceWriters, ANewSourceReferenceRefersToTheFirstNamedField) {
  loadText(
      "     A          R FIRST\n"
      "     A                                  1  2'Codes'\n"
      "     A            CODE           5A  O  2  2\n"
      "     A          R SECOND\n"
      "     A            NAME          10A  O  4  2\n",
      0);
  FieldPosition where(field("SECOND", "NAME"));
  where.inDisplaySize(0).set(6, 2);
  where.inDisplaySize(1).set(6, 2);
  SourceReferenceField made(record("SECOND"), where);
  ND_Field* f = made;
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->fieldName, "CODE");
  EXPECT_EQ(made.referencedRecord().str(), "FIRST");
  EXPECT_EQ(made.length(), 5u);
  const std::string written = source();
  EXPECT_NE(linesWith(written, "CODE      R").find("REFFLD(FIRST/CODE *SRC)"), std::string::npos) << written;
  loadText(written, 0);  // verifies
  ReferenceField loaded(field("SECOND", "CODE"));
  EXPECT_EQ(loaded.referencedField().str(), "CODE");
  EXPECT_TRUE(loaded.isSourceReferenceField());
}

}  // namespace

namespace {

using ReferenceSettingsOfAField = DesignTest;

// A field's settings carry its reference as the source states it, and
// settings taken from one field set another to the same reference.
TEST_F(ReferenceSettingsOfAField, TheSettingsHoldTheReferenceAndSetTheFieldBackToIt) {
  loadCorpus("dspf/CUSTREF.dds", 0);
  DBReferenceField node(field("CUSTDSP", "SLSREP"));
  ASSERT_EQ(node.setReference(IString("MYLIB"), IString("CUSTMAST"), IString("CUSTREC"), IString("CMSREP")), 1);
  const DBReferenceSettings s = node.settings();
  EXPECT_EQ(s.library().str(), "MYLIB");
  EXPECT_EQ(s.file().str(), "CUSTMAST");
  EXPECT_EQ(s.record().str(), "CUSTREC");
  EXPECT_EQ(s.field().str(), "CMSREP");
  EXPECT_EQ(s.usage(), 'B');
  ASSERT_EQ(node.setReference(IString("*LIBL"), IString("SLSMAST"), IString(""), IString("SMREP")), 1);
  EXPECT_EQ(node.settings().library().str(), "*LIBL");
  EXPECT_EQ(node.resetTo(s), 1);
  EXPECT_NE(joined(source()).find("REFFLD(CUSTREC/CMSREP MYLIB/CUSTMAST)"), std::string::npos) << source();
}

// A reset to reference settings replaces the reference and leaves the
// user's own keywords where they stand; the file gets no REF it did not
// have, and a reset to the field's own settings writes the same source.
TEST_F(ReferenceSettingsOfAField, AResetKeepsTheUsersKeywordsAndAddsNoFileReference) {
  const std::string original =
      "     A          R ORDSCR\n"
      "     A            ORDAMT    R        B  3 20REFFLD(ORDREC/ORDAMT APPLIB/ORDERS)\n"
      "     A                                      FLTPCN(*DOUBLE)\n"
      "     A                                      DLTCHK\n"
      "     A                                      DLTEDT\n"
      "     A                                      TEXT('Amount')\n"
      "     A            ORDNOTE   R        B  5 20REFFLD(ORDR/ORDNOTE APPLIB/ORDERS)\n"
      "     A                                      CNTFLD(20)\n";
  loadText(original, 0);
  for (const char* name : {"ORDAMT", "ORDNOTE"}) {
    DBReferenceField node(field("ORDSCR", name));
    ASSERT_EQ(node.resetTo(node.settings()), 1) << name;
  }
  // The design is marked as the designer's on its first line; the rest is
  // as it was.
  EXPECT_EQ(source(), "     A*%%EC\n" + original) << "a reset to the same reference changes nothing";

  ChangeLog log;
  DBReferenceField amount(field("ORDSCR", "ORDAMT"), &log);
  const auto referenceOf = [](const ND_Field* f) {
    const ND_Keyword* found = nullptr;
    for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next)
      if (k->token == TK_REFFLD && !(k->nodeFlags & ND_DROPPED)) found = k;
    return found;
  };
  const ND_Keyword* oldReference = referenceOf(field("ORDSCR", "ORDAMT"));
  ASSERT_NE(oldReference, nullptr);
  ASSERT_EQ(amount.resetTo(DBReferenceSettings(IString("APPLIB"), IString("ORDERS"), IString("ORDREC"),
                                               IString("ORDTOT"))), 1);
  DBReferenceField note(field("ORDSCR", "ORDNOTE"));
  ASSERT_EQ(note.resetTo(DBReferenceSettings(IString("*LIBL"), IString("NOTES"), IString("NOTREC"),
                                             IString("NOTTXT"))), 1);
  const std::string written = source();
  EXPECT_EQ(written.find("REF("), std::string::npos) << written;
  EXPECT_NE(written.find("REFFLD(ORDREC/ORDTOT APPLIB/ORDERS)\n"
                         "     A                                      FLTPCN(*DOUBLE)\n"
                         "     A                                      DLTCHK\n"
                         "     A                                      DLTEDT\n"
                         "     A                                      TEXT('Amount')\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("REFFLD(NOTREC/NOTTXT *LIBL/NOTES)\n"
                         "     A                                      CNTFLD(20)\n"),
            std::string::npos)
      << written;
  // The old reference keyword is announced as gone, the new one as made.
  // The extraction names the field after the field it now refers to.
  const ND_Keyword* newReference = referenceOf(field("ORDSCR", "ORDTOT"));
  bool gone = false, made = false;
  for (const auto& [id, data] : log.changes) {
    gone = gone || (id == 1071u && data == oldReference);
    made = made || (id == 1070u && data == newReference);
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(made);
}

TEST_F(ReferenceSettingsOfAField, ASourceReferencesSettingsNameItsRecordAndField) {
  loadText(
      "     A          R FIRST\n"
      "     A            CODE           5A  O  2  2\n"
      "     A          R SECOND\n"
      "     A            COPY      R        O  3  2REFFLD(FIRST/CODE *SRC)\n",
      0);
  SourceReferenceField node(field("SECOND", "COPY"));
  const SourceReferenceSettings s = node.settings();
  EXPECT_EQ(s.file().str(), "*SRC");
  EXPECT_EQ(s.record().str(), "FIRST");
  EXPECT_EQ(s.field().str(), "CODE");
  EXPECT_EQ(s.usage(), 'O');
}

}  // namespace

namespace {

// What the installed runner was asked; it runs the worker at once unless
// told to give it up.
struct RunnerLog {
  std::string event;
  unsigned long timeoutMs = 0;
  int firstWaitMs = 0;
  bool giveUp = false;
};
RunnerLog runnerLog;

int recordingRunner(void (*threadFunction)(void*), void* data, std::size_t size, const char* eventName,
                    unsigned long timeoutMs, int firstWaitMs) {
  runnerLog.event = eventName ? eventName : "";
  runnerLog.timeoutMs = timeoutMs;
  runnerLog.firstWaitMs = firstWaitMs;
  if (runnerLog.giveUp) return 0;
  std::vector<unsigned char> copy(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  threadFunction(copy.data());
  std::memcpy(data, copy.data(), size);
  return 1;
}

class GuardedExtraction : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/CUSTREF.dds", 0);
    runnerLog = RunnerLog();
    setCommunicationRunner(recordingRunner);
  }
  void TearDown() override {
    setCommunicationRunner(nullptr);
    DesignTest::TearDown();
  }
};

// A database extraction runs under the installed guard with its event and
// waits; without a hard error the field takes the referenced field's name.
TEST_F(GuardedExtraction, RunsUnderTheGuardAndRenamesTheFieldAfterTheReferencedOne) {
  ChangeLog log;
  DBReferenceField node(field("CUSTDSP", "SLSREP"), &log);
  const EXTRC rc = node.extractRefInfo();
  EXPECT_EQ(runnerLog.event, "lumoDBRefExtractEvent");
  EXPECT_EQ(runnerLog.timeoutMs, 100000u);
  EXPECT_EQ(runnerLog.firstWaitMs, 100);
  ASSERT_FALSE(ExtractReturnCode(rc).isHardError(DDS_DSPF)) << int(rc);
  EXPECT_STREQ(static_cast<ND_Field*>(node)->fieldName, "CMSREP");
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1055u);
}

TEST_F(GuardedExtraction, AGivenUpExtractionIsATimeOutAndKeepsTheName) {
  runnerLog.giveUp = true;
  ChangeLog log;
  DBReferenceField node(field("CUSTDSP", "SLSREP"), &log);
  EXPECT_EQ(node.extractRefInfo(), ExtractReturnCode::kTimedOut);
  EXPECT_STREQ(static_cast<ND_Field*>(node)->fieldName, "SLSREP");
  ASSERT_FALSE(log.changes.empty());
  EXPECT_EQ(log.changes.back().first, 1056u);
}

}  // namespace
