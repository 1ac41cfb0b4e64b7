// The records of the files as the file statements leave them (the FILE_NAME
// and FORMAT_NAME members, the fields of a record format), and the few file
// queries the definitions ask. The file checks above fill them and define
// the queries; the definitions read them through this header, so that they
// include nothing above themselves. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/core/dictionary.h"

namespace rpgcheck {

enum file_type_code : std::uint8_t { kFileInput = 0, kFileOutput = 1, kFileUpdate = 2, kFileCombined = 3 };
enum file_designation_code : std::uint8_t {
  kDesignationNone = 0, kDesignationPrimary = 1, kDesignationSecondary = 2, kDesignationFullProcedural = 3,
  kDesignationTable = 4, kDesignationRecordAddress = 5,
};
enum file_device_code : std::uint8_t {
  kDeviceDisk = 0, kDevicePrinter = 1, kDeviceSeq = 2, kDeviceSpecial = 3, kDeviceWorkstn = 4,
};

// Usage marks of a file.
constexpr std::uint8_t kFileRecordsAdded = 0x01;
constexpr std::uint8_t kFileRecordsDeleted = 0x02;
constexpr std::uint8_t kFileReleased = 0x04;
constexpr std::uint8_t kFileRecordsWritten = 0x08;
constexpr std::uint8_t kFileRecordsUpdated = 0x10;

// A RENAME keyword of a file: the external name of a record format or field
// and the program's name for it.
struct rename_pair {
  rename_pair* next;
  char external_name[11];
  char program_name[11];
};

// One field of a record format as the external description gives it.
struct format_field_node {
  format_field_node* next;
  char name[11];               // external name
  dict_entry* entry;           // the program's field once bound
  std::uint8_t data_class;     // 1 numeric, 2 character, 3 graphic, 5 date, 6 time, 7 timestamp, 9 UCS-2
  std::uint8_t intfmt;         // numeric: 0 zoned, 1 packed, 2 binary, 5 float, 6 integer, 7 unsigned
  std::uint8_t decimals;
  std::uint8_t usage;          // 'I', 'O', 'B'
  std::uint32_t length;        // digits or characters
  std::uint32_t end_position;  // in the record buffer
  std::uint8_t null_capable;
  std::uint8_t excluded;
  // The output checks' marks of the record being described.
  std::uint8_t named;
  std::uint8_t blank_after;
  std::uint8_t indicators[6];  // three (not-flag, number) pairs
  std::uint8_t indicator_errors;
  struct field_occurrence* occurrences;
  std::uint8_t attributes_unknown;  // a reference field whose attributes the description does not repeat
  std::uint8_t key_field;           // a key field of its record format
  std::uint8_t has_default;         // the description gives the field a default value (DFT)
  const char* default_text;         // that value as written, in run memory
  // What the description says of the field beyond the above (fileformats.cpp).
  char second_name[11];             // the description's second name of the field
  const char* alias;                // the field's alias name, or none
  std::uint32_t output_end;         // 1-based end in the output buffer, 0 not in it
  std::uint32_t input_end;          // 1-based end in the input buffer, 0 not in it
  std::uint32_t byte_length;        // storage length in bytes
  std::uint8_t format_code;         // 0 zoned, 1 packed, 2 binary, 5 float, date/time format, 9 timestamp, 52 varying
  std::uint8_t separator;           // date or time separator
  std::uint16_t unsupported;        // 1: the description's data type has no program equivalent
  std::uint16_t field_flags;        // format_field_flag bits
  std::int32_t ccsid;
  char type_letter;                 // A B F S P D T Z G C; 0 for a field not made by the conversion
  // An externally described structure's use of the field.
  std::uint16_t used;               // 2 once a subfield was made from it (or the reader's own mark)
  dict_entry* subfield;             // the subfield last made from it
};
// The one record of a described field.
using format_field = format_field_node;
enum format_field_flag : std::uint16_t { kFieldKey = 0x01, kFieldConverted = 0x04, kFieldDsHighAttribute = 0x40 };

// A key field of a record format, in the description's key order.
struct format_key {
  format_key* next;
  format_field_node* field;
  std::uint8_t flags;      // bit 0 descending
  std::uint16_t kind;      // 0, 1 or 2
  std::uint16_t sign;      // 0, 1 or 2 (kind 0 only)
};

// A further naming of a field in one output record.
struct field_occurrence {
  field_occurrence* next;
  std::uint8_t indicators[6];
  std::uint8_t indicator_errors;
  std::uint8_t blank_after;
};

// The member of a FILE_NAME entry.
struct file_member {
  dict_entry* next_file;
  std::uint8_t type;           // file_type_code
  std::uint8_t designation;    // file_designation_code
  std::uint8_t addition;       // 1: "A" in column 20
  std::uint8_t external;       // 1: externally described
  std::uint8_t device;         // file_device_code
  std::uint8_t overflow;       // overflow indicator number, 0 none
  std::uint8_t overflow_assigned;
  std::uint8_t overflow_named; // OFLIND names a field, not an indicator
  std::uint8_t first_page_restricted;
  std::uint8_t indara;
  std::uint8_t device_controls;  // DEVID, SAVEDS, SAVEIND, MAXDEV(*FILE) given
  std::uint8_t usage;
  std::uint8_t description_missing;  // externally described, description not delivered
  std::uint8_t datfmt, datsep, timfmt, timsep;
  std::uint8_t prefix_length, prefix_replace;
  char prefix[11];
  std::uint32_t record_length;
  std::int32_t form_length;    // 0 not given
  dict_entry* prtctl;          // printer-control data structure
  dict_entry* formats;         // first record format (FORMAT_NAME), linked through format_member::next_format
  rename_pair* renames;
  std::uint32_t statement;
  struct file_details* details;  // the rest of the file statement (filedetails.h)
  std::uint16_t key_count;       // key fields of the description's formats
  std::uint32_t key_length;
  std::uint8_t unsupported_key;  // a key field of unsupported type in any format
};
static_assert(sizeof(file_member) <= 256, "the file member must fit the dictionary's file record");

// The member of a FORMAT_NAME entry.
struct format_member {
  dict_entry* file;
  dict_entry* next_format;
  format_field_node* fields;
  std::uint32_t write_number;
  std::uint32_t update_number;
  std::uint8_t add_delete_allowed;
  std::uint8_t has_program_fields;
  format_key* keys;               // the format's key fields
  std::uint8_t description_flags; // format_description_flag bits
  const char* text;               // the description's text of the format, in run memory
};
enum format_description_flag : std::uint8_t {
  kFormatNullCapable = 0x01, kFormatUnsupported = 0x02, kFormatUnsupportedKey = 0x04, kFormatInError = 0x08,
  kFormatInputGenerated = 0x10,
};
static_assert(sizeof(format_member) <= 256, "the format member must fit the dictionary's record");

inline file_member& file_of(dict_entry* e) { return *static_cast<file_member*>(e->member()); }
inline format_member& format_of(dict_entry* e) { return *static_cast<format_member*>(e->member()); }

// The run's files in definition order.
dict_entry* first_file();
// The fields of one record format of a file's description ("" for the
// first format), in run memory, and the format's text when asked; none and
// found false when the description or the format is not delivered.
format_field_node* read_format_fields(const std::string& file, const std::string& format, bool* found,
                                      std::string* text = nullptr);
// Whether a file's COMMIT keyword names the field.
bool named_by_commit(const dict_entry* field);
// Whether a file's OFLIND keyword names the field (a named overflow flag).
bool named_by_oflind(const dict_entry* field);
// The data structures a file's keywords name (INFDS, INDDS, SAVEDS); none
// for a file whose statement has no details.
struct file_named_structures {
  dict_entry* infds = nullptr;
  dict_entry* indds = nullptr;
  dict_entry* saveds = nullptr;
};
file_named_structures named_structures_of(dict_entry* file);

}  // namespace rpgcheck
