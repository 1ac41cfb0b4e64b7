// Linear expressions of the loop optimiser: terms (constants, definitions,
// operator terms) and signed sums of them in one normal form, interned per
// version so that equal values are one record; addition, subtraction with
// a memo, negation, and their trace forms (see lopt2.h).
#include "jit/torvane/loops/lopt2.h"
#include "jit/torvane/quadruples/jit_dump.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <algorithm>
#include <cstring>

namespace torvane {
namespace {

template <class T>
T* zeroed(methodinformation* minfo, uint32_t count = 1) {
  if (count == 0) return nullptr;
  auto* p = static_cast<T*>(wmem_alloc(minfo->wsid_local, count * uint32_t(sizeof(T))));
  if (p) memset(p, 0, count * sizeof(T));
  return p;
}

uint32_t signWords(int n) { return lopt2_bitvec_words(uint32_t(n)); }

bool signOf(const uint32_t* s, int n, int i) {
  JIT_CHECK(s != nullptr && n > i);  // (term_neg) != NULL && (n_term) > (i)
  return (s[i >> 5] >> (i & 31)) & 1;
}
void setSign(uint32_t* s, int n, int i, bool neg) {
  JIT_CHECK(s != nullptr && n > i);
  if (neg)
    s[i >> 5] |= 1u << (i & 31);
  else
    s[i >> 5] &= ~(1u << (i & 31));
}

uint32_t bucketOf(const lopt2_hash_tbl& t, uint32_t hash) { return hash % t.size; }
uint32_t addressHash(const void* p) { return uint32_t(uintptr_t(p)); }

// Chains of the tables are linked through the records' own next fields;
// the bucket heads are stored as node cells' first words.
template <class R>
R*& bucketHead(lopt2_hash_tbl& t, uint32_t hash) {
  return reinterpret_cast<R*&>(t.buckets[bucketOf(t, hash)]);
}

template <class R>
void appendToBucket(lopt2_hash_tbl& t, uint32_t hash, R* r) {
  R** at = &bucketHead<R>(t, hash);
  while (*at) at = &(*at)->next;
  *at = r;
}

struct diff_entry {
  diff_entry* next;
  exp* a;
  exp* b;
  exp* diff;
};

bool termBefore(const term* a, bool negA, const term* b, bool negB) {
  const bool ca = a->kind == TERM_CONST, cb = b->kind == TERM_CONST;
  if (ca != cb) return cb;
  if (a != b) return uintptr_t(a) < uintptr_t(b);
  return negA && !negB;
}

uint32_t expHash(term* const* terms, int n) {
  uint32_t h = 0;
  for (int i = 0; i < n; ++i) h += addressHash(terms[i]);
  return h;
}

// A new expression taking over the arrays, appended to its bucket.
exp* makeExp(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int n) {
  exp* e = zeroed<exp>(minfo);
  if (!e) return nullptr;
  e->n_term = n;
  e->terms = terms;
  e->term_neg = neg;
  appendToBucket(v->exp_tbl, expHash(terms, n), e);
  return e;
}

// The interned expression of normalised arrays, made when missing.
exp* internExp(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int n) {
  if (exp* e = find_exp(v, terms, neg, n)) return e;
  return makeExp(v, minfo, terms, neg, n);
}

// Two expressions' terms in one array; b's signs inverted when asked.
exp* concatenated(vinfo* v, methodinformation* minfo, const exp* a, const exp* b, bool invertB) {
  const int n = a->n_term + b->n_term;
  auto** terms = zeroed<term*>(minfo, uint32_t(n));
  auto* neg = zeroed<uint32_t>(minfo, signWords(n));
  if (!terms || !neg) return nullptr;
  for (int i = 0; i < a->n_term; ++i) {
    terms[i] = a->terms[i];
    setSign(neg, n, i, signOf(a->term_neg, a->n_term, i));
  }
  for (int i = 0; i < b->n_term; ++i) {
    terms[a->n_term + i] = b->terms[i];
    setSign(neg, n, a->n_term + i, signOf(b->term_neg, b->n_term, i) != invertB);
  }
  return get_exp(v, minfo, terms, neg, n);
}

// The signed value of a one-constant expression.
int32_t constantValue(const exp* e) {
  int32_t value = 0;
  single_constant_exp(e, &value);
  return value;
}

}  // namespace

lopt2_hash_tbl* new_hash_tbl(uint32_t n, methodinformation* minfo) {
  auto* t = zeroed<lopt2_hash_tbl>(minfo);
  if (!t) return nullptr;
  t->size = n;
  if (n && !(t->buckets = zeroed<node_cell*>(minfo, n))) return nullptr;
  return t;
}

term* find_cnst_term(vinfo* v, int32_t value) {
  for (term* t = bucketHead<term>(v->term_tbl, uint32_t(value)); t; t = t->next)
    if (t->kind == TERM_CONST && t->cnst == uint32_t(value)) return t;
  return nullptr;
}

term* get_cnst_term(vinfo* v, methodinformation* minfo, int32_t value) {
  if (term* t = find_cnst_term(v, value)) return t;
  term* t = zeroed<term>(minfo);
  if (!t) return nullptr;
  t->kind = TERM_CONST;
  t->cnst = uint32_t(value);
  appendToBucket(v->term_tbl, uint32_t(value), t);
  return t;
}

term* find_def_term(vinfo* v, const dagn* def) {
  JIT_CHECK(def != nullptr);  // def
  for (term* t = bucketHead<term>(v->term_tbl, addressHash(def)); t; t = t->next)
    if (t->kind == TERM_DEF && t->def == def) return t;
  return nullptr;
}

term* get_def_term(vinfo* v, methodinformation* minfo, dagn* def, int local) {
  if (term* t = find_def_term(v, def)) return t;
  term* t = zeroed<term>(minfo);
  if (!t) return nullptr;
  t->kind = TERM_DEF;
  t->def = def;
  t->idx = uint32_t(local) & 0xFFFF;
  appendToBucket(v->term_tbl, addressHash(def), t);
  return t;
}

namespace {

uint32_t oprHash(exp* const* exps, int n) {
  uint32_t h = 0;
  for (int i = 0; i < n; ++i) h += addressHash(exps[i]);
  return h;
}

}  // namespace

term* find_opr_term(vinfo* v, int opr, exp* const* exps, int n) {
  for (term* t = bucketHead<term>(v->term_tbl, oprHash(exps, n)); t; t = t->next) {
    if (t->kind != TERM_OPR || t->opr != opr || int(t->nexp) != n) continue;
    if (std::equal(exps, exps + n, t->exps)) return t;
  }
  return nullptr;
}

term* get_opr_term(vinfo* v, methodinformation* minfo, int opr, exp** exps, int n) {
  JIT_CHECK(n > 0);
  std::sort(exps, exps + n, [](const exp* a, const exp* b) { return uintptr_t(a) < uintptr_t(b); });
  if (term* t = find_opr_term(v, opr, exps, n)) return t;
  term* t = zeroed<term>(minfo);
  if (!t) return nullptr;
  t->kind = TERM_OPR;
  t->opr = uint16_t(opr);
  t->exps = exps;
  t->nexp = uint32_t(n);
  appendToBucket(v->term_tbl, oprHash(exps, n), t);
  return t;
}

exp* find_exp(vinfo* v, term* const* terms, const uint32_t* neg, int n) {
  const uint32_t words = signWords(n);
  for (exp* e = bucketHead<exp>(v->exp_tbl, expHash(terms, n)); e; e = e->next) {
    if (e->n_term != n || !std::equal(terms, terms + n, e->terms)) continue;
    if (std::equal(neg, neg + words, e->term_neg)) return e;
  }
  return nullptr;
}

exp* get_cnst_exp(vinfo* v, methodinformation* minfo, int32_t value) {
  auto** terms = zeroed<term*>(minfo, 1);
  auto* neg = zeroed<uint32_t>(minfo, 1);
  if (!terms || !neg) return nullptr;
  const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
  if (!(terms[0] = get_cnst_term(v, minfo, int32_t(magnitude)))) return nullptr;
  setSign(neg, 1, 0, value < 0);
  return internExp(v, minfo, terms, neg, 1);
}

int normalize_terms(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int* count) {
  const int n = *count;
  if (n == 0) return 1;
  JIT_CHECK((uintptr_t(neg) & 3) == 0);  // (((long)((term_neg))) & 0x03) == 0
  auto** kept = zeroed<term*>(minfo, uint32_t(n));
  auto* keptNeg = zeroed<uint32_t>(minfo, signWords(n));
  if (!kept || !keptNeg) return 0;
  int k = 0;
  uint32_t c = 0;  // the constants' sum, wrapping
  for (int i = 0; i < n; ++i) {
    term* t = terms[i];
    if (!t) continue;
    const bool ti = signOf(neg, n, i);
    if (t->kind == TERM_DEF) {
      int j = i + 1;
      while (j < n && !(terms[j] == t && signOf(neg, n, j) != ti)) ++j;
      if (j < n) {
        terms[j] = nullptr;  // the pair cancels
        continue;
      }
      kept[k] = t;
      setSign(keptNeg, n, k++, ti);
    } else if (t->kind == TERM_CONST) {
      c = ti ? c - t->cnst : c + t->cnst;
    } else {
      kept[k] = t;
      setSign(keptNeg, n, k++, ti);
    }
  }
  if (c != 0 || k == 0) {
    const bool negative = int32_t(c) < 0;
    term* constant = get_cnst_term(v, minfo, int32_t(negative ? 0u - c : c));
    if (!constant) return 0;
    kept[k] = constant;
    setSign(keptNeg, n, k++, negative);
  }
  // Sort with the signs: non-constants by address (subtracted first for
  // equal terms), the constant last.
  struct Entry {
    term* t;
    bool neg;
  };
  auto* entries = zeroed<Entry>(minfo, uint32_t(k));
  if (!entries) return 0;
  for (int i = 0; i < k; ++i) entries[i] = {kept[i], signOf(keptNeg, n, i)};
  std::sort(entries, entries + k,
            [](const Entry& a, const Entry& b) { return termBefore(a.t, a.neg, b.t, b.neg); });
  memset(neg, 0, signWords(n) * 4);
  for (int i = 0; i < k; ++i) {
    terms[i] = entries[i].t;
    setSign(neg, n, i, entries[i].neg);
  }
  *count = k;
  return 1;
}

exp* get_exp(vinfo* v, methodinformation* minfo, term** terms, uint32_t* neg, int n) {
  JIT_CHECK(n > 0);  // n_term > 0
  int count = n;
  if (!normalize_terms(v, minfo, terms, neg, &count)) return nullptr;
  return internExp(v, minfo, terms, neg, count);
}

exp* add_exp(vinfo* v, methodinformation* minfo, const exp* a, const exp* b) {
  return concatenated(v, minfo, a, b, false);
}

exp* diff_exp(vinfo* v, methodinformation* minfo, exp* a, exp* b) {
  const uint32_t hash = addressHash(a) + addressHash(b);
  for (diff_entry* d = bucketHead<diff_entry>(v->diff_memo, hash); d; d = d->next)
    if (d->a == a && d->b == b) return d->diff;
  exp* diff;
  if (a == b)
    diff = get_cnst_exp(v, minfo, 0);
  else if (a->n_term == 1 && b->n_term == 1 && a->terms[0]->kind == TERM_CONST && b->terms[0]->kind == TERM_CONST)
    diff = get_cnst_exp(v, minfo, int32_t(uint32_t(constantValue(a)) - uint32_t(constantValue(b))));
  else
    diff = concatenated(v, minfo, a, b, true);
  if (!diff) return nullptr;
  auto* entry = zeroed<diff_entry>(minfo);
  if (!entry) return nullptr;
  *entry = {bucketHead<diff_entry>(v->diff_memo, hash), a, b, diff};
  bucketHead<diff_entry>(v->diff_memo, hash) = entry;
  return diff;
}

exp* neg_exp(vinfo* v, methodinformation* minfo, const exp* a) {
  const int n = a->n_term;
  auto* neg = zeroed<uint32_t>(minfo, signWords(n));
  if (!neg) return nullptr;
  for (int i = 0; i < n; ++i) setSign(neg, n, i, !signOf(a->term_neg, n, i));
  if (exp* e = find_exp(v, a->terms, neg, n)) return e;
  auto** terms = zeroed<term*>(minfo, uint32_t(n));
  if (!terms) return nullptr;
  std::copy(a->terms, a->terms + n, terms);
  return makeExp(v, minfo, terms, neg, n);
}

void print_term(const term* t, FILE* trace) {
  if (t->kind == TERM_CONST) {
    jit_fprintf(trace, "%d", int32_t(t->cnst));
  } else if (t->kind == TERM_DEF) {
    jit_fprintf(trace, "v%d", int(t->idx));
    jit_fprintf(trace, "(%d)", t->def->id);
  } else {
    jit_fprintf(trace, "%s (", arith_subop_string(t->opr));
    for (uint32_t i = 0; i < t->nexp; ++i) {
      if (i) jit_fprintf(trace, ", ");
      print_exp(t->exps[i], trace);
    }
    jit_fprintf(trace, ")");
  }
}

void print_exp(const exp* e, FILE* trace) {
  JIT_CHECK(e && e->n_term > 0);  // LOPT2_THIS_MUST_NOT_HAPPEN
  for (int i = 0; i < e->n_term; ++i) {
    const bool neg = signOf(e->term_neg, e->n_term, i);
    if (i == 0 && neg) jit_fprintf(trace, "- ");
    if (i > 0) jit_fprintf(trace, neg ? " - " : " + ");
    print_term(e->terms[i], trace);
  }
}

void dump_term(const term* t, FILE* trace) {
  if (t->kind == TERM_CONST) {
    jit_fprintf(trace, " cnst %d", int32_t(t->cnst));
  } else if (t->kind == TERM_OPR) {
    jit_fprintf(trace, " %s [", arith_subop_string(t->opr));
    for (uint32_t i = 0; i < t->nexp; ++i) {
      jit_fprintf(trace, " ");
      print_exp(t->exps[i], trace);
    }
    jit_fprintf(trace, "]");
  } else {
    jit_fprintf(trace, " idx %d", int(t->idx));
    jit_fprintf(trace, " def %d", t->def->id);
    if (t->info) jit_fprintf(trace, " lv");
  }
  jit_fprintf(trace, "\n");
}

}  // namespace torvane

// ------------------------------------------------------------ values of nodes

namespace torvane {
namespace {

bool isCopy(uint32_t opc) { return opc == OPC_ILOAD || opc == OPC_ICONST || opc == OPC_ISTORE || opc == OPC_IMOVE; }
bool isPlainSource(const darg& a) {
  const uint16_t c = unitClass(a.u);
  return c == MC_LOCAL || c == MC_POS_LITERAL || c == MC_NEG_LITERAL;
}
// A local (or argument) operand read through its one reaching definition.
const dagn* reachingDef(const darg* a) {
  if (unitClass(a->u) != MC_LOCAL && unitClass(a->u) != MC_ARGUMENT) return nullptr;
  return a->pred ? a->pred->node : nullptr;
}

// An opaque value: a definition term of a node that stands for nothing the
// optimiser knows (never invariant, never bounded).
term* unknownTerm(const darg* a, vinfo* v, methodinformation* minfo) {
  auto* d = static_cast<dagn*>(lopt2_pool_take(v->dagn_pool, sizeof(dagn), 1, minfo));
  if (!d) return nullptr;
  d->opc = OPC_EXTUNKNOWN;
  d->id = -1;
  return get_def_term(v, minfo, d, a->u.data);
}

struct TermSink {
  term** terms;
  uint32_t* neg;
  int capacity;
  int* k;
  bool put(term* t, bool negative) {
    if (!t) return false;
    JIT_CHECK(*k < capacity);  // (term_neg) != NULL && (*n_term + 1) > (*n_term)
    terms[*k] = t;
    if (negative) neg[*k >> 5] |= 1u << (*k & 31);
    ++*k;
    return true;
  }
};

// The decomposition stops at this depth: a deeper value stays one opaque
// definition term (a cycle of copies without a merge cannot loop it).
constexpr int kMaxValueDepth = 64;

bool collect(const darg* a, bool negate, TermSink& sink, vinfo* v, methodinformation* minfo, int depth) {
  const uint16_t c = unitClass(a->u);
  if (c == MC_POS_LITERAL || c == MC_NEG_LITERAL)
    return sink.put(get_cnst_term(v, minfo, int32_t(a->u.data)), (c == MC_NEG_LITERAL) != negate);
  const dagn* d = reachingDef(a);
  if (!d || a->pred->next) return sink.put(unknownTerm(a, v, minfo), negate);
  if (d->opc != OPC_MERGE && depth < kMaxValueDepth) {
    if (isCopy(d->opc) && d->nsrc > 0 && isPlainSource(d->src[0]))
      return collect(&d->src[0], negate, sink, v, minfo, depth + 1);
    if (d->opc == OPC_IOP2 && d->nsrc == 2 && (d->tgt == SUBOP_ADD || d->tgt == SUBOP_SUB))
      return collect(&d->src[0], negate, sink, v, minfo, depth + 1) &&
             collect(&d->src[1], d->tgt == SUBOP_SUB ? !negate : negate, sink, v, minfo, depth + 1);
    if (d->opc == OPC_IOP1 && d->tgt == 19 && d->nsrc >= 1)
      return collect(&d->src[0], !negate, sink, v, minfo, depth + 1);
  }
  return sink.put(get_def_term(v, minfo, const_cast<dagn*>(d), a->u.data), negate);
}

int countTerms(const darg* a, int depth) {
  const uint16_t c = unitClass(a->u);
  if (c == MC_POS_LITERAL || c == MC_NEG_LITERAL) return 1;
  const dagn* d = reachingDef(a);
  if (!d || a->pred->next || d->opc == OPC_MERGE || depth >= kMaxValueDepth) return 1;
  if (isCopy(d->opc)) return d->nsrc > 0 && isPlainSource(d->src[0]) ? countTerms(&d->src[0], depth + 1) : 1;
  if (d->opc == OPC_IOP2 && d->nsrc == 2 && (d->tgt == SUBOP_ADD || d->tgt == SUBOP_SUB))
    return countTerms(&d->src[0], depth + 1) + countTerms(&d->src[1], depth + 1);
  if (d->opc == OPC_IOP1 && d->tgt == 19 && d->nsrc >= 1) return countTerms(&d->src[0], depth + 1);
  return 1;
}

}  // namespace

int count_terms_darg(const darg* a) { return countTerms(a, 0); }

int collect_terms_darg(const darg* a, int negate, term** terms, uint32_t* neg, int* count, vinfo* v,
                       methodinformation* minfo) {
  TermSink sink{terms, neg, count_terms_darg(a) + *count, count};
  return collect(a, negate != 0, sink, v, minfo, 0) ? 1 : 0;
}

exp* value_darg(const darg* a, vinfo* v, methodinformation* minfo) {
  const int n = count_terms_darg(a);
  JIT_CHECK(n > 0);  // n_term > 0
  auto** terms = static_cast<term**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(term*)));
  auto* neg = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, lopt2_bitvec_words(uint32_t(n)) * 4));
  if (!terms || !neg) return nullptr;
  memset(neg, 0, lopt2_bitvec_words(uint32_t(n)) * 4);
  int k = 0;
  if (!collect_terms_darg(a, 0, terms, neg, &k, v, minfo)) return nullptr;
  JIT_CHECK(k <= n);  // n_term_gen <= n_term
  return get_exp(v, minfo, terms, neg, k);
}

namespace {

// Whether the loop stores the field or static of a load.
bool storedInLoop(const dagn* load, const lopt* lo, uint32_t firstStore, uint32_t lastStore) {
  const lopt2_hash_tbl& t = lo->write_tbl_lopt;
  if (!t.buckets || t.size == 0) return false;
  for (const node_cell* c = t.buckets[uint32_t(load->tgt) % t.size]; c; c = c->next) {
    const auto* store = static_cast<const dagn*>(c->node);
    if (store->opc >= firstStore && store->opc <= lastStore && store->tgt == load->tgt) return true;
  }
  return false;
}

}  // namespace

int is_invariant_term(term* t, vinfo* v, lopt* lo) {
  if (t->kind == TERM_CONST) return 1;
  if (t->kind == TERM_OPR) {
    for (uint32_t i = 0; i < t->nexp; ++i)
      if (!is_invariant_exp(t->exps[i], v, lo)) return 0;
    return 1;
  }
  dagn* d = t->def;
  switch (d->opc) {
    case OPC_EXTDEF:
      return 1;
    case OPC_AGETSTATIC:
      return !(d->attr & DAGN_TOP_BIT) && !storedInLoop(d, lo, OPC_IPUTSTATIC, OPC_APUTSTATIC);
    case OPC_AGETFIELD: {
      if ((d->attr & DAGN_TOP_BIT) || storedInLoop(d, lo, OPC_IPUTFIELD, OPC_APUTFIELD) || d->nsrc == 0) return 0;
      const darg* ref = &d->src[0];
      JIT_CHECK(ref->pred != nullptr);  // pred_darg (darg)
      term* base = get_def_term(v, lo->minfo, ref->pred->node, ref->u.data);
      if (!base || !is_invariant_term(base, v, lo)) return 0;
      t->info = base;
      return 1;
    }
    default:
      return 0;
  }
}

int is_invariant_exp(const exp* e, vinfo* v, lopt* lo) {
  for (int i = 0; i < e->n_term; ++i)
    if (!is_invariant_term(e->terms[i], v, lo)) return 0;
  return 1;
}

namespace {

}  // namespace

exp* one_term_exp(vinfo* v, methodinformation* minfo, term* t, bool negative) {
  auto** terms = static_cast<term**>(wmem_alloc(minfo->wsid_local, sizeof(term*)));
  auto* neg = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, 4));
  if (!terms || !neg || !t) return nullptr;
  terms[0] = t;
  neg[0] = negative ? 1 : 0;
  return get_exp(v, minfo, terms, neg, 1);
}

bool single_constant_exp(const exp* e, int32_t* value) {
  if (!e || e->n_term != 1 || e->terms[0]->kind != TERM_CONST) return false;
  const uint32_t m = e->terms[0]->cnst;
  *value = int32_t((e->term_neg[0] & 1) ? 0u - m : m);
  return true;
}

namespace {

bool singlePositiveTerm(const exp* e) { return e && e->n_term == 1 && !(e->term_neg[0] & 1); }


// max (7) or min (8) of two expressions as a term.
term* pairTerm(int opr, exp* a, exp* b, vinfo* v, methodinformation* minfo) {
  auto** exps = static_cast<exp**>(wmem_alloc(minfo->wsid_local, 2 * sizeof(exp*)));
  if (!exps) return nullptr;
  exps[0] = a;
  exps[1] = b;
  return get_opr_term(v, minfo, opr, exps, 2);
}

constexpr int kMax = 7, kMin = 8;

int boundTerm(term* t, term** out, bool upper, vinfo* v, methodinformation* minfo, lopt* lo);

// The bound of an expression term by term, each term keeping its sign; none
// when a term has none (or, when asked, one that is not invariant).
int boundExp(const exp* e, exp** out, bool upper, vinfo* v, methodinformation* minfo, lopt* lo,
             bool invariantOnly = false) {
  *out = nullptr;
  const int n = e->n_term;
  auto** terms = static_cast<term**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(term*)));
  auto* neg = static_cast<uint32_t*>(wmem_alloc(minfo->wsid_local, lopt2_bitvec_words(uint32_t(n)) * 4));
  if (!terms || !neg) return 0;
  memcpy(neg, e->term_neg, lopt2_bitvec_words(uint32_t(n)) * 4);
  for (int i = 0; i < n; ++i) {
    const bool subtracted = (e->term_neg[i >> 5] >> (i & 31)) & 1;
    term* b = nullptr;
    if (!boundTerm(e->terms[i], &b, subtracted ? !upper : upper, v, minfo, lo)) return 0;
    if (!b || (invariantOnly && !is_invariant_term(b, v, lo))) return 1;
    terms[i] = b;
  }
  *out = get_exp(v, minfo, terms, neg, n);
  return *out ? 1 : 0;
}

int boundTerm(term* t, term** out, bool upper, vinfo* v, methodinformation* minfo, lopt* lo) {
  *out = nullptr;
  if (t->kind == TERM_CONST) {
    *out = t;
    return 1;
  }
  if (t->kind == TERM_OPR) {
    if (t->opr != (upper ? kMax : kMin)) return 1;
    auto** exps = static_cast<exp**>(wmem_alloc(minfo->wsid_local, t->nexp * sizeof(exp*)));
    if (!exps) return 0;
    for (uint32_t i = 0; i < t->nexp; ++i) {
      if (!boundExp(t->exps[i], &exps[i], upper, v, minfo, lo)) return 0;
      if (!exps[i]) return 1;
    }
    *out = get_opr_term(v, minfo, t->opr, exps, int(t->nexp));
    return *out ? 1 : 0;
  }
  dagn* d = t->def;
  if (d->opc == OPC_EXTDEF) {
    *out = t;
    return 1;
  }
  if (d->opc == OPC_IOP2 && d->tgt == 4 && d->nsrc == 2) {
    const uint16_t c = unitClass(d->src[1].u);
    if (c == MC_POS_LITERAL || c == MC_NEG_LITERAL) {
      const int32_t value = c == MC_POS_LITERAL ? int32_t(d->src[1].u.data) : -int32_t(d->src[1].u.data);
      if (value >= 1) *out = get_cnst_term(v, minfo, upper ? value : 0);
      return (value < 1 || *out) ? 1 : 0;
    }
    return 1;
  }
  if (d->opc != OPC_MERGE) return 1;
  const auto* lv = static_cast<const lvinfo*>(t->info);
  if (!lv) {
    if (!upper) return 1;
    auto** exps = static_cast<exp**>(wmem_alloc(minfo->wsid_local, uint32_t(d->nsrc) * sizeof(exp*)));
    if (!exps || d->nsrc == 0) return exps ? 1 : 0;
    for (int i = 0; i < d->nsrc; ++i) {
      const darg* a = &d->src[i];
      JIT_CHECK(a->pred != nullptr);  // src_pred_dagn (def, i)
      if (a->pred->node->opc == OPC_MERGE) return 1;
      term* src = get_def_term(v, minfo, a->pred->node, a->u.data);
      term* b = nullptr;
      if (!src || !boundTerm(src, &b, true, v, minfo, lo)) return 0;
      if (!b) return 1;
      if (!(exps[i] = one_term_exp(v, minfo, b, false))) return 0;
    }
    *out = get_opr_term(v, minfo, kMax, exps, d->nsrc);
    return *out ? 1 : 0;
  }
  int32_t stride = 0;
  const bool constantStride = single_constant_exp(lv->strd_val, &stride);
  if ((lv->lv_flags & LVINFO_LIMITED) && constantStride && (upper ? stride > 0 : stride < 0) && lv->ini_val &&
      lv->fin_val) {
    exp* f = lv->fin_val;
    if (!is_invariant_exp(f, v, lo)) {
      if (!boundExp(f, &f, upper, v, minfo, lo)) return 0;
      if (!f) return 1;
    }
    exp* one = get_cnst_exp(v, minfo, 1);
    if (!one) return 0;
    exp* limit = nullptr;
    if (upper && lv->cond == 4) {
      limit = diff_exp(v, minfo, f, one);
      if (!limit) return 0;  // no memory for F - 1
    }
    if (upper && lv->cond == 5) limit = f;
    if (!upper && lv->cond == 6) {
      limit = add_exp(v, minfo, f, one);
      if (!limit) return 0;  // no memory for F + 1
    }
    if (!upper && lv->cond == 7) limit = f;
    if (limit) {
      *out = pairTerm(upper ? kMax : kMin, lv->ini_val, limit, v, minfo);
      return *out ? 1 : 0;
    }
  }
  if (constantStride && (upper ? stride < 0 : stride > 0) && singlePositiveTerm(lv->ini_val))
    *out = lv->ini_val->terms[0];
  return 1;
}

}  // namespace

int upper_bound_term(term* t, term** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  return boundTerm(t, out, true, v, minfo, lo);
}
int lower_bound_term(term* t, term** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  return boundTerm(t, out, false, v, minfo, lo);
}
int upper_bound_exp(const exp* e, exp** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  return boundExp(e, out, true, v, minfo, lo);
}
int lower_bound_exp(const exp* e, exp** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  return boundExp(e, out, false, v, minfo, lo);
}
int invariant_bound_exp(const exp* e, bool upper, exp** out, vinfo* v, methodinformation* minfo, lopt* lo) {
  return boundExp(e, out, upper, v, minfo, lo, true);
}

}  // namespace torvane

// ------------------------------------------------------------ code for expressions

namespace torvane {
namespace {

void setLocalOperand(darg* a, int local) {
  a->u.tag = uint16_t(MC_LOCAL | (TP_INT << 4));
  a->u.data = uint16_t(local);
  a->lit = 0;
}

// A new int node with a local destination and nsrc sources, put at the head
// of the generated list.
dagn* newIntNode(uint32_t opc, int32_t tgt, int nsrc, int dstLocal, dagn** list, vinfo* v, methodinformation* minfo) {
  dagn* d = new_dagn(v, minfo);
  darg* slots = d ? new_dargs(1 + nsrc, v, minfo) : nullptr;
  if (!slots) return nullptr;
  d->opc = opc;
  d->tgt = tgt;
  d->attr = DAGN_DEF_LOCAL_VAR | (uint32_t(LKIND_I) << 16);
  d->dst = &slots[0];
  setLocalOperand(d->dst, dstLocal);
  d->src = &slots[1];
  d->nsrc = nsrc;
  for (int k = 0; k < nsrc; ++k) d->src[k].argno = uint16_t(k);
  d->layout = uint16_t(nsrc == 1 ? OPERANDS_ONE : OPERANDS_TWO);
  d->next_ext = *list;
  *list = d;
  return d;
}

int feed(dagn* from, dagn* consumer, darg* operand, vinfo* v, methodinformation* minfo) {
  return link_flow(from, consumer, operand->argno, 0, v, minfo) ? 1 : 0;
}

int temporary(lopt* lo, int level) { return lo->tmp_locals.entries[level] & 0xFFFF; }

}  // namespace

int ensure_tmp_locals(lopt* lo, int n) {
  auto& t = lo->tmp_locals;
  if (n > t.capacity) {
    int capacity = t.capacity;
    while (capacity < n) capacity += 16;
    auto* entries = static_cast<int32_t*>(wmem_alloc(lo->minfo->wsid_local, uint32_t(capacity) * 4));
    if (!entries) return 0;
    for (int k = 0; k < t.n; ++k) entries[k] = t.entries[k];
    t.entries = entries;
    t.capacity = capacity;
  }
  for (int k = t.n; k < n; ++k) t.entries[k] = lopt_new_local(LKIND_I, lo);
  t.n = n;
  return 1;
}

int gen_term_at(term* t, int negate, int level, dagn* consumer, darg* operand, dagn** list, vinfo* v,
                methodinformation* minfo, lopt* lo) {
  JIT_CHECK(t->kind != 3);  // 0
  if (t->kind == TERM_CONST && t->cnst <= 0xFFFF) {
    operand->u.tag = uint16_t((negate ? MC_NEG_LITERAL : MC_POS_LITERAL) | (TP_INT << 4));
    operand->u.data = uint16_t(t->cnst);
    operand->lit = t->cnst;
    return 1;
  }
  if (t->kind == TERM_CONST || negate) {
    if (!ensure_tmp_locals(lo, level + 1)) return 0;
    const int tmp = temporary(lo, level);
    dagn* d = newIntNode(t->kind == TERM_CONST ? OPC_IMOVE : OPC_IOP1, t->kind == TERM_CONST ? 0 : 19, 1, tmp, list,
                         v, minfo);
    if (!d) return 0;
    setLocalOperand(operand, tmp);
    if (!feed(d, consumer, operand, v, minfo)) return 0;
    if (t->kind == TERM_CONST) {
      d->src[0].u.tag = uint16_t(MC_IdxLITERAL | (TP_INT << 4));
      d->src[0].lit = negate ? 0u - t->cnst : t->cnst;
      return 1;
    }
    return gen_term_at(t, 0, level + 1, d, &d->src[0], list, v, minfo, lo);
  }
  if (t->kind == TERM_DEF) {
    setLocalOperand(operand, int(t->idx));
    if (t->def->opc == OPC_EXTDEF || !t->def->dst) {
      if (!link_ext_def(consumer, operand->argno, v, minfo)) return 0;
    } else {
      if (!feed(t->def, consumer, operand, v, minfo)) return 0;
      for (const dagl* l = t->def->dst->succ; l; l = l->next)
        if (get_dep_kind_dagl(l) == DAGL_OUT && !(l->attr & DAGL_CARRIED) &&
            !link_anti(consumer, l->node, operand->argno, 0, v, minfo))
          return 0;
    }
    return 1;
  }
  // An operator term: t = e[0]; t = t op e[1] ... computed into the level's
  // temporary.
  const int n = int(t->nexp);
  if (!ensure_tmp_locals(lo, level + 1)) return 0;
  const int tmp = temporary(lo, level);
  dagn* later = nullptr;
  for (int i = 0; i <= n - 2; ++i) {
    dagn* d = newIntNode(OPC_IOP2, t->opr, 2, tmp, list, v, minfo);
    if (!d) return 0;
    setLocalOperand(&d->src[0], tmp);
    if (i == 0 ? !feed(d, consumer, operand, v, minfo) : !feed(d, later, &later->src[0], v, minfo)) return 0;
    if (!gen_exp_at(t->exps[n - 1 - i], level + 1, d, &d->src[1], list, v, minfo, lo)) return 0;
    later = d;
  }
  if (!gen_exp_at(t->exps[0], level, later, &later->src[0], list, v, minfo, lo)) return 0;
  setLocalOperand(operand, tmp);
  return 1;
}

int gen_exp_at(const exp* e, int level, dagn* consumer, darg* operand, dagn** list, vinfo* v, methodinformation* minfo,
               lopt* lo) {
  JIT_CHECK(e && e->n_term > 0);  // nterm_exp (exp) > 0
  auto negative = [e](int i) { return ((e->term_neg[i >> 5] >> (i & 31)) & 1) != 0; };
  if (e->n_term == 1) return gen_term_at(e->terms[0], negative(0), level, consumer, operand, list, v, minfo, lo);
  if (!ensure_tmp_locals(lo, level + 1)) return 0;
  const int tmp = temporary(lo, level);
  dagn* previous = nullptr;
  for (int i = 0; i < e->n_term; ++i) {
    dagn* d = i == 0 ? newIntNode(OPC_IMOVE, 0, 1, tmp, list, v, minfo)
                     : newIntNode(OPC_IOP2, negative(i) ? SUBOP_SUB : SUBOP_ADD, 2, tmp, list, v, minfo);
    if (!d) return 0;
    if (i == 0) {
      if (!gen_term_at(e->terms[0], negative(0), level + 1, d, &d->src[0], list, v, minfo, lo)) return 0;
    } else {
      setLocalOperand(&d->src[0], tmp);
      if (!feed(previous, d, &d->src[0], v, minfo)) return 0;
      if (!gen_term_at(e->terms[i], 0, level + 1, d, &d->src[1], list, v, minfo, lo)) return 0;
    }
    if (i == e->n_term - 1) {
      setLocalOperand(operand, tmp);
      if (!feed(d, consumer, operand, v, minfo)) return 0;
    }
    previous = d;
  }
  return 1;
}

int gen_exp(const exp* e, dagn* consumer, darg* operand, dagn** list, vinfo* v, methodinformation* minfo, lopt* lo) {
  *list = nullptr;
  return gen_exp_at(e, 0, consumer, operand, list, v, minfo, lo);
}

int add_code_entry_pad(dagn* list, int level, vinfo* v, methodinformation* minfo) {
  JIT_CHECK(level < v->depth);
  const itvl* i = v->itvl_btm_up[level];
  JIT_CHECK(i->entry_pad != nullptr);  // entry_pad_itvl (itvl)
  if (!list) return 1;
  pdgn* pad = i->entry_pad;
  stmt* before = pad->stmts;
  while (before && !(before->ndagn > 0 &&
                     (before->dagns[0]->opc == OPC_EXTSEFF || (before->dagns[0]->attr & DAGN_CONTROL))))
    before = before->next;
  JIT_CHECK(before != nullptr);  // LOPT2_THIS_MUST_NOT_HAPPEN
  int n = 0;
  for (const dagn* d = list; d; d = d->next_ext) ++n;
  auto** members = static_cast<dagn**>(wmem_alloc(minfo->wsid_local, uint32_t(n) * sizeof(dagn*)));
  stmt* s = new_stmt(v, minfo);
  if (!members || !s) return 0;
  int k = 0;
  for (dagn* d = list; d; d = d->next_ext) {
    members[k++] = d;
    d->in_stmt = s;
  }
  s->ndagn = n;
  s->dagns = members;
  s->owner = pad;
  s->next = before;
  s->prev = before->prev;
  if (before->prev)
    before->prev->next = s;
  else
    pad->stmts = s;
  before->prev = s;
  return 1;
}

}  // namespace torvane
