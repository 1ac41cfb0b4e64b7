/*
 * Writes debug text to one log file per process, opened at the first line that is due.
 * serverLogSetup must come first, since without a flag nothing is written. serverLog and
 * serverLogDump build their text and pass it to append, which opens the file if needed and flushes
 * after each text, so earlier lines survive a crash of the process.
 */
#include "comm/linkpipe/serverlog.h"

#include "base/toolbase.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

const bool* debugFlag = nullptr;
const char* logServerName = "";
std::FILE* logFile = nullptr;
bool logFailed = false;

// Creates the file anew at the first line; a failure is retried at the next.
bool openLog() {
  if (logFile) return true;
  char dir[260];
  if (UtilGetTmpDir(dir, sizeof dir) != 0) return false;
  const std::string path = std::string(dir) + "/" + logServerName + ".LOG";
  // The mask applies to the whole process, so it is put back right after the open.
  const mode_t old = ::umask(077);  // the log may hold host data: owner only
  logFile = std::fopen(path.c_str(), "w");
  ::umask(old);
  if (!logFile) return false;
  std::fputs("<<< LINKPIPEALT DEBUG LOG >>>\n", logFile);
  std::fflush(logFile);
  return true;
}

void append(const std::string& text) {
  if (!debugFlag || !*debugFlag) return;
  logFailed = !openLog();
  if (logFailed) return;  // the line is dropped
  std::fputs(text.c_str(), logFile);
  std::fflush(logFile);
}

std::string format(const char* f, va_list args) {
  char buffer[1024];
  // Longer text is cut to 1023 characters. Dumps escape this limit because only their small pieces
  // are formatted here.
  std::vsnprintf(buffer, sizeof buffer, f, args);
  return buffer;
}

std::string printf1(const char* f, ...) {
  va_list args;
  va_start(args, f);
  std::string s = format(f, args);
  va_end(args);
  return s;
}

}  // namespace

void serverLogSetup(const bool* debug, const char* serverName) {
  // Both pointers are kept, not copied: flag and name must outlive all logging, and a change of
  // the flag takes effect at the next call.
  debugFlag = debug;
  logServerName = serverName;
}

void serverLog(const char* f, ...) {
  if (!debugFlag || !*debugFlag) return;
  va_list args;
  va_start(args, f);
  const std::string text = format(f, args);
  va_end(args);
  append(text);
}

void serverLogDump(const char* title, const unsigned char* bytes, std::size_t length) {
  if (!debugFlag || !*debugFlag) return;
  std::string out = std::string(title) + "\n" + printf1("%3X |", 0);
  std::string chars;
  auto separator = [](std::size_t column) {
    return column == 4 || column == 12 ? " " : column == 8 ? "-" : "";
  };
  for (std::size_t i = 0; i < length; ++i) {
    const std::size_t column = i % 16;
    out += separator(column);
    out += printf1(" %02.2X", bytes[i]);
    chars += std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
    if (column == 15) {
      out += printf1(" | %16.16s\n", chars.c_str());
      chars.clear();
      // Starts the next row with its offset, for example " 10 |" after the first 16 bytes.
      out += printf1("%3X |", static_cast<unsigned>(i + 1));
    }
  }
  // The last line is filled up, a whole line of filler after a full one.
  for (std::size_t column = length % 16; column < 16; ++column) {
    out += column == 4 || column == 12 ? "  __" : column == 8 ? "- __" : " __";
    chars += '_';
  }
  out += printf1(" | %16.16s\n", chars.c_str());
  append(out);
}
