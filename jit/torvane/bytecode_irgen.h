// The front end's driver: a method's bytecode summary, its block table and
// its pc-to-block table, built in the compilation's work pools.
#pragma once

#include "jit/torvane/bytecode_traverse.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct w_pool_ctrl;

// One pc of a method: the block that holds it and the index, in that
// block's code attributes, of the instruction that covers it.
struct pc2bb_table {
  int32_t bb_no;
  int32_t offset;
};

// Scratch of the boundary walks, reused by every prescan of a compilation.
struct prescan_scratch {
  uint64_t* working;
  int32_t* pc_stack;
  uint32_t capacity;  // in pcs
};

// The compilation's inlining-analysis record, as far as the front end uses
// it: the compiled method's summary and the reusable scratch tables.
struct miainfo {
  MIsinfoT misinfo;
  prescan_scratch scratch;
  pc2bb_table* pc2bb;
  uint32_t pc2bb_capacity;
};

// The compilation's record, made in its long-lived pool on first use.
miainfo* miainfo_of(methodinformation* minfo);
// The scratch, grown (and its working vector cleared) for n pcs.
prescan_scratch& prescan_scratch_of(methodinformation* minfo, uint32_t n);

// The pc-to-block table of a prescanned method, blocks numbered from first.
pc2bb_table* make_pc2bb_table(methodinformation* minfo, MIsinfoT* misinfo, int32_t first, w_pool_ctrl* pool);

// Driver failure: the translation of blocks into code attributes is the
// phase after the block table; until it exists the driver ends there.
constexpr int kIrgenFailTranslation = 1;

// Turns the method into its block table. 0 on success, 1 on failure (the
// compile attempt ends and the method keeps running interpreted).
int bytecode_irgen_driver(methodinformation* minfo, ExecEnv* ee, int depth);

}  // namespace torvane
