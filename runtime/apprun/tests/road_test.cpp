// The road of a generated application: the staged stand-in program started
// under a component's name in a fresh account, its component's definitions,
// action subroutines and language library beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::expectLooks;
using testsupport::Look;

namespace {

class Road : public ::testing::Test {
protected:
  // ORDERS -> apprunner, libORDERS.so -> the stand-in language library.
  void SetUp() override {
    fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program_);
    fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account_.work() / "libORDERS.so");
  }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(account_.work() / name, std::ios::binary) << content;
  }
  testsupport::ScriptRun run(std::vector<std::string> arguments = {}) {
    auto start = account_.start(program_.string(), std::move(arguments));
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, "");
  }
  // The program driven by a UI script, with room for its help windows.
  testsupport::ScriptRun runScript(const std::string& script) {
    auto start = account_.start(program_.string());
    start.timeoutSeconds = 90;
    return testsupport::runScript(start, script);
  }
  // The program becomes the fixtures' component `name` in place of ORDERS:
  // NAME -> apprunner, libNAME.so -> the language library, and the files
  // of the component (its definitions and subroutines, and `more`) beside.
  void useComponent(const std::string& name, std::vector<std::string> files = {".DUV", ".act"}) {
    fs::remove(program_);
    fs::remove(account_.work() / "libORDERS.so");
    program_ = account_.work() / name;
    fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program_);
    fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account_.work() / ("lib" + name + ".so"));
    for (const std::string& extension : files)
      fs::copy_file(fs::path(FIXTURES) / (name + extension), account_.work() / (name + extension));
  }
  // The resource script NAME.rc beside the program (the fixtures' when
  // there is none) compiled by the staged compiler into the component's
  // resource library NAME.res there.
  void compileResources(const std::string& name) {
    if (!fs::exists(account_.work() / (name + ".rc")))
      fs::copy_file(fs::path(FIXTURES) / (name + ".rc"), account_.work() / (name + ".rc"));
    auto start = account_.start((fs::path(STAGE_DIR) / "bin" / "rescomp").string(),
                                {(account_.work() / (name + ".rc")).string(), "-o",
                                 (account_.work() / (name + ".res")).string()});
    const auto r = testsupport::runScript(start, "");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // The fixtures' definitions of the component `name` with the text `from`
  // changed to `to`, beside the program.
  void writeChangedDefinitions(const std::string& name, const std::string& from, const std::string& to) {
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / (name + ".DUV"));
    const std::size_t at = definitions.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    definitions.replace(at, from.size(), to);
    write(name + ".DUV", definitions);
  }
  // Runs the program with the events script and, when a shot is named, a
  // picture of the window part `window` at the end.
  testsupport::ScriptRun runEvents(const std::string& events, const fs::path& shot = {},
                                   const std::string& window = "MAIN", int timeoutSeconds = 60) {
    write("events", events);
    std::vector<std::string> arguments = {"--events", (account_.work() / "events").string()};
    if (!shot.empty()) arguments.insert(arguments.end(), {"--shot", window, shot.string()});
    auto start = account_.start(program_.string(), arguments);
    start.timeoutSeconds = timeoutSeconds;
    return testsupport::runScript(start, "");
  }

  // The subroutines of the subfile window: FILLSR runs `fill`, the others
  // do nothing.
  void writeSubfileFill(const std::string& fill) {
    std::string actions = "     D Value           S            256A\n     C     FILLSR        BEGACT\n" + fill +
                          "     C                   ENDACT\n";
    for (const char* name : {"READSR", "SORTSR", "DROPSR", "SFLCHG"})
      actions += std::string("     C     ") + name + std::string(14 - std::strlen(name), ' ') +
                 "BEGACT\n     C                   ENDACT\n";
    write("SFLORDERS.act", actions);
  }

  testsupport::FreshAccount account_{"road"};
  fs::path program_ = account_.work() / "ORDERS";
};

}  // namespace

TEST_F(Road, MissingDefinitionsEndWithTheCallAndItsCode) {
  const auto r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "apprunner: VuvRtOpenComponent: 24\n");
  write("ORDERS.DUV", "ObjectDefinitionExecutable\nPartDefinitions\nKAPESFrameWindow x 1 0 0\nMAIN MAIN");
  const auto bad = run();  // the last line has no line feed
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "apprunner: VuvRtOpenComponent: 35\n");
}

TEST_F(Road, ComponentWithoutPartsOpensAndCloses) {
  write("ORDERS.DUV", "ObjectDefinitionExecutable\nNoMessageID\nPartDefinitions\n");
  write("events", "wait 10\n");
  const auto r = run({"--events", (account_.work() / "events").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(Road, FrameWithPartsRunsItsSubroutines) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  write("events", "text NAME Smith\nclick OK\n");
  const fs::path shot = account_.work() / "main.png";
  const auto r = run({"--events", (account_.work() / "events").string(), "--shot", "MAIN", shot.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "EVENT NAME CREATE\nEVENT CITY CREATE\nEVENT OK CREATE\nEVENT LABEL CREATE\nEVENT MAIN CREATE\n"
            "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nVALUE NAME TEXT 'S'\n"
            "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nVALUE NAME TEXT 'Sm'\n"
            "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nVALUE NAME TEXT 'Smi'\n"
            "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nVALUE NAME TEXT 'Smit'\n"
            "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nVALUE NAME TEXT 'Smith'\n"
            "EVENT NAME GOTFOCUS\nEVENT OK PRESS\nVALUE CITY TEXT 'Springfield'\n'NAME' SETATR 'PARTTYPE' 'X': 38\n'NAME' SETATR 'BACKCOLOR' 99: 39\n"
            "pressed\n"
            "EVENT NAME DESTROY\nEVENT CITY DESTROY\nEVENT OK DESTROY\nEVENT LABEL DESTROY\nEVENT MAIN DESTROY\n");
  // The log beside the program holds what the subroutines logged.
  const std::string log = testsupport::readFile(account_.work() / "ORDERS.log");
  EXPECT_NE(log.find(" pressed\n"), std::string::npos) << log;
  // The label the subroutine set, the typed name, the city, the button's
  // text; nothing right of the fields' texts or below the label.
  expectLooks(shot, {{5, 50, 40, 14, Look::ink}, {102, 50, 40, 14, Look::ink}, {102, 92, 80, 14, Look::ink},
                     {130, 133, 30, 12, Look::ink}, {200, 90, 90, 14, Look::noInk}, {5, 100, 80, 60, Look::noInk}},
              320, 166);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-main.png");
}

// A subroutine opening a component whose name begins with "." (cut to
// nothing: its language library loads nothing and no definitions ".DUV"
// are there) is told 24 and the application runs on to its end.
TEST_F(Road, ACallOfANameBeginningWithADotIsAnsweredAndTheRunGoesOn) {
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.DUV", account_.work() / "ORDERS.DUV");
  write("ORDERS.act",
        "     C     OKPRESS       BEGACT\n"
        "     C                   CALL      '.SUB'\n"
        "     C     'after'       DSPLY     *EXT\n"
        "     C                   ENDACT\n");
  const auto r = runEvents("click OK\nclick OK\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "EVENT NAME CREATE\nEVENT CITY CREATE\nEVENT OK CREATE\nEVENT LABEL CREATE\nEVENT MAIN CREATE\n"
            "EVENT OK PRESS\nCALL '.SUB': 24\nafter\nEVENT NAME GOTFOCUS\nEVENT OK PRESS\nCALL '.SUB': 24\nafter\n"
            "EVENT NAME DESTROY\nEVENT CITY DESTROY\nEVENT OK DESTROY\nEVENT LABEL DESTROY\nEVENT MAIN DESTROY\n");
}

// With a "kaperun.log" in the working folder the run traces every entry of
// the language library: start and end in seconds since the process started
// (the second of wall time the script waits counts, as processor time
// would not), their difference, and for a subroutine its name.
TEST_F(Road, TheLanguageTraceTellsSecondsSinceTheProcessStarted) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  write("kaperun.log", "an earlier run\n");
  write("events", "wait 1200\nclick OK\n");
  const auto r = run({"--events", (account_.work() / "events").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream trace(testsupport::readFile(account_.work() / "kaperun.log"));
  std::string line;
  ASSERT_TRUE(std::getline(trace, line));
  EXPECT_EQ(line, "Language DLL Function Timing Trace in seconds");
  ASSERT_TRUE(std::getline(trace, line));
  EXPECT_EQ(line, std::string(45, '-'));
  std::vector<std::string> labels;
  double last = 0, action = -1;
  while (std::getline(trace, line)) {
    SCOPED_TRACE(line);
    ASSERT_EQ(line.rfind("ORDERS ", 0), 0u);
    const std::string label = line.substr(6, 25);
    labels.push_back(label);
    double start = 0, end = 0, took = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + 31, " %lf - %lf = %lf", &start, &end, &took), 3);
    EXPECT_GE(start, last);
    EXPECT_GE(end, start);
    EXPECT_NEAR(took, end - start, 0.0015);
    EXPECT_LT(end, r.seconds + 1);
    last = start;
    if (label == " ProcessActionSubroutine ") {
      action = start;
      char subroutine[64] = "";
      EXPECT_EQ(std::sscanf(line.c_str() + 31, " %*f - %*f = %*f %63s", subroutine), 1);
      EXPECT_STRNE(subroutine, "");
    }
  }
  EXPECT_EQ(labels.front(), " InitializeComponent     ");
  EXPECT_EQ(labels.back(), " TerminatingComponent    ");
  EXPECT_GE(action, 1.2) << "the wait before the click is part of the time";
}

// The shot is refused before anything is written when its file is one the
// run reads, by any name or link, or is read-only; every file stays as it was.
TEST_F(Road, AShotNeverWritesOverAFileTheRunReads) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  write("kapnctrl.tbl", "KAPESFrameWindow partrun CPP\n");
  write("events", "wait 1\n");
  fs::create_symlink("ORDERS.act", account_.work() / "linked.png");
  fs::create_hard_link(account_.work() / "ORDERS.DUV", account_.work() / "hard.png");
  write("ro.png", "earlier");
  fs::permissions(account_.work() / "ro.png", fs::perms::owner_read | fs::perms::group_read);
  const auto before = [&] {
    std::vector<std::string> bytes;
    for (const char* file : {"ORDERS.DUV", "ORDERS.act", "kapnctrl.tbl", "events", "ro.png"})
      bytes.push_back(testsupport::readFile(account_.work() / file));
    bytes.push_back(testsupport::readFile(fs::path(STAGE_DIR) / "bin" / "apprunner"));
    bytes.push_back(testsupport::readFile(fs::path(STAGE_DIR) / "lib" / "libguilang.so"));
    return bytes;
  };
  const auto kept = before();
  const struct {
    const char* shot;
    const char* said;
  } cases[] = {
      {"ORDERS.DUV", "/ORDERS.DUV); no picture"}, {"ORDERS.act", "/ORDERS.act); no picture"},
      {"events", "/events); no picture"},         {"kapnctrl.tbl", "/kapnctrl.tbl); no picture"},
      {"linked.png", "/ORDERS.act); no picture"}, {"hard.png", "/ORDERS.DUV); no picture"},
      {"ORDERS", "a file the run reads (the program)"},    {"libORDERS.so", "/libORDERS.so); no picture"},
      {"ro.png", "ro.png is read-only"},
  };
  for (const auto& c : cases) {
    const auto r = run({"--events", (account_.work() / "events").string(), "--shot", "MAIN",
                        (account_.work() / c.shot).string()});
    EXPECT_EQ(r.status, 2) << c.shot << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.shot << "\n" << r.err;
    EXPECT_NE(r.err.find("no picture is written"), std::string::npos) << r.err;
  }
  EXPECT_EQ(before(), kept);
}

// A shot that cannot be written (the disk is full) fails the run and keeps
// the earlier picture whole.
TEST_F(Road, AShotThatCannotBeWrittenKeepsTheEarlierFile) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  const fs::path small = account_.work() / "small";
  fs::create_directory(small);
  const int rc = testsupport::inSmallFileSystem(small, 64, [&] {
    write("small/main.png", "earlier");
    if (!testsupport::fillFileSystem(small)) return 10;
    const auto r = run({"--shot", "MAIN", (small / "main.png").string()});
    std::ofstream(account_.work() / "report") << r.status << "\n"
                                               << testsupport::readFile(small / "main.png") << "\n" << r.err;
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  ASSERT_EQ(rc, 0);
  const std::string report = testsupport::readFile(account_.work() / "report");
  EXPECT_EQ(report.substr(0, 10), "1\nearlier\n") << report;
  EXPECT_NE(report.find("cannot write " + (small / "main.png").string() + ": No space left on device"),
            std::string::npos)
      << report;
}

// A subroutine that ends the application (or closes the last component)
// takes the window away before the script's end: the shot is the window as
// it was just before the close, with what the script typed and the
// subroutine set; lines after the close are not played, and a shot of a
// window that was not open then is refused.
TEST_F(Road, TheShotAfterASubroutineEndedTheApplicationIsTheWindowBeforeItsClose) {
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.DUV", account_.work() / "ORDERS.DUV");
  const char* const ends[] = {
      "     C                   SETON                                        LR\n",
      "     C                   EVAL      *INLR = *ON\n",
      "     C                   RETURN\n",
  };
  for (const char* end : ends) {
    SCOPED_TRACE(end);
    write("ORDERS.act", std::string("     C     OKPRESS       BEGACT\n"
                                    "     C     'CITY'        SETATR    'TEXT'        'Springfield'\n") +
                            end + "     C                   ENDACT\n");
    const fs::path shot = account_.work() / "ended.png";
    fs::remove(shot);
    const auto r = runEvents("text NAME Smith\nclick OK\n", shot);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("EVENT OK PRESS\nEVENT NAME DESTROY\n"), std::string::npos) << r.out;
    // The typed name, the city the subroutine set, the button's text.
    expectLooks(shot, {{102, 50, 40, 14, Look::ink}, {102, 92, 80, 14, Look::ink}, {130, 133, 30, 12, Look::ink},
                       {200, 90, 90, 14, Look::noInk}},
                320, 166);
  }
  testsupport::keepPicture(account_.work() / "ended.png", fs::read_symlink("/proc/self/exe").parent_path(),
                           "apprun-road-ended.png");
  const auto later = runEvents("click OK\n# nothing more\ntext NAME Smith\nclick OK\n", account_.work() / "later.png");
  EXPECT_EQ(later.status, 1);
  EXPECT_EQ(later.err, "apprunner: " + (account_.work() / "events").string() +
                           ":3: the component has closed; not played: text NAME Smith\n");
  EXPECT_TRUE(fs::exists(account_.work() / "later.png"));
  const auto none = runEvents("click OK\n", account_.work() / "none.png", "NOPE");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "apprunner: no window NOPE was open when the component closed; no picture is written\n");
  EXPECT_FALSE(fs::exists(account_.work() / "none.png"));
}

// The numbers of the script's actions are whole numbers: any other word is
// an error naming the script's line, and the action is not played; so is a
// key of no known name.
TEST_F(Road, ABadNumberInTheScriptIsAnErrorNamingItsLine) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  const char* lines[] = {"wait 1e9", "wait -1", "wait 10x", "wait", "select NAME -1", "slide NAME 1.5",
                         "cell NAME 1 x", "choose NAME 2x", "wait 99999999999999999999"};
  std::string script, expected;
  int number = 0;
  for (const char* line : lines) {
    script += std::string(line) + "\n";
    std::string word = line;
    word = word.substr(word.rfind(' ') + 1);
    if (word == "wait") word.clear();
    expected += "apprunner: " + (account_.work() / "events").string() + ":" + std::to_string(++number) + ": \"" +
                word + "\" is not a number from 0 to 4294967295: " + line + "\n";
  }
  // A key of no known name is not pressed either.
  expected += "apprunner: " + (account_.work() / "events").string() + ":" + std::to_string(++number) +
              ": cannot play: key NAME NOSUCH\n";
  write("events", script + "key NAME NOSUCH\nwait 20\n");
  const auto r = run({"--events", (account_.work() / "events").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, expected);
  EXPECT_EQ(r.out.find("KEYPRESS"), std::string::npos) << r.out;
}

// A part class registered for the outside part interface (served by its
// stand-in as the push button its interface text names) is made, shown and
// routes its events like a built-in one.
TEST_F(Road, APartOfTheInterfaceKindIsMadeThroughThePartInterface) {
  std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "ORDERS.DUV");
  definitions.replace(definitions.find("KAPESPushButton x 4"), 15, "OrderButton");
  write("ORDERS.DUV", definitions);
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.act", account_.work() / "ORDERS.act");
  write("kapnctrl.tbl", "OrderButton buttonlib QPX x PushButton\n");
  write("events", "click OK\n");
  const auto r = run({"--events", (account_.work() / "events").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("EVENT OK CREATE\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EVENT OK PRESS\nVALUE CITY TEXT 'Springfield'\n"), std::string::npos) << r.out;
  // Without the interface text there is no class to serve it as.
  write("kapnctrl.tbl", "OrderButton buttonlib QPX\n");
  const auto refused = run({"--events", (account_.work() / "events").string()});
  EXPECT_EQ(refused.status, 1) << refused.out;
}

TEST_F(Road, SecondProgramPokesAndReadsParts) {
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  write("events", "wait 10000\n");
  auto start = account_.start(program_.string(), {"--events", (account_.work() / "events").string()});
  testsupport::Background app(start, "app");
  ASSERT_TRUE(app.waitForOutput("EVENT MAIN CREATE", 30)) << app.output();
  auto peer = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"ORDERS.exe", "ORDERS|ORDERS"});
    auto s = account_.start(EXCHANGEPEER, std::move(args));
    return testsupport::runScript(s, "").out;
  };
  EXPECT_EQ(peer({"MAIN|NAME", "  Jones "}), "0\n");  // the blanks around go
  EXPECT_EQ(peer({"MAIN|NAME"}), "Jones\n0\n");
  EXPECT_EQ(peer({"MAIN|LABEL", "x"}), "2\n");  // a static text cannot be poked
  EXPECT_EQ(peer({"MAIN|LABEL"}), "Customer\n0\n");
  EXPECT_EQ(peer({"MAIN|NOSUCH"}), "2\n");
  EXPECT_EQ(peer({"NAME", "x"}), "2\n");  // an item names its window and part
  // A hot link: every change of the field reaches the watching program,
  // until it ends the link.
  auto watchStart = account_.start(EXCHANGEPEER, {"ORDERS.exe", "ORDERS|ORDERS", "MAIN|NAME", "--watch", "2"});
  testsupport::Background watcher(watchStart, "watcher");
  ASSERT_TRUE(watcher.waitForOutput("linked 0\n", 30)) << watcher.output();
  EXPECT_EQ(peer({"MAIN|NAME", "Smith"}), "0\n");
  EXPECT_EQ(peer({"MAIN|CITY", "Boston"}), "0\n");  // not linked: not sent
  EXPECT_EQ(peer({"MAIN|NAME", "Miller"}), "0\n");
  EXPECT_TRUE(watcher.waitForOutput("ended 0\n", 30)) << watcher.output();
  EXPECT_NE(watcher.output().find("linked 0\nSmith\nMiller\nended 0\n"), std::string::npos) << watcher.output();
  EXPECT_EQ(peer({"MAIN|NAME", "Jones"}), "0\n");  // after the end: nothing more
  watcher.stop();
  app.stop();
  EXPECT_TRUE(app.output().find("EVENT NAME CHANGE\nVALUE NAME TEXT 'Jones'") != std::string::npos) << app.output();
}

// The second program reads what each part offers its links: a slider's,
// spin button's and list box's value, nothing from a list without a
// selection; a poked number may have blanks around; a hot link on the
// slider tells each new value.
TEST_F(Road, SecondProgramReadsAndLinksSlidersAndLists) {
  useComponent("VALUES");
  write("events", "wait 10000\n");
  auto start = account_.start(program_.string(), {"--events", (account_.work() / "events").string()});
  testsupport::Background app(start, "app");
  ASSERT_TRUE(app.waitForOutput("EVENT MAIN CREATE", 30)) << app.output();
  auto peer = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"VALUES.exe", "VALUES|VALUES"});
    auto s = account_.start(EXCHANGEPEER, std::move(args));
    return testsupport::runScript(s, "").out;
  };
  EXPECT_EQ(peer({"MAIN|LEVEL", " 40 "}), "0\n");
  EXPECT_EQ(peer({"MAIN|LEVEL"}), "40\n0\n");
  EXPECT_EQ(peer({"MAIN|COPIES"}), "0\n0\n");
  EXPECT_EQ(peer({"MAIN|CITIES"}), "2\n");  // nothing selected: nothing offered
  EXPECT_EQ(peer({"MAIN|CITIES", "Oslo"}), "2\n");  // a list box cannot be poked
  auto watchStart = account_.start(EXCHANGEPEER, {"VALUES.exe", "VALUES|VALUES", "MAIN|LEVEL", "--watch", "2"});
  testsupport::Background watcher(watchStart, "watcher");
  ASSERT_TRUE(watcher.waitForOutput("linked 0\n", 30)) << watcher.output();
  EXPECT_EQ(peer({"MAIN|LEVEL", "60"}), "0\n");
  EXPECT_EQ(peer({"MAIN|LEVEL", "80"}), "0\n");
  EXPECT_TRUE(watcher.waitForOutput("ended 0\n", 30)) << watcher.output();
  EXPECT_NE(watcher.output().find("60\n80\nended 0\n"), std::string::npos) << watcher.output();
  watcher.stop();
  app.stop();
}

// A data-entry window of check boxes, a radio button in a group box and a
// combination box: the user's clicks and choice reach the subroutines, the
// linked box follows, refused values answer 39.
TEST_F(Road, ChoicesOfADataEntryWindowReachTheSubroutines) {
  useComponent("FORM");
  const fs::path shot = account_.work() / "form.png";
  const auto r = runEvents("click AGREE\nchoose COLOR 2\nchoose COLOR 7\n", shot, "FORM");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "apprunner: " + (account_.work() / "events").string() + ":3: no item 7 to choose in COLOR\n");
  EXPECT_EQ(r.out,
            "EVENT COPY CREATE\nEVENT AGREE CREATE\nEVENT BOX CREATE\nEVENT PLAN CREATE\nEVENT COLOR CREATE\n"
            "EVENT FORM CREATE\n"
            "EVENT AGREE SELECT\nVALUE AGREE CHECKED '1'\nVALUE COPY CHECKED '1'\nVALUE AGREE CHECKEDTXT '1'\n"
            "'AGREE' SETATR 'CHECKED' 2: 39\n"
            "EVENT COLOR CHANGE\nEVENT COLOR SELECT\nVALUE COLOR TEXT 'Green'\nVALUE COLOR FIRSTSEL '2'\n'COLOR' SETATR 'SELECTITEM' 9: 39\n"
            "EVENT COPY DESTROY\nEVENT AGREE DESTROY\nEVENT BOX DESTROY\nEVENT PLAN DESTROY\nEVENT COLOR DESTROY\n"
            "EVENT FORM DESTROY\n");
  // Both boxes checked (the click and the linked copy), Plan A chosen,
  // "Green" in the combination box; the group box empty beside its button.
  expectLooks(shot, {{25, 26, 5, 5, Look::ink}, {195, 26, 5, 5, Look::ink}, {35, 96, 3, 3, Look::ink},
                     {24, 180, 45, 12, Look::ink}, {150, 90, 150, 40, Look::noInk}},
              360, 246);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-form.png");
}

// The form's combination box, linked to COPY, as a drop-down list and as
// a box with an entry line: the user opens it, picks an item and presses
// Enter. The subroutines read the focus and the host field's name, give the
// box a tip, repaint it and remove its link; Enter on the list fires ENTER
// and then CHANGE, in the entry line ENTER alone. The pointer over the box
// (over its entry line where it has one) shows the tip below it.
TEST_F(Road, ACombinationBoxTakesEnterAndItsProgramSetsTheCommonRows) {
  struct Case {
    const char* style;
    const char* open;   // where a click opens the list
    const char* hover;  // where the pointer rests on the box
    const char* heard;  // from the choice to the end
  };
  const Case cases[] = {
      {"131075", "100 14", "100 14",
       "EVENT COLOR SELECT\nVALUE COLOR FOCUS '1'\nVALUE COLOR IOFIELD 'TEXT'\n"
       "'COLOR' SETATR 'REMOVELINK' 'COPY': 39\n"
       "EVENT COLOR VKEYPRESS\nEVENT COLOR ENTER\nVALUE COLOR TEXT 'Blue'\nEVENT COLOR CHANGE\nVALUE COLOR FIRSTSEL '3'\n"
       "EVENT COPY DESTROY\n"},
      {"131072", "190 14", "60 14",
       "EVENT COLOR CHANGE\nVALUE COLOR FIRSTSEL '3'\nEVENT COLOR SELECT\nVALUE COLOR FOCUS '1'\n"
       "VALUE COLOR IOFIELD 'TEXT'\n'COLOR' SETATR 'REMOVELINK' 'COPY': 39\n"
       "EVENT COLOR VKEYPRESS\nEVENT COLOR ENTER\nVALUE COLOR TEXT 'Blue'\nEVENT COPY DESTROY\n"},
  };
  useComponent("FORM", {});
  write("FORM.act",
        "     D Value           S            256A\n"
        "     C     AGREESEL      BEGACT\n"
        "     C                   ENDACT\n"
        "     C     COLORSEL      BEGACT\n"
        "     C     'COLOR'       GETATR    'FOCUS'       Value\n"
        "     C     'COLOR'       GETATR    'IOFIELD'     Value\n"
        "     C     'COLOR'       SETATR    'TIPTEXT'     'Pick one'\n"
        "     C     'FORM'        SETATR    'SHOWTIPS'    1\n"
        "     C     'COLOR'       SETATR    'REPAINT'     1\n"
        "     C     'COLOR'       SETATR    'REMOVELINK'  'FORM|COPY'\n"
        "     C     'COLOR'       SETATR    'REMOVELINK'  'COPY'\n"
        "     C                   ENDACT\n"
        "     C     COLORENT      BEGACT\n"
        "     C     'COLOR'       GETATR    'TEXT'        Value\n"
        "     C                   ENDACT\n"
        "     C     COLORCHG      BEGACT\n"
        "     C     'COLOR'       GETATR    'FIRSTSEL'    Value\n"
        "     C                   ENDACT\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "FORM.DUV");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"28 0 0 131072 0 1 1 1 0 1 0 %&&% 0 1",
              std::string("28 0 0 ") + c.style + " 0 1 1 1 0 1 0 %&FORM|COPY&% 0 1"},
             {"1 SELECT 2 COLORSEL -1", "3 SELECT 2 COLORSEL -1 ENTER 2 COLORENT -1 CHANGE 2 COLORCHG -1"}}) {
      const std::size_t at = definitions.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      definitions.replace(at, from.size(), to);
    }
    write("FORM.DUV", definitions);
    const fs::path shot = account_.work() / (std::string("combo") + c.style + ".png");
    const auto r = runScript(std::string("click AT ") + c.open + " IN COLOR\nclick Blue\nkey Enter\n" +
                             "hover AT 150 14 IN COPY\nhover AT " + c.hover + " IN COLOR\nexpect Pick one\nshot " +
                             shot.string() + "\nquit\n");
    ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
    // Only the link text without a window is refused.
    std::string heard = r.out.substr(r.out.find("EVENT COLOR GOTFOCUS\n"));
    for (const char* other : {"EVENT COLOR MOUSEMOVE\n", "EVENT COLOR MOUSEENTER\n", "EVENT COLOR GOTFOCUS\n",
                              "EVENT COLOR LOSTFOCUS\n", "EVENT COLOR DROPDOWN\n"})
      for (std::size_t at = heard.find(other); at != std::string::npos; at = heard.find(other))
        heard.erase(at, std::strlen(other));
    EXPECT_EQ(heard.substr(0, std::strlen(c.heard)), c.heard) << r.out;
    // "Blue" in the box, the tip's text below it.
    expectLooks(shot, {{24, 180, 30, 12, Look::ink}, {22, 205, 50, 10, Look::ink}, {90, 205, 120, 10, Look::noInk}},
                360, 246);
    testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(),
                             std::string("apprun-road-combo") + c.style + ".png");
  }
}

// The subroutines' loops: DOW and DOU within each other, a number put in
// the texts with its zeros, ITER and LEAVE.
TEST_F(Road, SubroutinesLoopOverNumbers) {
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.DUV", account_.work() / "ORDERS.DUV");
  write("ORDERS.act",
        "     D I               S              3S 0\n"
        "     D J               S              5P 0\n"
        "     D Value           S            256A\n"
        "     C     OKPRESS       BEGACT\n"
        "     C                   EVAL      I = 0\n"
        "     C                   DOW       I < 3\n"
        "     C                   EVAL      I = I + 1\n"
        "     C                   EVAL      J = 8\n"
        "     C                   DOU       J = 10\n"
        "     C                   EVAL      J = J + 1\n"
        "     C                   EVAL      %SETATR('MAIN':'CITY':'TEXT') =\n"
        "     C                               'C' + %EDITC(I:'X') + '-' + %CHAR(J)\n"
        "     C                   ENDDO\n"
        "     C     'CITY'        GETATR    'TEXT'        Value\n"
        "     C                   ENDDO\n"
        "     C     'CITY'        SETATR    'TEXT'        ''\n"
        "     C                   DOW       %GETATR('MAIN':'CITY':'TEXT') <> ''\n"
        "     C                   ENDDO\n"
        "     C                   EVAL      J = 0\n"
        "     C                   DOW       *ON\n"
        "     C                   EVAL      J = J + 1\n"
        "     C                   IF        J = 2\n"
        "     C                   ITER\n"
        "     C                   ENDIF\n"
        "     C                   SELECT\n"
        "     C                   WHEN      J > 4\n"
        "     C                   LEAVE\n"
        "     C                   OTHER\n"
        "     C                   EVAL      Value = %CHAR(J)\n"
        "     C     Value         DSPLY     *EXT\n"
        "     C                   ENDSL\n"
        "     C                   ENDDO\n"
        "     C     'done'        DSPLY     *EXT\n"
        "     C                   ENDACT\n"
        "     C     NAMECHG       BEGACT\n"
        "     C                   ENDACT\n");
  write("events", "click OK\n");
  const auto r = run({"--events", (account_.work() / "events").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::size_t press = r.out.find("EVENT OK PRESS\n");
  ASSERT_NE(press, std::string::npos) << r.out;
  const std::string after = r.out.substr(press);
  EXPECT_EQ(after.substr(0, after.find("done\n") + 5),
            "EVENT OK PRESS\nVALUE CITY TEXT 'C001-10'\nVALUE CITY TEXT 'C002-10'\nVALUE CITY TEXT 'C003-10'\n"
            // The loop on a part's text reads it once, empty; ITER skips
            // on, LEAVE ends the loop.
            "VALUE CITY TEXT ''\n1\n3\n4\n"
            "done\n");
}

// An action subroutine reads a record of the stand-in host into an entry
// field; the record-access library asks for the sign-on, which the user
// answers in its dialog.
TEST_F(Road, SubroutineReadsAHostRecordIntoAField) {
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.DUV", account_.work() / "ORDERS.DUV");
  write("ORDERS.act",
        "     FCUSTOMER  IF   F  256        DISK    EXTFILE('APPLIB/CUSTOMER')\n"
        "     FNOSUCH    IF   F  256        DISK    EXTFILE('APPLIB/NOSUCH')\n"
        "     D Value           S            256A\n"
        "     C     OKPRESS       BEGACT\n"
        "     C     '0002'        CHAIN     CUSTOMER      Value\n"
        "     C     'CITY'        SETATR    'TEXT'        Value\n"
        "     C     'CITY'        GETATR    'TEXT'        Value\n"
        "     C     '0009'        CHAIN     CUSTOMER      Value\n"
        "     C     '0002'        CHAIN     NOSUCH        Value\n"
        "     C                   SETON                                        LR\n"
        "     C                   ENDACT\n");
  auto hostStart = account_.start(RECORDHOST, {"QUSER", "secret", "CUSTOMER", "20", "0001 Anders", "0002 Brandt"});
  testsupport::Background host(hostStart, "recordhost");
  ASSERT_TRUE(host.waitForOutput("ports ", 30)) << host.output();
  std::istringstream ports(host.output().substr(host.output().find("ports ") + 6));
  std::string ddmPort, signonPort, commandPort;
  ports >> ddmPort >> signonPort >> commandPort;
  auto start = account_.start(program_.string());
  start.environment.push_back({"OSTRIN_DDM_PORT", ddmPort});
  start.environment.push_back({"OSTRIN_SIGNON_PORT", signonPort});
  start.environment.push_back({"OSTRIN_REMOTE_COMMAND_PORT", commandPort});
  start.environment.push_back({"GUILANG_SERVER", "127.0.0.1"});
  start.environment.push_back({"OSTRIN_TCP_WAIT", "5"});
  start.timeoutSeconds = 90;
  const fs::path shot = account_.work() / "signon.png";
  const auto r = testsupport::runScript(start,
                                        "click OK\n"
                                        "expect 127.0.0.1\n"
                                        "shot " + shot.string() + "\n"
                                        "type QUSER\n"
                                        "key Tab\n"
                                        "type secret\n"
                                        "key Enter\n");
  host.stop();
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("VALUE CITY TEXT '0002 Brandt'\n"), std::string::npos) << r.out;
  // No record of that key, no such file: the host's refusal, and the field keeps its value.
  EXPECT_NE(r.out.find("'0009' CHAIN CUSTOMER Value: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("'0002' CHAIN NOSUCH Value: (open) 2\n"), std::string::npos) << r.out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-read-signon.png");
}

// A subfile of four columns driven from the subroutines: 200 records added
// in a loop, ten cells edited as the user does, the changed records read,
// the records sorted by quantity and the first five deleted; the program's
// transcript and the final records are the expected ones.
TEST_F(Road, ASubfileIsFilledEditedReadSortedAndDeletedFromTheSubroutines) {
  useComponent("SFLORDERS");

  auto record = [](int number, const std::string& name, int quantity) {
    char text[40];
    std::snprintf(text, sizeof text, "%05d%-10sOSLO    %03d", number, name.c_str(), quantity);
    return std::string(text);
  };
  std::vector<std::string> records;
  for (int i = 1; i <= 200; ++i) records.push_back(record(i, "CUST" + std::string(3 - std::to_string(i).size(), '0') +
                                                                  std::to_string(i), i));
  std::string events = "click FILL\n";
  std::string expected = "EVENT FILL PRESS\nVALUE ORDERS COUNT '200'\n";
  const int edited[] = {3, 17, 42, 58, 77, 99, 120, 150, 181, 200};
  for (int n = 0; n < 10; ++n) {
    std::string& r = records[static_cast<std::size_t>(edited[n] - 1)];
    const int column = n % 2 == 0 ? 4 : 2;
    const std::string typed = column == 4 ? std::to_string(900 + n) : "EDITED" + std::to_string(n);
    if (column == 4) r.replace(23, 3, typed);
    else r.replace(5, 10, (typed + "          ").substr(0, 10));
    events += "cell ORDERS " + std::to_string(edited[n]) + " " + std::to_string(column) + " " + typed + "\n";
    expected += "EVENT ORDERS OPENEDIT\nEVENT ORDERS CHANGE\nVALUE ORDERS EDITINDEX '" + std::to_string(edited[n]) +
                "'\nVALUE ORDERS EDITCOLUMN '" + std::to_string(column) + "'\n";
  }
  events += "click READ\nclick SORT\nclick DROP\n";
  expected += "EVENT READ PRESS\n";
  for (int number : edited) expected += "VALUE ORDERS READCHG '" + records[static_cast<std::size_t>(number - 1)] + "'\n";
  expected += "VALUE ORDERS READCHG ''\n";  // the empty text that ends the loop
  expected += "EVENT SORT PRESS\nEVENT DROP PRESS\nVALUE ORDERS COUNT '195'\n";
  std::sort(records.begin(), records.end(),
            [](const std::string& a, const std::string& b) { return a.substr(23) > b.substr(23); });
  records.erase(records.begin(), records.begin() + 5);
  for (const std::string& r : records) expected += "VALUE ORDERS READRCD '" + r + "'\n";

  const fs::path shot = account_.work() / "orders.png";
  const auto r = runEvents(events, shot, "MAIN", 120);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The transcript of the presses, the subfile's cell events and the values.
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const bool kept = line.rfind("VALUE ", 0) == 0 || line.find(" PRESS") != std::string::npos ||
                      line == "EVENT ORDERS OPENEDIT" || line == "EVENT ORDERS CHANGE";
    if (kept) transcript += line + "\n";
  }
  EXPECT_EQ(transcript, expected);
  // The column headings, the rows, the buttons' texts; nothing right of
  // the columns nor between the list and the buttons.
  expectLooks(shot, {{12, 12, 50, 12, Look::ink}, {79, 146, 50, 12, Look::ink}, {40, 414, 30, 12, Look::ink},
                     {270, 40, 300, 300, Look::noInk}, {12, 370, 500, 30, Look::noInk}},
              640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-subfile.png");
}

// A subfile heading set by the program is shown through the component: a
// message reference ("*MSG0041") and a display text ("^NAMEHDG", a message
// reference of the definitions) as their message, any other text as written.
TEST_F(Road, ASubfileHeadingShowsTheComponentsTextForIt) {
  useComponent("SFLORDERS", {});
  std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "SFLORDERS.DUV");
  const std::string version = "VersionNumber 300 0 0\n";
  ASSERT_NE(definitions.find(version), std::string::npos);
  definitions.replace(definitions.find(version), version.size(), version + "MessageReference 1 41 8 %&^NAMEHDG&%\n");
  write("SFLORDERS.DUV", definitions);
  write("SFLORDERS.txm", "41 \"Client\"\n");
  std::string fill = "     C     'ORDERS'      SETATR    'HDGINDEX'    1\n";
  for (const char* heading : {"^NAMEHDG", "*MSG0041", "Town"})
    fill += std::string("     C     'ORDERS'      SETATR    'COLNUMBER'   ") + (heading[0] == 'T' ? "3" : "2") +
            "\n     C     'ORDERS'      SETATR    'HEADING'     '" + heading +
            "'\n     C     'ORDERS'      GETATR    'HEADING'     Value\n";
  writeSubfileFill(fill);
  const fs::path shot = account_.work() / "headings.png";
  const auto r = runEvents("click FILL\n", shot);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("VALUE ORDERS HEADING 'Client'\nVALUE ORDERS HEADING 'Client'\nVALUE ORDERS HEADING 'Town'\n"),
            std::string::npos)
      << r.out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-subfile-headings.png");
}

// A column given its width in pixels (a record of major 3 on, as the
// designer saves it) still shows its whole field: the cells list and paint
// the names in the 80 pixels of the name column.
TEST_F(Road, ASubfileColumnOfAPixelWidthShowsItsCells) {
  useComponent("SFLORDERS", {".act"});
  writeChangedDefinitions("SFLORDERS",
                          "NAME ORDERS 8 0 65536 1 10 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NAME %&Name&% 0 0 0 0",
                          "NAME ORDERS 8 0 196608 1 10 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% NAME 1 "
                          "%&Name&% %&&% %&&% 0 0 0 0 0 %&&% 80");
  const fs::path shot = account_.work() / "widths.png";
  const auto r = runScript("click FILL\nexpect CUST001\ndump\nshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  const std::size_t cell = r.out.find("- element cell \"CUST001\" row 1 column 2 at ");
  ASSERT_NE(cell, std::string::npos) << r.out;
  EXPECT_NE(r.out.substr(cell, r.out.find('\n', cell) - cell).find(" 80x"), std::string::npos) << r.out;
  // Ink in the name cells, right of the number column's line.
  expectLooks(shot, {{64, 36, 60, 40, Look::ink}}, 640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-subfile-width.png");
}

// The user's mouse and keys on a filled subfile: the pointer comes in, the
// click on a cell brings the focus and selects, Down selects the next
// record, Enter is the enter action, a letter a key press; the program
// hears each as the subfile's event.
TEST_F(Road, TheSubfilesFocusSelectionAndEnterReachTheProgram) {
  useComponent("SFLORDERS");
  const auto r = runScript("click FILL\nexpect CUST002\nclick CUST002\nkey Down\nkey Enter\ntype x\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  std::string subfileEvents;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("EVENT ORDERS ", 0) == 0 && line != "EVENT ORDERS MOUSEMOVE" && line != "EVENT ORDERS CREATE" &&
        line != "EVENT ORDERS DESTROY")
      subfileEvents += line.substr(13) + "\n";
  EXPECT_EQ(subfileEvents, "MOUSEENTER\nGOTFOCUS\nSELECT\nSELECT\nENTER\nVKEYPRESS\nKEYPRESS\n") << r.out;
}

// The columns of a subfile as parts: each keeps its user data and none
// hears a create or destroy of its own.
TEST_F(Road, ASubfilesColumnsKeepUserDataAndHearNoCreateOrDestroy) {
  useComponent("SFLORDERS", {});
  // The columns named by their window, as the designer writes them.
  std::ifstream in(fs::path(FIXTURES) / "SFLORDERS.DUV");
  std::string definitions;
  for (std::string line; std::getline(in, line);) {
    for (const char* column : {"NUM ", "QTY "})
      if (line.rfind(std::string(column) + "ORDERS ", 0) == 0) line = column + ("MAIN" + line.substr(10));
    definitions += line + "\n";
  }
  write("SFLORDERS.DUV", definitions);
  writeSubfileFill("     C                   EVAL      %SETATR('MAIN':'NUM':'USERDATA') = 'abc'\n"
                   "     C                   EVAL      Value = %GETATR('MAIN':'NUM':'USERDATA')\n"
                   "     C                   EVAL      Value = %GETATR('MAIN':'QTY':'USERDATA')\n");
  const auto r = runEvents("click FILL\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* text : {"VALUE NUM USERDATA 'abc'", "VALUE QTY USERDATA ''", "EVENT ORDERS CREATE"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  for (const char* column : {"NUM", "NAME", "CITY", "QTY"})
    for (const char* event : {" CREATE", " DESTROY"})
      EXPECT_EQ(r.out.find(std::string("EVENT ") + column + event), std::string::npos) << column << event << r.out;
}

// A subfile's font area is 1 (the heading) or 2 (the data), its character
// width adjustment anything but 0, its width and height 2 or more: a set
// of another value answers 39 and leaves the value as it was.
TEST_F(Road, ASubfileRefusesFontAreasAndWidthsItHasNoUseFor) {
  useComponent("SFLORDERS");
  struct Case {
    const char* attribute;
    int value;
    bool refused;
  };
  const Case cases[] = {{"FONTAREA", 1, false}, {"FONTAREA", 3, true},  {"FONTAREA", 0, true},
                        {"CHARWIDTH", 0, true}, {"CHARWIDTH", 90, false}, {"WIDTH", 1, true},
                        {"HEIGHT", 2, false}};
  std::string sets, expected;
  for (const Case& c : cases) {
    sets += std::string("     C     'ORDERS'      SETATR    '") + c.attribute + "'" +
            std::string(12 - std::strlen(c.attribute), ' ') + std::to_string(c.value) + "\n";
    if (c.refused)
      expected += std::string("'ORDERS' SETATR '") + c.attribute + "' " + std::to_string(c.value) + ": 39\n";
  }
  writeSubfileFill(sets + "     C     'ORDERS'      GETATR    'FONTAREA'    Value\n");
  const auto r = runEvents("click FILL\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" SETATR ") != std::string::npos || line.rfind("VALUE ", 0) == 0) transcript += line + "\n";
  EXPECT_EQ(transcript, expected + "VALUE ORDERS FONTAREA '1'\n");
}

// A window of a list box, a slider, a spin button, a message subfile and a
// status bar made from their records: the user's choice, slide and spins
// reach the subroutines with the values, a refused maximum answers 39.
TEST_F(Road, ListsSlidersAndSpinButtonsReachTheSubroutines) {
  useComponent("VALUES");
  const fs::path shot = account_.work() / "values.png";
  const auto r = runEvents("click FILL\nselect CITIES 2\nslide LEVEL 7\nspin COPIES up\nspin COPIES up\n", shot);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("VALUE ", 0) == 0 || line.rfind("SET ", 0) == 0 || line.find(" CREATE") == std::string::npos)
      if (line.rfind("EVENT", 0) != 0 || line.find("PRESS") != std::string::npos || line.find("SELECT") != std::string::npos ||
          line.find("CHANGE") != std::string::npos || line.find("SPINEND") != std::string::npos)
        transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT FILL PRESS\n'COPIES' SETATR 'MAXIMUM' 70000: 39\nVALUE LEVEL VALUE '100'\n"
            "EVENT CITIES SELECT\nVALUE CITIES FIRSTSEL '2'\n"
            "EVENT LEVEL CHANGE\nVALUE LEVEL VALUE '70'\n"
            "EVENT COPIES CHANGE\nEVENT COPIES SPINEND\nVALUE COPIES VALUE '1'\n"
            "EVENT COPIES CHANGE\nEVENT COPIES SPINEND\nVALUE COPIES VALUE '2'\n");
  // Bergen selected, the slider at 70 of 100 (its groove blue to the
  // left of the thumb only), 2 copies, "Ready" in the message subfile
  // (blue) and the status bar; nothing between the list and the button.
  expectLooks(shot, {{12, 22, 190, 10, Look::blue}, {14, 36, 50, 12, Look::ink}, {225, 18, 120, 4, Look::blue},
                     {370, 18, 40, 4, Look::noBlue}, {445, 10, 12, 14, Look::ink}, {4, 386, 40, 12, Look::blue},
                     {4, 428, 40, 12, Look::ink}, {100, 120, 500, 100, Look::noInk}},
              640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-values.png");
}

// The same window's status bar saved to stand at the top: it takes its room
// above the client area, so the parts stand below it, none under the bar.
TEST_F(Road, AStatusBarAtTheTopStandsAboveTheParts) {
  useComponent("VALUES", {".act"});
  writeChangedDefinitions("VALUES", "STATUS MAIN 7 0 393216 0 ", "STATUS MAIN 7 0 393216 1 ");
  const fs::path shot = account_.work() / "topbar.png";
  const auto r = runScript("click FILL\ndump\nshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  for (const char* place : {"QWidget \"STATUS\" \"\" enabled 0,0 640x22\n",
                            "QListWidget \"CITIES\" \"\" enabled 10,28 200x100\n",
                            "QSlider \"LEVEL\" \"\" enabled 220,28 200x40\n",
                            "QSpinBox \"COPIES\" \"0\" enabled 440,28 80x24\n"})
    EXPECT_NE(r.out.find(place), std::string::npos) << place << r.out;
  // "Ready" in the bar, a clear line below it, the cities below that.
  expectLooks(shot, {{4, 3, 35, 12, Look::ink}, {4, 23, 630, 4, Look::noInk}, {14, 30, 45, 12, Look::ink}}, 640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-topbar.png");
}

// The tick texts saved with a slider stand under its ticks, where the user
// reads them; an entry without a text writes nothing.
TEST_F(Road, ASlidersSavedTickTextsStandUnderItsTicks) {
  useComponent("VALUES", {".act"});
  writeChangedDefinitions("VALUES", " 100 11 5 0 1 CHANGE", " 100 11 5 3 0 5 10 %&Quiet&% %&&% %&Loud&% 1 CHANGE");
  const auto r = runScript("expect Quiet\nexpect Loud\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
}

// A menu bar with a submenu made from their records: a disabled item is not
// chosen, the chosen items run their subroutines, which enable and check
// items and are refused a check value of 2; the choice tells its item's id.
TEST_F(Road, MenuChoicesRunTheirSubroutines) {
  useComponent("MENUS");
  const auto r = runEvents("menu MAIN Save\nmenu MAIN Open\nmenu MAIN Save\nmenu MAIN Help\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" CREATE") == std::string::npos && line.find(" DESTROY") == std::string::npos)
      transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT OPEN MENUSELECT\nopen\nVALUE EVENT ID '5'\nVALUE OPEN CHECKED '1'\n'OPEN' SETATR 'CHECKED' 2: 39\n"
            "EVENT SAVE MENUSELECT\nsave\nEVENT HELP MENUSELECT\nVALUE HELP LABEL '~Help'\n");
}

// A menu item's designed link: a changed label of an item that allows
// links tells the linked entry field; an item that does not allow them
// tells nobody. The field's LINK subroutine reads the sending item's link
// attributes from the event: its new label, its check state, and nothing
// for a name the item does not offer.
TEST_F(Road, AMenuItemTellsItsDesignedLinkWhenItAllowsLinks) {
  useComponent("MENUS", {});
  write("MENUS.DUV",
        "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
        "KAPESFrameWindow x 1 0 2 2 9\nMAIN MAIN 1 0 0 10 10 400 300 0 1 1 %&Menus&% 1 0\n"
        "KAPESMenuBar x 2 1 2 3 6\nBAR MAIN 2 0 196608 0 0 0 0 1 1 0\n"
        "KAPESMenuItem x 3 2 1 4\nFILE MAIN 3 0 131072 0 0 0 0 1 %&&% 0 %&~File&% 0 0 0\n"
        "KAPESSubmenu x 4 3 2 5 7\nFILEMENU MAIN 4 0 196608 3 0\n"
        "KAPESMenuItem x 5 4 0\n"
        "OPEN MAIN 5 0 131072 0 0 0 0 1 %&MAIN|NAME&% 1 %&~Open&% 0 0 1 MENUSELECT 2 OPENSR -1\n"
        "KAPESMenuItem x 7 4 0\n"
        "SAVE MAIN 7 0 131072 0 0 0 0 1 %&MAIN|NAME&% 0 %&~Save&% 0 0 1 MENUSELECT 2 SAVESR -1\n"
        "KAPESMenuItem x 6 2 0\nHELP MAIN 6 0 131072 0 0 0 0 1 %&&% 0 %&~Help&% 0 0 0\n"
        "KAPESEntryField x 9 1 0\n"
        "NAME MAIN 9 0 0 100 276 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
        "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 1 LINK 2 NAMELINK -1\n");
  write("MENUS.act",
        "     D Value           S            256A\n"
        "     C     OPENSR        BEGACT\n     C     'OPEN'        SETATR    'LABEL'       'Opened'\n"
        "     C                   ENDACT\n"
        "     C     SAVESR        BEGACT\n     C     'SAVE'        SETATR    'LABEL'       'Saved'\n"
        "     C                   ENDACT\n"
        "     C     NAMELINK      BEGACT\n"
        "     C     '*EVENT'      GETATR    'EVENTNAME'   Value\n"
        "     C     '*EVENT'      GETATR    'STRING'      Value\n"
        "     C     '*EVENT'      GETATR    'VALUE'       Value\n"
        "     C     '*EVENT'      GETATR    'NOSUCH'      Value\n"
        "     C                   ENDACT\n");
  const auto r = runEvents("menu MAIN Open\nmenu MAIN Save\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" MENUSELECT") != std::string::npos || line.find(" LINK") != std::string::npos ||
        line.find("VALUE EVENT ") == 0 || line.find("'*EVENT'") == 0)
      transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT OPEN MENUSELECT\nEVENT NAME LINK\nVALUE EVENT EVENTNAME 'LINK'\nVALUE EVENT STRING 'Opened'\n"
            "VALUE EVENT VALUE '0'\n'*EVENT' GETATR 'NOSUCH' Value: 2\nEVENT SAVE MENUSELECT\n");
}

// Items hidden and shown again by subroutines: the bar's File item comes
// back with its submenu, whose entries took a new label and a check mark
// meanwhile and are chosen as before; the line between them comes back a
// line, not an entry of its own.
TEST_F(Road, AHiddenMenuItemComesBackWithItsSubmenu) {
  useComponent("HIDING", {});
  write("HIDING.DUV",
        "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
        "KAPESFrameWindow x 1 0 1 2\nMAIN MAIN 1 0 0 10 10 400 300 0 1 1 %&Menus&% 1 0\n"
        "KAPESMenuBar x 2 1 3 3 6 9\nBAR MAIN 2 0 196608 0 0 0 0 1 1 0\n"
        "KAPESMenuItem x 3 2 1 4\nFILE MAIN 3 0 131072 0 0 0 0 1 %&&% 0 %&~File&% 0 0 0\n"
        "KAPESSubmenu x 4 3 3 5 8 7\nFILEMENU MAIN 4 0 196608 3 0\n"
        "KAPESMenuItem x 5 4 0\nOPEN MAIN 5 0 131072 0 0 0 0 1 %&&% 0 %&~Open&% 0 0 1 MENUSELECT 2 OPENSR -1\n"
        "KAPESMenuItem x 8 4 0\nLINE MAIN 8 0 131072 0 0 4 0 1 %&&% 0 %&&% 0 0 0\n"
        "KAPESMenuItem x 7 4 0\nSAVE MAIN 7 0 131072 0 0 0 0 1 %&&% 0 %&~Save&% 0 0 1 MENUSELECT 2 SAVESR -1\n"
        "KAPESMenuItem x 6 2 0\nHIDE MAIN 6 0 131072 0 0 0 0 1 %&&% 0 %&~Hide&% 0 0 1 MENUSELECT 2 HIDESR -1\n"
        "KAPESMenuItem x 9 2 0\nSHOW MAIN 9 0 131072 0 0 0 0 1 %&&% 0 %&Sho~w&% 0 0 1 MENUSELECT 2 SHOWSR -1\n");
  write("HIDING.act",
        "     D Value           S            256A\n"
        "     C     OPENSR        BEGACT\n     C     'open'        DSPLY     *EXT\n"
        "     C                   ENDACT\n"
        "     C     SAVESR        BEGACT\n     C     'save'        DSPLY     *EXT\n"
        "     C     'SAVE'        GETATR    'CHECKED'     Value\n     C                   ENDACT\n"
        "     C     HIDESR        BEGACT\n"
        "     C     'FILE'        SETATR    'VISIBLE'     0\n     C     'LINE'        SETATR    'VISIBLE'     0\n"
        "     C     'OPEN'        SETATR    'LABEL'       '~Open...'\n     C     'SAVE'        SETATR    'CHECKED'     1\n"
        "     C                   ENDACT\n"
        "     C     SHOWSR        BEGACT\n"
        "     C     'LINE'        SETATR    'VISIBLE'     1\n     C     'FILE'        SETATR    'VISIBLE'     1\n"
        "     C                   ENDACT\n");
  const auto r = runScript("menu Hide\nexpect-not File\nmenu Show\nmenu File > Open...\nmenu File\ndump\nkey Escape\n"
                           "menu File > Save\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  std::string transcript, entries;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line == "open" || line == "save" || line.find("VALUE ") == 0) transcript += line + "\n";
    // The bar's entries, then the open submenu's.
    if (const std::size_t at = line.find("- menu "); at != std::string::npos) entries += line.substr(at + 7) + "\n";
  }
  EXPECT_EQ(transcript, "open\nsave\nVALUE SAVE CHECKED '1'\n") << r.out;
  EXPECT_EQ(entries, "\"File\"\n\"Hide\"\n\"Show\"\n\"Open...\"\n\"Save\" checked\n") << r.out;
  EXPECT_EQ(r.out.find(" SETATR "), std::string::npos) << r.out;
}

// A data-entry window of every kind of list, text, value, menu and subfile
// part, made from its records by the staged program: the subroutines fill
// the list box, the multi-line edit inside its outline box, the subfile,
// the message subfile and the status bar; the user's menu choice, typing,
// list choice, slide and spin reach their subroutines with the values.
TEST_F(Road, ADataEntryWindowOfEveryKindOpensAndTakesTheUsersInput) {
  useComponent("ENTRY");
  const fs::path shot = account_.work() / "entry.png";
  const auto r = runEvents("menu MAIN Clear\nclick FILL\ntext NOTES !\nselect CITIES 2\nslide LEVEL 3\nspin COPIES up\n", shot);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string created, transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 7 && line.compare(line.size() - 7, 7, " CREATE") == 0) created += line.substr(6, line.size() - 13) + " ";
    else if (line.find("FOCUS") == std::string::npos && line.find(" DESTROY") == std::string::npos)
      transcript += line + "\n";
  }
  EXPECT_EQ(created, "FILL BOX NOTES CITIES LEVEL COPIES MSGS STATUS CLEAR BAR ORDERS MAIN ");
  EXPECT_EQ(transcript,
            "EVENT CLEAR MENUSELECT\nVALUE NOTES LINECOUNT '1'\n"
            "EVENT FILL PRESS\nVALUE NOTES LINECOUNT '2'\nVALUE NOTES LINETEXT 'Second line'\n"
            "VALUE NOTES TEXTLINE 'First long line Second line'\nVALUE ORDERS COUNT '2'\n"
            "VALUE BOX PARTTYPE 'KAPESOutlineBox'\n"
            // The typed key reaches the multi-line edit's actions before the change it makes.
            "EVENT NOTES KEYPRESS\nEVENT NOTES CHANGE\nVALUE NOTES TEXTLINE '!First long line Second line'\n"
            "EVENT CITIES SELECT\nVALUE CITIES FIRSTSEL '2'\n"
            "EVENT LEVEL CHANGE\nVALUE LEVEL VALUE '30'\n"
            "EVENT COPIES SPINUP\nEVENT COPIES CHANGE\nEVENT COPIES SPINEND\nVALUE COPIES VALUE '1'\n");
  // The menu bar; the typed "!" before the two lines the subroutine set,
  // nothing below them; the subfile's two names and no third; Bergen
  // chosen; the slider at 30 (blue left of the thumb only); 1 copy.
  expectLooks(shot, {{10, 2, 40, 12, Look::ink}, {15, 84, 90, 12, Look::ink}, {15, 98, 70, 12, Look::ink},
                     {15, 120, 280, 70, Look::noInk}, {399, 84, 45, 12, Look::ink}, {399, 110, 60, 130, Look::noInk},
                     {12, 321, 190, 10, Look::blue}, {225, 318, 50, 4, Look::blue}, {300, 318, 110, 4, Look::noBlue},
                     {445, 310, 12, 14, Look::ink}},
              640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-entry.png");
}

// A window of a multi-line edit and a text spin button made from their
// records: the subroutine's lines are cut to the saved text limit and read
// back, the refused values answer 39, and each spin shows the next text.
TEST_F(Road, AMultiLineEditAndATextSpinButtonTakeTheSubroutinesTexts) {
  useComponent("NOTES");
  const fs::path shot = account_.work() / "notes.png";
  const auto r = runEvents("click FILL\nspin COLOURS up\nspin COLOURS up\nspin COLOURS up\n", shot);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" CREATE") == std::string::npos && line.find(" DESTROY") == std::string::npos &&
        line.find(" CHANGE") == std::string::npos)
      transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT FILL PRESS\nVALUE NOTES LINECOUNT '2'\nVALUE NOTES TEXTLINE 'Order notes Deliver on Monday, ring the '\n"
            "'NOTES' SETATR 'DRAGENABLE' 0: 39\n'COLOURS' SETATR 'VALUE' 1: 39\n"
            "EVENT COLOURS SPINUP\nEVENT COLOURS SPINEND\nVALUE COLOURS TEXT 'Green'\n"
            "EVENT COLOURS SPINUP\nEVENT COLOURS SPINEND\nVALUE COLOURS TEXT 'Blue'\n"
            "EVENT COLOURS SPINUP\nEVENT COLOURS SPINEND\nVALUE COLOURS TEXT 'Blue'\n");
  // The two lines, the second cut at the limit, nothing below them; the
  // spin button shows its last text selected.
  expectLooks(shot, {{15, 26, 70, 11, Look::ink}, {15, 40, 170, 11, Look::ink}, {15, 60, 280, 100, Look::noInk},
                     {334, 10, 30, 14, Look::blue}},
              480, 286);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-notes.png");
}

// A window whose list box, multi-line edit and combination box drag and
// drop, driven through the script player: an item dragged from the list is
// the edit's and the box's drop: the subroutine reads it while the edit
// still shows its former lines, then it becomes the edit's whole text and
// the box's entry line; the box tells of its list being opened and hands
// Enter on to the next field, and the edit's lines, cursor, cut, paste,
// undo and delete run from a button.
TEST_F(Road, DropsFieldExitAndEditActionsOfADataEntryWindow) {
  useComponent("DRAGS");
  const fs::path shot = account_.work() / "drags.png";
  const std::string script = "click FILL\nclick Bergen\ndrag CITIES to NOTES\nclick Oslo\ndrag CITIES to COLOR\n"
                             "click EDIT\nclick AT 20 10 IN COLOR\nkey F4\nkey Escape\nkey Enter\ntype Smith\n"
                             "click SHOW\nshot " + shot.string() + "\nquit\n";
  auto start = account_.start(program_.string(), {});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, script);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("CREATE") == std::string::npos && line.find("DESTROY") == std::string::npos &&
        line.find("FOCUS") == std::string::npos && line.find("MOUSE") == std::string::npos &&
        line.find(" CHANGE") == std::string::npos)
      transcript += line + "\n";
  // F4 opens the list; Enter leaves the box for the next field, so that the
  // name is typed there and the box keeps its text.
  EXPECT_EQ(transcript,
            "EVENT FILL PRESS\n"
            "EVENT NOTES DROP\nVALUE EVENT DATA 'Bergen'\nVALUE NOTES TEXTLINE 'Order notes Deliver on Monday'\n"
            "EVENT COLOR DROP\nVALUE EVENT DATA 'Oslo'\nVALUE COLOR COUNT '3'\n"
            "EVENT EDIT PRESS\nVALUE NOTES TEXTLINE ''\n"
            "VALUE NOTES TEXTLINE 'Bergen'\nVALUE NOTES UNDOABLE '1'\n"
            "VALUE NOTES TEXTLINE ''\n"
            "VALUE NOTES TEXTLINE 'Urgent:  Deliver on Tuesday'\nVALUE NOTES CURSORLINE '2'\n"
            "VALUE NOTES TEXTLINE 'Urgent:  Deliver on Tuesday'\n'NOTES' SETATR 'UNDO' 0: 39\n"
            "EVENT COLOR VKEYPRESS\nEVENT COLOR DROPDOWN\nVALUE COLOR TEXT 'Oslo'\nEVENT COLOR VKEYPRESS\n"
            "EVENT SHOW PRESS\nVALUE NAME TEXT 'Smith'\nVALUE COLOR TEXT 'Oslo'\n");
  ASSERT_TRUE(fs::exists(shot));
  // The edit's two lines and nothing below; Oslo, the last item clicked,
  // selected above Bergen; "Oslo" in the box, "Smith" in the next field;
  // nothing below the fields.
  expectLooks(shot, {{235, 64, 85, 12, Look::ink}, {235, 79, 115, 12, Look::ink}, {235, 95, 280, 80, Look::noInk},
                     {12, 47, 195, 12, Look::blue}, {14, 62, 45, 12, Look::ink}, {14, 228, 25, 12, Look::ink},
                     {233, 213, 40, 12, Look::ink}, {10, 260, 600, 150, Look::noInk}},
              640, 446);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-drags.png");
}

// The same window's entry field, saved without drop support: an item
// dragged onto it from the list is refused, so the line of the drag fails,
// the field routes no "DROP" and its text stays as it was.
TEST_F(Road, AFieldSavedWithoutDropsRefusesADraggedText) {
  useComponent("DRAGS");
  auto start = account_.start(program_.string(), {});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "click FILL\nclick Bergen\ndrag CITIES to NAME\nclick SHOW\nquit\n");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("ui-script: line 3: 'NAME' takes no drops"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("EVENT NAME DROP"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("VALUE NAME TEXT"), std::string::npos) << r.out;
}

// A drag takes out only what the user may see and chose: the edit offers
// its selected text and nothing without a selection; the entry field offers
// its text until it is masked, and then nothing, so typed secrets never
// show in the part they would be dropped on.
TEST_F(Road, ADragCarriesOnlyChosenAndVisibleText) {
  useComponent("DRAGS", {".DUV"});
  write("DRAGS.act",
        "     D Value           S            256A\n"
        "     C     FILLSR        BEGACT\n"
        "     C     'NOTES'       SETATR    'ADDLINE'     'Order notes'\n"
        "     C     'NOTES'       SETATR    'DRAGENABLE'  1\n"
        "     C     'NAME'        SETATR    'DRAGENABLE'  1\n"
        "     C                   ENDACT\n"
        "     C     EDITSR        BEGACT\n"
        "     C     'NOTES'       SETATR    'SELSTART'    1\n"
        "     C     'NOTES'       SETATR    'SELEND'      6\n"
        "     C                   ENDACT\n"
        "     C     SHOWSR        BEGACT\n"
        "     C     'NAME'        SETATR    'MASKED'      1\n"
        "     C                   ENDACT\n"
        "     C     NOTEDROP      BEGACT\n"
        "     C     '*EVENT'      GETATR    'DATA'        Value\n"
        "     C                   ENDACT\n"
        "     C     COLORDROP     BEGACT\n"
        "     C     '*EVENT'      GETATR    'DATA'        Value\n"
        "     C                   ENDACT\n"
        "     C     OPENED        BEGACT\n"
        "     C                   ENDACT\n");
  struct DragCase {
    const char* script;
    int status;
    const char* refused;  // the line's failure, when it has one
    const char* drops;    // the drops the subroutines saw
  };
  const DragCase cases[] = {
      {"click FILL\ndrag NOTES to COLOR\nquit\n", 3, "ui-script: line 2: 'NOTES' has nothing to drag now", ""},
      {"click FILL\nclick EDIT\ndrag NOTES to COLOR\nclick AT 20 10 IN NAME\ntype hunter2\n"
       "drag NAME to NOTES\nclick SHOW\ndrag NAME to NOTES\nquit\n",
       3, "ui-script: line 8: 'NAME' has nothing to drag now",
       "EVENT COLOR DROP\nVALUE EVENT DATA 'Order'\nEVENT NOTES DROP\nVALUE EVENT DATA 'hunter2'\n"},
  };
  for (const DragCase& c : cases) {
    const auto r = runScript(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << r.err;
    EXPECT_NE(r.err.find(c.refused), std::string::npos) << c.script << r.err;
    std::string drops;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.find(" DROP") != std::string::npos || line.rfind("VALUE EVENT", 0) == 0) drops += line + "\n";
    EXPECT_EQ(drops, c.drops) << c.script;
  }
}

// What a subroutine sets reads back as set: text inserted into the edit
// goes before the character at the insert position, counted in characters
// of the text, not its bytes, and a position past the end pads with blanks
// up to it, counted the same way; the window moved by its left, top or
// bottom answers the same values.
TEST_F(Road, ASubroutinesSetsReadBackAsSet) {
  useComponent("DRAGS", {".DUV"});
  const struct {
    const char* steps;     // FILLSR's lines
    const char* prefix;    // the transcript lines looked at
    const char* expected;
  } cases[] = {
      {"     C     'NOTES'       SETATR    'TEXT'        'Gr\xC3\xBC\xC3\x9F" "e'\n"
       "     C     'NOTES'       SETATR    'INSERTPOS'   4\n"
       "     C     'NOTES'       SETATR    'INSERTTEXT'  'X'\n"
       "     C     'NOTES'       GETATR    'TEXTLINE'    Value\n"
       "     C     'NOTES'       SETATR    'INSERTPOS'   10\n"
       "     C     'NOTES'       SETATR    'INSERTTEXT'  '\xC3\xA9'\n"
       "     C     'NOTES'       GETATR    'TEXTLINE'    Value\n"
       "     C     'NOTES'       GETATR    'TEXTLENGTH'  Value\n",
       "VALUE NOTES",
       "VALUE NOTES TEXTLINE 'Gr\xC3\xBCX\xC3\x9F" "e'\n"
       "VALUE NOTES TEXTLINE 'Gr\xC3\xBCX\xC3\x9F" "e   \xC3\xA9'\n"
       "VALUE NOTES TEXTLENGTH '10'\n"},
      {"     C     'MAIN'        SETATR    'LEFT'        50\n"
       "     C     'MAIN'        SETATR    'TOP'         100\n"
       "     C     'MAIN'        GETATR    'LEFT'        Value\n"
       "     C     'MAIN'        GETATR    'TOP'         Value\n"
       "     C     'MAIN'        SETATR    'BOTTOM'      600\n"
       "     C     'MAIN'        GETATR    'BOTTOM'      Value\n",
       "VALUE MAIN", "VALUE MAIN LEFT '50'\nVALUE MAIN TOP '100'\nVALUE MAIN BOTTOM '600'\n"},
  };
  for (const auto& c : cases) {
    write("DRAGS.act", std::string("     D Value           S            256A\n"
                                   "     C     FILLSR        BEGACT\n") +
                           c.steps + "     C                   ENDACT\n");
    const auto r = runScript("click FILL\nquit\n");
    EXPECT_EQ(r.status, 0) << c.prefix << r.err;
    std::string values;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(c.prefix, 0) == 0) values += line + "\n";
    EXPECT_EQ(values, c.expected);
  }
}

// The pointer going from part to part over the window: each part it leaves
// tells MOUSEEXIT and each it comes to MOUSEENTER, the list box and the
// message subfile (saved with a subroutine for its entry) as the slider
// does.
TEST_F(Road, ThePointerEntersAndLeavesEachPartItCrosses) {
  useComponent("VALUES", {});
  writeChangedDefinitions("VALUES", "255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0\n",
                          "255 1 %&&% 0 0 9 0 0 0 0 0 1 0 1 MOUSEENTER 2 MSGIN -1\n");
  write("VALUES.act", testsupport::readFile(fs::path(FIXTURES) / "VALUES.act") +
                          "     C     MSGIN         BEGACT\n     C                   ENDACT\n");
  const auto r = runScript("click FILL\nhover AT 20 20 IN LEVEL\nhover AT 20 20 IN CITIES\nhover AT 20 10 IN MSGS\n"
                           "hover AT 30 20 IN LEVEL\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  std::string crossings;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" MOUSEENTER") != std::string::npos || line.find(" MOUSEEXIT") != std::string::npos)
      crossings += line + "\n";
  EXPECT_EQ(crossings,
            "EVENT FILL MOUSEENTER\nEVENT FILL MOUSEEXIT\nEVENT LEVEL MOUSEENTER\nEVENT LEVEL MOUSEEXIT\nEVENT CITIES MOUSEENTER\nEVENT CITIES MOUSEEXIT\n"
            "EVENT MSGS MOUSEENTER\nEVENT MSGS MOUSEEXIT\nEVENT LEVEL MOUSEENTER\n");
}

// The form's check box linked to a check box defined after it: the link is
// made once the window is built, so the later box follows the first one.
TEST_F(Road, ALinkToAPartDefinedLaterIsMadeOnceTheWindowIsBuilt) {
  useComponent("FORM", {".act"});
  // COPY's two lines moved behind AGREE's, which link to COPY.
  std::ifstream in(fs::path(FIXTURES) / "FORM.DUV");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto copy = std::find(lines.begin(), lines.end(), "KAPESCheckBox x 3 1 0");
  ASSERT_NE(copy, lines.end());
  ASSERT_EQ(*(copy + 2), "KAPESCheckBox x 2 1 0");
  std::rotate(copy, copy + 2, copy + 4);
  std::string definitions;
  for (const std::string& line : lines) definitions += line + "\n";
  write("FORM.DUV", definitions);
  const auto r = runEvents("click AGREE\nclick AGREE\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string transcript;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);)
    if (line.rfind("VALUE COPY", 0) == 0 || line.rfind("EVENT AGREE SELECT", 0) == 0) transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT AGREE SELECT\nVALUE COPY CHECKED '1'\nEVENT AGREE SELECT\nVALUE COPY CHECKED '0'\n");
}

// A check state the program or a link gives is no choice of the user's:
// it fires no SELECT and is passed on to no linked part; the user's own
// click on the same part still does both.
TEST_F(Road, OnlyTheUsersClickSelectsACheckBoxOrARadioButton) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> changes;
    const char* events;
    const char* heard;  // the SELECT and LINK events and the values read
  };
  const std::pair<std::string, std::string> planSelects = {"%&Plan A&% 1 %&&% 0 0 9 0 0 0 0 0 1 0 0",
                                                          "%&Plan A&% 1 %&&% 0 0 9 0 0 0 0 0 1 0 1 SELECT 2 PLANSEL -1"};
  const std::pair<std::string, std::string> copySelects = {"%&Copy&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0",
                                                          "%&Copy&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 1 SELECT 2 COPYSEL -1"};
  const Case cases[] = {
      // COPY hears AGREE's state at the build and at the click; AGREESEL
      // checks and unchecks PLAN and COPY; the user then clicks both.
      {"program", {planSelects, copySelects}, "click AGREE\nclick PLAN\nclick COPY\n",
       "EVENT COPY LINK\nEVENT COPY LINK\nEVENT AGREE SELECT\nEVENT PLAN SELECT\nVALUE PLAN CHECKED '1'\nEVENT COPY SELECT\nVALUE COPY CHECKED '1'\n"},
      // AGREE's link goes to PLAN: PLAN hears AGREE's state once the window
      // is built (unchecked) and again at the click (checked).
      {"link", {planSelects, {"%&FORM|COPY&%", "%&FORM|PLAN&%"}}, "click AGREE\n",
       "EVENT PLAN LINK\nEVENT PLAN LINK\nEVENT AGREE SELECT\n"},
  };
  useComponent("FORM", {});
  write("FORM.act",
        "     D Value           S            256A\n"
        "     C     AGREESEL      BEGACT\n"
        "     C     'PLAN'        SETATR    'CHECKED'     1\n"
        "     C     'PLAN'        SETATR    'CHECKED'     0\n"
        "     C     'COPY'        SETATR    'CHECKED'     1\n"
        "     C     'COPY'        SETATR    'CHECKED'     0\n"
        "     C                   ENDACT\n"
        "     C     PLANSEL       BEGACT\n"
        "     C     'PLAN'        GETATR    'CHECKED'     Value\n"
        "     C                   ENDACT\n"
        "     C     COPYSEL       BEGACT\n"
        "     C     'COPY'        GETATR    'CHECKED'     Value\n"
        "     C                   ENDACT\n"
        "     C     COLORSEL      BEGACT\n"
        "     C                   ENDACT\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "FORM.DUV");
    for (const auto& [from, to] : c.changes) {
      const std::size_t at = definitions.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      definitions.replace(at, from.size(), to);
    }
    write("FORM.DUV", definitions);
    const auto r = runEvents(c.events);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string heard;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
      if (line.rfind("VALUE ", 0) == 0 || line.find(" SELECT") != std::string::npos ||
          line.find(" LINK") != std::string::npos)
        heard += line + "\n";
    EXPECT_EQ(heard, c.heard) << r.out;
  }
}

// A check box wider than its mark and text takes the click in the middle
// of its rectangle, where no text is: the whole designed part is the box.
TEST_F(Road, ACheckBoxTakesAClickAnywhereInItsRectangle) {
  useComponent("FORM", {".act"});
  std::ifstream in(fs::path(FIXTURES) / "FORM.DUV");
  std::string definitions((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string narrow = "AGREE FORM 2 0 393216 %&&% 20 40 90 24 ";
  const std::size_t at = definitions.find(narrow);
  ASSERT_NE(at, std::string::npos);
  definitions.replace(at, narrow.size(), "AGREE FORM 2 0 393216 %&&% 20 40 165 24 ");
  write("FORM.DUV", definitions);
  const fs::path shot = account_.work() / "wide.png";
  const auto r = runEvents("click AGREE\n", shot, "FORM");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("EVENT AGREE SELECT\nVALUE AGREE CHECKED '1'\nVALUE COPY CHECKED '1'\n"), std::string::npos)
      << r.out;
  // Both marks checked.
  expectLooks(shot, {{25, 26, 5, 5, Look::ink}, {195, 26, 5, 5, Look::ink}}, 360, 246);
}

// A push button saved with the default-button style starts with the focus,
// and Enter presses it; without the style Enter stays with the first field.
TEST_F(Road, EnterPressesTheDefaultButton) {
  fs::copy_file(fs::path(FIXTURES) / "ORDERS.act", account_.work() / "ORDERS.act");
  const std::string button =
      "OK MAIN 4 0 0 100 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&OK&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 OKPRESS -1";
  const struct {
    const char* what;
    const char* extendedStyle;
    bool pressed;
  } cases[] = {{"default button", "8388608", true}, {"ordinary button", "0", false}};
  for (const auto& c : cases) {
    writeChangedDefinitions("ORDERS", button,
                            "OK MAIN 4 0 393216 %&&% 100 150 80 30 0 0 131072 " + std::string(c.extendedStyle) +
                                " 1 1 1 0 1 0 %&&% 0 %&OK&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0 1 PRESS 2 OKPRESS -1");
    const fs::path shot = account_.work() / "enter.png";
    const auto r = runScript(std::string("expect Order entry\n"
                                         "key Enter\n") +
                             (c.pressed ? "expect Saved\n" : "expect-not Saved\n") + "shot " + shot.string() +
                             "\nquit\n");
    ASSERT_EQ(testsupport::scriptProblems(r, 0), "") << c.what;
    EXPECT_EQ(r.out.find("EVENT OK GOTFOCUS\nEVENT OK PRESS\n") != std::string::npos, c.pressed) << c.what << r.out;
    EXPECT_EQ(r.out.find("pressed\n") != std::string::npos, c.pressed) << c.what << r.out;
    testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(),
                             std::string("apprun-road-enter-") + (c.pressed ? "default" : "ordinary") + ".png");
  }
}

// The frame's help road: a fly-over tip over the button, the status area and
// the progress bar switched on by the button's subroutine, the help of the
// focused field and of a highlighted menu item in the platform's help window.
TEST_F(Road, TipsStatusAreaAndHelpOfAFrame) {
  useComponent("HELPS", {".DUV", ".act", ".HLP"});
  compileResources("HELPS");
  auto start = account_.start(program_.string());
  start.timeoutSeconds = 90;
  const fs::path tip = account_.work() / "tip.png", help = account_.work() / "help.png",
                 menuHelp = account_.work() / "menuhelp.png";
  const auto r = testsupport::runScript(start,
                                        "click Show status\n"
                                        "expect Ready for orders\n"
                                        // The pointer comes to the button from the field.
                                        "hover Smith\n"
                                        "hover Show status\n"
                                        "expect Shows the status and the progress\n"
                                        "shot " + tip.string() + "\n"
                                        "click Smith\n"
                                        "key F1\n"
                                        "expect Type the name of the customer who orders.\n"
                                        "shot " + help.string() + "\n"
                                        "click Smith\n"
                                        "menu File\n"
                                        "key Down\n"
                                        "key F1\n"
                                        "expect Opens an order that was saved before.\n"
                                        "key Escape\n"
                                        "shot " + menuHelp.string() + "\n"
                                        "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("EVENT SHOW PRESS\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("'MAIN' SETATR 'SBSTYLE' 4: 39\n"), std::string::npos) << r.out;
  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path();
  // Each shot writes the active window, and the other one beside it as NAME-2.png.
  for (const fs::path& shot : {tip, help, menuHelp}) {
    const std::string stem = shot.stem().string();
    testsupport::keepPicture(shot, beside, "apprun-road-" + stem + ".png");
    testsupport::keepPicture(shot.parent_path() / (stem + "-2.png"), beside, "apprun-road-" + stem + "-2.png");
  }
}

// With a resource library beside it, F1 shows help only for the numbers
// its string resource 1 lists: one that lists the menu item alone shows
// nothing for the field, though the help has the field's panel (without
// the library the help's panels are listed, as the context-help road shows).
TEST_F(Road, HelpShowsOnlyForTheNumbersTheResourceLibraryLists) {
  useComponent("HELPS", {".DUV", ".act", ".HLP"});
  write("HELPS.rc", "STRINGTABLE {\n  1 \"7\"\n}\n");
  compileResources("HELPS");
  const auto r = runScript("click Smith\n"
                           "key F1\n"
                           "expect-not Type the name of the customer who orders.\n"
                           "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
}

// Help panel 0 of the component part is the help's contents: the title of
// every panel of the component's help library.
TEST_F(Road, HelpWindowZeroShowsTheContentsOfTheHelp) {
  useComponent("HELPS", {".DUV", ".HLP"});
  write("HELPS.act",
        "     C     SHOWSR        BEGACT\n"
        "     C     '*COMPONENT'  SETATR    'HELPWINDOW'  0\n"
        "     C                   ENDACT\n");
  const auto r = runScript("click Show status\n"
                           "expect HELPS - Contents\n"
                           "expect Customer name\n"
                           "expect Open an order\n"
                           "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("EVENT SHOW PRESS\n"), std::string::npos) << r.out;
}

// A frame with context help: F1 on the field shows the field's panel in a
// pop-up below it, not in the help window; a key takes the pop-up away.
TEST_F(Road, ContextHelpShowsTheFieldsPanelInAPopUp) {
  useComponent("HELPS", {".act", ".HLP"});
  std::ifstream in(fs::path(FIXTURES) / "HELPS.DUV");
  std::string definitions((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string flags = "%&Orders with help&% 1 0 0 0 0";
  const std::size_t at = definitions.find(flags);
  ASSERT_NE(at, std::string::npos);
  definitions.replace(at, flags.size(), "%&Orders with help&% 1 0 1 0 0");  // center, context help, focus help
  write("HELPS.DUV", definitions);
  const auto r = runScript("click Smith\n"
                           "key F1\n"
                           "expect Type the name of the customer who orders.\n"
                           "key Escape\n"
                           "expect-not Type the name of the customer who orders.\n"
                           "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
}

// A request for a field's context menu, by the menu button, the menu key or
// Shift+F10, is its "POPUP": the field whose subroutine takes it shows no
// menu of its own, the field without one shows its standard menu.
TEST_F(Road, PopUpRequestsReachTheSubroutineOrTheFieldsOwnMenu) {
  std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "ORDERS.DUV");
  const std::string links = "1 CHANGE 2 NAMECHG -1";
  ASSERT_NE(definitions.find(links), std::string::npos);
  definitions.replace(definitions.find(links), links.size(), "2 CHANGE 2 NAMECHG -1 POPUP 2 NAMEMENU -1");
  write("ORDERS.DUV", definitions);
  write("ORDERS.act", testsupport::readFile(fs::path(FIXTURES) / "ORDERS.act") +
                          "     C     NAMEMENU      BEGACT\n"
                          "     C     'menu'        DSPLY     *EXT\n"
                          "     C                   ENDACT\n");
  struct Case {
    const char* request;  // the script lines that ask for the menu
    const char* field;    // the text of the field asked
    bool ownMenu;         // the field's own menu shows
  };
  const Case cases[] = {
      {"popup Smith", "Smith", false},
      {"click Smith\nkey Menu", "Smith", false},
      {"click Smith\nkey Shift+F10", "Smith", false},
      {"popup Paris", "Paris", true},
      {"click Paris\nkey Shift+F10", "Paris", true},
  };
  for (const Case& c : cases) {
    std::string script = "click AT 5 5 IN NAME\ntype Smith\nclick AT 5 5 IN CITY\ntype Paris\n";
    script += std::string(c.request) + "\n";
    script += c.ownMenu ? "expect Select All\nkey Escape\n" : "expect-not Select All\n";
    script += "quit\n";
    const auto r = runScript(script);
    ASSERT_EQ(testsupport::scriptProblems(r, 0), "") << c.request << "\n" << r.out;
    // The subroutine runs once for each request of its field, never for the other's.
    std::size_t menus = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) menus += line == "menu" ? 1 : 0;
    EXPECT_EQ(menus, c.ownMenu ? 0u : 1u) << c.request << "\n" << r.out;
  }
}
