// The loop optimiser of the quadruple phase: per suitable loop a dependence
// graph of its region (a version), from which later stages make a second
// version without array checks guarded by run-time tests. The driver picks
// the loops, applies the give-up rules and runs the per-loop stages in their
// order; a stage that is not available leaves the loop as it was.
//
// Results follow one rule throughout: 1 done (also when nothing was
// changed), 0 failure of the whole pass; making operations answer the record
// or none. Every record lives in the method's local work pool and goes with
// it.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>
#include <cstdio>

namespace torvane {

struct methodinformation;
struct dfa_attr;
struct transfer_point;
struct vinfo;
struct pdgn;
struct dagn;
struct vtest;

// ------------------------------------------------------------ pass state
struct lopt2_result {
  uint32_t flags;       // LOPT2_RESULT_*
  int32_t n_new_slots;  // local slots taken by the loops versioned so far
};
constexpr uint32_t LOPT2_RESULT_VERSIONED = 0x1;
constexpr uint32_t LOPT2_RESULT_SIMPLIFIED = 0x2;

// A list cell naming one graph node (node lists) or one DAG node (the
// field-store table).
struct node_cell {
  node_cell* next;
  void* node;
};
struct lopt2_hash_tbl {
  uint32_t size;
  node_cell** buckets;
};

struct lopt {
  uint32_t attr;  // LOPT_*
  vinfo* versions_lopt;
  vtest* vtests;
  vtest* cur_vtest;
  vinfo* orig_vinfo;
  int32_t n_vinfo;
  int32_t n_vtest;
  int32_t n_new_slots;
  struct {
    int32_t n;
    int32_t capacity;
    int32_t* entries;  // low 16 bits a local number
  } tmp_locals;
  lopt2_hash_tbl write_tbl_lopt;  // the loop's field stores, bucket by field reference
  loopinformation* linfo;
  methodinformation* minfo;
  lopt2_result* result;
  transfer_point* tpentry_lopt;
};
constexpr uint32_t LOPT_ARRAY_ACCESS = 0x1;
constexpr uint32_t LOPT_INVOCATION = 0x2;
constexpr uint32_t LOPT_MEMCOPY = 0x4;
constexpr uint32_t LOPT_PUTSTATIC = 0x10;
constexpr uint32_t LOPT_CHA_PATCH = 0x20;
constexpr uint32_t LOPT_TRANSFER_POINT = 0x40;
constexpr uint32_t LOPT_JSR = 0x100;
constexpr uint32_t LOPT_GIVE_UP = 0x10000000;

// Element kinds of new locals and array accesses: I B S C U A L F D.
enum : int { LKIND_I, LKIND_B, LKIND_S, LKIND_C, LKIND_U, LKIND_A, LKIND_L, LKIND_F, LKIND_D, LKIND_9 };

lopt* lopt_new(loopinformation* linfo, methodinformation* minfo);
lopt2_result* lopt2_result_new(methodinformation* minfo);
// The slots of a local of the kind: 2 for long and double, else 1.
int lvar_slots_of_kind(int kind);
// A new local of the kind, numbered after the method's locals and those the
// earlier loops and this loop took.
int lopt_new_local(int kind, lopt* lo);

// ------------------------------------------------------------ the graph
// A chunked pool of one record kind.
struct lopt2_pool {
  uint8_t* base;
  uint32_t next;  // records taken from the current chunk
  uint32_t size;  // records per chunk
};
struct lopt2_scratch {
  uint8_t* base;
  uint32_t next;
  uint32_t size;  // bytes of a new area
  uint32_t room;  // bytes of the current area
};

struct pdgl {
  pdgl* next;
  pdgn* node;
  bbattribute* exit_bb;  // of an exit link: the outside block
  uint16_t attr;         // PDGL_*
  uint16_t label;        // the successor number in the source block
};
constexpr uint16_t PDGL_EXIT = 0x1;
constexpr uint16_t PDGL_BACK_EDGE = 0x2;

struct stmt {
  int32_t id;
  stmt* prev;
  stmt* next;
  pdgn* owner;  // the node whose block the statement belongs to
  int32_t ndagn;
  dagn** dagns;
};

struct pdgn {
  uint32_t attr;
  int32_t id;
  pdgl* cf_pred;
  pdgl* cf_succ;
  pdgn* dfs_parent;
  pdgl* dfs_children;
  pdgn* idom;
  pdgl* dom_children;
  pdgn* ipdom;
  pdgl* pdom_children;
  pdgl* cd_pred;
  pdgl* cd_succ;
  node_cell* df;
  stmt* stmts;
  struct itvl* itvl;
  uint32_t* entry_live;
  uint32_t* exit_live;
  uint32_t* live;
  dagn* seff_node;
  jvm::methodblock* mb;
  int32_t rpo;
  bbattribute* bb;  // the block the node stands for (none for entry and term)
};

struct dagl {
  dagl* next;
  dagn* node;
  uint16_t attr;  // DAGL_CARRIED, DAGL_EXTERNAL, kind in bits 2-3
  uint16_t argno;
};
constexpr uint16_t DAGL_CARRIED = 0x1;
constexpr uint16_t DAGL_EXTERNAL = 0x2;
enum : uint16_t { DAGL_FLOW = 0, DAGL_ANTI = 1, DAGL_OUT = 2 };
inline uint16_t get_dep_kind_dagl(const dagl* l) { return (l->attr >> 2) & 3; }

struct darg {
  uint16_t argno;
  dagl* pred;
  dagl* succ;
  unit u;
  uint32_t lit;  // of a literal operand (classes 5 and 6): the quadruple's literal word
};

struct dagn {
  uint32_t opc;
  uint16_t layout;
  uint16_t qflags;
  int32_t tgt, imm, opr1, opr2, aux;
  int32_t id;
  uint32_t attr;  // DAGN_*, value kind in bits 16-19, quadruple flags in bits 24-26
  darg* dst;
  darg* src;
  int32_t nsrc;
  dagl* seff_pred;
  dagl* seff_succ;
  stmt* in_stmt;  // the owning statement (none for external nodes)
  dagn* next_ext;
  int32_t src_level;
  uint32_t qword5;
  unit* qlist;
  codeattribute* cattr;  // the quadruple the node was made from
};
constexpr uint32_t DAGN_DEF_LOCAL_VAR = 0x1;
constexpr uint32_t DAGN_WRITES = 0x4;
constexpr uint32_t DAGN_NOT_EXPOSED = 0x8;
constexpr uint32_t DAGN_ARRAY = 0x80;
constexpr uint32_t DAGN_CONTROL = 0x100;
constexpr uint32_t DAGN_INVOKE = 0x200;
constexpr uint32_t DAGN_FIELD = 0x400;
constexpr uint32_t DAGN_TOP_BIT = 0x800;
constexpr uint32_t DAGN_DEF_ARGUMENT = 0x1000;
constexpr uint32_t DAGN_CALL_LIKE = 0x4000;
inline int value_kind_dagn(const dagn* d) { return int((d->attr >> 16) & 0xF); }

// The optimiser's own operation codes beside the quadruples' 0..183.
enum : uint32_t {
  OPC_EXTDEF = 184,
  OPC_EXTUSE = 185,
  OPC_EXTPARM = 186,
  OPC_EXTSEFF = 187,
  OPC_EXTUNKNOWN = 188,
  OPC_MERGE = 189,
};

struct itvl {
  uint32_t first;
  int32_t id;
  int32_t level;
  pdgn* ent;
  pdgn* hdr;
  node_cell* latches;
  node_cell* exits;
  pdgn* entry_pad;
  void* lvinfos;
  itvl* next;
  int32_t n_cfgn_scc;
  pdgn** cfgn_scc;
};

struct vinfo {
  uint32_t attr;  // VINFO_*
  int32_t id;
  int32_t n_pdgn;
  int32_t n_stmt;
  int32_t n_dagn;
  int32_t n_itvl;
  vinfo* next;
  pdgn* entry;
  node_cell* exits;
  pdgn* term;
  itvl* itvls;
  dagn* ext_dag_nodes;
  int32_t n_cfgn;
  pdgn** cfgn_rpo;
  pdgn** cfgn_dfs;
  itvl** itvl_btm_up;
  int32_t depth;
  uint32_t** fwd_reachable;
  uint32_t** dominance;
  uint32_t** post_dominance;
  // The array accesses of the innermost interval: their counters, the
  // graphs by base (hash table and creation order).
  int32_t n_lainfo, n_aalink, n_aagraph;
  lopt2_hash_tbl aagraph_tbl;
  struct array_access_graph** aagraphs;
  // The term and expression tables, the size-check table and the
  // difference memo of the later stages, n_dagn buckets each.
  lopt2_hash_tbl term_tbl, exp_tbl, sizecheck_tbl, diff_memo;
  lopt2_pool dagn_pool, stmt_slot_pool, dagl_pool, darg_pool, pdgn_pool, pdgl_pool, stmt_pool;
  lopt2_scratch scratch;
  vtest* vtest_last;  // the last test of the version's chain
  // The version's generated blocks in the order made (reverse post-order),
  // each block's successors by pointer until the blocks get numbers, and
  // the loop record made for the version.
  int32_t nbb;
  bbattribute** bbtbl;
  bbattribute*** bb_succ;
  loopinformation* linfo_v;
};
constexpr uint32_t VINFO_ORIGINAL = 0x1;
constexpr uint32_t VINFO_NOT_HANDLED = 0x2;

// Words of a bit vector over n items.
inline uint32_t lopt2_bitvec_words(uint32_t n) { return (n + 31) >> 5; }

// Appends a record to the end of a list linked through its next field.
template <class L>
void lopt2_append(L** list, L* link) {
  while (*list) list = &(*list)->next;
  *list = link;
}

// Record making (all from the method's local work pool; none when it gave
// none). lopt2_pool_take hands out n consecutive zeroed records of a pool.
void* lopt2_pool_take(lopt2_pool& pool, uint32_t recordSize, uint32_t n, methodinformation* minfo);
vinfo* new_vinfo(lopt* lo);
pdgn* new_pdgn(vinfo* v, methodinformation* minfo);
pdgn* new_pdgn_for_bb(bbattribute* bb, vinfo* v, methodinformation* minfo);
stmt* new_stmt(vinfo* v, methodinformation* minfo);
dagn* new_dagn(vinfo* v, methodinformation* minfo);
darg* new_dargs(int n, vinfo* v, methodinformation* minfo);
void init_darg(darg* a, const unit* u, const codeattribute* quad);
// A control-flow link pair; an exit link pair from a region node to term.
int link_cf(pdgn* from, pdgn* to, int label, int back_edge, vinfo* v, methodinformation* minfo);
int link_exit(pdgn* from, bbattribute* outside, int label, vinfo* v, methodinformation* minfo);
int append_node_cell(node_cell** list, void* node, methodinformation* minfo);

// A statement of nodes[start..end-1] (each node's statement set), and its
// place last among a node's statements.
stmt* new_stmt_for_run(dagn** nodes, int start, int end, vinfo* v, methodinformation* minfo);
int append_stmt(pdgn* node, stmt* s);

// The first version of the loop's region (VINFO_ORIGINAL): 1 built or
// given up (LOPT_GIVE_UP), 0 without memory.
int gen_pdg(lopt* lo);
// The DAG node of one quadruple with its operand slots.
dagn* new_dagn_for_quad(codeattribute* quad, vinfo* v, methodinformation* minfo, lopt* lo);
// The analyses of a version's control flow, in the order they run: the
// reverse post-order of the nodes reachable from entry (back edges, to a
// node still on the walk, marked on both ends; successors in inner
// intervals first once intervals exist), dominators and post-dominators
// with their trees, the nodes reaching each node without a back edge, and
// the intervals (natural loops) innermost first. A region that is not one
// nest of loops gets VINFO_NOT_HANDLED and its message.
int compute_rpo(vinfo* v, methodinformation* minfo);
int compute_dominators(vinfo* v, methodinformation* minfo);
int compute_post_dominators(vinfo* v, methodinformation* minfo);
int compute_fwd_reachable(vinfo* v, methodinformation* minfo);
int find_intervals(vinfo* v, methodinformation* minfo, lopt* lo);
bool does_dominate_vinfo(const pdgn* a, const pdgn* b, const vinfo* v);
// Tree links: the child's idom (ipdom) set, the link put first among the
// parent's children.
int link_dom_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo);
int link_pdom_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo);
// The depth-first spanning tree's link (appended to the parent's children,
// the child's dfs_parent set) and the paired control-dependence link (to's
// entry on from's cd_succ, from's on to's cd_pred, with the label). The
// version's construction runs neither analysis; the dump shows both.
int link_dfs_child(pdgn* parent, pdgn* child, vinfo* v, methodinformation* minfo);
int link_cd(pdgn* from, pdgn* to, int label, vinfo* v, methodinformation* minfo);
itvl* new_itvl(methodinformation* minfo);
void append_itvl(itvl** list, itvl* i);
// An operand that does not change while the interval runs: a literal, or a
// local all of whose definitions lie outside the interval's level.
bool itvl_invariant_darg(const darg* a, const itvl* i);
// Short-lived vectors of the analyses; a reset releases all of them.
void* scratch_alloc(vinfo* v, uint32_t bytes, methodinformation* minfo);
void scratch_reset(vinfo* v);
constexpr uint32_t kLopt2ScratchSize = 4096;

// Liveness of the version's nodes from the blocks' sets: the locals live
// into the header (on entry), out of each exit node, and into each node;
// bb_of_node gives each node's block by id.
int set_entry_live(vinfo* v, bbattribute** bb_of_node, loopinformation* linfo, methodinformation* minfo);
int set_exit_live(vinfo* v, bbattribute** bb_of_node, methodinformation* minfo);
int set_node_live(vinfo* v, bbattribute** bb_of_node, methodinformation* minfo);
// Merge nodes, flow links (loop-carried over back edges), external
// definitions and uses, and each block's output, anti and side-effect
// links ending in its side-effect node.
int build_data_dependences(vinfo* v, methodinformation* minfo);
// The four hash tables of a version, n_dagn buckets each.
int new_vinfo_tables(vinfo* v, methodinformation* minfo);
// Dependence link pairs; each answers the link made at the second node.
dagl* link_flow(dagn* def, dagn* use, int argno, int carried, vinfo* v, methodinformation* minfo);
dagl* link_out(dagn* def1, dagn* def2, int carried, vinfo* v, methodinformation* minfo);
dagl* link_anti(dagn* use, dagn* def, int argno, int carried, vinfo* v, methodinformation* minfo);
dagl* link_seff(dagn* from, dagn* to, int carried, vinfo* v, methodinformation* minfo);
// The flow link from the external definition of a use's operand (found or
// made), and from a definition to the external use of its variable.
dagl* link_ext_def(dagn* use, int argno, vinfo* v, methodinformation* minfo);
dagl* link_ext_use(dagn* def, vinfo* v, methodinformation* minfo);
dagn* new_extdef_dagn(int local, uint16_t type, vinfo* v, methodinformation* minfo);

// Link editing; every link has its mirror at the other end, which goes
// with it. unlink_dagl answers the list without the first link to node of
// the kind and argument number (one must be there).
dagl* unlink_dagl(const dagn* node, uint16_t kind, uint16_t argno, dagl* list);
void unlink_darg(darg* a, dagn* node);
void unlink_seff(dagn* node);
// The node's side-effect predecessors linked to its successors instead.
int splice_out_seff(dagn* node, vinfo* v, methodinformation* minfo);
// Every link of the node's operands and its side-effect order removed; the
// node stays in its statement.
int remove_dagn(dagn* node, vinfo* v, methodinformation* minfo);
// The node's first source reads `local`, defined outside the loop.
int redirect_array_operand(dagn* node, int local, vinfo* v, methodinformation* minfo);

// Copies (the maps go from old ids to copies, null where nothing was
// copied). A copied DAG node, statement or node is not numbered (nodes
// are: in the order they are made); copies start without dependence and
// side-effect links and without control flow.
darg* dup_dargs(int n, const darg* slots, vinfo* v, methodinformation* minfo);
dagn* dup_dagn(const dagn* d, vinfo* v, methodinformation* minfo);
stmt* dup_stmt(const stmt* s, dagn** dagn_map, vinfo* v, methodinformation* minfo);
pdgn* dup_pdgn(const pdgn* n, dagn** dagn_map, vinfo* v, methodinformation* minfo);
dagl* link_flow_ext(dagn* def, dagn* use, int argno, int carried, vinfo* v, methodinformation* minfo);
int dup_cfg_links(pdgn* const* node_from, pdgn* const* node_map, int n, vinfo* v, methodinformation* minfo);
// One copy of an interval linked in: each copy's header entered from the
// latches of the copy before it, the first copy's merges reading the values
// entering the loop, only the last copy feeding the uses after it.
int dup_itvl_cfg_links(const itvl* i, pdgn* const* node_map, pdgn* const* prev_node_map, vinfo* v,
                       methodinformation* minfo);
int dup_itvl_dag_links(const itvl* i, dagn** dagn_map, dagn* const* prev_dagn_map, int has_next_copy, vinfo* v,
                       methodinformation* minfo);
int dup_itvls(pdgn* const* node_map, const vinfo* from, vinfo* to, methodinformation* minfo);
int dup_rpo(pdgn* const* node_map, const vinfo* from, vinfo* to, methodinformation* minfo);
void detach_cf_preds(pdgn* n);
void detach_cf_succs(pdgn* n);
void unlink_itvl_dargs(const itvl* i);
// The copy that becomes the loop's original version (nodes, statements and
// DAG nodes numbered in reverse post-order, no dependence links); the
// previous original comes back in *version_out for the optimising stages.
int generate_new_version(vinfo* v, vinfo** version_out, methodinformation* minfo, lopt* lo);

// The loop variables of an interval.
struct lvinfo {
  int32_t lvidx;
  uint32_t lv_flags;  // LVINFO_*
  dagn* ini;
  dagn* upd;
  dagn* def;
  dagn* cmp;
  itvl* itv;
  struct exp* ini_val;
  struct exp* fin_val;
  struct exp* strd_val;
  int32_t cond;
  lvinfo* next;
  uint32_t reserved;
};
constexpr uint32_t LVINFO_CANDIDATE = 0x1;
constexpr uint32_t LVINFO_EVERY_PATH = 0x2;
constexpr uint32_t LVINFO_LIMITED = 0x4;
lvinfo* new_lvinfo(methodinformation* minfo);
void append_lvinfo(lvinfo** list, lvinfo* lv);
// Of a merge's sources, the node of the first local whose value comes from
// before the loop (not loop-carried), and of the first that comes over the
// back edge; none when there is none.
dagn* merge_entry_node(const dagn* merge);
darg* merge_entry_darg(dagn* merge);
dagn* merge_carried_node(const dagn* merge);

// ------------------------------------------------------------ expressions
// A term: a constant (its magnitude), a definition (a DAG node's value,
// with the local it was first reached through) or an operator over
// expressions. Terms and expressions are interned per version, so equal
// values are one record.
enum : uint16_t { TERM_CONST = 1, TERM_DEF = 2, TERM_OPR = 4 };
struct term {
  uint16_t kind;
  uint16_t opr;  // of an operator term: the arithmetic sub-operation
  union {
    dagn* def;
    struct exp** exps;  // sorted by address
  };
  union {
    uint32_t cnst;
    uint32_t idx;
    uint32_t nexp;
  };
  void* info;  // of a definition term: its loop variable, or its reference's term
  term* next;
};
// A signed sum of terms in normal form: no definition with both signs, the
// constant (if any, not 0 unless alone) last, the others by address.
struct exp {
  int32_t n_term;
  uint32_t* term_neg;  // bit i: term i is subtracted
  term** terms;
  exp* next;
};
lopt2_hash_tbl* new_hash_tbl(uint32_t n, methodinformation* minfo);
term* find_cnst_term(vinfo* v, int32_t value);
term* get_cnst_term(vinfo* v, methodinformation* minfo, int32_t value);
term* find_def_term(vinfo* v, const dagn* def);
term* get_def_term(vinfo* v, methodinformation* minfo, dagn* def, int local);
term* find_opr_term(vinfo* v, int opr, exp* const* exps, int n);
term* get_opr_term(vinfo* v, methodinformation* minfo, int opr, exp** exps, int n);
exp* find_exp(vinfo* v, term* const* terms, const uint32_t* neg, int n);
exp* get_cnst_exp(vinfo* v, methodinformation* minfo, int32_t value);
// Normalises the arrays in place (*count the terms kept); 0 without memory.
int normalize_terms(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int* count);
exp* get_exp(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int n);
exp* add_exp(vinfo* v, methodinformation* minfo, const exp* a, const exp* b);
exp* diff_exp(vinfo* v, methodinformation* minfo, exp* a, exp* b);
exp* neg_exp(vinfo* v, methodinformation* minfo, const exp* a);
// The expression of one term with the sign given.
exp* one_term_exp(vinfo* v, methodinformation* minfo, term* t, bool negative);
// An expression of one constant term, and its signed value.
bool single_constant_exp(const exp* e, int32_t* value);
void print_exp(const exp* e, FILE* trace);
void print_term(const term* t, FILE* trace);
void dump_term(const term* t, FILE* trace);

// The value an operand reads as an expression: copies, additions,
// subtractions and negations of ints decomposed down to literals, merges
// and other definitions (opaque terms of their nodes).
int count_terms_darg(const darg* a);
int collect_terms_darg(const darg* a, int negate, term** terms, uint32_t* neg, int* count, vinfo* v,
                       methodinformation* minfo);
exp* value_darg(const darg* a, vinfo* v, methodinformation* minfo);
// Available unchanged before the loop: constants, values entering the
// region, and reference loads of fields and statics the loop does not store.
int is_invariant_term(term* t, vinfo* v, lopt* lo);
int is_invariant_exp(const exp* e, vinfo* v, lopt* lo);
// Symbolic bounds over all iterations (null: none known); 0 without memory.
int upper_bound_term(term* t, term** out, vinfo* v, methodinformation* minfo, lopt* lo);
int lower_bound_term(term* t, term** out, vinfo* v, methodinformation* minfo, lopt* lo);
int upper_bound_exp(const exp* e, exp** out, vinfo* v, methodinformation* minfo, lopt* lo);
int lower_bound_exp(const exp* e, exp** out, vinfo* v, methodinformation* minfo, lopt* lo);
// The same with every term's bound invariant, else none.
int invariant_bound_exp(const exp* e, bool upper, exp** out, vinfo* v, methodinformation* minfo, lopt* lo);

// Loop variables: the source level of every DAG node (the level of the
// innermost interval its value varies in; depth + 1 invariant everywhere),
// then per interval, outermost first, the induction variables with their
// entry value, stride, bound and condition, and the iteration count.
int detect_loop_variables(vinfo* v, methodinformation* minfo, lopt* lo);
int compute_src_levels(vinfo* v, methodinformation* minfo);
int detect_itvl_loop_variables(itvl* i, vinfo* v, methodinformation* minfo);
int trace_update_chain(dagn* node, dagn* merge, lvinfo** lv_out, itvl* i, vinfo* v, methodinformation* minfo);
int make_loop_variable(int lvidx, dagn* merge, dagn* upd, exp* strd_val, lvinfo** lv_out, itvl* i, vinfo* v,
                       methodinformation* minfo);
int match_exit_test(dagn* cmp, int label, itvl* i, vinfo* v, methodinformation* minfo);
int loop_iteration_count(itvl* i, exp** n_iter_out, vinfo* v, methodinformation* minfo);
int negate_cond(int cond);
dagn* skip_moves(dagn* node);
void dump_lvinfo(const lvinfo* lv, FILE* trace);
// Invariance in an interval by the nodes' source levels and blocks.
bool itvl_invariant_term(const term* t, const itvl* i);
bool itvl_invariant_exp(const exp* e, const itvl* i);

// ------------------------------------------------------------ array accesses
// One access: its base array and the index of each dimension, the access
// and size-check nodes per dimension, cost figures and links.
struct array_access_link;
struct lainfo {
  int32_t id;
  uint32_t attr;  // LAINFO_*, element kind in bits 8-11
  term* base;
  int32_t ndim;
  exp** idx;
  dagn** acc;
  dagn** sz;
  int32_t scst, bcst, gain;
  int32_t nedges;
  array_access_link** link;
  lainfo* next;
};
constexpr uint32_t LAINFO_WRITE = 0x1;
constexpr uint32_t LAINFO_SOURCE = 0x10;
constexpr uint32_t LAINFO_REPLACED = 0x20;
constexpr uint32_t LAINFO_KIND = 0xF00;
struct alias_ent {
  int32_t local;  // the local holding the second array
  term* base;
  alias_ent* next;
};
// Two accesses of one shape: the later (dec) and the earlier (anc), and
// anc's indexes minus dec's.
struct array_access_link {
  uint32_t attr;  // AALINK_COMMONED
  int32_t id;
  lainfo* dec;
  lainfo* anc;
  int32_t ndist;
  exp** dist;
  int32_t fwd, fwd_copy, gain;
  alias_ent* aliases;
  array_access_link* next;
};
constexpr uint32_t AALINK_COMMONED = 0x2;
struct array_access_graph {
  term* base;
  lainfo* infos;  // newest first
  array_access_link* links;
  lainfo* virtual_nodes;
  array_access_graph* next;
};
struct size_check_entry {
  term* base;
  exp* idx;
  dagn* node;
  size_check_entry* next;
};
int detect_array_accesses(vinfo* v, methodinformation* minfo, lopt* lo);
void compute_array_access_costs(vinfo* v, methodinformation* minfo);
// A later load of the element an earlier load read (no call or store of a
// possibly same array between) takes the earlier value from a new local.
int value_commoning(vinfo* v, methodinformation* minfo, lopt* lo);
// The node's value is used only inside its own innermost interval.
int is_itvl_local_value(const dagn* d);
void dump_array_access_graph(const array_access_graph* g, FILE* trace);
void dump_lainfo(const lainfo* la, FILE* trace);
void dump_aalink(const array_access_link* l, FILE* trace);

// ------------------------------------------------------------ versioning tests
// A chain of tests: each test's true edge leads to the next test, the last
// one's to the optimised version; every false edge to the original.
enum : uint32_t { VT_TRUE = 0, VT_IDX = 1, VT_VNULL = 2, VT_ANULL = 3, VT_ALIAS = 5 };
struct itlist {
  uint32_t first;
  int32_t value;  // of a constant index
  exp* len;       // the largest value the index takes
  exp* ini;       // the smallest
  itlist* next;
};
struct ic {
  uint32_t ic_kind;  // 1 constant index, 2 invariant index, 3 object field
  int32_t key;
  int32_t local;     // the fresh local receiving the loaded reference
  exp* index;
  uint32_t key2;
  void* key3;
  ic* next;
};
struct vtest {
  uint32_t vt_kind;
  int32_t id;
  vtest* t_vtest;
  vinfo* t_vinfo;
  vtest* f_vtest;
  vinfo* f_vinfo;
  vtest* prev;
  vtest* next;
  int32_t base;
  term* def;
  ic* cache;
  itlist* ranges;
  alias_ent* aliases;
  int32_t nbb_vtest;
  bbattribute** bbtbl_vtest;
  bbattribute*** succ_vtest;  // each block's successors by pointer
};
vtest* new_vtest(methodinformation* minfo);
itlist* new_itlist(methodinformation* minfo);
ic* new_ic(methodinformation* minfo);
alias_ent* new_alias_ent(methodinformation* minfo);
void append_vtest(vtest** list, vtest* t);
void append_itlist(itlist** list, itlist* t);
void append_ic(ic** list, ic* c);
void append_alias_ent(alias_ent** list, alias_ent* a);
// The loop's first test: true to the version, false to the original.
int make_root_vtest(vinfo* version, vinfo* original, lopt* lo);
// A new test after the version's last one.
int chain_new_vtest(vinfo* v, methodinformation* minfo, lopt* lo);
void dump_vtest(const vtest* t, FILE* trace);
// Size-check elimination on an optimised version: for each access of an
// invariant array whose index ranges are known before the loop, the tests
// that make its size checks and null checks unneeded join the chain, and
// the checks leave the version.
int size_check_elimination(vinfo* v, methodinformation* minfo, lopt* lo);
int get_base_local(term* t, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo);
int make_itlist(exp* index, itlist** out, vinfo* v, methodinformation* minfo, lopt* lo);
int make_index_ic(exp* index, ic** out, vinfo* v, methodinformation* minfo, lopt* lo);
int add_index_test(itlist* r, int base, vinfo* v, methodinformation* minfo, lopt* lo);
int add_cached_load_test(ic* c, int base, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo);
int remove_null_checks(dagn* node, vinfo* v, methodinformation* minfo);
// The test that two arrays differ; *local_out the local holding the tested
// reference.
int add_alias_test(alias_ent* a, term* t, int* local_out, vinfo* v, methodinformation* minfo, lopt* lo);
// Pairs of boolean negations that cancel: the second's users read the
// first's input; 0x1000 set in *flags for each.
int strength_reduction(vinfo* v, methodinformation* minfo, uint32_t* flags);
void dump_itlist(const itlist* r, FILE* trace);
void dump_ic(const ic* c, FILE* trace);
void dump_alias_ent(const alias_ent* a, FILE* trace);

// The innermost loop, one straight path run one to three times with
// constant bounds, replaced by that many copies of its body (at most two
// rounds); LOPT2_RESULT_SIMPLIFIED set for each.
int simplify_loop(vinfo* v, methodinformation* minfo, lopt* lo, uint32_t* result_flags);

// Code for expressions: an expression computed by new int nodes into the
// loop's temporaries (one per level) and fed into a consumer's operand; the
// nodes are listed through next_ext and placed as one statement in an
// interval's entry pad.
int ensure_tmp_locals(lopt* lo, int n);
int gen_exp(const exp* e, dagn* consumer, darg* operand, dagn** list, vinfo* v, methodinformation* minfo, lopt* lo);
int gen_exp_at(const exp* e, int level, dagn* consumer, darg* operand, dagn** list, vinfo* v, methodinformation* minfo,
               lopt* lo);
int gen_term_at(term* t, int negate, int level, dagn* consumer, darg* operand, dagn** list, vinfo* v,
                methodinformation* minfo, lopt* lo);
int add_code_entry_pad(dagn* list, int level, vinfo* v, methodinformation* minfo);
// A loop variable of the innermost loop used only after it is computed
// once in the entry pad instead of in every iteration.
int unused_inductive_code_motion(vinfo* v, methodinformation* minfo, lopt* lo);

// Statement ordering of an optimised version: the nodes each statement
// needs (reached backwards from the blocks' side-effect nodes and the
// external uses; nodes taken out by the stages are not reached) in a list
// schedule that keeps every dependence, and the values used only inside a
// statement's interval moved onto recycled local slots.
int reorder_dag_nodes(vinfo* v, methodinformation* minfo, lopt* lo);
// The node's value may move to another slot: every use is in its own
// innermost interval, not over a back edge, not a merge or an external use
// (also for the definitions it is followed by through output links).
int is_itvl_local_def(const dagn* d);
int dagl_in_stmt(const dagl* l, const stmt* s);
constexpr uint32_t DAGN_DELAYED = 0x8000;  // an array length placed right before its one user

// Quadruples of a version's blocks: one code attribute per node in the
// statements' order (merges and side-effect nodes have none).
int gen_block_code(bbattribute* bb, pdgn* node, vinfo* v, methodinformation* minfo);
int gen_quadruple_of_dagn(codeattribute* c, const dagn* d, methodinformation* minfo);
void copy_darg_unit(unit* to, const darg* a, codeattribute* c);
codeattribute* new_lopt2_cattrs(int n, codeattribute** table, methodinformation* minfo);

// The test chain's blocks, from the root test.
int gen_vtest_blocks(lopt* lo);
int term_code_count(const term* t, int negate);
int exp_code_count(const exp* e);
int gen_term_code(const term* t, int negate, codeattribute*** cursor, int depth, unit* result, lopt* lo);
int gen_exp_code(const exp* e, codeattribute*** cursor, int depth, unit* result, lopt* lo);

// Loop code generation: a version's blocks, loop record and levels; then
// once per loop the tests, the blocks installed in the method's tables in
// place of the loop's old blocks, and the insertion recorded.
bbattribute* new_bbattr_of_pdgn(const pdgn* n, methodinformation* minfo);
int gen_version_blocks(vinfo* v, loopinformation* old, methodinformation* minfo, lopt* lo, FILE* trace);
int gen_loop_code(lopt* lo, FILE* trace);
int redirect_loop_entries(loopattribute* old, loopattribute* first, bbattribute* firstBlock, methodinformation* minfo);
void set_jump_targets(bbattribute* bb, methodinformation* minfo);
// Why the loop's code cannot be replaced here (its blocks are named by the
// exception table or by another loop's levels), or none.
const char* loop_code_obstacle(const lopt* lo);

// The version to the trace file: its nodes (dump_pdgn, with their
// statements' DAG nodes), the nodes outside (dump_dagn), the intervals
// (dump_itvl); a node's links (dump_dagl_list) and an operand's text
// (dump_dunit) as those lines write them.
void dump_vinfo(vinfo* v, methodinformation* minfo, loopinformation* linfo, FILE* trace);
void dump_pdgn(FILE* trace, const pdgn* n);
// first: the statement whose first node d is, or none.
void dump_dagn(FILE* trace, const dagn* d, const stmt* first);
void dump_itvl(FILE* trace, const itvl* i);
void dump_dagl_list(FILE* trace, const dagl* list);
void dump_dunit(FILE* trace, const darg* a);

// ------------------------------------------------------------ the driver
// The pass: 1 done (loops versioned, nothing to do, every loop given up or
// the pass switched off), 0 failure.
int Lopt2_Q_Optimize(methodinformation* minfo, dfa_attr* dfa, FILE* trace);
// One loop: 1 done with it (versioned or given up), 0 failure of the pass.
int lopt2_optimize_loop(loopinformation* linfo, methodinformation* minfo, lopt2_result* result, dfa_attr* dfa,
                        FILE* trace);

// Limits of a candidate loop's size in code attributes.
constexpr int kLopt2MaxLoopCattrs = 400;
constexpr int kLopt2MaxBlockCattrs = 200;

}  // namespace torvane
