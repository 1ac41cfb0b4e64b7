// The small conversions the requests share: attribute readers, decimal
// digits, the run-length packing of transfer data. Internal to the request
// layer; PellixGetEA and PellixSetEAs are in hostquery.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include "platform/win/exports.h"

// The ".TYPE" / ".SUBJECT" attribute of a PC file, newly allocated (free
// with delete[]): the value and its zero; an empty value (length 1) when it
// cannot be read; null (length 0) without memory.
PLAT_TEST_EXPORT char* readTypeAttribute(const char* fileName, uint16_t* length);
PLAT_TEST_EXPORT char* readSubjectAttribute(const char* fileName, uint16_t* length);
// Writes the value's decimal digits backwards from the byte before `end`
// (a 0 when the value is 0), never before `buffer`; bytes before the first
// digit stay as they were.
PLAT_TEST_EXPORT void formatDecimal(uint16_t value, char* buffer, std::size_t end);
PLAT_TEST_EXPORT void formatDecimal32(uint32_t value, char* buffer, std::size_t end);
// value * 10 + digit for each of `count` characters, unchecked.
PLAT_TEST_EXPORT uint16_t digitsToU16(const char* digits, std::size_t count);
PLAT_TEST_EXPORT int32_t digitsToInt(const char* digits, std::size_t count);
// Run-length packing: 00-7F stand for themselves; 80+n and a byte stand for
// n copies of it. Packing returns the bytes written to `target` (at most
// twice the length). Unpacking writes at most `capacity` bytes, as the data
// comes from the host, and returns the length of the whole expansion (more
// than `capacity` when the rest was dropped).
PLAT_TEST_EXPORT std::size_t packRuns(const unsigned char* source, unsigned char* target, std::size_t length);
PLAT_TEST_EXPORT std::size_t unpackRuns(const unsigned char* source, unsigned char* target, std::size_t length,
                                        std::size_t capacity);
// Drops zero bytes from the end while more than one byte is left.
PLAT_TEST_EXPORT std::size_t trimTrailingZeros(const unsigned char* bytes, std::size_t length);
// Removes a PC file, then the section of its emulated attributes (named
// while the file is still there), whether the file went or not: 0, 384 when
// the file could not be removed, 8 for a full path longer than 260.
int16_t removeLocalFile(const char* fileName);
// Marks a cache entry file with the cache's version attribute; a failure is
// logged as "<who> LSF PELLIXSETEAS RC = <code> TO <file>." and returned.
int markCacheVersion(const char* entryFile, const char* who);
