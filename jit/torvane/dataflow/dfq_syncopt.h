// Synchronisation optimisation on quadruples: a monitor pair (OPC_SYNCENTER
// and OPC_SYNCEXIT with one sync id) that lies wholly inside another pair on
// the same object is removed, and the remaining sync ids are renumbered
// densely. Monitor pairs come from inlined synchronized methods.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;
struct unit;

// 0 when done or switched off (NQSYNCOPT, or no pairs), 1 when the
// dominator tables could not be built.
int SyncOpt_Q_Optimize(methodinformation* minfo, dfa_attr* dfa);
// Whether two sources have the same reaching definitions (one and the same
// defining position, or equal definition lists).
bool same_reaching_definitions(const unit& a, const unit& b);

}  // namespace torvane
