// A block's default register record, with its local map and stack map:
// which locals of the block's loop or tile are held in registers at block
// entry (integer locals in EDI downwards or EAX upwards, floating-point
// locals and a valid loop's constants on the x87 stack, the first chosen
// at the top), and an operand stack that no register holds; a block not
// yet generated has its record lined up with the live registers.
#include "jit/torvane/x86/registers/reg_manager.h"

#include "jit/torvane/backend/stack_regs.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"

namespace torvane {
namespace {

constexpr int32_t kNoThreshold = 0x7fffffff;
constexpr uint32_t kIntLocalTypes = LREG_INT_TYPE | LREG_REF_TYPE | LREG_LONG1_TYPE | LREG_LONG2_TYPE;
constexpr uint32_t kFpLocalTypes = LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE;
constexpr uint32_t BBATTR_IN_TRY_REGION = 0x20000;
constexpr uint32_t BBATTR2_NO_DIRTY_LOCALS = 0x400;
constexpr uint32_t LOOP_OR_TILE_WRITE_THRU = MARK_FROM_FLAG_20000;
constexpr uint32_t TILE_NO_FP_LOCALS = MARK_FROM_ATTR2_20;
// The held bits a register gets, and the bits from `in_use` up that an
// unused slot has cleared.
constexpr reg_flags kHeld = RF_USED | RF_IN_USE | RF_VALID;
constexpr reg_flags kAfterUsed = ~RF_USED & 0x3FF;

// The block's live-local set as the local map reads it: none, one word
// (a loop's innermost live set) or the block's own set.
struct LiveSet {
  const uint64_t* words = nullptr;
  int nwords = 0;
  bool contains(int local) const {
    if (local < 0 || local / 64 >= nwords) return false;
    return is_local_in_live_set(words, local);
  }
};

const tileinformation* tileOf(const instgenattribute* st, const bbattribute* bb) { return tile_of_bb(st, bb); }

void setEntry(oprnd& e, char kind, char type, int32_t offset) { e = oprnd{kind, type, 0, offset, nullptr}; }

// The slot's entry and status, current and initial alike.
void assignFp(register_info* r, int slot, char kind, char type, int32_t offset, reg_flags flags) {
  setEntry(r->curr_fp_reg[slot], kind, type, offset);
  r->init_fp_reg[slot] = r->curr_fp_reg[slot];
  set_reg_info_fp_reg_flags(r, slot, flags);
  set_reg_info_init_fp_reg_flags(r, slot, flags);
}

void traceTrying(instgenattribute* st, const char* file, int reg, int i, uint32_t attrib, uint32_t bbAttrib, int local,
                 int count) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "    trying %s[%2d] : i=%d, attrib=%08x, BBattrib=%08x, index=%d, count=0x%x\n", file, reg,
                         i, attrib, bbAttrib, local, unsigned(count));
}

// Integer locals from the first register on; answers how many were given
// a register.
int mapIntLocals(instgenattribute* st, int bbidx, register_info* r, int32_t threshold) {
  const bbattribute* bb = st->BB_tbl[bbidx];
  const bool downwards = st->minfo->n_invoke != 0;
  const int budget = r->n_int_cache_reg < NUMBER_OF_INT_REG ? r->n_int_cache_reg : NUMBER_OF_INT_REG;
  int reg = downwards ? IREG_EDI : IREG_EAX;
  int assigned = 0;
  for (int i = 0; r->int_local_tbl && i < r->n_int_local; ++i) {
    if (downwards ? reg < NUMBER_OF_INT_REG - budget : reg >= budget) break;
    const lvar_entry& e = r->int_local_tbl[i];
    if (e.cnt < threshold) break;
    if (e.attrib & LREG_NOT_CACHED) continue;
    traceTrying(st, "ireg", reg, i, e.attrib, bb_local_attrib(st, bbidx, e.idx), e.idx, e.cnt);
    if (!(e.attrib & kIntLocalTypes)) continue;
    JIT_CHECK(reg_idx_ok(reg));
    setEntry(r->curr_int_reg[reg], OP_LOCAL, DATA_INT, e.idx);
    r->init_int_reg[reg] = r->curr_int_reg[reg];
    reg_flags flags = kHeld;
    if (bb->n_bwd_entry == 1) flags |= RF_LAZY;
    if ((e.attrib & LREG_READ) && !(e.attrib & LREG_WRITTEN)) flags |= RF_REMAT;
    if (!(bb->attr2 & BBATTR2_NO_DIRTY_LOCALS) && !(flags & RF_REMAT) && bb->n_bwd_entry != 1 &&
        !(bb->attr & BBATTR_IN_TRY_REGION))
      flags |= RF_DIRTY;
    set_reg_info_int_reg_flags(r, reg, flags);
    set_reg_info_init_int_reg_flags(r, reg, flags);
    ++assigned;
    reg += downwards ? -1 : 1;
  }
  return assigned;
}

// Marks the floating-point entries that cannot be cached: a float that is
// also a double half, a double with both halves in one entry, and a first
// half whose second half is missing or mixed (then both halves).
bool markUncachable(register_info* r, int i) {
  lvar_entry& e = r->fp_local_tbl[i];
  const uint32_t a = e.attrib;
  if ((a & LREG_FLOAT_TYPE) && (a & (LREG_DOUBLE1_TYPE | LREG_DOUBLE2_TYPE))) e.attrib |= LREG_NOT_CACHED;
  if ((a & LREG_DOUBLE1_TYPE) && (a & LREG_DOUBLE2_TYPE)) e.attrib |= LREG_NOT_CACHED;
  if (a & LREG_DOUBLE1_TYPE) {
    const int j = i + 1 < r->n_fp_local ? reg_info_fp_local_tbl_index(r, e.idx + 1, 0) : -1;
    if (j < 0 || !(r->fp_local_tbl[j].attrib & LREG_DOUBLE2_TYPE)) {
      e.attrib |= LREG_NOT_CACHED;
    } else if (r->fp_local_tbl[j].attrib & (LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE)) {
      e.attrib |= LREG_NOT_CACHED;
      r->fp_local_tbl[j].attrib |= LREG_NOT_CACHED;
    }
  }
  return (e.attrib & LREG_NOT_CACHED) != 0;
}

struct FpContext {
  bool writeThruRegion;  // the loop or tile keeps written locals in their homes
  bool tileOutsideLoop;
  reg_flags dirty;       // RF_DIRTY, or 0 for a single-predecessor or try-region block
  int budget;
};

// Floating-point locals onto slots 0 up; answers the next free slot.
int mapFpLocals(instgenattribute* st, int bbidx, register_info* r, int32_t threshold, const LiveSet* live,
                const FpContext& c) {
  int frdx = 0;
  for (int i = 0; r->fp_local_tbl && i < r->n_fp_local && frdx < c.budget; ++i) {
    lvar_entry& e = r->fp_local_tbl[i];
    if (e.cnt < threshold) break;
    const bool skipped = (is_write_thru_local(st->minfo, e.idx) && (e.attrib & LREG_WRITTEN) && c.writeThruRegion) ||
                         (live && !live->contains(e.idx)) || markUncachable(r, i);
    if (!skipped) {
      traceTrying(st, "freg", frdx, i, e.attrib, bb_local_attrib(st, bbidx, e.idx), e.idx, e.cnt);
      const char type = (e.attrib & LREG_FLOAT_TYPE) ? DATA_FLOAT : (e.attrib & LREG_DOUBLE1_TYPE) ? DATA_DOUBLE : 0;
      if (type == DATA_DOUBLE) {
        const int partner = reg_info_fp_local_tbl_index(r, e.idx + 1, 0);
        JIT_CHECK(partner < 0 || (r->fp_local_tbl[partner].attrib & LREG_DOUBLE2_TYPE));
        JIT_CHECK(partner < 0 || !(r->fp_local_tbl[partner].attrib & LREG_DOUBLE1_TYPE));
        if (partner == i + 1) ++i;
      }
      if (type) {
        JIT_CHECK(freg_idx_ok(frdx));
        reg_flags flags = kHeld | c.dirty;
        if ((e.attrib & LREG_READ) && !(e.attrib & LREG_WRITTEN)) flags |= RF_REMAT;
        assignFp(r, frdx, OP_LOCAL, type, e.idx, flags);
        ++frdx;
      }
    }
    if (c.tileOutsideLoop && frdx < NUMBER_OF_FP_WORK_REG) {
      r->init_fp_reg[frdx] = vacant_oprnd();
      set_reg_info_init_fp_reg_flags(r, frdx, get_reg_info_init_fp_reg_flags(r, frdx) & ~kAfterUsed);
    }
  }
  return frdx;
}

// A valid loop's floating-point constants onto the slots from frdx on.
int mapLoopConstants(instgenattribute* st, int bbidx, register_info* r, const loopinformation* loop, int frdx,
                     int budget) {
  if (reg_trace_on())
    jit_pass_code_printf(st, "    reg_info_N_FP_CACHE_REG=%d, frdx=%d, N_LOOP_CONST=%d\n", int(r->n_fp_cache_reg), frdx,
                         int(loop->n_const));
  dump_loop_const_tbl(st, st->minfo->channels[CH_CODE], bbidx);
  for (int j = 0; loop->const_tbl && j < loop->n_const && frdx < budget; ++j) {
    const const_entry& k = loop->const_tbl[j];
    JIT_CHECK(!(k.key_type & LREG_DOUBLE2_TYPE));
    if (k.use_count < 1) break;
    const int kind = const_entry_kind(k);
    if (!(k.key_type & kFpLocalTypes) || (k.key_type & LREG_NOT_CACHED)) continue;
    if (kind == MC_POS_LITERAL && (k.value == 0 || k.value == 1)) continue;
    // A negative literal (-0.0) is no raw immediate: its sign would be lost;
    // the operand generator reads it from a constant of its own.
    if (kind == MC_NEG_LITERAL) continue;
    if (reg_trace_on())
      jit_pass_code_printf(st, "    trying freg[%2d] : i=%d, attrib=%08x, value=%d, count=0x%x\n", frdx, j, k.key_type,
                           int32_t(k.value), unsigned(k.use_count));
    const char type = (k.key_type & LREG_FLOAT_TYPE) ? DATA_FLOAT : (k.key_type & LREG_DOUBLE1_TYPE) ? DATA_DOUBLE : 0;
    JIT_CHECK(type != 0);
    char otype = OP_RAWIMMEDIATE;
    int32_t value = int32_t(k.value);
    switch (kind) {
      case MC_POS_LITERAL: break;
      case MC_IdxLITERAL: otype = OP_MEMIMMEDIATE_X; break;
      case MC_GENCONST: otype = OP_MEMIMMEDIATE_Y; break;
      default: JIT_CHECK(0);
    }
    JIT_CHECK(freg_idx_ok(frdx));
    assignFp(r, frdx, otype, type, value, kHeld | RF_REMAT);
    ++frdx;
  }
  return frdx;
}

// The register budgets and local tables of a loop or tile: n registers
// plus the span of operand-stack indices the region uses (from below to).
struct RegionTables {
  lvar_entry* ints = nullptr;
  lvar_entry* fps = nullptr;
  int nInts = 0, nFps = 0;
  int intFrom = 0, intTo = 0, fpFrom = 0, fpTo = 0;
  bool fpFloorSix = false;
  bool noFp = false;
};

void attachTables(instgenattribute* st, register_info* r, const RegionTables& t) {
  const bool noStack = st->mb && st->mb->maxstack == 0;
  if (t.ints) {
    const int from = noStack ? 0 : t.intFrom, to = noStack ? 0 : t.intTo;
    r->n_int_cache_reg = from > to ? NUMBER_OF_INT_REG + (from - to) : NUMBER_OF_INT_REG;
    r->int_local_tbl = t.ints;
    r->n_int_local = t.nInts;
  }
  if (t.fps) {
    const int from = noStack ? 0 : t.fpFrom, to = noStack ? 0 : t.fpTo;
    const int floor = t.fpFloorSix ? 6 : 7;
    const int n = NUMBER_OF_FP_WORK_REG + (from - to);
    r->n_fp_cache_reg = t.noFp ? 0 : n > floor ? n : floor;
    r->fp_local_tbl = t.fps;
    r->n_fp_local = t.nFps;
  }
}

// A block that only its predecessor enters keeps the cached locals' lazy
// and dirty state the live registers have; cached locals the live state
// does not hold are clean and lazy.
void followLiveState(instgenattribute* st, int bbidx, register_info* r) {
  const bbattribute* bb = st->BB_tbl[bbidx];
  uint32_t matched = 0;
  for (int i = 0; i < NUMBER_OF_INT_REG; ++i) {
    const reg_flags f = get_curr_int_reg_flags(st, i);
    if (st->curr_int_reg[i].op_otype != OP_LOCAL || !(f & RF_VALID)) continue;
    const int j = reg_info_search_int_reg_of_oprnd(r, st->curr_int_reg[i], 0);
    if (j < 0) continue;
    reg_flags g = get_reg_info_int_reg_flags(r, j);
    if (!(f & RF_DIRTY))
      g &= ~RF_DIRTY;
    else if (!(bb->attr & BBATTR_IN_TRY_REGION))
      g |= RF_DIRTY;
    g = (g & ~RF_LAZY) | (f & RF_LAZY);
    set_reg_info_int_reg_flags(r, j, g);
    matched |= 1u << j;
  }
  for (int j = 0; j < NUMBER_OF_INT_REG; ++j) {
    const reg_flags g = get_reg_info_int_reg_flags(r, j);
    if (is_ireg_in_reg_bit(matched, j) || r->curr_int_reg[j].op_otype != OP_LOCAL || !(g & RF_VALID)) continue;
    if (bbidx == 1 && !(bb_local_attrib(st, bbidx, r->curr_int_reg[j].op_offset) & LREG_READ)) continue;
    set_reg_info_int_reg_flags(r, j, (g & ~RF_DIRTY) | RF_LAZY);
  }
}

}  // namespace

register_info* create_default_register_info(instgenattribute* st, int bbidx) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: create_default_register_info for bbidx=%d\n", bbidx);
  register_info* r = allocate_register_info(st);
  const bbattribute* bb = st->BB_tbl[bbidx];
  RegionTables t;
  if (within_valid_loop(bb) && st->loop_tbl && st->loop_tbl[bb->loop_id]) {
    const loopinformation* loop = st->loop_tbl[bb->loop_id];
    if (reg_trace_on())
      jit_pass_code_printf(st, "     loopid=%d, short_life_lvidx=%d\n", int(bb->loop_id), int(loop->short_life_lvar_bot));
    t = {loop->int_var_tbl, loop->fp_var_tbl, loop->n_int_var, loop->n_fp_var,
         loop->loop_min_int_stack, loop->loop_max_int_stack, loop->loop_min_fp_stack, loop->loop_max_fp_stack,
         (loop->attr & MARK_FROM_FLAG_1000) != 0, (loop->attr & MARK_FROM_ATTR2_20) != 0};
  } else if (const tileinformation* tile = tileOf(st, bb)) {
    if (reg_trace_on()) jit_pass_code_printf(st, "     tileid=%d\n", int(bb->tile_id));
    // Each table's bounds entry behind its locals: the highest index, then
    // the lowest.
    const int n = st->minfo->nlocals;
    t.ints = tile->int_var_tbl;
    t.fps = tile->fp_var_tbl;
    t.nInts = tile->n_int_var;
    t.nFps = tile->n_fp_var;
    if (t.ints) t.intTo = t.ints[n].idx, t.intFrom = int32_t(t.ints[n].attrib);
    if (t.fps) t.fpTo = t.fps[n].idx, t.fpFrom = int32_t(t.fps[n].attrib);
    t.fpFloorSix = (tile->attr & MARK_FROM_FLAG_1000) != 0;
  }
  attachTables(st, r, t);
  if (bbidx == 1)
    clear_register_info(st, r);
  else
    setup_local_map(st, bbidx, r);
  setup_stack_map(st, bbidx, r);
  if (!(bb->attr & BBATTR_GENERATED)) adjust_register_info(st, r, bbidx, 0, 0);
  if (bb->n_bwd_entry == 1 && r->int_local_tbl) followLiveState(st, bbidx, r);
  if (!Is_no_livevar_minfo(st->minfo)) reg_info_entry_invalidate_dead_cache_regs(st, r, bbidx, 0);
  return r;
}

void setup_local_map(instgenattribute* st, int bbidx, register_info* r) {
  JIT_CHECK(r->hw_fp_stack_top == 0);
  JIT_CHECK(r->hw_fp_stack_bottom == 0);
  const bbattribute* bb = st->BB_tbl[bbidx];
  const methodinformation* minfo = st->minfo;
  const bool validLoop = within_valid_loop(bb);
  const loopinformation* loop = validLoop && st->loop_tbl ? st->loop_tbl[bb->loop_id] : nullptr;
  const tileinformation* tile = tileOf(st, bb);
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: setup_local_map, bbidx=%d\n", bbidx);

  // 1. The live set that decides which floating-point locals are worth
  // loading.
  LiveSet live;
  const LiveSet* liveSet = nullptr;
  if (!Is_no_livevar_minfo(minfo)) {
    if (loop) {
      live = {&loop->live_locals, 1};
      liveSet = &live;
      if (reg_trace_on()) {
        jit_pass_code_printf(st, "innermost_live=");
        const int nbits = minfo->nlocals + 3;
        dump_bitset64(st, minfo->channels[CH_CODE], &loop->live_locals, nbits < 64 ? nbits : 64);
      }
    } else if (tile && bb->entry_live_locals) {
      live = {bb->entry_live_locals, (minfo->nlocals + 63) / 64};
      liveSet = &live;
    }
  }
  dump_reg_info_locals(st, minfo->channels[CH_CODE], r);

  // 2. Weights a local needs to be cached.
  const bool inLoop = (bb->attr & BBATTR_WITHIN_LOOP) != 0;
  const int32_t intThreshold = inLoop ? 1 : tile ? 2 : kNoThreshold;
  const int32_t fpThreshold = validLoop ? 1 : tile ? ((tile->attr & TILE_NO_FP_LOCALS) ? kNoThreshold : 3) : kNoThreshold;

  // 3. Integer locals, then floating-point locals and a valid loop's
  // constants; the x87 slots are reversed so that the first chosen is the
  // top of the stack.
  const int nInt = mapIntLocals(st, bbidx, r, intThreshold);
  FpContext c{};
  c.writeThruRegion = (loop && (loop->attr & LOOP_OR_TILE_WRITE_THRU)) || (tile && (tile->attr & LOOP_OR_TILE_WRITE_THRU));
  c.tileOutsideLoop = tile && !validLoop;
  c.dirty = (bb->n_bwd_entry == 1 || (bb->attr & BBATTR_IN_TRY_REGION)) ? reg_flags(0) : reg_flags(RF_DIRTY);
  c.budget = r->n_fp_cache_reg < NUMBER_OF_FP_WORK_REG ? r->n_fp_cache_reg : NUMBER_OF_FP_WORK_REG;
  if (st->fp_locals_in_frame) c.budget = 0;
  int frdx = mapFpLocals(st, bbidx, r, fpThreshold, liveSet, c);
  if (loop) frdx = mapLoopConstants(st, bbidx, r, loop, frdx, c.budget);
  for (int k = 0; k < frdx / 2; ++k) swap_reg_info_freg_entries(r, k, frdx - 1 - k, 1);

  r->n_int_cache_reg = nInt;
  r->n_fp_cache_reg = frdx;
  r->hw_fp_stack_top = frdx;
  dump_reg_info_int_registers(st, minfo->channels[CH_CODE], r);
  dump_reg_info_fp_registers(st, minfo->channels[CH_CODE], r);
}

void create_stack_map(instgenattribute* st, int bbidx, register_info* r) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: create_stack_map, bbidx=%d\n", bbidx);
  r->fp_stack_top = 0;
  r->int_stack_top = 0;
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: create_stack_map end\n");
}

void setup_stack_map(instgenattribute* st, int bbidx, register_info* r) {
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: setup_stack_map, bbidx=%d\n", bbidx);
  create_stack_map(st, bbidx, r);
  if (reg_trace_on()) jit_pass_code_printf(st, "REG: setup_stack_map end\n");
}

}  // namespace torvane
