// Definition list helpers: ordered subfield lists and the external-field
// list of the external-description reader.
#include "rpg/rpgcheck/def/deflists.h"

#include <cstring>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

struct deflist_state {
  external_field_record* head = nullptr;
  external_reader_state reader = {};
};

deflist_state& lists() { return current_run().part<deflist_state>(); }

}  // namespace

void insert_by_position(dict_entry* subfield, dict_entry* ds) {
  if (subfield == nullptr || ds == nullptr) return;
  def_info& sub = info_of(subfield);
  def_info& owner = info_of(ds);
  subfield->field().owner = ds;
  dict_entry** link = &owner.first_sub;
  while (*link != nullptr && info_of(*link).start < sub.start) link = &info_of(*link).next_sub;
  sub.next_sub = *link;
  *link = subfield;
  if (sub.next_sub == nullptr) owner.last_sub = subfield;
}

void set_external_field_list(external_field_record* head) { lists().head = head; }

external_field_record* external_field_list() { return lists().head; }

external_field_record* find_defined_entry(const char* name) {
  if (name == nullptr) return nullptr;
  for (external_field_record* r = lists().head; r; r = r->next) {
    if (std::strncmp(r->name, name, sizeof r->name) != 0 || std::strlen(name) >= sizeof r->name) continue;
    return r->defined != 0 && r->excluded == 0 ? r : nullptr;
  }
  return nullptr;
}

external_reader_state* external_reader_area() { return &lists().reader; }

std::int32_t external_field_attributes(dict_entry* entry, external_reader_state* reader,
                                       external_attributes& attributes, std::uint32_t& start) {
  attributes = external_attributes{};
  start = 0;
  if (reader == nullptr || reader->current == nullptr) return 0;
  external_field_record* taken = reader->current;
  taken->used = 2;
  taken->entry = entry;
  if (reader->complete) {
    const int result = reader->complete(taken);
    if (result != 0) taken->used = static_cast<std::uint16_t>(result);
  }
  // From here on the reader's own copy is worked on.
  reader->copy = *taken;
  const external_field_record& d = reader->copy;
  attributes.data_class = d.data_class;
  start = d.start;
  if (d.character_only) {
    attributes.data_class = 2;
    attributes.intfmt = 0;
    attributes.separator = 255;
  } else if (d.data_class == 1) {
    attributes.numeric = 1;
    attributes.decimals = d.decimals;
    attributes.intfmt = d.intfmt;
  } else if (d.data_class == 5 || d.data_class == 6 || d.data_class == 7) {
    attributes.intfmt = d.intfmt;
    attributes.separator = d.separator;
  } else {
    attributes.intfmt = d.intfmt;
  }
  attributes.defined = d.defined != 0 ? 1 : 0;
  attributes.end = d.end;
  return static_cast<std::int32_t>(d.end) - static_cast<std::int32_t>(d.start) + 1;
}

}  // namespace rpgcheck
