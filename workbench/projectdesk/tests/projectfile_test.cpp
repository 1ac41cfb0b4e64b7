// Writing the project file from the window's options and filters (through a
// link, its mode kept), and the check of a filter text entered in a filter
// dialog.
#include "workbench/projectdesk/projectfile.h"

#include <fstream>

#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

class ProjectFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetProjectOptions(options_);
    tree_.items = {{kFilterNew, IString("New parts")},
                   {kFilterMbr, IString("<SRV>MYLIB/QRPGSRC(*ALL) MBRTYPE(RPGLE)")},
                   {kFilterLoc, IString((dir_.path() / "src").string() + "\\*.rpgle")},
                   {kFilterLib, IString("<SRV>\"MixedLib\"")}};
  }
  testsupport::TempDir dir_{"deskfile"};
  testsupport::ScopedEnv prj_{"MERROWPRJDIR", dir_.path().string()};
  // The attributes of the written files go to a settings store of the test's own.
  testsupport::TempDir config_{"deskfile-config"};
  testsupport::ScopedEnv configEnv_{"OSTRIN_CONFIG_DIR", config_.path().string()};
  ProjectOptions options_;
  ProjectFilters tree_;
};

TEST_F(ProjectFileTest, AWrittenProjectReadsBackWithItsOptionsAndFilters) {
  options_.SHOW = 2;
  options_.BUILDSCOPE = 2;
  options_.USECACHE = 1;
  options_.LOCALDIR = IString((dir_.path() / "src").string());
  options_.SERVER = "<SRV>";
  const IString file((dir_.path() / "PAY.WPJ").string());
  std::string error;
  ASSERT_TRUE(saveProjectFile(file, options_, tree_, error)) << error;

  ProjectOptions read;
  resetProjectOptions(read);
  ProjectFilters readTree;
  ASSERT_EQ(readProjectFile(readTree, read, file), 0);
  ASSERT_EQ(readTree.items.size(), tree_.items.size());
  for (size_t i = 0; i < tree_.items.size(); ++i) {
    EXPECT_EQ(readTree.items[i].kind, tree_.items[i].kind);
    EXPECT_EQ(readTree.items[i].text.str(), tree_.items[i].text.str());
  }
  EXPECT_EQ(read.SHOW, 2);
  EXPECT_EQ(read.BUILDSCOPE, 2);
  EXPECT_EQ(read.USECACHE, 1);
  EXPECT_EQ(read.LOCALDIR.str(), options_.LOCALDIR.str());
  EXPECT_EQ(read.SERVER.str(), "<SRV>");
  // Nothing of the write is left beside the project.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(ProjectFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir_.path() / "PAY.WPJ";
  std::ofstream(file) << "TYPE: MERROW_PROJECT\nFILTER: LIB <SRV>OLDLIB\n";
  const std::string before = testsupport::readFile(file);
  // A value with a line end would split its line: the writer refuses it.
  tree_.items.push_back({kFilterLib, IString("<SRV>A\nFILTER: LIB <SRV>INJECTED")});
  std::string error;
  EXPECT_FALSE(saveProjectFile(IString(file.string()), options_, tree_, error));
  EXPECT_NE(error.find("PAY.WPJ"), std::string::npos) << error;
  EXPECT_EQ(testsupport::readFile(file), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);

  // A project in a folder that cannot be written is not created empty.
  if (::geteuid() != 0) {
    const fs::path locked = dir_.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(saveProjectFile(IString((locked / "NEW1.WPJ").string()), options_, tree_, error));
    EXPECT_FALSE(fs::exists(locked / "NEW1.WPJ"));
    fs::permissions(locked, fs::perms::owner_all);
  }
}

// A project saved through a link replaces the file the link names, which
// keeps its mode; the link stays, and nothing is left beside them.
TEST_F(ProjectFileTest, AProjectSavedThroughALinkKeepsTheLinkAndTheMode) {
  const fs::path real = dir_.path() / "REAL.WPJ", link = dir_.path() / "PAY.WPJ";
  std::ofstream(real) << "TYPE: MERROW_PROJECT\n";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(saveProjectFile(IString(link.string()), options_, tree_, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(testsupport::readFile(real).find("New parts"), std::string::npos);
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

// The project carries the type and subject of a project file under its own
// name; what an earlier save left in the settings for the file built beside
// it is dropped.
TEST_F(ProjectFileTest, ASavedProjectIsMarkedUnderItsOwnNameAndTheBuiltFileLeavesNoSettings) {
  const std::string built = (fs::canonical(dir_.path()) / ".PAY.saving.WPJ").string();
  MerrowProfile("File settings").addOrReplaceElementWithKey(".TYPE", IString("WPJ"), built.c_str());
  const fs::path file = dir_.path() / "PAY.WPJ";
  std::string error;
  ASSERT_TRUE(saveProjectFile(IString(file.string()), options_, tree_, error)) << error;
  MerrowProfile settings("File settings");
  EXPECT_FALSE(settings.containsApplication(built.c_str()));
  const std::string own = fs::canonical(file).string();
  ASSERT_TRUE(settings.containsKeyName(".TYPE", own.c_str()));
  EXPECT_EQ(settings.elementWithKey(".TYPE", own.c_str()).str(), "WPJ");
  EXPECT_EQ(std::string(settings.elementWithKey(".SUBJECT", own.c_str()).str().c_str()), "Merrow Project");
}

TEST_F(ProjectFileTest, AFilterTextIsRefusedWhenTakenOrNotListable) {
  struct Case {
    const char* text;
    FilterCheck::Outcome outcome;
    const char* shown;
  };
  const std::string folder = (dir_.path() / "src").string();
  const std::string local = folder + "/Orders";
  const std::string otherCase = folder + "/orders";
  const Case cases[] = {
      {"<srv>mylib/qrpgsrc(*all) mbrtype(rpgle)", FilterCheck::duplicate, "<SRV>MYLIB/QRPGSRC(*ALL) MBRTYPE(RPGLE)"},
      {"<srv>\"MixedLib\"", FilterCheck::duplicate, "<SRV>\"MixedLib\""},  // quoted case kept
      {"<srv>\"mixedlib\"", FilterCheck::accepted, ""},
      {"<SRV>OTHERLIB", FilterCheck::accepted, ""},
      {"<SRV/PLX>PRJ/GRP/", FilterCheck::refused, "<SRV/PLX>PRJ/GRP/"},
      {"", FilterCheck::refused, ""},
      // Behind a quote that never closes the text keeps its case.
      {"<srv>lib/\"Open", FilterCheck::duplicate, "<SRV>LIB/\"Open"},
      {"<srv>lib/\"OPEN", FilterCheck::refused, "<srv>lib/\"OPEN"},
      // A workstation folder is another one in another case.
      {local.c_str(), FilterCheck::duplicate, local.c_str()},
      {otherCase.c_str(), FilterCheck::accepted, ""},
  };
  std::vector<IString> taken;
  for (const FilterItem& item : tree_.items) taken.push_back(item.text);
  taken.push_back(IString("<SRV>LIB/\"Open"));
  taken.push_back(IString(local));  // a folder listed under a filter
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FilterCheck check = checkFilterText(taken, IString(c.text));
    EXPECT_EQ(check.outcome, c.outcome);
    if (c.outcome != FilterCheck::accepted) {
      EXPECT_EQ(check.shown.str(), c.shown);
    }
  }
}

}  // namespace
