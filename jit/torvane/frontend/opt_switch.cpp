// Switch transformation (see opt_switch.h).
#include "jit/torvane/frontend/opt_switch.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"

#include <climits>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

namespace torvane {
namespace {

// A switch whose targets differ just in the int constant they store is replaced by an unsigned
// range check and an indexed load from a table of those constants. run tests size and density and
// has check compare the target blocks; until all that succeeds, no code is changed. The new
// attributes are then built from the old ones, the old blocks emptied and the new code installed,
// in that order. Where the default block stores a constant too, it supplies the value for missing
// keys; where it is the join itself, a missing key must leave the place untouched.
constexpr uint32_t OPT2_NLDCTABLE = 0x8;
constexpr uint32_t BBATTR_SWITCH_EXCLUSIVE = 0x10000000;
constexpr uint16_t JMP_ABOVE = 8;  // unsigned greater than
constexpr uint32_t T_INT = 10;
constexpr uint16_t SUBOP_SUB = 2;

// Where a case block puts its constant. The two array kinds are kept apart so that a constant
// index in one case is not matched with a local index in another.
enum Kind { LOCAL_STORE, STATIC_STORE, FIELD_STORE, ARRAY_CONST_INDEX, ARRAY_LOCAL_INDEX };

bool isOpc(const codeattribute* c, uint32_t opc) { return Get_OPC(c->op) == opc; }

// Switch operands in the bytecode are big-endian and are put together byte by byte, whatever the
// machine's own order.
uint32_t bcRead32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The code of a case block: its attributes without a final goto.
int caseLength(const bbattribute* bb) {
  return bb->n_code > 0 && isOpc(bb->code[bb->n_code - 1], OPC_GOTO) ? bb->n_code - 1 : bb->n_code;
}

// Accepts a block that is nothing but one constant store. *nPre becomes the number of attributes
// before the constant: 0 for a local or static, 1 for a field (the object), 2 for an array (array
// and index). With aload, iload, iconst, iastore the length is 4 and the constant stands at 2.
// Every block after the first must have the kind given in `allowed`; the outputs are set just on
// success.
bool classify(const bbattribute* bb, int* kind, int* nPre, bool first, int allowed) {
  const int n = caseLength(bb);
  if (n < 2) return false;
  codeattribute* const* c = bb->code;
  const uint32_t last = Get_OPC(c[n - 1]->op);
  int k = -1, pre = 0;
  if (last == OPC_ISTORE && n == 2) {
    k = LOCAL_STORE;
  } else if (last == OPC_IPUTSTATIC && n == 2) {
    k = STATIC_STORE;
  } else if (last == OPC_IPUTFIELD && n == 3 && isOpc(c[0], OPC_ALOAD)) {
    k = FIELD_STORE;
    pre = 1;
  } else if (last == OPC_IASTORE && n == 4 && isOpc(c[0], OPC_ALOAD) &&
             (isOpc(c[1], OPC_ICONST) || isOpc(c[1], OPC_ILOAD))) {
    k = isOpc(c[1], OPC_ICONST) ? ARRAY_CONST_INDEX : ARRAY_LOCAL_INDEX;
    pre = 2;
  } else {
    return false;
  }
  if (!first && k != allowed) return false;
  // The value goes into the table now, so it has to be known here; an unresolved constant is
  // refused.
  if (!isOpc(c[pre], OPC_ICONST) || (c[pre]->op & CATTR_UNRESOLVED)) return false;
  *kind = k;
  *nPre = pre;
  return true;
}

// The same attribute, but for the constant it stores.
bool samePlace(const codeattribute* a, const codeattribute* b) {
  // The immediate is compared for constants alone, which matters for a constant array index: a[1]
  // and a[2] are different places.
  return a->op == b->op && a->local == b->local && a->operand == b->operand && a->word[1] == b->word[1] &&
         a->word[5] == b->word[5] && (!isOpc(a, OPC_ICONST) || a->q.imm == b->q.imm);
}

// Position nPre is left out because the stored constant is the one thing that may differ between
// cases.
bool sameShape(const bbattribute* first, const bbattribute* other, int nPre) {
  const int n = caseLength(first);
  if (caseLength(other) != n) return false;
  for (int k = 0; k < n; ++k)
    if (k != nPre && !samePlace(first->code[k], other->code[k])) return false;
  return true;
}

// State of one attempt on one switch. run sets min_ and max_ and, through check, nPre_;
// constantOf, table and keySetup read them and may be called just after that. The members that
// build code put it in staged_, and nothing reaches the blocks before install.
class SwitchRewrite {
 public:
  SwitchRewrite(methodinformation* minfo, int block) : minfo_(minfo), s_(minfo->bb_table[block]) {}
  int run(int* changed, int* newLocals);

 private:
  bool check(int* nPre, bool* defaultIsCase);
  // Valid for blocks that check has accepted, since the constant's position is taken from nPre_.
  int32_t constantOf(int block) const { return int32_t(minfo_->bb_table[block]->code[nPre_]->q.imm); }
  // The table of the values for the keys min .. max, `missing` where a key
  // has no case of its own.
  std::vector<int32_t> table(int32_t missing, bool* holes) const;
  codeattribute* fresh(uint32_t op);
  codeattribute* load(int local) {
    codeattribute* c = fresh(OPC_ILOAD);
    c->local = local;
    return c;
  }
  codeattribute* constant(int32_t v) {
    codeattribute* c = fresh(OPC_ICONST);
    c->q.imm = uint32_t(v);
    c->q.flags2 |= QUAD_CONSTANT;
    return c;
  }
  // New code gets its own copies, so one old attribute can be used in two new blocks.
  codeattribute* copyOf(const codeattribute* from) {
    codeattribute* c = fresh(0);
    *c = *from;
    return c;
  }
  using NewCode = std::pair<bbattribute*, const std::vector<codeattribute*>*>;
  void install(std::initializer_list<NewCode> blocks);
  // The switch block's code up to the key setup and the range check.
  std::vector<codeattribute*> keySetup(bool mayReuse, int* key, int target);
  void emptyCases(bool guarded, int bb1, int bb2, int bbm);
  codeattribute* tableLoad(const std::vector<int32_t>& values);

  methodinformation* minfo_;
  // The block that ends in the switch; its last attribute is the switch itself.
  bbattribute* s_;
  int nPre_ = 0;
  int32_t min_ = 0, max_ = 0;
  // Set when the new code uses the local slot just beyond the method's locals.
  bool usedT_ = false;
  // The attributes of the new code until install carves them, with the
  // pointers to them, out of one block each.
  std::deque<codeattribute> staged_;
};

codeattribute* SwitchRewrite::fresh(uint32_t op) {
  // A deque keeps the addresses of its elements when it grows at the end, so the pointers handed
  // out earlier stay valid.
  codeattribute* c = &staged_.emplace_back();
  memset(c, 0, sizeof *c);
  c->bc_offset = -1;
  c->op = op;
  return c;
}

codeattribute* SwitchRewrite::tableLoad(const std::vector<int32_t>& values) {
  // The table outlives this object, as the installed attribute points at it, so it is allocated
  // from the method's workspace. Its address goes into word[1] and its length into word[3].
  auto* words = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, uint32_t(values.size()) * sizeof(int32_t)));
  std::copy(values.begin(), values.end(), words);
  codeattribute* c = fresh(OPC_LDCTABLE | T_INT << 16);
  c->word[1] = uint32_t(uintptr_t(words));
  c->word[3] = uint32_t(values.size());
  return c;
}

// The new code of the rewritten blocks, one after the other in one pointer
// array and one block of attributes.
void SwitchRewrite::install(std::initializer_list<NewCode> blocks) {
  size_t total = 0;
  for (const auto& [bb, code] : blocks) total += code->size();
  auto** array = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(total * sizeof(codeattribute*))));
  auto* records = static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, uint32_t(total * sizeof(codeattribute))));
  size_t at = 0;
  for (const auto& [bb, code] : blocks) {
    bb->code = array + at;
    bb->n_code = int32_t(code->size());
    // Adds just the new length. The callers must have subtracted the old length before, because
    // bb->n_code is overwritten here.
    minfo_->n_code += bb->n_code;
    for (const codeattribute* c : *code) {
      // Copied by value, since the staged attributes go away together with this object.
      records[at] = *c;
      array[at] = &records[at];
      ++at;
    }
  }
  JIT_CHECK(at == total);
}

// Compares the switch's targets with the first one that counts as a case. A default block that has
// other predecessors as well is taken to be the join, not a case. All cases must have the same
// shape and one common successor. A target listed for several keys is compared again, which does
// no harm.
bool SwitchRewrite::check(int* nPre, bool* defaultIsCase) {
  *defaultIsCase = true;
  const bbattribute* first = nullptr;
  int kind = 0;
  for (int e = 0; e < s_->n_fwd_entry; ++e) {
    const bbattribute* t = minfo_->bb_table[s_->fwd_entry[e]];
    if (t->mcontext != s_->mcontext) return false;
    if (e == 0 && !(t->attr & BBATTR_SWITCH_EXCLUSIVE)) {
      *defaultIsCase = false;
      continue;
    }
    // A key that leads to the join stores nothing; it becomes a hole in the table.
    if (s_->fwd_entry[e] == s_->fwd_entry[0] && !*defaultIsCase) continue;
    if (t->n_fwd_entry != 1) return false;
    int k = 0, pre = 0;
    if (!classify(t, &k, &pre, first == nullptr, kind)) return false;
    if (!first) {
      first = t;
      kind = k;
      *nPre = pre;
      continue;
    }
    if (!sameShape(first, t, *nPre) || t->fwd_entry[0] != first->fwd_entry[0]) return false;
  }
  if (!first) return false;
  // If the default is no case, a missing key goes straight to it, so the cases must meet in that
  // same block.
  return *defaultIsCase || first->fwd_entry[0] == s_->fwd_entry[0];
}

std::vector<int32_t> SwitchRewrite::table(int32_t missing, bool* holes) const {
  const codeattribute* sw = s_->code[s_->n_code - 1];
  // Cannot overflow: run has already limited the range to 999 keys.
  const int32_t n = max_ - min_ + 1;
  std::vector<int32_t> values(size_t(n), missing);
  std::vector<bool> filled(size_t(n), false);
  const int defaultBlock = s_->fwd_entry[0];
  if (opcodeKind(sw->op) == SWITCH_OP_TABLE) {
    // One successor per key of the range, the default before them.
    JIT_CHECK(n == s_->n_fwd_entry - 1);
    for (int32_t i = 0; i < n; ++i) {
      const int target = s_->fwd_entry[1 + i];
      values[size_t(i)] = target == defaultBlock ? missing : constantOf(target);
      filled[size_t(i)] = target != defaultBlock;
    }
  } else {
    const auto* base = reinterpret_cast<const uint8_t*>(uintptr_t(sw->word[2]));
    const int32_t pairs = int32_t(sw->word[1]);
    JIT_CHECK(pairs == s_->n_fwd_entry - 1);
    // 64 bits wide, so that one below the smallest int can be held.
    int64_t previous = int64_t(min_) - 1;
    for (int32_t k = 0; k < pairs; ++k) {
      const int32_t key = int32_t(bcRead32(base + 8 + 8 * uint32_t(k)));
      // Keys ascend from the first (min) to the last (max).
      JIT_CHECK(key > previous && key <= max_ && (k > 0 || key == min_));
      previous = key;
      const int target = s_->fwd_entry[1 + k];
      // The index is the distance from the smallest key. With keys 10, 11 and 13 the table has
      // four entries, and entry 2, for key 12, keeps `missing`.
      values[size_t(key - min_)] = target == defaultBlock ? missing : constantOf(target);
      filled[size_t(key - min_)] = target != defaultBlock;
    }
  }
  *holes = false;
  for (bool f : filled) *holes = *holes || !f;
  return values;
}

std::vector<codeattribute*> SwitchRewrite::keySetup(bool mayReuse, int* key, int target) {
  std::vector<codeattribute*> code;
  const int before = s_->n_code - 1;
  const int t = minfo_->nlocals;
  // When the keys start at 0 and the last thing pushed is a plain local, that local serves as the
  // index itself and its load is dropped. Callers that overwrite the key must pass mayReuse as
  // false, or they would change one of the method's own locals.
  const bool reuse = mayReuse && min_ == 0 && before > 0 && isOpc(s_->code[before - 1], OPC_ILOAD);
  const int copied = reuse ? before - 1 : before;
  for (int k = 0; k < copied; ++k) code.push_back(copyOf(s_->code[k]));
  if (reuse) {
    *key = s_->code[before - 1]->local;
  } else {
    *key = t;
    usedT_ = true;
    // The key on the stack is moved down so that the smallest one becomes 0.
    if (min_ != 0) {
      code.push_back(constant(min_));
      codeattribute* sub = fresh(OPC_IOP2);
      sub->operand = SUBOP_SUB;
      code.push_back(sub);
    }
    codeattribute* store = fresh(OPC_ISTORE);
    store->local = t;
    code.push_back(store);
  }
  // One unsigned comparison covers both ends. With keys 10 to 20 the limit is 10: key 25 gives 15,
  // and key 7 gives -3, which read as unsigned is far above 10, so both go to `target`.
  code.push_back(load(*key));
  code.push_back(constant(max_ - min_));
  codeattribute* test = fresh(OPC_ICMP2);
  test->operand = JMP_ABOVE;
  test->word[1] = uint32_t(target);
  code.push_back(test);
  return code;
}

// Takes the old edges and code out of the counts; run adds the new edges afterwards. A case block
// reached by several keys has one edge to the join and is counted once, whereas each key that
// leads directly to the join has an edge of its own. Blocks other than bb1 and bb2 become
// unreachable. Code is cleared here, so whatever is copied from it must be copied before.
void SwitchRewrite::emptyCases(bool guarded, int bb1, int bb2, int bbm) {
  bbattribute* m = minfo_->bb_table[bbm];
  std::vector<bool> seen(size_t(minfo_->n_bb), false);
  for (int e = 0; e < s_->n_fwd_entry; ++e) {
    const int t = s_->fwd_entry[e];
    if (t == bbm) {
      if (guarded) --m->n_bwd_entry;
      continue;
    }
    if (seen[size_t(t)]) continue;
    seen[size_t(t)] = true;
    bbattribute* bb = minfo_->bb_table[t];
    JIT_CHECK(bb->n_fwd_entry == 1 && bb->fwd_entry[0] == bbm);
    minfo_->n_code -= bb->n_code;
    bb->code = nullptr;
    bb->n_code = 0;
    bb->n_bwd_entry = 0;
    if (t != bb1 && t != bb2) {
      bb->attr |= BBATTR_UNREACHABLE_CODE;
      bb->n_fwd_entry = 0;
    }
    --m->n_bwd_entry;
  }
  JIT_CHECK(m->n_bwd_entry >= 0);
}

int SwitchRewrite::run(int* changed, int* newLocals) {
  const int n_bb = minfo_->n_bb;
  // How many of the switch's edges lead to each block; several keys may share one target.
  std::vector<int32_t> edges(size_t(n_bb), 0);
  for (int e = 0; e < s_->n_fwd_entry; ++e) {
    const int t = s_->fwd_entry[e];
    JIT_CHECK(t > 0 && t < n_bb - 1);
    ++edges[size_t(t)];
  }
  bool eligible = !(s_->attr & BBATTR_IN_TRY);
  for (int e = 0; e < s_->n_fwd_entry && eligible; ++e) {
    const int t = s_->fwd_entry[e];
    bbattribute* bb = minfo_->bb_table[t];
    if (bb->attr & BBATTR_IN_TRY) eligible = false;
    // As many entries as edges from here means no other block leads to it. A case with a further
    // predecessor cannot be emptied and rules the rewrite out; the default may have some, because
    // it can be the join.
    if (bb->n_bwd_entry == edges[size_t(t)])
      bb->attr |= BBATTR_SWITCH_EXCLUSIVE;
    else if (bb->n_bwd_entry > edges[size_t(t)] && t != s_->fwd_entry[0])
      eligible = false;
  }
  if ((compileOptWord(2) & OPT2_NLDCTABLE) || !eligible || s_->n_fwd_entry < 10) return 1;
  const codeattribute* sw = s_->code[s_->n_code - 1];
  JIT_CHECK(isOpc(sw, OPC_SWITCH));
  if (opcodeKind(sw->op) == SWITCH_OP_TABLE) {
    min_ = int32_t(sw->word[1]);
    max_ = int32_t(sw->word[2]);
  } else {
    const auto* base = reinterpret_cast<const uint8_t*>(uintptr_t(sw->word[2]));
    const int32_t pairs = int32_t(sw->word[1]);
    if (pairs < 1) return 1;
    // The pairs begin 8 bytes after the base, each a key and an offset of 4 bytes, in ascending
    // key order, so the first and last keys bound the range.
    min_ = int32_t(bcRead32(base + 8));
    max_ = int32_t(bcRead32(base + 8 + 8 * uint32_t(pairs - 1)));
  }
  JIT_CHECK(max_ >= min_);
  const int64_t range = int64_t(max_) - min_ + 1;
  // The table has at most 999 entries, and the successors, default included, must come to at least
  // 20 percent of it. Ten successors over 50 keys give 20 and pass; over 51 keys they give 19 and
  // do not.
  if (range < 1 || range > 999 || int64_t(s_->n_fwd_entry) * 100 / range < 20) return 1;
  bool defaultIsCase = true;
  if (!check(&nPre_, &defaultIsCase)) return 1;
  const int d = s_->fwd_entry[0];
  if (defaultIsCase) {
    int other = -1;
    // Looks for a target other than the default. Without one there is nothing to choose between.
    for (int e = 1; e < s_->n_fwd_entry && other < 0; ++e)
      if (s_->fwd_entry[e] != d) other = s_->fwd_entry[e];
    if (other < 0) return 1;
    // The lower block takes the keys within the range, the higher one stores the default's
    // constant for the others.
    const int bb1 = std::min(d, other), bb2 = std::max(d, other);
    const int bbm = minfo_->bb_table[bb1]->fwd_entry[0];
    JIT_CHECK(minfo_->bb_table[bb2]->n_fwd_entry == 1 && minfo_->bb_table[bb2]->fwd_entry[0] == bbm);
    for (int e = 0; e < s_->n_fwd_entry; ++e) JIT_CHECK(s_->fwd_entry[e] != bbm);
    bool holes = false;
    // Keys without a case get the default's constant, so holes need no test at run time.
    const std::vector<int32_t> values = table(constantOf(d), &holes);
    int key = 0;
    const std::vector<codeattribute*> head = keySetup(true, &key, bb2);
    bbattribute* b1 = minfo_->bb_table[bb1];
    const bbattribute* shape = b1;
    const int len = caseLength(shape);
    std::vector<codeattribute*> in, out;
    for (int k = 0; k < nPre_; ++k) {
      in.push_back(copyOf(shape->code[k]));
      out.push_back(copyOf(shape->code[k]));
    }
    in.push_back(load(key));
    in.push_back(tableLoad(values));
    out.push_back(constant(constantOf(d)));
    for (int k = nPre_ + 1; k < len; ++k) {
      in.push_back(copyOf(shape->code[k]));
      out.push_back(copyOf(shape->code[k]));
    }
    // The copied shapes leave out a closing goto, so both blocks get an explicit jump to the join.
    for (auto* code : {&in, &out}) {
      codeattribute* jump = fresh(OPC_GOTO);
      jump->word[1] = uint32_t(bbm);
      code->push_back(jump);
    }
    // Comes after the copies are made and before install, which puts code back into two of the
    // emptied blocks.
    emptyCases(false, bb1, bb2, bbm);
    minfo_->n_code -= s_->n_code;
    install({{s_, &head}, {b1, &in}, {minfo_->bb_table[bb2], &out}});
    s_->n_fwd_entry = 2;
    s_->fwd_entry[0] = bb1;
    s_->fwd_entry[1] = bb2;
    for (int b : {bb1, bb2}) {
      bbattribute* bb = minfo_->bb_table[b];
      bb->n_bwd_entry = 1;
      bb->attr &= ~BBATTR_SWITCH_EXCLUSIVE;
    }
    minfo_->bb_table[bbm]->n_bwd_entry += 2;
  } else {
    int first = -1, second = -1;
    for (int e = 1; e < s_->n_fwd_entry; ++e) {
      const int t = s_->fwd_entry[e];
      if (t == d) continue;
      if (first < 0)
        first = t;
      else if (t != first && second < 0)
        second = t;
    }
    // With fewer than two different case blocks the switch stays: the form with holes needs one
    // block for the lookup and one for the store.
    if (second < 0) return 1;
    const int bb1 = std::min(first, second), bb2 = std::max(first, second);
    const int bbm = d;
    int32_t smallest = INT32_MAX, largest = INT32_MIN;
    for (int e = 1; e < s_->n_fwd_entry; ++e) {
      if (s_->fwd_entry[e] == d) continue;
      smallest = std::min(smallest, constantOf(s_->fwd_entry[e]));
      largest = std::max(largest, constantOf(s_->fwd_entry[e]));
    }
    // The sentinel marks a hole and must differ from each stored constant. Constants 3 to 40 leave
    // the largest int free; with -1 to 40 the smallest int is taken. If the value chosen this way
    // is in use, the switch stays as it is.
    int32_t sentinel = INT32_MAX;
    if (smallest < 0 && smallest != INT32_MIN)
      sentinel = INT32_MIN;
    else if (largest == INT32_MAX)
      return 1;
    bool holes = false;
    const std::vector<int32_t> values = table(sentinel, &holes);
    int key = 0;
    // With holes the looked-up value is written over the key, so the key then needs a local of its
    // own.
    const std::vector<codeattribute*> head = keySetup(!holes, &key, bbm);
    const bbattribute* shape = minfo_->bb_table[bb1];
    const int len = caseLength(shape);
    std::vector<codeattribute*> one, two;
    if (holes) {
      one.push_back(load(key));
      one.push_back(tableLoad(values));
      // The value is kept in the key's local, so the second block can store it without another
      // table load.
      codeattribute* keep = fresh(OPC_ISTORE);
      keep->local = key;
      one.push_back(keep);
      one.push_back(load(key));
      one.push_back(constant(sentinel));
      codeattribute* test = fresh(OPC_ICMP2);
      test->operand = JMP_EQ;
      // A hole jumps to the join past the store, as the missing key did before.
      test->word[1] = uint32_t(bbm);
      one.push_back(test);
      for (int k = 0; k < nPre_; ++k) two.push_back(copyOf(shape->code[k]));
      two.push_back(load(key));
      for (int k = nPre_ + 1; k < len; ++k) two.push_back(copyOf(shape->code[k]));
    } else {
      for (int k = 0; k < nPre_; ++k) one.push_back(copyOf(shape->code[k]));
      one.push_back(load(key));
      one.push_back(tableLoad(values));
      for (int k = nPre_ + 1; k < len; ++k) one.push_back(copyOf(shape->code[k]));
    }
    emptyCases(true, bb1, holes ? bb2 : -1, bbm);
    if (!holes) {
      bbattribute* gone = minfo_->bb_table[bb2];
      gone->attr |= BBATTR_UNREACHABLE_CODE;
      gone->n_fwd_entry = 0;
    }
    minfo_->n_code -= s_->n_code;
    bbattribute* b1 = minfo_->bb_table[bb1];
    if (holes)
      install({{s_, &head}, {b1, &one}, {minfo_->bb_table[bb2], &two}});
    else
      install({{s_, &head}, {b1, &one}});
    s_->n_fwd_entry = 2;
    s_->fwd_entry[0] = bb1;
    s_->fwd_entry[1] = bbm;
    b1->n_bwd_entry = 1;
    b1->attr &= ~BBATTR_SWITCH_EXCLUSIVE;
    if (holes) {
      // The old list was made for one successor; a new one holds the fall-through to the store and
      // the branch to the join.
      auto* list = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, 2 * sizeof(int32_t)));
      list[0] = bb2;
      list[1] = bbm;
      b1->fwd_entry = list;
      b1->n_fwd_entry = 2;
      bbattribute* b2 = minfo_->bb_table[bb2];
      b2->n_bwd_entry = 1;
      b2->attr &= ~BBATTR_SWITCH_EXCLUSIVE;
    }
    // The range check and the storing block lead to the join; with holes the sentinel test does
    // too.
    minfo_->bb_table[bbm]->n_bwd_entry += holes ? 3 : 2;
    usedT_ = true;
  }
  // The range check holds two ints where the switch held one.
  minfo_->maxstack += 1;
  *changed = 1;
  // At least 1 rather than one more: rewritten switches can share the slot, as each stores its key
  // before using it.
  if (usedT_ && *newLocals < 1) *newLocals = 1;
  return 1;
}

}  // namespace

int optimize_switch(methodinformation* minfo, int block, int* changed, int* newLocals) {
  return SwitchRewrite(minfo, block).run(changed, newLocals);
}

}  // namespace torvane
