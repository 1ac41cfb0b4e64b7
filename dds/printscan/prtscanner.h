// What the files of the printer-file scanner share: node
// building, flagging, column tests and reporting, the positional scan of a
// named field, the keyword-area scanner and the keyword parameter handlers.
// Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dds/ddsverify/plaintext.h"
#include "dds/printscan/printscan.h"
#include "platform/classlib/istring.h"

namespace prtscan {

// Offsets (column - 1) of the statement entries.
namespace columns {
constexpr int kConditioningAt = 6, kConditioningWidth = 10;
constexpr int kIndicatorsAt = 8, kIndicatorsWidth = 8;
constexpr int kNameTypeAt = 16;
constexpr int kReservedAt = 17;
constexpr int kNameAt = 18, kNameWidth = 10;
constexpr int kReferenceAt = 28;
}  // namespace columns

// Ends the scan when the node memory refuses a record (the compiler has
// reported its severe error); the exported entries catch it.
struct ScanAborted {};

// A zero-filled node record of `size` bytes with its node type set.
void* newNode(std::size_t size, uint16_t nodeType);

// In error and recoverable, unless the node is in error already.
void flagKept(void* node);
// In error and not recoverable.
void flagHard(void* node);

// The character at 0-based `index` of a statement text; blank past its end.
char column(const char* text, int index);
// Whether the `count` characters from 0-based `from` are blank.
bool blankColumns(const char* text, int from, int count);

// One diagnostic over `width` columns from 0-based `position` of the
// statement with line-number text `line` (empty: the current statement).
void reportAt(unsigned long message, int position, int width, const char* line = "",
              const IString& insert = IString());

// The line-number text of the current statement, copied into LineNum.
void takeLineNumber();
// Copies a line-number text into a node's or the scanner's buffer.
using ddstext::copyLineNumber;

// The text of the current statement, or null at the end of the source.
char* statementText();
// Whether the file has INDARA (some messages have a variant then).
bool fileHasIndara();

// The printer keyword table entry of a keyword id, or null.
const keyword_table* prtKeywordEntry(unsigned token);
// The token of a value of a printer value table, by name (0 when absent).
uint16_t prtValueToken(const par_table* table, const char* name);

// The specification level and indicators of the keyword area being scanned.
struct KeywordAreaState {
  SpecLevels level = SPEC_FILE;
  int conditioned = 0;  // the statement carries option indicators
};
extern KeywordAreaState keywordArea;

}  // namespace prtscan

// Positional entries of a named printer field (columns 30-44): 1 when any
// entry is wrong, else 0.
int ScanPrtFieldPositions(ND_Field* field, src_rec_info* statement);
// The position columns 42-44: 1 acceptable, else 0; fills the column (and the
// line of a relative position).
int ScanPrtPosition(src_rec_info* statement, ND_Field* field);
// The state characters of the field's line and position.
void SetPrtLocationKinds(ND_Field* field);

// A keyword (its table entry) or one of its special values against the
// level, the option indicators, the field kind and the usage: 0 or a
// message number. Option indicators a keyword may not have are reported and
// dropped here.
unsigned ChkPrtKwdUsage(const keyword_table* entry, int conditioned);
unsigned ChkPrtKwdUsage(const par_table* value, int conditioned);
// Marks the current keyword in error after its parameter list ended badly
// and reports it; sets *done.
void FlagPrtKwdParmError(bool* done);
// The keyword-area scan without the entry's guard (throws ScanAborted).
void ScanPrtKeywordArea(SpecLevels level, ND_Keyword** chain);

// Parameter handlers of the printer keywords. Results: 0 accepted, -1 the
// keyword area ended inside the list, -2 errors already reported, any other
// value a message number that the keyword-area scanner reports at ParmPos.
int HandlePrtNumParm(const keyword_table* entry, ND_Parm** slot, tokens id);
int HandlePrtDFT(const keyword_table* entry, ND_Parm** slot);
int HandlePrtTableParm(const keyword_table* entry, ND_Parm** slot, tokens id, int conditioned);
int HandlePrtDRAWER(const keyword_table* entry, ND_Parm** slot, int conditioned);
int HandlePrtFONT(const keyword_table* entry, ND_Parm** slot, int conditioned);
// `entry` is the caller's copy of the table entry: its minimum is lowered
// when the first value allows a single value.
int HandlePrtCHRSIZ(keyword_table* entry, ND_Parm** slot);
int HandlePrtDFNLIN(const keyword_table* entry, ND_Parm** slot);
int HandlePrtBARCODE(const keyword_table* entry, ND_Parm** slot);
int HandlePrtDFNCHR(const keyword_table* entry, ND_Parm** slot);
// A DFNCHR literal: 0 or the message number it reported; *kind 1 a
// character code, 0 a definition, -1 neither.
unsigned ChkDfnchrHexLiteral(const char* text, int position, int* kind);
