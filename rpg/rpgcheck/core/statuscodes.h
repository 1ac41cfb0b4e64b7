// The status codes that ON-ERROR may name: the program and file status codes
// the run time can raise, and *FILE, *PROGRAM and *ALL as codes of their own.
#pragma once

#include <cstdint>

#include "rpg/rpglang/statuscodes.h"
#include "platform/win/exports.h"

namespace rpgcheck {

using rpglang::status_code_number;

constexpr std::int32_t kStatusFile = 100001;
constexpr std::int32_t kStatusProgram = 100002;
constexpr std::int32_t kStatusAll = 100003;

PLAT_TEST_EXPORT int status_code_count();
// The index of the code in the table, or -1.
PLAT_TEST_EXPORT int status_code_index(std::int32_t code);
int is_status_code(std::int32_t code);
// Sets the index of the first file status code; run at the start of each run.
PLAT_TEST_EXPORT void init_first_file_index();
// Marks the code (and the range a special code stands for) in both sets of
// status_code_count() bytes.
PLAT_TEST_EXPORT void mark_status_codes(std::uint8_t* a, std::uint8_t* b, std::int32_t code);

// What the expression builder asks of a number written after ON-ERROR: a
// program or file status code of the table.
PLAT_TEST_EXPORT bool is_valid_status_code(long value);

}  // namespace rpgcheck
