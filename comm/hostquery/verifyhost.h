// verifyhost: checks and splits of host names the workbench hands to its
// requests.
#pragma once

#include "platform/win/exports.h"

extern "C" {

// Splits a change-management part specification "PRJ(project) GRP(group)
// TYPE(type) PART(part)" (keywords in any order, case ignored, values
// upper-cased) into its four values: project and group hold 33 bytes, type
// and part 11. Each value is a host name: a letter or $ # @ first, then
// letters, digits, $ # @ _; project and group at most 32 characters, type
// and part at most 10. 0; 1 not a part specification (a keyword missing,
// repeated or unknown, a parenthesis unclosed); 2 to 5 the project, group,
// type or part value is not a valid name.
PLAT_EXPORT int ParseCdxPartSpec(const char* specification, char* project, char* group, char* type, char* part);

}  // extern "C"

extern "C" {

// Checks an object name (kind 1) or a member name (kind 2) under the host's
// naming rules, the same for both: at most 10 characters, a letter or $ # @
// first, then letters, digits, $ # @ _; or a quoted name of at most 8
// characters between quotation marks. 0 valid; 1
// not valid (detail 1 empty, 2 too long, 3 a character not allowed, 4 an
// unknown kind). The system name is kept for hosts with other national
// characters; this host set uses $ # @.
PLAT_EXPORT int VfyCdxName(const char* system, const char* name, int kind, short* detail);

}  // extern "C"

extern "C" {

// Translates in place the national characters "@", "$" and "#" of the first
// `count` texts (1 to 3; the others are not read) into the characters the
// named host system uses for them; each text keeps its length and its other
// characters. 0; 1 when count is out of range. This host set uses @ $ #, so
// the texts stay as they are.
PLAT_EXPORT int SpecialCharsXlate(const char* system, int count, char* text1, char* text2, char* text3);

}  // extern "C"
