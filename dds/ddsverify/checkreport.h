// How the keyword and field checks report: one diagnostic of the running
// compile at a column of a source line, through the run's diagnostics.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace ddscheck {

// The columns of a statement that a diagnostic marks: the first (from 0) and
// how many.
struct SourceSpan {
  int position;
  unsigned width;
};

// Records message `number` at `position` (counted from 0) of the source line
// whose line-number text is `line` (empty: the reader's current line).
// Does nothing outside a run.
PLAT_EXPORT void report(unsigned long number, int position, const char* line,
                        const IString& insert1 = IString(), unsigned length = 0,
                        const IString& insert2 = IString());

// The host's own words for the host request that failed last (a busy
// server, a failed conversation): the insert of message 97.
IString hostFailureText();

// Writes what was collected and then the severe diagnostic of the whole
// file (which ends the compile when it is terminal). Nothing outside a run.
void reportSevere(unsigned long number);

}  // namespace ddscheck
