// Member listings of the stand-in host: the rows of the details view and a
// compile run on one of them, whose events file the host writes.
#include "workbench/projectdesk/actionrun.h"
#include "workbench/projectdesk/listing.h"

#include <gtest/gtest.h>

#include "workbench/projectdesk/tests/deskhost.h"

#include "platform/testsupport/testsupport.h"

namespace {

constexpr const char* kServer = "LISTSRV";

class HostListing : public DeskHostTest {
protected:
  HostListing() : DeskHostTest(kServer) {}
  void SetUp() override {
    DeskHostTest::SetUp();
    library_.putMemberText("MYLIB", "QDDSSRC", "GOODSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2\n", "250101");
    library_.putMemberText("MYLIB", "QDDSSRC", "BADSCR", "DSPF",
                           "     A          R PROMPT\n     A            CUSTNO         7Y 0B  3  2BADKWD\n", "250101");
    library_.putMemberText("MYLIB", "QDDSSRC", "ORDERS", "PF", "     A          R ORDREC\n", "250101");
  }

};

TEST_F(HostListing, AMemberFilterListsItsMembersAsRows) {
  detailsListObject listing("<LISTSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)", kFilterMbr, kServer);
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  const ListingResult result = listFilter(listing, rows, true, false, nullptr);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  ASSERT_EQ(result.count, 2);
  EXPECT_EQ(std::string(rows[0]->uniqueKey()), "<LISTSRV>MYLIB/QDDSSRC(BADSCR)");
  EXPECT_EQ(std::string(rows[1]->displayName()), "GOODSCR");
  EXPECT_EQ(std::string(rows[1]->type), "DSPF");
  EXPECT_FALSE(rows[1]->changed.isEmpty());

  detailsListObject missing("<LISTSRV>NOLIB/QDDSSRC(*ALL)", kFilterMbr, kServer);
  rows.clear();
  const ListingResult failed = listFilter(missing, rows, false, false, nullptr);
  EXPECT_NE(failed.rc, 0);
  EXPECT_EQ(failed.count, 0);
}

TEST_F(HostListing, CompileOnAChosenMemberRunsTheVerifierOnTheHost) {
  detailsListObject listing("<LISTSRV>MYLIB/QDDSSRC(*ALL) MBRTYPE(DSPF)", kFilterMbr, kServer);
  std::vector<std::unique_ptr<projDetailsObject>> rows;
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
  EXPECT_FALSE(runner.runActionList(list, compile)) << monitor.text();
  EXPECT_NE(monitor.text().find("<LISTSRV> CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(BADSCR)"),
            std::string::npos) << monitor.text();
  EXPECT_TRUE(library_.readMember("MYLIB", "EVFEVENT", "BADSCR")) << monitor.text();
}

}  // namespace
