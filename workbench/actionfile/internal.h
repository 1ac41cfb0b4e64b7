// Helpers shared by the actions and types collections.
#pragma once

#include <sys/stat.h>

#include "base/toolbase.h"
#include "platform/classlib/istring.h"

namespace actionfile {

// The next line the reader keeps (comments and blank lines skipped, blanks
// at both ends removed), also a last line without a line end; false at the
// end of the file. `lineNumber` counts every line of the file.
bool nextLine(InFile& in, IString& line, int& lineNumber);

// The value of a key line: the text from the second word on, without
// trailing white space; empty for a line of one word.
IString valueOf(const IString& line);

// The file's status for change detection: a change of size, time or the
// file itself (a rename over it) counts.
bool takeStatus(const IString& path, struct stat& status);
bool sameStatus(const struct stat& a, const struct stat& b);

// The path of the shipped copy of a file name.
IString shippedPath(const IString& fileName);

// The part of a path after its last separator.
IString fileNamePart(const IString& path);

// Copies the shipped file over `target` (attributes too).
void copyShipped(const IString& shipped, const IString& target);

}  // namespace actionfile
