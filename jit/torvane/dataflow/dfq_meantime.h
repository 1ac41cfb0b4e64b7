// Meantime on quadruples: for every reference of a local, how many code
// positions lie before the slot is referenced again, averaged over the
// branches ahead (0x7fff: never again; -100 on an operand that is no
// local). Blocks keep a table of the distances at their entry; a call in a
// loop keeps the up to four integer-class locals used soonest after it.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

constexpr int16_t MEANTIME_NONE = 0x7fff;
constexpr int16_t MEANTIME_NOT_LOCAL = -100;

struct near_use_info {
  uint16_t* near_lvidx;  // four entries, n_near of them used
  void* more;            // always none
  uint8_t n_near;
  uint8_t n_more;        // always 0
};

// 0 (done, or nothing to do: MATTR_NO_MEANTIME set) or 1.
int Meantime_Q_DataFlow(methodinformation* minfo, dfa_attr* dfa);

}  // namespace torvane
