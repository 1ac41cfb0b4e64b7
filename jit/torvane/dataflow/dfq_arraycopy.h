// Array copies on quadruples, a step of dead-code elimination's mark: a
// call of System.arraycopy whose two arrays are known to hold the same
// element type becomes one memory-copy quadruple with the five argument
// values as its operands, and every memory copy learns whether its two
// ranges can overlap and which of its positions and length are literals,
// so that the emitter leaves out the run-time tests it need not make. The
// element type of an array value comes from the quadruple that produced
// it: an allocation, a field or static load, a call's return type, an
// argument of the method.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;

// What is known of an array value: its type descriptor ("[I",
// "[Ljava/lang/String;"), whether it is a new allocation (fresh), and then
// whether the quadruple under study is the allocation's first use.
struct array_descriptor {
  const char* text = nullptr;
  bool fresh = false;
  bool first_use = false;
  int32_t origin_bb = -1, origin_idx = -1;  // the producing quadruple, -1 for an argument
};

// The call at (bb, idx), an OPC_VINVOKE of arraycopy, becomes an
// OPC_MEMCOPY when the arrays' types allow; answers whether it did.
bool inline_arraycopy(methodinformation* minfo, int bb, int idx);
// Sets the memory copy's no-overlap flag when the ranges cannot overlap.
void memcopy_no_overlap(methodinformation* minfo, int bb, int idx);
// Sets the memory copy's literal flags of its positions and length.
void memcopy_mark_literals(methodinformation* minfo, int bb, int idx);
// What the quadruple at (defBb, defIdx) tells of the array it produces,
// for the use at (useBb, useIdx).
array_descriptor array_type_descriptor(methodinformation* minfo, int defBb, int defIdx, int useBb, int useIdx);
// Per argument slot of the compiled method, the start of its descriptor
// in the signature (slot 0 of an instance method has none); the entry
// after the last argument points behind it. Built once per method.
const char* const* build_argument_descriptors(methodinformation* minfo);
// Whether the user is the first use of the allocation's value.
int is_first_use_of_allocation(methodinformation* minfo, int allocBb, int allocIdx, int useBb, int useIdx);

// Element type codes of the memory copy (bits 16-19 of its opcode word).
constexpr uint32_t MEMCOPY_TYPE_REFERENCE = 2;

}  // namespace torvane
