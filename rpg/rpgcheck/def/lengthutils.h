// Small value routines the whole verifier shares: the byte length and value
// of literal entries, the values of figurative constants, the CCSID of an
// entry in its context, lengths in digits or characters against lengths in
// bytes, blank-padded name comparison and the concatenation of texts.
// Internal to rpgcheck.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// CCSID marks: the job's CCSID, and the same seen in a graphic context.
constexpr std::int32_t kJobCcsid = -3;
constexpr std::int32_t kJobCcsidGraphic = -4;

// Class bits of a class set (one bit per data class).
constexpr std::uint32_t kClassBitNumeric = 0x2, kClassBitCharacter = 0x4, kClassBitGraphic = 0x8,
                        kClassBitPointer = 0x10, kClassBitDate = 0x20, kClassBitTime = 0x40,
                        kClassBitTimestamp = 0x80, kClassBitProcptr = 0x100, kClassBitUcs2 = 0x200,
                        kClassBitObject = 0x400;

// Character literal: its value length; hexadecimal and UCS-2: (text - 3) / 2;
// graphic: text - 5; date, time, timestamp: the value length; else the
// entry's text length.
PLAT_TEST_EXPORT std::uint32_t literal_byte_length(dict_entry* entry);
// Copies source to target, a doubled apostrophe becoming one outside
// shift-out/shift-in sections. length bounds the output characters when
// count_output is set, else the input characters; it receives the output
// length. target needs length bytes (no terminator is written).
void undouble_quotes(const char* source, char* target, std::size_t& length, bool count_output);
// The value of a character or hexadecimal literal. A character literal
// without doubled apostrophes: its own text after the opening apostrophe
// (not terminated; length literal_byte_length). Otherwise the value is
// built, terminated, in buffer (or the shared value buffer when null);
// buffer needs literal_byte_length + 1 bytes.
PLAT_TEST_EXPORT const char* literal_value_text(dict_entry* entry, char* buffer);
// Pairs of hexadecimal digits after the two prefix characters of text into
// bytes while fewer than count characters are consumed; the bytes written.
std::size_t hex_literal_bytes(const char* text, unsigned char* target, std::size_t count);
// The bytes a figurative constant stands for in a context of data class
// `data_class` (target holds at least the literal's text length, or 2).
PLAT_TEST_EXPORT void figurative_value(dict_entry* entry, int data_class, unsigned char* target, std::size_t& length);

PLAT_TEST_EXPORT std::int32_t entry_ccsid(dict_entry* entry);
// class_bit: kClassBitCharacter, kClassBitGraphic or kClassBitUcs2.
PLAT_TEST_EXPORT std::int32_t context_ccsid(dict_entry* entry, std::uint32_t class_bit);
int ccsids_compatible(std::int32_t a, std::int32_t b);

// The class code of a class set with one bit; any other value unchanged.
PLAT_TEST_EXPORT std::uint32_t class_code_of_bit(std::uint32_t bit);
PLAT_TEST_EXPORT std::uint32_t converted_length(std::uint32_t length, std::uint32_t from_bit, std::uint32_t to_bit);
// format: the internal format code (FMT_*; FMT_VARYING for varying length).
PLAT_TEST_EXPORT std::uint32_t digits_from_bytes(std::uint32_t bytes, int data_class, int format);
// For date, time and timestamp, format and separator are the date/time
// format code and separator.
PLAT_TEST_EXPORT std::uint32_t bytes_from_digits(std::uint32_t digits, int data_class, int format,
                                                 unsigned char separator = 0);

// -1, 0 or 1; blanks after the common part do not count.
PLAT_TEST_EXPORT int compare_padded(const char* a, std::size_t length_a, const char* b, std::size_t length_b);

// One terminated text of both; with cap set, cut to 100 bytes (the second
// giving way first). Short results live in the shared text buffer, longer
// ones are allocated; free_text gives the allocated ones back.
PLAT_TEST_EXPORT char* concat_texts(const char* first, std::size_t first_length, const char* second,
                                    std::size_t second_length, bool cap);
char* concat_strings(const char* first, const char* second, bool cap);
PLAT_TEST_EXPORT void free_text(char* text);

}  // namespace rpgcheck
