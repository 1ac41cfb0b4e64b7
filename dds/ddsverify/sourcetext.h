// DDS statements written back as source text from the node records of a
// design: the keyword and parameter forms that the expanded source listing
// shows, and whole statements as the designer saves them.
#pragma once

#include <string>
#include <vector>

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

// The parameter as source text. `asWritten` keeps a number as wide as it was
// written (leading zeros) where the node remembers that width.
void AppendParameterText(std::string& out, int keywordToken, const ND_Parm* p, bool asWritten);

// The keyword as source text: its name and its parameters in parentheses,
// groups in their own parentheses, the parts attached to it included.
void AppendKeywordText(std::string& out, const ND_Keyword* k, bool asWritten);

// Conditioning indicators as DDS writes them, columns 7-16 of each line:
// three indicators a line ("N" before a negated one), "O" in column 7 where
// an OR group starts. The statement stands on the last line.
std::vector<std::string> ConditioningColumns(const ND_Ind* ind);

extern "C" {
// The source lines (each ended by a line feed, columns 1 to 80, column 6 "A")
// of one statement of the design: the file-level keywords (node = the file),
// a record, field, help, key, join or select/omit specification with its
// keywords and conditioning. Comments are not written. Returns the number of
// characters the text needs with its terminator; the text is stored only
// when that fits in `size`.
PLAT_EXPORT unsigned ddsStatementSource(ND_File* file, const void* node, char* buffer, unsigned size);
}
