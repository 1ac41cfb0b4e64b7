// Small helpers of the definition checks: the ordered insertion of a
// subfield into its data structure, and the list of external field
// descriptions that the reader of an external description fills, with the
// look-up of a field in it and its conversion into definition attributes.
// (The data-format letters and the parameter colon are in xreflist.h.)
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// Links the subfield into the structure's list before the first subfield
// whose start position is equal or greater, and makes the structure its owner.
PLAT_TEST_EXPORT void insert_by_position(dict_entry* subfield, dict_entry* ds);

// One field of an external description that was read.
struct external_field_record {
  external_field_record* next;
  char name[11];
  std::uint8_t data_class;      // as the definition attributes: 1 numeric, 2 character, ...
  std::uint8_t intfmt;
  std::uint8_t decimals;
  std::uint8_t separator;
  std::uint8_t character_only;  // described as character whatever its type
  std::uint32_t start;          // 1-based positions in the record
  std::uint32_t end;
  std::uint32_t defined;        // not 0: the description defines the field
  std::uint16_t excluded;       // not 0: not part of the program's view
  std::uint16_t used;           // 2 once bound to an entry
  dict_entry* entry;            // the entry bound to it
};

// The head of the list the reader filled (none when nothing was read).
PLAT_TEST_EXPORT void set_external_field_list(external_field_record* head);
external_field_record* external_field_list();
// The record of that exact name that is defined and not excluded, or none.
PLAT_TEST_EXPORT external_field_record* find_defined_entry(const char* name);

// The reader's work area: its current field description and the routine
// that completes a description when it is taken (its result, when not 0,
// becomes the description's used mark).
struct external_reader_state {
  external_field_record* current;
  int (*complete)(external_field_record* record);
  external_field_record copy;
};
PLAT_TEST_EXPORT external_reader_state* external_reader_area();

// The attributes a definition takes from an external field.
struct external_attributes {
  std::uint8_t data_class;
  std::uint8_t intfmt;
  std::uint8_t decimals;
  std::uint8_t separator;
  std::uint8_t numeric;
  std::uint8_t defined;
  std::uint32_t end;
};
// Takes the reader's current description for entry (both linked), fills
// attributes and the start position; gives the length (end - start + 1).
PLAT_TEST_EXPORT std::int32_t external_field_attributes(dict_entry* entry, external_reader_state* reader,
                                                        external_attributes& attributes, std::uint32_t& start);

}  // namespace rpgcheck
