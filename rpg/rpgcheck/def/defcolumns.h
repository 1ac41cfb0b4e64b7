// The fixed columns of a definition statement and the readers the
// statement handlers share (name, data type, positions, decimals, defaults
// and attributes). Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"

namespace rpgcheck {
namespace defcol {

// Offsets (column - 1) of the fixed fields.
constexpr int kNameAt = 6, kNameWidth = 15;
constexpr int kExternalAt = 21;   // column 22
constexpr int kDsTypeAt = 22;     // column 23
constexpr int kTypeAt = 23, kTypeWidth = 2;
constexpr int kFromAt = 25, kFromWidth = 7;
constexpr int kToAt = 32, kToWidth = 7;
constexpr int kDataTypeAt = 39;
constexpr int kDecimalsAt = 40, kDecimalsWidth = 2;
constexpr int kReservedAt = 42;   // column 43
constexpr std::uint32_t kMaxNamedLength = 65535;
constexpr std::uint32_t kMaxLocalDataArea = 1024;

enum open_group : int { kGroupNone = 0, kGroupDs = 1, kGroupPrototype = 2, kGroupInterface = 3 };

// The fixed columns of the current definition.
struct definition_line_fields {
  dict_entry* entry = nullptr;
  int length_form = 0;  // 0 none, 1 adjustment or LIKE, 2 length or positions
  bool ds_length = false;
  bool decimals_given = false;
  bool length_by_type = false;
  bool positions = false;
  bool special_subfield = false;
  int data_class = CLASS_UNKNOWN;
  int format = FMT_DEFAULT;
  std::int32_t length = 0;
  std::uint32_t from = 0, to = 0;
  std::int32_t adjustment = 0;
  int decimals = 0;
  int separator = 0;
  bool continues_array = false;  // a subfield that continues a standalone array
  // The statement stands in a subprocedure (taken before its keyword area is
  // read, which may read the next line ahead).
  bool in_procedure = false;
};


definition_line_fields& line_fields();

std::uint32_t stmt();
source_position columns(int at, int width);
void report_at(std::uint32_t message, int at, int width);
void report_name(std::uint32_t message, const source_position& at, const dict_entry* e);
bool inside_procedure();
// The message the kind of the current definition's data structure (a data
// structure's own, a subfield's owner's) gives a keyword it does not allow;
// 0 when it allows it.
std::uint32_t structure_kind_message(int kind, int keyword);

enum name_result : int { kNameGiven = 1, kNameBlank = 2, kNameBad = 3, kNameReserved = 4 };
// The name in columns 7-21, upper-cased.
int read_name(std::string& out, int& at, int& width);
dict_entry* fresh_unnamed(bool in_error);
void declare(dict_entry* e, const source_position& at);
dict_entry* declare_definition_name(bool unnamed_allowed, bool subfield, const std::string& prefix, int kind,
                                    source_position& at);
bool check_definition_name(bool optional);

void parse_data_type();
void parse_positions(bool from_allowed, dict_entry* ds);
void parse_decimal_positions(bool in_ds);
void apply_type_defaults();
void apply_type_or_like(dict_entry*& e, const source_position& at);
void setup_dimension(dict_entry* e);
// Issues the message of an invalid definition type and clears the line fields.
void clear_line(std::uint32_t message);
void mark_defined_by_definition(dict_entry* e);
void add_to_ds_list(dict_entry* ds);
// CCSID of the current statement for its field.
void field_ccsid(dict_entry* e);

}  // namespace defcol

// Prototype and procedure interface statements and their parameters.
void define_prototype(std::uint32_t message);
void define_pr_parameter(std::uint32_t message);
void define_interface(std::uint32_t message);
void define_pi_parameter(std::uint32_t message);
void close_prototype();
void close_interface();

}  // namespace rpgcheck
