// The document that the test editor entries of the test scanner library
// serve: the lines, and the interrupt check call that answers "stop".
#pragma once

struct TestEditorDocument {
  const char* const* lines;
  int count;
  int interruptChecks;  // calls of checkUserInterrupt so far
  int interruptAt;      // the call that answers 1 (0: never)
};
