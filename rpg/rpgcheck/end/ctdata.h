// The sections after the last statement: file translation (FTRANS),
// alternate collating sequence (ALTSEQ) and compile-time data of arrays and
// tables, the checks of each compile-time entry, the sort sequence, and the
// initial storage images of data structures that hold compile-time arrays.
// Internal to rpgcheck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

class run_context;

// ---- Section reader -----------------------------------------------------

// Reads every section that follows the last statement and makes the final
// checks of the sections the control specification asked for. Runs once per
// run after the statement passes, also when no section follows.
void read_end_sections(run_context& run);

// The 256-byte weight table of the sort sequence (none before it was
// retrieved or when it could not be), and whether the sequence is known only
// when the program runs.
const unsigned char* sort_sequence_table();
bool sort_sequence_unresolved();
// Retrieves the sort sequence that SRTSEQ and LANGID name (when the control
// specification takes the alternate collating sequence from it).
void retrieve_sort_sequence();
// Asks the host for the job's own sort sequence and remembers its table and
// library (blank when the host cannot tell).
void retrieve_job_sort_sequence();
const std::string& job_sort_sequence_table();
const std::string& job_sort_sequence_library();
// The table the ALTSEQ section filled (identity where no pair applies), or
// none when the run has no such section.
const unsigned char* altseq_table();

// Fills target with pattern repeated (a shorter target takes the pattern's
// head).
void fill_repeated(unsigned char* target, std::size_t length, const unsigned char* pattern, std::size_t pattern_length);

// ---- Compile-time arrays --------------------------------------------------

// What the loader and the entry checks know of one array or table.
struct ct_array {
  dict_entry* entry = nullptr;
  std::string name;
  int data_class = 0;
  int intfmt = 0;
  std::uint32_t length = 0;  // digits or characters
  std::uint32_t bytes = 0;   // storage of one element
  int decimals = 0;
  int date_format = 0;
  unsigned char separator = 0;
  bool indicator = false;  // character data of indicator form
  bool table = false;
  char extfmt = 0;          // EXTFMT letter, 0 none
  int sequence = 0;         // 1 ascending, 2 descending
  std::uint32_t width = 0;  // record positions of one entry
};

// One array of the compile-time list with its partner.
struct ct_list_item {
  ct_array array;
  bool has_alternating = false;
  ct_array alternating;
  bool alternating_marked = false;  // the partner carries the alternating mark
  int kind = 2;                     // 0 run-time, 1 pre-run-time, 2 compile-time
  std::uint32_t perrcd = 1;
  std::uint32_t elements = 0;
  bool loaded = false;
};

// The run's compile-time list, made from the definitions on first use.
std::vector<ct_list_item>& ctdata_list();
void reset_ctdata_state();
// Section handlers: a named (**CTDATA) section and an unnamed one ("** ").
void begin_ctdata_section(bool named);
// Lists and passes over records up to the next header or the end.
void skip_to_next_section();
// Whether the current record is a data record (not a header, source not at
// its end).
bool ctdata_record_is_data();
// The compile-time data heading of the listing for an array.
void list_ctdata_heading(const ct_array& array, const ct_array* alternating);
// Whether message 2485 was given in the current section; sets the note.
bool take_ucs2_note();

// ---- Entry checks -------------------------------------------------------------

// Each gives 0 when the entry is accepted and 1 when it is rejected; a
// numeric entry is normalised in place to a zoned number.
int check_numeric_entry(char* text, int offset, int width, const ct_array& array);
int check_float_entry(const ct_array& array, const char* text, int offset, int width);
int check_char_entry(const char* text, int offset, int width);
int check_indicator_entry(const char* text, int offset);
int check_datetime_entry(const char* text, int offset, int width, const ct_array& array);
int check_ucs2_entry(const char* text, int offset, int width, const ct_array& array);
void check_entry_sequence(const char* text, int offset, int width, const char* previous, const ct_array& array);
void init_sequence_value(char* buffer, int width, const ct_array& array);
int host_order_compare(const char* a, const char* b, int n);
int altseq_compare(const char* a, const char* b, int n);
int float_text_compare(const char* a, const char* b, int n);

// ---- Initial storage images ----------------------------------------------------

// Builds the storage images of the data structures that hold compile-time
// arrays, and settles which arrays keep their compile-time kind.
void prepare_ctdata_images();
void reset_ds_images();
// The image of a data structure once built, else empty.
const std::vector<unsigned char>* ds_image(dict_entry* structure);
// Called with each image as it is completed (tests look at the images).
PLAT_TEST_EXPORT void set_ds_image_observer(std::function<void(dict_entry*,
                                            const std::vector<unsigned char>&)> observer);

// Zoned, scaled and packed forms of a numeric literal for a subfield.
std::string scale_numeric_literal(const std::string& literal, int decimals);
std::string zoned_literal_text(const std::string& literal, int digits, int decimals);
std::size_t zoned_to_packed(const std::string& zoned, unsigned char* target, int digits);

}  // namespace rpgcheck
