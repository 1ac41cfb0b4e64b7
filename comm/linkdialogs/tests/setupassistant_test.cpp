// The TCP/IP set-up assistant, offscreen, against the stand-in host: its
// sign-on and remote-command servers, a described host service program and
// the user's current library.
#include "comm/linkdialogs/setupassistant.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostapis.h"
#include "standins/host/signonserver.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/process.h"
#include "platform/win/registry.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::ScopedEnv;

namespace {

// Finds a child window by its number and checks its class. An absent window and one of another
// class both give null from the dynamic_cast, so either one ends the test with the number in the
// message instead of a crash on a null pointer.
template <class T>
T& control(const IWindow& frame, unsigned long id) {
  T* c = dynamic_cast<T*>(frame.windowWithId(id));
  if (!c) throw std::runtime_error("control " + std::to_string(id) + " missing");
  return *c;
}

// Answers "(missing)" for an absent window, so a comparison with "" passes only if the control
// exists and is empty.
std::string text(const IWindow& frame, unsigned long id) {
  IWindow* w = frame.windowWithId(id);
  return w ? static_cast<const std::string&>(w->text()) : "(missing)";
}

class Assistant : public ::testing::Test {
protected:
  void SetUp() override {
    // Static, so the argument pointers stay valid after SetUp returns.
    static char name[] = "assistanttest";
    static char* argv[] = {name, nullptr};
    IApplication::current().setArgs(1, argv);
    DdmGlobal::securMgr().resetSetofEntries({});
    // The handlers hold a pointer to this fixture, so TearDown has to replace them before the
    // fixture is destroyed. Each box is kept as "title: text", the form in which the tests compare
    // it.
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      boxes.push_back(static_cast<const std::string&>(request.title) + ": " +
                      static_cast<const std::string&>(request.text));
      return IMessageBox::ok;
    });
    // A sign-on prompt after a refusal is cancelled.
    setModalAnswer([this](IFrameWindow& frame) {
      ++prompts;
      frame.dismiss(2);
    });
  }
  void TearDown() override {
    endStarted();
    setMessageBoxAnswer({});
    setModalAnswer({});
    // The sign-ons of this test's host end with it.
    DdmGlobal::systemMgr().deleteAll();
  }

  // This process's children that run a program of the tool set's bin/.
  static std::vector<int> toolChildren(const std::string& program = "") {
    // Goes through /proc instead of keeping process numbers, because the assistant starts the
    // programs itself and the tests get no handle. An empty program name accepts whatever runs
    // from bin/.
    const std::filesystem::path bin = plat::installDir(plat::InstallDir::Bin);
    std::vector<int> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string stat = testsupport::readFile(entry.path() / "stat");
      // The program name in stat stands in parentheses and may itself contain blanks or
      // parentheses, so the fields are counted from the last one. In "123 (a) b) S 77 ..." the
      // state is two characters behind it and the parent's number starts four behind it. Ended
      // children not yet waited for (state Z) are left out, as they no longer run.
      const std::size_t close = stat.rfind(')');
      if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') continue;
      std::istringstream rest(stat.substr(close + 4));
      int parent = 0;
      if (!(rest >> parent) || parent != ::getpid()) continue;
      // The link can fail to resolve when the process ends during the scan; such a process is
      // skipped. The folder is compared as path text with the link's resolved target.
      const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
      if (ec || exe.parent_path() != bin || (!program.empty() && exe.filename() != program)) continue;
      // The name is a number here: /proc/self also has a stat, but it describes this process,
      // whose parent is another one.
      found.push_back(std::stoi(entry.path().filename().string()));
    }
    return found;
  }
  // The arguments of each run of the program this process started.
  static std::vector<std::vector<std::string>> started(const std::string& program) {
    std::vector<std::vector<std::string>> runs;
    for (int pid : toolChildren(program)) {
      // The arguments in cmdline each end with a zero byte, so blanks inside one survive. The loop
      // starts at the first zero byte and thus skips the program's own name: "prog\0/a b/X\0"
      // gives the single argument "/a b/X". The last zero byte has nothing behind it and ends the
      // loop.
      const std::string line = testsupport::readFile("/proc/" + std::to_string(pid) + "/cmdline");
      std::vector<std::string> arguments;
      for (std::size_t at = line.find('\0'); at != std::string::npos && at + 1 < line.size();) {
        const std::size_t end = line.find('\0', at + 1);
        arguments.push_back(line.substr(at + 1, end - at - 1));
        at = end;
      }
      runs.push_back(arguments);
    }
    return runs;
  }
  // The programs a launch started end with the test.
  static void endStarted() {
    for (int pid : toolChildren()) ::kill(pid, SIGKILL);
    // The kill takes effect later, so this looks up to 100 times, 20 ms apart, about two seconds
    // in all, and then goes on even if a program is still there.
    for (int i = 0; i < 100 && !toolChildren().empty(); ++i) plat::sleep(std::chrono::milliseconds(20));
  }

  void writeTable(const std::string& table) {
    // Replaces the whole table. The temporary stream is closed at the end of the statement, so the
    // text is in the file before an assistant is made; binary mode keeps the \r\n as written.
    std::ofstream(sharedFilePath("KAPCTCP.TBL"), std::ios::binary) << table;
  }
  void describe(const char* level, const char* ptf, const char* library) {
    hostsim::describeHostObject(hostRoot_.path(), "QMERROW", "ZOLAMERROW", "*SRVPGM", level, "9999ZOL", ptf);
    hostsim::setJobCurrentLibrary(hostRoot_.path(), "QUSER", library);
  }
  // Types into the password field as a user would.
  static void type(SetupAssistant& assistant, const std::string& keys) {
    IEntryField& field = control<IEntryField>(assistant, SetupAssistant::kPasswordId);
    // Going through unsigned char keeps a character above 127 from being sign-extended into a huge
    // event parameter.
    for (unsigned char c : keys) field.sendEvent(IMessageId::character, c, 0);
  }
  static void backspace(SetupAssistant& assistant) {
    control<IEntryField>(assistant, SetupAssistant::kPasswordId)
        .sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::backSpace), 0);
  }
  // Host and user on the input page, then Test Connection.
  static void test(SetupAssistant& assistant, const char* host, const char* user, const std::string& password,
                   bool save) {
    // Host and user are replaced, but the password is typed behind what the field already holds;
    // an empty password therefore leaves earlier typing in place. The save box is clicked, not
    // set, so it must be unticked beforehand.
    control<IComboBox>(assistant, SetupAssistant::kHostNameListId).setText(host);
    control<IEntryField>(assistant, SetupAssistant::kUserIdId).setText(user);
    type(assistant, password);
    if (save) control<ICheckBox>(assistant, SetupAssistant::kSaveBoxId).click();
    control<IPushButton>(assistant, SetupAssistant::kTestId).click();
  }
  // The page shown is the frame's client window; 0 means there is none.
  static unsigned long page(const SetupAssistant& assistant) {
    return assistant.client() ? assistant.client()->id() : 0;
  }

  std::vector<std::string> boxes;
  int prompts = 0;
  testsupport::UserDirs dirs_{"assistant"};
  // The order of these members matters: the host root and the users must exist before the
  // environment values and servers made from them, and each server must have its port before that
  // port is published. Destruction runs the other way, so the variables go before the servers they
  // point to. All of it is in place before SetUp runs.
  testsupport::TempDir hostRoot_{"assistant-host"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv wait_{"OSTRIN_TCP_WAIT", "5"};
};

TEST_F(Assistant, HostListsSplitTheServerTableIntoNamesAndAddresses) {
  // Four lines become two names and one address: the blanks and # behind SYSA are dropped, "sysa"
  // is the same name in another case, and A1.COM counts as a name in spite of its dot.
  writeTable("SYSA   #\r\n9.1.2.3\r\nsysa\r\nA1.COM\r\n");
  SetupAssistant assistant(1, IWindow::desktopWindow());
  IComboBox& names = control<IComboBox>(assistant, SetupAssistant::kHostNameListId);
  IComboBox& addresses = control<IComboBox>(assistant, SetupAssistant::kAddressListId);
  ASSERT_EQ(names.count(), 2u);
  EXPECT_EQ(std::string(names.itemText(0)), "SYSA");
  EXPECT_EQ(std::string(names.itemText(1)), "A1.COM");
  ASSERT_EQ(addresses.count(), 1u);
  EXPECT_EQ(std::string(addresses.itemText(0)), "9.1.2.3");
  EXPECT_TRUE(control<IRadioButton>(assistant, SetupAssistant::kHostNameButtonId).isSelected());
  EXPECT_TRUE(names.isEnabled());
  EXPECT_FALSE(addresses.isEnabled());

  control<IRadioButton>(assistant, SetupAssistant::kAddressButtonId).click();
  EXPECT_TRUE(addresses.isEnabled());
  EXPECT_FALSE(names.isEnabled());
  EXPECT_FALSE(control<IRadioButton>(assistant, SetupAssistant::kHostNameButtonId).isSelected());

  // Only addresses in the table: the address list is chosen.
  writeTable("10.0.0.1\r\n");
  // A second assistant is needed because the table was rewritten after the first one had filled
  // its lists.
  SetupAssistant byAddress(2, IWindow::desktopWindow());
  EXPECT_TRUE(control<IRadioButton>(byAddress, SetupAssistant::kAddressButtonId).isSelected());

  assistant.show();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_TRUE(saveWindowAsPng(assistant, (dirs_.path() / "assistant-input.png").string().c_str()));
  if (const char* keep = std::getenv("ASSISTANT_PNG_DIR"))
    saveWindowAsPng(assistant, (std::string(keep) + "/assistant-input.png").c_str());
}

TEST_F(Assistant, ConfirmingAHostFillsItsKeptUserIdAndPassword) {
  writeTable("SYSA\r\nSYSB\r\n");
  // Kept: in the logon file. Values only set in memory are not offered.
  DdmGlobal::securMgr().resetSetofEntries({SMelement{"SYSA", "JOE", "PW1", " ", 0}});
  // Saved before SYSB is set, so the file holds only SYSA. The other way round, ANN would be in
  // the file too and the blank fields expected below would be wrong.
  DdmGlobal::securMgr().saveLogonFile();
  HVNC_Set_UserID_and_Password("SYSB", "ANN", "PW2");
  SetupAssistant assistant(1, IWindow::desktopWindow());
  IComboBox& names = control<IComboBox>(assistant, SetupAssistant::kHostNameListId);
  names.setText("SYSA");
  names.enter();
  EXPECT_EQ(text(assistant, SetupAssistant::kUserIdId), "JOE");
  // One star for each character of the kept password PW1.
  EXPECT_EQ(text(assistant, SetupAssistant::kPasswordId), "***");
  names.setText("SYSB");
  names.enter();
  // JOE and his password must not stay behind when the confirmed host has nothing kept.
  EXPECT_EQ(text(assistant, SetupAssistant::kUserIdId), "");
  EXPECT_EQ(text(assistant, SetupAssistant::kPasswordId), "");
}

TEST_F(Assistant, MissingHostOrUserIdIsToldAndNothingIsSent) {
  writeTable("");
  SetupAssistant assistant(1, IWindow::desktopWindow());
  control<IPushButton>(assistant, SetupAssistant::kTestId).click();
  control<IComboBox>(assistant, SetupAssistant::kHostNameListId).setText("localhost");
  control<IPushButton>(assistant, SetupAssistant::kTestId).click();
  // One message for each click: the host is asked for first, and the user ID only once a host is
  // there.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Error: In order to test your connection, you must enter an Tarsin host name or IP address.");
  EXPECT_EQ(boxes[1], "Error: In order to test your connection, you must enter a user ID.");
  EXPECT_EQ(page(assistant), SetupAssistant::kInputPageId);
  EXPECT_TRUE(DdmGlobal::securMgr().requestSetofEntries().empty());
}

TEST_F(Assistant, AWrongPasswordReturnsToTheInputPage) {
  writeTable("");
  describe("V04R04M00", "SF60670", "MYLIB");
  SetupAssistant assistant(1, IWindow::desktopWindow());
  // Saving is asked for and the host is described as fine, so the wrong password alone must keep
  // the table empty.
  test(assistant, "127.0.0.1", "QUSER", "WRONG", true);
  EXPECT_EQ(page(assistant), SetupAssistant::kInputPageId);
  EXPECT_TRUE(boxes.empty() || boxes.front().find("Tarsin name") == std::string::npos);
  EXPECT_EQ(testsupport::readFile(sharedFilePath("KAPCTCP.TBL")), "");
}

TEST_F(Assistant, TheAnalysisReportsFixLevelAndCurrentLibrary) {
  struct Case {
    const char* name;
    const char* level;
    const char* ptf;
    const char* library;
    const char* ptfShown;      // "" when the fix level is fine
    const char* ptfAdvice;
    const char* libraryAdvice;  // "" when the library is fine
  };
  // V04R04M00 needs fix 60670, so SF60669 is too old; V04R06M00 needs 60667 and has none, shown as
  // "None"; SF60667 is enough for V05R01M00. QSYSX is refused for its beginning, while QGPLX
  // passes because QGPL is not matched as a beginning.
  const Case cases[] = {
      {"all fine", "V04R04M00", "SF60670", "MYLIB", "", "", ""},
      {"an older fix", "V04R04M00", "SF60669", "QGPLX", "SF60669",
       "Please install PTF SF60670 for product 9999ZOL.", ""},
      {"no fix and a system library", "V04R06M00", "", "QGPL", "None",
       "Please install PTF SF60667 for product 9999ZOL.", "Library QGPL is not an allowable library."},
      {"a library named like the system's", "V05R01M00", "SF60667", "QSYSX", "", "",
       "Library QSYSX is not an allowable library."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeTable("");
    describe(c.level, c.ptf, c.library);
    // The previous case left its sign-on entry in the process; without this reset the check for
    // exactly one entry would not speak for this case alone.
    DdmGlobal::securMgr().resetSetofEntries({});
    SetupAssistant fresh(2, IWindow::desktopWindow());
    // Typed with a slip: the last character is taken back with the cursor
    // in the middle of the field.
    type(fresh, "SECRETX");
    // The field shows only stars, so the password behind them must lose its last character
    // wherever the cursor is: SECRETX becomes SECRET, not SCRETX.
    control<IEntryField>(fresh, SetupAssistant::kPasswordId).setCursorPosition(2);
    backspace(fresh);
    EXPECT_EQ(text(fresh, SetupAssistant::kPasswordId), "******");
    // The empty password keeps the SECRET typed above.
    test(fresh, "localhost", "QUSER", "", true);
    ASSERT_EQ(page(fresh), SetupAssistant::kAnalysisPageId);

    const std::string summary = text(fresh, SetupAssistant::kSummaryId);
    // Only a case with neither advice is a success; a single problem is enough for the failure
    // page, which offers no launch button.
    if (!*c.ptfShown && !*c.libraryAdvice) {
      EXPECT_NE(summary.find("Connection successful!"), std::string::npos) << summary;
      EXPECT_NE(summary.find("Tarsin name LOCALHOST successfully saved."), std::string::npos) << summary;
      // The test put them into the entries in use only: the save is what
      // puts them into the logon file.
      EXPECT_NE(summary.find("Your user ID and password have been successfully saved."), std::string::npos) << summary;
      EXPECT_NE(fresh.windowWithId(SetupAssistant::kLaunchEditorId), nullptr);
      fresh.show();
      IApplication::current().dispatchEventsFor(50);
      if (const char* keep = std::getenv("ASSISTANT_PNG_DIR"))
        saveWindowAsPng(fresh, (std::string(keep) + "/assistant-success.png").c_str());
    } else {
      EXPECT_NE(summary.find("Your Tarsin is not configured properly."), std::string::npos) << summary;
      EXPECT_EQ(text(fresh, SetupAssistant::kProductLabelId), "9999ZOL Version:");
      EXPECT_EQ(fresh.windowWithId(SetupAssistant::kLaunchEditorId), nullptr);
      fresh.show();
      IApplication::current().dispatchEventsFor(50);
      if (const char* keep = std::getenv("ASSISTANT_PNG_DIR"))
        saveWindowAsPng(fresh, (std::string(keep) + "/assistant-failure.png").c_str());
    }
    if (*c.ptfShown) {
      EXPECT_EQ(text(fresh, SetupAssistant::kPtfId), c.ptfShown);
      EXPECT_NE(text(fresh, SetupAssistant::kPtfProblemId).find(c.ptfAdvice), std::string::npos);
    } else {
      // A part without a problem has no control at all, not an empty one.
      EXPECT_EQ(fresh.windowWithId(SetupAssistant::kPtfId), nullptr);
    }
    if (*c.libraryAdvice)
      EXPECT_NE(text(fresh, SetupAssistant::kLibraryProblemId).find(c.libraryAdvice), std::string::npos);
    else
      EXPECT_EQ(fresh.windowWithId(SetupAssistant::kLibraryId), nullptr);

    // What worked is kept either way: the host in the table, and the typed
    // password without the character taken back.
    EXPECT_EQ(testsupport::readFile(sharedFilePath("KAPCTCP.TBL")), "LOCALHOST   #\r\n");
    const std::vector<SMelement> entries = DdmGlobal::securMgr().requestSetofEntries();
    // The host was typed as "localhost" but is kept in capitals, both here and in the table.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rmtLoc, "LOCALHOST");
    EXPECT_EQ(entries[0].userName, "QUSER");
    EXPECT_EQ(entries[0].password, "SECRET");
  }
}

// Each launch button of the success page starts the tool set's own program
// from its bin/ folder (nothing of the kind on the path) with the sample,
// its path one argument blanks and all, and the window closes.
TEST_F(Assistant, TheLaunchButtonsStartTheToolSetsProgramsAndTheWindowCloses) {
  // The blank in the folder name would split the sample's path in two if the launch did not pass
  // it as one argument.
  const std::filesystem::path shared = dirs_.path() / "shared dir";
  std::filesystem::create_directories(shared);
  ScopedEnv path("PATH", "/usr/bin:/bin");
  ScopedEnv sharedEnv("MERROWSHRDIR", shared.string());
  struct Case {
    unsigned long button;
    const char* program;  // as staged in bin/
    std::string argument;
  };
  const Case cases[] = {
      {SetupAssistant::kLaunchEditorId, "merrowedit", (shared / "SAMPLE.IRP").string()},
      {SetupAssistant::kLaunchDesignerId, "formlauncher", (shared / "SAMPLE.DSP").string()},
      {SetupAssistant::kLaunchOrganizerId, "projectdesk", "QMERROWLAB"},
  };
  // The designer and the organizer are installed: their buttons show.
  const std::string components = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\";
  for (const char* component : {"Designer", "Project Organizer"})
    plat::RegKey::create(plat::RegRoot::LocalMachine, components + component);
  writeTable("");
  describe("V04R04M00", "SF60670", "MYLIB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    SetupAssistant assistant(1, IWindow::desktopWindow());
    test(assistant, "localhost", "QUSER", "SECRET", false);
    ASSERT_EQ(page(assistant), SetupAssistant::kAnalysisPageId);
    assistant.show();
    control<IPushButton>(assistant, c.button).click();
    std::vector<std::vector<std::string>> runs;
    // The program shows up only some time after the click, so it is polled for. The last answer
    // stays in runs, and the check on its size reports a wait that ran out.
    IApplication::current().waitUntil([&] { return !(runs = started(c.program)).empty(); }, 5000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{c.argument});
    EXPECT_TRUE(IApplication::current().waitUntil([&] { return !assistant.isVisible(); }, 2000));
    // Ends this round's program before the next one; if a check above stops the test early,
    // TearDown does it.
    endStarted();
  }
}

TEST_F(Assistant, RequiredFixAndAllowableLibraryRules) {
  // The numbers do not rise with the release: V04R04M00 needs 60670 but V04R06M00 the lower 60667,
  // so the fix has to be chosen by release. An empty release gets 60667 as well.
  const std::pair<const char*, unsigned long> fixes[] = {
      {"V03R07M00", 60669}, {"V04R01M00", 60669}, {"V04R02M00", 60668}, {"V04R03M00", 60668},
      {"V04R04M00", 60670}, {"V04R05M00", 60670}, {"V04R06M00", 60667}, {"", 60667}};
  for (const auto& [release, fix] : fixes) EXPECT_EQ(SetupAssistant::requiredPtf(release), fix) << release;
  // Names beginning with QSYS are refused, as QSYSX and QSYS2 show, whereas QGPLX is allowed
  // although QGPL is not.
  const std::pair<const char*, bool> libraries[] = {{"QSYSX", false}, {"QSYS2", false}, {"QGPLX", true},
                                                    {"QGPL", false},  {"QTEMP", false}, {"QUSRSYS", false},
                                                    {"QHLPSYS", false}, {"MYLIB", true}};
  for (const auto& [library, ok] : libraries) EXPECT_EQ(SetupAssistant::allowableLibrary(library), ok) << library;
}

}  // namespace
