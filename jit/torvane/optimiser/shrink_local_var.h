// Local shrinking on quadruples: the locals no quadruple uses are dropped
// and the rest packed behind the arguments; a slot that is the second word
// of one long or double and the first word of another is split in two, so
// that the two values no longer overlap. The method keeps the renumbering
// (methodinformation::shrink_table) for the code that enters compiled code
// from the interpreter.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// 0 when done (or switched off by NSHRINKLVAR), 1 when the packed locals
// would not fit their 16-bit numbers.
int do_shrinking_and_alias_quadruple(methodinformation* minfo, dfa_attr* dfa);
// Every local unit of the quadruples renumbered by the table; a unit that
// names an aliased slot with a one-slot type takes the second word of the
// value below it.
void rewrite_quadruple_for_alias_shrinking(methodinformation* minfo, const int32_t* table, const uint64_t* alias);

// The second renumbering, once the method's local table is built: locals
// no quadruple uses any more are dropped, the rest numbered behind the
// arguments by use count (least used first; a long or double stays one
// unit), and the blocks' tables rebuilt in the new numbering. 0, or 1 when
// no memory is left for the new tables.
int do_shrinking_and_sorting_lvar_tbl(methodinformation* minfo);
void rewrite_quadruple_for_shrinking(methodinformation* minfo, const int32_t* table);

// Bit i of a set over locals: word i/64, most significant bit first.
inline bool localBit(const uint64_t* set, int i) { return (set[i / 64] >> (63 - i % 64)) & 1; }
inline void setLocalBit(uint64_t* set, int i) { set[i / 64] |= uint64_t(1) << (63 - i % 64); }
// The aliased slots of a method, numbered as before shrinking; none when it
// was not shrunk.
const uint64_t* alias_lvar_words(const methodinformation* minfo);

}  // namespace torvane
