// The keywords of reference fields: which tokens the extraction creates for
// each kind of design, how extracted keyword and parameter nodes are made and
// marked, and which keywords of a referenced field are inherited.
// Internal to formextract.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/formextract/formextract.h"

// Extracted keyword and parameter nodes carry this node flag, so that the
// model tells them from the user's own and removes them before the next
// extraction.
constexpr uint8_t kExtractedMark = 0x02;
// Keyword flag of a keyword whose parameter text holds double-byte data.
constexpr uint8_t kKwdDoubleByte = 0x04;
constexpr uint8_t kKwdQuoted = 0x02;

// A data-type or shift letter that is not given.
inline bool blankLetter(char c) { return c == ' ' || c == '\0' || static_cast<unsigned char>(c) == 0xFF; }

// Kinds of the parameters the extraction writes.
enum ExtParmKind : uint8_t {
  kParmToken = 2,          // the value word holds a token
  kParmName = 3,
  kParmQuoted = 6,         // 'text'
  kParmGraphic = 9,        // G'...'
  kParmOperator = 13,      // the value word holds the COMP operator
  kParmNumeric = 15,
  kParmMessageId = 19,
  kParmHex = 24,           // X'...'
  kParmQualified = 31,     // library/object
  kParmEditCode = 46,      // the value word holds the character
  kParmEditWord = 47,      // 'edit word'
  kParmProgramField = 68,  // &name
  kParmModifier = 73,      // the value word holds the character
  kParmAllocated = 81      // the value word holds the number
};

// The keywords a reference brings along, by what they are (the token depends
// on the kind of design).
enum class RefKwd {
  CHECK, CHKMSGID, COMP, RANGE, VALUES, DFT, EDTCDE, EDTWRD, FLTPCN, ALIAS, COLHDG, TEXT, REFSHIFT,
  VARLEN, ALWNULL, DATFMT, DATSEP, TIMFMT, TIMSEP, count
};

// The token of the keyword in a design of the kind; 0 when the kind has none.
unsigned short refKwdToken(DDS_TYPES kind, RefKwd keyword);
// Which of the keywords the token is, in a design of the kind; false when none.
bool refKwdOf(DDS_TYPES kind, unsigned token, RefKwd* keyword);
DDS_TYPES designKind(ND_File* file);

// A keyword node added at the end of the field's chain, marked extracted;
// null when the workspace is full.
ND_Keyword* CrtExtKwd(ND_File* file, ND_Field* field, unsigned short token);
// A parameter added at the end of the keyword's chain, marked extracted. With
// `copy` the text is copied into workspace storage, else `value` is the value
// word itself.
ND_Parm* CrtExtParm(ND_File* file, ND_Keyword* keyword, uint8_t kind, const void* value, bool copy);
// One literal parameter per NUL-separated value of the area, all of the kind
// the first value shows; nonzero when one could not be made.
PLAT_TEST_EXPORT int CrtExtParmList(ND_File* file, ND_Keyword* keyword, unsigned length, const char* values);
// Unlinks and frees a keyword of the field's chain.
void removeFieldKeyword(ND_File* file, ND_Field* field, ND_Keyword* keyword);

// A validity-check record of the field query: its kind and values.
struct ValidityRecord {
  int kind = 0;
  std::string values;  // NUL-separated, as the host sends them
};
// Turns the record into an extracted keyword (DSPF, PF and LF only): 0, or
// 2 when a node could not be made.
EXTRC addValidityKeyword(ND_File* file, ND_Field* field, const ValidityRecord& record);

// The description of a referenced field as the extraction applies it.
struct RefDescription {
  char dataType = ' ';     // data-type letter
  char shift = ' ';        // keyboard shift
  char usage = 'B';
  char editCode = ' ', editModifier = ' ';
  std::string editWord, alias, text, headings[3];
  bool varlen = false, allowNull = false, doublePrecision = false;
  uint16_t allocated = 0;
  int formatCode = -1;     // date or time format code, -1 none
  char separator = 0;      // '*' the job's separator, 0 none
};
// Adds the keywords the description carries: 0, or 2 when a node could not
// be made. `fltpcn` receives the FLTPCN keyword made, if any.
EXTRC addDescriptionKeywords(ND_File* file, ND_Field* field, const RefDescription& d, ND_Keyword** fltpcn);

// Whether a keyword of a field referred to within the same design is
// inherited; `kind` receives what it is (1 TEXT, 2 edit keyword, 3 FLTPCN,
// 4 REFSHIFT, 5 VARLEN, 6 DATFMT or TIMFMT, 7 DATSEP or TIMSEP, else 0).
int IsInhKwd(ND_File* file, ND_Ref* ref, ND_Keyword* keyword, int* kind);

// The text of a parameter when it has one ("" otherwise).
std::string parmText(const ND_Parm* parm);
