// The held-back listing of a definition: its lines wait until the whole
// definition (with its continuation lines) is read, and are then listed each
// with the messages that belong to it. And two small scanner helpers.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {

// Starts holding back the listing of source records (with a listing only).
void hold_back_listing();
// While holding back: keeps a copy of the record and its line; true when
// kept (the caller lists nothing).
bool hold_source_record(const source_record& record, const char* line);
// Lists the held records, each followed by the messages of its statement, and
// stops holding back; false when nothing was held.
bool release_held_listing();

// 1 when the current line has no text left after the scanner's position (a
// pushed-back token counts as text; in free form "//" ends the text);
// otherwise 0 and the span of the rest of the line.
int remaining_source_text(source_position& span);

// Ends a literal cut at its limit at a double-byte boundary: text is the
// literal's text of text_length bytes whose value has value_length bytes;
// kind 1 a character literal, 2 a graphic one.
void cut_literal_end(char* text, int& text_length, int& value_length, int kind);

}  // namespace rpgcheck
