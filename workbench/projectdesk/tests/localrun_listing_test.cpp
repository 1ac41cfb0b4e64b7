// A listing of workstation files through the host request layer's LOCAL
// server: one row per file, hidden files left out.
#include "workbench/projectdesk/listing.h"

#include <fstream>

#include <gtest/gtest.h>

#include "comm/hostquery/tests/daemonserver.h"
#include "platform/testsupport/testsupport.h"

namespace {

TEST(LocalListing, FilesOfTheDirectoryBecomeRowsInNameOrder) {
  // The listing starts the communication daemon in the test's own folders;
  // it is ended with the test.
  testsupport::UserDirs user{"locallist-user"};
  hosttest::DaemonStop stopDaemon;
  testsupport::TempDir dir{"locallist"};
  for (const char* name : {"b.c", "a.c", ".hidden.c", "notes.txt"}) std::ofstream(dir.path() / name) << "x\n";
  std::filesystem::create_directory(dir.path() / "sub.c");
  const std::string folder = dir.path().string();
  detailsListObject listing(IString("<LOCAL>" + folder + "\\*.c"), kFilterLoc, "LOCAL");
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  const ListingResult result = listFilter(listing, rows, false, false, nullptr);
  ASSERT_EQ(result.rc, 0) << std::string(result.errorText);
  ASSERT_EQ(result.count, 2);
  EXPECT_EQ(std::string(rows[0]->displayName()), "a.c");
  EXPECT_EQ(std::string(rows[1]->uniqueKey()), "<LOCAL>" + folder + "/b.c");

  detailsListObject empty(IString("<LOCAL>" + folder + "\\*.none"), kFilterLoc, "LOCAL");
  rows.clear();
  EXPECT_EQ(listFilter(empty, rows, false, false, nullptr).count, 0);
}

}  // namespace
