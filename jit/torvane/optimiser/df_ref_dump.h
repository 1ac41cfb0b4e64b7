// The list-form dump of the dataflow framework for passes that keep their
// sets in a form of their own.
#pragma once

#include <cstdint>
#include <functional>

namespace torvane {

struct methodinformation;

// refs(b, set, e, emit) emits, ascending, the references of element e of
// set 0 (in), 1 (out), 2 (gen) or 3 (kill) of block b. Written only while
// the dataflow dumps are on.
void df_dump_ref_sets(methodinformation* minfo, int32_t n_bb, int32_t nbits,
                      const std::function<void(int32_t, int32_t, int32_t, const std::function<void(uint32_t)>&)>& refs);

}  // namespace torvane
