// Which actions the rows of each level are offered: the type lists of the
// types file, the actions common to a selection, the 40-action limit, the
// refresh of an old file from the shipped copy and the report of a bad one.
#include "workbench/projectdesk/actionlevels.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;

// Each line gives a level, a list name and its patterns. <RPG> stands under both LOCAL and MEMBER
// with different patterns, so the tests also show that a list is looked up by the row's level.
// "::" separates the pattern for the type from the one for the attribute.
constexpr const char* kTypes =
    "//\n// Types\n//\nTYPE: MERROW_TYPES V5R1M0\n"
    "LOCAL: <RPG> .rpgle *.SQLRPGLE\n"
    "LOCAL: <C> .C\n"
    "MEMBER: <RPG> RPG* ?PGLE\n"
    "MEMBER: <DDS> DSPF\n"
    "CENDRIX: <PGM> *PGM\n"
    "CENDRIX: <RPGPGM> *PGM::RPG*\n"
    "CENDRIX: <RPGLEPGM> *PGM::RPG?E\n"
    "CENDRIX: <CLPGM> *PGM::CL*\n"
    "CENDRIX: <LOWER> *pgm\n"
    "PLXPRT: <ANYRPG> RPG*::*\n";

// Builds one action block in which the name and the type lists vary. The empty line at its end
// separates it from the next block, so blocks can simply be joined.
std::string action(const std::string& name, const std::string& types) {
  return "ACTION_NAME: " + name + "\nACTION_CMD:  CMD &N\nACTION_CMT:  c\nACTION_PROMPT: N\n"
         "ACTION_REMOTE: Y\nACTION_REFRESH: N\nACTION_COLLECT: N\nACTION_TYPES: " + types +
         "\nACTION_VANTREL: N\nACTION_CHANGED: Y\n\n";
}

std::string actionsFile(const std::string& type, const std::string& level, const std::string& actions) {
  return "//\n// Actions\n//\nTYPE: " + type + " " + level + "\n" + actions;
}

class ActionLevelsTest : public ::testing::Test {
protected:
  // Writes the types file and the project actions at level V5R1M0. Tests that need member or
  // object actions, or another types file, write them before calling makeLevels(). The streams are
  // temporaries that close at the end of their statement, so the files are complete when they are
  // read.
  void SetUp() override {
    std::ofstream(dir_.path() / kTypesFile) << kTypes;
    std::ofstream(dir_.path() / kProjectActionsFile)
        << actionsFile("PROJECT_ACTIONS", "V5R1M0", action("Build", "<ALL>"));
  }
  // The callback captures the fixture and writes to reports_, so the returned object must not
  // outlive the test; the tests hold it in a local variable.
  std::unique_ptr<LevelActions> makeLevels() {
    return std::make_unique<LevelActions>(IString(dir_.path().string()),
                                          [this](int rc, const IString& file, int line) {
                                            // Keeps the file name without its directory, so
                                            // expected texts don't depend on where the temporary
                                            // directory lies.
                                            reports_.push_back(std::to_string(rc) + " " +
                                                               fs::path(file.str()).filename().string() +
                                                               " " + std::to_string(line));
                                          });
  }
  // Each row gets a listing of its own, to which it holds a raw pointer. Both live behind
  // unique_ptr, so a returned reference stays valid when later calls make the vectors grow.
  projDetailsObject& row(FilterType kind, const char* name, const char* type, const char* attribute = "") {
    listings_.push_back(std::make_unique<detailsListObject>(IString("<S>LIB"), kind, IString("S")));
    rows_.push_back(std::make_unique<projDetailsObject>(listings_.back().get(), IString(name), IString(name),
                                                        IString(type), IString(""), IString(attribute),
                                                        IString("")));
    return *rows_.back();
  }
  static std::vector<std::string> names(const std::vector<ActionsListItem*>& actions) {
    std::vector<std::string> out;
    for (ActionsListItem* a : actions) out.push_back(a->getName().str());
    return out;
  }

  // The directory has to be declared before the two environment settings, which take their value
  // from it. Members are destroyed in reverse order, so the settings go before the directory does.
  // In the same way rows_ goes before the listings_ its rows point to.
  testsupport::TempDir dir_{"deskacts"};
  testsupport::ScopedEnv ini_{"MERROWINIDIR", dir_.path().string()};
  testsupport::ScopedEnv tmp_{"MERROWTMPDIR", dir_.path().string()};
  std::vector<std::string> reports_;
  std::vector<std::unique_ptr<detailsListObject>> listings_;
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
};

TEST_F(ActionLevelsTest, TypeListsDecidePerLevelWhichActionsApply) {
  auto levels = makeLevels();
  ASSERT_TRUE(reports_.empty()) << reports_.front();
  struct Case {
    FilterType kind;
    const char* name;
    const char* type;
    const char* attribute;
    const char* typeList;
    bool applies;
  };
  // An unknown list such as <NOSUCH> adds nothing, but lists beside it still count. An empty type
  // list offers the action to no object, while project and group rows take it whatever the lists
  // say. "RPG*" also matches plain "RPG", and "?" stands for one character, the L in RPGLE. Local
  // names are compared without regard to case and by their last extension, so "a.b.C" fits ".C"
  // and "PROGC" does not.
  const Case cases[] = {
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<PGM>", true},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<RPGPGM>", true},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<RPGLEPGM>", true},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<CLPGM>", false},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<LOWER>", false},  // object types compare exactly
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<NOSUCH> <CLPGM>", false},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "<NOSUCH> <PGM>", true},
      {kFilterObj, "PAY", "*PGM", "RPGLE", "", false},
      {kFilterObj, "PAY", "*FILE", "PF", "<ALL>", true},
      {kFilterMbr, "PAY", "RPGLE", "", "<RPG>", true},
      {kFilterMbr, "PAY", "RPG", "", "<RPG>", true},
      {kFilterMbr, "PAY", "DSPF", "", "<RPG>", false},
      {kFilterLoc, "PROG.c", "", "", "<C>", true},
      {kFilterLoc, "a.b.C", "", "", "<C>", true},
      {kFilterLoc, "PROGC", "", "", "<C>", false},
      {kFilterLoc, "pay.RPGLE", "", "", "<RPG>", true},
      {kFilterLoc, "pay.sqlrpgle", "", "", "<RPG>", true},
      {kFilterPrt, "PAY", "RPGLE", "ANY", "<ANYRPG>", true},
      {kFilterPrt, "PAY", "CLLE", "", "<ANYRPG>", false},
      {kFilterPrj, "P", "*PRJ", "", "<NOSUCH>", true},
      {kFilterGrp, "G", "*GRP", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.type + "::" + c.attribute + " " + c.typeList);
    ActionsListItem a(IString("A"));
    a.setTypes(IString(c.typeList));
    // The flag for all types is separate from the type text, so the test has to set both on an
    // item it builds by hand.
    a.setAllTypes(std::string(c.typeList) == "<ALL>");
    EXPECT_EQ(isActionApplicable(row(c.kind, c.name, c.type, c.attribute), a, levels->types()), c.applies);
  }
}

// The file holds 47 actions: one for DDS members, one for RPG members and 45 for all. With both
// rows selected the first two drop out, since each fits just one row, and the limit cuts the 45
// down to "All 0" to "All 39".
TEST_F(ActionLevelsTest, ASelectionIsOfferedTheActionsEveryRowTakesAtMostForty) {
  std::string many = action("Members only", "<DDS>") + action("Every RPG", "<RPG>");
  for (int i = 0; i < 45; ++i) many += action("All " + std::to_string(i), "<ALL>");
  std::ofstream(dir_.path() / kMemberActionsFile) << actionsFile("FILE_ACTIONS_MEMBERS", "V5R1M0", many);
  auto levels = makeLevels();
  levels->prepareForListing(kFilterMbr);

  projDetailsObject& rpg = row(kFilterMbr, "PAY", "RPGLE");
  projDetailsObject& dds = row(kFilterMbr, "PAYSCR", "DSPF");
  const auto both = names(levels->actionsFor({&rpg, &dds}));
  // This has to be an ASSERT, because front() and back() below are undefined on an empty vector.
  ASSERT_EQ(both.size(), 40u);
  EXPECT_EQ(both.front(), "All 0");
  EXPECT_EQ(both.back(), "All 39");
  // The files are at the shipped level: the last update's log stays.
  std::ofstream(dir_.path() / "UPDWPJA.LOG") << "an earlier update\n";
  const auto one = names(levels->actionsFor({&rpg}));
  // For the RPG row alone "Members only" still drops out, so the second action of the file comes
  // first.
  EXPECT_EQ(one[0], "Every RPG");
  EXPECT_EQ(testsupport::readFile(dir_.path() / "UPDWPJA.LOG"), "an earlier update\n");
  // A field row is offered nothing, and this is not an error: no report may follow.
  EXPECT_EQ(levels->actionsFor({&row(kFilterFld, "F", "")}).size(), 0u);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ActionLevelsTest, AnOldFileIsBroughtToTheShippedLevelAndABadOneReported) {
  // A user file of an older level keeps its own action and gains the
  // shipped ones.
  std::ofstream(dir_.path() / kObjectActionsFile)
      << actionsFile("FILE_ACTIONS_OBJECTS", "V3R7M0", action("Mine", "<ALL>"));
  // The old file must be in place before this point, and prepareForListing() runs before the
  // collection is looked at.
  auto levels = makeLevels();
  levels->prepareForListing(kFilterObj);
  ActionsCollection* objects = levels->levelCollection(kFilterObj);
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(std::string(objects->getVersion()), "V5R1M0");
  // Reads the file on disk, so the test shows that the user's action survived there and not just
  // in memory.
  EXPECT_NE(testsupport::readFile(dir_.path() / kObjectActionsFile).find("ACTION_NAME: Mine"), std::string::npos);

  // A types file broken later: one report naming it and its line, and no
  // actions.
  std::ofstream(dir_.path() / kTypesFile) << "//\n// Types\n//\nTYPE: MERROW_TYPES V5R1M0\nNONSENSE\n";
  // The time is set five seconds ahead so that the file clearly differs from the one already
  // loaded, even when both writes fall within one tick of the file system's clock.
  fs::last_write_time(dir_.path() / kTypesFile, fs::file_time_type::clock::now() + std::chrono::seconds(5));
  EXPECT_TRUE(levels->actionsFor({&row(kFilterObj, "PAY", "*PGM")}).empty());
  ASSERT_EQ(reports_.size(), 1u);
  // The 17 characters are the code, a blank and the file name. The line number after them is not
  // compared.
  EXPECT_EQ(reports_[0].substr(0, 17), "1156 ZOLTYPES.WAC");
}

// <ALLMINE> names <MINE>, which holds .TXT, so "notes.txt" matches only if the inner list is
// expanded after the update as well.
TEST_F(ActionLevelsTest, ATypesFileBroughtUpToLevelStillExpandsItsNamedLists) {
  std::ofstream(dir_.path() / kTypesFile) << "//\n// Types\n//\nTYPE: MERROW_TYPES V3R7M0\n"
                                          << "LOCAL: <MINE> .TXT\nLOCAL: <ALLMINE> <MINE>\n";
  auto levels = makeLevels();
  EXPECT_EQ(std::string(levels->types().getVersion()), "V5R1M0");
  ActionsListItem a(IString("A"));
  a.setTypes(IString("<ALLMINE>"));
  EXPECT_TRUE(isActionApplicable(row(kFilterLoc, "notes.txt", ""), a, levels->types()));
  // The file written above has no <SOURCE>, so a match proves that the update added the shipped
  // lists to the user's own.
  a.setTypes(IString("<SOURCE>"));  // a shipped list that names another
  EXPECT_TRUE(isActionApplicable(row(kFilterLoc, "pay.rpgle", ""), a, levels->types()));
}

TEST_F(ActionLevelsTest, TheProjectActionsFollowTheirFile) {
  auto levels = makeLevels();
  EXPECT_EQ(names(levels->projectActions()), std::vector<std::string>{"Build"});
  // Right after loading, the file must not count as changed; the same question is asked again
  // below, once the file has been rewritten with a later time.
  EXPECT_FALSE(levels->projectActionsChanged());
  std::string many;
  for (int i = 0; i < 45; ++i) many += action("P" + std::to_string(i), "<ALL>");
  std::ofstream(dir_.path() / kProjectActionsFile) << actionsFile("PROJECT_ACTIONS", "V5R1M0", many);
  fs::last_write_time(dir_.path() / kProjectActionsFile, fs::file_time_type::clock::now() + std::chrono::seconds(5));
  EXPECT_TRUE(levels->projectActionsChanged());
  // Of the 45 actions in the file 39 are offered, one fewer than the 40 allowed for selected rows.
  EXPECT_EQ(levels->projectActions().size(), 39u);
}

}  // namespace
