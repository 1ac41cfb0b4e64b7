// The library's error log "KAPCERRS.LOG" in the shared data folder: one line
// per entry, the program's name and the local time in front of the text.
#pragma once

#include <mutex>
#include <string>
#include "platform/win/exports.h"

class AMessageText;
class IException;

class PLAT_TEST_EXPORT DdmErrorLog {
public:
  using MessageHandler = int (*)(const char* messageId);

  DdmErrorLog();
  // Writes the closing line when this process wrote anything, into the
  // file of its last entry while that file exists (nothing is created).
  ~DdmErrorLog();
  DdmErrorLog(const DdmErrorLog&) = delete;
  DdmErrorLog& operator=(const DdmErrorLog&) = delete;

  // Appends one entry; a file that cannot be opened loses it silently.
  void log(const std::string& text);
  // The text of a message of the library's message file.
  void logMessage(const AMessageText& message);
  // One entry per throw location of the exception.
  void logException(const IException& e);
  // An exception of unknown type caught in an exported function.
  void logUnknownException(const char* functionName);

  std::string lastErrorText() const;
  void setLastErrorText(const std::string& text);

  void setMessageHandler(MessageHandler handler);
  // The registered handler's answer for a host message id, or 1 without one.
  int callMessageHandler(const char* messageId);

  // Full path of the log file in the shared data folder.
  std::string fileName() const;
  const std::string& programName() const { return programName_; }

private:
  // One line into the file; `create` makes the file when it is missing.
  void writeLine(const std::string& file, const std::string& stamp, const std::string& text, bool create);

  mutable std::mutex lock_;
  bool logStarted_ = false;
  std::string programName_;
  std::string lastFile_;
  std::string lastErrorText_;
  MessageHandler messageHandler_ = nullptr;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT DdmErrorLog& errorLog();
}

// Writes a text to the process-wide error log.
void reportError(const std::string& text);
// Registers a routine the run time calls at process exit; when it refuses,
// message 183 with its code goes to the error log and the caller goes on.
void registerExitRoutine(void (*routine)());
