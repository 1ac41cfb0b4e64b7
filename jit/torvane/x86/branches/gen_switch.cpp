// Switches: a compare chain for a few cases, a jump table for dense ones,
// a compare tree for sparse ones and the run-time search for huge sparse
// ones. A successor that only the switch enters is reached straight (by a
// jump, or by a table entry holding its address) and takes the register
// state saved at the switch at its own entry; every other successor is
// reached through a linkage sequence after the dispatch code that restores
// that state and jumps to the successor with the usual adaptation. A jump
// table whose every successor is reached straight lies in the data tables
// after the method body.
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/blocks/gen_blocks.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/datatable/gen_datatable.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace torvane {

namespace {

constexpr int kChainCases = 4;
constexpr int kChainPairs = 8;
constexpr int kSearchPairs = 100;
constexpr int kLeafPairs = 10;
constexpr int kLookupSwitchHelper = 1;

// One switch being generated: its positions' targets, the jumps that lead
// to linkage sequences and the sequences' addresses.
struct Switch {
  instgenattribute* st;
  int bbidx;
  int next;                  // the block laid out next
  std::vector<int> targets;  // position 0 the default
  std::vector<bool> direct;  // by position: a target jumped to straight
  bool defaultLinked = false;  // some jump or entry leads to the default's linkage sequence
  struct LocalJump {
    uint8_t* place;  // the displacement or the table entry
    uint8_t* base;   // the jump's end; null for a table entry
    int width;
    int position;
  };
  // The local patch list and the linkage table live in a scratch pool of
  // the switch's own.
  w_pool_ctrl* pool = nullptr;
  LocalJump* jumps = nullptr;
  int nJumps = 0, jumpRoom = 0;
  uint8_t** linkage = nullptr;
  register_info* saved = nullptr;

  bool emitting() const { return st->pass != 1; }

  // The pool, one patch record per jump the dispatch can make and the
  // zeroed linkage table; false (with the message out) without memory.
  bool makePool(const char* name, int records) {
    char text[64];
    snprintf(text, sizeof text, "%s\n", name);
    pool = jit_wmem_create_for(text);
    if (!pool) {
      jit_pass_code_printf(st, "Exitting from %s\n", name);
      return false;
    }
    jumpRoom = records;
    jumps = static_cast<LocalJump*>(wmem_alloc(pool, uint32_t(sizeof(LocalJump) * size_t(records))));
    linkage = static_cast<uint8_t**>(wmem_alloc(pool, uint32_t(sizeof(uint8_t*) * targets.size())));
    memset(linkage, 0, sizeof(uint8_t*) * targets.size());
    return true;
  }
  void record(const LocalJump& j) {
    JIT_CHECK(nJumps < jumpRoom);
    jumps[nJumps++] = j;
  }

  // A jump to the linkage sequence of a position.
  void jumpTo(int cond, int position, bool isShort) {
    if (position == 0) defaultLinked = true;
    _gen_jmp(st, cond, TARGET_PLACEHOLDER, isShort ? JMP_SHORT : JMP_NEAR);
    if (emitting()) record({st->cp - (isShort ? 1 : 4), st->cp, isShort ? 1 : 4, position});
  }
  // A jump of the compare chain or tree: straight to a target only the
  // switch enters, from the state saved at the switch; else to the
  // position's linkage sequence.
  void caseJump(int cond, int position) {
    if (direct[size_t(position)]) {
      gen_switch_jmp(st, cond, targets[size_t(position)], bbidx, -1, 0);
      restore_register_info(st, saved);
      return;
    }
    jumpTo(cond, position, false);
  }

  // Whether a linkage sequence follows the dispatch code of a compare
  // chain besides the default's.
  bool caseLinkageFollows() const {
    for (size_t p = 1; p < targets.size(); ++p)
      if (!direct[p]) return true;
    return false;
  }
  // The compare chain's default: left out when the default is the next
  // block and no linkage sequence follows.
  void chainDefault() {
    const bool follows = caseLinkageFollows();
    defaultJump(follows ? -1 : next, follows ? 0 : 1);
  }
  // The jump to the default of a chain or of a tree's leaf, straight to its
  // target from the state saved at the switch (a switch-entry block takes
  // it up at its entry, another gets the usual adaptation).
  void defaultJump(int nextBlock, int endOfBlock) {
    if (direct[0]) {
      gen_switch_jmp(st, JMP_UNCOND, targets[0], bbidx, nextBlock, endOfBlock);
    } else {
      gen_bb_jump(st, JMP_UNCOND, targets[0], bbidx, nextBlock, endOfBlock);
    }
    restore_register_info(st, saved);
  }

  // The table entry of a position: the absolute address of a target only
  // the switch enters (through the method's patch list; base is the code
  // position after the indirect jump or call), else of its linkage
  // sequence.
  void tableEntry(int position, uint8_t* base) {
    _gen_data_i4(st, TARGET_PLACEHOLDER);
    if (direct[size_t(position)]) {
      const int target = targets[size_t(position)];
      link_switch_table_target(st, bbidx, target);
      add_switch_patch(st, emitting() ? st->cp - 4 : nullptr, base, target);
      return;
    }
    if (position == 0) defaultLinked = true;
    if (emitting()) record({st->cp - 4, nullptr, 4, position});
  }

  // The end of the switch: the linkage sequences, the state saved at the
  // switch taken up again and the scratch pool given up.
  int finish() {
    linkages();
    restore_register_info(st, saved);
    free_register_info(st, saved);
    if (pool) jit_wmem_destroy(pool);
    open_cs_scope(st);
    return QUAD_GENERATED;
  }

  // The sequences after the dispatch code, then the patches.
  void linkages() {
    int lastTarget = -1;
    uint8_t* lastAddress = nullptr;
    for (size_t p = 0; p < targets.size(); ++p) {
      if (direct[p]) continue;
      if (p == 0 && !defaultLinked) continue;
      if (targets[p] == lastTarget) {
        linkage[p] = lastAddress;
        continue;
      }
      // A position aimed at the default takes the default's sequence.
      if (p > 0 && targets[p] == targets[0] && linkage[0]) {
        linkage[p] = linkage[0];
        continue;
      }
      linkage[p] = code_position(st);
      restore_register_info(st, saved);
      // The target is not generated next: it gets a record of its own.
      gen_bb_jump(st, JMP_UNCOND, targets[p], bbidx, -1, 0);
      lastTarget = targets[p];
      lastAddress = linkage[p];
    }
    if (!emitting()) return;
    for (int k = nJumps - 1; k >= 0; --k) {
      const LocalJump& j = jumps[k];
      uint8_t* dest = linkage[size_t(j.position)];
      if (!j.base) {
        const uint32_t address = uint32_t(uintptr_t(dest));
        JIT_CHECK(memcmp(j.place, &TARGET_PLACEHOLDER, 4) == 0);
        memcpy(j.place, &address, 4);
      } else if (j.width == 1) {
        const intptr_t disp = dest - j.base;
        JIT_CHECK(disp >= -128 && disp <= 127 && *j.place == uint8_t(TARGET_PLACEHOLDER));
        *j.place = uint8_t(disp);
      } else {
        const int32_t disp = int32_t(dest - j.base);
        JIT_CHECK(memcmp(j.place, &TARGET_PLACEHOLDER, 4) == 0);
        memcpy(j.place, &disp, 4);
      }
    }
  }
};

// A compare chain over (value, position) pairs, then the default. The
// jumps are near: the linkage sequences after the chain may lie further
// than a short jump reaches.
void compareChain(Switch& sw, int key, const std::vector<std::pair<int32_t, int>>& cases) {
  instgenattribute* st = sw.st;
  for (const auto& [value, position] : cases) {
    _gen_cmp_gr_i4(st, ireg_to_encoder(key), value);
    sw.caseJump(JMP_EQ, position);
  }
  sw.chainDefault();
}

// A compare tree over the pairs, by word index into the pair block (two
// words a pair): lo and hi index the key words of the first and last pair
// of the part. The middle pair splits it until fewer than 10 pairs lie
// below the middle; a leaf then tests its lower part, with the middle
// pair, and its upper part one pair at a time. Pair numbers count from 1.
void compareTree(Switch& sw, int key, const std::vector<int32_t>& keys, int lo, int hi) {
  instgenattribute* st = sw.st;
  const int mid = (lo + hi) / 4 * 2;
  jit_pass_code_printf(st, "lo: %d, hi: %d mid: %d [0]%d - %d, [1]%d - %d\n", lo, hi, mid, lo / 2 + 1, mid / 2 + 1,
                       mid / 2 + 2, hi / 2 + 1);
  _gen_cmp_gr_i4(st, ireg_to_encoder(key), keys[size_t(mid / 2)]);
  if ((mid - lo) / 2 < kLeafPairs) {
    const bool isShort = (mid - lo) / 2 + 1 <= kChainPairs;
    _gen_jmp(st, JMP_GT, TARGET_PLACEHOLDER, isShort ? JMP_SHORT : JMP_NEAR);
    uint8_t* const upper = st->cp - (isShort ? 1 : 4);
    uint8_t* const upperBase = st->cp;
    // The default's jump of a part the short jg spans has a known length:
    // to the default's linkage sequence unless the switch alone enters
    // the default (a straight jump to another block may carry its
    // register adaptation).
    auto part = [&](int first, int last, bool spanned) {
      for (int i = first; i <= last; ++i) {
        _gen_cmp_gr_i4(st, ireg_to_encoder(key), keys[size_t(i - 1)]);
        sw.caseJump(JMP_EQ, i);
      }
      if (spanned && !sw.direct[0])
        sw.jumpTo(JMP_UNCOND, 0, false);
      else
        sw.defaultJump(-1, 0);
    };
    part(lo / 2 + 1, mid / 2 + 1, isShort);
    if (sw.emitting()) {
      const int32_t disp = int32_t(st->cp - upperBase);
      if (isShort) {
        JIT_CHECK(disp < 128);
        *upper = uint8_t(disp);
      } else {
        memcpy(upper, &disp, 4);
      }
    }
    part(mid / 2 + 2, hi / 2 + 1, false);
    return;
  }
  _gen_jmp(st, JMP_GT, TARGET_PLACEHOLDER, JMP_NEAR);
  uint8_t* const upper = st->cp - 4;
  uint8_t* const upperBase = st->cp;
  compareTree(sw, key, keys, lo, mid);
  if (sw.emitting()) {
    const int32_t disp = int32_t(st->cp - upperBase);
    memcpy(upper, &disp, 4);
  }
  compareTree(sw, key, keys, mid + 2, hi);
}

// A jump table over the key values low..high, entry k the position of
// value low + k. scratch (never the key's register) takes the table's
// address; the entry is loaded through it with the key as the index. When
// every successor is reached straight the table goes to the data tables
// (kind by the switch, the blocks' addresses by the method's patch list),
// else it follows the indirect jump, 32-byte aligned.
void jumpTable(Switch& sw, codeattribute* quad, bool lookup, bool allDirect, int key, int scratch, int32_t low,
               int32_t high, const std::vector<int>& positions) {
  instgenattribute* st = sw.st;
  JIT_CHECK(scratch != key);
  if (low != 0) _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ireg_to_encoder(key), low, SZ_DWORD);
  _gen_cmp_gr_i4(st, ireg_to_encoder(key), int32_t(uint32_t(high) - uint32_t(low)));
  if (sw.direct[0]) {
    gen_switch_jmp(st, JMP_AB, sw.targets[0], sw.bbidx, -1, 0);
    restore_register_info(st, sw.saved);
  } else {
    link_switch_linkage_offset(st, sw.bbidx, sw.targets[0]);
    sw.jumpTo(JMP_AB, 0, false);
  }
  _gen_move_gr_i4(st, ireg_to_encoder(scratch), int32_t(TARGET_PLACEHOLDER));
  uint8_t* tableAddress = st->cp - 4;
  _gen_move_gr_mm(st, ireg_to_encoder(key), ireg_to_encoder(scratch), ireg_to_encoder(key), 4, 0);
  _gen_jmp_gr(st, ireg_to_encoder(key));
  uint8_t* const afterJump = st->cp;
  if (allDirect) {
    for (int p : positions) link_switch_table_target(st, sw.bbidx, sw.targets[size_t(p)]);
    if (sw.emitting()) record_placeholder(st, tableAddress, 4);
    const int entries = int(positions.size());
    add_datatable_entry(st, quad, tableAddress, lookup ? DATATABLE_LOOKUPSWITCH : DATATABLE_TABLESWITCH,
                        uint32_t(sw.bbidx), uint32_t(uintptr_t(afterJump)),
                        lookup ? (entries + 1) * 4 + 32 : (entries + 1) * 4);
    return;
  }
  align_code(st, 0, 32);
  if (sw.emitting()) {
    const uint32_t address = uint32_t(uintptr_t(st->cp));
    memcpy(tableAddress, &address, 4);
  }
  for (int p : positions) sw.tableEntry(p, afterJump);
}

// The search at run time: the key in ECX, the first pair in EAX and the
// last pair's index in EDX; the helper searches the pairs and jumps to the
// address table right behind the call (entry 0 the default, entry i pair
// i). It changes EAX and EDX and keeps the key in ECX.
void runtimeSearch(Switch& sw, oprnd* s1, const uint8_t* pairs, int n) {
  instgenattribute* st = sw.st;
  JIT_CHECK(!is_op_immediate(*s1));
  const int ecx = _set_rd_int_oprnd(st, *s1, 1u << IREG_ECX, 0, 0);
  JIT_CHECK(ecx == IREG_ECX);
  const int eax = _alloc_int_reg(st, 1u << IREG_EAX, 1u << IREG_ECX);
  const int edx = _alloc_int_reg(st, 1u << IREG_EDX, (1u << IREG_ECX) | (1u << IREG_EAX));
  JIT_CHECK(eax == IREG_EAX && edx == IREG_EDX);
  _gen_move_gr_i4(st, EAX, int32_t(uintptr_t(pairs)));
  _gen_move_gr_i4(st, EDX, n - 1);
  _free_int_reg(st, eax, 1, ALL_INT_REGS, 0);
  _free_int_reg(st, edx, 1, ALL_INT_REGS, 0);
  _free_int_reg(st, ecx, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  sw.saved = save_register_info(st);
  _gen_call_helper(st, kLookupSwitchHelper);
  uint8_t* const returnAddress = st->cp;
  for (int p = 0; p <= n; ++p) sw.tableEntry(p, returnAddress);
}

int gen_switch(instgenattribute* st, oprnd* s1, codeattribute** quad, bool lookup, int next) {
  const codeattribute* c = *quad;
  bbattribute* bb = st->BB_tbl[st->curr_bbidx];
  Switch sw{st, st->curr_bbidx, next, {}, {}};
  for (int i = 0; i < bb->n_fwd_entry; ++i) sw.targets.push_back(bb->fwd_entry[i]);

  std::vector<int32_t> keys;
  int32_t low = 0, high = -1;
  if (lookup) {
    const int n = int32_t(c->word[1]);
    const auto* block = reinterpret_cast<const uint8_t*>(uintptr_t(c->word[2]));
    for (int i = 0; i < n; ++i) keys.push_back(bc_read32(block + 8 + 8 * i));
    if (n > 0) {
      low = keys.front();
      high = keys.back();
    }
  } else {
    low = int32_t(c->word[1]);
    high = int32_t(c->word[2]);
    for (int64_t v = low; v <= high; ++v) keys.push_back(int32_t(v));
  }
  JIT_CHECK(int(keys.size()) + 1 == bb->n_fwd_entry);
  const int64_t range = int64_t(high) - int64_t(low) + 1;
  const int n = int(keys.size());
  const bool dense = switch_keys_dense(n, range);
  bool allSwitchEntries = true;
  for (int t : sw.targets) {
    sw.direct.push_back(is_switch_entry_target(st, sw.bbidx, t));
    allSwitchEntries = allSwitchEntries && sw.direct.back();
  }
  if (lookup && !allSwitchEntries)
    jit_pass_gen_printf(st, "Ratio of lookupswitch number[%d]/(high-low+1)[%d]: %d%%\n", n, int(range),
                        range > 0 ? int(int64_t(n) * 100 / range) : 0);
  const bool chain = lookup ? n <= kChainPairs : n <= kChainCases;
  const bool table = !chain && dense;
  const bool search = lookup && !chain && !dense && n >= kSearchPairs;
  // A successor reached through a linkage sequence needs the switch's
  // pool. Records: a jump per pair and per leaf of a tree, an entry per key
  // value of a table and its default jump.
  if (!allSwitchEntries) {
    const int records = table ? int(range) + 2 : 2 * n + 2;
    if (!sw.makePool(lookup ? "gen_lookupswitch" : "gen_tableswitch", records)) return QUAD_FAILED;
  }
  close_cs_scope(st);
  if (search) {
    runtimeSearch(sw, s1, reinterpret_cast<const uint8_t*>(uintptr_t(c->word[2])) + 8, n);
    return sw.finish();
  }

  const int key = table ? get_wt_int_oprnd(st, *s1, 0, 1) : _get_rd_int_oprnd(st, *s1, 0, -1);
  // The table's address needs a register besides the key's, taken while
  // the key still holds its register (a vacant key register would be
  // handed out again) and before the state the linkages restore is saved:
  // what that register held, spilled or dropped, must not be taken for
  // still there at the successors.
  int scratch = -1;
  if (table) {
    scratch = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << key), 1u << key);
    _free_int_reg(st, scratch, 0, 0, 1);
  }
  _free_int_reg(st, key, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  sw.saved = save_register_info(st);
  if (chain) {
    std::vector<std::pair<int32_t, int>> cases;
    for (int i = 0; i < n; ++i) cases.push_back({keys[size_t(i)], i + 1});
    compareChain(sw, key, cases);
  } else if (table) {
    std::vector<int> positions;
    size_t next = 0;
    for (int64_t v = low; v <= high; ++v) {
      if (next < keys.size() && keys[next] == v)
        positions.push_back(int(++next));
      else
        positions.push_back(0);
    }
    jumpTable(sw, *quad, lookup, allSwitchEntries, key, scratch, low, high, positions);
  } else {
    compareTree(sw, key, keys, 0, 2 * n - 2);
  }
  return sw.finish();
}

}  // namespace

int gen_tableswitch(instgenattribute* st, oprnd* s1, codeattribute** quadruple, int next_dfs) {
  return gen_switch(st, s1, quadruple, false, next_dfs);
}

int gen_lookupswitch(instgenattribute* st, oprnd* s1, codeattribute** quadruple, int next_dfs) {
  return gen_switch(st, s1, quadruple, true, next_dfs);
}

// ---------------------------------------------------------------- constant tables

void gen_ldctable(instgenattribute* st, int type, oprnd* t, oprnd*, oprnd* index, codeattribute** quad) {
  if (is_op_vacant(*t)) return;
  // Only int tables are made (the switch transformation's constants).
  JIT_CHECK(uint32_t(type) == LDCTABLE_INT);
  const int idx = _get_rd_int_oprnd(st, *index, 0, -1);
  const int scratch = _alloc_int_reg(st, ALL_INT_REGS & ~(1u << idx), 1u << idx);
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  gen_set_gr_i4(st, ireg_to_encoder(scratch), int32_t(TARGET_PLACEHOLDER));
  uint8_t* const patch = st->cp - 4;
  if (st->pass != 1) record_placeholder(st, patch, 4);
  const int dst = _get_rd_int_oprnd(st, *t, 1, -1);
  if (t->op_dunit) propagate_reg_web(st, dst, t->op_dunit, st->curr_bbidx);
  _gen_move_gr_mm(st, ireg_to_encoder(dst), ireg_to_encoder(scratch), ireg_to_encoder(idx), 4, 0);
  if (idx != dst) _free_int_reg(st, idx, 0, 0, 1);
  invalidate_lastuse_reg(st, *index);
  _assoc_int_oprnd(st, *t, dst, 0, 0);
  _free_int_reg(st, dst, 0, 0, 1);
  _free_int_reg(st, scratch, 0, 0, 1);
  add_datatable_entry(st, *quad, patch, DATATABLE_LDCTABLE, uint32_t(st->curr_bbidx), 0xFFFFFFFFu,
                      4 * int32_t((*quad)->word[3]));
  enter_cs_scope_after_barrier(st, reopen);
}

}  // namespace torvane
