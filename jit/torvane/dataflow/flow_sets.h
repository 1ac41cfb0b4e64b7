// The per-block sets of a dataflow problem over the locals of a method in
// quadruple form: in, out, gen and kill for every block, bits as 64-bit
// words with element i in word i / 64 at bit 63 - i % 64.
#pragma once

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdint>
#include <cstring>

namespace torvane {

class FlowSets {
 protected:
  enum { kIn, kOut, kGen, kKill, kSets };
  FlowSets(methodinformation* minfo, int bits) : flowMinfo_(minfo), bits_(bits), words_(bits > 0 ? (bits + 63) / 64 : 1) {}
  uint32_t setBytes() const { return uint32_t(flowMinfo_->n_bb) * kSets * uint32_t(words_) * sizeof(uint64_t); }
  // Sets of more than one word for every block may take 256 KB at most.
  bool setsRefused() const { return words_ > 1 && setBytes() > 256 * 1024; }
  // The set form's letter in the trace lines: one word (B) or a vector (V).
  char formLetter() const { return words_ > 1 ? 'V' : 'B'; }
  // Every block's sets, cleared, from the phase's short-lived pool.
  void allocateSets() {
    sets_ = static_cast<uint64_t*>(wmem_alloc(flowMinfo_->wsid_local, setBytes()));
    memset(sets_, 0, setBytes());
  }
  uint64_t* set(int b, int which) { return sets_ + (size_t(b) * kSets + size_t(which)) * size_t(words_); }
  // A cleared set that outlives the pass.
  uint64_t* fresh() {
    auto* s = static_cast<uint64_t*>(wmem_alloc(flowMinfo_->wsid, uint32_t(words_) * sizeof(uint64_t)));
    memset(s, 0, size_t(words_) * sizeof(uint64_t));
    return s;
  }
  static uint64_t bitMask(int i) { return uint64_t(0x8000000000000000ull) >> (i % 64); }
  bool has(const uint64_t* s, int i) const { return (s[i / 64] & bitMask(i)) != 0; }
  void add(uint64_t* s, int i) const { s[i / 64] |= bitMask(i); }
  void drop(uint64_t* s, int i) const { s[i / 64] &= ~bitMask(i); }
  void clear(uint64_t* s) const { memset(s, 0, size_t(words_) * sizeof(uint64_t)); }
  // in = gen + (out - kill) of block b, computed in scratch; true when in
  // changed.
  bool transfer(int b, uint64_t* scratch) {
    const uint64_t* gen = set(b, kGen);
    const uint64_t* kill = set(b, kKill);
    const uint64_t* out = set(b, kOut);
    uint64_t* in = set(b, kIn);
    bool differs = false;
    for (int w = 0; w < words_; ++w) {
      scratch[w] = gen[w] | (out[w] & ~kill[w]);
      differs |= scratch[w] != in[w];
    }
    if (differs) memcpy(in, scratch, size_t(words_) * sizeof(uint64_t));
    return differs;
  }
  void fill(uint64_t* s) const {
    for (int w = 0; w < words_; ++w) s[w] = ~uint64_t(0);
    if (bits_ % 64) s[words_ - 1] &= ~(~uint64_t(0) >> (bits_ % 64));
  }

  methodinformation* flowMinfo_;
  int bits_, words_;
  uint64_t* sets_ = nullptr;
};

}  // namespace torvane
