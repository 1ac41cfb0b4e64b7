// Reference fields of a display file resolved against the stand-in host:
// the physical file's source lives in a host library, the design names it
// with REF and REFFLD, and loading the design asks the host through the
// communication daemon.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkconfig/linkconfig.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/sourcetext.h"
#include "forms/formextract/formextract.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"

namespace {

using testsupport::ScopedEnv;
constexpr const char* kServer = "REFSRV";

const char* const kCustomerSource =
    "     A          R CUSREC                    TEXT('Customer record')\n"
    "     A            CUSNO          7S 0       COLHDG('Customer' 'Number')\n"
    "     A                                      EDTCDE(Z)\n"
    "     A            CUSNAM        30          TEXT('Customer''s name')\n"
    "     A            CUSEML        40          ALIAS(CUSTOMER_MAIL)\n"
    "     A            CUSSNC          L         DATFMT(*DMY) DATSEP('-')\n"
    "     A            CUSRAT         8F 4       FLTPCN(*DOUBLE)\n"
    "     A            BALANC         9  2       EDTCDE(J $)\n"
    "     A          K CUSNO\n";

const char* const kInquiry =
    "     A                                      REF(APPLIB/CUSTOMER)\n"
    "     A          R CUSSCR\n"
    "     A                                  3  2'Customer'\n"
    "     A            CUSNO     R        B  3 20\n"
    "     A            BALANC    R        O  4 20\n"
    "     A            XNAME     R        B  5 20REFFLD(CUSNAM)\n"
    "     A            WIDER     R   +5   B  6 20REFFLD(CUSNAM)\n";

// An order file whose fields carry validity checks and edit keywords.
const char* const kOrderSource =
    "     A          R ORDREC                    TEXT('Order record')\n"
    "     A            ORDNO          7S 0       COLHDG('Order' 'Number')\n"
    "     A                                      CHECK(ME)\n"
    "     A                                      EDTCDE(Z)\n"
    "     A            ORDSTS         1          TEXT('Order status')\n"
    "     A                                      VALUES('O' 'C' 'H')\n"
    "     A            ORDQTY         5P 0       RANGE(1 99999)\n"
    "     A                                      EDTCDE(3)\n"
    "     A            ORDDSC         3P 0       COMP(LE 50)\n"
    "     A                                      DFT(0)\n"
    "     A          K ORDNO\n";

// A logical file over the order file: one field by its own name, one renamed.
const char* const kOpenOrderSource =
    "     A          R ORDOPNR                   PFILE(ORDERS)\n"
    "     A            ORDNO\n"
    "     A            STATUS                    RENAME(ORDSTS)\n"
    "     A                                      TEXT('Open order status')\n"
    "     A          K ORDNO\n";

const char* const kOrderEntry =
    "     A                                      REF(APPLIB/ORDERS)\n"
    "     A          R ORDSCR\n"
    "     A                                  2  2'Order'\n"
    "     A            ORDNO     R        B  3 20\n"
    "     A            ORDSTS    R        B  4 20\n"
    "     A            ORDQTY    R        B  5 20\n"
    "     A            ORDDSC    R        B  6 20DLTCHK\n"
    "     A            BIGQTY    R   +2   B  7 20REFFLD(ORDQTY)\n"
    "     A            OUTQTY    R        O  8 20REFFLD(ORDQTY)\n"
    "     A                                      EDTCDE(1)\n";

// Account numbers checked by the two modulus codes that fill the check digit
// or not.
const char* const kModulusSource =
    "     A          R MODREC\n"
    "     A            ACCTNO         7S 0       CHECK(M10F)\n"
    "     A            CARDNO         7S 0       CHECK(M11)\n"
    "     A            PLAINNO        7S 0       CHECK(M10)\n";

const char* const kModulusEntry =
    "     A                                      REF(APPLIB/MODULI)\n"
    "     A          R MODSCR\n"
    "     A            ACCTNO    R        B  3 20\n"
    "     A            CARDNO    R        B  4 20\n"
    "     A            PLAINNO   R        B  5 20\n";

// Fields whose descriptions carry a keyboard shift, variable length, null
// capability, decimal positions with a heading, a date and hexadecimal.
const char* const kShapeSource =
    "     A          R SHPREC\n"
    "     A            NUMCHR        10A         REFSHIFT(N)\n"
    "     A            VARTXT        40A         VARLEN(20) ALWNULL\n"
    "     A            AMOUNT         9P 2       COLHDG('Amount' 'due')\n"
    "     A            WHEN            L         DATFMT(*JOB)\n"
    "     A            HEXED          4H\n";

class HostReference : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::HostLibrary library(hostRoot_.path());
    library.putMemberText("APPLIB", "QDDSSRC", "CUSTOMER", "PF", kCustomerSource);
    library.putMemberText("APPLIB", "QDDSSRC", "ORDERS", "PF", kOrderSource);
    library.putMemberText("APPLIB", "QDDSSRC", "ORDOPEN", "LF", kOpenOrderSource);
    library.putMemberText("APPLIB", "QDDSSRC", "SHAPES", "PF", kShapeSource);
    library.putMemberText("APPLIB", "QDDSSRC", "MODULI", "PF", kModulusSource);
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    ASSERT_EQ(NylConnectXCB(kServer), 0);
    ASSERT_EQ(signon(kServer), 0);
  }
  void TearDown() override {
    if (file_) SP_Fre(file_);
    Signoff("localhost");
    NylExitProc(kServer);
    hosttest::stopTestDaemon();
  }

  // Loads the design as the designer does, its host named by the alias.
  ND_File* load(const char* text, uint8_t kind = 0, bool errorsExpected = false) {
    const std::string path = (work_.path() / "INQUIRY.dds").string();
    std::ofstream(path) << text;
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(2000000, &rc, b1, b2, 0, 0, nullptr);
    EXPECT_NE(file_, nullptr);
    file_->fileType = kind;
    SetFileType(file_, static_cast<src_typ>(kind));
    InitFileNd(file_, const_cast<char*>(path.c_str()), const_cast<char*>("/S2"), const_cast<char*>(kServer), 0, 0,
               0, 0);
    ddsFileInfo info;
    info.fileType = kind;
    info.sourceName = IString(path);
    info.listingName = IString((work_.path() / "INQUIRY.lst").string());
    info.eventsName = IString((work_.path() / "INQUIRY.evt").string());
    info.baseName = IString("INQUIRY");
    EXPECT_EQ(lumoDDSVerifier(&info, file_), 0);
    if (!errorsExpected) {
      EXPECT_LT(info.highestSeverity, 20);
    }
    highestSeverity_ = info.highestSeverity;
    listing_ = (work_.path() / "INQUIRY.lst").string();

    closeDDSVerifier();
    return file_;
  }

  hosttest::DaemonStop daemonStop_;
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"refhost"};
  testsupport::TempDir work_{"refwork"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
  ND_File* file_ = nullptr;
  int highestSeverity_ = 0;
  std::string listing_;
};

// A design without a host of its own has its CCSIDs checked on the
// workbench's default host, as its objects are.
TEST_F(HostReference, ACcsidOfADesignWithoutAHostIsCheckedOnTheDefaultHost) {
  ND_File* file = load(kInquiry);
  ASSERT_NE(file, nullptr);
  file->hostInfo.alias[0] = '\0';
  ASSERT_EQ(ccSetDefaultServerSetting("<>"), 0);
  EXPECT_EQ(VfyCCSID(file, 37), EXTRC_NO_HOST);
  ASSERT_EQ(ccSetDefaultServerSetting((std::string("<") + kServer + ">").c_str()), 0);
  EXPECT_EQ(VfyCCSID(file, 37), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(file, 4711), EXTRC_CCSID_NOT_VALID);
  char library[11] = "";
  EXPECT_EQ(ChkObj(file, library, sizeof library, "CUSTOMER", "*FILE", 'F', nullptr, 0, nullptr), EXTRC_OK);
  ASSERT_EQ(ccSetDefaultServerSetting("<>"), 0);
  // The verdicts stay with the design.
  EXPECT_EQ(VfyCCSID(file, 37), EXTRC_OK);
  EXPECT_EQ(VfyCCSID(file, 4711), EXTRC_CCSID_NOT_VALID);
}

TEST_F(HostReference, ReferencedFieldsTakeTheirDescriptionFromTheHost) {
  load(kInquiry);
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* name;
    int32_t length;
    int16_t decimals;
    char type;
    const char* library;
  } cases[] = {
      {"CUSNO", 7, 0, 'S', "APPLIB"},
      {"BALANC", 9, 2, 'P', "APPLIB"},
      {"XNAME", 30, 0, 'A', "APPLIB"},
      {"WIDER", 35, 0, 'A', "APPLIB"},  // "+5" on the referenced length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Field* f = QryFldPtr(screen, c.name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->fieldRef, nullptr);
    EXPECT_EQ(f->length, c.length);
    EXPECT_EQ(f->decimals, c.decimals);
    EXPECT_EQ(f->fieldRef->refLength, c.length - (std::string(c.name) == "WIDER" ? 5 : 0));
    EXPECT_STREQ(f->fieldRef->refFileName, "CUSTOMER");
    EXPECT_STREQ(f->fieldRef->refRecordName, "CUSREC") << "*FIRST and none take the host's format";
  }
}

// A design without a server of its own takes its references from the
// workbench's default server.
TEST_F(HostReference, ADesignWithoutAServerExtractsOnTheDefaultOne) {
  load(kInquiry);
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  ND_Field* f = QryFldPtr(screen, "BALANC");
  ASSERT_TRUE(f && f->fieldRef);
  file_->hostInfo.alias[0] = '\0';
  ASSERT_EQ(ccSetDefaultServerSetting("<>"), 0);
  EXPECT_EQ(ExtRef(file_, screen, f, 0), EXTRC_NO_HOST);
  ASSERT_EQ(ccSetDefaultServerSetting((std::string("<") + kServer + ">").c_str()), 0);
  EXPECT_EQ(ExtRef(file_, screen, f, 0), EXTRC_OK);
  EXPECT_EQ(f->length, 9);
  EXPECT_EQ(f->decimals, 2);
  EXPECT_EQ(f->fieldRef->refDataType, 'P');
  EXPECT_EQ(f->fieldShiftChar, 'Y') << "a display file shows a packed field with an edit code as Y";
  ASSERT_EQ(ccSetDefaultServerSetting("<>"), 0);
}

// A display file without REF: the first field names its file, the last
// refers to a field of the same source.
const char* const kWithoutRef =
    "     A          R NOREF\n"
    "     A            CUSNO     R        B  3 20REFFLD(CUSNO APPLIB/CUSTOMER)\n"
    "     A            AMOUNT         9  2B  4 20\n"
    "     A            COPYAM    R        B  5 20REFFLD(AMOUNT)\n";

TEST_F(HostReference, ADatabaseReferenceLeavesAFileWithoutRefWithoutOne) {
  load(kWithoutRef);
  ND_Record* r = QryRcdPtr(file_, "NOREF");
  ASSERT_NE(r, nullptr);
  ND_Field* cusno = QryFldPtr(r, "CUSNO");
  ND_Field* copy = QryFldPtr(r, "COPYAM");
  ASSERT_TRUE(cusno && copy && cusno->fieldRef && copy->fieldRef);
  EXPECT_EQ(cusno->length, 7);
  EXPECT_STREQ(cusno->fieldRef->refFileName, "CUSTOMER");
  // A later REFFLD without a file still means this source, as written.
  EXPECT_STREQ(file_->refFile, "");
  EXPECT_STREQ(file_->refLibrary, "");
  EXPECT_NE(copy->fieldRef->refFlags & REF_FROM_SOURCE, 0);
  EXPECT_EQ(copy->length, 9);
  EXPECT_EQ(copy->decimals, 2);

  // Extracted again by a caller that watches the request: closed when done.
  int open = -1;
  char* handle = nullptr;
  EXPECT_EQ(ExtRef(file_, r, cusno, 0, &open, &handle), EXTRC_OK);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(cusno->length, 7);
}

TEST_F(HostReference, TheJobsSystemValuesComeFromTheHostOncePerDesign) {
  load(kInquiry);
  ASSERT_EQ(ExtEdit(file_, nullptr, EXTEDIT_JOB_ATTRIBUTES, nullptr, ' ', ' ', nullptr, nullptr, nullptr), EXTRC_OK);
  const _sysinfo* info = file_->sysInfo;
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->state & SYSINFO_FROM_HOST, 0);
  EXPECT_STREQ(info->userName, "QUSER");
  EXPECT_STREQ(info->secondName, "QPADEV0001");
  EXPECT_STREQ(info->library, "QGPL");
  EXPECT_STREQ(info->dateFormat, "MMDDYY");
  EXPECT_EQ(info->currency, '$');
  EXPECT_EQ(info->timeSeparator, ':');
  ND_Field* balance = QryFldPtr(QryRcdPtr(file_, "CUSSCR"), "BALANC");
  ASSERT_NE(balance, nullptr);
  char value[] = "123456789";
  char out[64] = {};
  short length = 0;
  EXPECT_EQ(ExtEdit(file_, balance, 2, value, 'J', '$', nullptr, out, &length), EXTRC_OK);
  EXPECT_EQ(std::string(out, std::size_t(length)), "$1,234,567.89 ");
  EXPECT_EQ(ExtEdit(file_, balance, 2, value, '7', ' ', nullptr, out, &length), 20)
      << "this job defines no edit code 7";
}

// The keywords of the field with the token: extracted ones as "x", hidden
// ones as "-", each with its parameters' texts or tokens.
std::string keywordsOf(const ND_Field* f, unsigned token) {
  std::string out;
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
    if (k->token != token) continue;
    out += (k->nodeFlags & 0x02) ? "x" : "u";
    if (k->nodeFlags & ND_DROPPED) out += "-";
    out += "(";
    for (const ND_Parm* p = k->firstParm; p; p = p->next) {
      if (p != k->firstParm) out += " ";
      if (p->parmTextLength) out += std::string(p->parmValue.text, p->parmTextLength);
      else if (p->parmType == 46) out += p->parmValue.ch;
      else out += "#" + std::to_string(p->parmValue.token);
    }
    out += ")";
  }
  return out;
}

TEST_F(HostReference, ReferencedFieldsInheritValidityChecksAndEditKeywordsUnlessTheyGiveTheirOwn) {
  load(kOrderEntry);
  ND_Record* screen = QryRcdPtr(file_, "ORDSCR");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* field;
    unsigned token;
    std::string expected;
  } cases[] = {
      {"ORDNO", TK_CHECK, "x(#" + std::to_string(TK_VAL_ME) + ")"},
      {"ORDNO", TK_EDTCDE, "x(Z)"},
      {"ORDSTS", TK_VALUES, "x('O' 'C' 'H')"},
      {"ORDSTS", TK_TEXT, "x('Order status')"},
      {"ORDQTY", TK_RANGE, "x(1 99999)"},
      {"ORDQTY", TK_EDTCDE, "x(3)"},
      // DLTCHK hides the extracted checks; DFT belongs to database files only.
      {"ORDDSC", TK_COMP, "x-(#" + std::to_string(4 + 2) + " 50)"},
      {"ORDDSC", TK_DFT, ""},
      // A length of its own hides checks and edit keywords.
      {"BIGQTY", TK_RANGE, "x-(1 99999)"},
      {"BIGQTY", TK_EDTCDE, "x-(3)"},
      // An output field keeps no validity checks; its own edit code wins.
      {"OUTQTY", TK_RANGE, "x-(1 99999)"},
      {"OUTQTY", TK_EDTCDE, "u(1)x-(3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.token));
    const ND_Field* f = QryFldPtr(screen, c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(keywordsOf(f, c.token), c.expected);
  }
  EXPECT_EQ(QryFldPtr(screen, "BIGQTY")->length, 7);
  EXPECT_EQ(QryFldPtr(screen, "ORDDSC")->fieldRef->refFlags & REF_DLTCHK, REF_DLTCHK);
  // The referenced field's CHECK codes stay with the reference (ME).
  EXPECT_EQ(QryFldPtr(screen, "ORDNO")->fieldRef->refCheckFlags, 0x40);
  EXPECT_EQ(QryFldPtr(screen, "ORDQTY")->fieldRef->refCheckFlags, 0);
  // The description's bytes of validity checks present reach the reference
  // as they come: A (COMP 0x20, RANGE 0x10, VALUES 0x08), B (CHECK codes).
  struct Present {
    const char* field;
    uint8_t a, b;
  } const present[] = {{"ORDNO", 0, 0x40}, {"ORDSTS", 0x08, 0}, {"ORDQTY", 0x10, 0}, {"ORDDSC", 0x20, 0}};
  for (const Present& p : present) {
    SCOPED_TRACE(p.field);
    const ND_Ref* ref = QryFldPtr(screen, p.field)->fieldRef;
    EXPECT_EQ(ref->refValidity[0], p.a);
    EXPECT_EQ(ref->refValidity[1], p.b);
    EXPECT_EQ(ref->refFlagsC, 0);
  }
}

// The modulus codes travel as the code numbers callers read from the
// parameter: M10 241, M10F 242, M11 243.
TEST_F(HostReference, ReferencedModulusChecksCarryTheirOwnCodeNumbers) {
  load(kModulusEntry);
  ND_Record* screen = QryRcdPtr(file_, "MODSCR");
  ASSERT_NE(screen, nullptr);
  const struct {
    const char* field;
    const char* expected;
  } cases[] = {{"ACCTNO", "x(#242)"}, {"CARDNO", "x(#243)"}, {"PLAINNO", "x(#241)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const ND_Field* f = QryFldPtr(screen, c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(keywordsOf(f, TK_CHECK), c.expected);
  }
}

TEST_F(HostReference, FieldsOfALogicalFileAreDescribedByTheirBasedOnFile) {
  load("     A                                      REF(APPLIB/ORDOPEN)\n"
       "     A          R OPNSCR\n"
       "     A            ORDNO     R        O  3 20REFFLD(ORDOPNR/ORDNO)\n"
       "     A            STATUS    R        B  4 20REFFLD(ORDOPNR/STATUS)\n");
  ND_Record* screen = QryRcdPtr(file_, "OPNSCR");
  ASSERT_NE(screen, nullptr);
  const ND_Field* number = QryFldPtr(screen, "ORDNO");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->length, 7);
  EXPECT_STREQ(number->fieldRef->refFileName, "ORDOPEN");
  EXPECT_STREQ(number->fieldRef->refRecordName, "ORDOPNR");
  EXPECT_EQ(keywordsOf(number, TK_EDTCDE), "x(Z)");
  EXPECT_EQ(keywordsOf(number, TK_CHECK), "x-(#" + std::to_string(TK_VAL_ME) + ")") << "an output field";
  // The renamed field: the based-on field's length and checks, its own text.
  const ND_Field* status = QryFldPtr(screen, "STATUS");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->length, 1);
  EXPECT_EQ(keywordsOf(status, TK_VALUES), "x('O' 'C' 'H')");
  EXPECT_EQ(keywordsOf(status, TK_TEXT), "x('Open order status')");
}

}  // namespace

namespace {

// The alias, precision and date format of the description reach the
// referencing fields as extracted keywords: a screen takes the alias and
// the precision, a database file also the date format and separator.
TEST_F(HostReference, DescriptionsCarryAliasPrecisionAndDateFormat) {
  load("     A                                      REF(APPLIB/CUSTOMER)\n"
       "     A          R CUSSCR\n"
       "     A            CUSEML    R        B  3 20\n"
       "     A            CUSRAT    R        O  4 20\n");
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  ND_Field* name = QryFldPtr(screen, "CUSEML");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(keywordsOf(name, TK_ALIAS), "x(CUSTOMER_MAIL)");
  EXPECT_TRUE(name->fieldRef->refFlags & REF_ALIAS_PRESENT);
  ND_Field* rate = QryFldPtr(screen, "CUSRAT");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(keywordsOf(rate, TK_FLTPCN), "x(#" + std::to_string(TK_STAR_DOUBLE) + ")");
  SP_Fre(file_);
  file_ = nullptr;

  load("     A                                      REF(APPLIB/CUSTOMER)\n"
       "     A          R HISTREC\n"
       "     A            CUSSNC    R\n"
       "     A            CUSEML    R\n",
       4);
  ND_Record* history = QryRcdPtr(file_, "HISTREC");
  ASSERT_NE(history, nullptr);
  ND_Field* since = QryFldPtr(history, "CUSSNC");
  ASSERT_NE(since, nullptr);
  EXPECT_EQ(keywordsOf(since, TK_PF_DATFMT), "x(#" + std::to_string(TK_STAR_DMY) + ")");
  EXPECT_EQ(keywordsOf(since, TK_PF_DATSEP), "x(#" + std::to_string(TK_VAL_DASH) + ")");
  EXPECT_EQ(keywordsOf(QryFldPtr(history, "CUSEML"), TK_PF_ALIAS), "x(CUSTOMER_MAIL)");
  SP_Fre(file_);
  file_ = nullptr;

  // A logical file's date values are its own table's.
  load("     A          R CUSREC                    PFILE(APPLIB/CUSTOMER)\n"
       "     A            CUSSNC\n",
       3);
  ND_Record* view = QryRcdPtr(file_, "CUSREC");
  ASSERT_NE(view, nullptr);
  ND_Field* viewed = QryFldPtr(view, "CUSSNC");
  ASSERT_NE(viewed, nullptr);
  EXPECT_EQ(keywordsOf(viewed, TK_LF_DATFMT), "x(#" + std::to_string(TK_PF_STAR_DMY) + ")");
  EXPECT_EQ(keywordsOf(viewed, TK_LF_DATSEP), "x(#" + std::to_string(TK_PF_DATSEP_DASH) + ")");
}

}  // namespace

namespace {

// A logical file design over the order file, and a join of orders and
// customers: the fields take their definitions from the based-on files.
const char* const kOrderView =
    "     A          R ORDREC                    PFILE(APPLIB/ORDERS)\n"
    "     A            ORDNO\n"
    "     A            STATE                     RENAME(ORDSTS)\n"
    "     A            ORDQTY         7P 0\n"
    "     A            FIRST                     SST(ORDSTS 1 1)\n"
    "     A            BOTH                      CONCAT(ORDNO STATE)\n"
    "     A          K ORDNO\n";

const char* const kOrderCustomer =
    "     A          R ORDCUS                    JFILE(APPLIB/ORDERS APPLIB/CUSTOMER)\n"
    "     A          J                           JOIN(ORDERS CUSTOMER)\n"
    "     A                                      JFLD(ORDNO CUSNO)\n"
    "     A            ORDNO\n"
    "     A            CUSNAM\n"
    "     A            CUSNO                     JREF(2)\n";

TEST_F(HostReference, FieldsOfALogicalFileDesignTakeTheirBasedOnFieldsDefinitionAndKeywords) {
  load(kOrderView, 3);
  ND_Record* record = QryRcdPtr(file_, "ORDREC");
  ASSERT_NE(record, nullptr);
  const ND_Field* number = QryFldPtr(record, "ORDNO");
  ASSERT_NE(number, nullptr);
  ASSERT_NE(number->fieldRef, nullptr);
  EXPECT_EQ(number->length, 7);
  EXPECT_EQ(number->decimals, 0);
  EXPECT_EQ(number->fieldShiftChar, 'S');
  EXPECT_STREQ(number->fieldRef->refFileName, "ORDERS");
  EXPECT_STREQ(number->fieldRef->refLibrary, "APPLIB");
  EXPECT_STREQ(number->fieldRef->refRecordName, "ORDREC");
  EXPECT_NE(number->fieldRef->refLFLookup, nullptr);
  EXPECT_EQ(keywordsOf(number, TK_LF_EDTCDE), "x(Z)");
  EXPECT_EQ(keywordsOf(number, TK_LF_COLHDG), "x('Order' 'Number')");
  // The renamed field is described by the field it renames.
  const ND_Field* state = QryFldPtr(record, "STATE");
  ASSERT_NE(state, nullptr);
  EXPECT_STREQ(state->fieldRef->refFieldName, "ORDSTS");
  EXPECT_EQ(state->length, 1);
  EXPECT_EQ(keywordsOf(state, TK_LF_VALUES), "x('O' 'C' 'H')");
  // A length of its own stays; the rest comes from the based-on field.
  const ND_Field* quantity = QryFldPtr(record, "ORDQTY");
  EXPECT_EQ(quantity->length, 7);
  EXPECT_EQ(quantity->fieldRef->refLength, 5);
  // Fields made from others ask no host and get nothing made up.
  const ND_Field* first = QryFldPtr(record, "FIRST");
  EXPECT_EQ(first->length, 1);
  EXPECT_EQ(first->fieldShiftChar, 'A');
  EXPECT_EQ(first->fieldRef->refFlags & REF_MADE_UP, 0);
  const ND_Field* both = QryFldPtr(record, "BOTH");
  EXPECT_EQ(both->length, 8) << "ORDNO (7) and STATE (1)";
  EXPECT_EQ(both->fieldRef->refFileName[0], '\0');
}

TEST_F(HostReference, AJoinFieldIsLookedForInTheJoinedFilesInTurnUnlessItsJrefNamesOne) {
  load(kOrderCustomer, 3);
  ASSERT_NE(file_->fileKind[0] & FK0_JOIN_FILE, 0);
  ND_Record* record = QryRcdPtr(file_, "ORDCUS");
  ASSERT_NE(record, nullptr);
  struct Case {
    const char* field;
    const char* file;
    int join;
    int32_t length;
  } const cases[] = {{"ORDNO", "ORDERS", 1, 7}, {"CUSNAM", "CUSTOMER", 2, 30}, {"CUSNO", "CUSTOMER", 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const ND_Field* f = QryFldPtr(record, c.field);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->fieldRef, nullptr);
    EXPECT_STREQ(f->fieldRef->refFileName, c.file);
    EXPECT_EQ(f->fieldRef->refJoin, c.join);
    EXPECT_EQ(f->length, c.length);
    EXPECT_EQ(f->fieldRef->refFlags & REF_MADE_UP, 0);
  }
}

TEST_F(HostReference, ALogicalFieldThatNoBasedOnFileHoldsIsReportedAndMadeUp) {
  load("     A          R ORDREC                    PFILE(APPLIB/ORDERS)\n"
       "     A            ORDNO\n"
       "     A            NOSUCH\n",
       3, true);
  EXPECT_GE(highestSeverity_, 20);
  std::ifstream listing(listing_);
  const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("5252"), std::string::npos) << text;
  const ND_Field* missing = QryFldPtr(QryRcdPtr(file_, "ORDREC"), "NOSUCH");
  ASSERT_NE(missing, nullptr);
  EXPECT_NE(missing->fieldRef->refFlags & REF_MADE_UP, 0);
}

}  // namespace

namespace {

std::string parmsOf(const ND_Keyword* k) {
  std::string out;
  for (const ND_Parm* p = k ? k->firstParm : nullptr; p; p = p->next) {
    if (p != k->firstParm) out += " ";
    out += p->parmTextLength ? std::string(p->parmValue.text, p->parmTextLength) : "#" + std::to_string(p->parmValue.num16);
  }
  return out;
}

const ND_Keyword* keywordOf(const ND_Field* f, unsigned token) {
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (k->token == token) return k;
  return nullptr;
}

// Settings read from a loaded field and written back as new fields, then
// extracted from the host again.
TEST_F(HostReference, ReferenceSettingsReadAndWrittenAsDatabaseReferenceFields) {
  load(kOrderEntry);
  ND_Record* screen = QryRcdPtr(file_, "ORDSCR");
  ASSERT_NE(screen, nullptr);
  REFFLDSETTINGS info;
  QryRefFldInfo(file_, screen, QryFldPtr(screen, "BIGQTY"), &info);
  EXPECT_STREQ(info.file, "ORDERS");
  EXPECT_STREQ(info.library, "APPLIB");
  EXPECT_STREQ(info.field, "ORDQTY");
  EXPECT_STREQ(info.ownName, "BIGQTY");
  EXPECT_EQ(info.flags1 & (RFI_LENGTH_PLUS | RFI_LENGTH_MINUS | RFI_LENGTH_ABSOLUTE), RFI_LENGTH_PLUS);
  EXPECT_EQ(info.lengthValue, 2);
  EXPECT_EQ(info.refLength, 5);
  EXPECT_EQ(info.refTypeNumber, 12) << "packed";
  QryRefFldInfo(file_, screen, QryFldPtr(screen, "ORDDSC"), &info);
  EXPECT_EQ(info.flags2 & RFI_DLTCHK, RFI_DLTCHK);
  EXPECT_EQ(info.flags1 & (RFI_LENGTH_PLUS | RFI_LENGTH_MINUS | RFI_LENGTH_ABSOLUTE), 0);

  struct Case {
    const char* what;
    const char* own;
    const char* referenced;
    const char* library;
    uint8_t flags1, flags2;
    int16_t length;
    std::string reffld;  // the REFFLD written, "-" none
    int32_t extractedLength;
  } const cases[] = {
      {"the file-level REF and its own name: no REFFLD", "ORDDSC", "ORDDSC", "APPLIB", 0, 0, 0, "-", 3},
      {"another field of the default file", "NEWQTY", "ORDQTY", "*LIBL", RFI_LENGTH_PLUS, 0, 1, "ORDQTY", 6},
      {"a field of the same source", "COPYNO", "ORDNO", "", RFI_SOURCE, 0, 0, "ORDSCR/ORDNO *SRC", 7},
      {"DLTCHK asked for", "PLAIN", "ORDSTS", "APPLIB", 0, RFI_DLTCHK, 0, "ORDSTS", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    REFFLDSETTINGS s{};
    std::strcpy(s.file, (c.flags1 & RFI_SOURCE) ? "*SRC" : "ORDERS");
    std::strcpy(s.library, c.library);
    // The file-level REF names no record format: none for the file's fields.
    std::strcpy(s.record, (c.flags1 & RFI_SOURCE) ? "ORDSCR" : "");
    std::strcpy(s.field, c.referenced);
    std::strcpy(s.ownName, c.own);
    s.usage = 'B';
    s.dataType = ' ';
    s.flags1 = c.flags1;
    s.flags2 = c.flags2;
    s.lengthValue = c.length;
    s.typeNumber = 100;
    ND_Field* f = nullptr;
    ASSERT_EQ(CrtDBRefFld(file_, screen, &f, &s), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(CH_End(screen->recFields), f) << "added at the end";
    EXPECT_STREQ(f->fieldName, c.own);
    EXPECT_EQ(f->reference, 'R');
    const ND_Keyword* reffld = keywordOf(f, TK_REFFLD);
    EXPECT_EQ(reffld ? parmsOf(reffld) : std::string("-"), c.reffld);
    EXPECT_EQ(keywordOf(f, TK_DLTCHK) != nullptr, (c.flags2 & RFI_DLTCHK) != 0);
    ExtRef(file_, screen, f, 0);
    EXPECT_EQ(f->length, c.extractedLength);
  }
  // The file had its REF already: none is added.
  int refs = 0;
  for (const ND_Keyword* k = file_->fileKeywords; k; k = k->next) refs += k->token == TK_REF;
  EXPECT_EQ(refs, 1);
}

// A design without a file-level REF gets one from the first database
// reference made; an overriding float type brings its FLTPCN.
TEST_F(HostReference, TheFirstDatabaseReferenceGivesTheFileItsDefaultReference) {
  load("     A          R CUSSCR\n"
       "     A                                  1  2'Customer'\n");
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  REFFLDSETTINGS s{};
  std::strcpy(s.file, "CUSTOMER");
  std::strcpy(s.library, "APPLIB");
  std::strcpy(s.field, "CUSRAT");
  std::strcpy(s.ownName, "CUSRAT");
  s.usage = 'O';
  s.dataType = 'F';
  s.typeNumber = 11;
  ND_Field* f = nullptr;
  ASSERT_EQ(CrtDBRefFld(file_, screen, &f, &s), 0);
  ASSERT_NE(f, nullptr);
  const ND_Keyword* fileRef = nullptr;
  for (const ND_Keyword* k = file_->fileKeywords; k; k = k->next)
    if (k->token == TK_REF) fileRef = k;
  ASSERT_NE(fileRef, nullptr);
  EXPECT_EQ(parmsOf(fileRef), "APPLIB/CUSTOMER");
  EXPECT_STREQ(file_->refFile, "CUSTOMER");
  EXPECT_EQ(keywordOf(f, TK_REFFLD), nullptr) << "the default file and its own name";
  const ND_Keyword* precision = keywordOf(f, TK_FLTPCN);
  ASSERT_NE(precision, nullptr);
  ASSERT_NE(precision->firstParm, nullptr);
  EXPECT_EQ(precision->firstParm->parmValue.token, TK_STAR_DOUBLE);
  EXPECT_EQ(precision->nodeFlags & 0x02, 0) << "the user's own";
  ExtRef(file_, screen, f, 0);
  EXPECT_EQ(f->length, 8);
  EXPECT_EQ(f->decimals, 4);
}

// The live keywords of the user's own, in chain order.
std::vector<unsigned> ownTokens(const ND_Field* f) {
  std::vector<unsigned> tokens;
  for (const ND_Keyword* k = f->fieldKeywords; k; k = k->next)
    if (!(k->nodeFlags & (ND_DROPPED | 0x02))) tokens.push_back(k->token);
  return tokens;
}

// What a reset removed: each keyword the caller is handed, marked as gone.
struct Removed {
  std::vector<unsigned> tokens;
  static void remove(void* context, ND_Keyword* k) {
    if (!(k->nodeFlags & ND_DROPPED) && !(k->nodeFlags & 0x02)) static_cast<Removed*>(context)->tokens.push_back(k->token);
    k->nodeFlags |= ND_DROPPED;
  }
};

// A reset to reference settings keeps the keywords the user wrote and the
// settings still stand for, where they stand, and writes no file-level REF
// into a file that has none; what the settings no longer stand for goes.
TEST_F(HostReference, AResetKeepsTheUsersKeywordsAndWritesNoFileReference) {
  load("     A          R CUSSCR\n"
       "     A            CUSRAT    R        B  3 20REFFLD(CUSRAT APPLIB/CUSTOMER)\n"
       "     A                                      FLTPCN(*DOUBLE)\n"
       "     A                                      DLTCHK\n"
       "     A                                      DLTEDT\n"
       "     A            CUSNAM    R        B  5 20REFFLD(CUSNAM APPLIB/CUSTOMER)\n"
       "     A                                      CNTFLD(10)\n",
       0);
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  ND_Field* rate = QryFldPtr(screen, "CUSRAT");
  ND_Field* name = QryFldPtr(screen, "CUSNAM");
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(name, nullptr);
  const std::vector<unsigned> rateKeywords{TK_REFFLD, TK_FLTPCN, TK_DLTCHK, TK_DLTEDT};
  const std::vector<unsigned> nameKeywords{TK_REFFLD, TK_CNTFLD};
  ASSERT_EQ(ownTokens(rate), rateKeywords);
  ASSERT_EQ(ownTokens(name), nameKeywords);
  const auto fileRefs = [this] {
    int refs = 0;
    for (const ND_Keyword* k = file_->fileKeywords; k; k = k->next) refs += k->token == TK_REF;
    return refs;
  };

  // The designer extracts the fields when it opens the design.
  for (ND_Field* f : {rate, name}) ExtRef(file_, screen, f, 0);
  // The fields' own settings: nothing of the user's goes.
  for (ND_Field* f : {rate, name}) {
    unsigned char image[100];
    QryRefFldSettings(file_, screen, f, image);
    Removed removed;
    ASSERT_EQ(RstDBRefFld(file_, screen, f, image, Removed::remove, &removed), 0);
    EXPECT_EQ(removed.tokens, std::vector<unsigned>{}) << f->fieldName;
  }
  EXPECT_EQ(ownTokens(rate), rateKeywords);
  EXPECT_EQ(ownTokens(name), nameKeywords);
  EXPECT_EQ(fileRefs(), 0) << "no file-level REF unasked";
  ExtRef(file_, screen, rate, 0);
  EXPECT_EQ(ownTokens(rate), rateKeywords);

  // Settings that no longer stand for a keyword remove it, and only it.
  struct Case {
    const char* what;
    ND_Field* field;
    char usage, dataType;
    uint16_t typeNumber;
    uint8_t dropFlags2;
    std::vector<unsigned> removed;
  } const cases[] = {
      {"the settings as read from the field", rate, 0, 0, 0, 0, {}},
      {"the same with a continued entry", name, 0, 0, 0, 0, {}},
      {"an own character type: no precision", rate, 0, 'A', 8, 0, {TK_FLTPCN}},
      {"DLTCHK no longer asked for", rate, 0, 0, 0, RFI_DLTCHK, {TK_DLTCHK}},
      {"an output field continues no entry", name, 'O', 0, 0, 0, {TK_CNTFLD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    REFFLDSETTINGS s;
    QryRefFldInfo(file_, screen, c.field, &s);
    s.cntfldWidth = c.field == name ? 10 : 0;
    if (c.usage) s.usage = c.usage;
    if (c.dataType) {
      s.dataType = c.dataType;
      s.typeNumber = c.typeNumber;
    }
    s.flags2 = static_cast<uint8_t>(s.flags2 & ~c.dropFlags2);
    const std::vector<unsigned> before = ownTokens(c.field);
    ND_Field* f = c.field;
    ASSERT_EQ(CrtDBRefFld(file_, screen, &f, &s), 0);
    EXPECT_EQ(f, c.field) << "the field itself is reset";
    std::vector<unsigned> kept;
    for (unsigned t : before)
      if (std::find(c.removed.begin(), c.removed.end(), t) == c.removed.end()) kept.push_back(t);
    EXPECT_EQ(ownTokens(c.field), kept);
  }
  EXPECT_EQ(fileRefs(), 0);
}

// The referenced field's details and its validity checks as text, from the
// host, or from the design when no host is to be asked.
TEST_F(HostReference, TheReferencedFieldsDetailsAndChecksComeFromTheHostOrTheDesign) {
  load(kOrderEntry);
  struct Case {
    const char* field;
    char type;
    uint16_t length;
    char editCode;
    std::vector<std::string> checks;
  } const cases[] = {
      {"ORDNO", 'S', 7, 'Z', {"CHECK(ME)"}},
      {"ORDSTS", 'A', 1, ' ', {"VALUES('O' 'C' 'H')"}},
      {"ORDQTY", 'P', 5, '3', {"RANGE(1 99999)"}},
      {"ORDDSC", 'P', 3, ' ', {"COMP(LE 50)", "DFT(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    DBFLDDET d{};
    d.file = file_;
    std::strcpy(d.alias, kServer);
    std::strcpy(d.fileName, "ORDERS");
    std::strcpy(d.library, "APPLIB");
    std::strcpy(d.fieldName, c.field);
    ASSERT_EQ(QryDBFld(&d), 0);
    EXPECT_EQ(d.flags & DBF_FROM_DESIGN, 0);
    EXPECT_EQ(d.dataType, c.type);
    EXPECT_EQ(d.length, c.length);
    EXPECT_EQ(d.editCode, c.editCode);
    std::vector<std::string> read;
    char text[256];
    while (QryNxtVCKwd(&d, text)) read.push_back(text);
    EXPECT_EQ(read, c.checks);
    EXPECT_EQ(d.request, nullptr) << "read to the end";
  }
  DBFLDDET headed{};
  headed.file = file_;
  std::strcpy(headed.alias, kServer);
  std::strcpy(headed.fileName, "ORDERS");
  std::strcpy(headed.fieldName, "ORDNO");
  ASSERT_EQ(QryDBFld(&headed), 0);
  EXPECT_STREQ(headed.headings[0], "Order");
  EXPECT_STREQ(headed.headings[1], "Number");
  while (QryNxtVCKwd(&headed, nullptr)) {
  }
  // A field of the design and no alias: the design answers.
  DBFLDDET own{};
  own.file = file_;
  own.field = QryFldPtr(QryRcdPtr(file_, "ORDSCR"), "ORDNO");
  std::strcpy(own.fileName, "ORDERS");
  std::strcpy(own.fieldName, "ORDNO");
  ASSERT_EQ(QryDBFld(&own), 0);
  EXPECT_EQ(own.flags & DBF_FROM_DESIGN, DBF_FROM_DESIGN);
  EXPECT_EQ(own.length, 7);
  EXPECT_EQ(own.editCode, 'Z');
  EXPECT_NE(own.firstKeyword, nullptr);
  EXPECT_EQ(QryNxtVCKwd(&own, nullptr), 0);
  // A field the host does not have.
  DBFLDDET missing{};
  missing.file = file_;
  std::strcpy(missing.alias, kServer);
  std::strcpy(missing.fileName, "ORDERS");
  std::strcpy(missing.fieldName, "NOSUCH");
  EXPECT_EQ(QryDBFld(&missing), EXTRC_FIELD_NOT_FOUND);
  EXPECT_EQ(missing.request, nullptr);
}

// Settings written into logical file designs: a renamed field and a join
// field, which takes the JREF of the file the settings name.
TEST_F(HostReference, ReferenceSettingsOfLogicalFilesWriteRenameAndJref) {
  load(kOrderCustomer, 3);
  ND_Record* record = QryRcdPtr(file_, "ORDCUS");
  ASSERT_NE(record, nullptr);
  struct Case {
    const char* own;
    const char* referenced;
    const char* file;
    uint8_t flags1;
    std::string rename;  // "-" none
    int join;            // 0: refused
    int32_t length;
  } const cases[] = {
      {"NAME", "CUSNAM", "CUSTOMER", RFI_RENAME, "CUSNAM", 2, 30},
      {"ORDSTS", "ORDSTS", "ORDERS", 0, "-", 1, 1},
      {"ELSEWHERE", "CUSNAM", "NOFILE", RFI_RENAME, "-", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    REFFLDSETTINGS s{};
    std::strcpy(s.file, c.file);
    std::strcpy(s.library, "APPLIB");
    std::strcpy(s.field, c.referenced);
    std::strcpy(s.ownName, c.own);
    s.dataType = ' ';
    s.usage = ' ';
    s.flags1 = c.flags1;
    s.typeNumber = 100;
    ND_Field* f = nullptr;
    const EXTRC rc = CrtDBRefFld(file_, record, &f, &s);
    if (c.join == 0) {
      EXPECT_EQ(rc, EXTRC_NO_REFERENCE) << "the join has no such file";
      continue;
    }
    ASSERT_EQ(rc, 0);
    const ND_Keyword* rename = keywordOf(f, TK_LF_RENAME);
    EXPECT_EQ(rename ? parmsOf(rename) : std::string("-"), c.rename);
    EXPECT_EQ(parmsOf(keywordOf(f, TK_LF_JREF)), "#" + std::to_string(c.join));
    EXPECT_EQ(f->fieldRef->refJoin, c.join);
    ExtRef(file_, record, f, 0);
    EXPECT_EQ(f->length, c.length);
  }
}

}  // namespace

namespace {

const char* const kShapeScreen =
    "     A                                      REF(APPLIB/SHAPES)\n"
    "     A          R SHPSCR\n"
    "     A            NUMCHR    R        B  3 20\n"
    "     A            VARTXT    R        B  4 20\n"
    "     A            AMOUNT    R        B  5 20\n"
    "     A            WHEN      R        B  6 20\n"
    "     A            HEXED     R        B  7 20\n"
    "     A            OPENED    R     O  B  8 20REFFLD(NUMCHR)\n"
    "     A            TEXTAM    R   12A  B  9 20REFFLD(AMOUNT)\n"
    "     A            ZONED     R    5S  B 10 20REFFLD(HEXED)\n";

// What the description says of the referenced field stays in the reference:
// decimal positions, a shift without them, variable length and null
// capability, the date and time keyword flags, a shift and the headings.
TEST_F(HostReference, TheDescriptionsMarksReachTheReference) {
  load(kShapeScreen);
  ND_Record* screen = QryRcdPtr(file_, "SHPSCR");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* field;
    uint8_t marks;     // RAM_* of refAttrChecks[0]
    uint8_t dateTime;  // no DATFMT 0x80, DATFMT(*JOB) 0x40, no DATSEP 0x20, no TIMFMT 0x08, no TIMSEP 0x02
    uint8_t present;
    const char* heading;
    int16_t decimals;
  } const cases[] = {
      {"NUMCHR", RAM_SHIFT_WITHOUT_DECIMALS, 0xAA, REF_SHIFT_PRESENT, "", 0},
      {"VARTXT", RAM_VARLEN | RAM_ALWNULL, 0xAA, 0, "", 0},
      {"AMOUNT", RAM_HAS_DECIMALS, 0xAA, REF_HEADING_PRESENT, "Amount", 2},
      {"WHEN", 0, 0x6A, 0, "", 0},
      {"HEXED", 0, 0xAA, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const ND_Field* f = QryFldPtr(screen, c.field);
    ASSERT_TRUE(f && f->fieldRef);
    const ND_Ref* ref = f->fieldRef;
    EXPECT_EQ(ref->refAttrChecks[0] & 0x0F, c.marks);
    EXPECT_EQ(ref->refDateTimeFlags, c.dateTime);
    EXPECT_EQ(ref->refPresent, c.present);
    EXPECT_STREQ(ref->refHeadings[0], c.heading);
    EXPECT_EQ(ref->refDecimals, c.decimals);
  }
  EXPECT_STREQ(QryFldPtr(screen, "AMOUNT")->fieldRef->refHeadings[1], "due");
  EXPECT_EQ(QryFldPtr(screen, "NUMCHR")->fieldRef->refShift, 'N');
  // A double-byte field over a numeric-shift field without decimal
  // positions is given none to complain about.
  const ND_Field* opened = QryFldPtr(screen, "OPENED");
  ASSERT_TRUE(opened && opened->fieldRef);
  EXPECT_EQ(ExtRef(file_, screen, const_cast<ND_Field*>(opened), 0), EXTRC_OK);
  EXPECT_EQ(opened->fieldRef->refAttrChecks[2] & 0x02, 0) << "no decimal positions reported for the type";
}

// After the reconciliation the decimal positions a field takes from the
// reference count by its final letter, and the field is written back as
// its source said.
TEST_F(HostReference, DecimalPositionsTakenFromTheReferenceCountByTheFinalLetter) {
  load(kShapeScreen);
  ND_Record* screen = QryRcdPtr(file_, "SHPSCR");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* field;
    char letter;
    char mark;  // the working decimal mark
  } const cases[] = {
      {"AMOUNT", 'S', '='},  // packed shows zoned on a screen
      {"TEXTAM", 'A', ' '},  // character over packed: none
      {"ZONED", 'S', '='},   // zoned over hexadecimal: counted, 0
      {"HEXED", 'A', ' '},
      {"WHEN", 'L', ' '},
  };
  std::vector<std::string> sourceLines;
  for (const char* at = kShapeScreen; *at;) {
    const char* end = std::strchr(at, '\n');
    sourceLines.emplace_back(at, end);
    at = end + 1;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const ND_Field* f = QryFldPtr(screen, c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->fieldShiftChar, c.letter);
    EXPECT_EQ(f->decMark[1], c.mark);
    char text[1024] = {};
    ASSERT_LT(ddsStatementSource(file_, f, text, sizeof text), sizeof text);
    std::string written(text, std::strcspn(text, "\n"));
    written.resize(80, ' ');
    std::string source;
    for (const std::string& l : sourceLines)
      if (l.compare(18, std::strlen(c.field), c.field) == 0) source = l;
    source.resize(80, ' ');
    EXPECT_EQ(written.substr(29, 8), source.substr(29, 8)) << "length, type and decimals as written";
  }
}

}  // namespace
