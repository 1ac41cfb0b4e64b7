// The prompters on the command path: a command opened in command mode on a
// server of the stand-in host is shown in its notebook when it asks for
// prompting or does not verify, and what the user accepts is what runs.
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/prompter/prompter.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/cpic/standin.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include "comm/hostquery/tests/channelhost.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kServerName = "PQ" + std::to_string(::getpid() % 100000);
const char* const kServer = kServerName.c_str();
constexpr uint32_t kPrompt = 0x100, kPromptOnly = 0x200, kNoLog = 0x2000;

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One transport server and stand-in host for the suite, as the channel path
// tests have it.
class PromptCommandTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    channel_ = new hqtest::ChannelHost("hqprompt", kServerName);
    work_ = &channel_->work();
    library_ = &channel_->library();
  }
  static void TearDownTestSuite() {
    delete channel_;
    channel_ = nullptr;
  }
  void SetUp() override {
    char type[16] = {};
    ASSERT_EQ(QreHostType(kServer, type), 0) << "the transport server did not register";
  }
  ~PromptCommandTest() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // Opens the command in command mode; `user` sees the notebook, if one
  // shows, and ends it. The command buffer afterwards, and the code.
  int16_t run(const char* command, uint32_t flags, std::string& buffer,
              std::function<void(PromptNotebook&)> user, bool* shown = nullptr) {
    if (shown) *shown = false;
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<PromptNotebook*>(&frame);
      ASSERT_NE(notebook, nullptr);
      if (shown) *shown = true;
      user(*notebook);
    });
    std::vector<char> text(kCommandBufferSize);
    std::strcpy(text.data(), command);
    void* handle = nullptr;
    const int16_t rc = QreOpen(kServer, kQreOpenCommand, flags, text.data(), &handle);
    buffer = text.data();
    // The host's messages, then the end.
    char line[512];
    uint16_t length = 0;
    for (int i = 0; i < 20 && rc == 0 && QreRead(handle, line, sizeof line, &length) == 0; ++i) {
    }
    QreClose(handle);
    return rc;
  }
  static void press(MrwNotebook& n, unsigned long button) {
    dynamic_cast<IPushButton*>(n.windowWithId(button))->click();
  }
  static fs::path hostLibrary(const char* name) { return work_->path() / "hostfs" / name; }

  static testsupport::TempDir* work_;
  static hostsim::HostLibrary* library_;
  static hqtest::ChannelHost* channel_;
};
testsupport::TempDir* PromptCommandTest::work_ = nullptr;
hostsim::HostLibrary* PromptCommandTest::library_ = nullptr;
hqtest::ChannelHost* PromptCommandTest::channel_ = nullptr;

TEST_F(PromptCommandTest, APromptedCommandRunsAsTheUserCompletedIt) {
  std::string echo;
  bool shown = false;
  EXPECT_EQ(run("crtlib promptlib", kPrompt | kNoLog, echo,
                [](PromptNotebook& n) {
                  EXPECT_EQ(n.kwd(), "CRTLIB");
                  EXPECT_EQ(n.serverName(), (kServerName + std::string(9, ' ')).substr(0, 9)) << "padded to 9";
                  EXPECT_EQ(n.controlFor("LIB")->fieldText(0), "promptlib");
                  n.controlFor("TEXT")->setFieldText(0, "Made at the prompt");
                  press(n, 1);
                },
                &shown),
            0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(echo, "CRTLIB LIB(PROMPTLIB) TEXT('Made at the prompt')");
  EXPECT_TRUE(fs::is_directory(hostLibrary("PROMPTLIB")));
}

TEST_F(PromptCommandTest, ACommandThatVerifiesRunsWithoutBeingShown) {
  std::string echo;
  bool shown = true;
  EXPECT_EQ(run("crtlib quietlib", kNoLog, echo, [](PromptNotebook& n) { press(n, 2); }, &shown), 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(echo, "CRTLIB QUIETLIB");
  EXPECT_TRUE(fs::is_directory(hostLibrary("QUIETLIB")));
}

TEST_F(PromptCommandTest, AnIncompleteCommandIsShownAndACancelSendsNothing) {
  std::string echo;
  bool shown = false;
  EXPECT_EQ(run("CPYLIB FROMLIB(QGPL)", kNoLog, echo, [](PromptNotebook& n) { press(n, 2); }, &shown),
            QRERC_EOF);
  EXPECT_TRUE(shown);
  // Prompting only: the completed command comes back and does not run.
  EXPECT_EQ(run("?crtlib onlylib", kPromptOnly | kNoLog, echo,
                [](PromptNotebook& n) {
                  static_cast<PromptLabel3StateCheckBox*>(n.controlFor("TYPE"))->setValue(1, "*TEST");
                  press(n, 1);
                }),
            0);
  EXPECT_EQ(echo, "?CRTLIB LIB(onlylib) TYPE(*TEST)");
  EXPECT_FALSE(fs::exists(hostLibrary("ONLYLIB")));
}

// A request made on a background thread (as a window's run makes it): the
// notebook is made and shown on the windows' thread while the caller waits
// for the answer; OK runs the command, Cancel sends nothing.
TEST_F(PromptCommandTest, ANotebookAskedForOnABackgroundThreadShowsOnTheWindowsThread) {
  const struct {
    const char* command;
    unsigned long button;
    int16_t code;
    const char* library;
    bool made;
  } cases[] = {
      {"?crtlib bgoklib", 1, 0, "BGOKLIB", true},
      {"?crtlib bgnolib", 2, QRERC_EOF, "BGNOLIB", false},
  };
  // The application runs its windows before any request starts, as in a
  // windowed program.
  IApplication::current().dispatchEventsFor(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::atomic<bool> done{false};
    std::atomic<bool> onWindowsThread{false};
    bool shown = false;
    int16_t rc = -1;
    std::string echo;
    std::thread caller([&] {
      rc = run(c.command, kNoLog, echo,
               [&](PromptNotebook& n) {
                 onWindowsThread = IApplication::isGuiThread();
                 press(n, c.button);
               },
               &shown);
      done = true;
    });
    EXPECT_TRUE(IApplication::current().waitUntil([&] { return done.load(); }, 20000));
    caller.join();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(onWindowsThread);
    EXPECT_EQ(rc, c.code);
    EXPECT_EQ(fs::is_directory(hostLibrary(c.library)), c.made);
  }
}

// The prompter comes before the connection: with a server that cannot be
// reached a prompt-only call still hands the prompted command back, and a
// cancel ends before anything is sent; a command that is to run then fails
// with the connection's code.
TEST_F(PromptCommandTest, ThePrompterShowsBeforeTheServerIsConnected) {
  const char* const unreachable = "NOSUCHSRV";
  const struct {
    const char* command;
    uint32_t flags;
    bool accept;
    int16_t code;
    const char* buffer;
  } cases[] = {
      {"?crtlib farlib", kPromptOnly | kNoLog, true, 0, "?CRTLIB LIB(farlib)"},
      {"crtlib farlib", kPrompt | kNoLog, false, QRERC_PROG_ERR, "crtlib farlib"},
      {"crtlib farlib", kPrompt | kNoLog, true, QRERC_UNKNOWN_SERVER, "crtlib farlib"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.accept ? " accepted" : " cancelled"));
    bool shown = false;
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<PromptNotebook*>(&frame);
      ASSERT_NE(notebook, nullptr);
      shown = true;
      press(*notebook, c.accept ? 1 : 2);
    });
    std::vector<char> text(kCommandBufferSize);
    std::strcpy(text.data(), c.command);
    void* handle = nullptr;
    EXPECT_EQ(QreOpen(unreachable, kQreOpenCommand, c.flags, text.data(), &handle), c.code);
    QreClose(handle);
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::string(text.data()), c.buffer);
  }
  EXPECT_FALSE(fs::exists(hostLibrary("FARLIB")));
}

// The extra push button asks the host to prompt the bare command in the
// server's emulator session, which comes forward.
TEST_F(PromptCommandTest, PromptOnHostBringsTheServersEmulatorSessionForward) {
  const fs::path log = work_->path() / "hllapi.log";
  testsupport::ScopedEnv logEnv{"OSTRIN_HLLAPI_LOG", log.string()};
  testsupport::ScopedEnv sessions{"OSTRIN_HLLAPI_SESSIONS", "B=Main menu <" + kServerName + ">"};
  IString word("CPYLIB"), server(kServer);
  IFont font;
  IResourceLibrary texts("ZOLPLMR");
  std::unique_ptr<PromptNotebook> n(getGuiCommand(&word, &server, &font, &texts, nullptr));
  ASSERT_NE(n, nullptr);
  setModalAnswer([&](IFrameWindow&) {
    n->extraButton()->click();
    press(*n, 2);
  });
  EXPECT_EQ(std::string(guiPrompt(n.get(), nullptr)), "");
  std::string calls;
  for (int i = 0; i < 100 && (calls = slurp(log)).find("102 4 B") == std::string::npos; ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_NE(calls.find("101 4 B"), std::string::npos) << calls;
  EXPECT_FALSE(fs::exists(hostLibrary("CPYLIB")));
}

}  // namespace
