// Running actions: the run list of one action on the selected rows (or on
// the project), each command run on its host through the host request
// layer or locally in the command shell, with its messages in the command
// monitor. The run happens on the window's background thread; requests and
// the Stop button come from the window's thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "workbench/projectdesk/commandmonitor.h"
#include "workbench/projectdesk/commandshell.h"
#include "workbench/projectdesk/projectmodel.h"

// What a run needs of the action it runs.
struct RunAction {
  IString name;
  IString command;
  IString comment;
  bool remote = false;
  bool prompt = false;
  bool refresh = false;
  bool collect = false;

  static RunAction of(ActionsListItem& action);
};

// One command of a run: its text, the server it runs on, and the row it
// was built for (none for project-level and typed commands).
struct RunListItem {
  IString command;
  IString server;
  projDetailsObject* row = nullptr;
};

// Host return codes the run treats specially.
constexpr int kHostCommandMissingMessage = 576;
constexpr int kHostEndOfData = 260;
constexpr int kHostBusy = 32753;
// A command longer than the host command buffer is refused with this code.
constexpr int kHostCommandTooLong = -1;
// The longest host command: 1,500 characters.
constexpr size_t kHostCommandBufferSize = 1501;
// One block of a command's messages.
constexpr uint16_t kHostMessageBlockSize = 2001;

// The open options of a host command.
constexpr uint32_t kHostCommandOptions = 0x50002001;
constexpr uint32_t kHostCommandHelpOption = 0x20000000;
constexpr uint32_t kHostCommandPromptOption = 0x1100;

class ActionRunner {
public:
  enum class Request { queued, nothing, hostBusy, collectFileFailed };

  explicit ActionRunner(CommandMonitor& monitor);
  ~ActionRunner();

  // Builds the run list of `action` on `rows` (in the view's order): each
  // row's command with its values put in for the action's target; with the
  // collect flag one command, and every row's unique key in the collect
  // file of `context`. `busyServer` receives the server that was busy.
  Request requestSelection(const RunAction& action, const std::vector<projDetailsObject*>& rows,
                           ActionContext context, std::vector<RunListItem>& list,
                           IString& busyServer);
  // The run list of a project-level action on the project's server.
  Request requestProject(const RunAction& action, ActionContext context,
                         std::vector<RunListItem>& list, IString& busyServer);

  // Runs the list in order until a command fails or Stop is pressed; true
  // when every command ran and succeeded.
  bool runActionList(const std::vector<RunListItem>& list, const RunAction& action);
  // 1 on success (the code, 260 taken as 0, is kept as lastHostRc).
  int runHostCommand(const IString& command, const IString& server, const IString& expectedMessage);
  // 1 when the local command ended with status 0.
  int runShellCommand(const IString& command);
  void echoHostCommand(const IString& command, const IString& server);
  void addOutputLine(const IString& line);

  void stopRun();
  bool isStopRequested() const { return stop_.load(); }
  int lastHostRc() const { return lastHostRc_.load(); }

  // Settings of the run.
  IString localDirectory;     // where the command shell starts
  bool helpOption = false;    // the "Monitor Help2" setting
  std::filesystem::path interpreter = CommandShell::defaultInterpreter();
  std::chrono::milliseconds localCommandLimit{std::chrono::minutes(10)};
  std::chrono::milliseconds shellEndLimit{std::chrono::seconds(10)};

  // What the window does for the run (each may be left empty): show a
  // status text, keep a command in the entry bar's history, refresh a row.
  std::function<void(const IString&)> showStatus;
  // A status text in highlight colours (true) or in the normal ones.
  std::function<void(const IString&, bool highlighted)> showHighlightedStatus;
  std::function<void(const IString& command, const IString& server)> addToHistory;
  std::function<void(projDetailsObject*)> refreshRow;
  // Called with true as a run starts and false as it ends.
  std::function<void(bool)> stopEnabled;

  // Status texts of the run.
  IString stoppedText = "Stopped.";
  // Shown while the host prompts for a command's parameters.
  IString promptText = "Prompting on the host...";
  // A run that ends says how; "&1" takes the action's name, or the command
  // when it was typed.
  IString endedText = "&1 ended.";
  IString failedText = "&1 failed; the command monitor shows why.";

private:
  bool serverBusy(const IString& server) const;

  CommandMonitor& monitor_;
  std::atomic<bool> stop_{false};
  std::atomic<int> lastHostRc_{0};
  std::unique_ptr<CommandShell> shell_;
  bool currentPrompt_ = false;
};
