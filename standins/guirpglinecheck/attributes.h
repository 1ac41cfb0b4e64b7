// The built-in functions of GUI-application RPG: %SETATR and %GETATR
// (window : part : attribute) in extended factor 2 expressions, %SETATR as
// the target of an EVAL, %GETATR as a value. A call may go on over the
// statement's continuation lines.
#pragma once

#include <string_view>
#include <vector>

#include "editor/editorcore.h"
#include "standins/guirpglinecheck/actions.h"

namespace guirpg {

// Rewrites, in the blank-padded columns of `line`, each part of a %SETATR
// or %GETATR call that closes in its statement: the call reads as the name
// SETATR or GETATR followed by blanks, so that the RPG checker reads the
// expression around it; the other columns stay as they are. The lines of
// the statement above it are read through the editor.
void maskAttributeCalls(char* columns, int count, QuilletCONTEXT* document, tele* line);

// Rewrites a message reference "*MSG" and four digits in factor 1 of a
// DSPLY line (a message of the component's message file) into a name of
// the same length, which the RPG checker takes as the message operand.
void maskMessageReference(char* columns, int count);

struct LineFinding {
  std::size_t line;  // index in the statement's lines
  Finding finding;
};

// The faults of the calls in a statement's lines (its first line first):
// their arguments, and where they stand (`evalTarget`: the statement is an
// EVAL, whose target its extended factor 2 begins with).
std::vector<LineFinding> checkAttributeCalls(const std::vector<std::string_view>& lines, bool evalTarget);

}  // namespace guirpg
