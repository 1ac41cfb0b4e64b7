// Searches on a host go out as host commands: every name is checked as a
// host name first, the search string is doubled once, a failed command is
// reported as a failure, and each search reads an events member of its own.
#include "platform/classlib/gui/iheadless.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

// A host that records the commands and answers as told.
struct RecordingHost : ListWindow::HostLink {
  std::vector<std::string> commands;
  std::vector<std::string> asked;
  int executeAnswer = 0;
  int hostIsReachable(const IString&) override { return 1; }
  int getFile(const IString&, const IString&, const IString&) override { return 1; }
  int getFileInfo(const IString&, const IString& file, char* answer, unsigned short) override {
    asked.push_back(file.str());
    answer[0] = '\0';
    return 295;
  }
  int execute(const IString&, const IString& command, unsigned long) override {
    commands.push_back(command.str());
    return executeAnswer;
  }
  int deleteFile(const IString&, const IString&) override { return 0; }
  IString defaultHost() override { return "SYS1"; }
};

}  // namespace

TEST(SearchCommand, NamesThatAreNoHostNamesNeverReachTheCommand) {
  struct Case {
    const char* library;
    const char* file;
    const char* member;
    const char* bad;  // empty: the command is built
  };
  const Case cases[] = {
      {"*LIBL", "QRPGSRC", "*ALL", ""},
      {"mylib", "qrpglesrc", "PGM1 PGM*", ""},
      {"*CURLIB", "QDDSSRC", "ORD*", ""},
      {"MYLIB) OPTION(*ALL", "QRPGSRC", "*ALL", "MYLIB) OPTION(*ALL"},
      {"MY*", "QRPGSRC", "*ALL", "MY*"},
      {"MYLIB", "Q*", "*ALL", "Q*"},
      {"MYLIB", "QRPGSRC", "A') CMD('X", "A')"},
      {"MYLIB", "QRPGSRC", "", ""},
      {"LIBRARYNAMEX", "QRPGSRC", "*ALL", "LIBRARYNAMEX"},
      {"1LIB", "QRPGSRC", "*ALL", "1LIB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library + std::string(" ") + c.file + " " + c.member);
    SearchSettings s;
    s.searchString = "it's";
    s.library = c.library;
    s.file = c.file;
    s.member = c.member;
    std::string bad;
    const std::string command = memberSearchCommand(s, "ZABC", bad);
    if (std::string(c.bad).empty() && std::string(c.member).empty()) {
      EXPECT_TRUE(command.empty());  // no member at all
      continue;
    }
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(command.empty(), !std::string(c.bad).empty());
    if (!command.empty()) {
      EXPECT_NE(command.find("STRING('it''s')"), std::string::npos) << command;
    }
  }
  SearchSettings s;
  s.searchString = "ab'c";
  s.file = "QRPGSRC";
  s.matchCase = 1;
  std::string bad;
  EXPECT_EQ(memberSearchCommand(s, "ZMEMBER1", bad),
            "FNDSTRWBX STRING('ab''c') FILE(*LIBL/QRPGSRC) MBR(*ALL) OPTION(*NONE) CASE(*MATCH) "
            "PRTRCDS(*ALL *CHAR) PARM(*EVENTF) EVTMBR(ZMEMBER1)");
  s.project = "PRJ1";
  s.group = "DEV";
  s.parts = "PGM1 RPGLE ORD* *ALL extra";
  s.columnOption = 3;
  s.fromColumn = 12;
  EXPECT_EQ(partSearchCommand(s, "ZMEMBER1", bad),
            "FNDSTRPART STRING('ab''c') PRJ(PRJ1) GRP(DEV) PART( ('PGM1' 'RPGLE') ('ORD*' '*ALL') ) SCAN(*YES) "
            "OPTION(*NONE) COL(12 *RCDLEN) CASE(*MATCH) PRTRCDS(*ALL *CHAR) PARM(*EVENTF) EVTMBR(ZMEMBER1)");
  s.group = "DEV GRP";
  EXPECT_EQ(partSearchCommand(s, "ZMEMBER1", bad), "");
  EXPECT_EQ(bad, "DEV GRP");
}

TEST_F(ListTest, AHostSearchDoublesOnceReportsAFailureAndReadsItsOwnMember) {
  RecordingHost host;
  setListHostLink(&host);
  ASSERT_EQ(QuilletEntry("SHOWFIND it's /SRV sys1 /LIB MYLIB /F QRPGSRC PGM1 PGM2"), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_NE(host.commands[0].find("STRING('it''s') FILE(MYLIB/QRPGSRC) MBR(PGM1 PGM2)"), std::string::npos)
      << host.commands[0];
  // Run again with the same settings: the string is still doubled once.
  w->startSearch();
  ASSERT_EQ(host.commands.size(), 2u);
  EXPECT_NE(host.commands[1].find("STRING('it''s')"), std::string::npos) << host.commands[1];
  EXPECT_EQ(w->search.searchString.str(), "it's");
  // Each run asked for the events member its command named, and no two alike.
  ASSERT_EQ(host.asked.size(), 2u);
  EXPECT_NE(host.asked[0], host.asked[1]);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string member = host.asked[i].substr(host.asked[i].find('(') + 1);
    EXPECT_NE(host.commands[i].find("EVTMBR(" + member), std::string::npos);
  }

  // A command the host refuses is a failure, not "nothing found".
  host.executeAnswer = 576;
  boxes.clear();
  w->startSearch();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("576"), std::string::npos) << boxes[0];
  EXPECT_EQ(host.asked.size(), 2u);

  // A name that is no host name goes nowhere.
  w->search.library = "MYLIB) CMD(DLTLIB";
  host.executeAnswer = 0;
  boxes.clear();
  w->startSearch();
  EXPECT_EQ(host.commands.size(), 3u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("MYLIB) CMD(DLTLIB"), std::string::npos) << boxes[0];
  setListHostLink(nullptr);
}
