// Design file names: paths split into folder and name, the object ID
// counter file and its lock.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "gui/partmodel/documentfile.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using storetest::thrown;

namespace {


}  // namespace

// Checks how DocumentFile splits a path into a folder and an upper-case file name, and how object
// IDs are drawn from a counter file in that folder. The counter holds the last number given out,
// followed by fixed words, so a draw adds one to it and writes the sum back. The tests plant
// counter texts and compare the whole file afterwards. The last one draws from several threads,
// which works only if reading and writing back act as one step.
TEST(DocumentFile, PathIsSplitAtItsLastSeparator) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  };
  const Case cases[] = {
      {"C:\\designs\\order.odf", "C:\\designs\\", "ORDER.ODF"},
      {"/home/me/designs/order.odf", "/home/me/designs/", "ORDER.ODF"},
      {"/order.odf", "/", "ORDER.ODF"},
      {"order.odf", "", "ORDER.ODF"},
      {"designs/", "designs/", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DocumentFile f(nullptr, c.path, false);
    EXPECT_EQ(f.directory(), c.directory);
    EXPECT_EQ(f.fileName(), c.file);
  }
  EXPECT_EQ(thrown([] { DocumentFile(nullptr, "\\order.odf", false); }), kMgrPathOnlyLeadingSeparator);
  EXPECT_EQ(makeMSGIndex(7), "MSG0007");
}

TEST(DocumentFile, CounterFileGivesTheNextIdOrRefusesAStrangeFile) {
  testsupport::TempDir dir;
  const std::string counter = (dir.path() / kIdCounterFile).string();

  // No counter file: the first ID is 1, and a record without a name gets it.
  DocumentFile first(nullptr, dir.path().string().c_str(), nullptr, true);
  EXPECT_EQ(first.fileName(), "P0000001.ODF");
  EXPECT_EQ(plat::readFileBytes(counter), "1is the next available ID ");

  plat::replaceFile(counter, "41is the next available ID ");
  DocumentFile named(nullptr, (dir.path().string() + "/").c_str(), nullptr, false);
  // The answer 42 also shows that making the object with false as its last argument drew nothing:
  // a draw there would have used up 42.
  EXPECT_EQ(named.newObjectID(), "P0000042");
  EXPECT_EQ(plat::readFileBytes(counter), "42is the next available ID ");

  struct Case {
    const char* text;
    int number;
  };
  // The words must match exactly, including case: Id in place of ID is refused, and so is a text
  // that lacks the last word or the leading number.
  const Case refused[] = {
      {"41is the next available Id ", kMgrIdFileWrongWords},
      {"41is the next available", kMgrIdFileTooFewWords},
      {"is the next available ID ", kMgrIdFileNoNumber},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    plat::replaceFile(counter, c.text);
    EXPECT_EQ(thrown([&] { named.newObjectID(); }), c.number);
    EXPECT_EQ(plat::readFileBytes(counter), c.text);  // left as it was
  }
}

TEST(DocumentFile, DesignersDrawingAtOnceNeverShareAnId) {
  testsupport::TempDir dir;
  const std::string counter = (dir.path() / kIdCounterFile).string();
  constexpr int kDesigners = 4;
  constexpr int kEach = 25;
  // Sized before the threads start and not resized after, so each thread can append to its own
  // inner vector without a lock.
  std::vector<std::vector<unsigned long>> drawn(kDesigners);
  std::vector<std::thread> designers;
  for (int d = 0; d < kDesigners; ++d)
    designers.emplace_back([&, d] {
      for (int i = 0; i < kEach; ++i) drawn[d].push_back(nextObjectId(nullptr, counter));
    });
  for (auto& t : designers) t.join();
  std::set<unsigned long> all;
  for (const auto& ids : drawn) all.insert(ids.begin(), ids.end());
  // The set drops duplicates, so 4 * 25 = 100 entries mean that no ID came twice; with 100 as the
  // largest, the numbers run from 1 to 100 without a gap.
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kDesigners * kEach));
  EXPECT_EQ(*all.rbegin(), static_cast<unsigned long>(kDesigners * kEach));
  EXPECT_EQ(plat::readFileBytes(counter), std::to_string(kDesigners * kEach) + "is the next available ID ");
}
