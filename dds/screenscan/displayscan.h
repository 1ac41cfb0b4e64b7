// Internal pieces of the display-file scanner shared between its files: the
// scanner-private links and keyword-area state, the statement helpers, and
// the entries of the record, field, position, keyword-area and dispatcher
// parts. One scan runs at a time in a process; everything here is reset at
// the start of ScanDisplaySrc.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scannerapi.h"
#include "platform/classlib/istring.h"

namespace dspscan {

// Above this list level of a whole-file compile the names are not checked
// for uniqueness.
constexpr unsigned char kUncheckedNamesLevel = 30;

// Columns of a statement, 0-based (column 17 of the listing is index 16).
constexpr int kColAndOr = 6;       // column 7
constexpr int kColNot = 7;         // column 8
constexpr int kColCond = 8;        // columns 9-16
constexpr int kColNameType = 16;   // column 17
constexpr int kColReserved = 17;   // column 18
constexpr int kColName = 18;       // columns 19-28
constexpr int kColReference = 28;  // column 29
constexpr int kColLength = 29;     // columns 30-34
constexpr int kColDataType = 34;   // column 35
constexpr int kColDecimals = 35;   // columns 36-37
constexpr int kColUsage = 37;      // column 38
constexpr int kColLine = 38;       // columns 39-41
constexpr int kColPos = 42 - 1;    // columns 42-44
constexpr int kColKeywords = 44;   // columns 45-80
constexpr int kStatementEnd = 80;

// Thrown when a node could not be allocated: the node memory has reported
// its severe error, and the scan ends at once.
struct ScanEnded {};

// Longest text a statement record holds.
constexpr int kMaxText = 102;

// The length of text up to limit; the current line's is measured once a line.
inline int lengthWithin(const char* text, int limit) {
  if (text == scanRun.TmpSrcRec) return CurrentTextLength(text);
  return static_cast<int>(strnlen(text, static_cast<size_t>(limit)));
}

// The character at `index` of a statement text; blank past its end (a
// statement may be shorter than 80 columns or hold a NUL byte). Inline:
// every column test of the scanner asks it.
inline char at(const char* text, int index) {
  if (!text || index < 0 || index >= kMaxText) return ' ';
  if (lengthWithin(text, index + 1) <= index) return ' ';
  return text[index];
}
// Whether `count` characters from `index` are all blank (as at() for each
// position, with the text's end found once).
inline bool blank(const char* text, int index, int count) {
  if (!text) return true;
  const int from = std::max(index, 0);
  const int to = std::min(index + count, kMaxText);
  if (from >= to) return true;
  const int end = std::min(to, lengthWithin(text, to));
  return end <= from || ddstext::allBlank(text + from, static_cast<size_t>(end - from));
}

// Reports `message` over each entry area of columns 19-44 (name,
// reference, length, data type, decimal positions, usage, line, position)
// that starts within [from, to] and is not blank.
void reportEntries(const char* text, unsigned long message, int from, int to, const char* line);

// Records a diagnostic on the statement with line-number text `line`
// (empty: the current statement).
void report(unsigned long number, int position, int width, const char* line = "",
            const IString& insert1 = IString());

// A zero-filled node of `size` bytes with its node type set; throws
// ScanEnded when the node memory is exhausted.
void* newNode(unsigned size, uint16_t nodeType);
template <typename T>
T* newNode(uint16_t nodeType) {
  return static_cast<T*>(newNode(sizeof(T), nodeType));
}

using ddstext::copyLineNumber;

// Flagging of nodes: in error and recoverable unless already in error; in
// error and not recoverable.
void flagSoft(void* node);
void flagHard(void* node);

// Display-size indexes of the file; every field and keyword asks them.
inline int primaryIndex(const ND_File* file) { return file && file->primaryDspsiz ? 1 : 0; }
inline int secondaryIndex(const ND_File* file) { return 1 - primaryIndex(file); }
inline bool hasSecondarySize(const ND_File* file) {
  return file && file->dspSizes[secondaryIndex(file)].name[0] != 0;
}
// Marks the file's source as dropped.
void dropSource();

// A statement saved while a later one is read: its text and line number.
struct SavedStatement {
  char text[104];
  src_rec_info record;
  void save(const src_rec_info* from);
};

// Scanner-private state of one scan.
struct ScanState {
  ND_Record** recordLink = nullptr;  // where the next record goes
  ND_Help** helpLink = nullptr;      // where the next help specification goes
  ND_Field** fieldLink = nullptr;    // where the next field goes
  const char* rootName = nullptr;    // the source's root name
  int rootLength = -1;               // -1 when the file has no source name
  // Keyword-area state that the dispatcher and the handlers read.
  uint8_t condState = 0;             // 0 none, 1 indicators, 2 display-size condition
  char column8 = ' ';                // column 8 of a display-size-conditioned line
  SavedStatement dspsizLine{};       // the saved display-size-conditioned line
  bool dspsizLineSaved = false;
};
extern ScanState gScan;

// Parameter limits of the display keywords as handlers and dispatcher have
// left them in this scan (the compiler's table itself is read-only).
void ResetKeywordLimits();
// A writable copy of `entry` with the limits of this scan.
keyword_table WorkingEntry(const keyword_table* entry);
// Keeps the limits of a working copy for the rest of the scan.
void KeepKeywordLimits(const keyword_table& work);
// Sets the kept minimum of the keyword `id`.
void SetKeptMinParms(unsigned id, int16_t minParms);

// Record and help statements.
void ScanHelpStatements(bool outOfPlace);
// Field statements of the current record, up to the next record statement.
void ScanFieldStatements();
// The placeholder field "DUMMYFLD", flagged in error, made current: what a
// secondary-location statement without a field before it attaches to.
void StartPlaceholderField();

// Positional entries of a named field: 1 when in error.
int ScanFieldPositions(ND_Field* field, src_rec_info* statement, ND_File* file);
// A secondary-location statement for `field`: 1 when in error.
int ScanSecondaryLocation(ND_Field* field, src_rec_info* statement, ND_File* file, char column8,
                          bool keywordsPresent);
// Matches the display-size condition name in columns 9-16 of `text`.
int MatchDspsizCondition(char column8, const char* text, ND_File* file, int* index,
                         const char* line, bool unknownAs7445, bool reportIt);

// The keyword area of the current statement and its continuations.
void ScanKeywordArea(SpecLevels level, ND_Keyword** head);
// Whether the current statement continues the keyword area.
bool KeywordAreaContinues();

// The keyword dispatcher: pre-check and parameter handler of CurKeywd.
int DispatchKeyword(keyword_table* entry, char column8);
// Inserts a choice keyword among the same-id keywords of the field.
void OrderChoice(ND_Keyword* keyword, ND_Field* field);

}  // namespace dspscan
