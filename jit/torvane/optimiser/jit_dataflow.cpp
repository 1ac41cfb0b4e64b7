// The dataflow framework (see jit_dataflow.h).
#include "jit/torvane/optimiser/jit_dataflow.h"

#include "jit/torvane/optimiser/quadruple_passes.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

constexpr uint32_t kVectorLimit = 0x40000;

// A block's four sets, in the order of every table of them.
constexpr uint64_t df_flow::*kSets[] = {&df_flow::in, &df_flow::out, &df_flow::gen, &df_flow::kill};
constexpr size_t kNSets = sizeof(kSets) / sizeof(kSets[0]);

bool wordForm(const df_ops* ops) { return ops->nbits <= 64; }

// The bits of the last base that belong to the set.
uint64_t lastBaseMask(int32_t nbits) {
  const int32_t rest = nbits % 64;
  return rest == 0 ? ~uint64_t(0) : ~(~uint64_t(0) >> rest);
}

// Passes over one list until a pass sees no change: entries from first to
// last (forward) or back (backward).
template <typename Ops, typename Transfer>
void solveList(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, Ops* ops, const int32_t* list, int32_t first,
               int32_t last, bool backward, Transfer transfer) {
  if (!list) return;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t k = 0; k <= last - first; ++k) {
      const int32_t b = list[backward ? last - k : first + k];
      if (b <= 0 || b >= minfo->n_bb - 1 || (minfo->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE)) continue;
      if (transfer(minfo, dfa, flow, b, ops) == 1) changed = true;
    }
  }
}

// The main list without its entry and exit blocks to its fixpoint, then
// each subroutine's own list to its fixpoint, in table order.
template <typename Ops, typename Transfer>
int solve(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t, Ops* ops, bool backward,
          Transfer transfer) {
  solveList(minfo, dfa, flow, ops, minfo->dfs_list, 1, minfo->n_dfs_list - 2, backward, transfer);
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j)
    solveList(minfo, dfa, flow, ops, minfo->jsr_entry[j].dfs_list, 0, minfo->jsr_entry[j].n_dfs_list - 1, backward,
              transfer);
  return 0;
}

// In quadruple form a removed quadruple is no code: the last one kept
// counts.
bool endsInJsr(const methodinformation* minfo, const bbattribute* bb) {
  int32_t j = bb->n_code - 1;
  if (Is_quadruple_minfo(minfo))
    while (j >= 0 && (bb->code[j]->q.flags & QUAD_REMOVED)) --j;
  return j >= 0 && Get_OPC(bb->code[j]->op) == OPC_JSR;
}


}  // namespace

void df_claim_big_room(dfa_attr* dfa) {
  JIT_CHECK_TEXT(!(dfa->flags & DFA_BIG_ROOM_USED), "!Is_big_room_used_dfa_attr(dfa_attr)");
  dfa->flags |= DFA_BIG_ROOM_USED;
  dfa->left_big_room = int32_t(dfa->room_size);
}
void df_release_big_room(dfa_attr* dfa) { dfa->flags &= ~DFA_BIG_ROOM_USED; }

void* df_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size) {
  size = (size + 3) & ~3u;
  JIT_CHECK_TEXT(dfa->flags & DFA_BIG_ROOM_USED, "Is_big_room_used_dfa_attr(dfa_attr)");
  if (dfa->left_big_room >= int32_t(size) && dfa->rooms[0]) {
    dfa->left_big_room -= int32_t(size);
    return static_cast<char*>(dfa->rooms[0]) + dfa->left_big_room;
  }
  return wmem_alloc(minfo->wsid, size);
}

void* df_perm_room_alloc(methodinformation* minfo, dfa_attr* dfa, uint32_t size) {
  size = (size + 3) & ~3u;
  JIT_CHECK_TEXT(dfa->flags & DFA_BIG_ROOM_USED, "Is_big_room_used_dfa_attr(dfa_attr)");
  if (dfa->left_perm_big_room < int32_t(size) || !dfa->rooms[1]) {
    JIT_CHECK_TEXT(size <= dfa->room_size, "_alloc_size <= size_perm_big_room_dfa_attr(dfa_attr)");
    dfa->rooms[1] = wmem_alloc(minfo->wsid, dfa->room_size);
    dfa->left_perm_big_room = int32_t(dfa->room_size);
  }
  dfa->left_perm_big_room -= int32_t(size);
  return static_cast<char*>(dfa->rooms[1]) + dfa->left_perm_big_room;
}

df_flow* df_flow_records(methodinformation* minfo, int32_t n_bb, df_flow (&local)[kDfLocalBlocks]) {
  df_flow* flow =
      n_bb <= kDfLocalBlocks ? local : static_cast<df_flow*>(wmem_alloc(minfo->wsid_local, uint32_t(n_bb) * sizeof(df_flow)));
  memset(flow, 0, size_t(n_bb) * sizeof(df_flow));
  return flow;
}

int df_alloc_flow(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  if (wordForm(ops)) return 1;
  const uint32_t nb = uint32_t(NBASES_NBITS(ops->nbits));
  if (uint64_t(kNSets) * uint32_t(n_bb) * (8 * nb) > kVectorLimit) return 0;
  for (int32_t b = 0; b < n_bb; ++b) {
    for (uint64_t df_flow::*member : kSets) {
      uint64_t* set = &(flow[b].*member);
      auto* v = static_cast<uint64_t*>(df_room_alloc(minfo, dfa, 8 * nb));
      memset(v, 0, 8 * nb);
      df_set_vec(*set, v);
    }
  }
  return 1;
}

void df_init(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  (wordForm(ops) ? ops->init_B : ops->init_V)(minfo, dfa, flow, n_bb, ops);
}
void df_iterate(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  (wordForm(ops) ? ops->iterate_B : ops->iterate_V)(minfo, dfa, flow, n_bb, ops);
}
void df_final(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  (wordForm(ops) ? ops->final_B : ops->final_V)(minfo, dfa, flow, n_bb, ops);
}
void df_release(methodinformation*, dfa_attr*, df_flow*, int32_t, df_ops*) {}

void df_dump_to(methodinformation* minfo, df_flow* flow, df_ops* ops, void* stream) {
  FILE* s = static_cast<FILE*>(stream);
  if (!s) return;
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(s, "======== Dump DataFlow ========\n");
  jit_fprintf(s, "Method: %s/%s%s\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
  const int32_t nb = NBASES_NBITS(ops->nbits);
  auto bases = [&](const uint64_t* v) {
    for (int32_t w = 0; w < nb; ++w) {
      jit_fprintf(s, "%016llx ", static_cast<unsigned long long>(v[w]));
      if (w % 8 == 7 && w != nb - 1) jit_fprintf(s, "\n                 ");
    }
  };
  for (int32_t b = 0; b < minfo->n_bb; ++b) {
    df_flow& f = flow[b];
    if (wordForm(ops)) {
      jit_fprintf(s, "Flow[%3d]: in=%016llx, out=%016llx, gen=%016llx, kill=%016llx\n", b,
                  static_cast<unsigned long long>(f.in), static_cast<unsigned long long>(f.out),
                  static_cast<unsigned long long>(f.gen), static_cast<unsigned long long>(f.kill));
      continue;
    }
    jit_fprintf(s, "Flow[%3d]: in=   ", b);
    bases(df_vec(f.in));
    jit_fprintf(s, "\n           out=  ");
    bases(df_vec(f.out));
    jit_fprintf(s, "\n           gen=  ");
    bases(df_vec(f.gen));
    jit_fprintf(s, "\n           kill= ");
    bases(df_vec(f.kill));
    jit_fprintf(s, "\n");
  }
  fflush(s);
}

namespace {

size_t blockSetWords(int bits) { return bits > 64 ? size_t(bits + 63) / 64 : 1; }

// The framework's records over a pass's own sets: the words themselves in
// the word form, pointers to them in the vector form.
std::vector<df_flow> blockSetsFlow(methodinformation* minfo, int bits, uint64_t* sets) {
  const size_t words = blockSetWords(bits);
  std::vector<df_flow> flow(size_t(minfo->n_bb));
  for (size_t b = 0; b < flow.size(); ++b) {
    for (size_t k = 0; k < kNSets; ++k) {
      uint64_t* set = sets + (b * kNSets + k) * words;
      if (words == 1)
        flow[b].*kSets[k] = set[0];
      else
        df_set_vec(flow[b].*kSets[k], set);
    }
  }
  return flow;
}

}  // namespace

void df_dump_block_sets(methodinformation* minfo, int bits, uint64_t* sets) {
  if (!minfo->channels[CH_DEBUG]) return;
  std::vector<df_flow> flow = blockSetsFlow(minfo, bits, sets);
  df_ops ops{};
  ops.nbits = bits;
  df_dump(minfo, nullptr, flow.data(), minfo->n_bb, &ops);
}

void df_solve_block_sets_backward(methodinformation* minfo, dfa_attr* dfa, int bits, uint64_t* sets, bool unite) {
  std::vector<df_flow> flow = blockSetsFlow(minfo, bits, sets);
  const size_t words = blockSetWords(bits);
  // Block 0 is the solver's scratch place: it gets sets of its own, so the
  // pass's sets of block 0 stay as they are.
  std::vector<uint64_t> scratch(kNSets * words);
  flow[0] = df_flow{};
  if (words > 1)
    for (size_t k = 0; k < kNSets; ++k) df_set_vec(flow[0].*kSets[k], scratch.data() + k * words);
  df_ops ops{};
  ops.nbits = bits;
  ops.iterate_B = df_solve_backward_B;
  ops.iterate_V = df_solve_backward_V;
  ops.transfer_B = unite ? df_transfer_bwd_or_B : df_transfer_bwd_and_B;
  ops.transfer_V = unite ? df_transfer_bwd_or_V : df_transfer_bwd_and_V;
  df_iterate(minfo, dfa, flow.data(), minfo->n_bb, &ops);
  if (words > 1) return;
  for (size_t b = 1; b < flow.size(); ++b) {
    sets[b * kNSets] = flow[b].in;
    sets[b * kNSets + 1] = flow[b].out;
  }
}

// The dumps go wherever the method's debug file is open: the callers
// choose when to dump.
void df_dump(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t, df_ops* ops) {
  df_dump_to(minfo, flow, ops, minfo->channels[CH_DEBUG]);
}

int df_solve_forward_B(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  return solve(minfo, dfa, flow, n_bb, ops, false, ops->transfer_B);
}
int df_solve_forward_V(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  return solve(minfo, dfa, flow, n_bb, ops, false, ops->transfer_V);
}
int df_solve_backward_B(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  return solve(minfo, dfa, flow, n_bb, ops, true, ops->transfer_B);
}
int df_solve_backward_V(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_ops* ops) {
  return solve(minfo, dfa, flow, n_bb, ops, true, ops->transfer_V);
}

int df_transfer_fwd_and_B(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t b, df_ops*) {
  df_flow& f = flow[b];
  const uint64_t old = flow[0].out = f.out;  // block 0's out is the scratch copy
  f.out = f.gen | (f.in & ~f.kill);
  const bbattribute* bb = minfo->bb_table[b];
  for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
    df_flow& t = flow[bb_successor(bb, k)];
    if (!t.reached) {
      t.in = f.out;
      t.reached = 1;
    } else {
      t.in &= f.out;
    }
  }
  return f.out != old ? 1 : 0;
}

int df_transfer_fwd_and_V(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t b, df_ops* ops) {
  const int32_t nb = NBASES_NBITS(ops->nbits);
  df_flow& f = flow[b];
  uint64_t* out = df_vec(f.out);
  uint64_t* old = df_vec(flow[0].out);  // block 0's out is the scratch copy
  const uint64_t* in = df_vec(f.in);
  const uint64_t* gen = df_vec(f.gen);
  const uint64_t* kill = df_vec(f.kill);
  memcpy(old, out, size_t(nb) * 8);
  for (int32_t w = 0; w < nb; ++w) out[w] = gen[w] | (in[w] & ~kill[w]);
  const bbattribute* bb = minfo->bb_table[b];
  for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
    df_flow& t = flow[bb_successor(bb, k)];
    uint64_t* tin = df_vec(t.in);
    if (!t.reached) {
      memcpy(tin, out, size_t(nb) * 8);
      t.reached = 1;
    } else {
      for (int32_t w = 0; w < nb; ++w) tin[w] &= out[w];
    }
  }
  return df_vector_equal(old, out, ops->nbits) ? 0 : 1;
}

namespace {

int transferBackwardB(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, bool unite) {
  df_flow& f = flow[b];
  const bbattribute* bb = minfo->bb_table[b];
  const uint64_t old = flow[0].in = f.in;  // block 0's in is the scratch copy
  if (unite && endsInJsr(minfo, bb)) {
    // What the subroutine's return needs: the live set the liveness pass
    // left, or nothing when it left none.
    f.out = dfa && dfa->jsr_live ? dfa->jsr_live[0] : 0;
  } else if (bb->n_fwd_entry > 0) {
    uint64_t out = unite ? 0 : ~uint64_t(0);
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const uint64_t s = flow[bb_successor(bb, k)].in;
      out = unite ? (out | s) : (out & s);
    }
    f.out = out;
  }
  f.in = f.gen | (f.out & ~f.kill);
  return f.in != old ? 1 : 0;
}

int transferBackwardV(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, df_ops* ops, bool unite) {
  const int32_t nb = NBASES_NBITS(ops->nbits);
  df_flow& f = flow[b];
  const bbattribute* bb = minfo->bb_table[b];
  uint64_t* in = df_vec(f.in);
  uint64_t* out = df_vec(f.out);
  uint64_t* old = df_vec(flow[0].in);  // block 0's in is the scratch copy
  memcpy(old, in, size_t(nb) * 8);
  if (unite && endsInJsr(minfo, bb)) {
    // The live set's words, as far as they go; nothing when there is none.
    memset(out, 0, size_t(nb) * 8);
    if (dfa && dfa->jsr_live) {
      const int32_t words = NBASES_NBITS(dfa->nbits_live) < nb ? NBASES_NBITS(dfa->nbits_live) : nb;
      memcpy(out, dfa->jsr_live, size_t(words) * 8);
      out[nb - 1] &= lastBaseMask(ops->nbits);  // elements count from the high bit
    }
  } else if (bb->n_fwd_entry > 0) {
    for (int32_t w = 0; w < nb; ++w) out[w] = unite ? 0 : ~uint64_t(0);
    for (int32_t k = 0; k < bb->n_fwd_entry; ++k) {
      const uint64_t* s = df_vec(flow[bb_successor(bb, k)].in);
      for (int32_t w = 0; w < nb; ++w) out[w] = unite ? (out[w] | s[w]) : (out[w] & s[w]);
    }
  }
  const uint64_t* gen = df_vec(f.gen);
  const uint64_t* kill = df_vec(f.kill);
  for (int32_t w = 0; w < nb; ++w) in[w] = gen[w] | (out[w] & ~kill[w]);
  return df_vector_equal(old, in, ops->nbits) ? 0 : 1;
}

}  // namespace

int df_transfer_bwd_or_B(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, df_ops*) {
  return transferBackwardB(minfo, dfa, flow, b, true);
}
int df_transfer_bwd_and_B(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, df_ops*) {
  return transferBackwardB(minfo, dfa, flow, b, false);
}
int df_transfer_bwd_or_V(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, df_ops* ops) {
  return transferBackwardV(minfo, dfa, flow, b, ops, true);
}
int df_transfer_bwd_and_V(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t b, df_ops* ops) {
  return transferBackwardV(minfo, dfa, flow, b, ops, false);
}

// Block 1 may also be a branch target: it counts as reached, so its other
// predecessors can only take facts away from the seed.
void df_seed_first_B(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t n_bb, df_ops*) {
  if (n_bb < 3) return;
  df_flow& f = flow[1];
  f.in |= df_bit(0);
  f.reached = 1;
  (void)minfo;
  f.out = f.gen | (f.in & ~f.kill);
}

void df_seed_first_V(methodinformation*, dfa_attr*, df_flow* flow, int32_t n_bb, df_ops* ops) {
  if (n_bb < 3) return;
  df_flow& f = flow[1];
  uint64_t* in = df_vec(f.in);
  df_vec_add(in, 0);
  f.reached = 1;
  uint64_t* out = df_vec(f.out);
  const uint64_t* gen = df_vec(f.gen);
  const uint64_t* kill = df_vec(f.kill);
  for (int32_t w = 0; w < NBASES_NBITS(ops->nbits); ++w) out[w] = gen[w] | (in[w] & ~kill[w]);
}

int df_environment_switch(const char* name, int* cache) {
  if (*cache < 0) {
    const char* text = getenv(name);
    *cache = text ? int(strtol(text, nullptr, 10)) : 0;
  }
  return *cache;
}

int df_vector_equal(const uint64_t* a, const uint64_t* b, int32_t nbits) {
  const int32_t nb = NBASES_NBITS(nbits);
  for (int32_t w = 0; w + 1 < nb; ++w)
    if (a[w] != b[w]) return 0;
  const uint64_t mask = lastBaseMask(nbits);
  return nb == 0 || ((a[nb - 1] ^ b[nb - 1]) & mask) == 0 ? 1 : 0;
}

int df_count_bits(uint64_t word, int32_t n) {
  if (n <= 0) return 0;
  if (n < 64) word &= lastBaseMask(n);
  return __builtin_popcountll(word);
}

int df_vector_count_bits(const uint64_t* v, int32_t nbits) {
  int count = 0;
  for (int32_t w = 0; w < NBASES_NBITS(nbits); ++w)
    count += df_count_bits(v[w], nbits - 64 * w >= 64 ? 64 : nbits - 64 * w);
  return count;
}

namespace {

// The four sets of every block: nbits pieces of the given size each, from
// the room, every piece filled by fill.
template <typename Fill>
void allocateSets(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, uint32_t bytes, Fill fill) {
  for (int32_t b = 0; b < n_bb; ++b)
    for (uint64_t df_flow::*member : kSets) {
      uint64_t* set = &(flow[b].*member);
      void* piece = df_room_alloc(minfo, dfa, bytes);
      fill(piece);
      *set = uint32_t(uintptr_t(piece));
    }
}

df_ref* newRef(methodinformation* minfo, dfa_attr* dfa, uint32_t value, df_ref* next) {
  auto* node = static_cast<df_ref*>(df_room_alloc(minfo, dfa, sizeof(df_ref)));
  node->value = value;
  node->next = next;
  return node;
}

// True when the value was not in the list yet.
bool insertValue(methodinformation* minfo, dfa_attr* dfa, df_ref** head, uint32_t value) {
  if (!*head || value < (*head)->value) {
    *head = newRef(minfo, dfa, value, *head);
    return true;
  }
  df_ref* at = *head;
  for (;;) {
    if (at->value == value) return false;
    if (!at->next || at->next->value > value) break;
    at = at->next;
  }
  at->next = newRef(minfo, dfa, value, at->next);
  return true;
}

FILE* dumpStream(methodinformation* minfo) { return minfo->channels[CH_DEBUG]; }

void dumpHead(methodinformation* minfo, FILE* s) {
  const methodblock* mb = minfo->mb_back_chain;
  jit_fprintf(s, "======== Dump DataFlow ========\n");
  jit_fprintf(s, "Method: %s/%s%s\n", mb->fb.clazz->name, mb->fb.name, mb->fb.signature);
}

}  // namespace

uint64_t df_flow_bytes_R(int32_t n_bb, int32_t nbits) { return uint64_t(kNSets) * uint32_t(n_bb) * 4 * uint32_t(nbits); }

int df_alloc_flow_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops) {
  const uint32_t bytes = 4 * uint32_t(ops->nbits);
  if (df_flow_bytes_R(n_bb, ops->nbits) > 0x100000) return 0;
  allocateSets(minfo, dfa, flow, n_bb, bytes, [&](void* piece) { memset(piece, 0, bytes); });
  return 1;
}
void df_init_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops) {
  ops->init(minfo, dfa, flow, n_bb, ops);
}
void df_iterate_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops) {
  ops->iterate(minfo, dfa, flow, n_bb, ops);
}
void df_final_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops) {
  ops->final(minfo, dfa, flow, n_bb, ops);
}
void df_release_R(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem*) {}
int df_solve_forward_R(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops) {
  return solve(minfo, dfa, flow, n_bb, ops, false, ops->transfer);
}

// The list form's dump: per block and set, each element's references in
// ascending order; written only while the dataflow dumps are on.
void df_dump_R(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t n_bb, df_problem* ops) {
  FILE* s = dumpStream(minfo);
  if (!s) return;
  dumpHead(minfo, s);
  static const char* const kLabels[] = {"      in[%2d]: ", "     out[%2d]: ", "     gen[%2d]: ", "    kill[%2d]: "};
  for (int32_t b = 0; b < n_bb; ++b) {
    jit_fprintf(s, "Flow[%3d]:\n", b);
    for (size_t set = 0; set < kNSets; ++set)
      for (int32_t k = 0; k < ops->nbits; ++k) {
        const df_ref* r = df_heads(flow[b].*kSets[set])[k];
        if (!r) continue;
        jit_fprintf(s, kLabels[set], k);
        jit_fprintf(s, "(");
        for (bool first = true; r; r = r->next, first = false)
          jit_fprintf(s, "%s(%u,%u)", first ? "" : ",", r->value & 0xFFFF, r->value >> 16);
        jit_fprintf(s, ")\n");
      }
  }
  fflush(s);
}

int df_alloc_flow_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t n_bb, df_problem* ops,
                    int16_t fill) {
  const int32_t n = ops->nbits;
  allocateSets(minfo, dfa, flow, n_bb, 2 * uint32_t(n), [&](void* piece) {
    auto* values = static_cast<int16_t*>(piece);
    for (int32_t k = 0; k < n; ++k) values[k] = fill;
  });
  return 1;
}
// The integer form's problem operations are called as the list form's.
void df_init_I(methodinformation* m, dfa_attr* d, df_flow* f, int32_t n, df_problem* p) { df_init_R(m, d, f, n, p); }
void df_iterate_I(methodinformation* m, dfa_attr* d, df_flow* f, int32_t n, df_problem* p) { df_iterate_R(m, d, f, n, p); }
void df_final_I(methodinformation* m, dfa_attr* d, df_flow* f, int32_t n, df_problem* p) { df_final_R(m, d, f, n, p); }
void df_release_I(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem*) {}

int df_solve_backward_counted_I(methodinformation* minfo, dfa_attr* dfa, df_flow* flow, int32_t, df_problem* ops) {
  JIT_CHECK(ops->iter_count > 0);
  auto passes = [&](const int32_t* list, int32_t first, int32_t last) {
    if (!list) return;
    for (int pass = 0; pass < ops->iter_count; ++pass)
      for (int32_t k = last; k >= first; --k) {
        const int32_t b = list[k];
        if (b > 0 && b < minfo->n_bb - 1 && !(minfo->bb_table[b]->attr & BBATTR_UNREACHABLE_CODE))
          ops->transfer(minfo, dfa, flow, b, ops);
      }
  };
  passes(minfo->dfs_list, 1, minfo->n_dfs_list - 2);
  for (int32_t j = 0; j < minfo->n_jsr_entry; ++j)
    passes(minfo->jsr_entry[j].dfs_list, 0, minfo->jsr_entry[j].n_dfs_list - 1);
  return 0;
}

void df_dump_I(methodinformation* minfo, dfa_attr*, df_flow* flow, int32_t n_bb, df_problem* ops) {
  FILE* s = dumpStream(minfo);
  if (!s) return;
  dumpHead(minfo, s);
  auto values = [&](uint64_t& set) {
    const int16_t* v = df_values(set);
    for (int32_t k = 0; k < ops->nbits; ++k) {
      jit_fprintf(s, "%5d ", v[k]);
      if (k % 16 == 15 && k != ops->nbits - 1) jit_fprintf(s, "\n                 ");
    }
  };
  for (int32_t b = 0; b < n_bb; ++b) {
    jit_fprintf(s, "Flow[%3d]: in=   ", b);
    values(flow[b].in);
    jit_fprintf(s, "\n           gen=  ");
    values(flow[b].gen);
    jit_fprintf(s, "\n           out=  ");
    values(flow[b].out);
    jit_fprintf(s, "\n           kill= ");
    values(flow[b].kill);
    jit_fprintf(s, "\n");
  }
  fflush(s);
}

namespace {
struct ValueArrays {
  int16_t** sets;
  const df_values_problem* problem;
};
const ValueArrays& arraysOf(df_problem* ops) { return *static_cast<const ValueArrays*>(ops->context); }
int valuesInit(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem* ops) {
  arraysOf(ops).problem->init(arraysOf(ops).problem->context);
  return 0;
}
int valuesTransfer(methodinformation* minfo, dfa_attr*, df_flow*, int32_t b, df_problem* ops) {
  arraysOf(ops).problem->transfer(minfo, arraysOf(ops).sets, ops->nbits, b);
  return 0;
}
int valuesFinal(methodinformation*, dfa_attr*, df_flow*, int32_t, df_problem* ops) {
  arraysOf(ops).problem->final(arraysOf(ops).problem->context);
  return 0;
}
// The framework's records over a pass's arrays of the integer form.
std::vector<df_flow> valuesFlow(methodinformation* minfo, int16_t** sets) {
  std::vector<df_flow> flow(size_t(minfo->n_bb));
  for (size_t b = 0; b < flow.size(); ++b) {
    for (size_t k = 0; k < kNSets; ++k) flow[b].*kSets[k] = uint32_t(uintptr_t(sets[kNSets * b + k]));
  }
  return flow;
}
}  // namespace

int16_t** df_alloc_values(methodinformation* minfo, dfa_attr* dfa, int n, int16_t fill) {
  std::vector<df_flow> flow(size_t(minfo->n_bb));
  df_problem problem{};
  problem.nbits = n;
  df_alloc_flow_I(minfo, dfa, flow.data(), minfo->n_bb, &problem, fill);
  auto* sets = static_cast<int16_t**>(wmem_alloc(minfo->wsid_local, uint32_t(flow.size() * kNSets * sizeof(int16_t*))));
  for (size_t b = 0; b < flow.size(); ++b) {
    for (size_t k = 0; k < kNSets; ++k) sets[kNSets * b + k] = df_values(flow[b].*kSets[k]);
  }
  return sets;
}

void df_solve_values_backward_counted(methodinformation* minfo, dfa_attr* dfa, int16_t** sets, int n, int rounds,
                                      const df_values_problem& values) {
  std::vector<df_flow> flow = valuesFlow(minfo, sets);
  const ValueArrays arrays{sets, &values};
  df_problem problem{};
  problem.nbits = n;
  problem.iter_count = uint16_t(rounds);
  problem.init = valuesInit;
  problem.iterate = df_solve_backward_counted_I;
  problem.transfer = valuesTransfer;
  problem.final = valuesFinal;
  problem.context = &arrays;
  const int32_t nbb = minfo->n_bb;
  df_init_I(minfo, dfa, flow.data(), nbb, &problem);
  df_dump_I(minfo, dfa, flow.data(), nbb, &problem);
  df_iterate_I(minfo, dfa, flow.data(), nbb, &problem);
  df_dump_I(minfo, dfa, flow.data(), nbb, &problem);
  df_final_I(minfo, dfa, flow.data(), nbb, &problem);
  df_release_I(minfo, dfa, flow.data(), nbb, &problem);
}

void df_list_insert(methodinformation* minfo, dfa_attr* dfa, df_ref** heads, int32_t k, uint16_t low, uint16_t high) {
  insertValue(minfo, dfa, &heads[k], uint32_t(high) << 16 | low);
}

void df_list_copy(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t k) {
  df_ref* head = nullptr;
  df_ref** tail = &head;
  for (const df_ref* r = from[k]; r; r = r->next) {
    *tail = newRef(minfo, dfa, r->value, nullptr);
    tail = &(*tail)->next;
  }
  to[k] = head;
}

void df_lists_copy(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t n) {
  for (int32_t k = n - 1; k >= 0; --k) df_list_copy(minfo, dfa, to, from, k);
}

int df_list_merge(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t k) {
  int grew = 0;
  for (const df_ref* r = from[k]; r; r = r->next)
    if (insertValue(minfo, dfa, &to[k], r->value)) grew = 1;
  return grew;
}

int df_lists_merge(methodinformation* minfo, dfa_attr* dfa, df_ref** to, df_ref** from, int32_t n) {
  int grew = 0;
  for (int32_t k = 0; k < n; ++k)
    if (df_list_merge(minfo, dfa, to, from, k)) grew = 1;
  return grew;
}

int df_list_equal(const df_ref* a, const df_ref* b) {
  for (; a && b; a = a->next, b = b->next)
    if (a->value != b->value) return 0;
  return !a && !b ? 1 : 0;
}

int df_lists_equal(df_ref* const* a, df_ref* const* b, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (!df_list_equal(a[k], b[k])) return 0;
  return 1;
}

int df_value_equal(const void* a, const void* b, int a_single, int b_single) {
  if ((a_single != 0) != (b_single != 0)) return 0;
  if (a_single) return *static_cast<const uint32_t*>(a) == *static_cast<const uint32_t*>(b) ? 1 : 0;
  return df_list_equal(*static_cast<df_ref* const*>(a), *static_cast<df_ref* const*>(b));
}

}  // namespace torvane
