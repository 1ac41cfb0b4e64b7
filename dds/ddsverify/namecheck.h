// Checks of the names and numbers that DDS statements contain: names in the
// name columns, names carried by keyword parameters, the uniqueness of
// record, field and key-field names, and unsigned, signed and free-format
// numbers. Messages go to the run's diagnostics.
#pragma once

#include "dds/ddsverify/scanstate.h"
#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A name in columns 19 to 28 (kinds 0, 1, 2): 1 valid, 0 invalid (reported
 * at position 18, length 10). */
PLAT_EXPORT int VerName(const char* text, NameType kind, int* position, int* length, const char* lineNumber);

/* 1 when `name` (length characters) is a valid field name; no message. */
PLAT_TEST_EXPORT int VerFldName(const char* name, int length, int unused);

/* A name carried by a keyword parameter: 0 valid, else a message number
 * for the caller to report. An earlier failure of the same name is reported
 * here before a later one replaces it. */
PLAT_TEST_EXPORT unsigned long VerKwdObjName(const char* name, NameType kind, int length, const char* lineNumber,
                                             int position);

/* Uniqueness of record (kind 0), field (1) and key-field (2) names: 1 unique
 * (inserted when `insert` is set), 0 already present (*owner receives the
 * first owner when it was empty). Kind 0 empties the field and key tables. */
PLAT_EXPORT int UniqueName(const char* name, int length, NameType kind, int insert, ND_Field** owner);
PLAT_EXPORT void FreeHashTab(NameHashEntry** table);
PLAT_TEST_EXPORT void FreeAllHashTab(void);

/* Numbers. Results: 0 a number, 1 not a number, 2 more than one sign,
 * 3 all blank, 4 too many digits, 5 a sign inside the number, 6 a number
 * followed by blanks. */
PLAT_TEST_EXPORT int VerNumber(const char* text, int start, int length, long* value, unsigned long message);
PLAT_EXPORT int VerSnumber(const char* text, int start, int length, unsigned long message, long* value,
                           SignType* sign);
PLAT_EXPORT int VerFreeFmtNumber(const char* text, int16_t length, long* value, SignType* sign, int* decimal,
                                 int strict);

/* Removes double quotation marks around names that need none. */
PLAT_TEST_EXPORT void StripQuotes(char* text, int* length);

/* The root name of a member specification (kind 2) or a local path (other
 * kinds) in upper case, as the host names members, in a new block of the
 * node memory. */
PLAT_EXPORT char* ExtractRootName(const char* text, int16_t kind);

/* Puts the national-character translation back so that the next check
 * translates again (a new process state for tests). */
void ResetNameCharSets(void);

#ifdef __cplusplus
}

/* The usual number entry: blanks, then digits to the end of the columns.
 * True with the value when the columns hold just that; the callers ask
 * VerSnumber otherwise. */
inline bool PlainNumberColumns(const char* text, int start, int length, long* value) {
  const char* p = text + start;
  const char* const end = p + (length > 0 ? length : 0);
  while (p < end && *p == ' ') ++p;
  if (p == end) return false;
  // One test a character: a byte below '0' (or any of 0x80 and up) wraps
  // past 9 as well as one above '9'.
  long number = 0;
  do {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) return false;
    number = number * 10 + static_cast<long>(digit);
  } while (++p < end);
  *value = number;
  return true;
}
#endif
