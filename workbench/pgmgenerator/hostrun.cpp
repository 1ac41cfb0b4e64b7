#include "workbench/pgmgenerator/hostrun.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "platform/classlib/gui/guithread.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/win/library.h"
#include "workbench/pgmgenerator/cmdtext.h"
#include "workbench/pgmgenerator/langtable.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

constexpr uint32_t kBatchFlag = 1024;
// The capacities of the run's texts, the closing NUL included.
constexpr std::size_t kSystemSize = 9, kSourceSize = 270, kCommandSize = 4096, kNameSize = 270, kCommandNameSize = 19;
constexpr unsigned long kMsgNoThread = gentext::kNoThread, kMsgOpenCommandWindow = gentext::kOpenCommandWindow,
                        kMsgFailedNoNotify = gentext::kFailedNoNotify, kMsgSubmitted = gentext::kSubmitted,
                        kMsgCompleted = gentext::kCompleted, kMsgNoEditor = gentext::kNoEditor;
constexpr const char* kRunModule = "zolloapi";

std::mutex& submissionLock() {
  static std::mutex lock;
  return lock;
}
std::atomic<int> underWay{0};
// Set once the generator ends: the runs still under way report nothing.
std::atomic<bool> ending{false};

// The threads of the runs, joined before the process ends. Never destroyed,
// so that no thread outlives what it uses.
struct RunThreads {
  std::mutex lock;
  std::vector<std::thread> threads;
};
RunThreads& runThreads() {
  static RunThreads* threads = new RunThreads;
  return *threads;
}

// Reports run on the GUI thread, owned by none. The outcome reports name
// no source file and have no help; the question and the editor failure are
// the run module's, with their help panels.
int report(unsigned long id, unsigned long style, const std::string& insert, unsigned long line) {
  int answer = 0;
  if (ending) return answer;
  const bool outcome = id == kMsgSubmitted || id == kMsgCompleted || id == kMsgFailedNoNotify;
  runOnGuiThread([&] {
    MsgInfo message(MsgInfo::resourceLibrary, kGeneratorLibrary, "ZOL", id, 0, outcome ? IString() : IString(kRunModule),
                    line, style, IString(insert));
    message.show(nullptr, outcome ? IString() : IString("ZOLLMSG.IDM"), outcome ? 0 : 43000 + id, kErrorLogFile);
    answer = message.response();
  });
  return answer;
}

// The text cut to a field of that capacity.
std::string cutTo(const std::string& text, std::size_t capacity) { return text.substr(0, capacity - 1); }

// The source goes to the host beside the command.
int16_t compileOnce(const std::string& system, const std::string& command, const std::string& source, uint32_t flags,
                    uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo) {
  std::vector<char> text(std::max(command.size() + 1, kCommandSize), '\0');
  std::memcpy(text.data(), command.c_str(), command.size());
  void* handle = nullptr;
  return NylBlockOpenCompile(system.c_str(), text.data(), source.c_str(), flags, replyValue, replyByte, logged,
                             eventsInfo, &handle);
}

}  // namespace

// The base library's command window, bound by name.
struct CommandWindowEntry {
  plat::Library library{"hostbase"};
  int (*open)(int) = library.proc<int (*)(int)>("QreCmdWindow");
  CommandWindowEntry() {
    if (!open) throw std::runtime_error("hostbase: QreCmdWindow missing");
  }
};

int openCommandWindow() {
  const CommandWindowEntry* entry = plat::boundOnce<CommandWindowEntry>();
  return entry ? entry->open(1) : 1;
}

int16_t submitHostCompile(const std::string& system, const std::string& command, const std::string& source,
                          uint32_t flags, uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo) {
  const std::vector<std::string> commands = eventsFileCommands(command);
  int16_t rc = compileOnce(system, commands[0], source, flags, replyValue, replyByte, logged, eventsInfo);
  if (commands.size() > 1 && rc == 0) {
    // The second compile's outputs are its own.
    uint32_t value = 0, byte = 0;
    int written = 0;
    char info[kNameSize] = {};
    rc = compileOnce(system, commands[1], source, flags, &value, &byte, &written, info);
  }
  return rc;
}

int hostRunsUnderWay() { return underWay.load(); }

bool endHostRuns(unsigned long milliseconds) {
  ending = true;
  // The GUI thread goes on serving the runs' calls while they finish.
  const bool ended = IApplication::current().waitUntil([] { return underWay.load() == 0; }, milliseconds);
  RunThreads& runs = runThreads();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> hold(runs.lock);
    threads.swap(runs.threads);
  }
  for (std::thread& t : threads) {
    if (ended) t.join();
    else t.detach();
  }
  ending = false;
  return ended;
}


HostRunRecord hostRunRecord(uint32_t owner, const std::string& command, const std::string& source,
                            const std::string& system, const std::string& returnedName, const std::string& commandName,
                            bool batch, bool notify) {
  return HostRunRecord{owner,
                       batch,
                       notify,
                       cutTo(system, kSystemSize),
                       cutTo(source, kSourceSize),
                       cutTo(command, kCommandSize),
                       cutTo(returnedName, kNameSize),
                       cutTo(commandName, kCommandNameSize)};
}

int startHostRun(uint32_t owner, const std::string& command, const std::string& source, const std::string& system,
                 const std::string& returnedName, const std::string& commandName, bool batch, bool notify) {
  if (command.empty() || source.empty() || system.empty() || commandName.empty()) return 1;
  HostRunRecord record = hostRunRecord(owner, command, source, system, returnedName, commandName, batch, notify);
  ++underWay;
  try {
    RunThreads& runs = runThreads();
    std::lock_guard<std::mutex> hold(runs.lock);
    runs.threads.emplace_back(hostRunThread, std::move(record));
  } catch (const std::system_error&) {
    --underWay;
    pgMessage(kMsgNoThread, nullptr);
  }
  return 0;
}

void hostRunThread(HostRunRecord record) {
  const uint32_t flags = record.batch ? kBatchFlag : 0;
  uint32_t value = 0, events = 0;
  int logged = 0;
  // The returned-name field: the caller's text in, the host's name out.
  char returned[kNameSize] = {};
  std::memcpy(returned, record.returnedName.data(), std::min(record.returnedName.size(), kNameSize - 1));
  int16_t rc;
  {
    std::lock_guard<std::mutex> hold(submissionLock());
    rc = isSqlIleCommand(record.command)
             ? submitHostCompile(record.system, record.command, record.source, flags, &value, &events, &logged,
                                 returned)
             : compileOnce(record.system, record.command, record.source, flags, &value, &events, &logged, returned);
  }
  record.returnedName = returned;
  // The host names the events member alone; it lies in the file EVFEVENT
  // of the source's library.
  if (!record.returnedName.empty() && record.returnedName.find('/') == std::string::npos &&
      isMemberForm(record.source))
    record.returnedName = splitSource(record.source).library + "/EVFEVENT(" + record.returnedName + ")";
  bool startEditor = !record.batch && events != 0;
  if (rc == 0 && record.batch) {
    report(kMsgSubmitted, 0x164, record.commandName, __LINE__);
  } else if (rc == 0) {
    report(kMsgCompleted, record.notify ? 0x200029 : 0x164, record.commandName, __LINE__);
  } else if (rc == QRERC_CMD_ERR && record.notify && !record.batch) {
    if (report(kMsgOpenCommandWindow, 0x280029, std::string(), __LINE__) == MsgInfo::yes)
      openCommandWindow();
  } else if (rc == QRERC_CMD_ERR) {
    report(kMsgFailedNoNotify, 0x164, record.commandName, __LINE__);
  } else if (rc == QRERC_SYN_ERR) {
    if (report(kMsgOpenCommandWindow, 0x220029, std::string(), __LINE__) == MsgInfo::yes)
      openCommandWindow();
  } else {
    if (!ending) runOnGuiThread([&] { QrePutMessage(0, nullptr, nullptr, uint16_t(rc)); });
    startEditor = false;
  }
  // A generator that ends starts no editor.
  if (startEditor && !ending && !record.returnedName.empty()) {
    const int started =
        UtilStartProcess(IString(kEditorProgram), IString(editorArgumentText(record.system, record.returnedName)));
    if (started != 0) report(kMsgNoEditor, 0x200029, std::string(), __LINE__);
  }
  --underWay;
}
