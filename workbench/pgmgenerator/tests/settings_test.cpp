// The generator's settings in the workbench profile: the language table and
// the shipped option sets brought to their level, the stores of the option
// sets, the batch settings and the last actions; and the command line read
// into a start request.
#include <gtest/gtest.h>

#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/langtable.h"
#include "workbench/pgmgenerator/startrequest.h"

#include "platform/classlib/gui/iheadless.h"

namespace {

// The presence check comes first so that an absent key reads as "(none)" and cannot be mistaken
// for a key stored with an empty value. The profile calls take the key before the section, the
// reverse of this helper's order.
std::string key(IProfile& p, const char* section, const char* k) {
  return p.containsKeyName(k, section) ? p.elementWithKey(k, section).c_str() : "(none)";
}

class PgSettings : public ::testing::Test {
protected:
  // Runs after each test body, so an answer function that captured a test's locals by reference is
  // dropped before another test can open a message box.
  ~PgSettings() override { setMessageBoxAnswer(nullptr); }
};

// Constructing the profile is what fills the table and records its level; the test calls no
// separate upgrade step.
TEST_F(PgSettings, AFreshLanguageTableGetsEveryUpgradeAndTheCurrentLevel) {
  PgLanguageProfile table;
  EXPECT_EQ(key(table, "C400", "MRW DLL"), "cppoptions");
  EXPECT_EQ(key(table, "CPPLE400C", "ACTION"), "CRTBNDCPP");
  EXPECT_EQ(key(table, "JAVATARSIN", "SYSTYPE"), "WIN");
  EXPECT_EQ(key(table, "DFTLOCAL", "LANGTYPE"), "(none)");
  char level[16] = {};
  ASSERT_EQ(UtilGetEnv("PGLANGPROFILE", level, sizeof level), 0);
  EXPECT_STREQ(level, kPgCurrentLevel);

  // An emptied table at the current level gets only its base rows back.
  for (const char* s : {"CPPLE400", "JAVATARSIN"}) EXPECT_TRUE(table.containsApplication(s));
  // The names are collected first and deleted afterwards, so the cursor never walks a profile that
  // is losing its sections.
  IProfile::Cursor cursor(table);
  std::vector<std::string> all;
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) all.emplace_back(table.applicationOrKeyAt(cursor).c_str());
  for (const std::string& s : all) table.deleteElementWithApplication(s.c_str());
  // The recorded level is still the current one, so this second construction has no upgrade to
  // apply. CPPLE400 and JAVATARSIN, which upgrades bring in, stay away, while the base row
  // RPGLE400 returns.
  PgLanguageProfile again;
  EXPECT_TRUE(again.containsApplication("RPGLE400"));
  EXPECT_FALSE(again.containsApplication("CPPLE400"));
  EXPECT_FALSE(again.containsApplication("JAVATARSIN"));
}

TEST_F(PgSettings, AnOlderLevelGetsOnlyTheCppUpgrade) {
  // Both levels must be set before the profiles are constructed, because construction compares
  // them and upgrades at once. The language table and the host option sets each have a level of
  // their own.
  UtilSetEnv("PGLANGPROFILE", "V3R2M1");
  UtilSetEnv("PGHOSTLABELS", "V3R2M1");
  PgLanguageProfile table;
  EXPECT_TRUE(table.containsApplication("CPPLE400"));
  EXPECT_FALSE(table.containsApplication("UIM400"));
  EXPECT_EQ(key(table, "C400C", "MRW DLL"), "cppoptions");
  PgCompileOptionsProfile host(true);
  EXPECT_TRUE(host.containsApplication("CRTBNDCPP"));
  EXPECT_FALSE(host.containsApplication("CRTPNLGRP"));
  EXPECT_EQ(key(host, "CRTBNDRPG", "ST_TYPE"), "FIXED");
  // The constructor's flag chooses the store: false gives the workstation's option sets, which
  // hold ICC but not the host's CRTBNDRPG.
  PgCompileOptionsProfile local(false);
  EXPECT_TRUE(local.containsApplication("ICC"));
  EXPECT_FALSE(local.containsApplication("CRTBNDRPG"));
  EXPECT_EQ(key(local, "SAMPLE_LABEL", "CMD"), "DIR") << "the local sample runs the listing command";
  EXPECT_EQ(key(local, "ICC", "CMD"), "ICC");
}

TEST_F(PgSettings, LanguageRowsNotebookRectangleAndDefaultActions) {
  PgLanguageProfile table;
  LanguageRow row;
  // These four values mark the caller's rectangle, so a lookup that wrongly overwrote it would
  // show in the checks below.
  row.notebook = IRectangle(1, 2, 3, 4);
  ASSERT_TRUE(findLanguageRow(table, kHostSystem, "ILE C Compile/Bind", row));
  EXPECT_EQ(row.languageKind, "ILEC_B");
  EXPECT_EQ(row.notebook.maxY(), 4) << "no rectangle stored: the caller's stays";
  // A row is found by system and language name together; the right name under the other system is
  // no match.
  EXPECT_FALSE(findLanguageRow(table, kLocalSystem, "ILE C Compile/Bind", row));
  // A partly stored rectangle is no rectangle.
  table.addOrReplaceElementWithKey("LEFT", 10LL, "C400C");
  ASSERT_TRUE(findLanguageRow(table, kHostSystem, "ILE C Compile/Bind", row));
  // Only LEFT is stored, as 10, yet minX stays 1: the stored edges are taken all together or not
  // at all.
  EXPECT_EQ(row.notebook.minX(), 1);
  // Saving writes all four edges, so the lone LEFT from before is completed and the next lookup
  // takes the stored rectangle.
  ASSERT_TRUE(saveNotebookRectangle(table, kHostSystem, "ILE C Compile/Bind", IRectangle(10, 20, 300, 400)));
  ASSERT_TRUE(findLanguageRow(table, kHostSystem, "ILE C Compile/Bind", row));
  EXPECT_EQ(row.notebook.maxX(), 300);

  // The default action also depends on the system: a host language asked for on the local system
  // gives an empty string, not an error.
  EXPECT_EQ(defaultActionForLanguage(table, kHostSystem, "RPGLE400C"), "CRTBNDRPG");
  EXPECT_EQ(defaultActionForLanguage(table, kLocalSystem, "RPGLE400C"), "");
  EXPECT_EQ(defaultActionForLanguage(table, kLocalSystem, "DFTLOCAL"), "SAMPLE_LABEL");

  LanguageKindFlags flags;
  // Each kind sets its bit in one particular byte: ILEC_B gives 0x20 in byte 1, ILE_B gives 0x04
  // in byte 0. Comparing whole bytes also shows that no other bit of them is set.
  setLanguageKindBit(flags, "ILEC_B");
  EXPECT_EQ(flags.bytes[1], 0x20);
  setLanguageKindBit(flags, "ILE_B");
  EXPECT_EQ(flags.bytes[0], 0x04);
}

TEST_F(PgSettings, LastActionsAreKeptUnderFileOrObjectName) {
  struct Case {
    const char* source;
    const char* fileKey;
    const char* objectName;
  };
  // The file key is the source without its leading library or project parts, so
  // PRJ/GRP/QRPGLESRC/PAY01 gives QRPGLESRC/PAY01. A two-part name such as MYLIB/PAYPGM has no
  // member, hence an empty key and only an object name.
  const Case cases[] = {{"MYLIB/QRPGLESRC(PAY01)", "QRPGLESRC(PAY01)", "PAY01"},
                        {"PRJ/GRP/QRPGLESRC/PAY01", "QRPGLESRC/PAY01", "PAY01"},
                        {"MYLIB/PAYPGM", "", "PAYPGM"},
                        {"C:\\src\\pay.rpg", "", "pay.rpg"},
                        // A workstation path has no file key however deep it lies.
                        {"/home/u/src/pay.rpg", "", "pay.rpg"},
                        {"/tmp/pay.rpg", "", "pay.rpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(fileKeyOf(c.source), c.fileKey);
    EXPECT_EQ(objectNameOf(c.source), c.objectName);
  }
  PgLastActionProfile store;
  ASSERT_TRUE(saveLastAction(store, "MYLIB/QRPGLESRC(PAY01)", "", "MYRPG", "", ""));
  EXPECT_EQ(key(store, "QRPGLESRC(PAY01)", "Compile"), "MYRPG");
  // The compile label is passed empty here and must leave the stored one alone: MYRPG is still
  // read back below. Program and create actions go under the object name PAY01, the compile label
  // under the file key.
  ASSERT_TRUE(saveLastAction(store, "MYLIB/QRPGLESRC(PAY01)", "MYLIB/PAYPGM", "", "CRTPGM", ""));
  EXPECT_EQ(key(store, "PAY01", "Program"), "MYLIB/PAYPGM");
  EXPECT_EQ(readLastActions(store, "MYLIB/QRPGLESRC(PAY01)").create, "CRTPGM");
  EXPECT_EQ(readLastCompileAction(store, "MYLIB/QRPGLESRC(PAY01)"), "MYRPG");
  // A compile label under the object name moves to the file key.
  store.addOrReplaceElementWithKey("Compile", IString("OLD"), "PAY01");
  // This read also changes the store. The label under the object name wins over the MYRPG already
  // under the file key, and its old entry is removed.
  EXPECT_EQ(readLastCompileAction(store, "MYLIB/QRPGLESRC(PAY01)"), "OLD");
  EXPECT_FALSE(store.containsKeyName("Compile", "PAY01"));
}

TEST_F(PgSettings, TheBatchRecordTravelsWholeThroughTheProfile) {
  PgBatchProfile store;
  const BatchRecord record{"MYJOBD", "*LIBL", "*JOBD", "*CMDDFT", "LOG(4 00 *SECLVL)"};
  saveBatchSettings(store, "SYS1", batchRecordText(record), makeSubmitCommand(record, true));
  std::string opt, ops;
  readBatchSettings(store, "SYS1", opt, ops);
  // The record is one text of fixed size, so a store that shortened it would fail here, before the
  // fields are parsed.
  ASSERT_EQ(opt.size(), kBatchRecordSize);
  BatchRecord back;
  ASSERT_TRUE(parseBatchRecord(opt, back));
  EXPECT_EQ(back.jobDescription, "MYJOBD");
  EXPECT_EQ(back.additional, "LOG(4 00 *SECLVL)");
  EXPECT_EQ(ops, makeSubmitCommand(record, true));
}

TEST_F(PgSettings, OptionSetsAreWrittenReadAndDeleted) {
  PgCompileOptionsProfile host(true);
  OptionSet set;
  ASSERT_TRUE(readOptionSet(host, "CRTBNDRPG", set));
  EXPECT_TRUE(set.shipped);
  EXPECT_EQ(set.lng, "ILE RPG Compile/Bind");
  addOptionSet(host, "MYRPG", "CRTBNDRPG", "ILE RPG Compile/Bind", false);
  ASSERT_TRUE(saveOptionText(host, "MYRPG", "opt", "CRTBNDRPG PGM(&L/&M)"));
  // The same set object still says shipped from the first read, so the check below also proves
  // that reading overwrites the flag.
  ASSERT_TRUE(readOptionSet(host, "MYRPG", set));
  EXPECT_FALSE(set.shipped);
  EXPECT_EQ(set.ops, "CRTBNDRPG PGM(&L/&M)");
  EXPECT_FALSE(readOptionSet(host, "myrpg", set)) << "labels are compared exactly";
  deleteOptionSet(host, "MYRPG");
  EXPECT_FALSE(readOptionSet(host, "MYRPG", set));
}

// ---------------------------------------------------------------------------

StartRequest parse(const char* line, bool* refused = nullptr) {
  CmdLine commandLine(IString(line), 0);
  std::optional<StartRequest> r = parseStartRequest(commandLine);
  // A refused line yields a default request, which looks like an ordinary one; a caller that cares
  // must pass the flag.
  if (refused) *refused = !r;
  return r ? *r : StartRequest{};
}

TEST_F(PgSettings, TheCommandLineBecomesTheStartRequest) {
  struct Case {
    const char* line;
    const char* source;
    const char* action;
    const char* type;
    const char* mode;
    int prompt, help, moreFiles, exit;
  };
  // Options start with / or -, may be shortened and ignore case; action, type and mode are raised
  // to upper case, the source is kept as typed. Prompting is on by default, and /HELP or /EXIT
  // ends the reading: in "/HELP /prompt N" the N is not taken, so prompt stays 1. A second source
  // only sets moreFiles.
  const Case cases[] = {
      {"/prompt n -a crtbndrpg /ST sqlrpgle /m i \"<SYS1>MYLIB/QRPGLESRC(PAY01)\"", "<SYS1>MYLIB/QRPGLESRC(PAY01)",
       "CRTBNDRPG", "SQLRPGLE", "I", 0, 0, 0, 0},
      {"-P N mylib/a mylib/b", "mylib/a", "", "", "", 0, 0, 1, 0},
      {"/p Y MYLIB/X", "MYLIB/X", "", "", "", 1, 0, 0, 0},
      {"/HELP /prompt N", "", "", "", "", 1, 1, 0, 0},
      {"/EXIT /HELP", "", "", "", "", 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const StartRequest r = parse(c.line);
    EXPECT_STREQ(r.sourceFile, c.source);
    EXPECT_STREQ(r.action, c.action);
    EXPECT_STREQ(r.sourceType, c.type);
    EXPECT_STREQ(r.mode, c.mode);
    EXPECT_EQ(r.prompt, c.prompt);
    EXPECT_EQ(r.help, c.help);
    EXPECT_EQ(r.moreFiles, c.moreFiles);
    EXPECT_EQ(r.exit, c.exit);
  }
}

TEST_F(PgSettings, AValueLongerThanItsFieldIsRefusedNotCut) {
  std::vector<std::string> shown;
  // Answers the box a refusal may show, so the test does not wait for a user.
  setMessageBoxAnswer([&](const IMessageBoxRequest& box) {
    shown.push_back(box.text.c_str());
    return IMessageBox::ok;
  });
  const std::string longAction = "/a " + std::string(60, 'A') + " MYLIB/X";
  const std::string longSource = std::string(300, 'S');
  // One field is too long in each line: a type of 11 characters and a mode of 3 are refused, while
  // 10 and 2 are accepted below.
  for (const std::string& line : {longAction, std::string("/m III MYLIB/X"), std::string("/st SQLRPGLEXYZ X"), longSource}) {
    SCOPED_TRACE(line.substr(0, 40));
    bool refused = false;
    parse(line.c_str(), &refused);
    EXPECT_TRUE(refused);
  }
  // Starts as the opposite of the expected result, so the check passes only if parse really sets
  // it.
  bool refused = true;
  const StartRequest fits = parse(("/a " + std::string(41, 'A') + " /st SQLRPGLEXY /m IB MYLIB/X").c_str(), &refused);
  EXPECT_FALSE(refused);
  EXPECT_EQ(std::string(fits.action).size(), 41u);
}

}  // namespace
