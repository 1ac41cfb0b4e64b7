// The records one commoning run shares between its steps: the expression
// table with its hash and per-local chains, the per-block dataflow records
// and the block weights. Expression i of a set is bit 63 - i.
#pragma once

#include "jit/torvane/bb_access.h"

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
  quadruple quad;  // a representative occurrence, the template of a recomputation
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
int Commoning_Q_MakeExprTable(methodinformation* minfo, ginfo* g);
int get_bb_weight(methodinformation* minfo, ginfo* g, int block);
// The first n bits of a set, most significant first, with a blank before
// every bit whose position is a non-zero multiple of group; one static
// buffer that each call overwrites.
const char* expr_bit_string(int n, uint64_t set, int group);
void dump_expr(methodinformation* minfo, const expr_entry* e);

}  // namespace torvane
