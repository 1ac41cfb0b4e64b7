// Small queries on dictionary entries that many checks share: element and
// occurrence counts, element lengths and sizes, the storage of arrays, the
// file role of a data structure and the roots of LIKEDS chains. Internal to
// rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

// The product of an array's positive dimensions (counting stops at the
// first that is not positive); 1 for anything else.
PLAT_TEST_EXPORT std::uint32_t array_element_count(dict_entry* entry);
// The elements of an array or a table: the product of its dimensions, one
// not yet known counting 1; 1 for an entry without a definition.
std::uint32_t dimension_elements(dict_entry* entry);
// Occurrences of a multiple-occurrence data structure (also for its
// subfields), the dimension of a table, else 1.
PLAT_TEST_EXPORT std::uint32_t occurrence_count(dict_entry* entry);
// The occurrence length of a multiple-occurrence structure, the length of a
// subfield (end - start + 1), else the byte size.
PLAT_TEST_EXPORT std::uint32_t element_length(dict_entry* entry);
// occurrence_count for a multiple-occurrence structure, its subfields and a
// table; array_element_count for an array that is no subfield; else 1.
PLAT_TEST_EXPORT std::uint32_t total_elements(dict_entry* entry);
// The byte size for an array, element_length otherwise.
PLAT_TEST_EXPORT std::uint32_t element_size(dict_entry* entry);
// For an array its whole storage, for an array subfield that of the
// outermost array it lies in; otherwise `otherwise`.
PLAT_TEST_EXPORT std::uint32_t array_storage_size(dict_entry* entry, std::uint32_t otherwise);
// The outermost array a subfield lies in (through arrays of structures),
// or the entry itself.
PLAT_TEST_EXPORT dict_entry* outermost_array_base(dict_entry* entry);

enum file_ds_role_code : int {
  kNoFileRole = 0, kFileInformationDs = 1, kSaveDs = 2, kPrinterControlDs = 3, kIndicatorDs = 4,
};
// The role of a data structure for the files: for a defined structure the
// role marked on it (information structure, PRTCTL, SAVEDS, INDDS in that
// order), for any other entry the one the files' keywords give it.
PLAT_TEST_EXPORT int file_ds_role(dict_entry* entry);
// The role the first file naming the entry gives it, whatever the entry is.
int file_named_role(dict_entry* entry);

// The structure a LIKEDS chain starts from: none when the entry is not
// defined by LIKEDS; else the first structure of the chain that is not.
PLAT_TEST_EXPORT dict_entry* likeds_root(dict_entry* entry);
// The outermost data structure reached through the LIKEDS sources; inside a
// procedure, one step to an undefined local name may take the global
// structure of that name. None when a step reaches no data structure.
PLAT_TEST_EXPORT dict_entry* qualified_root(dict_entry* entry);

// Keeps three values with a field under a name entry and the entry they
// concern (the index values of an element that INZ(%ADDR(...)) addresses).
void add_keyed_node(dict_entry* owner, dict_entry* name_entry, dict_entry* entry, const std::uint32_t values[3]);
// The values of the owner's node that refers to the entry and whose name
// entry's name, without its first character, is the name; three zeros when
// there is none.
void find_keyed_node(dict_entry* owner, const char* name, dict_entry* entry, std::uint32_t out[3]);
// The entry of the owner's first node under that name, or none.
dict_entry* keyed_node_entry(dict_entry* owner, const char* name);

}  // namespace rpgcheck
