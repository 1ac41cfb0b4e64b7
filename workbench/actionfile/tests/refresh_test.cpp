// Refresh of a user's actions and types files from the shipped files of the
// installed release, with the user's own actions and changes kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "workbench/actionfile/actionfile.h"

namespace fs = std::filesystem;
using testsupport::readFile;

namespace {

class RefreshTest : public ::testing::Test {
protected:
  RefreshTest() : ini_(dirs_.path() / "ini"), env_("MERROWINIDIR", ini_.string()) {
    fs::create_directories(ini_ / "SYSTEM");
    for (const char* f : {"ZOLACTFM.WAC", "ZOLTYPES.WAC"})
      fs::copy_file(fs::path(SHIPPED_DIR) / f, ini_ / "SYSTEM" / f);
    log_.open((dirs_.path() / "UPDWPJA.LOG").string());
  }
  std::string user(const char* name) const { return (ini_ / name).string(); }
  void useFixture(const char* fixture, const char* name) const {
    fs::copy_file(fs::path(FIXTURE_DIR) / fixture, ini_ / name);
  }
  std::string logText() {
    log_.flush();
    return readFile(dirs_.path() / "UPDWPJA.LOG");
  }

  testsupport::UserDirs dirs_{"refresh"};
  fs::path ini_;
  testsupport::ScopedEnv env_;
  // Shipped files of the build tree stay out of sight.
  testsupport::ScopedEnv home_{"OSTRIN_HOME", (dirs_.path() / "home").string()};
  std::ofstream log_;
};

struct Expect {
  const char* name;
  const char* command;  // empty: the action must be gone
  int changed;
};

void expectActions(const std::string& file, const Expect* expected, size_t n,
                   const char* const* order, size_t orderSize) {
  ActionsCollection merged(file);
  ASSERT_EQ(merged.readIn(), 0);
  EXPECT_EQ(merged.getVersion(), "V5R1M0");
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(expected[i].name);
    ActionsListItem probe(expected[i].name);
    ActionsListItem* a = merged.isInCollection(probe);
    if (!*expected[i].command) {
      EXPECT_EQ(a, nullptr);
      continue;
    }
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getCommand(), expected[i].command);
    EXPECT_EQ(a->getChanged(), expected[i].changed);
  }
  size_t i = 0;
  for (ActionsListItem* a = merged.first(); a && i < orderSize; a = merged.next(), ++i)
    EXPECT_EQ(a->getName(), order[i]);
  EXPECT_EQ(i, orderSize);
}

TEST_F(RefreshTest, OldestLevelKeepsUserCommandsButNotTheProductsOwn) {
  useFixture("members-V3R7M0.WAC", "ZOLACTFM.WAC");
  ActionsCollection c(user("ZOLACTFM.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  ASSERT_EQ(c.getVersion(), "V3R7M0");
  c.setUpdateLog(&log_);
  EXPECT_EQ(c.updateActionFile(), 1);
  const Expect expected[] = {
      {"Edit", "EDTMBR FILE(&L/&F) MBR(&N) OPTION(5)", 1},
      {"Compile", "CRTBNDRPG PGM(&L/&N) SRCFILE(&L/&F) SRCMBR(&N)", 0},  // ran "zol..."
      {"Print listing", "CPYSPLF FILE(QSYSPRT) TOFILE(&L/LISTING)", 0},
  };
  const char* order[] = {"Edit", "Display", "Compile", "Create module", "Create file", "Delete",
                         "Print listing"};
  expectActions(user("ZOLACTFM.WAC"), expected, std::size(expected), order, std::size(order));
  EXPECT_EQ(logText(), "Action \"Compile\" not updated.\n");
}

TEST_F(RefreshTest, LaterLevelKeepsChangedAndOwnActions) {
  useFixture("members-V4R4M0.WAC", "ZOLACTFM.WAC");
  ActionsCollection c(user("ZOLACTFM.WAC"));
  ASSERT_EQ(c.readIn(), 0);
  c.setUpdateLog(&log_);
  EXPECT_EQ(c.updateActionFile(), 1);
  const Expect expected[] = {
      {"Edit", "EDTMBR FILE(&L/&F) MBR(&N)", 0},  // untouched shipped: the new definition
      {"Display", "DSPPFM FILE(&L/&F) MBR(&N) FROMRCD(1)", 1},
      {"Retired", "", 0},
      {"Mine", "CALL PGM(MYLIB/MYTOOL) PARM('&N')", 0},
  };
  const char* order[] = {"Edit", "Display", "Compile", "Create module", "Create file", "Delete",
                         "Mine"};
  expectActions(user("ZOLACTFM.WAC"), expected, std::size(expected), order, std::size(order));
  EXPECT_EQ(logText(),
            "Action \"Edit\" not updated.\n"
            "Error adding new action Retired\n"
            "Action \"Delete\" not updated.\n");
}

TEST_F(RefreshTest, TypesMergeIntoTheShippedLists) {
  useFixture("types-V4R4M0.WAC", "ZOLTYPES.WAC");
  TypesCollection t(user("ZOLTYPES.WAC"));
  ASSERT_EQ(t.readIn(0), 0);
  t.setUpdateLog(&log_);
  EXPECT_EQ(t.updateTypeFile(), 1);
  TypesCollection merged(user("ZOLTYPES.WAC"));
  ASSERT_EQ(merged.readIn(0), 0);
  EXPECT_EQ(merged.getVersion(), "V5R1M0");
  auto types = [&](TypesList list, const char* name) {
    TypesListItem* item = merged.isInCollection(TypesListItem(name, "", 0), list);
    return item ? item->getTypes() : IString("(missing)");
  };
  EXPECT_EQ(types(MemberTypes, "<RPG>"), "RPG RPGLE SQLRPGLE RPG38");
  EXPECT_EQ(types(LocalTypes, "<RPG>"), "*.RPG *.RPGLE *.SQLRPGLE");
  EXPECT_EQ(types(LocalTypes, "<MINE>"), "*.TXT");
  EXPECT_EQ(types(PlxGrpTypes, "<MYGROUPS>"), "(missing)");
  EXPECT_EQ(types(PlxGrpTypes, "<ALLGRP>"), "*GRP");
  EXPECT_EQ(logText(), "Type \"<CL>\" not updated.\n");
}

TEST_F(RefreshTest, UnknownOrUnreadableFilesAreLeftAlone) {
  const std::string other = user("OTHER.WAC");
  std::ofstream(other) << "TYPE: X V1\n";
  ActionsCollection unknown(other);
  EXPECT_EQ(unknown.updateActionFile(), 0);
  EXPECT_EQ(readFile(other), "TYPE: X V1\n");

  // A damaged user file is replaced by the shipped one only with a log.
  std::ofstream(user("ZOLACTFM.WAC")) << "garbage\n";
  ActionsCollection noLog(user("ZOLACTFM.WAC"));
  EXPECT_EQ(noLog.updateActionFile(), 0);
  EXPECT_EQ(readFile(user("ZOLACTFM.WAC")), "garbage\n");
  ActionsCollection withLog(user("ZOLACTFM.WAC"));
  withLog.setUpdateLog(&log_);
  EXPECT_EQ(withLog.updateActionFile(), 0);
  EXPECT_EQ(readFile(user("ZOLACTFM.WAC")), readFile(ini_ / "SYSTEM" / "ZOLACTFM.WAC"));
  EXPECT_EQ(logText(), "Error reading in " + user("ZOLACTFM.WAC") + ".\n");

  // Without a shipped file nothing is touched.
  std::ofstream(user("ZOLACTFO.WAC")) << "TYPE: FILE_ACTIONS_CENDRIX V4R4M0\n";
  ActionsCollection objects(user("ZOLACTFO.WAC"));
  objects.setUpdateLog(&log_);
  EXPECT_EQ(objects.updateActionFile(), 0);
  EXPECT_EQ(readFile(user("ZOLACTFO.WAC")), "TYPE: FILE_ACTIONS_CENDRIX V4R4M0\n");
}

}  // namespace
