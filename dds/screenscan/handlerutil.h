// What the display-file parameter handlers share: reading one value,
// storing it as a parameter node, reporting at a value and flagging nodes.
#pragma once

#include <stdint.h>

#include "dds/ddsverify/scannerapi.h"
#include "platform/classlib/istring.h"

namespace dsphandlers {

// Handler results besides 0 and message numbers.
constexpr int kStatementEnded = -1;
constexpr int kReported = -2;

// Keyword-node flag bits of the second flag byte.
constexpr uint8_t kKwdCheckable = KS_CHECKABLE;

// One value as the parameter reader cut it.
struct Value {
  int pos = 0;                 // 0-based column of its first character
  ParmType kind = NAME_PAR;    // syntax class
};

// Reads the next value of the list (with GetNames when `qualified`).
// Returns the reader's non-zero result when the statement ended. When the
// list is exhausted (LenKeywdData 0), `pos` is where the reader stopped.
int readValue(Value& v, bool qualified = false);

// The common opening of a handler: the list must be there and hold a
// value. Returns 0 with the first value read (and counted when `count`),
// else the handler's result: 7498 without a list or value, -1 when the
// statement ended.
int openList(Value& v, bool count = true);

// Reads a further value that must be there and counts it. Returns 0, -1
// when the statement ended, or 7498 when the list ends.
int readRequiredValue(Value& v, bool qualified = false);

// The list is exhausted: the last read found ")" or nothing.
inline bool listEnded() { return scanRun.LenKeywdData <= 0; }

// The column where an empty or missing value is reported.
inline int endOfListPos(int pos) { return pos >= KW_AREA_END ? KW_AREA_END - 1 : pos - 1; }

// The statement character at SrIdx; a blank outside the text.
char charAtSrIdx();

// Whether the reader may go on in the list: SrIdx before column 81 and not
// on the closing parenthesis.
bool moreInList();

// A literal or number where a name is wanted (hexadecimal literals too when
// `hexToo`).
bool isLiteralOrNumber(ParmType kind, bool hexToo = false);

// The value read begins with `c`.
inline bool startsWith(char c) { return scanRun.LenKeywdData > 0 && scanRun.KeywdData[0] == c; }
// The value read equals `text`.
bool valueIs(const char* text);

// Validates the value read as `kind` with `id` and, when a node was
// created, links it at *slot and moves the slot to its `next`. Returns
// ParValidate's result. A refused node allocation leaves the slot alone.
unsigned store(par_type kind, ND_Parm**& slot, const Value& v, int id);
// The same, giving the node that was created (null when none).
unsigned store(par_type kind, ND_Parm**& slot, const Value& v, int id, ND_Parm** created);

// store(), reporting a refusal at the value. Returns 0 or -2.
int storeOrReport(par_type kind, ND_Parm**& slot, const Value& v, int id, ND_Parm** created = nullptr);

// Reports `number` at `column` (length 1) on `line` (the current
// parameter's line, LineNum, when null).
void report(unsigned long number, int column, const char* line = nullptr,
            const IString& insert1 = IString(), const IString& insert2 = IString());

// Reports `number` over `length` columns from `column` on `line`.
void reportSpan(unsigned long number, int column, unsigned length, const char* line);

// In error and still usable (unless already in error).
template <class Node>
void softFlag(Node* node) {
  if (node && !(node->nodeFlags & ND_IN_ERROR)) node->nodeFlags |= ND_IN_ERROR | ND_KEPT;
}
// In error and not usable.
template <class Node>
void hardFlag(Node* node) {
  if (!node) return;
  node->nodeFlags |= ND_IN_ERROR;
  node->nodeFlags &= static_cast<uint8_t>(~ND_KEPT);
}

// The keyword name for a message insert.
IString keywordName(unsigned token);

// A parameter of the chain from `first` with kind 2 and `code`.
ND_Parm* findSpecialValue(ND_Parm* first, uint16_t code);

// The last node of a chain whose link is `slot`, for handlers that hang
// further nodes behind what a reader already linked.
ND_Parm** chainEnd(ND_Parm** slot);

}  // namespace dsphandlers
