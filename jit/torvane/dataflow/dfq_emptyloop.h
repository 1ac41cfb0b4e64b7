// Empty counted loop deletion, a step of dead-code elimination on
// quadruples: an innermost loop level whose surviving quadruples neither
// raise, store, call, leave nor compute a value read outside the level,
// and whose shape proves it ends (a counted loop), is bypassed: its entering
// block goes straight to its exit, the level's blocks leave the graph and
// the loop loses the level, so that an enclosing level left empty can go
// next.
#pragma once

namespace torvane {

struct methodinformation;
struct dfa_attr;

// Deletes at most one such level (the loop with the highest id first); 1
// when it did (the block graph changed and dfa_attr says so), else 0.
// Needs current use-def and def-use chains.
int delete_empty_counted_loop(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
