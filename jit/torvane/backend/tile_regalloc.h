// The register allocator's tables of a method in quadruple form: the
// local-variable and constant tables rebuilt from the quadruples, and the
// loops' and tiles' register tables (tile_regalloc.cpp, genq_lvar_tbl.cpp).
#pragma once

namespace torvane {

struct methodinformation;
struct bbattribute;
struct lvar_entry;

// Every block's and the method's local-variable tables (reads, writes,
// types and weighted counts per local) and constant tables rebuilt from the
// quadruples, then handed to local shrinking and the register allocators;
// 0, or 1 when one of them fails or memory runs out.
int generate_Q_lvar_tbl(methodinformation* minfo);
// The loops' and tiles' register tables of the register allocator.
struct lvar_entry;
int loop_localreg_alloc(methodinformation* minfo);
int tile_reg_alloc(methodinformation* minfo, lvar_entry* methodTable);
int compact_bb_locals(methodinformation* minfo, bbattribute* bb);

}  // namespace torvane
