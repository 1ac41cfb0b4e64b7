// The merge of action subroutines between program sources: what is taken
// along, the renames and new message numbers in the copied code, where it
// lands in the target, the log, and a target that cannot be replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <string>
#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/trumanager.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PARTMODEL_FIXTURES) / "merge";

class ActionMerge : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy_file(kFixtures / "into.wzn", dir.path() / "SHOP.wzn");
    request.sourceFile = (kFixtures / "from.wzn").string();
    request.targetFile = (dir.path() / "SHOP.wzn").string();
    request.logFile = (dir.path() / "SHOP.MRG").string();
    request.renames = {{"ORDWIN", "CUSTNO", "ORDWIN2", "CUSTNUMBER"}, {"ORDWIN", "OKBTN", "ORDWIN2", "OKBUTTON12"}};
    request.selection = {{"CUSTNO+ENTER+ORDWIN", "CUSTNUMBER+ENTER+ORDWIN2"},
                         {"OKBTN+PRESS+ORDWIN", "OKBUTTON12+PRESS+ORDWIN2"},
                         {"GHOST+PRESS+ORDWIN", "GHOST+PRESS+ORDWIN2"}};
    request.nextMessageNumber = 20;
  }
  std::string target() const { return plat::readFileBytes(request.targetFile); }
  std::string log() const { return plat::readFileBytes(request.logFile); }
  testsupport::TempDir dir;
  MergeRequest request;
};

}  // namespace

TEST_F(ActionMerge, CopiesWhatTheSubroutinesCallWithTheCopysNamesAndNumbers) {
  ASSERT_EQ(mergeActionSubroutines(request), kMergeDone);
  EXPECT_EQ(target(), plat::readFileBytes(kFixtures / "merged.wzn"));
  EXPECT_EQ(request.nextMessageNumber, 22);
  EXPECT_EQ(request.messageMap, (std::vector<std::pair<long, long>>{{3, 20}, {7, 21}}));
  EXPECT_EQ(log(), plat::readFileBytes(kFixtures / "merged.MRG"));
}

TEST_F(ActionMerge, NothingSelectedOrNothingFound) {
  const std::string before = target();
  request.selection.clear();
  EXPECT_EQ(mergeActionSubroutines(request), kMergeDone);
  EXPECT_FALSE(std::filesystem::exists(request.logFile));
  EXPECT_EQ(target(), before);

  request.selection = {{"X+Y+Z", "X+Y+Z"}};
  request.sourceFile = (dir.path() / "missing.wzn").string();
  EXPECT_EQ(mergeActionSubroutines(request), kMergeNoSource);
  EXPECT_NE(log().find("The source cannot be opened  " + request.sourceFile), std::string::npos);
  EXPECT_EQ(target(), before);
}

TEST_F(ActionMerge, CreatesAMissingTargetWithTheCopiedCodeAlone) {
  request.targetFile = (dir.path() / "sub" / "NEW.wzn").string();
  std::filesystem::create_directory(dir.path() / "sub");
  request.selection = {{"CUSTNO+ENTER+ORDWIN", "CUSTNO+ENTER+ORDWIN"}};
  ASSERT_EQ(mergeActionSubroutines(request), kMergeDone);
  const std::string merged = target();
  // The interface comes first, with the comment above it.
  EXPECT_EQ(merged.rfind("      * Program source of the ORDERS project\n     DCheckCust        PI", 0), 0u) << merged;
  EXPECT_NE(merged.find("     C     CUSTNO        BEGACT    ENTER         ORDWIN\n"), std::string::npos);
  EXPECT_NE(merged.find("     PCheckCust        E\n"), std::string::npos);
  // The creation is logged before the items copied into it.
  const std::string text = log();
  const std::size_t created = text.find("\n    Target source created  " + request.targetFile + "\n");
  ASSERT_NE(created, std::string::npos) << text;
  EXPECT_LT(created, text.find("    Action subroutine copied"));

  // A target that cannot be created lists no copies.
  std::filesystem::remove(request.logFile);
  request.targetFile = (dir.path() / "none" / "NEW.wzn").string();
  EXPECT_EQ(mergeActionSubroutines(request), kMergeNotWritten);
  EXPECT_NE(log().find("The target cannot be created  " + request.targetFile), std::string::npos) << log();
  EXPECT_EQ(log().find("copied"), std::string::npos) << log();
}

// Only a target that is not there is created: one that is there but cannot
// be read keeps its lines, and the merge fails.
TEST_F(ActionMerge, AnExistingTargetThatCannotBeReadIsNotReplaced) {
  struct Case {
    const char* what;
    bool folder;  // a folder stands in the target's place, else a file of mode 200
  };
  for (const Case& c : {Case{"a folder", true}, Case{"a write-only file", false}}) {
    SCOPED_TRACE(c.what);
    if (!c.folder && ::geteuid() == 0) {
      // Modes do not stop the superuser's reads; the folder shows the same path.
      continue;
    }
    std::filesystem::remove(request.logFile);
    const std::filesystem::path place = dir.path() / (c.folder ? "FOLDER.wzn" : "WRITEONLY.wzn");
    if (c.folder) {
      std::filesystem::create_directory(place);
    } else {
      std::filesystem::copy_file(request.targetFile, place);
      ::chmod(place.c_str(), 0200);
    }
    request.targetFile = place.string();
    EXPECT_EQ(mergeActionSubroutines(request), kMergeNotWritten);
    EXPECT_NE(log().find("The target cannot be written  " + request.targetFile), std::string::npos) << log();
    EXPECT_EQ(log().find("Target source created"), std::string::npos) << log();
    if (c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(place));
      EXPECT_TRUE(std::filesystem::is_empty(place));
    } else {
      ::chmod(place.c_str(), 0644);
      EXPECT_EQ(plat::readFileBytes(place), plat::readFileBytes(kFixtures / "into.wzn"));
    }
  }
}

TEST_F(ActionMerge, ATargetThatCannotBeReplacedStaysAsItWas) {
  // A read-only target is refused to the superuser as well; a read-only
  // folder only to others.
  const std::string before = target();
  ::chmod(request.targetFile.c_str(), 0444);
  EXPECT_EQ(mergeActionSubroutines(request), kMergeNotWritten);
  ::chmod(request.targetFile.c_str(), 0644);
  EXPECT_EQ(target(), before);
  EXPECT_NE(log().find("The target cannot be written  " + request.targetFile), std::string::npos);

  if (::geteuid() != 0) {
    std::filesystem::remove(request.logFile);
    ::chmod(dir.path().c_str(), 0500);
    const int result = mergeActionSubroutines(request);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(result, kMergeNotWritten);
    EXPECT_EQ(target(), before);
  }
  // No temporary file stays beside the target.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"SHOP.MRG", "SHOP.wzn"}));
}

TEST_F(ActionMerge, AMergeWhoseLogCannotBeWrittenLeavesTheTargetAsItWas) {
  const std::string before = target();
  std::filesystem::create_directory(request.logFile);  // no file can take its place
  EXPECT_EQ(mergeActionSubroutines(request), kMergeNotWritten);
  EXPECT_EQ(target(), before);

  // A target the merge would have created is not left behind either.
  request.targetFile = (dir.path() / "NEW.wzn").string();
  EXPECT_EQ(mergeActionSubroutines(request), kMergeNotWritten);
  EXPECT_FALSE(std::filesystem::exists(request.targetFile));
  std::filesystem::remove(request.logFile);
}

TEST(MergeRecord, RenamesAndTheMessageMapCursor) {
  TRUManager record("FROM.wzn", "INTO.wzn", "INTO.MRG", 20, nullptr);
  EXPECT_EQ(record.findSubroutineRename("A"), nullptr);
  record.addSubroutineRename("A", "B");
  record.addSubroutineRename("C", "D");
  ASSERT_NE(record.findSubroutineRename("C"), nullptr);
  EXPECT_EQ(*record.findSubroutineRename("C"), "D");
  EXPECT_EQ(record.findSubroutineRename("E"), nullptr);

  EXPECT_EQ(record.messageMapCursor(true), nullptr);
  record.mergeRequest().messageMap = {{3, 20}, {7, 21}};
  const auto* first = record.messageMapCursor(true);
  const auto* second = record.messageMapCursor(false);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->first, 3);
  EXPECT_EQ(second->second, 21);
  EXPECT_EQ(record.messageMapCursor(false), nullptr);
  EXPECT_EQ(record.messageMapCursor(false), nullptr);

  record.addPartRename("ORDERWINDOW1", "OK", "ORDWIN2", "OKBUTTON");
  EXPECT_EQ(record.mergeRequest().renames.front().oldWindow, "ORDERWINDO");
}

// A part renamed in the open design: the program source gets the new names
// where a merge would put them, in every expression, and the subroutines
// whose BEGACT fields changed are named; other windows' parts of the same
// name, message numbers and everything else stay.
TEST(PartRenameInSource, RenamesThePartsNamesWhereAMergeWould) {
  const std::filesystem::path rename = std::filesystem::path(PARTMODEL_FIXTURES) / "rename";
  const std::string before = plat::readFileBytes(rename / "before.wzn");
  struct Case {
    const char* what;
    std::vector<MergeRename> renames;
    const char* expected;  // the fixture of the source afterwards
    std::vector<std::pair<std::string, std::string>> renamed;
  };
  const Case cases[] = {
      {"a button", {{"ORDERS", "OK", "ORDERS", "SAVEBUTTON"}}, "button.wzn",
       {{"OK+PRESS+ORDERS", "SAVEBUTTON+PRESS+ORDERS"}, {"OKPRESS", "OKPRESS"}}},
      {"its window with its parts",
       {{"ORDERS", "ORDERS", "SHOP", "SHOP"}, {"ORDERS", "OK", "SHOP", "OK"}, {"ORDERS", "NAMEFLD", "SHOP", "NAMEFLD"}},
       "window.wzn", {{"OK+PRESS+ORDERS", "OK+PRESS+SHOP"}, {"NAMEFLD+CHANGE+ORDERS", "NAMEFLD+CHANGE+SHOP"}}},
      {"a part no line names", {{"ORDERS", "GHOST", "ORDERS", "SPIRIT"}}, "before.wzn", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MergeSelection> renamed;
    const std::string after = renamePartsInSource(before, c.renames, renamed);
    EXPECT_EQ(after, plat::readFileBytes(rename / c.expected));
    std::vector<std::pair<std::string, std::string>> names;
    for (const MergeSelection& s : renamed)
      if (s.oldName != s.newName) names.emplace_back(s.oldName, s.newName);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& n : c.renamed)
      if (n.first != n.second) expected.push_back(n);
    EXPECT_EQ(names, expected);
  }
}
