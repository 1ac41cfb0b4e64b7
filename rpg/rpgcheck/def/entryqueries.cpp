/*
 * Answers questions about dictionary entries: how many elements they have, how large they are,
 * which role a file gives them and where their LIKEDS chain ends. The size and role queries
 * resolve aliases first and then classify the entry with the local predicates, which answer no for
 * null and for entries that are not fields. Results follow the current definition state, so an
 * entry still being laid out can answer differently later. The keyed nodes at the end are a
 * separate small list hung on a field, and add_keyed_node is what fills it.
 */
#include "rpg/rpgcheck/def/entryqueries.h"

#include <algorithm>
#include <cstring>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/def/filerecords.h"

namespace rpgcheck {
namespace {

// Long LIKEDS chains are cut here; a chain that loops ends the walk.
constexpr int kLongestChain = 256;

bool is_field(const dict_entry* e) { return e != nullptr && e->type == FIELD_NAME; }

// The shape alone is not enough: a field also counts once it has a subfield or is marked open,
// laid out or qualified.
bool is_data_structure(dict_entry* e) {
  if (!is_field(e)) return false;
  if (e->field().shape == SHAPE_AGGREGATE) return true;
  const def_info* i = find_info(e);
  return i != nullptr && (i->first_sub != nullptr || (i->ds_marks & (DS_OPEN | DS_LAID_OUT | DS_QUALIFIED)) != 0);
}

// A dimension count is enough here, so a structure with DIM, whose shape is SHAPE_AGGREGATE, is an
// array too. Tables also carry dimensions and are therefore excluded by shape.
bool is_array(dict_entry* e) {
  if (!is_field(e)) return false;
  if (e->field().shape == SHAPE_ARRAY) return true;
  const def_info* i = find_info(e);
  return e->field().shape != SHAPE_TABLE && i != nullptr && i->dim_count > 0;
}

bool is_table(dict_entry* e) { return is_field(e) && e->field().shape == SHAPE_TABLE; }

bool is_multiple_occurrence(dict_entry* e) {
  const def_info* i = is_field(e) ? find_info(e) : nullptr;
  return i != nullptr && (i->ds_marks & DS_MULTIPLE) != 0;
}

dict_entry* owner_of(dict_entry* e) { return is_field(e) ? e->field().owner : nullptr; }

std::uint32_t byte_size(dict_entry* e) {
  if (!is_field(e)) return 0;
  const field_member& f = e->field();
  if (is_data_structure(e)) return f.byte_size != 0 ? f.byte_size : f.length;
  const std::uint32_t size = entry_byte_size(e, 0);
  return size != 0 ? size : f.byte_size;
}

// The whole storage of an array: its element size times its elements.
std::uint32_t whole_array_size(dict_entry* e) {
  // The product is formed in 64 bits and capped: 70000 bytes times 70000 elements is 4900000000,
  // which returns 0xFFFFFFFF instead of wrapping.
  const std::uint64_t size = static_cast<std::uint64_t>(byte_size(e)) * array_element_count(e);
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
}

dict_entry* likeds_source_of(dict_entry* e) {
  const def_info* i = is_field(e) ? find_info(e) : nullptr;
  return i != nullptr ? resolve_alias_entry(i->likeds_source) : nullptr;
}

}  // namespace

std::uint32_t array_element_count(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!is_array(e)) return 1;
  const def_info* i = find_info(e);
  if (i == nullptr) return 1;
  std::uint64_t count = 1;
  for (int d = 0; d < i->dim_count && d < kMaxDimensions; ++d) {
    // A dimension not settled yet ends the product, so dimensions 10 and 0 give 10. The check
    // after each multiplication keeps the next product within 64 bits.
    if (static_cast<std::int32_t>(i->dims[d]) <= 0) break;
    count *= i->dims[d];
    if (count > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return static_cast<std::uint32_t>(count);
}

// Unlike array_element_count, this skips a zero dimension and goes on: dimensions 0 and 5 give 5
// here but 1 there. It also accepts tables.
std::uint32_t dimension_elements(dict_entry* entry) {
  const def_info* i = find_info(resolve_alias_entry(entry));
  if (i == nullptr) return 1;
  std::uint32_t n = 1;
  for (int d = 0; d < std::max(i->dim_count, 1) && d < kMaxDimensions; ++d) n *= i->dims[d] ? i->dims[d] : 1;
  return n;
}

std::uint32_t occurrence_count(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (is_multiple_occurrence(e)) return find_info(e)->occurs;
  // A subfield repeats with its structure, but only the direct owner is consulted.
  if (dict_entry* owner = owner_of(e); is_multiple_occurrence(owner)) return find_info(owner)->occurs;
  if (is_table(e)) {
    const def_info* i = find_info(e);
    return i != nullptr && i->dim_count > 0 ? i->dims[0] : 1;
  }
  return 1;
}

std::uint32_t element_length(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!is_field(e)) return 0;
  const def_info* i = find_info(e);
  if (is_multiple_occurrence(e)) return i->occurrence_length;
  // A start of 0 means not placed yet. Positions are inclusive, so a subfield from 5 to 14 has
  // length 10.
  if (owner_of(e) != nullptr && i != nullptr && i->start != 0 && i->end >= i->start) return i->end - i->start + 1;
  return byte_size(e);
}

std::uint32_t total_elements(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (is_multiple_occurrence(e) || is_multiple_occurrence(owner_of(e)) || is_table(e)) return occurrence_count(e);
  // An array inside a structure counts as 1 here; only a standalone array reports its elements.
  if (is_array(e) && owner_of(e) == nullptr) return array_element_count(e);
  return 1;
}

std::uint32_t element_size(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  // A placed array subfield's positions span all its elements, so element_length would return the
  // whole span. Ten elements of 4 bytes at 1 to 40 need byte_size to get 4.
  return is_array(e) ? byte_size(e) : element_length(e);
}

dict_entry* outermost_array_base(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  dict_entry* base = e;
  int steps = 0;
  for (dict_entry* owner = owner_of(e); owner != nullptr && steps < kLongestChain; owner = owner_of(owner), ++steps) {
    // The walk continues past the first array owner, so the last one found, the outermost, wins.
    // With none, the entry itself is returned.
    if (is_array(owner)) base = owner;
  }
  return base;
}

std::uint32_t array_storage_size(dict_entry* entry, std::uint32_t otherwise) {
  dict_entry* e = resolve_alias_entry(entry);
  dict_entry* base = outermost_array_base(e);
  // Inside an array of structures the answer is the outermost array's storage, whatever the
  // entry's own size: 10 elements of 20 bytes give 200.
  if (base != e && is_array(base)) return whole_array_size(base);
  if (is_array(e)) return whole_array_size(e);
  return otherwise;
}

int file_named_role(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e == nullptr) return kNoFileRole;
  // The first file that names the structure decides; within one file the
  // information structure comes first, then PRTCTL, SAVEDS and INDDS.
  const auto names = [e](dict_entry* named) { return named != nullptr && resolve_alias_entry(named) == e; };
  for (dict_entry* file = first_file(); file != nullptr; file = file_of(file).next_file) {
    const file_named_structures d = named_structures_of(file);
    if (names(d.infds)) return kFileInformationDs;
    if (names(file_of(file).prtctl)) return kPrinterControlDs;
    if (names(d.saveds)) return kSaveDs;
    if (names(d.indds)) return kIndicatorDs;
  }
  return kNoFileRole;
}

int file_ds_role(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (e == nullptr) return kNoFileRole;
  // A defined structure has its role marked since its statement.
  if (is_data_structure(e) && (e->flags & DEFINED) != 0) {
    const def_info* i = find_info(e);
    const std::uint32_t marks = i != nullptr ? i->ds_marks : 0;
    if ((marks & DS_FILE_INFO) != 0) return kFileInformationDs;
    if ((marks & DS_PRTCTL) != 0) return kPrinterControlDs;
    if ((marks & DS_SAVEDS) != 0) return kSaveDs;
    if ((marks & DS_INDICATOR) != 0) return kIndicatorDs;
    // A defined structure without a role mark ends here; the files are searched only for other
    // entries.
    return kNoFileRole;
  }
  return file_named_role(e);
}

// Returns null both when the entry has no LIKEDS and when the chain exceeds the limit. If A is
// like B and B like C, the root of A is C.
dict_entry* likeds_root(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  dict_entry* source = likeds_source_of(e);
  if (source == nullptr) return nullptr;
  for (int steps = 0; steps < kLongestChain; ++steps) {
    dict_entry* next = likeds_source_of(source);
    if (next == nullptr) return source;
    source = next;
  }
  return nullptr;
}

// A structure without LIKEDS is its own root here, and every link must itself be a data structure.
dict_entry* qualified_root(dict_entry* entry) {
  dict_entry* e = resolve_alias_entry(entry);
  if (!is_data_structure(e)) return nullptr;
  bool substituted = false;
  for (int steps = 0; steps < kLongestChain; ++steps) {
    dict_entry* next = likeds_source_of(e);
    if (next == nullptr) return e;
    // Within a local scope, the source may be a local entry that was never defined or declared. A
    // global structure of the same name then takes its place, at most once per walk.
    if (!substituted && get_current_scope() != nullptr && is_field(next) && !is_data_structure(next) &&
        (next->flags & (DEFINED | DECLARED)) == 0) {
      dict_entry* global = find_global_symbol(next->name, next->namelen, FIELD_NAME);
      if (is_data_structure(resolve_alias_entry(global))) {
        next = resolve_alias_entry(global);
        substituted = true;
      }
    }
    if (!is_data_structure(next)) return nullptr;
    e = next;
  }
  return nullptr;
}

namespace {

bool node_named(const keyed_node* n, const char* name) {
  const dict_entry* e = n->name_entry;
  const std::size_t length = std::strlen(name);
  // The stored name has one leading character that is not compared, so a four-character name
  // matches a three-character key. Checking the length first keeps the comparison inside the
  // stored name.
  return e != nullptr && e->namelen == length + 1 && std::memcmp(e->name + 1, name, length) == 0;
}

}  // namespace

void add_keyed_node(dict_entry* owner, dict_entry* name_entry, dict_entry* entry, const std::uint32_t values[3]) {
  if (owner == nullptr || owner->type != FIELD_NAME) return;
  auto* node = static_cast<keyed_node*>(verifier_alloc(sizeof(keyed_node)));
  node->entry = entry;
  node->name_entry = name_entry;
  std::memcpy(node->values, values, sizeof node->values);
  // New nodes go to the front, so a later node with the same name and entry hides the earlier one.
  node->next = owner->field().keyed_nodes;
  owner->field().keyed_nodes = node;
}

void find_keyed_node(dict_entry* owner, const char* name, dict_entry* entry, std::uint32_t out[3]) {
  // Cleared before any return, so a miss yields three zeros, the same as a node that stored zeros.
  out[0] = out[1] = out[2] = 0;
  if (owner == nullptr || owner->type != FIELD_NAME) return;
  for (const keyed_node* n = owner->field().keyed_nodes; n != nullptr; n = n->next)
    if (n->entry == entry && node_named(n, name)) {
      std::memcpy(out, n->values, sizeof n->values);
      return;
    }
}

dict_entry* keyed_node_entry(dict_entry* owner, const char* name) {
  if (owner == nullptr || owner->type != FIELD_NAME) return nullptr;
  for (const keyed_node* n = owner->field().keyed_nodes; n != nullptr; n = n->next)
    if (node_named(n, name)) return n->entry;
  return nullptr;
}

}  // namespace rpgcheck
