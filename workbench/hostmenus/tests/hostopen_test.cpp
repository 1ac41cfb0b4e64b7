// Host members through the editor with the real extension: opened into a
// locked working copy, edited, saved back (put and the lock kept), closed
// (unlocked, copy gone); a put the host refuses keeps the text, the copy
// and the lock; names that are no host names never reach the host.
#include "workbench/hostmenus/tests/menusfixture.h"

#include "standins/host/hostplx.h"
#include "workbench/listdialogs/openhelper.h"
#include "standins/host/tests/servedhost.h"

#include <chrono>
#include <thread>

namespace {

constexpr const char* kServer = "MENUSRV";
const std::string kMember = std::string("<") + kServer + ">MYLIB/QRPGSRC(PAY)";

class HostMenusMembers : public hosttest::ServedHostTest, public menustest::EditorSide {
protected:
  HostMenusMembers() : ServedHostTest(kServer, "hostmenus-host") {}
  void SetUp() override {
    ServedHostTest::SetUp();
    start();
    library_.putMemberText("MYLIB", "QRPGSRC", "PAY", "RPGLE", "     H DATFMT(*ISO)\n     C                   RETURN");
  }
  void TearDown() override {
    stop();
    ServedHostTest::TearDown();
  }
  std::vector<std::string> hostLines(const char* member = "PAY") {
    std::vector<std::string> out;
    if (const auto lines = library_.readMember("MYLIB", "QRPGSRC", member))
      for (const auto& l : *lines) out.push_back(l.text);
    return out;
  }
  std::string lockOwner(const char* member = "PAY") {
    return library_.lockOwner(std::string("MYLIB/QRPGSRC(") + member + ")");
  }
  int open(const std::string& operand) { return ed().command("MERROW L " + operand); }
};

TEST_F(HostMenusMembers, AMemberIsEditedInALockedCopySavedBackAndReleasedOnClose) {
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, kMember);
  EXPECT_EQ(lines(), (std::vector<std::string>{"     H DATFMT(*ISO)", "     C                   RETURN"}));
  EXPECT_TRUE(view()->doc->prefixed);  // sequence numbers and dates in the prefix area
  EXPECT_EQ(view()->doc->textLimit, 80);  // record length 92 less the prefix
  EXPECT_EQ(lockOwner(), "QUSER");
  EXPECT_EQ(ed().command("MERROW W"), 1);
  const auto copies = workingCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename().string(), "Q0000001.400");

  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     H DATFMT(*USA)"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(hostLines(), (std::vector<std::string>{"     H DATFMT(*USA)", "     C                   RETURN"}));
  EXPECT_EQ(ed().query(view(), nullptr, "MODIFIED"), "OFF");
  EXPECT_EQ(lockOwner(), "QUSER");  // still the user's while the document is open
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  // A second save sends the new stamp the first one returned.
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(2), "     C                   SETON"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(hostLines()[1], "     C                   SETON");

  // A local copy keeps where it came from and its record layout.
  const std::string copy = (dirs.path() / "pay.rpgle").string();
  ASSERT_EQ(ed().command("MERROW S " + copy), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(copy).substr(12, 19), "     H DATFMT(*USA)");
  struct Attribute {
    const char* name;
    const char* value;
  };
  for (const Attribute& a : {Attribute{".SEQNUM", "400"}, Attribute{".LRECL", "92"},
                             Attribute{".WHEREFROM", "MYLIB/QRPGSRC(PAY)"}}) {
    SCOPED_TRACE(a.name);
    char value[64] = {};
    uint16_t length = sizeof value;
    ASSERT_EQ(PellixGetEA(copy.c_str(), a.name, nullptr, value, &length), 0);
    EXPECT_STREQ(value, a.value);
  }

  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(lockOwner(), "");
  EXPECT_TRUE(workingCopies().empty());
}

// A member opened and saved back is on the host byte for byte as before:
// its own sequence numbers and dates travel through the working copy, none
// is added to the text and none is lost. A line edited takes today's date.
TEST_F(HostMenusMembers, AMemberSavedBackKeepsItsRecordsByteForByte) {
  library_.putMember("MYLIB", "QRPGSRC", "DATED", {"RPGLE", "", 92},
                     {{"000150", "991231", "     H DATFMT(*ISO)"}, {"000175", "000101", ""},
                      {"000900", "260301", "     C                   RETURN"}});
  const std::string file = library_.memberPath("MYLIB", "QRPGSRC", "DATED").string();
  const std::string before = menustest::slurp(file);
  ASSERT_GE(open(std::string("<") + kServer + ">MYLIB/QRPGSRC(DATED)"), 0) << ed().messageLine();
  EXPECT_EQ(lines(), (std::vector<std::string>{"     H DATFMT(*ISO)", "", "     C                   RETURN"}));
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(file), before);

  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(3), "     C                   SETON"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  const auto saved = library_.readMember("MYLIB", "QRPGSRC", "DATED");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->size(), 3u);
  EXPECT_EQ((*saved)[0].sequence + (*saved)[0].date + (*saved)[0].text, "000150991231     H DATFMT(*ISO)");
  EXPECT_EQ((*saved)[1].sequence + (*saved)[1].date + (*saved)[1].text, "000175000101");
  EXPECT_EQ((*saved)[2].sequence, "000900");
  EXPECT_NE((*saved)[2].date, "260301");
  EXPECT_EQ((*saved)[2].text, "     C                   SETON");
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
}

TEST_F(HostMenusMembers, APutTheHostRefusesKeepsTheTextTheCopyAndTheLock) {
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  // Someone changes the member behind the document's back.
  library_.putMemberText("MYLIB", "QRPGSRC", "PAY", "RPGLE", "     H OTHER");
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     H MINE"), kEditOk);
  const int rc = ed().command("MERROW S");
  EXPECT_NE(rc, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("RC = 286"), std::string::npos) << boxes[0];
  EXPECT_EQ(hostLines(), std::vector<std::string>{"     H OTHER"});  // nothing overwritten
  EXPECT_EQ(ed().query(view(), nullptr, "MODIFIED"), "ON");
  EXPECT_NE(ed().messageLine().find("did not reach the host"), std::string::npos) << ed().messageLine();
  const auto copies = workingCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(menustest::slurp(copies[0]).find("     H MINE"), std::string::npos);
  EXPECT_EQ(lockOwner(), "QUSER");

  // QUIT refuses the modified document; throwing it away keeps the copy and the lock.
  EXPECT_EQ(ed().command("QUIT"), kEditModified);
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);
  EXPECT_EQ(workingCopies().size(), 1u);
  EXPECT_EQ(lockOwner(), "QUSER");
}

TEST_F(HostMenusMembers, AChangeManagedPartIsCheckedOutEditedInItsMemberAndSavedBack) {
  library_.putMemberText("PAYLIB", "QRPGSRC", "GENLED", "RPGLE", "     C                   RETURN");
  library_.putMemberText("PAYLIB", "QRPGSRC", "TAXCALC", "RPGLE", "     C                   SETON");
  hostsim::writePlxParts(library_.root(), {{"PAYPRJ", "DEV", "RPGLE", "GENLED", "PAYLIB", "QRPGSRC", "", "Ledger"},
                                           {"PAYPRJ", "DEV", "RPGLE", "TAXCALC", "PAYLIB", "QRPGSRC", "OTHER", "Taxes"}});
  const std::string part = std::string("\"<") + kServer + "/PLX>PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(";

  ASSERT_GE(open(part + "GENLED)\""), 0) << ed().messageLine() << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   RETURN"});
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "RPGLE");
  EXPECT_FALSE(view()->doc->readOnly);
  EXPECT_EQ(library_.lockOwner("PAYLIB/QRPGSRC(GENLED)"), "QUSER");
  const auto parts = hostsim::readPlxParts(library_.root());
  EXPECT_EQ(parts[0].checkedOutBy, "QUSER");
  ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   SETON"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine() << (boxes.empty() ? "" : boxes[0]);
  EXPECT_EQ(library_.readMember("PAYLIB", "QRPGSRC", "GENLED")->at(0).text, "     C                   SETON");
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(library_.lockOwner("PAYLIB/QRPGSRC(GENLED)"), "");
  EXPECT_TRUE(workingCopies().empty());
  // Included, the part is only read.
  ASSERT_GE(ed().command("MERROW L \"\""), 0);
  ASSERT_GE(ed().command("MERROW I " + part + "GENLED)\""), 0) << ed().messageLine();
  EXPECT_EQ(lines().back(), "     C                   SETON");
  EXPECT_TRUE(workingCopies().empty());
  ASSERT_EQ(ed().command("QQUIT"), kEditOk);

  // A part another user has checked out opens for reading only.
  ASSERT_GE(open(part + "TAXCALC)\""), 0) << ed().messageLine();
  EXPECT_TRUE(view()->doc->readOnly);
  EXPECT_EQ(lines(), std::vector<std::string>{"     C                   SETON"});
  EXPECT_EQ(hostsim::readPlxParts(library_.root())[1].checkedOutBy, "OTHER");
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  // A part the library does not know is refused with the host's message.
  boxes.clear();
  EXPECT_EQ(open(part + "NOSUCH)\""), -6);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("651"), std::string::npos) << boxes[0];
}

TEST_F(HostMenusMembers, AMemberLockedByAnotherJobIsNotFetchedForEditing) {
  ASSERT_TRUE(library_.lock("MYLIB/QRPGSRC(PAY)", "OTHER"));
  // The check tells the member is held elsewhere: it opens for reading only.
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_TRUE(view()->doc->readOnly);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(lockOwner(), "OTHER");
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_TRUE(workingCopies().empty());
  EXPECT_EQ(lockOwner(), "OTHER");
  // Browsing needs no lock.
  boxes.clear();
  ASSERT_GE(open(kMember + " /V"), 0) << ed().messageLine();
  EXPECT_TRUE(view()->doc->readOnly);
  EXPECT_EQ(lockOwner(), "OTHER");
  EXPECT_EQ(ed().command("MERROW H"), 0);  // a read-only document puts nothing
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(lockOwner(), "OTHER");
  EXPECT_TRUE(workingCopies().empty());
}

// A member another job took over while the document was open stops the save
// before anything is written, for a plain member and a change-managed part
// alike; a save with a target (a local copy) is not checked.
TEST_F(HostMenusMembers, ASaveOfAMemberAnotherJobHoldsStopsWithTheHostsMessage) {
  library_.putMemberText("PAYLIB", "QRPGSRC", "GENLED", "RPGLE", "     C                   RETURN");
  hostsim::writePlxParts(library_.root(), {{"PAYPRJ", "DEV", "RPGLE", "GENLED", "PAYLIB", "QRPGSRC", "", "Ledger"}});
  struct Case {
    std::string open, library, member;
  };
  for (const Case& c : {Case{kMember, "MYLIB", "PAY"},
                        Case{std::string("\"<") + kServer + "/PLX>PRJ(PAYPRJ) GRP(DEV) TYPE(RPGLE) PART(GENLED)\"",
                             "PAYLIB", "GENLED"}}) {
    SCOPED_TRACE(c.open);
    boxes.clear();
    const std::string key = c.library + "/QRPGSRC(" + c.member + ")";
    ASSERT_GE(open(c.open), 0) << ed().messageLine();
    ASSERT_TRUE(library_.unlock(key, "QUSER"));
    ASSERT_TRUE(library_.lock(key, "OTHER"));
    ASSERT_EQ(ed().userSetText(view(), view()->doc->textLine(1), "     C                   SETON"), kEditOk);
    EXPECT_EQ(ed().command("MERROW S"), -6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("RC = 298"), std::string::npos) << boxes[0];
    EXPECT_NE(library_.readMember(c.library, "QRPGSRC", c.member.c_str())->at(0).text, "     C                   SETON");
    EXPECT_EQ(ed().query(view(), nullptr, "MODIFIED"), "ON");

    const std::string copy = (dirs.path() / (c.member + ".rpgle")).string();
    EXPECT_EQ(ed().command("MERROW S " + copy), 0) << ed().messageLine();
    EXPECT_NE(menustest::slurp(copy).find("     C                   SETON"), std::string::npos);
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(ed().command("QQUIT"), kEditOk);
    ASSERT_TRUE(library_.unlock(key, "OTHER"));
  }
}

TEST_F(HostMenusMembers, AMissingMemberOpensEmptyAndIsCreatedAndLockedByItsFirstSave) {
  ASSERT_GE(open(std::string("<") + kServer + ">MYLIB/QRPGSRC(NEWPGM)"), 0) << ed().messageLine();
  EXPECT_TRUE(lines().empty() || lines() == std::vector<std::string>{""});
  EXPECT_EQ(lockOwner("NEWPGM"), "");
  ed().userInsertLine(view(), nullptr, "     C                   RETURN");
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(hostLines("NEWPGM").back(), "     C                   RETURN");
  EXPECT_EQ(lockOwner("NEWPGM"), "QUSER");
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(lockOwner("NEWPGM"), "");
  // Browsing a member that does not exist is refused.
  boxes.clear();
  EXPECT_EQ(open(std::string("<") + kServer + ">MYLIB/QRPGSRC(NONE) /V"), -6);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(HostMenusMembers, BrowsingAMemberOpenForEditingGivesAReadOnlyOriginal) {
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  editor::View* editing = view();
  ASSERT_EQ(ed().userSetText(editing, editing->doc->textLine(1), "     H CHANGED"), kEditOk);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  ASSERT_GE(open(kMember + " /V"), 0) << ed().messageLine();
  ASSERT_NE(view(), editing);
  EXPECT_EQ(view()->doc->name, kMember + ": Original");
  EXPECT_TRUE(view()->doc->readOnly);
  EXPECT_EQ(lines()[0], "     H CHANGED");
  EXPECT_EQ(workingCopies().size(), 2u);
  // Closing the copy leaves the member locked for the editing document.
  ASSERT_EQ(ed().command("QUIT"), kEditOk);
  EXPECT_EQ(workingCopies().size(), 1u);
  EXPECT_EQ(lockOwner(), "QUSER");
  // Opening it again without /V shows the editing document.
  ASSERT_GE(open(kMember), 0);
  EXPECT_EQ(view(), editing);
}

TEST_F(HostMenusMembers, AFileServerPathToAMemberOfADefinedSystemOpensTheMember) {
  ASSERT_GE(open(std::string("\\\\Q") + kServer + "\\QSYS.LIB\\MYLIB.LIB\\QRPGSRC.FILE\\PAY.MBR"), 0)
      << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, kMember);
  EXPECT_EQ(lockOwner(), "QUSER");
}

TEST_F(HostMenusMembers, ThePopUpListsTheDefinedHostSystemsAndChecksTheCurrentOne) {
  ASSERT_EQ(ed().command("MERROW Z INIT"), 0);
  // Entries of the pop-up that are not host systems: the workbench's own
  // and one of another extension.
  ed().command("SET POPUPMENU.Use_document_in_command_shell MACRO MTFSDOC USEDOC PROMPT");
  ed().command("SET POPUPMENU.Mine MACRO MINE");
  ASSERT_EQ(hosttest::registerDaemonServer("OLDSYS"), 0);
  ASSERT_EQ(ed().command("MERROW Z POPUP"), 0);
  auto item = [&](const std::string& name) -> const editor::MenuEntry* {
    for (const editor::MenuEntry& m : ed().menus)
      if (m.path == "POPUPMENU." + name) return &m;
    return nullptr;
  };
  ASSERT_NE(item(kServer), nullptr);
  EXPECT_EQ(item(kServer)->command, std::string("MERROW < ") + kServer);
  EXPECT_TRUE(item(kServer)->checked);  // the first defined system is the current one
  ASSERT_NE(item("LOCAL"), nullptr);
  EXPECT_FALSE(item("LOCAL")->checked);
  ASSERT_NE(item("OLDSYS"), nullptr);
  EXPECT_EQ(item("OLDSYS")->command, "MERROW < OLDSYS");
  // A system no longer defined goes with the next refresh; the others stay.
  NylExitProc("OLDSYS");
  ASSERT_EQ(ed().command("MERROW Z POPUP"), 0);
  EXPECT_EQ(item("OLDSYS"), nullptr);
  EXPECT_NE(item(kServer), nullptr);
  ASSERT_NE(item("Use_document_in_command_shell"), nullptr);
  EXPECT_EQ(item("Use_document_in_command_shell")->command, "MACRO MTFSDOC USEDOC PROMPT");
  ASSERT_NE(item("Mine"), nullptr);
  // Choosing the workstation moves the check mark.
  ed().command("MERROW < LOCAL");
  ASSERT_EQ(ed().command("MERROW Z POPUP"), 0);
  EXPECT_TRUE(item("LOCAL")->checked);
  EXPECT_FALSE(item(kServer)->checked);
}

TEST_F(HostMenusMembers, SignOnInformationGivesTheUserAndHostButNeverThePassword) {
  ed().command("SET GLOBAL.MERROWTEMPINFOP stale");
  ASSERT_EQ(ed().command(std::string("MERROW USERINFO ") + kServer), 0) << ed().messageLine();
  EXPECT_EQ(ed().query(nullptr, nullptr, "GLOBAL.MERROWTEMPINFOU"), "QUSER");
  EXPECT_EQ(ed().query(nullptr, nullptr, "GLOBAL.MERROWTEMPINFOH"), "localhost");
  EXPECT_EQ(ed().query(nullptr, nullptr, "GLOBAL.MERROWTEMPINFOP"), "");
  for (const auto& [name, value] : ed().globals) EXPECT_EQ(value.find("SECRET"), std::string::npos) << name;
  // A system that is not active: 1, and nothing of an earlier answer stays.
  EXPECT_EQ(ed().command("MERROW USERINFO NOSUCH"), 1);
  EXPECT_EQ(ed().query(nullptr, nullptr, "GLOBAL.MERROWTEMPINFOU"), "");
}

TEST_F(HostMenusMembers, AnIncludeInsertsAMemberOrALocalFileBelowTheCursorLine) {
  library_.putMemberText("MYLIB", "QRPGSRC", "COPYBOOK", "RPGLE", "     D X               S              5A");
  const std::string local = (dirs.path() / "extra.rpgle").string();
  std::ofstream(local) << "     C                   SETON\n";
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  ed().moveCursor(view(), view()->doc->textLine(1), 1);
  // Found through the library list; read, never locked; the copy goes again.
  ASSERT_EQ(ed().command(std::string("MERROW I <") + kServer + ">*LIBL/QRPGSRC(COPYBOOK)"), 0) << ed().messageLine();
  EXPECT_EQ(lines(), (std::vector<std::string>{"     H DATFMT(*ISO)", "     D X               S              5A",
                                               "     C                   RETURN"}));
  EXPECT_EQ(lockOwner("COPYBOOK"), "");
  EXPECT_EQ(workingCopies().size(), 1u);
  EXPECT_EQ(view()->doc->textLimit, 80);  // the document's limit again afterwards
  ASSERT_EQ(ed().command("MERROW I " + local), 0) << ed().messageLine();
  EXPECT_EQ(lines()[1], "     C                   SETON");
  // Failures: no name, a hostile name, a missing member.
  EXPECT_EQ(ed().command("MERROW I"), -2);
  boxes.clear();
  EXPECT_EQ(ed().command(std::string("MERROW I <") + kServer + ">MYLIB/QRPGSRC(A;B)"), 1);
  EXPECT_EQ(ed().command(std::string("MERROW I <") + kServer + ">MYLIB/QRPGSRC(NONE)"), 1);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(lines().size(), 4u);
}

TEST_F(HostMenusMembers, RenameMovesADocumentBetweenLocalFilesAndMembersWithTheirLocks) {
  const std::string local = (dirs.path() / "pay.rpgle").string();
  std::ofstream(local) << "     C                   RETURN\n";
  ASSERT_GE(open(local), 0) << ed().messageLine();
  // To a member that does not exist yet: the next save makes and locks it.
  const std::string target = std::string("<") + kServer + ">MYLIB/QRPGSRC(RENAMED)";
  ASSERT_EQ(ed().command("MERROW R " + target), 0) << ed().messageLine();
  EXPECT_EQ(view()->doc->name, target);
  EXPECT_EQ(ed().command("MERROW W"), 1);
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(hostLines("RENAMED"), std::vector<std::string>{"     C                   RETURN"});
  EXPECT_EQ(lockOwner("RENAMED"), "QUSER");
  EXPECT_EQ(menustest::slurp(local), "     C                   RETURN\n");  // the old file is left as it was

  // Back to a local name: the member's lock goes, and so does the working copy.
  const std::string back = (dirs.path() / "back.rpgle").string();
  ASSERT_EQ(ed().command("MERROW R " + back), 0) << ed().messageLine();
  EXPECT_EQ(lockOwner("RENAMED"), "");
  EXPECT_TRUE(workingCopies().empty());
  ASSERT_EQ(ed().command("MERROW S"), 0) << ed().messageLine();
  EXPECT_EQ(menustest::slurp(back), "     C                   RETURN\n");

  // An existing target is replaced only when the user agrees; here he does not.
  EXPECT_EQ(ed().command("MERROW R " + local), -2);
  EXPECT_EQ(view()->doc->name, back);
  // An existing member is locked like an opened one; names are checked.
  boxes.clear();
  EXPECT_EQ(ed().command(std::string("MERROW R <") + kServer + ">MYLIB/QRPGSRC(A;B)"), -2);
  EXPECT_EQ(ed().command(std::string("MERROW R <") + kServer + "/PLX>PART"), -2);
  EXPECT_EQ(boxes.size(), 1u);
}

// The generator and the debugger are started with the member's argument
// texts; stand-in programs on the search path write down what they got.
TEST_F(HostMenusMembers, LaunchersStartTheGeneratorAndTheDebuggerWithTheMembersArguments) {
  const std::filesystem::path bin = dirs.path() / "bin";
  std::filesystem::create_directories(bin);
  for (const char* program : {"ZOLLGEN", "MERROWDBG2"}) {
    std::ofstream(bin / program) << "#!/bin/sh\necho \"$*\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n";
    std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all);
  }
  testsupport::ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));
  ASSERT_GE(open(kMember + " /ST RPGLE"), 0) << ed().messageLine();
  struct Case {
    const char* command;
    const char* program;
    const char* arguments;
  };
  const std::string member = kMember;
  const std::string srv = kServer;
  const std::vector<std::pair<Case, std::string>> cases = {
      {{"MERROW 6", "ZOLLGEN", ""}, member + " /ST RPGLE /P N /A CRTPGM"},
      {{"MERROW 7", "ZOLLGEN", ""}, member + " /ST RPGLE /A UPDPGM"},
      {{"MERROW 2", "ZOLLGEN", ""}, member + " /ST RPGLE"},
      {{"MERROW 01", "MERROWDBG2", ""}, "/SRV " + srv + " /LIB MYLIB /MBR PAY /LANG RPGLE /APP NON"},
      {{"MERROW 4", "MERROWDBG2", ""}, "/SRV " + srv + " /LIB MYLIB /MBR PAY /LANG RPGLE"},
      {{"MERROW 05", "MERROWDBG2", ""}, "/SETDFT NON"},
  };
  for (const auto& [c, expected] : cases) {
    SCOPED_TRACE(c.command);
    const std::filesystem::path args = bin / (std::string(c.program) + ".args");
    std::filesystem::remove(args);
    ASSERT_EQ(ed().command(c.command), 0);
    for (int i = 0; i < 200 && !std::filesystem::exists(args); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(menustest::slurp(args), expected + "\n");
  }
  // 03 starts no program; without the programs a start fails with 1.
  std::filesystem::remove(bin / "ZOLLGEN");
  EXPECT_EQ(ed().command("MERROW 03"), 0);
  EXPECT_EQ(ed().command("MERROW 3"), 1);
}

TEST_F(HostMenusMembers, SourceFilesOfLongerRecordsThanTheEditorTakesAreRefused) {
  struct Case {
    int recordLength;
    bool opens;
  };
  for (const Case& c : {Case{2499, true}, Case{2500, false}}) {
    SCOPED_TRACE(c.recordLength);
    const std::string file = "WIDE" + std::to_string(c.recordLength);
    library_.putMember("MYLIB", file, "PAY", {"RPGLE", "", c.recordLength}, {{"000100", "260101", "X"}});
    boxes.clear();
    const int rc = open(std::string("<") + kServer + ">MYLIB/" + file + "(PAY)");
    EXPECT_EQ(rc >= 0, c.opens) << rc;
    EXPECT_EQ(boxes.size(), c.opens ? 0u : 1u);
    EXPECT_EQ(library_.lockOwner("MYLIB/" + file + "(PAY)"), c.opens ? "QUSER" : "");
    ed().command("QQUIT");
    EXPECT_EQ(view(), nullptr) << ed().messageLine();
  }
  EXPECT_TRUE(workingCopies().empty());
}

// Names that are no host names are refused before anything reaches the
// host: no working copy, no member, no lock.
TEST_F(HostMenusMembers, HostileNamesAreRefusedBeforeTheyReachTheHost) {
  struct Case {
    const char* name;
    const char* code;
  };
  const std::string sys = std::string("<") + kServer + ">";
  const Case cases[] = {
      {"MYLIB/QRPGSRC(PAY;DLTLIB)", "RC = 257"},
      {"MYLIB/QRPG SRC(PAY)", "RC = 257"},
      {"MYLIB/QRPGSRC(../../X)", "RC = 257"},
      {"MY*LIB/QRPGSRC(PAY)", "RC = 257"},
      {"MYLIB/QRPGSRC(PAYROLLTOOLONG)", "RC = 257"},
      {"MYLIB/QRPGSRC()", "RC = 257"},
      {"MYLIB/QRPGSRC(PAY)X", "RC = 257"},
      {"/QRPGSRC(PAY)", "RC = 257"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    EXPECT_EQ(open("\"" + sys + c.name + "\""), -6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.code), std::string::npos) << boxes[0];
    EXPECT_EQ(view(), nullptr);
  }
  EXPECT_TRUE(workingCopies().empty());
  EXPECT_EQ(lockOwner(), "");
  // An IFS file this editor cannot reach (it runs no Java) opens nothing.
  boxes.clear();
  EXPECT_EQ(open(std::string("<") + kServer + "/IFS>/home/src/Pay.java"), -6);
  EXPECT_EQ(view(), nullptr);
  EXPECT_TRUE(workingCopies().empty());
  // A system that is not defined.
  boxes.clear();
  EXPECT_EQ(open("<NOSUCH>MYLIB/QRPGSRC(PAY)"), -6);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("RC = 32751"), std::string::npos) << boxes[0];
}

// The command shell runs a command on the host it talks to through the
// host-request layer, the host's messages below the command line; a
// command the host refuses fails CMD E.
TEST_F(HostMenusMembers, TheCommandShellRunsCommandsOnItsHostSystem) {
  ASSERT_EQ(ed().command("MERROW D"), 0) << ed().messageLine();
  ASSERT_EQ(ed().command("INSERT ===>"), kEditOk);
  ASSERT_EQ(ed().command(std::string("MERROW D ") + kServer + " \"CRTLIB NEWLIB\""), 0) << ed().messageLine() << "/" << lines().back();
  EXPECT_TRUE(std::filesystem::is_directory(library_.root() / "NEWLIB"));
  EXPECT_EQ(lines(), (std::vector<std::string>{"===>CRTLIB NEWLIB", "CPC2102 Library NEWLIB created."}));

  ASSERT_EQ(ed().command("INSERT ===>"), kEditOk);
  EXPECT_EQ(ed().command(std::string("MERROW D ") + kServer + " \"CRTLIB NEWLIB\""), kEditCommandFailed);
  ASSERT_EQ(lines().size(), 4u);
  EXPECT_EQ(lines()[2], "===>CRTLIB NEWLIB");
  EXPECT_EQ(lines()[3], "CPF2111 Library NEWLIB already exists.");
  EXPECT_EQ(view()->doc->textLine(4)->classes, view()->doc->classBits({"DATA", "LOG"}));
}

// The open dialog lists the host's libraries, files and members below the
// typed name; a confirmed entry becomes the name, and OK opens the member.
// A typed part that is no host name is refused before the host is asked.
TEST_F(HostMenusMembers, TheOpenDialogBrowsesTheHostsLibrariesFilesAndMembers) {
  library_.putMemberText("MYLIB", "QRPGSRC", "PAYTAX", "RPGLE", "     C                   RETURN");
  std::vector<std::vector<std::string>> listed;
  std::vector<std::string> messages;
  setModalAnswer([&](IFrameWindow& f) {
    auto& dialog = dynamic_cast<IFileTarsinDialog&>(f);
    auto& name = dynamic_cast<IEntryField&>(*f.windowWithId(IFileTarsinDialog::kNameField));
    auto& list = dynamic_cast<IListBox&>(*f.windowWithId(IFileTarsinDialog::kHostList));
    auto& message = dynamic_cast<IStaticText&>(*f.windowWithId(IFileTarsinDialog::kListMessage));
    auto listAndPick = [&](const std::string& typed, const std::string& pick) {
      name.setText(IString(typed.c_str()));
      dynamic_cast<IPushButton&>(*f.windowWithId(IFileTarsinDialog::kListButton)).click();
      std::vector<std::string> entries;
      for (unsigned long i = 0; i < list.count(); ++i) entries.push_back(list.itemText(i).str());
      listed.push_back(entries);
      messages.push_back(message.text().str());
      const unsigned long at = list.locateText(IString(pick.c_str()));
      if (at == IBaseListControl::notFound) return;
      list.select(at);
      list.enterItem(at);
    };
    const std::string sys = std::string("<") + kServer + ">";
    listAndPick(sys + "MY;LIB/", "");
    listAndPick(sys, sys + "MYLIB/");
    listAndPick(name.text().str(), sys + "MYLIB/QRPGSRC(");
    listAndPick(name.text().str() + "PAY", sys + "MYLIB/QRPGSRC(PAYTAX)");
    EXPECT_TRUE(saveWindowAsPng(f, IString((std::filesystem::path(TEST_OUTPUT_DIR) / "open-hostlist.png").string())));
    (void)dialog;
    dynamic_cast<IPushButton&>(*f.windowWithId(IFileTarsinDialog::kOK)).click();
  });
  EXPECT_GE(ed().command("MERROW O"), 0) << ed().messageLine();
  setModalAnswer(nullptr);
  const std::string sys = std::string("<") + kServer + ">";
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_TRUE(listed[0].empty());
  EXPECT_EQ(messages[0], "Not a library name: MY;LIB");
  EXPECT_NE(std::find(listed[1].begin(), listed[1].end(), sys + "MYLIB/"), listed[1].end());
  EXPECT_NE(std::find(listed[2].begin(), listed[2].end(), sys + "MYLIB/QRPGSRC("), listed[2].end());
  EXPECT_EQ(listed[3], (std::vector<std::string>{sys + "MYLIB/QRPGSRC(PAY)", sys + "MYLIB/QRPGSRC(PAYTAX)"}));
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, sys + "MYLIB/QRPGSRC(PAYTAX)");
  EXPECT_EQ(lockOwner("PAYTAX"), "QUSER");
}

// The designer's database-fields browser: below a library a file ends in
// "/", and a confirmed library, file or record is listed at once; a file
// lists its record formats, a record its fields (a typed pattern picks
// some); a confirmed field joins the chosen ones, and OK answers them each
// ended by a blank. A name part that is no host name is refused unasked.
TEST_F(HostMenusMembers, TheFieldsBrowserGoesDownToARecordsFieldsAndAnswersTheChosenOnes) {
  library_.putMemberText("MYLIB", "QDDSSRC", "REFS", "PF",
                         "     A          R REFR\n"
                         "     A            CUSTNO         7P 0\n"
                         "     A            CUSTNAME      30A\n"
                         "     A            BALANCE        9P 2\n");
  const std::string sys = std::string("<") + kServer + ">";
  std::vector<std::vector<std::string>> listed;
  std::vector<std::string> messages;
  setModalAnswer([&](IFrameWindow& f) {
    auto& name = dynamic_cast<IEntryField&>(*f.windowWithId(IFileTarsinDialog::kNameField));
    auto& list = dynamic_cast<IListBox&>(*f.windowWithId(IFileTarsinDialog::kHostList));
    auto& message = dynamic_cast<IStaticText&>(*f.windowWithId(IFileTarsinDialog::kListMessage));
    auto shown = [&] {
      std::vector<std::string> entries;
      for (unsigned long i = 0; i < list.count(); ++i) entries.push_back(list.itemText(i).str());
      listed.push_back(entries);
      messages.push_back(message.text().str());
    };
    auto pick = [&](const std::string& entry) {
      const unsigned long at = list.locateText(IString(entry.c_str()));
      ASSERT_NE(at, IBaseListControl::notFound) << entry;
      list.select(at);
      list.enterItem(at);
    };
    auto typed = [&](const std::string& text) {
      name.setText(IString(text.c_str()));
      dynamic_cast<IPushButton&>(*f.windowWithId(IFileTarsinDialog::kListButton)).click();
      shown();
    };
    typed(sys + "MYLIB/REFS/RE;C/");
    typed(sys + "MYLIB/");
    pick(sys + "MYLIB/REFS/");
    shown();
    typed(sys + "MYLIB/REFS/REFR/CUST");
    pick(sys + "MYLIB/REFS/REFR/CUSTNAME");
    pick(sys + "MYLIB/REFS/REFR/CUSTNO");
    dynamic_cast<IPushButton&>(*f.windowWithId(IFileTarsinDialog::kOK)).click();
  });
  char answer[1024] = {}, kind[16] = {};
  EXPECT_EQ(GetDialog(nullptr, GetDialogSettings(2, "Fields", "", ""), answer, sizeof answer, kind, sizeof kind), 1);
  setModalAnswer(nullptr);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_TRUE(listed[0].empty());
  EXPECT_EQ(messages[0], "Not a record name: RE;C");
  EXPECT_NE(std::find(listed[1].begin(), listed[1].end(), sys + "MYLIB/REFS/"), listed[1].end());
  EXPECT_EQ(listed[2], (std::vector<std::string>{sys + "MYLIB/REFS/REFR/"}));
  EXPECT_EQ(listed[3], (std::vector<std::string>{sys + "MYLIB/REFS/REFR/CUSTNO", sys + "MYLIB/REFS/REFR/CUSTNAME"}));
  EXPECT_EQ(std::string(answer), sys + "MYLIB/REFS/REFR/CUSTNAME " + sys + "MYLIB/REFS/REFR/CUSTNO ");
}

// The properties' description is the member's text on the host: a text the
// user typed is stored, and one the user cleared is cleared there too.
TEST_F(HostMenusMembers, ThePropertiesDescriptionIsTheMembersTextEvenWhenCleared) {
  ASSERT_GE(open(kMember), 0) << ed().messageLine();
  for (const char* typed : {"  Payroll run  ", ""}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    setModalAnswer([&](IFrameWindow& f) {
      dynamic_cast<IEntryField&>(*f.windowWithId(IPropertiesDialog::kDescriptionField)).setText(IString(typed));
      dynamic_cast<IPushButton&>(*f.windowWithId(BsurFormDialog::kOK)).click();
    });
    EXPECT_EQ(ed().command("MERROW P"), 0) << ed().messageLine();
    setModalAnswer(nullptr);
    const auto described = library_.describe("MYLIB", "QRPGSRC", "PAY");
    ASSERT_TRUE(described.has_value());
    EXPECT_EQ(described->text, *typed ? "Payroll run" : "");
    EXPECT_EQ(described->type, "RPGLE");
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
