// The replies of the host look-ups of external descriptions, read into the
// verifier's record-format and field lists, and the object texts those
// look-ups send. Every read is checked against the reply's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr std::size_t kFormatReplySize = 200;
constexpr std::size_t kFieldReplySize = 345;
constexpr std::size_t kKeyReplySize = 245;

// Attribute bits of an object check.
constexpr std::uint32_t kAttrDeviceFile = 0x02000000u | 0x01000000u | 0x00200000u | 0x00800000u;
constexpr std::uint32_t kAttrKeyed = 0x00400000u;
constexpr std::uint32_t kAttrSourceFile = 0x80000000u | 0x40000000u;

struct record_format_node {
  std::string name;
  int format_kind = 0;  // device files: 0 RECORD, 1 SFL, 2 SFLMSG, 3 SFLCTL, 4 USRDFN, 5 other
  std::uint8_t flag_a = 0, flag_b = 0;
  std::string text;
  std::uint16_t value_c = 0;
};

struct field_node {
  std::string name, second_name;
  char type_letter = ' ';
  std::uint16_t length = 0, digits = 0, data_kind = 12;
  std::uint8_t byte_d = 0;
  bool is_key = false;
  std::string text;
  std::int32_t buffer_position_1 = -1, buffer_position_2 = -1;
  bool not_flag4 = false, fixed_length = true;
  std::uint16_t value_e = 0;
  std::uint8_t date_format = 0, date_separator = 0;
  std::uint16_t ccsid = 0;
  std::uint16_t key_values[3] = {0, 0, 0};
  // The field's default value as the description writes it (DFT), from the
  // reply's second text (offset 107); empty when it has none.
  std::string default_value;
};

// The verifier data kind of a host data type.
std::uint16_t host_data_kind(std::uint16_t host_type, char type_letter);

// Reads a record-format reply; false when the reply is shorter than a record.
PLAT_TEST_EXPORT bool read_format_reply(const unsigned char* reply, std::size_t size, bool device_file,
                                        record_format_node& out);
// Reads a field (is_key false) or key-field reply; false when it is short.
PLAT_TEST_EXPORT bool read_field_reply(const unsigned char* reply, std::size_t size, bool is_key, field_node& out);
// True when a field reply closes the list (both values at 84 and 86 zero).
PLAT_TEST_EXPORT bool field_reply_closes_list(const unsigned char* reply, std::size_t size);
// Appends a data field: a field of the same name as the last one adds its
// length to that one instead.
PLAT_TEST_EXPORT void append_field(std::vector<field_node>& list, field_node field);

// The object text of a check: kind 1 the library, 2 LIB/FILE(*), 3
// LIB/FILE(MEMBER). Status 0 with text set, 90 for another kind, or 92 when
// a name is not a host name (never sent raw).
PLAT_TEST_EXPORT int host_object_text(int kind, const std::string& library, const std::string& file,
                                      const std::string& member, std::string& text);

}  // namespace rpgcheck
