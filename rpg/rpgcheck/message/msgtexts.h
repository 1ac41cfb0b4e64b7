// Message texts and severities from the message file, and the splitting of
// long texts into listing lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include "platform/win/exports.h"

namespace rpgcheck {

// What the message issuer asks for and what comes back.
struct message_request {
  const char* values[8];
  std::uint16_t value_count;
  std::uint32_t message;
  int line_width;       // 0 or less: no splitting
  int severity;         // out: 0..50
  char* buffer;         // where the text goes
  std::size_t buffer_size;
  int text_length;      // out
  int line_count;       // out
  char id[8];           // out: "RNF" and the text's first four characters
};

// Fills the request from the message file. A missing file or text, or a
// severity digit above 5, ends the run with 2.
void fetch_message(const char* file, message_request& request);
// The severity 0..50 of a message; failures as fetch_message.
int message_severity(const char* file, std::uint32_t message);

// A message's text with its values, for the compile summary: marker is set
// to 255, id blanked, and the message proper (its values put in) copied into
// buffer followed by a blank, always terminated within buffer_size.
struct text_request {
  std::uint8_t marker;
  char id[7];
  const char* values[9];
  std::uint16_t value_count;
  std::uint32_t message;
  char* buffer;
  std::size_t buffer_size;
  int text_length;  // out: the characters copied, the blank included
};
PLAT_TEST_EXPORT void message_text_with_values(const char* file, text_request& request);

// Splits text into lines of width in buffer (blank filled, lines x width);
// 1 when it all fits, 0 when more lines would be needed than the buffer holds.
PLAT_TEST_EXPORT int wrap_message_text(const char* text, int length, int width, std::size_t buffer_size,
                                       char* buffer, int* line_count);
// "&N " starts a paragraph indented 2 (continuations 4); "&P " and "&B "
// indented 4 (continuations 6). 1 for a mark, else 0.
int format_mark(char letter, char following, int* first_indent, int* continuation_indent);

}  // namespace rpgcheck
