// A run on a host: the command is submitted on a thread of its own (one
// submission of the process at a time), its outcome reported, and after an
// interactive compile that left an events file the source editor started
// on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HostRunRecord {
  uint32_t owner = 0;
  bool batch = false;
  bool notify = false;
  std::string system, source, command, returnedName, commandName;
};

// The record of a run; each text is cut to its field (system 8, source 269,
// command 4,095, returned name 269, command name 18 characters).
HostRunRecord hostRunRecord(uint32_t owner, const std::string& command, const std::string& source,
                            const std::string& system, const std::string& returnedName, const std::string& commandName,
                            bool batch, bool notify);
// 1 when a text is missing (nothing starts); 0 once the thread runs.
int startHostRun(uint32_t owner, const std::string& command, const std::string& source, const std::string& system,
                 const std::string& returnedName, const std::string& commandName, bool batch, bool notify);
// The thread's work; reports through message boxes of the GUI thread.
void hostRunThread(HostRunRecord record);
// Submits an SQL precompile of the source with its debug-view and
// events-file parameters adjusted; the code of the last submission.
int16_t submitHostCompile(const std::string& system, const std::string& command, const std::string& source,
                          uint32_t flags, uint32_t* replyValue, uint32_t* replyByte, int* logged, char* eventsInfo);
// Opens the host command window (the base library's, loaded by name); 0
// when it opened.
int openCommandWindow();
// Host runs started and not yet ended in this process.
int hostRunsUnderWay();
// The end of the generator: the runs under way report nothing more and
// start no editor; waits for them (the GUI thread serving their calls) at
// most that long and joins their threads. False when one did not end.
bool endHostRuns(unsigned long milliseconds);
