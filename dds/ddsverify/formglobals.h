// formglobals: the designer's global helpers that the DDS compiler calls, as a
// small stand-in: splitting a source specification, the default host alias,
// the prefix test of local source files, and the double-byte text helpers
// (double-byte support is not active here, so they work on single-byte text).
#pragma once

#include "platform/win/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a source lives. */
typedef enum System_ {
  SYSTEM_NONE = 0,   /* nothing could be made of the specification */
  SYSTEM_LOCAL = 1,  /* a local file */
  SYSTEM_HOST = 2,   /* a member of a host source file */
  SYSTEM_HOST_ALT = 3 /* a local copy of a host source */
} System_;

/* Buffer sizes of ParseFileSpec's outputs, terminator included. */
#define FG_HOST_LEN 32
#define FG_PART_LEN 12
#define FG_NAME_LEN 260

/* Splits a source specification:
 *   "<LOCAL>path" or a plain path     -> kind 1, the path as file name;
 *   "<HOST>LIBRARY/FILE(MEMBER)"      -> kind 2, host HOST, part LIBRARY,
 *                                        file name FILE(MEMBER);
 *   "<HOST>path" (any other name)     -> kind 3, host HOST, the path of a
 *                                        local copy of a host source as file
 *                                        name;
 *   empty or null                     -> kind 0.
 * Each output is cut to its buffer (host 32, part 12, file name 260). */
PLAT_EXPORT void ParseFileSpec(const char* spec, char* host, char* part, char* fileName, System_* kind);
/* The default host alias; empty when none is configured. */
PLAT_EXPORT void GetDefaultAlias(char* alias);
/* 1 when the local file has lines and every one begins with a 12-digit
 * prefix (sequence number and date of a host source member). */
PLAT_EXPORT int isLocalSourceFilePrefixed(const char* fileName);
/* 1 when a line of `length` bytes (without its line end) begins with that
 * prefix: the test isLocalSourceFilePrefixed makes of each non-empty line. */
PLAT_EXPORT int hasLocalSourcePrefix(const char* line, unsigned long length);
/* Non-zero when double-byte support is active (the setting OSTRIN_DBCS is
 * set and not "0"). */
PLAT_EXPORT int QryDBCSVer(void);
/* Shift-out and shift-in around double-byte text, as the compiler keeps it. */
#define FG_SHIFT_OUT 0x1E
#define FG_SHIFT_IN 0x1F

/* The single-byte form of a text: the shift characters removed. */
PLAT_EXPORT void DB2SB(const char* text, char* output);
/* The double-byte form of a text: shift-out, the characters, shift-in; the
 * output holds twice the input length plus 3 bytes. */
PLAT_EXPORT void SB2DB(const char* text, char* output, int withShifts);
/* Non-zero when the text is wholly double-byte (between shift characters). */
PLAT_EXPORT int IsAllDBCS(const char* text);
/* Pads the text in place with `pad` up to `length` characters. */
PLAT_TEST_EXPORT void PadDBCS(char* text, int length, char pad);
/* Cut the text in place to `length` characters; the second keeps a closing
 * shift-in when it cuts inside a double-byte part. */
PLAT_EXPORT void TruncString(char* text, int length);
PLAT_EXPORT void TruncNoShfStr(char* text, int length);

#ifdef __cplusplus
}
#endif
