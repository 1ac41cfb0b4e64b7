#include "rpg/rpgcheck/message/eventsfile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "platform/win/filedata.h"

namespace rpgcheck {
namespace {

// Large enough for an ERROR record with a 592-byte text and a long FILEID name.
constexpr std::size_t kLineBufferSize = 2048;
constexpr char kEndOfFile = 0x1A;
// Level a failed events file gives the run.
constexpr std::int32_t kEventsFailedLevel = 50;

struct events_writer {
  std::unique_ptr<plat::ReplacingFile> file;
  bool open = false;
  bool written = false;  // put in its place whole
  bool local_source = false;
  bool managed = false;
  std::string source_name;
  std::string host_system;
  std::string path;
};

events_writer& writer() {
  static events_writer w;
  return w;
}

// The local date and time as YYYYMMDDhhmmss.
std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// A record is one line: a line break inside a value (from `from` on) would
// split it, and becomes a blank.
void make_one_line(std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
}

void fail(int error) {
  events_writer& w = writer();
  if (w.file) w.file->discard();
  w.file.reset();
  w.open = false;
  worst_message_level() = kEventsFailedLevel;
  note_run_failure(kFatalInternal, "cannot write events file " + w.path + ": " +
                                       (error != 0 ? std::strerror(error) : "no name given"));
}

}  // namespace

bool events_file_open() { return writer().open; }
bool events_file_written() { return writer().written; }

void write_events_line(const std::string& text) {
  events_writer& w = writer();
  if (!w.open) return;
  std::FILE* f = w.file->stream();
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::ferror(f)) fail(errno != 0 ? errno : EIO);
}

void open_events_file(const std::string& path, bool local_source, const std::string& source_name,
                      const std::string& host_system, bool managed) {
  events_writer& w = writer();
  if (w.file) w.file->discard();
  w = events_writer{};
  w.local_source = local_source;
  w.managed = managed;
  w.source_name = source_name;
  w.host_system = host_system;
  w.path = path;
  int error = 0;
  if (!path.empty()) {
    w.file = std::make_unique<plat::ReplacingFile>(path);
    if (!w.file->isOpen()) {
      error = w.file->error();
      w.file.reset();
    }
  }
  if (!w.file) {
    fail(error);
    return;
  }
  w.open = true;
  char line[kLineBufferSize];
  const std::string stamp = local_stamp();
  std::snprintf(line, sizeof line, "%s %d %s\r\n", "TIMESTAMP", 0, stamp.c_str());
  write_events_line(line);
  std::snprintf(line, sizeof line, "%s %d %d %d\r\n", "PROCESSOR", 0, 0, 1);
  write_events_line(line);
}

void write_fileid_record(int file_number, long line, const std::string& library, const std::string& file,
                         const std::string& name, bool plain_name) {
  events_writer& w = writer();
  if (!w.open) return;
  std::string shown;
  if (!library.empty() && !file.empty() && !plain_name) {
    shown = "<" + w.host_system + ">" + library + "/" + file + "(" + name + ")";
  } else if (w.local_source || plain_name) {
    shown = name.empty() ? w.source_name : name;
  } else {
    shown = "<" + w.host_system + (w.managed ? "/PLX" : "") + ">" + name;
  }
  make_one_line(shown);
  const std::string stamp = local_stamp();
  std::string text = "FILEID 0 " + std::to_string(file_number) + " " + std::to_string(line) + " " +
                     std::to_string(shown.size()) + " " + shown + " " + stamp + "\r\n";
  write_events_line(text);
}

void write_fileend_record(int file_number, long) {
  char line[kLineBufferSize];
  std::snprintf(line, sizeof line, "%s %d %d %d\r\n", "FILEEND", 0, file_number, 0);
  write_events_line(line);
}

void write_error_record(int file_number, long statement_line, long start_line, long start_column,
                        long end_line, long end_column, const std::string& id, char severity_letter,
                        int severity, const std::string& text) {
  // Written by hand rather than by a formatted print: one of these a message,
  // and the print was a good part of a run's time.
  std::string line;
  line.reserve(96 + text.size());
  line = "ERROR 0 ";
  const auto number = [&line](long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end);
    line += ' ';
  };
  number(file_number);
  line += "1 ";
  for (long value : {statement_line, start_line, start_column, end_line, end_column}) number(value);
  line.append(id.c_str(), strnlen(id.c_str(), 7));  // at most 7 characters of the id
  line += ' ';
  // A zero letter ends the head there, as a C string would.
  if (severity_letter != 0) {
    line += severity_letter;
    line += ' ';
    number(severity);
    number(static_cast<long>(static_cast<int>(text.size())));
  }
  // The text on the record's one line.
  const std::size_t at = line.size();
  line += text;
  make_one_line(line, at);
  line += "\r\n";
  write_events_line(line);
}

void close_events_file() {
  events_writer& w = writer();
  if (!w.open) return;
  write_events_line(std::string(1, kEndOfFile));
  if (!w.open) return;
  w.open = false;
  if (!w.file->commit()) fail(w.file->error());
  else w.written = true;
  w.file.reset();
}

void discard_events_file() {
  events_writer& w = writer();
  if (w.file) w.file->discard();
  w.file.reset();
  w.open = false;
}

}  // namespace rpgcheck
