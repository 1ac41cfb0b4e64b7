// Patch sites of class hierarchy analysis. A call bound directly (or a
// callee inlined) on the analysis's word falls into its fast path; should a
// class loaded later override the callee, the first bytes of the fast path
// are overwritten with a jump to the general path. The sizing pass decides
// between a short and a near jump and reserves room; the emission pass pads a
// fast path shorter than the jump and writes, after the method body, one
// record per site holding the ready-made jump.
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/x86/branches/gen_branches.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/gen_state.h"

#include <cstdio>
#include <cstring>

namespace torvane {

namespace {

constexpr int MAX_LEN_OF_CODE_IF_METHOD_OVERRIDEN = 5;
constexpr uint32_t kGuardKindInterface = 5;
constexpr int kRecordBytes = 16;   // reserved per site in the sizing pass

struct cha_patch {
  cha_patch* next;
  methodblock* callee_mb;
  uint32_t site;         // sizing pass: code offset of the site
  int32_t block;         // the block ending in the patch point
  int32_t target_bb;     // the slow path
  int32_t next_bb;       // the fast path, laid out right after the site
  uint8_t* patch_address;
  uint32_t is_short;
  uint32_t is_interface;
};

// A site of pass 2 that is registered with the analysis once the code is
// installed (a class load before then is caught by the check made there).
struct cha_site_note {
  cha_site_note* next;
  methodblock* callee;
  uint8_t* address;
  uint8_t* pinfo;
  uint32_t is_interface;
};

cha_patch*& listHead(instgenattribute* st) { return *reinterpret_cast<cha_patch**>(&st->md->cha_list); }
cha_patch*& listCursor(instgenattribute* st) { return *reinterpret_cast<cha_patch**>(&st->md->cha_list_end); }

// Whether the analysis still backs a site's assumption.
bool assumptionHolds(instgenattribute* ctx, methodblock* callee, bool isInterface) {
  if (isInterface) {
    if (ctx) jit_pass_gen_printf(ctx, "gen_cha_patch: is_interface\n");
    int n = 0;
    methodblock* impl = nullptr;
    methodblock* bound = IsDirectBindIntf(ctx, callee, nullptr, &n, &impl);
    return n == 1 && impl && bound == impl;
  }
  if (ctx) jit_pass_gen_printf(ctx, "gen_cha_patch: is_virtual\n");
  return IsDirectBind(ctx, callee) == callee;
}

// Where the fast path of a site ends in pass 2: the start of the block laid
// out after it, or null when that cannot be told.
uint8_t* fastPathEnd(instgenattribute* st, int fast) {
  const methodinformation* minfo = st->minfo;
  for (int i = 0; i + 1 < minfo->n_dfs_list; ++i)
    if (minfo->dfs_list[i] == fast) {
      const int after = minfo->dfs_list[i + 1];
      return after < minfo->n_bb - 1 ? st->bb_addr[after] : nullptr;
    }
  return nullptr;
}

}  // namespace

void cha_patch_init(instgenattribute* st) {
  instgenattribute_md* md = st->md;
  if (st->pass == 1) {
    if (md->cha_pool) jit_wmem_destroy(md->cha_pool);
    md->cha_pool = nullptr;
    md->cha_list = md->cha_list_end = nullptr;
    md->cha_sites = nullptr;
    return;
  }
  listCursor(st) = listHead(st);
  md->cha_sites = nullptr;
}

void cha_patch_free(instgenattribute_md* md) {
  if (md->cha_pool) jit_wmem_destroy(md->cha_pool);
  md->cha_pool = nullptr;
  md->cha_list = md->cha_list_end = nullptr;
}

int register_cha_patch(instgenattribute* st, codeattribute** quadruple, uint8_t* at, int bbidx, int target_bb,
                       int next_dfs) {
  const codeattribute* c = *quadruple;
  auto* callee = reinterpret_cast<methodblock*>(uintptr_t(c->word[2]));
  instgenattribute_md* md = st->md;
  if (st->pass == 1) {
    if (!md->cha_pool && !(md->cha_pool = jit_wmem_create(0, 0))) return -1;
    auto* p = static_cast<cha_patch*>(wmem_alloc(md->cha_pool, sizeof(cha_patch)));
    if (!p) return -1;
    memset(p, 0, sizeof *p);
    p->callee_mb = callee;
    p->site = st->code_size;
    p->block = bbidx;
    p->target_bb = target_bb;
    p->next_bb = next_dfs;
    p->is_interface = ((c->operand >> 4) & 0xF) == kGuardKindInterface;
    if (listCursor(st))
      listCursor(st)->next = p;
    else
      listHead(st) = p;
    listCursor(st) = p;
    // Room for the largest padding of the emission pass, counted in the
    // method's size only: the block's own count is what a patch point in
    // front of it measures its fast path by.
    st->code_size += MAX_LEN_OF_CODE_IF_METHOD_OVERRIDEN;
    return 0;
  }
  cha_patch* p = listCursor(st);
  JIT_CHECK(p != nullptr);
  const int space = st->est_code_size ? st->est_code_size[p->next_bb] : 0;
  const int rest = space - (p->is_short ? 2 : 5);
  jit_pass_gen_printf(st, "register_cha_patch: patch_space=%d, rest=%d\n", space, rest);
  JIT_CHECK(p->callee_mb == callee);
  JIT_CHECK(p->next_bb == next_dfs);
  JIT_CHECK(st->BB_tbl[p->next_bb]->attr2 & BBATTR2_CHA_PATCH);
  p->patch_address = at;
  if (rest < 0) {
    jit_pass_gen_printf(st, "register_cha_patch: short of patch space; pad %d bytes\n", -rest);
    _gen_padding(st, -rest);
  }
  jit_pass_gen_printf(st, "register_cha_patch: patched addr=%x\n", unsigned(uintptr_t(p->patch_address)));
  listCursor(st) = p->next;
  return 0;
}

int gen_cha_patch(instgenattribute* st, uint8_t* base) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const bool locked = !(compileOptWord(2) & 0x1);
  if (locked) cha_lock_enter();
  const int n_bb = st->minfo->n_bb;
  int failed = 0;
  for (cha_patch* p = listHead(st); p && !failed; p = p->next) {
    const bool viaLink = st->bb_addr[n_bb + p->block] != nullptr;
    const int real = viaLink ? n_bb + p->block : p->target_bb;
    jit_pass_gen_printf(st, "gen_cha_patch: real_target_bb=%d\n", real);
    if (st->pass == 1) {
      const int32_t position = int32_t(viaLink ? st->BB_tbl[p->block]->pass1_link : st->BB_tbl[p->target_bb]->pass1_start);
      const int32_t dist = position - int32_t(p->site) - 2;
      jit_pass_gen_printf(st, "gen_cha_patch: offs_to_target=%d, short_dist=%d\n", position, dist);
      p->is_short = dist >= -128 && dist <= 127;
      jit_pass_gen_printf(st, p->is_short ? "gen_cha_patch(1st pass): short jmp\n" : "gen_cha_patch(1st pass): long jmp\n");
      _gen_padding(st, kRecordBytes);
      continue;
    }
    JIT_CHECK(base != nullptr);
    uint8_t* target = st->bb_addr[real];
    const int len = p->is_short ? 2 : 5;
    const int32_t dist = int32_t(target - (p->patch_address + len));
    jit_pass_gen_printf(st, "gen_cha_patch: target=%x, branch=%x, dist=%d\n", unsigned(uintptr_t(target)),
                        unsigned(uintptr_t(p->patch_address)), dist);
    // A fast path that came out shorter than the jump in this pass would
    // have code behind it overwritten: such a compile is given up.
    if (uint8_t* end = fastPathEnd(st, p->next_bb); end && end - p->patch_address < len) {
      jit_pass_gen_printf(st, "gen_cha_patch: fast path of %d bytes is shorter than the patch\n",
                          int(end - p->patch_address));
      failed = 1;
      break;
    }
    uint8_t* record = code_position(st);
    JIT_CHECK(len <= MAX_LEN_OF_CODE_IF_METHOD_OVERRIDEN);
    _gen_data_i4(st, uint32_t(uintptr_t(p->callee_mb)));
    _gen_data_i1(st, uint32_t(len));
    if (p->is_short) {
      JIT_CHECK(dist >= -128 && dist <= 127);
      _gen_data_i1(st, 0xEB);
      _gen_data_i1(st, uint32_t(uint8_t(int8_t(dist))));
    } else {
      _gen_data_i1(st, 0xE9);
      _gen_data_i4(st, uint32_t(dist));
    }
    _gen_padding(st, kChaSavedBytesAt - len);
    if (!assumptionHolds(st, p->callee_mb, p->is_interface)) {
      cha_apply_patch(p->patch_address, record);
      continue;
    }
    auto* note = static_cast<cha_site_note*>(wmem_alloc(st->minfo->wsid, sizeof(cha_site_note)));
    if (!note) {
      failed = 1;
      break;
    }
    *note = cha_site_note{static_cast<cha_site_note*>(st->md->cha_sites), p->callee_mb, p->patch_address, record,
                          p->is_interface};
    st->md->cha_sites = note;
  }
  if (locked) cha_lock_leave();
  enter_cs_scope_after_barrier(st, reopen);
  return failed ? -1 : 0;
}

namespace {
thread_local void* tHandedOver = nullptr;
}  // namespace

void cha_hand_over_sites(void* sites) { tHandedOver = sites; }
void* cha_take_sites() {
  void* sites = tHandedOver;
  tHandedOver = nullptr;
  return sites;
}

void cha_confirm_sites(void* sites, methodblock* owner, void* codeStart) {
  if (!sites) return;
  cha_lock_enter();
  for (auto* n = static_cast<cha_site_note*>(sites); n; n = n->next) {
    if (assumptionHolds(nullptr, n->callee, n->is_interface))
      cha_record_patch_site(nullptr, n->callee, n->address, n->pinfo, owner, codeStart);
    else
      cha_apply_patch(n->address, n->pinfo);
  }
  cha_lock_leave();
}

}  // namespace torvane
