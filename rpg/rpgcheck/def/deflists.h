// Small helpers of the definition checks: the ordered insertion of a
// subfield into its data structure, and the field list of the external
// description an externally described structure reads, with the look-up of
// a field in it and its conversion into definition attributes.
// (The data-format letters and the parameter colon are in xreflist.h.)
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "platform/win/exports.h"

namespace rpgcheck {

struct described_attributes;

// Links the subfield into the structure's list before the first subfield
// whose start position is equal or greater, and makes the structure its owner.
PLAT_TEST_EXPORT void insert_by_position(dict_entry* subfield, dict_entry* ds);

// The head of the field list the reader of an external description filled
// (none when nothing was read).
PLAT_TEST_EXPORT void set_external_field_list(format_field_node* head);
// The field of that exact name that the description defines (it has a
// place in the record) and that is not excluded from the program's view;
// none otherwise.
PLAT_TEST_EXPORT format_field_node* find_defined_entry(const char* name);

// The reader's work area: its current field description and the routine
// that completes a description when it is taken (its result, when not 0,
// becomes the description's used mark), and its own copy of the taken one.
struct external_reader_state {
  format_field_node* current;
  int (*complete)(format_field_node* field);
  format_field_node copy;
};
PLAT_TEST_EXPORT external_reader_state* external_reader_area();

// Links a described field and the entry made from it both ways.
PLAT_TEST_EXPORT void link_external_field(format_field_node* field, dict_entry* entry);
// Takes the reader's current description for entry (marked used, both
// linked, completed), fills the attributes it gives and its start position
// in the record; gives its length (end - start + 1), 0 without a current
// description.
PLAT_TEST_EXPORT std::int32_t external_field_attributes(dict_entry* entry, external_reader_state* reader,
                                                        described_attributes& attributes, std::uint32_t& start);

}  // namespace rpgcheck
