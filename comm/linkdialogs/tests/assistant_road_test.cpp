// The TCP/IP set-up assistant as a user meets it: "merrowsrv ASSISTANT" on a
// fresh account, the stand-in host's sign-on and remote-command servers on
// loopback. The first run tests the typed host, user ID and password and
// saves them; a second run finds them saved and signs on with them; a saved
// password altered by one character is refused and never sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testsupport/scriptrun.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostapis.h"
#include "standins/host/signonserver.h"

namespace {

namespace fs = std::filesystem;

std::string picture(const std::string& name) { return (fs::path(PICTURES_DIR) / name).string(); }

class AssistantRoad : public ::testing::Test {
protected:
  void SetUp() override {
    hostsim::describeHostObject(hostRoot_, "QMERROW", "ZOLAMERROW", "*SRVPGM", "V04R04M00", "9999ZOL", "SF60670");
    hostsim::setJobCurrentLibrary(hostRoot_, "QUSER", "MYLIB");
  }
  testsupport::ScriptRun run(const std::string& script) {
    testsupport::ScriptStart start = account_.start(MERROWSRV, {"ASSISTANT"});
    start.timeoutSeconds = 120;
    start.environment.push_back({"OSTRIN_HOST_ROOT", hostRoot_.string()});
    start.environment.push_back({"OSTRIN_SIGNON_PORT", std::to_string(signon_.port())});
    start.environment.push_back({"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commands_.port())});
    start.environment.push_back({"OSTRIN_TCP_WAIT", "5"});
    return testsupport::runScript(start, script);
  }
  fs::path shared() const { return account_.home() / ".config" / "ostrin" / "Shared Files"; }
  std::string logonFile() const { return testsupport::readFile(shared() / "KAPCSEC.TXT"); }

  testsupport::FreshAccount account_{"assistant-road"};
  const fs::path hostRoot_ = account_.path() / "hostfs";
  // The servers run here and read the same host.
  testsupport::ScopedEnv hostRootHere_{"OSTRIN_HOST_ROOT", hostRoot_.string()};
  const std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  hostsim::SignonServer signon_{users_};
  hostsim::CommandServer commands_{users_};
};

// The saved host chosen from the list fills in its user ID and password.
const char kChooseSaved[] =
    "expect Merrow Assistant\n"
    "click AT 20 8 IN hostname\nselect LOCALHOST\nkey Enter\nwait 300\n";

TEST_F(AssistantRoad, TheTestedValuesAreSavedSealedAndSignOnTheNextRun) {
  const testsupport::ScriptRun first = run(
      "expect Merrow Assistant\nexpect Test Connection\nwait 300\n"
      "shot " + picture("assistant-road-input.png") + "\n"
      "click AT 20 8 IN hostname\ntype localhost\n"
      "click AT 20 8 IN userid\ntype QUSER\n"
      "click AT 20 8 IN password\ntype SECRET\n"
      "click Save User ID and Password\n"
      "shot " + picture("assistant-road-typed.png") + "\n"
      "click Test Connection\n"
      "expect Connection successful!\nexpect Tarsin name LOCALHOST successfully saved.\n"
      "expect Your user ID and password have been successfully saved.\nwait 300\n"
      "shot " + picture("assistant-road-success.png") + "\n"
      "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(first, 0), "") << first.err << first.out;
  EXPECT_EQ(testsupport::readFile(shared() / "KAPCTCP.TXT"), "LOCALHOST   #\r\n");
  // The password is in the logon file sealed, never in clear.
  const std::string saved = logonFile();
  EXPECT_EQ(saved.find("SECRET"), std::string::npos) << saved;
  std::smatch sealed;
  ASSERT_TRUE(std::regex_search(saved, sealed, std::regex("REMOTE_LOGON_PASSWORD\\(S1:([0-9A-Fa-f]+)\\)"))) << saved;
  EXPECT_NE(saved.find("REMOTE_LOCATION_NAME(LOCALHOST)"), std::string::npos) << saved;

  // A second run: the saved host and its user ID and password sign on.
  const testsupport::ScriptRun second = run(
      std::string(kChooseSaved) + "expect QUSER\nexpect ******\n"
      "shot " + picture("assistant-road-saved.png") + "\n"
      "click Test Connection\n"
      "expect Connection successful!\nexpect LOCALHOST has already been defined on your PC.\nwait 300\n"
      "shot " + picture("assistant-road-again.png") + "\n"
      "quit\n");
  EXPECT_EQ(testsupport::scriptProblems(second, 0), "") << second.err << second.out;
  EXPECT_EQ(logonFile(), saved);
  // No file the two runs left in the account holds the password in clear.
  for (const fs::path& place : {account_.home(), account_.path() / "run", account_.path() / "tmp"}) {
    for (const auto& entry : fs::recursive_directory_iterator(place)) {
      if (entry.is_regular_file()) {
        EXPECT_EQ(testsupport::readFile(entry.path()).find("SECRET"), std::string::npos) << entry.path();
      }
    }
  }
}

// A server table the user may read but not write: the connection works, the
// success page says the host was not saved, and the table stays as it was.
TEST_F(AssistantRoad, AReadOnlyServerTableIsToldAndLeftAlone) {
  fs::create_directories(shared());
  const fs::path table = shared() / "KAPCTCP.TXT";
  std::ofstream(table, std::ios::binary) << "SYSB\r\n";
  fs::permissions(table, fs::perms::owner_read, fs::perm_options::replace);
  const testsupport::ScriptRun result = run(
      "expect Merrow Assistant\n"
      "click AT 20 8 IN hostname\ntype localhost\nclick AT 20 8 IN userid\ntype QUSER\n"
      "click AT 20 8 IN password\ntype SECRET\n"
      "click Test Connection\nexpect Connection successful!\nexpect Error saving the Tarsin name. RC=1\n"
      "expect-not successfully saved\nquit\n");
  EXPECT_EQ(testsupport::scriptProblems(result, 0), "") << result.err << result.out;
  EXPECT_EQ(testsupport::readFile(table), "SYSB\r\n");
  EXPECT_EQ(fs::status(table).permissions(), fs::perms::owner_read);
}

TEST_F(AssistantRoad, ASavedPasswordAlteredByOneCharacterIsRefused) {
  const testsupport::ScriptRun first = run(
      "expect Merrow Assistant\n"
      "click AT 20 8 IN hostname\ntype localhost\nclick AT 20 8 IN userid\ntype QUSER\n"
      "click AT 20 8 IN password\ntype SECRET\nclick Save User ID and Password\n"
      "click Test Connection\nexpect Your user ID and password have been successfully saved.\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(first, 0), "") << first.err << first.out;
  const std::string saved = logonFile();
  const std::size_t at = saved.find("(S1:");
  ASSERT_NE(at, std::string::npos) << saved;
  const fs::path log = account_.home() / ".local" / "state" / "ostrin" / "Shared Files" / "KAPCERRS.LOG";
  // One character changed: the form's mark, the first, a middle and the
  // last digit of the sealed text.
  const std::pair<const char*, std::size_t> places[] = {
      {"mark", at + 1}, {"first digit", at + 4}, {"middle digit", at + 4 + 157}, {"last digit", at + 4 + 313}};
  for (const auto& [name, place] : places) {
    SCOPED_TRACE(name);
    std::string altered = saved;
    ASSERT_LT(place, altered.size());
    char& c = altered[place];
    c = c == '0' ? '1' : c == 'S' ? 'T' : '0';
    std::ofstream(shared() / "KAPCSEC.TXT", std::ios::binary) << altered;
    fs::remove(log);
    const testsupport::ScriptRun second = run(
        std::string(kChooseSaved) + "expect QUSER\nexpect-not ******\n"
        "shot " + picture("assistant-road-refused.png") + "\n"
        // The host is not signed on with the altered text: the user is
        // asked for the password again.
        "click Test Connection\nexpect Remote location:\nexpect-not Connection successful!\nwait 300\n"
        "shot " + picture("assistant-road-refused-prompt.png") + "\n"
        "type SECRET\nclick OK\nexpect Connection successful!\nquit\n");
    EXPECT_EQ(testsupport::scriptProblems(second, 0), "") << second.err << second.out;
    const std::string told = testsupport::readFile(log);
    EXPECT_NE(told.find("The password of location LOCALHOST in the logon file is damaged or was altered"),
              std::string::npos)
        << told;
  }
}

// The success page's launch buttons start the tool set's programs from its
// bin/ folder, with nothing of their names on the path, and the assistant
// ends. The installed organizer component shows the organizer's button; the
// editor and the designer open the samples of the shared folder, which the
// staged tree ships in its samples/ folder: the editor verifies its program
// without a message and the designer draws its display. Each started program
// plays a script of its own and writes its picture when every line of it
// held; nothing is written into the shared folder.
TEST_F(AssistantRoad, TheLaunchButtonsStartTheStagedProgramsOnTheSharedSamples) {
  const fs::path bin = fs::path(MERROWSRV).parent_path();
  const fs::path samples = bin.parent_path() / "samples";
  struct Case {
    const char* button;
    const char* program;
    std::string argument;
    std::string script;  // the started program's, before its picture
  };
  const Case cases[] = {
      {"Launch Merrow Editor (TWE)", "merrowedit", (samples / "SAMPLE.IRP").string(),
       "expect MERROWEDIT - " + (samples / "SAMPLE.IRP").string() + "\nexpect Hello, \n"
       "click Command\ntype RPGPV\nkey Enter\nexpect The source was verified: no errors were found.\n"},
      {"Launch Merrow Designer (NKA/GMO)", "formlauncher", (samples / "SAMPLE.DSP").string(),
       "expect " + (samples / "SAMPLE.DSP").string() + " - Display File Designer\nwait 1000\n"
       "expect-not cannot read\nexpect Sample display\nexpect Type your name, press Enter.\n"},
      // The organizer opens the sample library's project, which the user has
      // not made yet: it says so and shows its window.
      {"Launch Merrow Project Organizer (WBX)", "projectdesk", "QMERROWLAB",
       "expect QMERROWLAB.WPJ does not exist.\nclick OK\nexpect Command monitor\n"},
  };
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(samples)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> shared = listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const fs::path shot = account_.path() / (std::string(c.program) + "-launched.png");
    const fs::path childScript = account_.path() / (std::string(c.program) + ".ui");
    // It waits first, so that its command line is read while it runs.
    std::ofstream(childScript) << "wait 1000\n" << c.script << "shot " << shot.string() << "\nquit\n";
    testsupport::ScriptStart start = account_.start(MERROWSRV, {"ASSISTANT"});
    start.timeoutSeconds = 120;
    start.environment.push_back({"PATH", "/usr/bin:/bin"});
    start.environment.push_back({"OSTRIN_UI_CHILD_SCRIPT", childScript.string()});
    start.environment.push_back({"OSTRIN_HOST_ROOT", hostRoot_.string()});
    start.environment.push_back({"OSTRIN_SIGNON_PORT", std::to_string(signon_.port())});
    start.environment.push_back({"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commands_.port())});
    start.environment.push_back({"OSTRIN_TCP_WAIT", "5"});
    const testsupport::ScriptRun run = testsupport::runScript(
        start,
        "expect Merrow Assistant\n"
        "click AT 20 8 IN hostname\ntype localhost\nclick AT 20 8 IN userid\ntype QUSER\n"
        "click AT 20 8 IN password\ntype SECRET\n"
        "click Test Connection\nexpect Connection successful!\nwait 300\n"
        "shot " + picture("assistant-road-launchers.png") + "\n"
        "click " + std::string(c.button) + "\n");
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
    // The program started, on its one argument.
    const fs::path program = bin / c.program;
    const auto started = [&] {
      std::vector<int> found;
      for (int pid : account_.programs()) {
        std::error_code ec;
        if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == program) found.push_back(pid);
      }
      return found;
    };
    std::vector<std::string> arguments;
    for (int i = 0; i < 100 && arguments.empty(); ++i) {
      for (int pid : started()) {
        const std::string line = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
        for (std::size_t at = line.find('\0'); at != std::string::npos && at + 1 < line.size();) {
          const std::size_t end = line.find('\0', at + 1);
          arguments.push_back(line.substr(at + 1, end - at - 1));
          at = end;
        }
      }
      if (arguments.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(arguments, std::vector<std::string>{c.argument}) << run.err << run.out;
    // Its own script held to the end: the picture is written and the
    // program has quit.
    for (int i = 0; i < 300 && !(fs::exists(shot) && started().empty()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(started().empty());
    ASSERT_TRUE(fs::exists(shot)) << shot;
    EXPECT_GT(fs::file_size(shot), 0u);
    fs::copy_file(shot, picture(shot.filename().string()), fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(listing(), shared);
}

}  // namespace
