// The framework's dump of a pass's own per-block sets.
#include "jit/torvane/dataflow/flow_sets.h"

#include "jit/torvane/optimiser/jit_dataflow.h"
#include "jit/torvane/vm/jit_debug.h"

#include <vector>

namespace torvane {

// Wraps a pass's flat array of sets in temporary framework records so that df_dump can print them,
// and returns at once when the method has no debug channel.
void flow_sets_dump(methodinformation* minfo, int bits, uint64_t* sets) {
  if (!minfo->channels[CH_DEBUG]) return;
  const size_t words = bits > 64 ? size_t(bits + 63) / 64 : 1;
  std::vector<df_flow> flow(size_t(minfo->n_bb));
  for (size_t b = 0; b < flow.size(); ++b) {
    uint64_t* records[4] = {&flow[b].in, &flow[b].out, &flow[b].gen, &flow[b].kill};
    for (size_t k = 0; k < 4; ++k) {
      // With one word per set, block 2's gen starts at word (2 * 4 + 2) * 1 = 10.
      uint64_t* set = sets + (b * 4 + k) * words;
      if (words == 1)
        *records[k] = set[0];
      else
        df_set_vec(*records[k], set);
    }
  }
  df_ops ops{};
  ops.nbits = bits;
  df_dump(minfo, nullptr, flow.data(), minfo->n_bb, &ops);
}

}  // namespace torvane
