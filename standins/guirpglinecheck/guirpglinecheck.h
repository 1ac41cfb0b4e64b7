// guirpglinecheck: the line syntax checker of GUI-application RPG. The
// statements the language shares with ILE RPG are checked by rpglinecheck's
// code (built in); the operation codes BEGACT, ENDACT, SETATR and GETATR
// and the built-in functions %SETATR and %GETATR are checked here.
//
// Entries, by name and by ordinal:
//   1  void* ile_sc_open(void* message_library)
//        a new handle (null when the ILE RPG checker cannot be loaded); the
//        caller's message library is kept with it, not used.
//   2  int ile_sc_check(guirpg::CheckResult* result, void* handle,
//                       QuilletCONTEXT* document, tele* line, unsigned char single_line_flag)
//        checks the statement of `line`; result codes as rpglinecheck's
//        (0 clean, 1 messages, 2 more than stored, 3 editor failed, 4 storage).
//   3  void ile_sc_close(void* handle)
// The entries carry rpglinecheck's names, so this header does not declare
// them: callers bind them through the loader.
#pragma once

#include <cstdint>

#include "editor/editorcore.h"

namespace guirpg {

// The caller's result record: the layout of rpglinecheck's, which the
// editor parser passes to either checker.
struct CheckMessage {
  tele* line;
  std::uint16_t start;   // 0-based column
  std::uint16_t length;
  std::uint16_t number;  // message number
  std::uint32_t value_count;
  char* values[9];
  char text[100];
};

constexpr std::uint16_t kCapacity = 20;

struct CheckResult {
  tele* first_line;
  tele* main_line;
  tele* last_statement_line;
  tele* last_line_read;
  std::uint16_t message_count;  // every message, also those not stored
  std::uint16_t capacity;
  CheckMessage messages[kCapacity];
};

constexpr int kCheckClean = 0;
constexpr int kCheckMessages = 1;
constexpr int kCheckOverflow = 2;
constexpr int kCheckEditorFailed = 3;
constexpr int kCheckNoStorage = 4;

}  // namespace guirpg
