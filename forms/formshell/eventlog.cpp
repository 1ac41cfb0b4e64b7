#include <cstdio>
#include <string>

#include "forms/formshell/formshell.h"
#include "forms/formshell/sourcefile.h"
#include "platform/win/paths.h"

namespace {
std::FILE* logFile = nullptr;
IString logName;

SourceFilex* frameSource() {
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  return frame ? frame->getSource() : nullptr;
}

// Copies the events file into the log, in blocks; stops at a failed write.
void copyInto(std::FILE* log, const IString& eventsFile) {
  std::FILE* in = std::fopen(plat::toLinuxPath(eventsFile.str()).c_str(), "r");
  if (!in) return;
  char block[4096];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0)
    if (std::fwrite(block, 1, n, log) != n) break;
  std::fflush(log);
  std::fclose(in);
}
}  // namespace

IString Settings::getEventLogName() {
  IString name;
  if (conversionSpecified() == 1)
    name = IString(plat::joinPath(getExportDirectory().str(), "merrowlumo.evt"));
  else if (SourceFilex* source = frameSource())
    name = source->qryEventFileName();
  // The open log belongs to the file it was opened for.
  if (logFile && name != logName) closeEventLog();
  logName = name;
  return logName;
}

std::FILE* Settings::openEventLog() {
  const IString name = getEventLogName();
  if (logFile) return logFile;
  if (name.str().size() <= 3) return nullptr;
  const std::string& text = name.str();
  const std::size_t cut = text.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0) createNewDirectory(IString(text.substr(0, cut).c_str()));
  logFile = std::fopen(plat::toLinuxPath(text).c_str(), "a");
  if (!logFile) return nullptr;
  if (conversionSpecified() == 1) {
    if (SourceFilex* source = frameSource()) copyInto(logFile, source->qryEventFileName());
  } else if (!frameSource()) {
    closeEventLog();
  }
  return logFile;
}

std::FILE* Settings::getEventLog() { return openEventLog(); }

std::FILE* Settings::eventLog() { return logFile; }

void Settings::writeEventToLog(IString line) {
  std::FILE* log = getEventLog();
  if (!log) return;
  // Blanks go; a record's own CR before the line feed stays.
  line.strip(' ');
  // Lines of three characters or fewer carry nothing worth keeping.
  if (line.str().size() <= 3) return;
  std::fprintf(log, "%s\n", line.str().c_str());
  std::fflush(log);
}

void Settings::closeEventLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}
