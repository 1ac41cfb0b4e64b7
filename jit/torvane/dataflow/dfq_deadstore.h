// The block order of the passes on quadruples: the method's depth-first
// list joined with the depth-first lists of its jsr subroutines.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// The method's depth-first list with the subroutines' lists before the exit
// block; cached in the scratch control (when given) until the driver
// empties it.
void get_dfs_list_with_jsr(methodinformation* minfo, dfa_attr* dfa, int* length, int32_t** list);

}  // namespace torvane
