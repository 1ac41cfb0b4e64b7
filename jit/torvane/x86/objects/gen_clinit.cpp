// Class-initialisation sites and their stubs. A site is a call of its stub
// and one padding byte. The stub saves EAX and ECX, hands the run time's
// class-initialisation gate the class in EAX and an empty x87 map in ECX;
// the gate runs the static initializer unless the class is initialised
// already, rewrites the site into a six-byte no-op and returns behind it.
#include "jit/torvane/x86/objects/gen_clinit.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/objects/gen_objects.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstring>

namespace torvane {
namespace {

constexpr int kClinitHelper = 153;
constexpr int kSiteLength = 6;
constexpr int kStubReserve = 20;

struct clinit_site {
  clinit_site* next;
  uint8_t* call_end;  // the code right after the site's call
  const jvm::ClassClass* cls;
  int16_t sp_offset;
};

clinit_site*& sitesOf(instgenattribute* st) { return reinterpret_cast<clinit_site*&>(st->md->clinit_sites); }

}  // namespace

void gen_clsinitialize(instgenattribute* st, jvm::ClassClass* cls) {
  JIT_CHECK((cls->flags & jvm::CCF_Loaded) && (cls->flags & jvm::CCF_Linked));
  // One site per class and block: a later one in the same block would find
  // the class initialised.
  instgenattribute_md* md = st->md;
  if (md->clinit_done_bb != st->curr_bbidx || md->clinit_done_pass != st->pass) {
    md->clinit_done_bb = st->curr_bbidx;
    md->clinit_done_pass = st->pass;
    md->clinit_done_last = -1;
  }
  for (int i = 0; i <= md->clinit_done_last; ++i) {
    if (md->clinit_done[i] != cls) continue;
    jit_pass_code_printf(st, "static initializer call for 0x%x is already generated.\n", unsigned(uintptr_t(cls)));
    return;
  }
  if (md->clinit_done_last + 1 < 8) md->clinit_done[++md->clinit_done_last] = cls;
  const bool reopen = is_CS_scope(st);
  if (reopen) close_cs_scope(st);
  // The gate rewrites the site's first two bytes with one store, which
  // another processor sees whole only within one cache line.
  if (gStart.processors > 1) avoid_cache_line_cross(st, 0, 2);
  // The call's displacement is a placeholder until the stub is laid out.
  _gen_call_abs(st, TARGET_PLACEHOLDER);
  uint8_t* const callEnd = st->cp;
  _gen_padding(st, kSiteLength - 5);
  if (st->pass == 1) {
    ++st->md->clinit_count;
  } else {
    auto* site = static_cast<clinit_site*>(wmem_alloc(st->minfo->wsid, sizeof(clinit_site)));
    // The stub runs with the site call's return address on the stack.
    *site = {nullptr, callEnd, cls, int16_t(st->md->current_sp_offset - 4)};
    // Kept in the order of the sites.
    clinit_site** tail = &sitesOf(st);
    while (*tail) tail = &(*tail)->next;
    *tail = site;
  }
  if (reopen) open_cs_scope(st);
}

void gen_clinit_stubs(instgenattribute* st) {
  gen_field_site_stubs(st);
  if (st->pass == 1) {
    st->code_size += uint32_t(kStubReserve * st->md->clinit_count);
    st->md->clinit_count = 0;
    return;
  }
  for (clinit_site* s = sitesOf(st); s; s = s->next) {
    const int32_t disp = int32_t(code_position(st) - s->call_end);
    memcpy(s->call_end - 4, &disp, 4);
    if (st->md->current_sp_offset != s->sp_offset) {
      st->md->current_sp_offset = s->sp_offset;
      update_sp(st, s->sp_offset);
    }
    _gen_push_gr(st, EAX);
    _gen_push_gr(st, ECX);
    _gen_move_gr_i4(st, EAX, int32_t(uintptr_t(s->cls)));
    _gen_ARITHMETIC_gr_gr(st, ARITH_XOR, ECX, ECX, SZ_DWORD);
    _gen_call_helper(st, kClinitHelper);
    _gen_pop_gr(st, ECX);
    _gen_pop_gr(st, EAX);
    _gen_ret(st);
  }
  sitesOf(st) = nullptr;
}

}  // namespace torvane
