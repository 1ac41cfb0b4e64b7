// Message texts: a text of the message file starts with the message's four
// digits, holds the severity digit as its sixth character and the message
// proper from its ninth; "&1" to "&8" take the values.
#include "rpg/rpgcheck/message/msgtexts.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/messagefile.h"
#include "rpg/rpgcheck/core/fatalexit.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kProperStart = 8;

// The parsed message files of the process, by the name the caller gives:
// a file is read and parsed once, not once per message.
const plat::MessageTable* message_table(const std::string& file) {
  static std::map<std::string, plat::MessageTable> tables;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  auto found = tables.find(file);
  if (found != tables.end()) return &found->second;
  auto path = plat::findDataFile(file);
  if (!path && std::filesystem::path(file).extension().empty()) path = plat::findDataFile(file + ".msg");
  if (!path) return nullptr;
  std::string source;
  try {
    source = plat::readFileBytes(*path);
  } catch (const plat::Error&) {
    return nullptr;
  }
  return &tables.emplace(file, plat::parseMessageFile(source, path->string())).first->second;
}

// The text of a message as the file holds it (the file's table lives as long
// as the process).
const std::string& raw_text(const char* file, std::uint32_t message) {
  try {
    const plat::MessageTable* table = message_table(file ? file : "");
    if (!table) leave_run(kFatalInternal);
    const auto it = table->find(message);
    if (it == table->end()) leave_run(kFatalInternal);
    return it->second;
  } catch (const run_exit&) {
    throw;
  } catch (...) {
    leave_run(kFatalInternal);
  }
}

int severity_of(const std::string& text) {
  if (text.size() < kProperStart) leave_run(kFatalInternal);
  const char digit = text[5];
  if (digit < '0' || digit > '5') leave_run(kFatalInternal);
  return 10 * (digit - '0');
}

// "&1" .. "&9" replaced by the values given; a mark past them stays.
std::string with_values(std::string_view proper, const char* const* values, unsigned count) {
  std::string out;
  out.reserve(proper.size() + 32);
  // The text between the marks goes over whole.
  std::size_t from = 0;
  for (std::size_t i = proper.find('&'); i != std::string_view::npos; i = proper.find('&', i + 1)) {
    if (i + 1 < proper.size() && proper[i + 1] >= '1' && proper[i + 1] <= '9') {
      const unsigned n = static_cast<unsigned>(proper[i + 1] - '1');
      if (n < count) {
        out.append(proper, from, i - from);
        if (values[n]) out += values[n];
        ++i;
        from = i + 1;
      }
    }
  }
  out.append(proper, from, std::string_view::npos);
  return out;
}

// The bytes of the character that starts text: the length of a whole UTF-8
// sequence (the texts and their values are UTF-8), else 1.
int character_bytes(const char* text, int available) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const int n = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (n > available) return 1;
  for (int k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

int format_mark(char letter, char following, int* first_indent, int* continuation_indent) {
  if (following != ' ') return 0;
  if (letter == 'N') {
    *first_indent = 2;
    *continuation_indent = 4;
    return 1;
  }
  if (letter == 'P' || letter == 'B') {
    *first_indent = 4;
    *continuation_indent = 6;
    return 1;
  }
  return 0;
}

int wrap_message_text(const char* text, int length, int width, std::size_t buffer_size,
                      char* buffer, int* line_count) {
  *line_count = 0;
  if (width <= 0) return 0;
  const int max_lines = static_cast<int>(buffer_size / static_cast<std::size_t>(width));
  if (max_lines <= 0) return 0;
  std::memset(buffer, ' ', static_cast<std::size_t>(max_lines) * width);
  int line = 0, column = 0, continuation = 0;
  auto new_line = [&](int indent) {
    ++line;
    column = std::min(indent, width - 1);
    return line < max_lines;
  };
  for (int i = 0; i < length;) {
    int first = 0, cont = 0;
    if (text[i] == '&' && i + 2 < length && format_mark(text[i + 1], text[i + 2], &first, &cont)) {
      i += 3;
      continuation = cont;
      if (line == 0 && column == 0) {
        column = first;
      } else if (!new_line(first)) {
        return 0;
      }
      continue;
    }
    // A character of several bytes is kept whole: when it does not fit on
    // the line it goes to the next one.
    const int bytes = character_bytes(text + i, length - i);
    if (bytes > 1 && bytes <= width) {
      if (column + bytes > width && !new_line(continuation)) return 0;
      std::memcpy(buffer + static_cast<std::size_t>(line) * width + column, text + i, static_cast<std::size_t>(bytes));
      column += bytes;
      i += bytes;
      continue;
    }
    if (column >= width) {
      char* row = buffer + static_cast<std::size_t>(line) * width;
      int last_blank = -1;
      for (int c = width - 1; c >= 0; --c)
        if (row[c] == ' ') { last_blank = c; break; }
      if (text[i] == ' ') {
        // A blank at a break is dropped (two when two follow).
        ++i;
        if (i < length && text[i] == ' ') ++i;
        if (!new_line(continuation)) return 0;
        continue;
      }
      if (last_blank > std::max(width - 15, 1)) {
        const int moved = width - 1 - last_blank;
        std::string tail(row + last_blank + 1, static_cast<std::size_t>(moved));
        std::memset(row + last_blank, ' ', static_cast<std::size_t>(width - last_blank));
        if (!new_line(continuation)) return 0;
        char* next = buffer + static_cast<std::size_t>(line) * width;
        std::memcpy(next + column, tail.data(), tail.size());
        column += moved;
      } else if (!new_line(continuation)) {
        return 0;
      }
    }
    buffer[static_cast<std::size_t>(line) * width + column] = text[i];
    ++column;
    ++i;
  }
  *line_count = line + 1;
  return 1;
}

void fetch_message(const char* file, message_request& request) {
  const std::string& text = raw_text(file, request.message);
  request.severity = severity_of(text);
  std::memcpy(request.id, "RNF", 3);
  std::memcpy(request.id + 3, text.data(), 4);
  request.id[7] = '\0';
  const std::string proper =
      with_values(std::string_view(text).substr(kProperStart), request.values, std::min<unsigned>(request.value_count, 8));
  const int length = static_cast<int>(proper.size());
  request.text_length = length;
  request.line_count = 1;
  if (!request.buffer || request.buffer_size == 0) return;
  if (request.line_width <= 0 || length <= request.line_width) {
    const std::size_t fill = request.line_width > 0
                                 ? std::min<std::size_t>(request.buffer_size, static_cast<std::size_t>(request.line_width))
                                 : 0;
    std::memset(request.buffer, ' ', fill);
    const std::size_t n = std::min(proper.size(), request.buffer_size - 1);
    std::memcpy(request.buffer, proper.data(), n);
    request.buffer[n] = '\0';
    request.text_length = static_cast<int>(n);
    return;
  }
  int lines = 0;
  wrap_message_text(proper.data(), length, request.line_width, request.buffer_size, request.buffer, &lines);
  request.line_count = lines;
}

void message_text_with_values(const char* file, text_request& request) {
  const std::string& text = raw_text(file, request.message);
  severity_of(text);
  request.marker = 255;
  std::memset(request.id, ' ', sizeof request.id);
  request.text_length = 0;
  if (!request.buffer || request.buffer_size == 0) return;
  const std::string proper =
      with_values(std::string_view(text).substr(kProperStart), request.values, std::min<unsigned>(request.value_count, 9)) +
      ' ';
  const std::size_t n = std::min(proper.size(), request.buffer_size - 1);
  std::memcpy(request.buffer, proper.data(), n);
  request.buffer[n] = '\0';
  request.text_length = static_cast<int>(n);
}

int message_severity(const char* file, std::uint32_t message) {
  return severity_of(raw_text(file, message));
}

}  // namespace rpgcheck
