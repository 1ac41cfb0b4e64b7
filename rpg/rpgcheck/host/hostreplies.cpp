#include "rpg/rpgcheck/host/hostreplies.h"

#include <cstring>

#include "rpg/rpgcheck/host/copymember.h"

namespace rpgcheck {

namespace {

std::uint16_t u16_at(const unsigned char* p, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

// A text of at most width bytes at the offset, cut at a terminator, trailing
// blanks removed.
std::string text_at(const unsigned char* p, std::size_t at, std::size_t width) {
  const char* s = reinterpret_cast<const char*>(p + at);
  std::size_t n = 0;
  while (n < width && s[n] != '\0') ++n;
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s, n);
}

bool starts(const std::string& s, const char* word) { return s.compare(0, std::strlen(word), word) == 0; }

bool library_name(const std::string& name) {
  return name == "*LIBL" || name == "*CURLIB" || is_host_name(name);
}

}  // namespace

std::uint16_t host_data_kind(std::uint16_t host_type, char type_letter) {
  switch (host_type) {
    case 0: return 0;
    case 1: return type_letter == 'D' ? 1 : 2;
    case 2: return 3;
    case 3: return 4;
    case 4: case 6: case 0x8004: case 0x8006: return 5;
    case 5: case 0x8005: return 11;
    case 11: return 8;
    case 12: return 9;
    case 13: return 10;
    default: return 12;
  }
}

bool read_format_reply(const unsigned char* reply, std::size_t size, bool device_file, record_format_node& out) {
  // The request layer delivers the record as far as it is filled: the name
  // and the kind word, each terminated, then the 60-byte description (two
  // flag bytes, a 16-bit value, six bytes, the 50-character text). Every
  // part must lie inside the delivered bytes.
  if (!reply) return false;
  const std::size_t limit = size < kFormatReplySize ? size : kFormatReplySize;
  out = record_format_node{};
  std::size_t at = 0;
  while (at < limit && reply[at] != '\0') ++at;
  if (at >= limit) return false;
  out.name = text_at(reply, 0, at < 11 ? at : 11);
  const std::size_t kind_at = ++at;
  while (at < limit && reply[at] != '\0') ++at;
  if (at >= limit) return false;
  const std::string kind = text_at(reply, kind_at, at - kind_at);
  ++at;
  if (at + 4 + 6 + 50 > limit) return false;
  if (device_file) {
    out.format_kind = starts(kind, "SFLMSG") ? 2
                      : starts(kind, "SFLCTL") ? 3
                      : starts(kind, "SFL")    ? 1
                      : starts(kind, "RECORD") ? 0
                      : starts(kind, "USRDFN") ? 4
                                               : 5;
  }
  out.flag_a = reply[at] & 1;
  out.flag_b = reply[at + 1] & 1;
  out.value_c = u16_at(reply, at + 2);
  out.text = text_at(reply, at + 10, 50);
  return true;
}

bool field_reply_closes_list(const unsigned char* reply, std::size_t size) {
  return reply && size >= 88 && u16_at(reply, 84) == 0 && u16_at(reply, 86) == 0;
}

bool read_field_reply(const unsigned char* reply, std::size_t size, bool is_key, field_node& out) {
  if (!reply || size < (is_key ? kKeyReplySize : kFieldReplySize)) return false;
  out = field_node{};
  out.is_key = is_key;
  out.name = text_at(reply, 0, is_key ? 11 : 10);
  out.second_name = text_at(reply, 11, is_key ? 11 : 10);
  out.type_letter = static_cast<char>(reply[22]);
  if (!is_key) out.text = text_at(reply, 23, 51);
  if (!is_key) out.default_value = text_at(reply, 107, 63);
  out.length = u16_at(reply, 74);
  out.digits = u16_at(reply, 76);
  out.data_kind = host_data_kind(u16_at(reply, 78), out.type_letter);
  const std::uint8_t attributes = reply[99];
  out.not_flag4 = (attributes & 0x04) == 0;
  out.fixed_length = (attributes & 0x02) == 0;
  out.value_e = u16_at(reply, 100);
  out.date_format = reply[102];
  out.date_separator = reply[103];
  out.byte_d = reply[106];
  if (is_key) {
    out.key_values[0] = u16_at(reply, 80);
    out.key_values[1] = u16_at(reply, 82);
    out.key_values[2] = u16_at(reply, 96);
  } else {
    out.ccsid = u16_at(reply, 94);
    const std::uint16_t p1 = u16_at(reply, 82), p2 = u16_at(reply, 80);
    out.buffer_position_1 = p1 == 0xFFFF ? -1 : p1;
    out.buffer_position_2 = p2 == 0xFFFF ? -1 : p2;
  }
  if (!out.fixed_length && out.data_kind != 11) out.length = static_cast<std::uint16_t>(out.length + 2);
  return true;
}

void append_field(std::vector<field_node>& list, field_node field) {
  if (!list.empty() && list.back().name == field.name) {
    list.back().length = static_cast<std::uint16_t>(list.back().length + field.length);
    return;
  }
  list.push_back(std::move(field));
}

int host_object_text(int kind, const std::string& library, const std::string& file, const std::string& member,
                     std::string& text) {
  if (kind < 1 || kind > 3) return kHostOther;
  if (!library_name(library)) return kHostBadName;
  if (kind == 1) {
    text = library;
    return kHostOk;
  }
  if (!is_host_name(file)) return kHostBadName;
  if (kind == 2) {
    text = library + "/" + file + "(*)";
    return kHostOk;
  }
  if (!is_host_name(member)) return kHostBadName;
  text = library + "/" + file + "(" + member + ")";
  return kHostOk;
}

}  // namespace rpgcheck
