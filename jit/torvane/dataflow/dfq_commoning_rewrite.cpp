// The commoning's transformation walk, its command list and the rewriter
// that carries the commands out, and the exclude table of the expressions
// earlier runs commoned (see dfq_commoning_records.h).
#include "jit/torvane/dataflow/dfq_commoning.h"
#include "jit/torvane/dataflow/dfq_commoning_records.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfa_scratch.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/quadruples/opc_tables.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/vmapi/jvmrecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace torvane {
namespace {

constexpr uint64_t ALL = ~uint64_t(0);
constexpr int32_t AT_START = -1;
constexpr int32_t AT_END = 0x7fffffff;
constexpr uint16_t CLASS_INIT_KEEPS_HEAP = 0x4;
constexpr uint32_t CALL_ON_FRESH_OBJECT = 0x4000000;

enum : int16_t { COMM_REMOVEPUT = 0, COMM_USECACHE = 1, COMM_CACHE = 2, COMM_WRITECACHE = 3, COMM_DELETED = 4 };

struct command {
  int16_t bitnum;
  int16_t code;
  int32_t codeidx;
};

bool exceptionFree(const quadruple& q) { return (q.flags & QUAD_ALL_EXCEPTION_FREE) == QUAD_ALL_EXCEPTION_FREE; }
bool dumps(methodinformation* minfo) {
  return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_DFAO) && minfo->channels[CH_DEBUG] &&
         jit_thread_filter_passes();
}

class Transform : ExprSets {
 public:
  Transform(methodinformation* minfo, ginfo* g) : ExprSets(minfo, g), minfo_(minfo), g_(g) {}
  void run();

 private:
  // Sets and positions of the block being walked.
  int cacheLocal(int e);
  void add(int16_t code, int e, int32_t at);
  void kill(int e) {
    compPos_[e] = -1;
    *cached_ &= ~exprBit(e);
  }
  void flush(int e);
  void killFlush(uint64_t set) {
    for (int e = g_->n_exprtable - 1; e >= 0; --e)
      if (set & exprBit(e)) {
        kill(e);
        flush(e);
      }
  }
  void flushSet(uint64_t set) {
    for (int e = g_->n_exprtable - 1; e >= 0; --e)
      if (set & exprBit(e)) flush(e);
  }
  void killAll() {
    for (int e = 0; e < g_->n_exprtable; ++e) kill(e);
  }
  void access(int e, bool store, int32_t at);
  void quad(int i);
  void endOfBlock();
  void sortCommands();
  void dumpCommands();
  void execute();
  // The rewriter's shapes.
  unit cacheUnit(int e);
  void oneSource(quadruple& q);
  void moveInto(codeattribute* c, int e, const unit& value);
  void useCache(codeattribute* c, int e);
  codeattribute* recompute(int e);
  codeattribute* writeBack(int e);
  codeattribute* fresh(const codeattribute& from);
  const unit* storedValue(const codeattribute* c) const;
  // The storage the next fresh quadruple takes before new memory: a
  // removed quadruple or one from the method's free list, or none.
  codeattribute* reuse_ = nullptr;

  methodinformation* minfo_;
  ginfo* g_;
  int block_ = 0;
  bbattribute* bb_ = nullptr;
  uint64_t* cached_ = nullptr;
  uint64_t* owed_ = nullptr;
  // Write-backs owed at the block's exit: they fall due at the block's own
  // store of the expression, never before it.
  uint64_t owedAtExit_ = 0;
  uint64_t* pending_ = nullptr;
  uint64_t opt_ = 0, kill_ = 0;
  int32_t compPos_[64] = {};
  int32_t putPos_[64] = {};
  std::vector<command> commands_;
  bool usesOnly_ = true;
};

int Transform::cacheLocal(int e) {
  expr_entry& x = g_->exprtable[e];
  if (x.cache_lvar < 0) {
    x.cache_lvar = minfo_->nlocals + g_->n_cache_lvar;
    g_->n_cache_lvar += (x.attr & EATTR_2WORD) ? 2 : 1;
  }
  return x.cache_lvar;
}

void Transform::add(int16_t code, int e, int32_t at) {
  // Every command names a cache local: the rewriter reads it.
  cacheLocal(e);
  if (!commands_.empty()) {
    const command& last = commands_.back();
    if (last.codeidx == at && last.code == code && last.bitnum == e) return;
  }
  commands_.push_back({int16_t(e), code, at});
  if (code != COMM_USECACHE) usesOnly_ = false;
}

void Transform::flush(int e) {
  if (*owed_ & exprBit(e)) {
    *owed_ &= ~exprBit(e);
    if (putPos_[e] >= 0) {
      add(COMM_REMOVEPUT, e, putPos_[e]);
      add(COMM_WRITECACHE, e, putPos_[e]);
    } else {
      add(COMM_WRITECACHE, e, AT_START);
    }
  }
  *pending_ &= ~exprBit(e);
  putPos_[e] = -1;
}

void Transform::access(int e, bool store, int32_t at) {
  const uint64_t bit = exprBit(e);
  const bool killed = (kill_ & bit) != 0, cached = (*cached_ & bit) != 0, placed = (opt_ & bit) != 0;
  if (!store) {
    if (cached) {
      if (compPos_[e] >= 0) {
        add(COMM_CACHE, e, compPos_[e]);
        compPos_[e] = -1;
      }
      add(COMM_USECACHE, e, at);
    } else if (!killed && placed) {
      add(COMM_CACHE, e, at);
    } else {
      compPos_[e] = at;
    }
    *cached_ |= bit;
    return;
  }
  if (killed) compPos_[e] = at;
  int32_t p = putPos_[e];
  if (*pending_ & bit) {
    if (p == -2) p = at;
    if (p >= 0) add(COMM_REMOVEPUT, e, p);
  } else if (p >= 0) {
    add(COMM_REMOVEPUT, e, p);
    *owed_ |= bit;
  }
  *owed_ |= owedAtExit_ & bit;
  putPos_[e] = at;
  if (!killed) {
    if (p < 0 && (cached || placed)) {
      add(COMM_CACHE, e, at);
      compPos_[e] = -1;
    } else if (p < 0) {
      compPos_[e] = at;
    } else if (placed) {
      add(COMM_CACHE, e, at);
      compPos_[e] = -1;
    }
  }
  *cached_ |= bit;
  putPos_[e] = at;
}

void Transform::quad(int i) {
  codeattribute* c = bb_->code[i];
  const quadruple& q = c->q;
  const uint32_t opc = Get_OPC(c->op);
  const bool inTry = (bb_->attr & BBATTR_IN_TRY) != 0;
  if (opc == OPC_JSR) {
    killAll();
    flushSet(ALL);
  } else if (!exceptionFree(q)) {
    if (inTry) killAll();
    flushSet(ALL);
  }
  expr_entry key;
  bool record = false;
  const bool keyed = expr_key_of(minfo_, block_, i, &key, &record, false) && key.attr != EATTR_FULLBIT;
  const int e = keyed ? search_exprtable(g_, &key) : -1;
  const uint64_t self = e >= 0 ? exprBit(e) : 0;
  switch (opc) {
    case OPC_IOP2: case OPC_LOP2: case OPC_FOP2: case OPC_DOP2: case OPC_METHODBLOCKLOAD:
      if (e >= 0 && !(c->q.flags & QUAD_REMOVED)) access(e, false, i);
      break;
    case OPC_I2L: case OPC_F2L: case OPC_D2L: case OPC_I2F: case OPC_L2F: case OPC_D2F: case OPC_I2D:
    case OPC_L2D: case OPC_F2D: case OPC_L2I: case OPC_F2I: case OPC_D2I: case OPC_BASELOAD:
    case OPC_METHODTABLELOAD:
      if (unitClass(q.first) != MC_LOCAL) break;
      if (!exceptionFree(q)) killFlush(readersOf(q.first.data));
      if (e >= 0) access(e, false, i);
      break;
    case OPC_IALOAD: case OPC_LALOAD: case OPC_FALOAD: case OPC_DALOAD: case OPC_AALOAD:
    case OPC_TARGETTYPELOAD: {
      if (c->q.flags & QUAD_REMOVED) break;
      // Flushed also when the load has no key: it reads memory all the same.
      const array_class of = array_load_class(c->op);
      flushSet(arrayAliases(of.type, of.sub) & ~self);
      if (e >= 0) access(e, false, i);
      break;
    }
    case OPC_IASTORE: case OPC_LASTORE: case OPC_FASTORE: case OPC_DASTORE: case OPC_AASTORE: {
      if (!keyed) {
        killFlush(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_ARRAY));
        break;
      }
      uint64_t aliases = arrayAliases(key.expr_opc_type, key.opc2) & ~self;
      if (key.attr & EATTR_SRC1_CONST)
        aliases &= ~where([&](const expr_entry& x) { return (x.attr & EATTR_SRC1_CONST) && x.src[1] != key.src[1]; });
      killFlush(aliases);
      if (e >= 0) access(e, true, i);
      break;
    }
    case OPC_EASTORE: case OPC_MEMCOPY:
      killFlush(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_ARRAY));
      break;
    case OPC_IGETFIELD: case OPC_LGETFIELD: case OPC_FGETFIELD: case OPC_DGETFIELD: case OPC_AGETFIELD:
    case OPC_IGETSTATIC: case OPC_LGETSTATIC: case OPC_FGETSTATIC: case OPC_DGETSTATIC: case OPC_AGETSTATIC:
      if (!keyed) break;
      if (e >= 0) access(e, false, i);
      flushSet(sameField(key) & ~self);
      break;
    case OPC_IPUTFIELD: case OPC_LPUTFIELD: case OPC_FPUTFIELD: case OPC_DPUTFIELD: case OPC_APUTFIELD:
    case OPC_IPUTSTATIC: case OPC_LPUTSTATIC: case OPC_FPUTSTATIC: case OPC_DPUTSTATIC: case OPC_APUTSTATIC:
      if (!keyed) {
        const int kind = opc >= OPC_IPUTSTATIC ? EXPR_KIND_STATIC : EXPR_KIND_FIELD;
        killFlush(ofKinds(kind, kind));
        break;
      }
      killFlush(sameField(key) & ~self);
      if (e >= 0) access(e, true, i);
      break;
    case OPC_NULLCHECK:
      if (unitClass(q.first) == MC_LOCAL) killFlush(readersOf(q.first.data));
      break;
    case OPC_SIZECHECK: case OPC_SIZECHECK_RANGE:
      if (unitClass(q.first) == MC_LOCAL) {
        const uint16_t array = q.destination.data;
        killFlush(readersOf(q.first.data) & where([&](const expr_entry& x) {
                    return x.expr_kind == EXPR_KIND_ARRAY && (array == 0xFFFF || x.src[0] == array);
                  }));
      }
      break;
    case OPC_CLSINITIALIZE:
    case OPC_OTHERS:
      if (opc == OPC_OTHERS && opcodeKind(c->op) != 3) break;
      killFlush(ofKinds(EXPR_KIND_STATIC, EXPR_KIND_STATIC));
      if (!(q.flags2 & CLASS_INIT_KEEPS_HEAP)) killFlush(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_FIELD));
      break;
    case OPC_MONITOR: case OPC_SYNCENTER: case OPC_SYNCEXIT:
      killFlush(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_STATIC));
      break;
    case OPC_IINVOKE: case OPC_LINVOKE: case OPC_FINVOKE: case OPC_DINVOKE: case OPC_AINVOKE: case OPC_VINVOKE:
    case OPC_ANYINVOKE: {
      if ((c->op & CALL_ON_FRESH_OBJECT) && is_fresh_receiver(minfo_, bb_, i)) break;
      const methodblock* callee = commoning_callee(minfo_, c);
      if (!callee) {
        killFlush(ofKinds(EXPR_KIND_ARRAY, EXPR_KIND_STATIC));
        break;
      }
      const uint32_t mask =
          ipa_filter_by_side_effects(minfo_, nullptr, callee, g_->all_expr_mask, inTry ? 0x40000000u : 0);
      const uint64_t written = where([&](const expr_entry& x) { return (x.mask & mask) != 0; });
      for (int x = 0; x < g_->n_exprtable; ++x)
        if (written & exprBit(x)) kill(x);
      flushSet(ALL);
      break;
    }
    default:
      break;
  }
  if (unitClass(q.destination) == MC_LOCAL) {
    const int d = q.destination.data;
    killFlush(readersOf(d));
    if (unitType(q.destination) == TP_LONG || unitType(q.destination) == TP_DOUBLE) killFlush(readersOf(d + 1));
  }
}

void Transform::endOfBlock() {
  const df_data& put = g_->put_df[block_];
  for (int e = 0; e < g_->n_exprtable; ++e) {
    const uint64_t bit = exprBit(e);
    bool handled = false;
    if (!(*cached_ & bit) && (opt_ & bit)) add(COMM_CACHE, e, AT_END);
    if (compPos_[e] >= 0 && (kill_ & bit) && (opt_ & bit)) {
      add(COMM_CACHE, e, compPos_[e]);
      *cached_ |= bit;
    }
    if (((*pending_ & bit) || (put.out_OPT & bit)) && putPos_[e] >= 0) {
      add(COMM_REMOVEPUT, e, putPos_[e]);
      handled = true;
    }
    if (*owed_ & bit) {
      if (putPos_[e] >= 0) {
        add(COMM_REMOVEPUT, e, putPos_[e]);
        add(COMM_WRITECACHE, e, putPos_[e]);
      } else {
        add(COMM_WRITECACHE, e, AT_START);
      }
      handled = true;
    }
    if (!handled && (g_->all_put_OPT & bit) && putPos_[e] >= 0) add(COMM_CACHE, e, putPos_[e]);
  }
}

void Transform::sortCommands() {
  // Without the put optimisation a store stays a store; the value it
  // stores still goes to the cache local, which later reads of the
  // expression take (dropping the command would leave them a stale value).
  if (compileOptWord(3) & OPT3_NQCOMMONING_PUT)
    for (command& c : commands_) {
      if (c.code == COMM_REMOVEPUT) c.code = COMM_CACHE;
      else if (c.code == COMM_WRITECACHE) c.code = COMM_DELETED;
    }
  std::stable_sort(commands_.begin(), commands_.end(), [](const command& a, const command& b) {
    return a.codeidx != b.codeidx ? a.codeidx < b.codeidx : a.code < b.code;
  });
  for (size_t k = 1; k < commands_.size(); ++k) {
    command& prev = commands_[k - 1];
    command& cur = commands_[k];
    if (prev.codeidx != cur.codeidx || prev.bitnum != cur.bitnum) continue;
    if (prev.code == cur.code)
      cur.code = COMM_DELETED;
    else if (prev.code == COMM_CACHE && cur.code == COMM_WRITECACHE)
      prev.code = COMM_DELETED;
  }
}

void Transform::dumpCommands() {
  if (!dumps(minfo_)) return;
  for (const command& c : commands_) {
    if (c.code == COMM_DELETED) continue;
    char at[16];
    if (c.codeidx == AT_START)
      strcpy(at, "1st");
    else if (c.codeidx == AT_END)
      strcpy(at, "end");
    else
      snprintf(at, sizeof at, "%3d", int(c.codeidx));
    jit_method_debug_printf(minfo_, "COMM: %3d %s : ", block_, at);
    const int local = cacheLocal(c.bitnum);
    switch (c.code) {
      case COMM_REMOVEPUT: jit_method_debug_printf(minfo_, "remove redundant putxxx %d, store local %d\n", c.bitnum, local); break;
      case COMM_USECACHE: jit_method_debug_printf(minfo_, "use %d (bit %d)\n", local, c.bitnum); break;
      case COMM_CACHE: jit_method_debug_printf(minfo_, "cache %d from %d\n", local, c.bitnum); break;
      default: jit_method_debug_printf(minfo_, "write cache %d into bit%d\n", local, c.bitnum); break;
    }
  }
}

unit Transform::cacheUnit(int e) {
  const expr_entry& x = g_->exprtable[e];
  unit u{};
  u.tag = uint16_t(MC_LOCAL | opc_table_type[x.expr_opc_type & 7].tp);
  u.data = uint16_t(x.cache_lvar);
  return u;
}

void Transform::oneSource(quadruple& q) {
  q.flags = uint16_t(QUAD_ALL_EXCEPTION_FREE | OPERANDS_ONE);
  q.second = unit{};
  q.second.data = 0xFFFF;
  q.list = nullptr;
}

// The stored value into the cache local, narrowed to the expression's
// sub type as memory would hold it.
void Transform::moveInto(codeattribute* c, int e, const unit& value) {
  const expr_entry& x = g_->exprtable[e];
  const int sub = x.expr_kind == EXPR_KIND_ARRAY ? x.opc2 : (x.opc2 & 0xF);
  JIT_CHECK(sub >= 0 && sub < 10);  // the expression sub types
  static const uint16_t kNarrow[] = {0, 0, SUBOP_I2Z, 20, 22, 21};
  const unit from = value;
  if (sub >= 2 && sub <= 5) {
    c->op = OPC_IOP1;
    c->operand = kNarrow[sub];
  } else {
    c->op = opc_table_type[x.expr_opc_type & 7].xmove;
  }
  c->q.destination = cacheUnit(e);
  c->q.first = from;
  oneSource(c->q);
}

void Transform::useCache(codeattribute* c, int e) {
  c->op = opc_table_type[unitType(c->q.destination)].xmove;
  c->q.first = cacheUnit(e);
  oneSource(c->q);
}

const unit* Transform::storedValue(const codeattribute* c) const {
  const uint32_t opc = Get_OPC(c->op);
  if (opcHas(c->op, QATTR_PUTSTATIC)) return &c->q.first;
  if (opcHas(c->op, QATTR_PUTFIELD)) return &c->q.second;
  if (opc == OPC_IASTORE || opc == OPC_LASTORE || opc == OPC_FASTORE || opc == OPC_DASTORE || opc == OPC_AASTORE)
    return c->q.list && c->q.list->next ? c->q.list->next->next : nullptr;
  return nullptr;
}

// A new quadruple filled from a template: the template's operation and
// units, none of its links (chains, flush record, stack map, near uses),
// which belong to the template's own place. Its exception bits stay: a
// recomputation may be the first read of the value on its path.
codeattribute* Transform::fresh(const codeattribute& from) {
  auto* c = reuse_ ? reuse_ : static_cast<codeattribute*>(wmem_alloc(minfo_->wsid, sizeof(codeattribute)));
  reuse_ = nullptr;
  *c = from;
  c->q.flags &= uint16_t(QUAD_ALL_EXCEPTION_FREE | 3u);
  c->du = du_chain{};
  c->ud[0] = c->ud[1] = du_chain{};
  c->operand_ud = nullptr;
  c->n_operands = 0;
  c->flush = nullptr;
  c->map = nullptr;
  c->near_use = nullptr;
  return c;
}

// The expression computed again into its cache local.
codeattribute* Transform::recompute(int e) {
  const expr_entry& x = g_->exprtable[e];
  codeattribute* c = fresh(x.quad);
  const bool fromStore = unitClass(c->q.destination) != MC_LOCAL;
  const uint32_t high = c->op & 0x000F0000u;
  switch (x.expr_kind) {
    case EXPR_KIND_ARRAY:
      if (fromStore) {
        const unit* array = x.quad.q.list;
        c->op = uint32_t(x.opc) | high;
        c->q.first = *array;
        c->q.second = *array->next;
        c->q.first.next = c->q.second.next = nullptr;
        c->q.list = nullptr;
        c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_TWO);
      }
      break;
    case EXPR_KIND_FIELD:
      c->word[1] = 0;
      if (fromStore) {
        c->op = uint32_t(x.opc);
        c->q.second = unit{};
        c->q.second.data = 0xFFFF;
        c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE);
      }
      break;
    case EXPR_KIND_STATIC:
      c->operand = 0;
      if (fromStore) {
        c->op = uint32_t(x.opc);
        c->q.first = unit{};
        c->q.first.data = 0xFFFF;
        c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_NONE);
      }
      break;
    default:
      break;
  }
  JIT_CHECK(unitClass(c->q.first) != MC_LOCAL || c->q.first.data == x.src[0]);
  c->q.destination = cacheUnit(e);
  return c;
}

// The cache local stored to the expression's memory.
codeattribute* Transform::writeBack(int e) {
  const expr_entry& x = g_->exprtable[e];
  codeattribute* c = fresh(x.quad);
  const opc_type_record& type = opc_table_type[x.expr_opc_type & 7];
  const uint32_t high = c->op & 0x000F0000u;
  switch (x.expr_kind) {
    case EXPR_KIND_ARRAY: {
      auto* units = static_cast<unit*>(wmem_alloc(minfo_->wsid, 3 * sizeof(unit)));
      const bool fromStore = Get_OPC(x.quad.op) == type.xastore;
      units[0] = fromStore ? *x.quad.q.list : x.quad.q.first;
      units[1] = fromStore ? *x.quad.q.list->next : x.quad.q.second;
      units[2] = cacheUnit(e);
      units[0].next = &units[1];
      units[1].next = &units[2];
      units[2].next = nullptr;
      c->op = type.xastore | high;
      c->q.list = units;
      c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_LIST);
      break;
    }
    case EXPR_KIND_FIELD:
      c->op = type.xputfield;
      c->q.second = cacheUnit(e);
      c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_TWO);
      break;
    default:
      c->op = type.xputstatic;
      c->q.first = cacheUnit(e);
      c->q.flags = uint16_t((c->q.flags & ~3u) | OPERANDS_ONE);
      break;
  }
  c->q.destination = unit{};
  c->q.destination.data = 0xFFFF;
  return c;
}

void Transform::execute() {
  minfo_->method_attrib |= MATTR_STALE_UD_CHAINS;
  const char* name = minfo_->mb_back_chain->fb.name;
  auto dropCheck = [&](codeattribute* use, codeattribute* check) {
    return check && Get_OPC(check->op) == OPC_SIZECHECK &&
           check->q.first.data == use->q.second.data;
  };
  if (usesOnly_) {
    for (const command& c : commands_) {
      if (c.code == COMM_DELETED) continue;
      codeattribute* use = bb_->code[c.codeidx];
      if (g_->exprtable[c.bitnum].expr_kind == EXPR_KIND_ARRAY && c.codeidx > 0 &&
          dropCheck(use, bb_->code[c.codeidx - 1])) {
        make_quadruple_nop(minfo_, block_, c.codeidx - 1);
        if (dumps(minfo_)) jit_method_debug_printf(minfo_, "%s %3d %3d : remove sizecheck\n", name, block_, c.codeidx - 1);
      }
      useCache(use, c.bitnum);
    }
    return;
  }
  std::vector<codeattribute*> out;
  const int n = bb_->n_code;
  int u = 0;
  auto copyTo = [&](int limit) {
    while (u < limit && u < n) out.push_back(bb_->code[u++]);
  };
  // A removed quadruple at the next old position is taken (and not
  // copied); else, where allowed, one from the method's free list.
  auto recycle = [&](bool freeList) {
    if (u < n && (bb_->code[u]->q.flags & QUAD_REMOVED)) {
      reuse_ = bb_->code[u++];
    } else if (freeList && minfo_->free_cattrs) {
      reuse_ = minfo_->free_cattrs;
      memcpy(&minfo_->free_cattrs, reuse_, sizeof minfo_->free_cattrs);
    }
  };
  int trailing = 0;
  while (trailing < n && opcHas(bb_->code[n - 1 - trailing]->op, QATTR_BRANCH)) ++trailing;
  for (const command& c : commands_) {
    const int e = c.bitnum;
    JIT_CHECK(c.code == COMM_DELETED || c.codeidx == AT_START || c.codeidx == AT_END ||
              (c.codeidx >= 0 && c.codeidx < n));
    JIT_CHECK(c.code == COMM_DELETED || g_->exprtable[e].cache_lvar >= 0);
    switch (c.code) {
      case COMM_REMOVEPUT: {
        copyTo(c.codeidx + 1);
        codeattribute* store = bb_->code[c.codeidx];
        JIT_CHECK(unitClass(store->q.destination) == MC_NOT_USE);
        const unit* value = storedValue(store);
        JIT_CHECK(value != nullptr);
        moveInto(store, e, *value);
        break;
      }
      case COMM_USECACHE: {
        copyTo(c.codeidx + 1);
        codeattribute* use = bb_->code[c.codeidx];
        JIT_CHECK(unitClass(use->q.destination) == MC_LOCAL);
        if (g_->exprtable[e].expr_kind == EXPR_KIND_ARRAY && out.size() >= 2 && dropCheck(use, out[out.size() - 2])) {
          out.erase(out.end() - 2);
          if (dumps(minfo_)) jit_method_debug_printf(minfo_, "%s %3d %3d : remove sizecheck\n", name, block_, c.codeidx - 1);
        }
        useCache(use, e);
        break;
      }
      case COMM_CACHE:
      case COMM_WRITECACHE: {
        if (c.codeidx == AT_START) {
          copyTo(0);
        } else if (c.codeidx == AT_END) {
          copyTo(n - trailing);
        } else {
          copyTo(c.codeidx + 1);
        }
        if (c.code == COMM_WRITECACHE) {
          recycle(true);
          out.push_back(writeBack(e));
          break;
        }
        if (c.codeidx == AT_START || c.codeidx == AT_END) {
          recycle(true);
          out.push_back(recompute(e));
          break;
        }
        codeattribute* at = bb_->code[c.codeidx];
        const unit cache = cacheUnit(e);
        if (unitClass(at->q.destination) == MC_LOCAL) {
          if (at->q.destination.tag == cache.tag && at->q.destination.data == cache.data) break;
          recycle(false);
          codeattribute* move = fresh(*at);
          move->op = opc_table_type[unitType(at->q.destination)].xmove;
          move->q.destination = at->q.destination;
          move->q.first = cache;
          oneSource(move->q);
          at->q.destination = cache;
          out.push_back(move);
        } else if (const unit* value = storedValue(at)) {
          recycle(false);
          codeattribute* move = fresh(*at);
          moveInto(move, e, *value);
          if (unitClass(*value) == MC_IdxLITERAL || unitClass(*value) == MC_GENCONST) {
            move->q.imm = at->q.imm;
            move->q.flags2 |= QUAD_CONSTANT;
          }
          out.push_back(move);
        }
        break;
      }
      default:
        break;
    }
  }
  copyTo(n);
  const int grown = int(out.size()) - n;
  if (int(out.size()) > n) {
    auto** code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(out.size()) * sizeof(codeattribute*)));
    bb_->code = code;
  }
  std::copy(out.begin(), out.end(), bb_->code);
  bb_->n_code = int32_t(out.size());
  minfo_->n_code += grown;
}

void Transform::run() {
  for (int k = 0; k < g_->ndfs; ++k) {
    block_ = g_->dfs_list[k];
    bb_ = minfo_->bb_table[block_];
    if (bb_->n_code == 0 || (bb_->attr & BBATTR_UNREACHABLE_CODE)) continue;
    df_data& d = g_->df[block_];
    df_data& p = g_->put_df[block_];
    cached_ = &d.in_OPT;
    // The placement set joins the write-backs owed at the entry and at the
    // exit; at the entry only the first are owed, or a block whose own store
    // is written back at its exit would write the cache local before its
    // first kill, where nothing was stored into it on the way in.
    owedAtExit_ = p.OPT & p.x_latest & ~p.x_isolated;
    p.OPT &= p.n_latest & ~p.n_isolated;
    owed_ = &p.OPT;
    pending_ = &p.in_OPT;
    opt_ = d.OPT;
    kill_ = d.kill;
    if ((bb_->attr & BBATTR_HANDLER_START) || (bb_->attr2 & BBATTR2_TRANSFER_POINT)) *cached_ = *owed_ = *pending_ = 0;
    std::fill(std::begin(compPos_), std::end(compPos_), -2);
    std::fill(std::begin(putPos_), std::end(putPos_), -2);
    commands_.clear();
    usesOnly_ = true;
    for (int i = 0; i < bb_->n_code; ++i)
      if (!(bb_->code[i]->q.flags & QUAD_REMOVED)) quad(i);
    endOfBlock();
    if (commands_.empty()) continue;
    sortCommands();
    dumpCommands();
    execute();
  }
}

}  // namespace

int Commoning_Q_Transform(methodinformation* minfo, ginfo* g) {
  Transform(minfo, g).run();
  return 0;
}

void merge_exclude_table(methodinformation* minfo, ginfo* g) {
  if (g->n_exprtable <= 0 || !g->dfa) return;
  if (!g->dfa->exclude_table) {
    g->dfa->exclude_table = static_cast<expr_link*>(wmem_alloc(minfo->wsid, kExprHashBuckets * sizeof(expr_link)));
    memset(g->dfa->exclude_table, 0, kExprHashBuckets * sizeof(expr_link));
  }
  expr_link* table = g->dfa->exclude_table;
  auto* nodes = static_cast<expr_link*>(wmem_alloc(minfo->wsid, uint32_t(g->n_exprtable) * sizeof(expr_link)));
  int used = 0;
  for (uint32_t w = 0; w < kExprHashBuckets; ++w)
    for (const expr_link* l = &g->hash_table[w]; l && l->expr; l = l->next) {
      if (!table[w].expr) {
        table[w].expr = l->expr;
        continue;
      }
      expr_link* node = &nodes[used++];
      node->expr = l->expr;
      node->next = table[w].next;
      table[w].next = node;
    }
  if (!dumps(minfo)) return;
  jit_method_debug_printf(minfo, "== EXCLUDE HASH TABLE ==\n");
  for (uint32_t w = 0; w < kExprHashBuckets; ++w) {
    if (!table[w].expr) continue;
    jit_method_debug_printf(minfo, "=== %2d ===\n", int(w));
    for (const expr_link* l = &table[w]; l; l = l->next) dump_expr(minfo, l->expr);
  }
}

}  // namespace torvane
