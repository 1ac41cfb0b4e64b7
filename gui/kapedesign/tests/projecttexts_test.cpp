// The code merge's names and backup, the project's message and help texts
// with their working copies and the message editor, the bean archives, the
// resolution grid and the resource dialogs, in the test's process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "gui/kapedesign/beans.h"
#include "gui/kapedesign/merge.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

TEST(MergeRequest, NamesTheOtherProjectsFolderStubAndWindows) {
  struct Case {
    const char* path;
    const char* parts;
    const char* directory;
    const char* stub;
    const char* partList;
  };
  const Case cases[] = {
      {"/p/other/SHOP.ODF", "", "/p/other/", "SHOP", ""},
      {"C:\\proj\\Shop.odf", "Main.win Order.part.x Plain", "C:\\proj\\", "Shop", "Main Order.part Plain"},
      {"/p/a.b/OTHER", "W1", "/p/a.b/", "OTHER", "W1"},
      {"noseparator.odf", "  W1   W2 ", "noseparator.odf", "", "W1 W2"},
      {"/p/X.ODF.odf", "", "/p/", "X", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const kapedesign::MergeSource s = kapedesign::mergeSourceOf(c.path, c.parts);
    EXPECT_EQ(s.directory, c.directory);
    EXPECT_EQ(s.stub, c.stub);
    EXPECT_EQ(s.partList, c.partList);
  }
}

TEST(MergeRequest, TextCountsTheSecondNameAndLeavesTheFirstName) {
  struct Case {
    const char* text;
    bool ok;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"2 W1.a W2.b /p/my project/SHOP.ODF", true, "/p/my project/SHOP.ODF", "W1.a W2.b"},
      {"0 /p/SHOP.ODF", true, "/p/SHOP.ODF", ""},
      {"3 W1 W2", false, "", ""},
      {"x W1 /p/S.ODF", false, "", ""},
      {"", false, "", ""},
      {"99999999999 W", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string first = "unchanged", second = "unchanged";
    EXPECT_EQ(kapedesign::splitMergeRequest(c.text, first, second), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(MergeBackup, FolderIsOneProjectsOwn) {
  const std::string a = kapedesign::mergeBackupFolder("/m", "SHOP", "/p1/shop.ivg");
  const std::string b = kapedesign::mergeBackupFolder("/m", "SHOP", "/p2/shop.ivg");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("/m/SHOP.", 0), 0u) << a;
  EXPECT_EQ(a, kapedesign::mergeBackupFolder("/m", "SHOP", "/p1/shop.ivg"));
}

}  // namespace
