// Record formats, fields and keys of externally described files and data
// structures: the description's answers (record-format, field and key-field
// lists, from the host or from a description member of a local run) turned
// into the verifier's format, field and key records, with the CVTOPT
// conversions. Internal to rpgcheck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/host/hostreplies.h"

namespace rpgcheck {

// The level identifier every record format carries.
inline constexpr char kLevelIdentifier[] = "LEVEL CHECK13";

// The verifier's date and time format codes of a field's host format code.
int host_date_format(const field_node& node);
int host_time_format(const field_node& node);

// The description's fields of one record format as format fields, in the
// description's order. A data structure's description keeps the length of
// a varying field whatever CVTOPT says and marks the fields with bit 6 when
// the file's attribute word has its highest bit. format_flags gains
// kFormatNullCapable and kFormatUnsupported (with kFormatInError).
format_field_node* convert_format_fields(const std::vector<field_node>& nodes, bool data_structure,
                                         std::uint32_t attributes, std::uint8_t& format_flags);
// The format field of a key: the field of the key's name when its second
// name, length and decimals agree, else a record of its own for the key.
format_field_node* key_field_for(format_field_node* fields, const field_node& key);
// The key list of a format; its fields are marked as key fields. The key
// count and length are those of the last key node; format_flags gains
// kFormatUnsupportedKey for a key of unsupported type.
format_key* convert_format_keys(format_field_node* fields, const std::vector<field_node>& keys,
                                std::uint8_t& format_flags, std::uint16_t& key_count, std::uint32_t& key_length);

// The two roads to a description: a run on the LOCAL system reads the
// description member beside the source, any other system asks the host.
// Each gives a verifier status: 0 found, 8 or 18 not found, 1 no host link,
// anything else a host failure; library becomes the one the file was found in.
int fetch_record_formats(std::string& library, const std::string& file, std::vector<record_format_node>& formats);
int fetch_format_fields(std::string& library, const std::string& file, const std::string& format,
                        std::vector<field_node>& fields, std::vector<field_node>& keys, std::uint32_t& attributes);

// Ends the run after a host failure (RNF0400 without a host link, else
// RNF0401) at the statement being read.
[[noreturn]] void end_run_on_host_status(int status);

// The fields and keys of one record format, converted and appended to list
// (fields, keys, description flags; the key count and length, the
// unsupported-key mark). Gives the status of the look-up.
// A data structure's description (data_structure) keeps varying fields varying.
int load_format_fields(const std::string& file, const std::string& library, const std::string& format,
                       described_format_list& list, bool data_structure);

// The record formats of a file (names, texts; variable_start_line when the
// description marks a format so) with their fields and keys through
// load_format_fields; false when the description is not delivered
// (list.status tells why).
bool load_described_formats(const std::string& file, std::string& library, described_format_list& list,
                            bool data_structure = false);

// The first record format of a file for an externally described data
// structure: its name, the library and file (20 characters), its text and
// its fields; 1 when the file was found. Host failures end the run.
int describe_external_ds(const std::string& file, std::string& format_name, std::string& qualified_name,
                         std::string& text, format_field_node*& fields);

// A hook on a file entry for the record-format selection and the CLEAR and
// RESET checks: it changes nothing and gives 1.
int always_one(dict_entry* file);

// Clears the per-keyword flags of the file statement (given, met, in error,
// duplicate) before each file statement; the keywords' spans stay.
void reset_file_keyword_state();

}  // namespace rpgcheck
