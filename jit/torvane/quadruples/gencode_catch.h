// Try regions of the blocks and the catch-frame table that compiled code
// dispatches its exceptions through.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct bbattribute;
struct pc2bb_table;

// The catch-frame table's records (compiled_catch_frame, catcher) are the
// ones the run-time dispatch reads (register_committed_code.h); until the
// emitter completes them a catcher's handler holds its exception-table
// index.

// Gives each block the lowest-numbered exception-table entry whose range
// covers it, marks handler starts and the blocks entered from another try
// region. The exception table is the method block's, in bytecode positions.
void assign_try_regions(methodinformation* minfo, bbattribute** bbTable, int32_t nBb, const pc2bb_table* pc2bb,
                        const jvm::CatchFrame* table, int32_t cfsize, int32_t nJsr, methodblock* mb);

// Builds the catch-frame table from the table in block numbers (the
// method's eh_table_minfo) into minfo->ccf. 0 on success, 1 when the
// committed code has no room for it.
int build_catch_frames(methodinformation* minfo);
int compileCatchFrame(methodinformation* minfo, jvm::cp_item_type* cp, const jvm::CatchFrame* table, int32_t size);

// Completes the catch frames once the code is written: each catcher's
// handler becomes the catch entry of its handler block (entries by block
// number) and learns whether the handler uses the thrown object, and entry
// 0 of the table points at the catch frames. Null when every catcher has
// its entry, else why not (nothing is changed then).
const char* complete_catch_frames(methodinformation* minfo, jvm::cp_item_type* cp, jvm::CatchFrame* table,
                                  int32_t size, uint8_t* const* entries);
// The catch frames completed, the method block's exception table points at
// them and the compiler's table's handlers become the code positions of
// their catch entries from codeStart. Null on success, else why not.
const char* set_catch_handlers(methodinformation* minfo, uint8_t* const* entries, const uint8_t* codeStart);

}  // namespace torvane
