// The records one commoning run shares between its steps: the expression
// table with its hash and per-local chains, the per-block dataflow records
// and the block weights. Expression i of a set is bit 63 - i.
#pragma once

#include "jit/torvane/frontend/ipa_main.h"
#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

struct methodinformation;
struct dfa_attr;

// method_attrib: the receiver is not taken as non-null.
constexpr uint32_t MATTR_NO_RECEIVER_NONNULL = 0x1000000;

constexpr int kCommoningMaxExpr = 64;
constexpr uint32_t kExprHashBuckets = 131;

// Expression attribute bits.
constexpr uint16_t EATTR_SRC0_CONST = 0x8000;
constexpr uint16_t EATTR_SRC1_CONST = 0x4000;
constexpr uint16_t EATTR_2WORD = 0x2000;
constexpr uint16_t EATTR_SRC0_2WORD = 0x1000;
constexpr uint16_t EATTR_SRC1_2WORD = 0x0800;
constexpr uint16_t EATTR_FP_FLAG = 0x0400;
constexpr uint16_t EATTR_FULLBIT = 0xFFFF;  // not an expression

enum : int8_t {
  EXPR_KIND_ARITH = 0,
  EXPR_KIND_ARRAY = 1,
  EXPR_KIND_FIELD = 2,
  EXPR_KIND_STATIC = 3,
  EXPR_KIND_UNARY = 4,
  EXPR_KIND_MBLOAD = 5,
};
enum : int8_t { OPC_TYPE_I = 1, OPC_TYPE_A = 2, OPC_TYPE_L = 3, OPC_TYPE_D = 4, OPC_TYPE_F = 5 };
// Type codes of sub types and masks: long, int, boolean, byte, short, char,
// float, double, object, array; then the int-array element read unsigned.
enum : int16_t {
  EXPR_SUB_TYPE_LONG = 0,
  EXPR_SUB_TYPE_INT = 1,
  EXPR_SUB_TYPE_BOOLEAN = 2,
  EXPR_SUB_TYPE_BYTE = 3,
  EXPR_SUB_TYPE_FLOAT = 6,
  EXPR_SUB_TYPE_DOUBLE = 7,
  EXPR_SUB_TYPE_OBJECT = 8,
  EXPR_SUB_TYPE_ARRAY = 9,
  EXPR_SUB_TYPE_UB = 10,
};

struct expr_entry {
  uint32_t hash_key;
  int32_t n_use;
  int32_t n_put;
  int32_t benefit;
  int32_t cache_lvar;  // -1 none yet
  int32_t src[2];
  int16_t opc;
  int16_t opc2;
  uint16_t attr;
  int8_t expr_kind;
  int8_t expr_opc_type;
  uint32_t mask;
  codeattribute quad;  // a representative occurrence, the template of a recomputation
};

struct expr_link {
  expr_entry* expr;  // none: an empty bucket
  expr_link* next;
};

struct df_data {
  uint64_t n_comp, x_comp, kill, nd_safe, xd_safe, n_earliest, x_earliest, n_delayed, x_delayed, n_latest, x_latest,
      n_isolated, x_isolated, OPT, n_replace, in_OPT, out_OPT;
};

struct commoning_bbinfo {
  int32_t* bwd_entry;
  int32_t* fwd_entry;
  int16_t nbwd;
  int16_t n_fwd;
};

struct ginfo {
  expr_entry* exprtable;
  int32_t n_exprtable;
  int32_t max_exprtable;
  expr_link hash_table[kExprHashBuckets];
  expr_link* lvar_exprlist;
  dfa_attr* dfa;
  df_data* df;
  df_data* put_df;
  uint64_t all_put_comp;
  uint64_t all_put_OPT;
  commoning_bbinfo* bbinfo;
  int32_t nbb;
  uint64_t all_OPT;
  int32_t n_cache_lvar;
  // Execution weight per block, 0 not yet known; a weight is held to
  // 0x7fff so that it always fits.
  int16_t* bb_weight;
  int32_t ndfs;
  int32_t* dfs_list;
  int32_t min_benefit[8];
  uint32_t all_expr_mask;
};

inline uint64_t exprBit(int i) { return uint64_t(1) << (63 - i); }
uint32_t expr_hash_key(const expr_entry& e);
bool same_expr(const expr_entry& a, const expr_entry& b);

// Builds the expression table of the method (at most 64 entries, best
// first) with its masks, hash table and per-local chains; removes the null
// checks of locals already known to be non-null and the exception-free
// computations whose result no local keeps. Answers the entries kept.
// The expression key of the quadruple at (block, index), as the table
// enters it (forTable) or as the later steps look it up; false when it has
// none. *record: the occurrence may stand for the expression. A
// computation whose result no local keeps and that cannot throw is made a
// no-operation on the way.
bool expr_key_of(methodinformation* minfo, int block, int index, expr_entry* key, bool* record, bool forTable);
int Commoning_Q_MakeExprTable(methodinformation* minfo, ginfo* g);
int get_bb_weight(methodinformation* minfo, ginfo* g, int block);
// The first n bits of a set, most significant first, with a blank before
// every bit whose position is a non-zero multiple of group; one static
// buffer that each call overwrites.
// The index of the table's expression the key denotes (its hash key filled
// in), or -1.
int search_exprtable(ginfo* g, expr_entry* key);
// Every block's local sets of both problems (upward-exposed, downward-
// exposed and killed expressions, and stores); answers n_exprtable.
int64_t Commoning_Q_Init_DataFlow(methodinformation* minfo, ginfo* g);
// Lazy code motion: OPT, n_replace, in_OPT and out_OPT of every reachable
// block; 1 when some cache local is to be filled. The dfs list it walks
// loses its unreachable blocks (a copy: other holders keep theirs).
int Commoning_Q_DataFlow(methodinformation* minfo, ginfo* g);
// The write-backs of deferred stores, over the blocks of order (length
// entries, the reachable blocks in depth-first order): the put records'
// OPT, n_replace, in_OPT and out_OPT, and all_put_OPT; 1 when some
// write-back is placed, 0 when none is or NQCOMMONING_PUT is set.
int Commoning_Q_PutDataFlow(methodinformation* minfo, ginfo* g, const int32_t* order, int length);
void dump_commoning_dataflow(methodinformation* minfo, ginfo* g, const df_data* records);
// Rewrites every block's quadruples with the cache locals the dataflows
// placed (uses, fills, deferred stores and their write-backs); 0.
int Commoning_Q_Transform(methodinformation* minfo, ginfo* g);
// Enters this run's expressions into the exclude table of the dataflow
// control, which later runs of the compile leave alone.
void merge_exclude_table(methodinformation* minfo, ginfo* g);
// The element type and sub type an array load reads, from its opcode alone
// (a load whose key cannot be built still has them).
struct array_class {
  int type;
  int sub;
};
array_class array_load_class(uint32_t op);
// Sets over the table's expressions that the walks kill or flush.
class ExprSets {
 public:
  ExprSets(const methodinformation* minfo, const ginfo* g) : minfo_(minfo), g_(g) {}
  // The expressions that read a local (below the method's local count).
  uint64_t readersOf(int v) const;
  template <typename F>
  uint64_t where(F f) const {
    uint64_t set = 0;
    for (int i = 0; i < g_->n_exprtable; ++i)
      if (f(g_->exprtable[i])) set |= exprBit(i);
    return set;
  }
  uint64_t ofKinds(int first, int last) const {
    return where([&](const expr_entry& x) { return x.expr_kind >= first && x.expr_kind <= last; });
  }
  // The array elements of a type and sub type (a byte's also read unsigned).
  uint64_t arrayAliases(int type, int sub) const;
  // The expressions of the field a key names.
  uint64_t sameField(const expr_entry& key) const;

 private:
  const methodinformation* minfo_;
  const ginfo* g_;
};
// The method a call names when it is bound statically (static or
// nonvirtual, resolved), else none.
const methodblock* commoning_callee(const methodinformation* minfo, const codeattribute* c);
const char* expr_bit_string(int n, uint64_t set, int group);
void dump_expr(methodinformation* minfo, const expr_entry* e);

}  // namespace torvane
