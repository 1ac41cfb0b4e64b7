// Definition specifications: the attributes of defined names (class,
// format, length, decimals) and their agreement across redefinitions, LIKE
// and the checks that wait for a later definition, the storage sizes of
// entries, the fixed columns and keywords of a definition statement, the
// pass over definition statements and the layout of data structures.
// Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

struct format_field_node;

class run_context;

// Data classes.
enum data_class_number : std::uint16_t {
  CLASS_UNKNOWN = 0, CLASS_NUMERIC = 1, CLASS_CHARACTER = 2, CLASS_GRAPHIC = 3, CLASS_POINTER = 4,
  CLASS_DATE = 5, CLASS_TIME = 6, CLASS_TIMESTAMP = 7, CLASS_PROCPTR = 8, CLASS_UCS2 = 9, CLASS_OBJECT = 10,
};

// Internal formats.
enum internal_format : std::uint8_t {
  FMT_ZONED = 0, FMT_PACKED = 1, FMT_BINARY = 2, FMT_ZONED_LEADSIGN = 3, FMT_ZONED_TRAILSIGN = 4,
  FMT_FLOAT = 5, FMT_INTEGER = 6, FMT_UNSIGNED = 7, FMT_DEFAULT = 37, FMT_VARYING = 52, FMT_INDICATOR = 53,
};

// Define modes of define_like.
enum like_mode : std::int32_t { LIKE_KEYWORD = 1, LIKE_FORCE_DEFAULT = 2 };

// Marks of a defined field (def_info::marks).
constexpr std::uint32_t MARK_DEF_BY_DEFINITION = 0x0001;
constexpr std::uint32_t MARK_LIKE = 0x0002;
constexpr std::uint32_t MARK_DECIMALS_GIVEN = 0x0004;
constexpr std::uint32_t MARK_SPECIAL_WORD = 0x0008;
constexpr std::uint32_t MARK_INDICATOR_DS = 0x0010;
constexpr std::uint32_t MARK_REPORTED = 0x0020;      // a circle or an unplaceable subfield was reported
constexpr std::uint32_t MARK_ARRAY_KEYWORDS_ONLY = 0x0040;
constexpr std::uint32_t MARK_PLACED = 0x0080;
constexpr std::uint32_t MARK_NO_ALTSEQ = 0x0100;
constexpr std::uint32_t MARK_RETURN_VALUE = 0x0200;
constexpr std::uint32_t MARK_EXPORTED = 0x0400;
constexpr std::uint32_t MARK_INZ = 0x0800;         // INZ given (with or without a value)
constexpr std::uint32_t MARK_IMPORTED = 0x1000;
// Marks the end-of-run checks read and no statement sets yet: a procedure
// parameter passed by address, a data structure whose address an initial
// value may not take, and a name whose export was asked for and one whose
// export the module carried out.
constexpr std::uint32_t MARK_BY_ADDRESS = 0x2000;
constexpr std::uint32_t MARK_SPECIAL_VALUE = 0x4000;
constexpr std::uint32_t MARK_EXPORT_REQUEST = 0x8000;
constexpr std::uint32_t MARK_EXPORT_DONE = 0x10000;
constexpr std::uint32_t MARK_BASING_POINTER = 0x20000;  // a pointer that BASED defined
constexpr std::uint32_t MARK_NOOPT = 0x40000;           // NOOPT given

// Marks of a data structure (def_info::ds_marks).
constexpr std::uint32_t DS_DATA_AREA = 0x0001;
constexpr std::uint32_t DS_FILE_INFO = 0x0002;
constexpr std::uint32_t DS_PROGRAM_STATUS = 0x0004;
constexpr std::uint32_t DS_INDICATOR = 0x0008;
constexpr std::uint32_t DS_MULTIPLE = 0x0010;
constexpr std::uint32_t DS_POINTERS = 0x0020;
constexpr std::uint32_t DS_ALIGN = 0x0040;
constexpr std::uint32_t DS_QUALIFIED = 0x0080;
constexpr std::uint32_t DS_OPEN = 0x0100;
constexpr std::uint32_t DS_LAID_OUT = 0x0200;
constexpr std::uint32_t DS_LENGTH_FINAL = 0x0400;
constexpr std::uint32_t DS_LIKEDS_COPIED = 0x0800;
constexpr std::uint32_t DS_INZ_LIKEDS = 0x1000;
constexpr std::uint32_t DS_EXTERNAL = 0x2000;
constexpr std::uint32_t DS_LOCAL_DATA_AREA = 0x4000;
constexpr std::uint32_t DS_INZ = 0x8000;             // the structure has the INZ keyword
constexpr std::uint32_t DS_PRTCTL = 0x10000;         // a file names it by PRTCTL
constexpr std::uint32_t DS_SAVEDS = 0x20000;         // a file names it by SAVEDS

constexpr int kMaxDimensions = 3;

// What the definition Parts keep of a field beyond its dictionary member:
// its marks, the array extension, and for a data structure its extension
// (subfields, lengths, alignment) and for a subfield its place. Hangs on the
// field member's shape record.
struct def_info {
  std::uint32_t marks;
  // Array or table.
  std::uint32_t dims[kMaxDimensions];
  int dim_count;
  dict_entry* dim_entry;     // the named constant of DIM still to be defined
  // Data structure.
  dict_entry* next_ds;       // in the module's list of data structures
  dict_entry* first_sub;
  dict_entry* last_sub;
  std::uint32_t ds_marks;
  std::uint32_t stated_length;
  std::uint32_t occurs;
  std::uint32_t occurrence_length;
  std::uint32_t alignment;
  std::uint32_t highest_end;
  dict_entry* likeds_source;
  source_position likeds_position;
  source_position inz_position;  // the value of INZ(*LIKEDS)
  // Subfield.
  dict_entry* next_sub;
  std::uint32_t start, end;   // 1-based; 0 not yet placed
  std::int32_t overlay_pos;   // -1 *NEXT, 0 none given
  std::uint32_t overlay_high; // the highest end reached by subfields overlaying it
  std::uint32_t def_statement;  // the definition statement that defined it
  dict_entry* like_source;      // the operand of LIKE
  format_field_node* external_field;  // the described field it was made from, or none
};

// The record of a field, made on first use.
PLAT_TEST_EXPORT def_info& info_of(dict_entry* entry);
// The record when it exists.
def_info* find_info(dict_entry* entry);

// ---- Attributes, LIKE and deferred checks -------------------------------

int apply_def_attributes(dict_entry*& entry, const source_position& at, int data_class, int format,
                         int separator, std::int32_t length, int decimals, int bytes_only);
void define_like(dict_entry* source, dict_entry* entry, source_position keyword_at, source_position def_at,
                 std::int32_t adjustment, std::int32_t mode);
void chk_numeric_def(dict_entry* target, dict_entry* entry, source_position at, source_position unused,
                     std::int32_t length, std::int32_t decimals);
void define_it_defer(dict_entry* target, dict_entry* entry, source_position at);
void finish_entry_size(dict_entry* entry, const source_position& at);
void release_pending_digits();
int redefine_entry_kind(dict_entry*& entry, int kind, const source_position& at, std::uint32_t message);

// The unnamed field that describes a prototype's return value, or none.
dict_entry* prototype_return_value(dict_entry* prototype);
// What the procedure checks ask of a prototype: its parameter count,
// whether a procedure interface for it was seen, whether it calls a program.
std::size_t prototype_parameter_count(dict_entry* prototype);
// The arguments a call must pass: the parameters before the first *NOPASS one.
std::size_t prototype_minimum_arguments(dict_entry* prototype);
bool prototype_has_interface(dict_entry* prototype);
// The interface fields that receive a prototype's parameters, in order;
// none for a parameter no interface matched.
std::vector<dict_entry*> prototype_interface_parameters(dict_entry* prototype);
bool prototype_is_program(dict_entry* prototype);
// The prototype the main procedure's interface names; none without one.
dict_entry* main_procedure_prototype();
// Whether the prototype names its procedure by EXTPROC; the name when it
// is given as a literal ("" otherwise).
bool prototype_by_external_name(dict_entry* prototype, std::string* external_name);
// The literals that name the prototype's procedure outside the module:
// EXTPROC's name, or a Java method's method and its class (none for other
// prototypes); false when no literal names it.
bool prototype_external_literals(dict_entry* prototype, const dict_entry*& name, const dict_entry*& java_class);
// The program or procedure a prototype calls as the external references
// list it (EXTPGM or EXTPROC literal, else the prototype's name); empty for
// Java methods.
std::string prototype_listed_name(dict_entry* prototype);
// The class and method a Java prototype names; false for other prototypes.
bool prototype_java_method(dict_entry* prototype, std::string& class_name, std::string& method,
                           const dict_entry** class_literal = nullptr);
// A prototype of a Java method that is not STATIC (one that has an instance).
bool prototype_is_java_instance_method(dict_entry* prototype);
// How a call passes its argument for one parameter of a prototype (the
// object of a Java instance method first).
struct parameter_passing {
  dict_entry* field;  // the parameter's field
  bool by_value, by_const, omit, varsize, string, noopt;
};
// False when the prototype has no parameter at that index (0-based).
bool prototype_parameter(dict_entry* prototype, std::size_t index, parameter_passing& out);

// ---- Entry sizes ----------------------------------------------------------

std::uint32_t entry_byte_size(dict_entry* entry, int whole);
std::uint32_t entry_char_length(dict_entry* entry);
int entry_decimals(dict_entry* entry);
bool entry_is_float(dict_entry* entry);
// Integer and unsigned: a field of that format, a numeric literal that some
// integer width holds, or a figurative constant that suits a number.
PLAT_TEST_EXPORT bool entry_is_integer(dict_entry* entry);
PLAT_TEST_EXPORT bool entry_is_unsigned(dict_entry* entry);
// Characters of the entry's value shown as text: a float field 14 or 23,
// graphic and UCS-2 fields 2 per character, literals their size.
PLAT_TEST_EXPORT std::uint32_t entry_converted_length(dict_entry* entry);
// The format of an arithmetic over up to three operands (none counts as
// both integer and unsigned): float, packed, unsigned or integer.
PLAT_TEST_EXPORT int integer_result_format(dict_entry* a, dict_entry* b, dict_entry* c);
// Compatibility flags of a figurative constant's row.
constexpr std::uint32_t kFigChar = 0x01, kFigNumeric = 0x02, kFigGraphic = 0x04, kFigPointer = 0x08,
                        kFigProcptr = 0x10, kFigTime = 0x20, kFigDate = 0x40, kFigTimestamp = 0x80,
                        kFigUcs2 = 0x100;
// The compatibility flags (kFig...) of a figurative constant.
std::uint32_t figurative_flags(dict_entry* figurative);
// The value of a numeric literal, or of a named constant standing for one;
// false for anything else.
bool literal_number_value(dict_entry* entry, long double& value);
// The text between a literal's apostrophes, doubled apostrophes made single;
// the bytes a hexadecimal literal's digits give; and the value of a
// character or hexadecimal literal (or a named constant standing for one),
// false for anything else.
std::string quoted_literal_text(const std::string& text);
std::string hex_literal_bytes(const std::string& digits);
bool literal_text_value(dict_entry* entry, std::string& value);

// ---- Arrays, tables and external names ---------------------------------------

// The array keywords of the current statement for its entry (an array, or
// a field whose array keywords then need DIM).
void setup_array_keywords(dict_entry* e);
// PERRCD naming a name that was never defined has no whole number: reported
// as the definitions end.
void report_undefined_perrcd();
// An array whose name begins TAB is a table.
void check_table_definition(dict_entry* e);
// OCCURS: a whole number from 1 to 32,767.
bool check_occurs(dict_entry* operand, const source_position& at, std::uint32_t& count);
// IMPORT and EXPORT of the current statement: each external name once.
void check_import_export(dict_entry* e, const source_position& name_at);
// The compile-time arrays and tables in definition order.
const std::vector<dict_entry*>& compile_time_arrays();
// The compile-time and pre-run-time arrays and tables in definition order.
const std::vector<dict_entry*>& loaded_arrays();
// The external names that IMPORT and EXPORT gave fields, with their fields.
const std::map<std::string, dict_entry*>& external_field_names();
// What the definitions know of an array: its kind (0 run-time, 1 pre-run-time,
// 2 compile-time), sequence (1 ASCEND, 2 DESCEND), entries per record, the
// alternating array that names it by ALT, whether it is itself named as one,
// its EXTFMT letter (0 none), its files and whether its storage starts out
// with compile-time data. False for an entry that is no array.
struct array_facts {
  int kind;
  int sequence;
  std::uint32_t perrcd;
  dict_entry* alternating;
  bool alternating_mark;
  char extfmt;
  dict_entry* from_file;  // the files of FROMFILE and TOFILE, or none
  dict_entry* to_file;
  bool initialised_storage;
};
PLAT_TEST_EXPORT bool find_array_facts(dict_entry* e, array_facts& out);
// The copy of an array subfield (LIKEDS) takes the source's sequence and
// external format; its storage is its own, filled at run time.
void copy_array_record(dict_entry* source, dict_entry* copy);
// The array an array names by ALT, or none.
dict_entry* array_named_by_alt(dict_entry* e);
// An array that keeps no compile-time data after all: it becomes run-time,
// and it and its alternating array lose the mark of initialised storage; the
// alternating array loses its alternating mark.
void drop_compile_time_kind(dict_entry* array);
// The alternating array of an array takes the array's mark of initialised
// storage (their data is read together).
void share_initialised_storage(dict_entry* array);
// An array whose elements per record do not fit its records: its data is
// read one element a record.
void read_one_per_record(dict_entry* array);

// ---- CCSID ------------------------------------------------------------------

// The CCSID keyword's value for a field, now or when both are defined.
void handle_ccsid(dict_entry* value, dict_entry* field, const source_position& at);
// Non-zero when the CCSID's encoding scheme does not suit the type: 'G'
// graphic (double-byte; 65,535 passes), 'X' UCS-2.
int ccsid_type_mismatch(std::int32_t ccsid, char type);

// ---- Initial values ---------------------------------------------------------

// The check of an INZ value against its definition, now or when both are
// defined.
void handle_inz(dict_entry* definition, dict_entry* value, source_position name_at, source_position value_at);
void handle_inz_value(dict_entry* value, dict_entry* definition, source_position at, source_position name_at);
// Records the INZ value at the span as a call whose result varies when its
// built-in never has a value before the program runs (%EOF, %PARMS ...) or
// when an argument names a field and the result is not only the field's size
// (%ABS(Y)); such a value draws its message in the INZ check.
void note_inz_call_value(const source_position& at, const dict_entry* call, bool names_field);
// Whether a built-in call whose value was not folded at compile time varies
// when the program runs (a constant cannot take it): the run-time built-ins,
// and one whose argument names a field unless its result is only a size.
bool call_value_varies(const dict_entry* call, bool names_field);
// The INZ parameter of a definition: *EXTDFT and *LIKEDS where they are
// allowed, no other value on a data structure; 2 for *LIKEDS on a structure.
int check_inz_keyword(dict_entry* definition, dict_entry* value, bool data_structure, bool external,
                      const source_position& name_at, const source_position& value_at);
// Whether an INZ value is *EXTDFT (the external description's default).
bool is_external_default_value(dict_entry* value);

// ---- Data structures -------------------------------------------------------

std::uint32_t layout_ds_subfields(dict_entry* ds, bool report);
void finish_ds_length(dict_entry* ds, bool report);
// A data structure given a length by another statement (a calculation's
// result entries): the length must agree with the structure's own.
void redef_ds_len(dict_entry* ds, const source_position& at, std::uint32_t length);
void resolve_ds_lengths();
void handle_likeds(dict_entry* source, dict_entry* ds, source_position at, source_position def_at,
                   std::int32_t, std::int32_t);
void resolve_pending_likeds();
// The module's data structures, in definition order.
dict_entry*& data_structure_list_head();
// Appends a subfield to its structure's list.
void append_subfield(dict_entry* ds, dict_entry* sub);

// ---- Externally described data structures -----------------------------------

// Reads the field list of the structure's record format (EXTNAME, or the
// structure's own name); 0 after reporting a description that is missing.
int load_external_fields(dict_entry* ds, const source_position& name_at);
// An external subfield line: the field it names (EXTFLD, or its own name)
// takes the line's name.
void note_external_subfield(dict_entry* subfield, dict_entry* ds, const source_position& name_at);
// Defines and places a subfield for every field of the loaded list; false
// when no list was loaded for the structure.
bool generate_external_subfields(dict_entry* ds);
// The attributes a field of an external description gives a program field.
struct described_attributes {
  int data_class = 0;
  int format = 0;
  int separator = 0;
  std::int32_t length = 0;
  int decimals = 0;
  std::uint32_t bytes = 0;
};
described_attributes described_field_attributes(const format_field_node& field);
// Whether CVTOPT makes the described field a character field of its storage.
bool converted_to_character(const format_field_node& field);
// The note that says how a field converted to character (CVTOPT) was
// described: by its class before the conversion; 0 for a class without one.
std::uint32_t conversion_note(const format_field_node& field);

// ---- The pass --------------------------------------------------------------

// The definitions of a run of definition statements; returns when a
// statement of another type is ready or the source has ended.
void definition_pass(run_context& run);
// After the last definition: data-structure lengths, pending digits,
// LIKEDS copies still waiting.
void finish_definitions();
// One data area a definition names: the field or data structure, the
// area's name ("*LDA" the local data area, "*PDA" the program's parameters)
// and whether a data structure is the area; in the order of the definitions.
struct definition_data_area {
  dict_entry* entry;
  std::string name;
  bool structure;
};
PLAT_TEST_EXPORT const std::vector<definition_data_area>& definition_data_areas();
// Takes the entry's node out of the list of data areas and clears the
// entry's data-area marks.
PLAT_TEST_EXPORT void unrecord_data_area(dict_entry* entry);
// A procedure statement: its beginning makes the procedure's prototype the
// scope of the definitions that follow, its end closes that scope.
void note_procedure_statement();
// The dictionary scope of the procedure of that (upper-case) name begins.
void note_procedure_begin(const std::string& name);

// The module's graphic and UCS-2 default CCSIDs.
std::int32_t default_graphic_ccsid();
std::int32_t default_ucs2_ccsid();

}  // namespace rpgcheck
