// Dumps of a method's compile state to a trace stream as fixed text
// layouts, and the name tables every listing shares. A dump writes nothing
// when the stream is none; each piece goes through the thread filter and
// is flushed.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"

#include <cstdio>

namespace torvane {

// OPC_OTHERS (0) to OPC_DCMOVE_I (183), from opcodes.h.
extern const char* const jit_opcode_names[kOpcodeCount];

// Spellings by the low byte of a code: an arithmetic sub-operation (".???."
// for an unknown one), a condition, and the letter of a basic array type
// ("?" for a type code that is none).
const char* arith_subop_string(uint32_t code);
const char* cond_string(uint32_t code);
const char* basic_type_letter(int typeCode);

// The field list; then the block table, the depth-first list, and the loop
// and jsr tables when the method has loops or jsr entries.
void dump_method_info(methodinformation* minfo, FILE* stream);
void dump_method_info_fields(methodinformation* minfo, FILE* stream);
// The words of a method's compile-status bits, each followed by a blank.
void dump_compile_status(methodblock* mb, FILE* stream);
void dump_bb_table(bbattribute** table, int count, methodinformation* minfo, FILE* stream);
void dump_dfs_list(methodinformation* minfo, FILE* stream);
void dump_loop_table(loopinformation** table, int count, methodinformation* minfo, FILE* stream);
void dump_jsr_entries(jsrinformation* table, int count, methodinformation* minfo, FILE* stream);
void dump_bb_renumbering(methodinformation* minfo, int newCount, FILE* stream);

// The loop attribute of a block's nest level n in a loop: the outer one for
// the loop's deepest level (nest level - 1), else inner[n].
loopattribute* loop_attribute_of_level(loopinformation* loop, int level);
inline const loopattribute* loop_attribute_of_level(const loopinformation* loop, int level) {
  return loop_attribute_of_level(const_cast<loopinformation*>(loop), level);
}

// Code attributes with their def-use and use-def chains; blocks and code
// attributes with their operand-stack details; 22 code bytes in hex.
void dump_codeattr_chains(methodinformation* minfo, FILE* stream);
void dump_attributes(methodinformation* minfo, FILE* stream);
void dump_code_bytes(const uint8_t* bytes, FILE* stream);

// The code count of the reachable blocks among entries 1 to count - 1.
int count_reachable_code(bbattribute** table, int count);
// The low byte of each character of a String, cut to the buffer and ended.
char* narrow_copy(void* string, char* buffer, int size);

// Whether the method's IL trace is written (debug level above 9 with the
// base status).
bool il_trace_on(const methodinformation* minfo);
// Announces a step of the optimiser or the inliner in the method's IL
// trace: three line feeds, 80 'm' and the "result of" line.
void trace_optimizer_step(methodinformation* minfo, const char* title);

}  // namespace torvane
