// The records the synchronisation optimisation shares between its nest
// removal (dfq_syncopt.cpp) and its hoisting of monitor pairs out of counted
// loops (dfq_syncopt_loops.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace torvane {

struct methodinformation;
struct dfa_attr;
struct bbattribute;

// One sync id: its object and the positions (makeRef, ascending, each once)
// of its monitor quadruples and of the null checks of its object that the
// hoisting recorded.
struct SyncPair {
  bool removed = false;
  bool literal = false;        // obj is the literal's value, not a local
  bool needNullcheck = false;  // the recorded null checks must stay
  int32_t obj = 0;
  std::vector<uint32_t> enter, exit, nullcheck;
};

// A monitor quadruple of the innermost level of a loop.
struct SyncLoopRef {
  int32_t block, index, id;
};

struct SyncInfo {
  methodinformation* minfo;
  dfa_attr* dfa;
  std::vector<SyncPair> pairs;
  // Per loop number; empty until the first monitor quadruple of a loop.
  std::vector<std::vector<SyncLoopRef>> enterLists, exitLists;
  int dfsLength = 0;
  int32_t* dfs = nullptr;
};

void addRef(std::vector<uint32_t>& refs, uint32_t ref);
// Whether the pass's traces at this debug level are written.
bool syncTrace(methodinformation* minfo, int level = 20);
// The loop whose innermost level holds the block when that loop is valid,
// else -1.
int syncLoopOf(const methodinformation* minfo, const bbattribute* bb);
// Pushes a monitor quadruple onto its loop's list, making the lists on
// first need.
void pushLoopRef(SyncInfo& info, bool enter, int loop, SyncLoopRef ref);

// Moves monitor pairs that bracket one whole iteration of a counted loop out
// of the loop, loop by loop from the last; 1 when the block table has no
// room for an exit block (the loops tried before keep their moves).
int SyncOpt_Q_Loops(SyncInfo& info);

}  // namespace torvane
