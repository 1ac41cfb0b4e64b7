// What a file statement says beyond the fields that the input and output
// checks read (filespec.h): the remaining columns, the keyword values and
// links, the record formats the description offered and how the keywords
// selected them, the operations the file allows, and the state of the file
// statement being checked. Internal to the file checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/intermediate.h"
#include "rpg/rpgcheck/file/filespec.h"

namespace rpgcheck {

enum file_organisation_code : std::uint8_t { kOrgNone = 0, kOrgIndexed = 1, kOrgTable = 2 };
// Record address types: index into " APDTZGKF".
enum ra_type_code : std::uint8_t {
  kRaNone = 0, kRaA = 1, kRaP = 2, kRaD = 3, kRaT = 4, kRaZ = 5, kRaG = 6, kRaK = 7, kRaF = 8,
};

// Keyword numbers of the file keywords.
enum file_keyword : int {
  kKwBlock = 0, kKwCommit, kKwDatfmt, kKwDevid, kKwExtfile, kKwExtind, kKwExtmbr, kKwFormlen, kKwFormofl,
  kKwIgnore, kKwInclude, kKwIndds, kKwInfds, kKwInfsr, kKwKeyloc, kKwMaxdev, kKwOflind, kKwPass, kKwPlist,
  kKwPrefix, kKwPgmname, kKwPrtctl, kKwRafdata, kKwRecno, kKwRename, kKwSaveds, kKwSaveind, kKwSfile, kKwSln,
  kKwTimfmt, kKwUsropn, kFileKeywordCount
};

// Selection marks of an offered record format.
constexpr std::uint8_t kFormatIncluded = 0x01;
constexpr std::uint8_t kFormatIgnored = 0x02;
constexpr std::uint8_t kFormatRenamed = 0x04;

// One record format of an external description, as offered to the file.
struct offered_format {
  offered_format* next;
  char name[11];
  dict_entry* entry;         // its record-format entry once chosen
  format_field_node* fields;
  source_position keyword;   // where IGNORE/INCLUDE/RENAME named it (statement 0: not named)
  std::uint8_t marks;
  format_key* keys;          // the format's key fields
  std::uint8_t description_flags;  // format_description_flag bits of the format's fields
  char text[51];             // the description's text of the format
  char level_id[14];         // level identifier
};
// The record formats of a file as the description lists them.
using file_format_node = offered_format;

struct subfile_node {
  subfile_node* next;
  dict_entry* format;
  dict_entry* rrn_field;
};

// Keyword flags of a file.
constexpr std::uint32_t kFlagUsropn = 0x0001;
constexpr std::uint32_t kFlagFormValues = 0x0002;
constexpr std::uint32_t kFlagPassNoind = 0x0004;
constexpr std::uint32_t kFlagOverflowDefault = 0x0008;
constexpr std::uint32_t kFlagBlockGiven = 0x0010;
constexpr std::uint32_t kFlagBlocking = 0x0020;
constexpr std::uint32_t kFlagPrtctlCompat = 0x0040;
constexpr std::uint32_t kFlagCommit = 0x0080;
constexpr std::uint32_t kFlagIgnore = 0x0100;
constexpr std::uint32_t kFlagInclude = 0x0200;
constexpr std::uint32_t kFlagRafDataFile = 0x0400;   // the data file of a record-address file
constexpr std::uint32_t kFlagRafRelated = 0x0800;    // a record-address file with a relation
// Further kinds of a file (set with the operations).
constexpr std::uint32_t kKindProgramTable = 0x01;
constexpr std::uint32_t kKindOutputNoOrg = 0x02;
constexpr std::uint32_t kKindRecordAddressInput = 0x04;
constexpr std::uint32_t kKindReadable = 0x08;

struct file_details {
  std::uint8_t end_of_file;   // 1: E in column 19
  std::uint8_t sequence;      // 0 blank, 1 A, 2 D
  std::uint8_t limits;        // 1: L in column 28
  std::uint8_t ra_type;       // ra_type_code
  std::uint8_t organisation;  // file_organisation_code
  std::int32_t key_length;
  std::int32_t key_location;
  std::int16_t form_length;
  std::int16_t form_overflow;
  std::uint8_t saveind;
  std::uint16_t maxdev;       // 0 *ONLY, 1 *FILE
  std::uint16_t file_number;
  std::int32_t size;
  std::uint8_t extind;        // external indicator number, 0 none
  std::uint8_t lowest_response_indicator;
  char indicator_area;        // 'Y', 'N' or 0 (not asked)
  char library[11];
  std::uint32_t flags;
  std::uint32_t operations;   // bits of file_operation_flag
  std::uint32_t kinds;
  dict_entry* pgmname;
  dict_entry* recno;
  dict_entry* infds;
  dict_entry* indds;
  dict_entry* infsr;
  dict_entry* plist;
  dict_entry* sln;
  dict_entry* commit;
  dict_entry* extfile;
  dict_entry* extmbr;
  dict_entry* devid;
  dict_entry* saveds;
  dict_entry* oflind;
  dict_entry* related;        // the other file of a record-address relation
  dict_entry* next_in_order;  // file list (precedence, then definition)
  dict_entry* next_defined;   // definition list (newest first)
  dict_entry* next_by_name;   // name list
  offered_format* offered;
  subfile_node* subfiles;
  pair_node* uses;            // keyword uses: value 0, statement, use kind
  source_position keywords[kFileKeywordCount];  // where each keyword stands; statement 0 when not given
  std::uint8_t access_class;  // file_access_class, set by the end-of-run file checks
};
// How the program accesses a file, once the whole program is read.
enum file_access_class : std::uint8_t { kAccessNone = 0, kAccessByKey = 1, kAccessNotByKey = 2 };

// The details of a file; made on first use.
file_details& details_of(dict_entry* file);
// Whether the listing shows the key fields of a file: the program accesses
// it by its keys (as the end-of-run file checks found).
bool file_listed_with_keys(dict_entry* file);

// The listing's external-description headings (with *EXPDDS): of a file
// whose description was found, and of one of its record formats before the
// input lines that describe it (source_id: the source of the statement the
// heading stands under).
void list_file_heading(dict_entry* file);
void list_record_heading(dict_entry* file, dict_entry* format, int source_id);

// Message number of an id ("RNF2025").
std::uint32_t file_message(const char* id);
// Issues a file message at columns (0-based column, length; 0 0 none).
void file_report(const char* id, int column, int length, std::uint32_t statement, const char* v1 = nullptr,
                 const char* v2 = nullptr);
std::string entry_name(const dict_entry* e);

// The state of the file statement being checked.
struct file_statement_state {
  dict_entry* file = nullptr;
  source_position name_span{};
  bool external_found = false;
  bool formats_selected = false;
  bool sln_format_flag = false;
  // Keyword state, one slot per keyword number.
  std::uint16_t given[kFileKeywordCount] = {};
  std::uint16_t met[kFileKeywordCount] = {};
  std::uint16_t errors[kFileKeywordCount] = {};
  std::uint16_t duplicate[kFileKeywordCount] = {};
  source_position spans[kFileKeywordCount] = {};
  // RAFDATA of this statement.
  dict_entry* rafdata_file = nullptr;
  source_position rafdata_span{};
  // Pending SFILE pairs.
  struct sfile_pair {
    std::string format;
    source_position span;
    dict_entry* field;
  };
  std::vector<sfile_pair> sfile_pending;
  std::string sfile_format;  // the pair being read
  source_position sfile_span{};
};
file_statement_state& file_statement();

// The pass state.
struct file_pass_state {
  dict_entry* first_defined = nullptr;  // definition order through file_member::next_file
  dict_entry* last_defined = nullptr;
  dict_entry* order_first = nullptr;
  dict_entry* newest = nullptr;
  dict_entry* by_name = nullptr;
  dict_entry* primary = nullptr;
  std::uint8_t first_sequence = 0;
  int printer_count = 0;
  bool record_address_seen = false;
  bool started = false;
  bool finished = false;
  bool overflow_assigned = false;
  std::uint16_t file_counter = 1;
  int file_count = 0;
};
file_pass_state& file_pass();

bool file_in_error(dict_entry* file);
void mark_file_in_error(dict_entry* file);
// Appends a keyword use (value 0) to the file's list unless one of that kind is there.
void add_file_use(dict_entry* file, std::uint32_t statement, std::uint16_t kind);

// The steps of a file statement.
void register_file(dict_entry* file);
void file_spec_columns();
void check_column_consistency();
void locate_external_file();
// The host road of locate_external_file for a run on a host system (hostfile.cpp).
void locate_host_file();
void parse_file_keywords();
void complete_file_description();
void check_key_length_by_type(dict_entry* file);
offered_format* find_record_format(const std::string& name);
void define_record_format_entry(dict_entry* entry, offered_format* node);
void proc_rafdata_parm_rel(dict_entry* data_file, dict_entry* raf, source_position parameter,
                           source_position name_span, std::int32_t, std::int32_t);
void proc_rafdata_limits_rel(dict_entry* data_file, dict_entry* raf, source_position parameter,
                             source_position name_span, std::int32_t, std::int32_t);

// The record formats of a file's description member, or false when no member
// is delivered (extdesc.cpp).
struct described_format_list {
  std::vector<std::string> names;
  std::vector<format_field_node*> fields;
  std::vector<format_key*> keys;
  std::vector<std::uint8_t> description_flags;  // format_description_flag bits per format
  std::vector<std::string> texts;
  std::uint16_t key_count = 0;       // of the last key list read
  std::uint32_t key_length = 0;
  std::uint8_t unsupported_key = 0;  // a key of unsupported type in any format
  int status = 0;                    // host status of the look-up (0 success)
  int count = 0;
  bool indicator_area = false;  // INDARA at file level
  bool variable_start_line = false;  // a record format with SLNO(*VAR)
};
bool read_described_formats(const std::string& file, described_format_list& out);

}  // namespace rpgcheck
