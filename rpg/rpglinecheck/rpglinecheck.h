// rpglinecheck: checks the syntax of one ILE RPG statement as it is typed.
// The editor parser opens the library once per editor instance, checks one
// statement at a time and closes it; the entries are also bound by ordinal
// (1 open, 2 check, 3 close).
#pragma once

#include <cstdint>

#include "editor/editorcore.h"

// One message of a check. Line references are the editor's line elements.
struct check_message {
  tele* line;             // the line the message applies to
  std::uint16_t start;    // 0-based column of the faulty item
  std::uint16_t length;   // its length in columns
  std::uint16_t number;   // message number in the caller's message file
  std::uint32_t value_count;  // replacement values stored (0 to 9)
  char* values[9];        // each points into `text` of this entry
  char text[100];         // the values, each ending with a zero byte
};

constexpr std::uint16_t kCheckCapacity = 20;

// The caller's result record; ile_sc_check fills it.
struct check_result {
  tele* first_line;           // topmost line the statement walk read
  tele* main_line;            // the line whose fixed columns were checked
  tele* last_statement_line;  // last line of the statement
  tele* last_line_read;       // last line the checker looked at
  std::uint16_t message_count;  // every message reported, also those not stored
  std::uint16_t capacity;       // entries that can be stored (20)
  check_message messages[kCheckCapacity];
};

// Result codes of ile_sc_check.
constexpr int kCheckClean = 0;         // no message (or nothing to check)
constexpr int kCheckMessages = 1;      // messages, all stored
constexpr int kCheckOverflow = 2;      // more messages than the capacity
constexpr int kCheckEditorFailed = 3;  // the editor refused a line's text
constexpr int kCheckNoStorage = 4;     // storage exhausted or statement too long

extern "C" {

// Builds the checker's tables and returns a new handle (null when out of
// storage). `system_name`: "LOCAL" or the host system of the document.
__attribute__((visibility("default"))) void* ile_sc_open(const char* system_name);

// Checks the statement that `line` of `document` belongs to. With
// `single_line_flag` non-zero `line` is taken as the statement's first line
// (nothing above it is read; its continuation lines below still are), as for
// the later statements of a run over many lines.
__attribute__((visibility("default"))) int ile_sc_check(check_result* result, void* handle,
                                                        QuilletCONTEXT* document, tele* line,
                                                        unsigned char single_line_flag,
                                                        const char* system_name);

// Frees the handle.
__attribute__((visibility("default"))) void ile_sc_close(void* handle);

}  // extern "C"
