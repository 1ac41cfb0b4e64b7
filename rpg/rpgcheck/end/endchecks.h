// The checks at the end of a run: the final passes over the whole program
// once every statement is read. Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

// The final passes of a run, after its last statement: definitions
// completed, input fields, calculation operands and output lines checked,
// then the files and the names used but never defined.
void final_passes();
// The checks of one file's description against the whole program: record
// length, and the entries its keywords name.
void check_file_entry(dict_entry* file);
// The checks of every file against its use: opened, closed, blocked.
void check_files();
// Whether a file check reported the file (the later checks pass it by).
bool file_reported(dict_entry* file);
void mark_file_reported(dict_entry* file);
// Where a keyword of a file stands; the file's statement, without a
// column, when the keyword was not given.
source_position file_keyword_at(dict_entry* file, int keyword);
// The field that holds a file's relative record number: a numeric field
// without decimals (endentries.cpp).
void check_rrn_field(dict_entry* file, dict_entry* field);
// SAVEIND, PASS and SAVEDS of a file (endentries.cpp).
void check_device_keywords(dict_entry* file);
// USROPN shared with the related record-address file, and the parameter
// list of a SPECIAL file (endentries.cpp).
void check_shared_keywords(dict_entry* file);
// IMPORT and EXPORT fields whose external name a procedure of the module
// already defines (endentries.cpp).
void check_export_names();
// Key lists whose fields name entries that are not fields (endentries.cpp).
void check_key_lists();
// Notes on a file: a primary or secondary file without input records, a
// display file that passes indicators (endnotes.cpp).
void check_file_notes(dict_entry* file);
// Notes on entries defined and never used, and on record formats no
// statement names (endnotes.cpp).
void check_unreferenced_entries();
// A file nothing reads, writes or names, given the operations used on it
// (endnotes.cpp).
void check_unused_file(dict_entry* file, std::uint32_t usage);
// How a file is accessed, by its kind and the operations used on it (usage:
// file_operations_used bits): 0 a record-address file, 1 through its
// record-address file, 2 sequentially and by key, 3 sequentially and by
// record, 5 sequentially with RECNO, 6 by key or by record only, 7 a keyed
// file, 8 sequentially only, 9 none of these. set_file_access_class stores
// the file's access class from it; a file listed with keys is accessed by
// key through its K keys (file_listed_with_keys, filedetails.h).
int classify_file_access(dict_entry* file, std::uint32_t usage);
void set_file_access_class(dict_entry* file, std::uint32_t usage);
// An indexed file processed within limits: its record-address file and
// commitment control (endfiles.cpp).
void check_limits_file(dict_entry* file);
// A record format whose description holds fields of a type the program
// cannot use (endfiles.cpp).
void check_record_format_entry(dict_entry* format);
// Names that INZ(%ADDR(name)) of a pointer takes and no statement defines
// (endaddress.cpp).
void check_initial_addresses();
// The parameters of a prototype's procedure that carry the by-address
// mark; every prototype with a definition so checked; in a module without
// a main procedure, the names whose export was asked for and not carried
// out (endmarks.cpp).
void check_prototype_parameters(dict_entry* prototype);
void check_all_prototype_parameters();
void check_nomain_exports();
// A main procedure with nothing that ends it (endnotes.cpp).
void check_ending();
// Indicators (endindicators.cpp): the run's display-file flags cleared at
// the start of the final passes; a file's part in them (with a program-
// described display file that passes indicators, *IN01-*IN99 are set);
// the indicators the files, match fields and the cycle set; then an
// indicator read and never set (RNF7030 *INxx at its first use) and one set
// and never read (RNF7031).
void reset_indicator_run_flags();
void note_file_indicators(dict_entry* file);
void resolve_indicators();
void check_indicators();

}  // namespace rpgcheck
