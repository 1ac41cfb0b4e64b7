// Searches on a host go out as host commands: every name is checked as a
// host name first, the search string is doubled once, a failed command is
// reported as a failure; a search deletes the events member of the one
// before it and holds the host's member from then until the list has read it.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>

#include "platform/classlib/gui/iheadless.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

// A host that records the commands and answers as told: an events member
// is there while `member` holds its qualified name.
struct RecordingHost : ListWindow::HostLink {
  std::vector<std::string> commands;
  std::vector<std::string> asked;
  std::vector<std::string> steps;  // "info", "delete NAME", "run"
  std::string member;
  int executeAnswer = 0;
  int deleteAnswer = 0;
  std::function<void()> duringRun;
  int hostIsReachable(const IString&) override { return 1; }
  int getFile(const IString&, const IString&, const IString&) override { return 1; }
  int getFileInfo(const IString&, const IString& file, char* answer, unsigned short size) override {
    asked.push_back(file.str());
    steps.push_back("info");
    std::snprintf(answer, size, "%s", member.c_str());
    return member.empty() ? 295 : 0;
  }
  int execute(const IString&, const IString& command, unsigned long) override {
    commands.push_back(command.str());
    steps.push_back("run");
    // Once: what runs is free to start a search again.
    if (std::function<void()> run = std::exchange(duringRun, nullptr)) run();
    return executeAnswer;
  }
  int deleteFile(const IString&, const IString& file) override {
    steps.push_back("delete " + file.str());
    if (deleteAnswer == 0 && file.str() == member) member.clear();
    return deleteAnswer;
  }
  IString defaultHost() override { return "SYS1"; }
  // The search dialog lists the hosts: none, so that no test starts the
  // host daemon.
  std::vector<std::string> hostNames() override { return {}; }
  bool changeManagementActive() override { return false; }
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
      {"MY*", "Q*", "*ALL", ""},
      {"*ALL", "QRPGSRC", "PGM*", ""},
      {"*usrlibl", "*ALL", "*ALL", ""},
      {"*ALLUSR", "QRPGSRC", "*ALL", ""},
      {"MY**", "QRPGSRC", "*ALL", "MY**"},
      {"*", "QRPGSRC", "*ALL", "*"},
      {"MY*LIB", "QRPGSRC", "*ALL", "MY*LIB"},
      {"*NONE", "QRPGSRC", "*ALL", "*NONE"},
      {"MYLIB", "*LIBL", "*ALL", "*LIBL"},
      {"MYLIB", "Q* MBR(X", "*ALL", "Q* MBR(X"},
      {"MYLIB", "QRPGSRC", "*CURLIB", "*CURLIB"},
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
    const std::string command = memberSearchCommand(s, bad);
    if (std::string(c.bad).empty() && std::string(c.member).empty()) {
      EXPECT_TRUE(command.empty());  // no member at all
      continue;
    }
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(command.empty(), !std::string(c.bad).empty());
    if (!command.empty()) {
      EXPECT_NE(command.find("STRING('it''s')"), std::string::npos) << command;
      // The names stand in the command as typed, in capitals.
      EXPECT_NE(command.find(" FILE(" + editor::upper(c.library) + "/" + editor::upper(c.file) + ") MBR(" + editor::upper(c.member) + ") "),
                std::string::npos)
          << command;
    }
  }
  SearchSettings s;
  s.searchString = "ab'c";
  s.file = "QRPGSRC";
  s.matchCase = 1;
  std::string bad;
  EXPECT_EQ(memberSearchCommand(s, bad),
            "FNDSTRWBX STRING('ab''c') FILE(*LIBL/QRPGSRC) MBR(*ALL) OPTION(*NONE) CASE(*MATCH) "
            "PRTRCDS(*ALL *CHAR) PARM(*EVENTF)");
  s.project = "PRJ1";
  s.group = "DEV";
  s.parts = "PGM1 RPGLE ORD* *ALL extra";
  s.columnOption = 3;
  s.fromColumn = 12;
  EXPECT_EQ(partSearchCommand(s, bad),
            "FNDSTRPART STRING('ab''c') PRJ(PRJ1) GRP(DEV) PART( ('PGM1' 'RPGLE') ('ORD*' '*ALL') ) SCAN(*YES) "
            "OPTION(*NONE) COL(12 *RCDLEN) CASE(*MATCH) PRTRCDS(*ALL *CHAR) PARM(*EVENTF)");
  s.group = "DEV GRP";
  EXPECT_EQ(partSearchCommand(s, bad), "");
  EXPECT_EQ(bad, "DEV GRP");
  // Generic project and group names go through.
  s.project = "PRJ*";
  s.group = "dev*";
  EXPECT_NE(partSearchCommand(s, bad).find(" PRJ(PRJ*) GRP(DEV*) "), std::string::npos);
}

TEST_F(ListTest, AHostSearchDoublesOnceReportsAFailureAndDeletesTheMemberBeforeItRuns) {
  RecordingHost host;
  setListHostLink(&host);
  ASSERT_EQ(QuilletEntry("SHOWFIND it's /SRV sys1 /LIB MYLIB /F QRPGSRC PGM1 PGM2"), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_NE(host.commands[0].find("STRING('it''s') FILE(MYLIB/QRPGSRC) MBR(PGM1 PGM2)"), std::string::npos)
      << host.commands[0];
  // No events file (no hits): the emptied list is still titled by the search.
  EXPECT_EQ(w->searchTitlePart().str(), "it's");
  // Run again with the same settings: the string is still doubled once.
  w->startSearch();
  ASSERT_EQ(host.commands.size(), 2u);
  EXPECT_NE(host.commands[1].find("STRING('it''s')"), std::string::npos) << host.commands[1];
  EXPECT_EQ(w->search.searchString.str(), "it's");
  // Each run asked for the host's events member before and after it ran.
  EXPECT_EQ(host.asked, std::vector<std::string>(4, "*CURLIB/ZOLEVENT(ZOLEVENT)"));
  EXPECT_EQ(host.steps, (std::vector<std::string>{"info", "run", "info", "info", "run", "info"}));
  // An earlier run's member goes before the command is sent.
  host.member = "QGPL/ZOLEVENT(ZOLEVENT)";
  host.steps.clear();
  w->startSearch();
  EXPECT_EQ(host.steps, (std::vector<std::string>{"info", "delete QGPL/ZOLEVENT(ZOLEVENT)", "run", "info"}));
  ASSERT_EQ(host.commands.size(), 3u);
  // An earlier member that cannot be deleted keeps the search from running.
  host.member = "QGPL/ZOLEVENT(ZOLEVENT)";
  host.deleteAnswer = 576;
  host.steps.clear();
  w->startSearch();
  EXPECT_EQ(host.steps, (std::vector<std::string>{"info", "delete QGPL/ZOLEVENT(ZOLEVENT)"}));
  EXPECT_EQ(host.commands.size(), 3u);
  EXPECT_EQ(w->infoArea()->inactiveText().str(), "The events file could not be deleted.");
  host.member.clear();
  host.deleteAnswer = 0;

  // A command the host refuses is a failure, not "nothing found".
  host.executeAnswer = 576;
  boxes.clear();
  w->startSearch();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("576"), std::string::npos) << boxes[0];
  EXPECT_EQ(host.asked.size(), 8u);

  // A name that is no host name goes nowhere.
  w->search.library = "MYLIB) CMD(DLTLIB";
  host.executeAnswer = 0;
  boxes.clear();
  w->startSearch();
  EXPECT_EQ(host.commands.size(), 4u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("MYLIB) CMD(DLTLIB"), std::string::npos) << boxes[0];
  setListHostLink(nullptr);
}

// A second list of the account that searches the same host while a search
// runs there is told so and sends nothing: both would write the one events
// member. Once the first list has read its hits, a search runs again.
TEST_F(ListTest, ASecondHostSearchWhileOneRunsIsToldAndSendsNothing) {
  RecordingHost host;
  setListHostLink(&host);
  ASSERT_EQ(QuilletEntry("SHOWFIND"), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  ListWindow second(nullptr, nullptr, searchResults);
  ASSERT_EQ(readSearchOptions(w, "/SRV sys1 /LIB MYLIB /F QRPGSRC needle *ALL"), 3);
  second.search = w->search;
  std::atomic<bool> running{false}, released{false};
  auto waitFor = [](std::atomic<bool>& flag) {
    for (int i = 0; i < 5000 && !flag; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  host.duringRun = [&] {
    running = true;
    waitFor(released);
  };
  bool nested = false;
  std::size_t sentMeanwhile = 0;
  // The second search starts while the first one's progress window shows.
  setModalAnswer([&](IFrameWindow& f) {
    if (!dynamic_cast<ProgressIndicator*>(&f)) {
      f.close();
      return;
    }
    if (nested) return;
    nested = true;
    waitFor(running);
    second.startSearch();
    sentMeanwhile = host.commands.size();
    released = true;
  });
  w->startSearch();
  EXPECT_TRUE(nested);
  EXPECT_EQ(sentMeanwhile, 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "A search on SYS1 is already running; try again when it has ended.");
  boxes.clear();
  second.startSearch();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(host.commands.size(), 2u);
  setListHostLink(nullptr);
}

TEST_F(ListTest, TheSearchOptionStringFillsTheSettings) {
  struct Case {
    const char* options;
    int outcome;
    const char* server;
    const char* searchString;
    const char* names;  // files, members or parts, as the kind keeps them
    short columnOption;
    int column;  // start (range) or from column
  };
  const Case cases[] = {
      {"/SRV hosta /LIB mylib /F qrpglesrc PGM0 PGM1 PGM2", 3, "HOSTA", "PGM0", "PGM1 PGM2 ", 1, 1},
      {"/SRV hosta /LIB mylib /F qrpglesrc /P PGM0 PGM1 PGM2", 2, "HOSTA", "PGM0", "PGM1 PGM2 ", 1, 1},
      {"needle", 2, "LOCAL", "needle", "*", 1, 1},
      {"needle-h /I /home/u/src/*.rpgle", 3, "LOCAL", "needle-h", "*.rpgle ", 1, 1},
      {"needle -filter=/home/u/src/*.rpgle", 3, "LOCAL", "needle", "*.rpgle ", 1, 1},
      {"needle /I \"/home/u/my src/a b.txt\"", 3, "LOCAL", "needle", "\"a b.txt\" ", 1, 1},
      {"/COL 5 ABC", 2, "LOCAL", "ABC", "*", 3, 5},
      {"/COL 3 10 abc d*", 3, "LOCAL", "abc", "d* ", 2, 3},
      {"/SRV sys1/plx /PRJ P1 /GRP G1 x A T1 B", 3, "SYS1/PLX", "x", "A T1 B  *ALL", 1, 1},
      {"/SRV sys1/plx /PRJ P1 x A T1", 2, "SYS1/PLX", "x", "A T1 ", 1, 1},
  };
  ASSERT_EQ(QuilletEntry("SHOWFIND"), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    w->search = SearchSettings{};
    EXPECT_EQ(readSearchOptions(w, c.options), c.outcome);
    const SearchSettings& s = w->search;
    EXPECT_EQ(s.serverName.str(), c.server);
    EXPECT_EQ(s.searchString.str(), c.searchString);
    const std::string server = c.server;
    const IString& names = server == "LOCAL" ? s.localFiles : server.find("/PLX") != std::string::npos ? s.parts : s.member;
    EXPECT_EQ(names.str(), c.names);
    EXPECT_EQ(s.columnOption, c.columnOption);
    EXPECT_EQ(c.columnOption == 2 ? s.startColumn : s.fromColumn, c.column);
  }
  // A filter with a path gives the directory (up to its last "/"); an
  // events file given as a path is taken as it stands.
  w->search = SearchSettings{};
  ASSERT_EQ(readSearchOptions(w, "/EF /tmp/x/HITS.EVT needle /I /home/u/src/*.c"), 3);
  EXPECT_EQ(w->search.localDirectory.str(), "/home/u/src/");
  EXPECT_EQ(w->search.localEventsFile.str(), "/tmp/x/HITS.EVT");
  w->search = SearchSettings{};
  ASSERT_EQ(readSearchOptions(w, "/SRV h /LIB mylib /F qrpglesrc x M1"), 3);
  EXPECT_EQ(w->search.library.str(), "mylib");
  EXPECT_EQ(w->search.file.str(), "qrpglesrc");
}

TEST_F(ListTest, ALocalSearchListsItsHitsBehindTheProgressWindowAndAStopLoadsNothing) {
  const std::filesystem::path src = dirs.path() / "src";
  std::filesystem::create_directories(src / "sub");
  std::ofstream(src / "a.txt") << "one needle\nnothing\nNEEDLE again\n";
  std::ofstream(src / "b.txt") << "no hit here\n";
  std::ofstream(src / "sub" / "c.txt") << "needle below\n";
  std::ofstream(src / "d.dat") << "needle in another kind\n";
  const std::string events = (dirs.path() / "HITS.EVT").string();
  ASSERT_EQ(QuilletEntry(("SHOWFIND needle /EF " + events + " /I " + (src / "*.txt").string()).c_str()), 0);
  ListWindow* w = listWindowSlot(searchResults);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(rows(searchResults), (std::vector<std::string>{(src / "a.txt").string(), "  one needle",
                                                           "  NEEDLE again"}));
  EXPECT_TRUE(std::filesystem::exists(events));

  // With subdirectories and case matched.
  ASSERT_EQ(QuilletEntry(("SHOWFIND needle /A /S /EF " + events + " /I " + (src / "*.txt").string()).c_str()), 0);
  EXPECT_EQ(rows(searchResults), (std::vector<std::string>{(src / "a.txt").string(), "  one needle",
                                                           (src / "sub" / "c.txt").string(), "  needle below"}));

  // Stop pressed in the progress window: the list is left as it was.
  int shown = 0;
  setModalAnswer([&](IFrameWindow& f) {
    if (dynamic_cast<ErrorListDialog*>(&f)) {
      f.close();
      return;
    }
    ++shown;
    if (auto* b = dynamic_cast<IPushButton*>(f.windowWithId(ProgressIndicator::stopButtonId))) b->click();
  });
  ASSERT_EQ(QuilletEntry(("SHOWFIND other /EF " + events + " /I " + (src / "*.dat").string()).c_str()), 0);
  EXPECT_LE(shown, 1);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(rows(searchResults).size(), 4u);

  // A stop that comes after the hits were written, while they wait to be
  // loaded, still ends the run with nothing to load.
  w->stopRequested = 0;
  w->resultsReady = 0;
  std::atomic<int> found{-1};
  std::thread run([&] { found = w->runLocalSearch(); });
  while (!w->resultsReady && found < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  w->stopRequested = 1;
  run.join();
  EXPECT_EQ(w->resultsReady, 1);
  EXPECT_EQ(found, 0);
}
