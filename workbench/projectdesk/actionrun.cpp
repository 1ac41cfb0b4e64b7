// Running an action's commands on the host and on the workstation.
#include "workbench/projectdesk/actionrun.h"

#include <cstring>

#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/hostquery.h"
#include "platform/classlib/iexception.h"
#include "workbench/itemhelpers/safefile.h"

namespace {

// Turns a chosen action into a list of finished commands and runs them. requestSelection and
// requestProject substitute the variables and either queue commands or say why there are none.
// runActionList then runs the list in order, ending at the first failure or stop, with local
// commands going to a shell and the others to the host. Output and error texts reach the user
// through the monitor. stop_ links stopRun to a run in progress, and currentPrompt_ carries the
// action's prompt setting into runHostCommand.
const char* const kIndent = "          ";

// "SYS1/PLX" gives "SYS1", a name without a slash comes back whole, and "/PLX" gives an empty
// name.
std::string serverOnly(const std::string& server) {
  const size_t slash = server.find('/');
  return slash == std::string::npos ? server : server.substr(0, slash);
}

}  // namespace

RunAction RunAction::of(ActionsListItem& action) {
  RunAction run;
  run.name = action.getName();
  run.command = action.getCommand();
  run.comment = action.getComment();
  run.remote = action.getRemote() != 0;
  run.prompt = action.getPrompt() != 0;
  run.refresh = action.getRefresh() != 0;
  run.collect = action.getCollect() != 0;
  return run;
}

ActionRunner::ActionRunner(CommandMonitor& monitor) : monitor_(monitor) {}

ActionRunner::~ActionRunner() = default;

bool ActionRunner::serverBusy(const IString& server) const {
  // An empty name or exactly "LOCAL" is never busy, and the host layer is not asked about it.
  const std::string name = serverOnly(server);
  if (name.empty() || name == "LOCAL") return false;
  return NylHostBusy(name.c_str()) == kHostBusy;
}

ActionRunner::Request ActionRunner::requestSelection(const RunAction& action,
                                                     const std::vector<projDetailsObject*>& rows,
                                                     ActionContext context,
                                                     std::vector<RunListItem>& list,
                                                     IString& busyServer) {
  list.clear();
  // Tested before any substitution or writing, so a busy host leaves the collect file as it was.
  // Only the first row's host is asked.
  if (action.remote && !rows.empty() && serverBusy(rows.front()->hostName)) {
    busyServer = rows.front()->hostName;
    return Request::hostBusy;
  }
  context.actionName = action.name;
  const CommandTarget target = action.remote ? CommandTarget::host : CommandTarget::local;
  std::string collected;
  for (projDetailsObject* row : rows) {
    const IString command = row->substituteVariables(action.command, context, target);
    // A collecting action queues one command, from the first row that yields a non-empty one,
    // while every row's key goes into the file. Three rows thus give one command and three lines;
    // without collecting they give up to three commands.
    if ((list.empty() || !action.collect) && !command.isEmpty())
      list.push_back(RunListItem{command, row->hostName, row});
    if (action.collect) collected += std::string(row->uniqueKey()) + "\n";
  }
  // The file has to be complete before the command that uses it runs. If it cannot be written, the
  // list is emptied so that nothing is run on old or missing keys.
  if (action.collect && !wbfile::writeWhole(context.collectFile, collected)) {
    list.clear();
    return Request::collectFileFailed;
  }
  return list.empty() ? Request::nothing : Request::queued;
}

ActionRunner::Request ActionRunner::requestProject(const RunAction& action, ActionContext context,
                                                   std::vector<RunListItem>& list,
                                                   IString& busyServer) {
  list.clear();
  if (action.remote && serverBusy(context.projectServer)) {
    busyServer = context.projectServer;
    return Request::hostBusy;
  }
  context.actionName = action.name;
  const IString command = substituteProjectVariables(
      action.command, context, action.remote ? CommandTarget::host : CommandTarget::local);
  if (command.isEmpty()) return Request::nothing;
  // There is no row behind a project command, and the null keeps runActionList from refreshing
  // one.
  list.push_back(RunListItem{command, context.projectServer, nullptr});
  return Request::queued;
}

bool ActionRunner::runActionList(const std::vector<RunListItem>& list, const RunAction& action) {
  const bool local = !action.remote;
  if (stopEnabled) stopEnabled(true);
  // Clears a stop left from an earlier run, which would otherwise end this one before its first
  // command.
  stop_ = false;
  currentPrompt_ = action.prompt;
  monitor_.clear();
  bool ok = true;
  for (const RunListItem& entry : list) {
    if (stop_.load() || !ok) break;
    if (showStatus) showStatus(action.comment);
    if (local) {
      ok = runShellCommand(entry.command) == 1;
    } else {
      echoHostCommand(entry.command, entry.server);
      ok = runHostCommand(entry.command, entry.server, IString()) == 1;
    }
    // Commands that failed or were stopped enter the history too; only the refresh below depends
    // on success.
    if (addToHistory) addToHistory(entry.command, "<" + entry.server + ">");
    if (ok && !stop_.load() && action.refresh && entry.row && refreshRow) refreshRow(entry.row);
  }
  if (shell_) {
    // Every line the interpreter wrote is in the monitor before it goes.
    shell_->finish(shellEndLimit);
    // The shell lasts for one run: its commands share an interpreter, and the next run starts a
    // new one.
    shell_.reset();
  }
  if (showStatus) {
    // A stop outranks a failure in the closing text, since a command broken off by the stop
    // usually reports failure as well.
    std::string shown = stop_.load() ? stoppedText.str() : (ok ? endedText : failedText).str();
    const std::string what = !action.name.isEmpty() ? action.name.str() : list.empty() ? std::string() : list.back().command.str();
    // Only the first "&1" is replaced, by the action's name or, when that is empty, by the last
    // queued command.
    if (const size_t at = shown.find("&1"); at != std::string::npos) shown.replace(at, 2, what);
    showStatus(IString(shown));
  }
  currentPrompt_ = false;
  if (stopEnabled) stopEnabled(false);
  // An empty list counts as success.
  return ok && !stop_.load();
}

// Returns 1 for success and 0 for failure, and leaves the detailed code in lastHostRc_. With an
// expected message given, a command that otherwise succeeded still fails unless one of its
// messages starts with the first seven characters of it.
int ActionRunner::runHostCommand(const IString& command, const IString& server,
                                 const IString& expectedMessage) {
  const std::string text = command;
  // A text as long as the limit is refused too, which leaves room for the closing zero byte.
  if (text.size() >= kHostCommandBufferSize) {
    addOutputLine("The command is longer than 1500 characters and was not run.");
    lastHostRc_ = kHostCommandTooLong;
    return 0;
  }
  // The request layer writes the command the host ran back into the
  // buffer, up to its own buffer size.
  std::vector<char> buffer(kCommandBufferSize, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  const std::string name = serverOnly(server);
  uint32_t options = kHostCommandOptions;
  if (helpOption) options |= kHostCommandHelpOption;
  if (currentPrompt_) options |= kHostCommandPromptOption;

  const bool prompted = !text.empty() && text[0] == '?';
  // The information area stands out while the host prompts.
  if (prompted && showHighlightedStatus) showHighlightedStatus(promptText, true);
  void* handle = nullptr;
  int rc = uint16_t(NylOpen(name.c_str(), kQreOpenCommand, options, buffer.data(), &handle));
  if (prompted && showHighlightedStatus) showHighlightedStatus(" ", false);

  const std::string expected = std::string(expectedMessage).substr(0, 7);
  bool seen = false;
  // The messages of a command that ran, failed or was cancelled are shown;
  // a command that failed (576, 577) or was not run (12, 5) stays a failure
  // whatever the reads answer.
  const int openCode = rc;
  if (rc == 0 || rc == 576 || rc == 577 || rc == 12 || rc == 5) {
    // The spare byte and the clearing before each read keep the text ended by a zero, with no
    // remains of a longer message before it.
    std::vector<char> block(kHostMessageBlockSize + 1, '\0');
    for (;;) {
      uint16_t length = 0;
      std::fill(block.begin(), block.end(), '\0');
      const int16_t read = NylRead(handle, block.data(), kHostMessageBlockSize, &length);
      // The end of the messages also arrives as a non-zero code; it leaves the loop here and is
      // turned into 0 after the close.
      if (read != 0) {
        rc = uint16_t(read);
        break;
      }
      addOutputLine(" ");
      // The block's text ends at its zero byte, or at the block's end.
      const std::string message(block.data(), strnlen(block.data(), kHostMessageBlockSize));
      if (!expected.empty() && message.compare(0, 7, expected) == 0) seen = true;
      // The first line feed joins the message id and its text.
      std::string rest = message;
      const size_t first = rest.find('\n');
      if (first != std::string::npos) rest[first] = ' ';
      // For "ABC1234\nFirst\nSecond" the first feed is already a blank, so the lines shown are
      // "ABC1234 First" and "Second". The last piece has no feed and is added after the loop.
      for (size_t feed; (feed = rest.find('\n')) != std::string::npos;) {
        addOutputLine(rest.substr(0, feed));
        rest.erase(0, feed + 1);
      }
      if (!rest.empty()) addOutputLine(rest);
    }
  }
  if (handle) NylClose(handle);
  if (rc == kHostEndOfData) rc = 0;
  // The order of these steps counts: the end of data becomes success, then a failed open takes
  // over again, and only a result still 0 can turn into the missing-message code.
  if (openCode != 0) rc = openCode;
  if (!expected.empty() && !seen && rc == 0) rc = kHostCommandMissingMessage;
  lastHostRc_ = rc;
  return rc == 0 ? 1 : 0;
}

// The shell is started by the first local command of a run. If it cannot start, shell_ stays null
// and the 0 returned ends the run.
int ActionRunner::runShellCommand(const IString& command) {
  if (!shell_) {
    try {
      shell_ = std::make_unique<CommandShell>(monitor_, std::string(localDirectory), interpreter);
    } catch (const IException& error) {
      addOutputLine(IString("The local command cannot run: ") + error.text() + " (" + localDirectory + ")");
      return 0;
    }
  }
  const int status = shell_->runCommand(command, localCommandLimit, &stop_);
  if (status != 0) {
    // Brings the command's remaining output into the monitor first, so the status line comes after
    // it.
    shell_->flushOutput();
    // A negative status means there is no exit status to show; a positive one is the command's
    // own.
    addOutputLine(status < 0 ? IString("The command did not end in time or the interpreter ended.")
                             : IString("The command ended with status ") + IString(status) + ".");
  }
  return status == 0 ? 1 : 0;
}

void ActionRunner::echoHostCommand(const IString& command, const IString& server) {
  monitor_.addLine(" ");
  monitor_.addLine((server.isEmpty() ? IString("<LOCAL> ") : "<" + server + "> ") + command);
}

void ActionRunner::addOutputLine(const IString& line) { monitor_.addLine(kIndent + line); }

// Only sets the flag and returns without waiting. A host command in hand is not broken off; the
// run ends before the next entry.
void ActionRunner::stopRun() {
  stop_ = true;
  // The shell's wait sees the flag and breaks the command in hand.
  if (stopEnabled) stopEnabled(false);
}
