// The verifier's symbol table: one entry for every name, literal, figurative
// constant, special word and built-in call of a source member, found by its
// name text in the global scope or the scope of the procedure being defined,
// with its cross-reference and the checks that wait for its definition.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

namespace rpgcheck {

enum dict_type : std::int16_t {
  FILE_NAME = 1,
  FORMAT_NAME = 2,
  FIELD_NAME = 3,
  SUBROUTINE_NAME = 4,
  LABEL_NAME = 5,
  PLIST_NAME = 6,
  EXCEPT_NAME = 8,
  CONSTANT_NAME = 10,
  PROTOTYPE_NAME = 11,
  PLACEHOLDER_NAME = 12,
  CHAR_LITERAL = 13,
  HEX_LITERAL = 14,
  GRAPHIC_LITERAL = 15,
  NUMERIC_LITERAL = 16,
  DATE_LITERAL = 17,
  TIME_LITERAL = 18,
  TIMESTAMP_LITERAL = 19,
  UCS2_LITERAL = 20,
  FIGURATIVE_CONSTANT = 21,
  FIGURATIVE_NAME = 22,
  BUILTIN_CALL = 23,
  DATETIME_FORMAT_WORD = 24,
  DATA_AREA_NAME = 25,
  WORKING_ENTRY = 28,
  ALIAS_NAME = 29,
  MONITOR_CODES = 30,
};

// flags
constexpr std::uint8_t DEFINED = 0x01;
constexpr std::uint8_t REFERENCED = 0x02;
constexpr std::uint8_t IN_ERROR = 0x04;
constexpr std::uint8_t ANALYSED = 0x08;
constexpr std::uint8_t DECLARED = 0x10;
constexpr std::uint8_t CALC_MARK = 0x40;
constexpr std::uint8_t SIZE_PENDING = 0x80;
// flags2
constexpr std::uint8_t UNREF_REPORTED = 0x01;
constexpr std::uint8_t UNDEF_REPORTED = 0x02;
constexpr std::uint8_t LOCAL_ALIAS = 0x04;
constexpr std::uint8_t CIRCLE_REPORTED = 0x10;

// Item flags of a field.
constexpr std::uint8_t ITEM_PARAMETER = 0x01;
constexpr std::uint8_t ITEM_DATA_AREA = 0x02;
constexpr std::uint8_t ITEM_NAMED_INDICATOR = 0x04;
constexpr std::uint8_t ITEM_NO_MATCH = 0x08;  // may not be a matching field (no statement sets it yet)
constexpr std::uint8_t ITEM_CONST_PARAMETER = 0x10;
constexpr std::uint8_t ITEM_SPECIAL_WORD = 0x20;
// Either mark: the field may not be modified.
constexpr std::uint8_t ITEM_NOT_MODIFIABLE = ITEM_CONST_PARAMETER | ITEM_SPECIAL_WORD;
constexpr std::uint8_t ITEM_AUTOMATIC = 0x80;
// Marks of field_member::marks[0]: a RESET restores the field; the field of
// a record format may not be changed by CLEAR or RESET (no statement sets it
// yet).
constexpr std::uint8_t FIELD_RESET = 0x01;
constexpr std::uint8_t FIELD_EXTERNAL = 0x02;
// Marks of field_member::data_area_marks: the data area is read with a lock
// (IN *LOCK); it is written without a lock or unlocked (OUT, UNLOCK).
constexpr std::uint8_t DATA_AREA_READ_LOCKED = 0x01;
constexpr std::uint8_t DATA_AREA_WRITTEN = 0x02;

constexpr std::uint32_t kDictionaryChains = 7151;
// Indicator slots: 01 to 99 and the named indicators above them.
constexpr int kIndicatorSlots = 163;

struct dict_entry;

// One reference to a name: usage 0 the statement changes the item, 1 it
// defines the name, 2 a plain reference.
struct xref_reference {
  xref_reference* next;
  std::uint32_t statement;
  std::uint16_t usage;
};
enum xref_usage : std::uint16_t { XREF_CHANGE = 0, XREF_DEFINE = 1, XREF_PLAIN = 2 };

struct source_position {
  std::uint32_t statement;
  std::uint16_t column;
  std::uint16_t length;
};

// A check waiting for an entry's definition.
using deferred_handler = void (*)(dict_entry* target, dict_entry* entry, source_position first,
                                  source_position second, std::int32_t value1, std::int32_t value2);
struct deferred_check {
  deferred_check* next;
  dict_entry* entry;
  deferred_handler handler;
  const char* handler_name;
  source_position first;
  source_position second;
  std::int32_t value1;
  std::int32_t value2;
};

// The member of a FIELD_NAME entry.
// A node of a field's keyed list: the entry it refers to, the name entry it
// was made under (a built-in such as %ADDR) and three values (the index
// values of an addressed array element).
struct keyed_node {
  keyed_node* next;
  dict_entry* entry;
  dict_entry* name_entry;
  std::uint32_t values[3];
};

// Shapes of a field (field_member::shape).
enum field_shape : std::uint16_t { SHAPE_SCALAR = 0, SHAPE_ARRAY = 1, SHAPE_TABLE = 2, SHAPE_AGGREGATE = 3 };

struct field_member {
  std::uint16_t shape;  // 0 scalar, 1 array, 2 table, 3 data structure
  std::uint16_t data_class;
  std::uint8_t intfmt;
  std::uint8_t decimals;
  std::uint8_t separator;
  std::uint8_t indicator_number;
  std::uint32_t length;
  std::uint32_t byte_size;
  std::int32_t ccsid;
  dict_entry* owner;
  dict_entry* initial_value;
  dict_entry* basing_pointer;
  dict_entry* overlaid;
  std::uint32_t from, to;
  std::int32_t overlay_position;
  std::uint8_t item_flags;
  std::uint8_t marks[4];
  void* shape_record;
  std::uint8_t data_area_marks;
  char initial_fill;
  dict_entry* class_reference;
  keyed_node* keyed_nodes;
};

// The place of one record of the intermediate output.
struct intermediate_handle {
  void* buffer;
  std::uint32_t place;
};
constexpr int kIntermediateKinds = 6;

// The procedure information of a prototype whose procedure this member defines.
struct proc_info {
  proc_info* next;
  intermediate_handle record_starts[kIntermediateKinds];  // where the last run of each kind began
  std::uint8_t flags;  // 0x40 scope closed, 0x10 uses %PARMS
};
constexpr std::uint8_t PROC_SCOPE_CLOSED = 0x40;
constexpr std::uint8_t PROC_USES_PARMS = 0x10;

// The member of a PROTOTYPE_NAME entry.
struct proto_member {
  proc_info* info;
  dict_entry* locals_first;
  dict_entry* locals_last;
  std::uint32_t words[24];  // further attributes of the prototype Parts
  // Of the procedure this prototype names: the deepest MONITOR nesting of
  // its calculations and of each of its subroutines, added up.
  std::uint32_t monitor_total;
};

struct alias_member {
  dict_entry* target;
};

struct constant_member {
  dict_entry* literal;  // the entry of the constant's value
};

struct builtin_member {
  std::int16_t number;
  std::uint8_t result_flags;
  std::uint8_t designates;  // non-zero: the call designates `designated`
  dict_entry* designated;
  std::uint32_t words[8];
};

struct dict_entry {
  dict_entry* next;
  char* name;
  std::int16_t type;
  std::uint16_t namelen;
  xref_reference* xref;
  dict_entry* scope;
  dict_entry* scope_next;
  deferred_check* deferred;
  std::uint32_t words[3];
  std::uint32_t def_stmt;
  std::uint16_t def_col, def_len;
  std::uint32_t ref_stmt;
  std::uint16_t ref_col, ref_len;
  std::uint8_t flags;
  std::uint8_t flags2;

  void* member() { return this + 1; }
  field_member& field() { return *static_cast<field_member*>(member()); }
  proto_member& proto() { return *static_cast<proto_member*>(member()); }
  alias_member& alias() { return *static_cast<alias_member*>(member()); }
  constant_member& constant() { return *static_cast<constant_member*>(member()); }
  builtin_member& builtin() { return *static_cast<builtin_member*>(member()); }
};

// The fields that a look-ahead record of the input specifications names
// (their mark for the run); an output line may not blank them after output.
void mark_look_ahead_field(const dict_entry* entry);
bool is_look_ahead_field(const dict_entry* entry);

// Size of the member of an entry of that type (at least one 32-bit word).
std::size_t entry_member_size(int type);

PLAT_TEST_EXPORT dict_entry* lookup_symbol(const char* name, std::uint16_t length, int type);
PLAT_TEST_EXPORT dict_entry* find_symbol(const char* name, std::uint16_t length, int type);
PLAT_TEST_EXPORT dict_entry* find_global_symbol(const char* name, std::uint16_t length, int type);
PLAT_TEST_EXPORT dict_entry* change_entry_kind(dict_entry* entry, int new_type);
// The entry an alias leads to through any further aliases (the entry itself
// when it is none).
dict_entry* follow_aliases(dict_entry* e);
PLAT_TEST_EXPORT dict_entry* resolve_alias_entry(dict_entry* entry);
// As resolve_alias_entry, but a named constant stays itself (a name that
// an output line writes is the constant, not its literal).
dict_entry* resolve_named_entry(dict_entry* entry);
PLAT_TEST_EXPORT void set_current_scope(dict_entry* prototype);
PLAT_TEST_EXPORT dict_entry* get_current_scope();
PLAT_TEST_EXPORT void close_procedure_scope();
PLAT_TEST_EXPORT dict_entry* build_sorted_dictionary();
PLAT_TEST_EXPORT dict_entry* sorted_dictionary();
// Calls visit for every entry of the run (the hash chains while they are in
// use, else the sorted list).
void visit_entries(void (*visit)(dict_entry*));

PLAT_TEST_EXPORT void run_deferred_checks(dict_entry* entry);
// Queues a check on target; refused (0) when target already waits for entry.
PLAT_TEST_EXPORT int queue_deferred_check(deferred_handler handler, const char* name, dict_entry* target,
                                          dict_entry* entry, source_position first, const source_position* second,
                                          std::int32_t value1, std::int32_t value2);
int entry_waits_on(dict_entry* x, dict_entry* e);

PLAT_TEST_EXPORT dict_entry* add_xref_reference(dict_entry* entry, std::uint32_t statement, std::uint16_t usage);
xref_reference* add_indicator_xref(int number, std::uint32_t statement, std::uint16_t usage);
PLAT_TEST_EXPORT xref_reference* indicator_xref(int number);
PLAT_TEST_EXPORT void ind_arr_add_ref(dict_entry* index, std::uint32_t statement, std::uint16_t usage);
void change_xref_usage(dict_entry* entry, std::uint32_t statement, std::uint16_t old_usage,
                       std::uint16_t new_usage);
// Appends a record of the xref_reference form to a circular list whose last
// record *last keeps.
xref_reference* append_xref_record(xref_reference** last, std::uint32_t value, std::uint16_t kind);

void set_xref_wanted(bool wanted);
bool xref_wanted();

// The chain a name hashes to.
PLAT_TEST_EXPORT std::uint32_t hash_name(const char* name, std::uint16_t length);
// PAGE, PAGE1-PAGE7, UDAY, UMONTH, UYEAR, UDATE, *DAY, *MONTH, *YEAR, *DATE.
bool is_special_name(const char* name, std::uint16_t length);

// Empties the dictionary for a new run (its memory is the run's).
PLAT_TEST_EXPORT void reset_dictionary();

}  // namespace rpgcheck
