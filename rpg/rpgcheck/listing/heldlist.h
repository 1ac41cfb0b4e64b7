// The held-back listing of a definition: its lines wait until the whole
// definition (with its continuation lines) is read, and are then listed each
// with the messages that belong to it.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {

// Starts holding back the listing of source records (with a listing only).
void hold_back_listing();
// Whether the listing is being held back.
bool listing_held();
// Holds back the lines a statement's reader passes over while it looks for
// the statement's next line; the hold lasts until a line is held and then
// released, or until end_look_ahead finds none held.
void hold_look_ahead();
void end_look_ahead();
// Lists what a look-ahead held and ends it: for a line whose effect on the
// listing comes at once (a page, blank lines, a member's lines).
void stop_look_ahead();
// While holding back: keeps a copy of the record and its line; true when
// kept (the caller lists nothing).
bool hold_source_record(const source_record& record, const char* line);
// Lists the messages of the statements listed before the held records, then
// the held records, each followed by the messages of its statement, and
// stops holding back; false when nothing was held.
bool release_held_listing();
// Lists the pending messages of statements outside first..last now (under
// the line listed last) and keeps those of the statements in it pending;
// nothing while holding back.
void list_messages_outside(std::uint32_t first, std::uint32_t last);

}  // namespace rpgcheck
