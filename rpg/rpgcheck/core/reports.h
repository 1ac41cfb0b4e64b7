// What the core's services report through: a message on a statement, the
// listing of the messages waiting, and the events record of a source that
// opens. The messages room above defines them; the core declares them here
// so that it includes nothing above itself.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

namespace rpgcheck {

// Issues message `message` at column (from 0) and length on statement `line`
// with value_count (0..8) zero-terminated values.
PLAT_TEST_EXPORT void issue_message(std::uint32_t message, std::uint16_t column, std::uint16_t length,
                                    std::uint32_t line, int value_count, const char* const* values);

// Lists the messages waiting in the pending table.
void list_pending_messages();

// A source is opened. The name is written as "<system>library/file(member)"
// for a /COPY member of the host, as the plain name for a local source (or
// when plain_name is set; an empty name gives the main source's name), and
// as "<system>" + name otherwise ("<system/PLX>" for a managed source).
PLAT_TEST_EXPORT void write_fileid_record(int file_number, long line, const std::string& library,
                                          const std::string& file, const std::string& name, bool plain_name);

}  // namespace rpgcheck
