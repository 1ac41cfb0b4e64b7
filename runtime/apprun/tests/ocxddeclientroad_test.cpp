// Roads of generated applications with an OCX part and a DDE client part,
// each from the staged stand-in program under its component's name in a
// fresh account: a gauge whose change event runs a subroutine, and a DDE
// client that pokes and reads a part of a second running application.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

const char* const kGaugeDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 2 2 3\n"
    "MAIN MAIN 1 0 0 10 10 320 160 0 1 1 %&Tank&% 1 0\n"
    "KAPESOCX x 2 1 0\n"
    "GAUGE MAIN 2 0 262144 10 60 240 40 1 OCXEVENT 2 GAUGED -1\n"
    "KAPESPushButton x 3 1 0\n"
    "FILL MAIN 3 0 0 10 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&Fill&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 FILLUP -1\n";

// The project's storage: part 2 holds a gauge at 40.
const char* const kGaugeStorage = "VCX 2\n[2] Plenvo.Gauge\nValue=40\nCaption=Tank\n";

const char* const kGaugeActions =
    "     D Value           S            256A\n"
    "     C     FILLUP        BEGACT\n"
    "     C     'GAUGE'       GETATR    'CONTROL'     Value\n"
    "     C     'GAUGE'       SETATR    'ENABLEEVT'   'Change'\n"
    "     C     'GAUGE'       SETATR    'INVOKE'      'Step, 30'\n"
    "     C     'GAUGE'       SETATR    'PROPINDEX'   'x'\n"
    "     C                   ENDACT\n"
    "     C     GAUGED        BEGACT\n"
    "     C     'GAUGE'       SETATR    'PROPERTY'    'Value'\n"
    "     C     'GAUGE'       GETATR    'PROPVALUE'   Value\n"
    "     C                   ENDACT\n";

// The client: a DDE client part of ORDERS.exe's ORDERS|ORDERS whose item
// MAIN|NAME is linked to the slider LEVEL; DATA has no subroutine, so the
// data goes on to the linked part.
const char* const kLinkerDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 3 2 3 4\n"
    "LINKER LINKER 1 0 0 10 10 320 200 0 1 1 %&Linker&% 1 0\n"
    "KAPESDDEClient x 2 1 0\n"
    "DDE LINKER 2 0 393216 10 20 0 %&ORDERS.exe&% %&ORDERS|ORDERS&% %&MAIN|NAME|LINKER|LEVEL&% "
    "1 POKEACK 2 POKED -1\n"
    "KAPESSlider x 3 1 0\n"
    "LEVEL LINKER 3 0 65536 20 120 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 11 5 0 0\n"
    "KAPESPushButton x 4 1 0\n"
    "GO LINKER 4 0 0 10 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Go&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 TALK -1\n";

const char* const kLinkerActions =
    "     D Value           S            256A\n"
    "     C     TALK          BEGACT\n"
    "     C     'DDE'         SETATR    'DDEMODE'     1\n"
    "     C     'DDE'         SETATR    'ITEM'        'MAIN|NAME'\n"
    "     C     'DDE'         SETATR    'POKE'        '42'\n"
    "     C     'DDE'         SETATR    'ITEM'        'MAIN|LABEL'\n"
    "     C     'DDE'         SETATR    'POKE'        'x'\n"
    "     C     'DDE'         SETATR    'REQUEST'     'MAIN|NAME'\n"
    "     C     'LEVEL'       GETATR    'VALUE'       Value\n"
    "     C     'DDE'         SETATR    'DDEMODE'     2\n"
    "     C                   ENDACT\n"
    "     C     POKED         BEGACT\n"
    "     C     'poked'       DSPLY     *EXT\n"
    "     C                   ENDACT\n";

// Links the staged program and the language library under `name`.
fs::path stage(testsupport::FreshAccount& account, const std::string& name) {
  const fs::path program = account.work() / name;
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program);
  fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account.work() / ("lib" + name + ".so"));
  return program;
}

// The server: ORDERS of the fixtures, staged, playing `events`.
testsupport::ScriptStart ordersStart(testsupport::FreshAccount& account, const std::string& name,
                                     const std::string& events) {
  const fs::path server = stage(account, "ORDERS");
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    if (!fs::exists(account.work() / file)) fs::copy_file(fs::path(FIXTURES) / file, account.work() / file);
  std::ofstream(account.work() / name, std::ios::binary) << events;
  return account.start(server.string(), {"--events", (account.work() / name).string()});
}

// The client LINKER of these definitions and actions, run to its end after
// `events`.
testsupport::ScriptRun runLinker(testsupport::FreshAccount& account, const char* definitions, const char* actions,
                                 const std::string& events) {
  const fs::path client = stage(account, "LINKER");
  std::ofstream(account.work() / "LINKER.DUV", std::ios::binary) << definitions;
  std::ofstream(account.work() / "LINKER.act", std::ios::binary) << actions;
  std::ofstream(account.work() / "events", std::ios::binary) << events;
  auto start = account.start(client.string(), {"--events", (account.work() / "events").string()});
  start.timeoutSeconds = 60;
  return testsupport::runScript(start, "");
}

// What the client LINKER printed, run against a server ORDERS running for
// 15 s, and what that server printed by its end.
struct Talk {
  testsupport::ScriptRun client;
  std::string server;
};
Talk talkToOrders(testsupport::FreshAccount& account, const char* definitions, const char* actions,
                  const std::string& events) {
  testsupport::Background app(ordersStart(account, "wait", "wait 15000\n"), "server");
  if (!app.waitForOutput("EVENT MAIN CREATE", 30)) return {{}, app.output()};
  Talk talk{runLinker(account, definitions, actions, events), {}};
  app.stop();
  talk.server = app.output();
  return talk;
}

}  // namespace

TEST(OcxRoad, TheGaugesChangeRunsItsSubroutine) {
  testsupport::FreshAccount account("ocxroad");
  const fs::path program = stage(account, "TANK");
  std::ofstream(account.work() / "TANK.DUV", std::ios::binary) << kGaugeDefinitions;
  std::ofstream(account.work() / "TANK.act", std::ios::binary) << kGaugeActions;
  std::ofstream(account.work() / "TANK.VCX", std::ios::binary) << kGaugeStorage;
  std::ofstream(account.work() / "events", std::ios::binary) << "click FILL\n";
  const fs::path shot = account.work() / "tank.png";
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string(), "--shot", "MAIN",
                                                shot.string()});
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"EVENT FILL PRESS\nVALUE GAUGE CONTROL 'Plenvo.Gauge'\n",
                           "EVENT GAUGE OCXEVENT\nVALUE GAUGE PROPVALUE '70'\n", "'GAUGE' SETATR 'PROPINDEX' 'x': 28\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The gauge at 70 of its width (blue to there, not beyond) with its
  // caption and value; the button's text; nothing below.
  using testsupport::Look;
  testsupport::expectLooks(shot, {{20, 30, 150, 20, Look::blue}, {182, 30, 58, 20, Look::noBlue},
                                      {100, 34, 60, 12, Look::ink}, {40, 64, 25, 12, Look::ink},
                                      {10, 100, 300, 40, Look::noInk}},
                               320, 146);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-road-ocx.png");
}

// Started from another folder, the application still finds the storage
// beside it, and its parts' changed states go back there, not to the
// folder it was started from (which keeps only the application's log).
TEST(OcxRoad, AnApplicationStartedElsewhereUsesTheStorageBesideIt) {
  testsupport::FreshAccount account("ocxroad-elsewhere");
  const fs::path program = stage(account, "TANK");
  std::ofstream(account.work() / "TANK.DUV", std::ios::binary) << kGaugeDefinitions;
  std::ofstream(account.work() / "TANK.act", std::ios::binary) << kGaugeActions;
  std::ofstream(account.work() / "tank.vcx", std::ios::binary) << kGaugeStorage;
  std::ofstream(account.work() / "events", std::ios::binary) << "click FILL\n";
  const fs::path elsewhere = account.work() / "elsewhere";
  fs::create_directory(elsewhere);
  auto start = account.start(program.string(), {"--events", (account.work() / "events").string()});
  start.workingDirectory = elsewhere;
  start.timeoutSeconds = 60;
  const auto r = testsupport::runScript(start, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("the part is not made"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("VALUE GAUGE CONTROL 'Plenvo.Gauge'\n"), std::string::npos) << r.out;
  std::ifstream stored(account.work() / "tank.vcx", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[2] Plenvo.Gauge\nValue=70\n"), std::string::npos) << text;
  for (const auto& entry : fs::directory_iterator(elsewhere))
    EXPECT_NE(plat::toLower(entry.path().extension().string()), ".vcx") << entry.path();
}

TEST(DdeClientRoad, AClientPokesAndReadsAPartOfASecondApplication) {
  testsupport::FreshAccount account("ddeclientroad");
  const Talk talk = talkToOrders(account, kLinkerDefinitions, kLinkerActions, "click GO\n");
  const auto& r = talk.client;
  ASSERT_EQ(r.status, 0) << r.err << talk.server;
  // The poke went into the other application's field and back through the
  // request to the linked slider; the static text refused its poke.
  EXPECT_NE(r.out.find("EVENT DDE POKEACK\npoked\nEVENT DDE POKEACK\npoked\nEVENT DDE DATA\n"
                       "VALUE LEVEL VALUE '42'\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(talk.server.find("VALUE NAME TEXT '42'"), std::string::npos) << talk.server;
}

// The server hands its data out in text only: with FORMAT 'CF_BITMAP' the
// conversation's first request and hot link of MAIN|NAME, a later change of
// the field and a request of it bring no data; back in 'CF_TEXT' the
// request brings the field's text.
const char* const kFormatsDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 2 2 3\n"
    "LINKER LINKER 1 0 0 10 10 320 200 0 1 1 %&Linker&% 1 0\n"
    "KAPESDDEClient x 2 1 0\n"
    "DDE LINKER 2 0 393216 10 20 0 %&ORDERS.exe&% %&ORDERS|ORDERS&% %&MAIN|NAME&% 1 DATA 2 GOT -1\n"
    "KAPESPushButton x 3 1 0\n"
    "GO LINKER 3 0 0 10 10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Go&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 TALK -1\n";

const char* const kFormatsActions =
    "     D Value           S            256A\n"
    "     C     TALK          BEGACT\n"
    "     C     'DDE'         SETATR    'FORMAT'      'CF_BITMAP'\n"
    "     C     'DDE'         SETATR    'DDEMODE'     1\n"
    "     C     'DDE'         SETATR    'ITEM'        'MAIN|NAME'\n"
    "     C     'DDE'         SETATR    'POKE'        'Bern'\n"
    "     C     'DDE'         SETATR    'REQUEST'     'MAIN|NAME'\n"
    "     C     'bitmap'      DSPLY     *EXT\n"
    "     C     'DDE'         SETATR    'FORMAT'      'CF_TEXT'\n"
    "     C     'DDE'         SETATR    'REQUEST'     'MAIN|NAME'\n"
    "     C     'text'        DSPLY     *EXT\n"
    "     C                   ENDACT\n"
    "     C     GOT           BEGACT\n"
    "     C     '*EVENT'      GETATR    'DATA'        Value\n"
    "     C                   ENDACT\n";

TEST(DdeClientRoad, TheServerRefusesDataInAnotherFormatThanText) {
  testsupport::FreshAccount account("ddeformatroad");
  // The wait lets a hot-link update that should not come arrive.
  const Talk talk = talkToOrders(account, kFormatsDefinitions, kFormatsActions, "click GO\nwait 2000\n");
  const auto& r = talk.client;
  ASSERT_EQ(r.status, 0) << r.err << talk.server;
  EXPECT_NE(r.out.find("EVENT DDE POKEACK\nbitmap\nEVENT DDE DATA\nVALUE EVENT DATA 'Bern'\ntext\n"),
            std::string::npos)
      << r.out;
  // That one answer is the only data the client got.
  const auto first = r.out.find("EVENT DDE DATA");
  EXPECT_EQ(r.out.find("EVENT DDE DATA", first + 1), std::string::npos) << r.out;
  EXPECT_NE(talk.server.find("VALUE NAME TEXT 'Bern'"), std::string::npos) << talk.server;
}

// A client hot-linked to a server that closes hears TERMINATE, tries again
// every second and, once the server runs again, links anew: the item's
// value arrives again.
TEST(DdeClientRoad, TheServersEndReachesTheClientWhichLinksAgainWhenItComesBack) {
  testsupport::FreshAccount account("ddeterminateroad");
  const fs::path server = stage(account, "ORDERS");
  for (const char* file : {"ORDERS.DUV", "ORDERS.act"})
    fs::copy_file(fs::path(FIXTURES) / file, account.work() / file);
  std::ofstream(account.work() / "closing", std::ios::binary) << "wait 6000\nclose MAIN\n";
  std::ofstream(account.work() / "staying", std::ios::binary) << "wait 10000\nwait 10000\n";
  auto first = account.start(server.string(), {"--events", (account.work() / "closing").string()});
  testsupport::Background firstServer(first, "first server");
  ASSERT_TRUE(firstServer.waitForOutput("EVENT MAIN CREATE", 30)) << firstServer.output();

  const fs::path client = stage(account, "LINKER");
  std::ofstream(account.work() / "LINKER.DUV", std::ios::binary) << kLinkerDefinitions;
  std::ofstream(account.work() / "LINKER.act", std::ios::binary)
      << "     C     TALK          BEGACT\n"
         "     C     'DDE'         SETATR    'DDEMODE'     1\n"
         "     C                   ENDACT\n";
  std::ofstream(account.work() / "events", std::ios::binary) << "click GO\nwait 10000\nwait 10000\nwait 10000\n";
  auto start = account.start(client.string(), {"--events", (account.work() / "events").string()});
  testsupport::Background linker(start, "client");
  ASSERT_TRUE(linker.waitForOutput("EVENT DDE DATA\n", 30)) << linker.output();
  ASSERT_TRUE(linker.waitForOutput("EVENT DDE TERMINATE\n", 30)) << linker.output() << firstServer.output();
  firstServer.stop();

  auto second = account.start(server.string(), {"--events", (account.work() / "staying").string()});
  testsupport::Background secondServer(second, "second server");
  ASSERT_TRUE(secondServer.waitForOutput("EVENT MAIN CREATE", 30)) << secondServer.output();
  ASSERT_TRUE(linker.waitForOutput("EVENT DDE TERMINATE\nEVENT DDE DATA\n", 30)) << linker.output();
  linker.stop();
  secondServer.stop();
}
