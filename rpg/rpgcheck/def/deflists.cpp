// Definition list helpers: ordered subfield lists and the external-field
// list of the external-description reader.
#include "rpg/rpgcheck/def/deflists.h"

#include <cstring>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// One run's state, fetched through lists(); head is only borrowed, so the nodes must outlive their
// use here.
struct deflist_state {
  format_field_node* head = nullptr;
  external_reader_state reader = {};
};

deflist_state& lists() { return current_run().part<deflist_state>(); }

}  // namespace

void insert_by_position(dict_entry* subfield, dict_entry* ds) {
  if (subfield == nullptr || ds == nullptr) return;
  def_info& sub = info_of(subfield);
  def_info& owner = info_of(ds);
  subfield->field().owner = ds;
  // Walking the links rather than the nodes lets an insertion at the head, or into an empty list,
  // take the same path as any other.
  dict_entry** link = &owner.first_sub;
  while (*link != nullptr && info_of(*link).start < sub.start) link = &info_of(*link).next_sub;
  sub.next_sub = *link;
  *link = subfield;
  // append_subfield continues from last_sub, so it must move when the new subfield lands at the
  // tail.
  if (sub.next_sub == nullptr) owner.last_sub = subfield;
}

void set_external_field_list(format_field_node* head) { lists().head = head; }

format_field_node* find_defined_entry(const char* name) {
  if (name == nullptr || std::strlen(name) >= sizeof format_field_node::name) return nullptr;
  for (format_field_node* f = lists().head; f; f = f->next) {
    // The first node of that name decides: if it is excluded or has no end position, the result is
    // none, even if a later node has the same name.
    if (std::strncmp(f->name, name, sizeof f->name) != 0) continue;
    return f->end_position != 0 && f->excluded == 0 ? f : nullptr;
  }
  return nullptr;
}

external_reader_state* external_reader_area() { return &lists().reader; }

void link_external_field(format_field_node* field, dict_entry* entry) {
  if (field == nullptr) return;
  field->subfield = entry;
  if (entry != nullptr) info_of(entry).external_field = field;
}

std::int32_t external_field_attributes(dict_entry* entry, external_reader_state* reader,
                                       described_attributes& attributes, std::uint32_t& start) {
  // Both outputs are reset first, so a return of 0 leaves no stale values.
  attributes = described_attributes{};
  start = 0;
  if (reader == nullptr || reader->current == nullptr) return 0;
  format_field_node* taken = reader->current;
  // Marked before complete runs, so a result of 0 leaves the mark at 2.
  taken->used = 2;
  link_external_field(taken, entry);
  if (reader->complete) {
    const int result = reader->complete(taken);
    if (result != 0) taken->used = static_cast<std::uint16_t>(result);
  }
  // From here on the reader's own copy is worked on.
  reader->copy = *taken;
  const format_field_node& d = reader->copy;
  attributes = described_field_attributes(d);
  // The field ends where the description puts it and starts its storage
  // before that.
  start = d.end_position >= attributes.bytes ? d.end_position - attributes.bytes + 1 : 1;
  // End 20 with 5 bytes gives start 16 and length 5; end 3 with 5 bytes gives start 1 and length
  // 3, less than attributes.bytes.
  return static_cast<std::int32_t>(d.end_position) - static_cast<std::int32_t>(start) + 1;
}

}  // namespace rpgcheck
