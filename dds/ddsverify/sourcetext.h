// DDS statements written back as source text from the node records of a
// design: the keyword and parameter forms that the expanded source listing
// shows, and whole statements as the designer saves them.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

// The name a value of the keyword is written with: its own, a synonym's, or
// that of a sub-list value (the colour after *COLOR); null for none.
const char* SourceValueName(int keywordToken, int valueToken);

// The parameter as source text. `asWritten` keeps a number as wide as it was
// written (leading zeros) where the node remembers that width.
void AppendParameterText(std::string& out, int keywordToken, const ND_Parm* p, bool asWritten);

// The keyword as source text: its name and its parameters in parentheses,
// groups in their own parentheses, the parts attached to it included.
PLAT_TEST_EXPORT void AppendKeywordText(std::string& out, const ND_Keyword* k, bool asWritten);

// AppendKeywordText(asWritten false) into `out` without a string, for the
// keywords a listing shows most: parameters that are literals, names or
// numbers, without groups. The length of the text; 0 for any other keyword
// or a text longer than `room`, which AppendKeywordText then builds.
// Nothing in `out` past the length given back is written; a 0 may leave
// anything in its `room`.
PLAT_TEST_EXPORT size_t ListedKeywordText(const ND_Keyword* k, char* out, size_t room);

// Conditioning indicators as DDS writes them, columns 7-16 of each line:
// three indicators a line ("N" before a negated one), "O" in column 7 where
// an OR group starts. The statement stands on the last line. Each line's
// ten columns are handed to `line` in turn, built in place.
template <typename Line>
void ForEachConditioningLine(const ND_Ind* ind, Line&& line) {
  if (!ind || !ind->indEntries || ind->indCount <= 0) return;
  char columns[10];
  bool open = false;
  int slot = 0;
  for (int i = 0; i < ind->indCount; ++i) {
    const char* e = ind->indEntries + 3 * i;
    const bool orStart = e[0] == 2 || e[0] == 5;
    const bool negated = e[0] == 3 || e[0] == 5;
    if (!open || (orStart && i > 0) || slot == 3) {
      if (open) line(std::string_view(columns, sizeof columns));
      std::memset(columns, ' ', sizeof columns);
      open = true;
      slot = 0;
    }
    if (orStart && i > 0) columns[0] = 'O';
    columns[1 + 3 * slot] = negated ? 'N' : ' ';
    columns[2 + 3 * slot] = e[1];
    columns[3 + 3 * slot] = e[2];
    ++slot;
  }
  if (open) line(std::string_view(columns, sizeof columns));
}

extern "C" {
// The source lines (each ended by a line feed, columns 1 to 80, column 6 "A")
// of one statement of the design: the file-level keywords (node = the file),
// a record, field, help, key, join or select/omit specification with its
// keywords and conditioning. Comments are not written. Returns the number of
// characters the text needs with its terminator; the text is stored only
// when that fits in `size`.
PLAT_EXPORT unsigned ddsStatementSource(ND_File* file, const void* node, char* buffer, unsigned size);
}
