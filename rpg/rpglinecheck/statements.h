// The checks of the D, P, F, I and O statements and the helpers they share.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpglinecheck/checkstate.h"
#include "platform/win/exports.h"

namespace rlc {

void check_definition_spec();
void check_procedure_spec();
void check_file_spec();
void check_input_spec();
void check_output_spec();

// A message at a place, with up to two values.
void report_place(std::uint16_t message, const source_pos& where, const char* value = nullptr,
               const char* second = nullptr);
// True when the 1-based columns first..last of the line image are blank.
bool columns_blank(int first, int last);
// The place of 0-based columns on the line the statement reader stands on.
source_pos line_place(int start, int length);
// The columns from column 7 that hold the name of a D or P statement: up
// to column 80 when the name continues on the next line ("..." and blanks
// after it), else columns 7-21.
int name_area_size();

// The object name check of host program and file names (messages 462,
// 463, 464, 467 at `at`): the object alone, or with `qualified` an
// optional library before "/". False when a message was given.
bool check_object_name(const std::string& value, bool qualified, const source_pos& at);

// Parts of an edit word literal, read from `start` (the character after
// the opening apostrophe, then the end of each part) up to the closing
// apostrophe. The body ends at its last blank or its first "0" or "*"
// (0 when it has none: `length` is then unchanged); the status ends with
// "-" or "CR" (length 0 without one); the expansion is the rest.
PLAT_TEST_EXPORT int edit_word_body_length(const char* start, std::uint8_t& length);
PLAT_TEST_EXPORT int edit_word_status_length(const char* start, std::uint8_t& length);
PLAT_TEST_EXPORT int edit_word_expansion_length(const char* start, std::uint8_t& length);

}  // namespace rlc
