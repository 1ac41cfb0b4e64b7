// The dictionary: a hash table of name chains while the member is analysed,
// then one list of all entries in name order for the cross-reference listing
// and the final checks. Every record lives in the run's memory.
#include "rpg/rpgcheck/core/dictionary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/reports.h"
#include "rpg/rpglang/rpgmessages.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Keeps the entries of the current run and hands them out by name. While the hash is active,
// lookup_symbol finds or creates an entry in a chain kept in name order, and close_procedure_scope
// turns a procedure's unresolved names into aliases of global ones. build_sorted_dictionary then
// merges the chains into one list and ends searching by name. An entry that needs a larger member
// gets a new record, and the old one stays as an alias, so earlier pointers still lead to it
// through follow_aliases. Cross-references and deferred checks hang on the entries as circular
// lists reached by their last record.
struct dictionary_state {
  dict_entry** hash = nullptr;
  bool hash_active = true;
  dict_entry* current_scope = nullptr;
  dict_entry* unnamed = nullptr;
  dict_entry* sorted = nullptr;
  bool xref = false;
  xref_reference* indicators[kIndicatorSlots] = {};
  std::set<const dict_entry*> look_ahead_fields;
};

dictionary_state& dict() { return current_run().part<dictionary_state>(); }

// Space reserved for a file description: the largest member.
constexpr std::size_t kFileMemberSize = 256;
constexpr std::size_t kGenericMemberSize = 32;

// Names compare by their common prefix (unsigned bytes), the shorter first
// when that is equal.
int compare_names(const char* a, std::uint16_t alen, const char* b, std::uint16_t blen) {
  // Only the shorter length is compared here, so "AB" and "ABC" tie and the length test below puts
  // "AB" first.
  const int c = std::memcmp(a, b, std::min(alen, blen));
  if (c != 0) return c;
  return alen < blen ? -1 : (alen > blen ? 1 : 0);
}

// Text such as "%ELEM(X)" belongs to the current procedure whatever type is asked for, as its
// operands may be local names.
bool is_builtin_text(const char* name, std::uint16_t length) {
  return length >= 2 && name[0] == '%' && name[length - 1] == ')';
}

// Types from 13 up, such as literals, are not scoped, so procedures share one entry for the same
// text.
bool scoped_type(int type) { return type >= 1 && type <= 12; }

// Special names are global even inside a procedure. The first character is only a quick filter:
// each word in is_special_name starts with U, * or P. The indicator rule also makes every name
// beginning with *IN global; lookup_symbol asks for it, find_symbol does not.
bool starts_global(const char* name, std::uint16_t length, bool with_indicator_rule) {
  if (length > 0 && (name[0] == 'U' || name[0] == '*' || name[0] == 'P') && is_special_name(name, length))
    return true;
  return with_indicator_rule && length >= 3 && std::memcmp(name, "*IN", 3) == 0;
}

dict_entry* new_dict_entry(const char* name, std::uint16_t length, int type, dict_entry* scope) {
  const std::size_t member = std::max<std::size_t>(entry_member_size(type), 4);
  // One block holds the entry, its member and the name text with a closing zero, in that order.
  // member() relies on the member following the entry directly. Links and flags are not set here,
  // so the code counts on them arriving as zero.
  auto* block = static_cast<char*>(verifier_alloc(sizeof(dict_entry) + member + length + 1u));
  auto* e = reinterpret_cast<dict_entry*>(block);
  e->name = block + sizeof(dict_entry) + member;
  if (length) std::memcpy(e->name, name, length);
  e->name[length] = '\0';
  e->type = static_cast<std::int16_t>(type);
  e->namelen = length;
  e->scope = scope;
  // A procedure's locals are also linked in order of creation, which lets close_procedure_scope
  // visit them without searching the hash chains.
  if (scope && scope->type == PROTOTYPE_NAME) {
    proto_member& p = scope->proto();
    if (p.locals_last) p.locals_last->scope_next = e;
    else p.locals_first = e;
    p.locals_last = e;
  }
  return e;
}

dict_entry*& chain_head(const char* name, std::uint16_t length) {
  dictionary_state& d = dict();
  // The table is made on first use. After the sorted list is built, the hash_active tests keep
  // callers from getting here and creating it again.
  if (!d.hash) d.hash = static_cast<dict_entry**>(verifier_alloc(sizeof(dict_entry*) * kDictionaryChains));
  return d.hash[hash_name(name, length)];
}

// Walks the chain to the entry of that name and scope; `link` ends at the
// place where a new entry would go.
dict_entry* walk_chain(const char* name, std::uint16_t length, dict_entry* scope, dict_entry**& link) {
  link = &chain_head(name, length);
  while (*link) {
    dict_entry* e = *link;
    const int c = compare_names(e->name, e->namelen, name, length);
    // Chains are in name order, so the first greater name proves that the wanted one is absent.
    if (c > 0) break;
    // Equal names of different scopes stand next to each other. The walk passes those of other
    // scopes, and a new entry goes behind them. On a hit, link still points at the pointer to the
    // entry, so the caller can replace it.
    if (c == 0 && e->scope == scope) return e;
    link = &e->next;
  }
  return nullptr;
}

// Joins circular list b behind circular list a; gives the new last record.
template <class T>
T* join_circular(T* a_last, T* b_last) {
  if (!a_last) return b_last;
  if (!b_last) return a_last;
  // The first record of a must be saved before its last record is redirected. With a = 1,2 and b =
  // 3,4, the links become 1-2-3-4 and back to 1, and record 4 is returned as the last.
  T* a_first = a_last->next;
  a_last->next = b_last->next;
  b_last->next = a_first;
  return b_last;
}

void merge_local_into_global(dict_entry* procedure, dict_entry* local, bool indicator) {
  // The caller has already cleared the current scope, so this finds the global entry, or creates
  // it when there is none.
  dict_entry* g = lookup_symbol(local->name, local->namelen, local->type);
  // A global subroutine or label cannot stand for the local name: the message is issued and the
  // local entry stays as it is, without an alias.
  if ((g->flags & (DEFINED | DECLARED)) && (g->type == SUBROUTINE_NAME || g->type == LABEL_NAME)) {
    const char* values[2] = {g->name, procedure ? procedure->name : ""};
    issue_message(rpgmsg::kLocalNameIsGlobalLabel, local->ref_col, local->ref_len, local->ref_stmt, 2, values);
    return;
  }
  // A global name that is defined or declared as something else (a
  // prototype called from the procedure, a constant, a file) keeps its kind.
  const bool other_kind = g->type != FIELD_NAME && (g->flags & (DEFINED | DECLARED)) != 0;
  // Only a global field not yet analysed takes over the local's position and indicator attributes.
  // ANALYSED is set below, so a later procedure using the same name does not overwrite them.
  if (local->type == FIELD_NAME && !(g->flags & ANALYSED) && !other_kind) {
    if (g->type != FIELD_NAME) g = change_entry_kind(g, FIELD_NAME);
    g->ref_stmt = local->ref_stmt;
    g->ref_col = local->ref_col;
    g->ref_len = local->ref_len;
    if (indicator) {
      field_member& lf = local->field();
      field_member& gf = g->field();
      gf.item_flags |= static_cast<std::uint8_t>(lf.item_flags & ITEM_CONST_PARAMETER);
      g->flags |= DECLARED;
      gf.item_flags |= ITEM_NAMED_INDICATOR;
      gf.data_class = 2;
      gf.intfmt = 53;
      gf.length = 1;
      gf.byte_size = 1;
      gf.indicator_number = lf.indicator_number;
      gf.shape = lf.shape;
      if (lf.shape == 1) gf.shape_record = lf.shape_record;
    }
    g->flags |= ANALYSED;
  }
  // A definition made inside the procedure counts for the global indicator too, so checks already
  // waiting on the global entry can run now.
  if (indicator && (local->flags & DEFINED) && !(g->flags & DEFINED)) {
    g->flags |= DEFINED;
    run_deferred_checks(g);
  }
  const std::uint8_t shared = static_cast<std::uint8_t>((local->flags | g->flags) & (REFERENCED | CALC_MARK));
  // The alias target is written over the start of the local's member, so the field values had to
  // be copied before this. The alias must also be in place before the deferred checks run, so that
  // they receive the global entry as their target.
  local->type = ALIAS_NAME;
  local->alias().target = g;
  // This mark tells build_sorted_dictionary to drop the record, since the global entry has its own
  // place in the chain.
  local->flags2 |= LOCAL_ALIAS;
  g->flags |= shared;
  if (local->deferred) {
    // Checks waiting on the local run at once if the global is defined; otherwise they move behind
    // the global's own and wait for its definition.
    if (g->flags & DEFINED) run_deferred_checks(local);
    else g->deferred = join_circular(g->deferred, local->deferred);
    local->deferred = nullptr;
  }
  if (local->xref) {
    g->xref = join_circular(g->xref, local->xref);
    local->xref = nullptr;
  }
}

// For names without an inner zero byte this gives the same order as compare_names, so each hash
// chain is already sorted for merge_chains.
int compare_terminated(const dict_entry* a, const dict_entry* b) {
  return std::strcmp(a->name, b->name) < 0 ? -1 : (std::strcmp(a->name, b->name) > 0 ? 1 : 0);
}

// Both chains must be sorted. Records of the second are linked into the first, and the search goes
// on from the last one inserted, so neither chain is walked twice. On equal names the record of
// the second chain comes first.
dict_entry* merge_chains(dict_entry* first, dict_entry* second) {
  dict_entry head{};
  head.next = first;
  dict_entry* at = &head;
  while (second) {
    dict_entry* take = second;
    second = second->next;
    while (at->next && compare_terminated(at->next, take) < 0) at = at->next;
    take->next = at->next;
    at->next = take;
    at = take;
  }
  return head.next;
}

}  // namespace

// These sizes decide whether change_entry_kind can reuse a record. Each is large enough for a
// pointer, which is what allows an entry of any type to be turned into an alias in place.
std::size_t entry_member_size(int type) {
  switch (type) {
    case 0:
    case FILE_NAME:
    case FORMAT_NAME:   // record-format and exception-output descriptions
    case EXCEPT_NAME:
      return kFileMemberSize;
    case FIELD_NAME:
      return sizeof(field_member);
    case PROTOTYPE_NAME:
      return sizeof(proto_member);
    case ALIAS_NAME:
      return sizeof(alias_member);
    case CONSTANT_NAME:
      return sizeof(constant_member);
    case BUILTIN_CALL:
      return sizeof(builtin_member);
    case MONITOR_CODES:
      return 128;
    default:
      return kGenericMemberSize;
  }
}

std::uint32_t hash_name(const char* name, std::uint16_t length) {
  const auto* b = reinterpret_cast<const unsigned char*>(name);
  auto word = [b](std::size_t i) {
    return static_cast<std::uint32_t>(b[i]) | static_cast<std::uint32_t>(b[i + 1]) << 8 |
           static_cast<std::uint32_t>(b[i + 2]) << 16 | static_cast<std::uint32_t>(b[i + 3]) << 24;
  };
  // Up to four bytes are taken whole. Longer names add their first and last four bytes, which
  // overlap for lengths 5 to 7, and names over 12 also add bytes 6 to 9. In ASCII, "AB" gives 65 +
  // 66 * 256 = 16961, which is chain 2659.
  std::uint32_t sum = 0;
  if (length == 0) sum = 0;
  else if (length == 1) sum = b[0];
  else if (length == 2) sum = b[0] | b[1] << 8;
  else if (length == 3) sum = b[0] | b[1] << 8 | b[2] << 16;
  else if (length == 4) sum = word(0);
  else if (length <= 12) sum = word(0) + word(length - 4u);
  else sum = word(0) + word(6) + word(length - 4u);
  // The sum is read as a signed number and its magnitude used, so 0xFFFFFFFF counts as 1.
  // Subtracting in unsigned arithmetic also handles the lowest negative value, which has no
  // positive signed counterpart.
  const auto as_signed = static_cast<std::int32_t>(sum);
  const std::uint32_t magnitude = as_signed < 0 ? 0u - static_cast<std::uint32_t>(as_signed)
                                                : static_cast<std::uint32_t>(as_signed);
  return magnitude % kDictionaryChains;
}

bool is_special_name(const char* name, std::uint16_t length) {
  static const char* const words[] = {"PAGE",  "PAGE1", "PAGE2", "PAGE3", "PAGE4", "PAGE5", "PAGE6",
                                      "PAGE7", "UDAY",  "UMONTH", "UYEAR", "UDATE", "*DAY",  "*MONTH",
                                      "*YEAR", "*DATE"};
  // The length is tested first, so memcmp stays within the given name, which need not end in a
  // zero.
  for (const char* w : words)
    if (std::strlen(w) == length && std::memcmp(w, name, length) == 0) return true;
  return false;
}

void reset_dictionary() {
  dictionary_state& d = dict();
  // This also clears the scope, the look-ahead marks, the indicator references and the
  // cross-reference wish, so set_xref_wanted has to be called after a reset. The records
  // themselves are not freed here.
  d = dictionary_state{};
}

void set_xref_wanted(bool wanted) { dict().xref = wanted; }
bool xref_wanted() { return dict().xref; }

// Finds the entry or creates it. The type chooses the scope and the kind of a new entry, but an
// existing entry of another type is returned unchanged unless it is a placeholder.
dict_entry* lookup_symbol(const char* name, std::uint16_t length, int type) {
  dictionary_state& d = dict();
  dict_entry* scope = (scoped_type(type) || is_builtin_text(name, length)) ? d.current_scope : nullptr;
  // Once the sorted list exists, each call makes a new entry at its front without searching, so
  // these entries are outside the name order and may repeat a name.
  if (!d.hash_active) {
    dict_entry* e = new_dict_entry(name, length, type, scope);
    e->next = d.sorted;
    d.sorted = e;
    e->flags |= REFERENCED;
    return e;
  }
  // Entries without a name are never matched with each other: each call gets a new one, kept in a
  // list of its own.
  if (length == 0) {
    dict_entry* e = new_dict_entry(name, length, type, scope);
    e->next = d.unnamed;
    d.unnamed = e;
    e->flags |= REFERENCED;
    return e;
  }
  if (starts_global(name, length, true)) scope = nullptr;
  dict_entry** link = nullptr;
  dict_entry* hit = walk_chain(name, length, scope, link);
  if (hit) {
    dict_entry* target = follow_aliases(hit);
    // A placeholder takes on the kind of the first real use of its name.
    if (target->type == PLACEHOLDER_NAME && type != PLACEHOLDER_NAME) {
      dict_entry* changed = change_entry_kind(target, type);
      // A new record is linked into the chain here only if the hit itself was replaced. If the hit
      // was an alias leading to the placeholder, the chain is left alone and the alias still leads
      // to the new record.
      if (changed != target && target == hit) {
        // The new record takes the place of the one that was hit.
        changed->next = hit->next;
        *link = changed;
        hit->next = nullptr;
      }
      return changed;
    }
    return target;
  }
  dict_entry* e = new_dict_entry(name, length, type, scope);
  e->next = *link;
  *link = e;
  return e;
}

// Never creates an entry. Only the scope chosen by the type is searched: a miss in the procedure
// does not fall back to the global names, and the entry found may be of another type.
dict_entry* find_symbol(const char* name, std::uint16_t length, int type) {
  dictionary_state& d = dict();
  if (length == 0) return nullptr;
  dict_entry* scope = scoped_type(type) ? d.current_scope : nullptr;
  if (starts_global(name, length, false)) scope = nullptr;
  if (!d.hash_active) {
    // Searches after the sorted list was built find nothing.
    return nullptr;
  }
  dict_entry** link = nullptr;
  return follow_aliases(walk_chain(name, length, scope, link));
}

dict_entry* find_global_symbol(const char* name, std::uint16_t length, int type) {
  dictionary_state& d = dict();
  // The scope is set aside only for this search and must be put back, or later names of the
  // procedure would become global.
  dict_entry* saved = d.current_scope;
  d.current_scope = nullptr;
  dict_entry* e = find_symbol(name, length, type);
  d.current_scope = saved;
  return e;
}

dict_entry* change_entry_kind(dict_entry* entry, int new_type) {
  entry = follow_aliases(entry);
  if (!entry) return nullptr;
  // If the new member fits, the record is cleared and reused, so pointers to it stay valid. The
  // name, scope, first reference, cross-reference, deferred checks and REFERENCED flag survive;
  // the definition is dropped.
  if (entry_member_size(new_type) <= entry_member_size(entry->type)) {
    const std::size_t member = entry_member_size(entry->type);
    std::memset(entry->words, 0, sizeof entry->words);
    entry->def_stmt = 0;
    entry->def_col = entry->def_len = 0;
    entry->flags &= REFERENCED;
    entry->flags2 = 0;
    std::memset(entry->member(), 0, member);
    entry->type = static_cast<std::int16_t>(new_type);
    return entry;
  }
  // The scope is passed as null so that the new record is not appended to the procedure's locals;
  // it takes the old record's position there further down.
  dict_entry* fresh = new_dict_entry(entry->name, entry->namelen, new_type, nullptr);
  fresh->ref_stmt = entry->ref_stmt;
  fresh->ref_col = entry->ref_col;
  fresh->ref_len = entry->ref_len;
  fresh->flags |= entry->flags & REFERENCED;
  fresh->deferred = entry->deferred;
  fresh->xref = entry->xref;
  fresh->scope = entry->scope;
  if (entry->scope && entry->scope->type == PROTOTYPE_NAME) {
    // The new record takes the old one's place in the procedure's list.
    proto_member& p = entry->scope->proto();
    fresh->scope_next = entry->scope_next;
    if (p.locals_first == entry) p.locals_first = fresh;
    else
      for (dict_entry* e = p.locals_first; e; e = e->scope_next)
        if (e->scope_next == entry) {
          e->scope_next = fresh;
          break;
        }
    if (p.locals_last == entry) p.locals_last = fresh;
    entry->scope_next = nullptr;
  }
  // Look-ahead marks are kept by record address, so the new record needs its own.
  if (dict().look_ahead_fields.count(entry) != 0) dict().look_ahead_fields.insert(fresh);
  // The old record stays as an alias for everyone who still points to it. Its two circular lists
  // now belong to the new record and are cleared here, so that each list has one owner.
  entry->type = ALIAS_NAME;
  entry->alias().target = fresh;
  entry->xref = nullptr;
  entry->deferred = nullptr;
  return fresh;
}

// An alias without a target ends the walk and is returned itself; null gives null.
dict_entry* follow_aliases(dict_entry* e) {
  while (e && e->type == ALIAS_NAME && e->alias().target) e = e->alias().target;
  return e;
}

// Goes further than follow_aliases: it also passes from a named constant to its literal and from a
// built-in call to the item it designates, in any mixture and depth.
dict_entry* resolve_alias_entry(dict_entry* entry) {
  while (entry) {
    if (entry->type == CONSTANT_NAME && entry->constant().literal) entry = entry->constant().literal;
    else if (entry->type == BUILTIN_CALL && entry->builtin().designates && entry->builtin().designated)
      entry = entry->builtin().designated;
    else if (entry->type == ALIAS_NAME && entry->alias().target) entry = entry->alias().target;
    else break;
  }
  return entry;
}

dict_entry* resolve_named_entry(dict_entry* entry) {
  return entry != nullptr && entry->type == CONSTANT_NAME ? entry : resolve_alias_entry(entry);
}

void set_current_scope(dict_entry* prototype) { dict().current_scope = prototype; }
dict_entry* get_current_scope() { return dict().current_scope; }

void close_procedure_scope() {
  dictionary_state& d = dict();
  dict_entry* procedure = d.current_scope;
  // The scope is cleared before anything else, because merge_local_into_global looks names up and
  // must reach the global entries.
  d.current_scope = nullptr;
  if (!d.hash_active || !procedure || procedure->type != PROTOTYPE_NAME) return;
  proc_info* info = procedure->proto().info;
  // A procedure is merged only once, even if its scope is entered and closed again.
  if (info && (info->flags & PROC_SCOPE_CLOSED)) return;
  for (dict_entry* local = procedure->proto().locals_first; local;) {
    dict_entry* next = local->scope_next;
    dict_entry* e = follow_aliases(local);
    // Named indicators starting with * are merged even when the procedure defined them. Other
    // names are merged only when they were neither defined nor declared locally, meaning that the
    // procedure just refers to a global name.
    if (e->type == FIELD_NAME && (e->field().item_flags & ITEM_NAMED_INDICATOR) && e->namelen > 0 &&
        e->name[0] == '*') {
      merge_local_into_global(procedure, e, true);
    } else if (!(e->flags & (DEFINED | DECLARED)) && e->namelen > 0 && e->scope == procedure) {
      merge_local_into_global(procedure, e, false);
    }
    local = next;
  }
  if (info) info->flags |= PROC_SCOPE_CLOSED;
}

dict_entry* build_sorted_dictionary() {
  dictionary_state& d = dict();
  if (d.sorted) return d.sorted;
  dict_entry* merged = nullptr;
  if (d.hash) {
    // Clean the chains of aliases and collect the non-empty ones.
    std::vector<dict_entry*> chains;
    for (std::uint32_t i = 0; i < kDictionaryChains; ++i) {
      dict_entry** link = &d.hash[i];
      while (*link) {
        dict_entry* e = *link;
        if (e->type == ALIAS_NAME) {
          if (e->flags2 & LOCAL_ALIAS) {
            *link = e->next;
            continue;
          }
          // This alias was left by change_entry_kind. Its target has the same name, so it can take
          // the alias's place without disturbing the order.
          dict_entry* target = follow_aliases(e);
          if (target && target != e) {
            target->next = e->next;
            *link = target;
          }
        }
        link = &(*link)->next;
      }
      if (d.hash[i]) chains.push_back(d.hash[i]);
    }
    // Neighbouring chains are merged in rounds, an odd one being carried over: 5 chains become 3,
    // then 2, then 1. This keeps the merged lists of similar size and avoids walking one long list
    // for every chain.
    while (chains.size() > 1) {
      std::vector<dict_entry*> next_round;
      for (std::size_t i = 0; i + 1 < chains.size(); i += 2) next_round.push_back(merge_chains(chains[i], chains[i + 1]));
      if (chains.size() % 2) next_round.push_back(chains.back());
      chains.swap(next_round);
    }
    if (!chains.empty()) merged = chains.front();
    verifier_free(d.hash);
    d.hash = nullptr;
  }
  dict_entry* head = d.unnamed;
  // The unnamed entries now lead the sorted list. Their own list must be emptied, or visit_entries
  // would visit them twice.
  d.unnamed = nullptr;
  if (head) {
    dict_entry* tail = head;
    while (tail->next) tail = tail->next;
    tail->next = merged;
  } else {
    head = merged;
  }
  d.sorted = head;
  d.hash_active = false;
  return d.sorted;
}

// Null until the list is built. Later lookups put entries in front, so a head saved earlier does
// not lead to them.
dict_entry* sorted_dictionary() { return dict().sorted; }

// The next link is read after visit returns, so visit must leave the entry in its list. Before the
// sorted list is built, alias records are visited too.
void visit_entries(void (*visit)(dict_entry*)) {
  const dictionary_state& d = dict();
  if (d.hash) {
    for (std::uint32_t i = 0; i < kDictionaryChains; ++i)
      for (dict_entry* e = d.hash[i]; e; e = e->next) visit(e);
  } else {
    for (dict_entry* e = d.sorted; e; e = e->next) visit(e);
  }
  for (dict_entry* e = d.unnamed; e; e = e->next) visit(e);
}

void run_deferred_checks(dict_entry* entry) {
  if (!entry || !entry->deferred) return;
  deferred_check* last = entry->deferred;
  // The list is detached before any handler runs, so a check that a handler queues on this entry
  // starts a new list and is not run in this pass.
  entry->deferred = nullptr;
  deferred_check* record = last->next;
  // Opening the circle gives the loop its end; the records run in the order they were queued.
  last->next = nullptr;
  while (record) {
    deferred_check* next = record->next;
    // The target is resolved anew for each record, because an earlier handler may have changed the
    // entry's kind and left an alias.
    dict_entry* target = resolve_alias_entry(entry);
    dict_entry* waiting = follow_aliases(record->entry);
    check_stack_depth();
    if (record->handler)
      record->handler(target, waiting, record->first, record->second, record->value1, record->value2);
    verifier_free(record);
    record = next;
  }
}

// Tells whether x waits on e directly or through other entries. If B waits on A and C waits on B,
// asking for C and A finds B first, goes on to B's list and gives 1.
int entry_waits_on(dict_entry* x, dict_entry* e) {
  if (!e || !e->deferred) return 0;
  check_stack_depth();
  deferred_check* last = e->deferred;
  deferred_check* r = last->next;
  for (;;) {
    if (r->entry == x) return 1;
    if (r->entry && r->entry != e && entry_waits_on(x, r->entry)) return 1;
    if (r == last) break;
    r = r->next;
  }
  return 0;
}

int queue_deferred_check(deferred_handler handler, const char* name, dict_entry* target, dict_entry* entry,
                         source_position first, const source_position* second, std::int32_t value1,
                         std::int32_t value2) {
  // If target already waits on entry, this check would close a circle in which neither could be
  // settled, so it is refused. A null entry waits on nothing and passes.
  if (!target || entry_waits_on(target, entry)) return 0;
  auto* r = static_cast<deferred_check*>(verifier_alloc(sizeof(deferred_check)));
  r->entry = entry;
  r->handler = handler;
  r->handler_name = name;
  r->first = first;
  if (second) r->second = *second;
  r->value1 = value1;
  r->value2 = value2;
  if (target->deferred) {
    r->next = target->deferred->next;
    target->deferred->next = r;
  } else {
    r->next = r;
  }
  // The entry keeps the last record, whose next is the first, so both appending and starting from
  // the oldest check need no walk.
  target->deferred = r;
  return 1;
}

xref_reference* append_xref_record(xref_reference** last, std::uint32_t value, std::uint16_t kind) {
  auto* r = static_cast<xref_reference*>(verifier_alloc(sizeof(xref_reference)));
  r->statement = value;
  r->usage = kind;
  if (*last) {
    r->next = (*last)->next;
    (*last)->next = r;
  } else {
    r->next = r;
  }
  *last = r;
  return r;
}

dict_entry* add_xref_reference(dict_entry* entry, std::uint32_t statement, std::uint16_t usage) {
  // Only types 1 to 11 are recorded; placeholders, literals and the other kinds come back without
  // a reference.
  if (!entry || entry->type < 1 || entry->type > 11) return entry;
  if (entry->type == CONSTANT_NAME && usage == XREF_CHANGE) usage = XREF_PLAIN;
  append_xref_record(&entry->xref, statement, usage);
  if (entry->type == FIELD_NAME && (entry->field().item_flags & ITEM_NAMED_INDICATOR) && entry->namelen > 0 &&
      entry->name[0] == '*') {
    // An indicator written with its * name is also noted under its number, and a whole indicator
    // array under slot 0.
    add_indicator_xref(entry->field().shape == 1 ? 0 : entry->field().indicator_number, statement, usage);
  }
  return entry;
}

xref_reference* add_indicator_xref(int number, std::uint32_t statement, std::uint16_t usage) {
  // Numbers outside 0 to 162 are ignored and give null, so callers need not test the range.
  if (number < 0 || number >= kIndicatorSlots) return nullptr;
  return append_xref_record(&dict().indicators[number], statement, usage);
}

xref_reference* indicator_xref(int number) {
  return number >= 0 && number < kIndicatorSlots ? dict().indicators[number] : nullptr;
}

namespace {
void ind_arr_deferred(dict_entry* target, dict_entry*, source_position first, source_position, std::int32_t usage,
                      std::int32_t) {
  ind_arr_add_ref(target, first.statement, static_cast<std::uint16_t>(usage));
}
}  // namespace

void ind_arr_add_ref(dict_entry* index, std::uint32_t statement, std::uint16_t usage) {
  index = resolve_alias_entry(index);
  if (!index) return;
  // The index may be a constant defined later in the source. The check then waits on it and calls
  // this function again, with the statement and usage carried in the record.
  if (!(index->flags & DEFINED)) {
    queue_deferred_check(ind_arr_deferred, "ind_arr_add_ref", index, nullptr, source_position{statement, 0, 0},
                         nullptr, usage, 0);
    return;
  }
  if (index->type != NUMERIC_LITERAL) return;
  char* end = nullptr;
  const long value = std::strtol(index->name, &end, 10);
  // The whole text must be a whole number: "07" gives indicator 7, while "1.5" stops at the point
  // and is ignored, as are values outside 1 to 99.
  if (end == index->name || *end != '\0') return;
  if (value >= 1 && value <= 99) add_indicator_xref(static_cast<int>(value), statement, usage);
}

void change_xref_usage(dict_entry* entry, std::uint32_t statement, std::uint16_t old_usage,
                       std::uint16_t new_usage) {
  if (!dict().xref || !entry || !entry->xref) return;
  // The walk starts at the oldest record and stops when it comes round again. Only the first
  // record matching both statement and usage is changed.
  xref_reference* first = entry->xref->next;
  xref_reference* r = first;
  do {
    if (r->statement == statement && r->usage == old_usage) {
      r->usage = new_usage;
      return;
    }
    r = r->next;
  } while (r != first);
}

// The record address is what is marked, so an alias and its target count as different fields here;
// callers should pass the entry the aliases lead to.
void mark_look_ahead_field(const dict_entry* entry) { dict().look_ahead_fields.insert(entry); }

bool is_look_ahead_field(const dict_entry* entry) { return dict().look_ahead_fields.count(entry) != 0; }

}  // namespace rpgcheck
