// The argument and reply conventions of the command interpreter.
#pragma once

#include "platform/classlib/istring.h"

namespace kapedesign {

// Word n (from 1) of the argument; empty when absent.
IString commandWord(const IString& text, unsigned n);
// A word read as a decimal number (leading digits count, none reads 0).
long commandNumber(const IString& word);
// A flag word: the fallback when empty, else set when it reads non-zero.
bool commandFlag(const IString& word, bool fallback);
// The argument from the first character of word n to its end.
IString commandRest(const IString& text, unsigned n);
// The reply text of a status: the command's own for 0, the fixed texts of
// an unknown target (1), an unknown command (2) and a failure (4).
IString composeReply(int status, const IString& target, const IString& command, const IString& partial);
// Key and value of a "registry" argument: the key parsed out of it, then the
// rest (or, when it holds a double quote, what that quote starts parsed
// again). False when either parse fails.
bool registryArgument(const IString& argument, IString& key, IString& value);

}  // namespace kapedesign
