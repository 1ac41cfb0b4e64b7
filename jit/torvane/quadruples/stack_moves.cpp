// The moves between stack slots that a stack-shuffling instruction becomes
// once the operand stack is split into an integer and a floating-point
// stack (see gencode_prequad.h).
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_prequad.h"

#include <utility>

namespace torvane {
namespace {

// Kind codes of the layout word.
constexpr uint32_t kInt = 1, kFloat = 2, kLong = 3, kDouble = 4, kRef = 5;

struct Item {
  uint32_t kind;
  int size;  // slots on its stack
};

// The values of a group of words (top first), or false when the kinds do
// not form whole values.
bool decode(uint32_t nibbles, int words, Item* items, int* n) {
  *n = 0;
  for (int k = 0; k < words; ++k) {
    const uint32_t kind = (nibbles >> (4 * k)) & 0xF;
    if (kind == kLong || kind == kDouble) {
      if (k + 1 >= words || ((nibbles >> (4 * (k + 1))) & 0xF) != kind) return false;
      items[(*n)++] = {kind, kind == kLong ? 2 : 1};
      ++k;
    } else if (kind == kInt || kind == kFloat || kind == kRef) {
      items[(*n)++] = {kind, 1};
    } else {
      return false;
    }
  }
  return (nibbles >> (4 * words)) == 0;
}

bool onFp(uint32_t kind) { return kind == kFloat || kind == kDouble; }

uint32_t moveOpcode(uint32_t kind) {
  switch (kind) {
    case kInt: return OPC_IMOVE;
    case kRef: return OPC_AMOVE;
    case kLong: return OPC_LMOVE;
    case kFloat: return OPC_FMOVE;
    default: return OPC_DMOVE;
  }
}

// The moves on one stack with top slot `top`: the copied values g and the
// covered values u, top first.
class StackShape {
 public:
  StackShape(const Item* g, int ng, const Item* u, int nu, int top) : g_(g), ng_(ng), u_(u), nu_(nu), top_(top) {
    for (int i = 0; i < ng; ++i) G_ += g[i].size;
    for (int i = 0; i < nu; ++i) U_ += u[i].size;
  }
  bool moves() const { return ng_ > 0; }
  bool covers() const { return ng_ > 0 && nu_ > 0; }

  void emit(bool plainDup2, bool fourFloats, stack_move* out, int* n) const {
    auto add = [&](uint32_t kind, int from, int to) { out[(*n)++] = {moveOpcode(kind), from, to}; };
    // Lower slots of the values: g from the top down, then u.
    int gLow[2], uLow[2];
    int p = top_ + 1;
    for (int i = 0; i < ng_; ++i) gLow[i] = p -= g_[i].size;
    for (int i = 0; i < nu_; ++i) uLow[i] = p -= u_[i].size;
    if (nu_ == 0) {
      if (plainDup2)
        for (int i = ng_ - 1; i >= 0; --i) add(g_[i].kind, gLow[i], gLow[i] + G_);
      else
        for (int i = 0; i < ng_; ++i) add(g_[i].kind, gLow[i], gLow[i] + G_);
      return;
    }
    for (int i = 0; i < ng_; ++i) add(g_[i].kind, gLow[i], gLow[i] + G_);
    // A long moved over single values shifts them from the bottom up.
    if (ng_ == 1 && g_[0].kind == kLong)
      for (int i = nu_ - 1; i >= 0; --i) add(u_[i].kind, uLow[i], uLow[i] + G_);
    else
      for (int i = 0; i < nu_; ++i) add(u_[i].kind, uLow[i], uLow[i] + G_);
    if (fourFloats)
      for (int i = 0; i < ng_; ++i) add(g_[i].kind, gLow[i] + G_, gLow[i] - U_);
    else
      for (int i = ng_ - 1; i >= 0; --i) add(g_[i].kind, gLow[i] + G_, gLow[i] - U_);
  }

 private:
  const Item* g_;
  int ng_;
  const Item* u_;
  int nu_;
  int top_;
  int G_ = 0, U_ = 0;
};

}  // namespace

bool stack_operation_words(uint32_t opc, int* copied, int* covered) {
  *copied = 1;
  *covered = 0;
  switch (opc) {
    case OPC_DUP: return true;
    case OPC_DUP2: *copied = 2; return true;
    case OPC_DUPX1: *covered = 1; return true;
    case OPC_DUPX2: *covered = 2; return true;
    case OPC_DUP2X1: *copied = 2; *covered = 1; return true;
    case OPC_DUP2X2: *copied = 2; *covered = 2; return true;
    case OPC_SWAP: *copied = 2; return true;
    default: return false;
  }
}

int expand_stack_operation(uint32_t opc, uint32_t layout, int t, int f, int o, stack_move moves[6]) {
  int copied, covered;
  if (!stack_operation_words(opc, &copied, &covered)) return -1;
  Item g[2], u[2];
  int ng = 0, nu = 0;
  if (opc == OPC_SWAP) {
    // Only the two exchanged words count; a long or double is no word here.
    const uint32_t pair = (layout >> 16) & 0xFF;
    if (!decode(pair, 2, g, &ng) || ng != 2) return -1;
    if (onFp(g[0].kind) != onFp(g[1].kind)) return 0;
    const bool fp = onFp(g[0].kind);
    StackShape(g, 1, g + 1, 1, fp ? f : t).emit(false, false, moves, &nu);
    return nu;
  }
  if (!decode((layout >> 16) & 0xFF, copied, g, &ng) || !decode(layout >> 24, covered, u, &nu)) return -1;
  // Slot counts of both stacks must agree with the kinds.
  int ints = 0, fps = 0;
  for (const Item* group : {g, u})
    for (int i = 0; i < (group == g ? ng : nu); ++i) (onFp(group[i].kind) ? fps : ints) += group[i].size;
  if (uint32_t(ints) != (layout & 0xFF) || uint32_t(fps) != ((layout >> 8) & 0xFF)) return -1;
  // A long or double stands only where the instruction takes a two-word
  // group: a copied pair of one word is no value.
  if (copied == 1 && (g[0].kind == kLong || g[0].kind == kDouble)) return -1;
  if (covered == 1 && (u[0].kind == kLong || u[0].kind == kDouble)) return -1;

  Item gi[2], gf[2], ui[2], uf[2];
  int ngi = 0, ngf = 0, nui = 0, nuf = 0;
  for (int i = 0; i < ng; ++i) (onFp(g[i].kind) ? gf[ngf++] : gi[ngi++]) = g[i];
  for (int i = 0; i < nu; ++i) (onFp(u[i].kind) ? uf[nuf++] : ui[nui++]) = u[i];
  (void)o;
  const StackShape onInt(gi, ngi, ui, nui, t), onFloat(gf, ngf, uf, nuf, f);
  bool intFirst;
  if (onInt.covers() != onFloat.covers())
    intFirst = onInt.covers();
  else if (onInt.covers())
    intFirst = true;
  else
    intFirst = !onFp(g[0].kind);
  const bool plainDup2 = opc == OPC_DUP2;
  const bool fourFloats = ngf == 2 && nuf == 2;
  int n = 0;
  const StackShape* order[2] = {&onInt, &onFloat};
  if (!intFirst) std::swap(order[0], order[1]);
  for (const StackShape* s : order)
    if (s->moves()) s->emit(plainDup2, fourFloats, moves, &n);
  return n;
}

}  // namespace torvane
