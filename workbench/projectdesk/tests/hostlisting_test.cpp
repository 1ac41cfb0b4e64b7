// Member listings of the stand-in host: the rows of the details view and a
// compile run on one of them, whose events file the host writes.
#include "workbench/projectdesk/actionrun.h"
#include "workbench/projectdesk/hosttree.h"
#include "workbench/projectdesk/listing.h"

#include <gtest/gtest.h>

#include "workbench/projectdesk/tests/deskhost.h"
#include "standins/host/hostplx.h"
#include "workbench/itemhelpers/itemhelpers.h"

#include "platform/testsupport/testsupport.h"

namespace {

// The filter keys in the tests spell this name out between angle brackets, so a change here has to
// be made in them too.
constexpr const char* kListServer = "LISTSRV";

// Every test starts with the same four members in MYLIB/QDDSSRC: two DSPF and two PF. The counts
// and row orders expected below rest on exactly these, so another member added in SetUp changes
// the results of several tests.
class HostListing : public DeskHostTest {
protected:
  HostListing() : DeskHostTest(kListServer) {}
  void SetUp() override {
    DeskHostTest::SetUp();
    library_.putMemberText("MYLIB", "QDDSSRC", "GOODSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n", "250101");
    // The same screen as GOODSCR but with BADKWD behind the field's position. The compile test
    // needs it to fail.
    library_.putMemberText("MYLIB", "QDDSSRC", "BADSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2BADKWD\n", "250101");
    library_.putMemberText("MYLIB", "QDDSSRC", "ORDERS", "PF", "     A          R ORDREC\n", "250101");
    // A physical file with the kinds of fields the details view names.
    library_.putMember("MYLIB", "QDDSSRC", "CUSTF", {"PF", "Customer master", 92},
                       {{"000100", "250101", "     A          R CUSTR                     TEXT('Customer')"},
                        {"000200", "250101", "     A            CUSTNO         7S 0       TEXT('Customer number')"},
                        {"000300", "250101", "     A            NAME          30A         TEXT('Name')"},
                        {"000400", "250101", "     A            BALANCE       11P 2"},
                        {"000500", "250101", "     A            RATE           8F 3"},
                        {"000600", "250101", "     A            OPENED          L"},
                        {"000700", "250101", "     A          K CUSTNO"}});
  }

  // The outcome comes back through result, which each call overwrites, so it has to be checked
  // before the next listing. The helper returns rows and therefore cannot use ASSERT, which leaves
  // a function without a value; the callers do that check.
  std::vector<std::unique_ptr<projDetailsObject>> list(const char* key, FilterType kind, ListingResult& result) {
    // A row is made with a pointer to its listing, so the listing must live at least as long as
    // the rows handed out. Keeping it in the fixture does that, and the unique_ptr keeps its
    // address when listings_ grows.
    detailsListObject* listing = listings_.emplace_back(std::make_unique<detailsListObject>(key, kind, kListServer)).get();
    std::vector<std::unique_ptr<projDetailsObject>> rows;
    result = listFilter(*listing, rows, false, false, nullptr);
    return rows;
  }
  std::vector<std::unique_ptr<detailsListObject>> listings_;

};

// MBRTYPE(DSPF) leaves out ORDERS and CUSTF, so two of the four members remain. They come by name:
// BADSCR is first although GOODSCR was stored before it.
TEST_F(HostListing, AMemberFilterListsItsMembersAsRows) {
  detailsListObject listing("<LISTSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)", kFilterMbr, kListServer);
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  const ListingResult result = listFilter(listing, rows, true, false, nullptr);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  // The rows are indexed right after this, so a wrong count has to end the test here.
  ASSERT_EQ(result.count, 2);
  EXPECT_EQ(std::string(rows[0]->uniqueKey()), "<LISTSRV>MYLIB/QDDSSRC(BADSCR)");
  EXPECT_EQ(std::string(rows[1]->displayName()), "GOODSCR");
  EXPECT_EQ(std::string(rows[1]->type), "DSPF");
  EXPECT_FALSE(rows[1]->changed.isEmpty());

  // A library that does not exist has to be told apart from a filter that matches nothing: the
  // return code is not zero, and no rows are counted.
  detailsListObject missing("<LISTSRV>NOLIB/QDDSSRC(*ALL)", kFilterMbr, kListServer);
  rows.clear();
  const ListingResult failed = listFilter(missing, rows, false, false, nullptr);
  EXPECT_NE(failed.rc, 0);
  EXPECT_EQ(failed.count, 0);
}

// Three kinds of listing go through the same helper and share one result variable, each checked
// before the next call replaces it.
TEST_F(HostListing, LibrariesObjectsAndFieldsListAsRowsWithTheirColumns) {
  // A data file of the library: listed as one, not as a source file.
  library_.createFile("MYLIB", "SALES", hostsim::FileKind::data);
  ListingResult result;
  auto libraries = list("<LISTSRV>MY*", kFilterLib, result);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  ASSERT_EQ(libraries.size(), 1u);
  EXPECT_EQ(std::string(libraries[0]->uniqueKey()), "<LISTSRV>MYLIB");
  EXPECT_EQ(std::string(libraries[0]->type), "*LIB");
  EXPECT_EQ(std::string(libraries[0]->attribute), "PROD");

  auto objects = list("<LISTSRV>MYLIB/*ALL OBJTYPE(*FILE)", kFilterObj, result);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  std::vector<std::string> seen;
  for (const auto& row : objects)
    seen.push_back(std::string(row->uniqueKey()) + " " + std::string(row->type) + " " + std::string(row->attribute) +
                   " " + std::string(row->description));
  // The display and physical file members show up as *FILE objects of the library next to their
  // source file. The attribute tells the files apart: PF-SRC for the source file, PF-DTA for data
  // files, DSPF for screens. Only CUSTF was stored with a text.
  EXPECT_EQ(seen, (std::vector<std::string>{"<LISTSRV>MYLIB/BADSCR *FILE DSPF ", "<LISTSRV>MYLIB/CUSTF *FILE PF-DTA Customer master",
                                            "<LISTSRV>MYLIB/GOODSCR *FILE DSPF ", "<LISTSRV>MYLIB/ORDERS *FILE PF-DTA ",
                                            "<LISTSRV>MYLIB/QDDSSRC *FILE PF-SRC ", "<LISTSRV>MYLIB/SALES *FILE PF-DTA "}));

  // Fields: the data type's name, the length with its decimals (column 9)
  // and the field's text (column 1).
  auto fields = list("<LISTSRV>MYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(*ALL)", kFilterFld, result);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  seen.clear();
  for (const auto& row : fields)
    seen.push_back(std::string(row->qualifiedName()) + "|" + std::string(row->type) + "|" +
                   std::string(row->columns[2]) + "|" + std::string(row->columns[3]));
  // The types come from the letters in CUSTF's source: S, A, P, F and L. Decimals are two digits
  // behind the length, so 11P 2 reads 11.02 and 7S 0 reads 7.00, while the character field has
  // none. The K line names a key and adds no row, which leaves five.
  EXPECT_EQ(seen, (std::vector<std::string>{"MYLIB/CUSTF/CUSTR/CUSTNO|Zoned decimal|7.00|Customer number",
                                            "MYLIB/CUSTF/CUSTR/NAME|Alphabetic|30|Name",
                                            "MYLIB/CUSTF/CUSTR/BALANCE|Packed decimal|11.02|",
                                            "MYLIB/CUSTF/CUSTR/RATE|Float double|8.03|",
                                            "MYLIB/CUSTF/CUSTR/OPENED|Date|10|"}));
  EXPECT_EQ(result.count, 5);
  // A field pattern picks fields; a record the file lacks gives its error.
  EXPECT_EQ(list("<LISTSRV>MYLIB/CUSTF RCDNAME(CUSTR) FLDNAME(N*)", kFilterFld, result).size(), 1u);
  EXPECT_TRUE(list("<LISTSRV>MYLIB/CUSTF RCDNAME(NOREC) FLDNAME(*ALL)", kFilterFld, result).empty());
  // This is the code of the NOREC listing just above, which had replaced the one of the N*
  // listing.
  EXPECT_NE(result.rc, 0);
}

// The key after <LISTSRV/PLX> reads project, group, type and part name. PAYSCR also matches PAY*
// but is a DSPF part, so only the two RPGLE parts are listed.
TEST_F(HostListing, ChangeManagedPartsListAsRowsWithTheirHostPlaces) {
  // Only PAYCALC gets a real member behind its part. That difference is what partHostType shows
  // below: RPGLE for PAYCALC, empty for PAYPRINT.
  library_.putMemberText("DEVLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYCALC", "DEVLIB", "QRPGLESRC", "QUSER",
                                         "Pay calculation"});
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYPRINT", "DEVLIB", "QRPGLESRC", "",
                                         "Pay slips"});
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "DSPF", "PAYSCR", "DEVLIB", "QDDSSRC", "", "Screen"});
  detailsListObject* listing =
      listings_.emplace_back(std::make_unique<detailsListObject>("<LISTSRV/PLX>PAYROLL/DEV/RPGLE/PAY* SCAN(Y)",
                                                                 kFilterPrt, kListServer)).get();
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  const ListingResult result = listFilter(*listing, rows, false, false, nullptr);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  ASSERT_EQ(rows.size(), 2u);
  const projDetailsObject& calc = *rows[0];
  EXPECT_EQ(std::string(calc.displayName()), "PAYCALC");
  EXPECT_EQ(std::string(calc.type), "RPGLE");
  EXPECT_EQ(std::string(calc.description), "Pay calculation");
  EXPECT_EQ(std::string(calc.partField2), "DEV");
  EXPECT_EQ(std::string(calc.columns[5]), "QUSER");  // who has it checked out
  EXPECT_EQ(std::string(calc.partHostLocation), "DEVLIB/QRPGLESRC");
  EXPECT_EQ(std::string(calc.partHostType), "RPGLE");
  EXPECT_FALSE(IString::strip(calc.changed).isEmpty());
  EXPECT_EQ(std::string(calc.qualifiedName()), "PAYROLL/DEV/RPGLE/PAYCALC");
  // The host name keeps the /PLX of the key, not just the server's name.
  EXPECT_EQ(std::string(calc.hostNameOf()), "LISTSRV/PLX");
  // The part without a member has no host type; the one nobody holds no user.
  EXPECT_EQ(std::string(rows[1]->displayName()), "PAYPRINT");
  EXPECT_EQ(std::string(rows[1]->columns[5]), "");
  EXPECT_EQ(std::string(rows[1]->partHostType), "");

  // Projects and groups: one row each.
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "PROD", "RPGLE", "PAYCALC", "PRODLIB", "QRPGLESRC", "", "Pay"});
  // These parts add a second group to PAYROLL and a second project, which the listings below need
  // to have more than one row to choose from.
  hostsim::putPlxPart(hostRoot_.path(), {"ORDERS", "PROD", "RPGLE", "ORDENT", "PRODLIB", "QRPGLESRC", "", "Entry"});
  auto names = [](const std::vector<std::unique_ptr<projDetailsObject>>& list) {
    std::vector<std::string> out;
    for (const auto& row : list) out.push_back(std::string(row->qualifiedName()) + " " + std::string(row->type));
    return out;
  };
  // As in the fixture's helper, the listing is kept in listings_ because the rows point to it. The
  // lambda returns the rows, so a failure is noted with EXPECT and the key, and the test goes on.
  auto plxList = [&](const char* key, FilterType kind) {
    detailsListObject* l = listings_.emplace_back(std::make_unique<detailsListObject>(key, kind, kListServer)).get();
    std::vector<std::unique_ptr<projDetailsObject>> out;
    const ListingResult r = listFilter(*l, out, false, false, nullptr);
    EXPECT_EQ(r.rc, 0) << key << " " << std::string(r.errorText);
    return out;
  };
  // PAYROLL was stored first and comes first; the projects are not sorted by name.
  EXPECT_EQ(names(plxList("<LISTSRV/PLX>*", kFilterPrj)), (std::vector<std::string>{"PAYROLL *PRJ", "ORDERS *PRJ"}));
  const auto groups = plxList("<LISTSRV/PLX>PAYROLL/* PARTL(*NONE)", kFilterGrp);
  EXPECT_EQ(names(groups), (std::vector<std::string>{"PAYROLL/DEV *GRP", "PAYROLL/PROD *GRP"}));
  // groups[0] is read next, and the EXPECT above does not stop the test when the list is empty.
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->groupLevel, 2);
  EXPECT_EQ(std::string(groups[0]->columns[4]), "PROD");     // the group it promotes to
  EXPECT_EQ(std::string(groups[0]->columns[1]), "DEVLIB");   // its library
  EXPECT_EQ(names(plxList("<LISTSRV/PLX>PAYROLL/DEV PARTL(*NONE)", kFilterGrp)),
            (std::vector<std::string>{"PAYROLL/DEV *GRP"}));
}

// The properties of a change-managed item: the attribute query reads the
// host's list of the project, the group or the part through the host
// request layer.
TEST_F(HostListing, TheAttributesOfAChangeManagedProjectGroupAndPartComeFromTheHost) {
  // The number of names in the path decides what is asked for: four give a part, two a group and
  // one a project. Both groups are stored because DEV's parent is expected to be PROD.
  library_.putMemberText("DEVLIB", "QRPGLESRC", "PAYCALC", "RPGLE", "     C                   RETURN\n", "250101");
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "DEV", "RPGLE", "PAYCALC", "DEVLIB", "QRPGLESRC", "",
                                         "Pay calculation"});
  hostsim::putPlxPart(hostRoot_.path(), {"PAYROLL", "PROD", "RPGLE", "PAYCALC", "PRODLIB", "QRPGLESRC", "", "Pay"});
  const std::string server = std::string("<") + kListServer + "/PLX>";

  ItemAttributes part("PAYROLL/DEV/RPGLE/PAYCALC", IString(server));
  ASSERT_EQ(part.query(), 0);
  EXPECT_EQ(std::string(part.parentGroup), "DEV");
  EXPECT_EQ(std::string(part.type), "RPGLE");
  EXPECT_EQ(std::string(part.text), "Pay calculation");
  // The text holds more than the place of the part, so only the library is looked for.
  EXPECT_NE(std::string(part.cmInfo).find("DEVLIB/"), std::string::npos) << std::string(part.cmInfo);

  // The name is given in lower case on purpose: the query still has to find PAYROLL/DEV.
  ItemAttributes group("payroll/dev", IString(server));
  ASSERT_EQ(group.query(), 0);
  EXPECT_EQ(std::string(group.type), "*GRP");
  EXPECT_EQ(std::string(group.parentGroup), "PROD");

  ItemAttributes project("PAYROLL", IString(server));
  EXPECT_EQ(project.query(), 0);
  EXPECT_EQ(std::string(project.type), "*PRJ");

  // A project the host does not know: the list's own answer.
  ItemAttributes unknown("NOSUCH/DEV/RPGLE/X", IString(server));
  EXPECT_NE(unknown.query(), 0);
}

// The cases build on each other and must stay in this order. The second renames GOODSCR to ORDSCR,
// and the third fails because BADSCR already exists. Only the first two change the member, so the
// checks at the end also show that the four failing commands left it alone.
TEST_F(HostListing, MemberTextTypeAndNameChangeOnTheHost) {
  CommandMonitor monitor;
  ActionRunner runner(monitor);
  struct Case {
    const char* command;
    bool ok;
    const char* message;
  };
  // The doubled quote inside TEXT stands for one quote, so the stored text is Order's screen
  // (new). The last case never closes its quote.
  const Case cases[] = {
      {"CHGPFM FILE(MYLIB/QDDSSRC) MBR(GOODSCR) SRCTYPE(PRTF) TEXT('Order''s screen (new)')", true, "CPC3201"},
      {"RNMM FILE(MYLIB/QDDSSRC) MBR(GOODSCR) NEWMBR(ORDSCR)", true, "CPC3202"},
      {"RNMM FILE(MYLIB/QDDSSRC) MBR(ORDSCR) NEWMBR(BADSCR)", false, "CPF3178"},
      {"RNMM FILE(MYLIB/QDDSSRC) MBR(NOSUCH) NEWMBR(OTHER)", false, "CPF9815"},
      {"CHGPFM FILE(NOLIB/QDDSSRC) MBR(ORDSCR) TEXT('x')", false, "CPF9810"},
      {"CHGPFM FILE(MYLIB/QDDSSRC) MBR(ORDSCR) TEXT('not closed)", false, "CPD0013"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runner.runHostCommand(c.command, kListServer, "") == 1, c.ok) << c.command << "\n" << monitor.text();
    // Each case expects a different message id, so the text of an earlier command cannot satisfy a
    // later one.
    EXPECT_NE(monitor.text().find(c.message), std::string::npos) << c.command << "\n" << monitor.text();
  }
  EXPECT_FALSE(library_.describe("MYLIB", "QDDSSRC", "GOODSCR"));
  const auto renamed = library_.describe("MYLIB", "QDDSSRC", "ORDSCR");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->type, "PRTF");
  EXPECT_EQ(renamed->text, "Order's screen (new)");
  // The member's two source lines are still there after the change of type and the rename.
  EXPECT_EQ(library_.readMember("MYLIB", "QDDSSRC", "ORDSCR")->size(), 2u);
}

// The selection goes through two steps: requestSelection turns the rows into entries of the run
// list, and runActionList runs them on the host. For the chosen row &L becomes MYLIB, &F QDDSSRC
// and &N BADSCR, which gives the command looked for in the monitor.
TEST_F(HostListing, CompileOnAChosenMemberRunsTheVerifierOnTheHost) {
  detailsListObject listing("<LISTSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)", kFilterMbr, kListServer);
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  // This call also fills rows, and rows[0] is used below. It is BADSCR, as the listing comes by
  // name.
  ASSERT_EQ(listFilter(listing, rows, false, false, nullptr).count, 2);
  CommandMonitor monitor;
  ActionRunner runner(monitor);
  ActionContext context;
  resetProjectOptions(context.options);
  RunAction compile;
  compile.name = "Compile";
  compile.command = "CRTDSPF FILE(&L/&N) SRCFILE(&L/&F) SRCMBR(&N) OPTION(*EVENTF)";
  compile.remote = true;
  std::vector<RunListItem> list;
  IString busy;
  ASSERT_EQ(runner.requestSelection(compile, {rows[0].get()}, context, list, busy), ActionRunner::Request::queued);
  // False is the expected outcome, since BADSCR has the bad keyword in its source.
  EXPECT_FALSE(runner.runActionList(list, compile)) << monitor.text();
  EXPECT_NE(monitor.text().find("<LISTSRV> CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(BADSCR)"),
            std::string::npos) << monitor.text();
  // The events member has to be there although the compile failed. It carries the name of the
  // compiled member and lies in EVFEVENT of the same library.
  EXPECT_TRUE(library_.readMember("MYLIB", "EVFEVENT", "BADSCR")) << monitor.text();
}

TEST_F(HostListing, TheTreeListsTheSameChildrenWithTheCacheInUse) {
  // The cached list is a request of its own; on an active server it is
  // filled from the host and gives what the plain list gives, then and
  // when it is read again.
  testsupport::TempDir cacheDir{"desk-cache"};
  // A fresh folder makes the first cached request start from nothing. This is declared after
  // cacheDir and so ends before the folder does.
  const testsupport::ScopedEnv cacheEnv("MERROWCACHEDIR", cacheDir.path().string());
  const std::string item = "<LISTSRV>MYLIB/*ALL";
  std::vector<std::vector<std::string>> seen;
  // The plain list comes first as the measure. The first true fills the cache from the host, and
  // the second true reads it again.
  for (bool cache : {false, true, true}) {
    SCOPED_TRACE(cache ? "cache" : "no cache");
    const TreeChildListing listing = listTreeChildren(item, kFilterMbr, kListServer, cache, nullptr);
    ASSERT_EQ(listing.rc, 0) << listing.errorText;
    std::vector<std::string> texts;
    for (const TreeChild& c : listing.children) texts.push_back(c.text);
    seen.push_back(texts);
  }
  // Without this the two comparisons below would also hold for three empty lists.
  EXPECT_FALSE(seen[0].empty());
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

}  // namespace
