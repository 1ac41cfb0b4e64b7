#include "comm/recordlink/link/errorlog.h"

#include "comm/recordlink/link/ddmglobal.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

constexpr const char* kErrorLogFile = "KAPCERRS.LOG";
constexpr const char* kUnknownProgram = "<UNKNOWN>.EXE";
constexpr const char* kLogBegins = "** Error logging begins **";
constexpr const char* kLogEnds = "*** Error logging ends ***";

// The local time as asctime gives it, without its line end.
std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = {};
  if (!asctime_r(&local, text)) return std::string();
  std::string stamp(text);
  while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == '\r')) stamp.pop_back();
  return stamp;
}

std::string executableName() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.filename().empty()) return kUnknownProgram;
  return exe.filename().string();
}

}  // namespace

DdmErrorLog::DdmErrorLog() : programName_(executableName()) {}

// The shared folder is looked up for every entry, so that a process whose
// configuration folder changes keeps logging where the others look.
std::string DdmErrorLog::fileName() const { return sharedFilePath(kErrorLogFile); }

// The closing line goes into the file the last entry went to, and only
// while that file is there: a process ends after its configuration folder
// may have been removed, and its last line never makes the folder again.
DdmErrorLog::~DdmErrorLog() {
  if (logStarted_) writeLine(lastFile_, timeStamp(), kLogEnds, false);
}

namespace {

// The log may hold server and user names: a new log is the user's alone.
int openLog(const std::string& name, bool create = true) {
  return ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
}

}  // namespace

void DdmErrorLog::writeLine(const std::string& file, const std::string& stamp, const std::string& text,
                            bool create) {
  const int fd = openLog(file, create);
  if (fd < 0) return;
  const std::string line = programName_ + ' ' + stamp + ' ' + text + '\n';
  // One write per line, so that lines of processes logging at once do not mix.
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

void DdmErrorLog::log(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  const std::string file = fileName();
  const int probe = openLog(file);
  if (probe < 0) return;
  ::close(probe);
  const std::string stamp = timeStamp();
  if (!logStarted_) {
    writeLine(file, stamp, kLogBegins, true);
    logStarted_ = true;
  }
  writeLine(file, stamp, text, true);
  lastFile_ = file;
}

void DdmErrorLog::logMessage(const AMessageText& message) { log(message.str()); }

void DdmErrorLog::logException(const IException& e) {
  if (e.locationCount() == 0) {
    log(recordMessage(kMsgExceptionNoLocation, {e.name()}));
    return;
  }
  for (unsigned long i = 0; i < e.locationCount(); ++i) {
    const IExceptionLocation* where = e.locationAtIndex(i);
    log(recordMessage(i == 0 ? kMsgExceptionFirst : kMsgExceptionFurther,
                      {e.name(), where->fileName(), where->functionName(), std::to_string(where->lineNumber())}));
  }
}

void DdmErrorLog::logUnknownException(const char* functionName) {
  log(recordMessage(kMsgUnknownException, {functionName ? functionName : ""}));
}

std::string DdmErrorLog::lastErrorText() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return lastErrorText_;
}

void DdmErrorLog::setLastErrorText(const std::string& text) {
  const std::lock_guard<std::mutex> hold(lock_);
  lastErrorText_ = text;
}

void DdmErrorLog::setMessageHandler(MessageHandler handler) {
  const std::lock_guard<std::mutex> hold(lock_);
  messageHandler_ = handler;
}

int DdmErrorLog::callMessageHandler(const char* messageId) {
  MessageHandler handler;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    handler = messageHandler_;
  }
  return handler ? handler(messageId) : 1;
}

namespace DdmGlobal {
DdmErrorLog& errorLog() {
  static DdmErrorLog* const log = adopted(Singleton::errorLog, new DdmErrorLog);
  return *log;
}
}  // namespace DdmGlobal

void reportError(const std::string& text) { DdmGlobal::errorLog().log(text); }

void registerExitRoutine(void (*routine)()) {
  // The log outlasts every exit routine: a conversation that ends then may
  // still log its failure.
  DdmErrorLog& log = DdmGlobal::errorLog();
  if (const int rc = std::atexit(routine); rc != 0)
    log.log(AMessageText(kMsgExitRoutineFailed, kRecordMessageFile, {std::to_string(rc)}).str());
}
