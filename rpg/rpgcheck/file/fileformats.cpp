// Record formats, fields and keys of externally described files and data
// structures, from the description's field and key nodes: one conversion
// serves the host's answers and the description members of a local run.
#include "rpg/rpgcheck/file/fileformats.h"

#include <algorithm>
#include <cstring>

#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/host/hostservices.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"

namespace rpgcheck {

// The local road (extdesc.cpp).
int read_local_formats(const std::string& file, std::vector<record_format_node>& formats);
// Both readers of a local run fill the same node types as the host calls do, so the conversions
// below need not know where a description came from.
int read_local_fields(const std::string& file, const std::string& format, std::vector<field_node>& fields,
                      std::vector<field_node>& keys, std::uint32_t& attributes);
void local_field_extras(const std::string& file, const std::string& format, format_field_node* fields);

namespace {

// describe_external_ds takes these two statuses as "no such file" and answers 0; there, any other
// status but kHostOk ends the run.
constexpr int kStatusNotFound = 8;
constexpr int kStatusNoFile = 18;

bool local_run() { return state().system_name == "LOCAL"; }

// The target is zeroed first and takes at most 10 characters, so its eleventh byte stays zero and
// the name is terminated. A longer name is cut without a message.
void copy_name(char (&to)[11], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from.data(), std::min<std::size_t>(from.size(), 10));
}

bool option_on(char option) { return option == '1'; }

// The node's own separator counts when it is neither zero nor blank and the format is not ISO,
// USA, EUR or JIS. Those four have a fixed separator, so for them the format's default wins over
// whatever the description says: a USA date marked with '-' still gets the USA default.
std::uint8_t separator_of(const field_node& node, int format, bool date) {
  const bool standard = format == FMT_ISO || format == FMT_USA || format == FMT_EUR || format == FMT_JIS;
  if (node.date_separator != 0 && node.date_separator != ' ' && !standard) return node.date_separator;
  return date ? default_date_sep(format) : default_time_sep(format);
}

}  // namespace

// Codes 23 to 26 have a meaning for dates only; a code missing from this table, a time code
// included, falls back to FMT_USA.
int host_date_format(const field_node& node) {
  switch (node.date_format) {
    case 1: return FMT_USA;
    case 3: return FMT_ISO;
    case 5: return FMT_EUR;
    case 7: return FMT_JIS;
    case 23: return FMT_MDY;
    case 24: return FMT_DMY;
    case 25: return FMT_YMD;
    case 26: return FMT_JUL;
    default: return FMT_USA;
  }
}

// A node has one format member for both kinds, so a time field's code is read from date_format
// too. Codes 1 to 7 map as for dates, 27 is known here only, and the date codes 23 to 26 end in
// the FMT_USA default.
int host_time_format(const field_node& node) {
  switch (node.date_format) {
    case 1: return FMT_USA;
    case 3: return FMT_ISO;
    case 5: return FMT_EUR;
    case 7: return FMT_JIS;
    case 27: return FMT_HMS;
    default: return FMT_USA;
  }
}

// Makes one record per node and links them in node order; no nodes give a null list. Members not
// set in the loop keep what verifier_alloc delivers. The walk in key_field_for stops at a null
// next, so the list depends on that memory being zero.
format_field_node* convert_format_fields(const std::vector<field_node>& nodes, bool data_structure,
                                         std::uint32_t attributes, std::uint8_t& format_flags) {
  const run_options& o = state().opts;
  format_field_node* first = nullptr;
  format_field_node* last = nullptr;
  for (const field_node& node : nodes) {
    auto* f = static_cast<format_field_node*>(verifier_alloc(sizeof(format_field_node), 1));
    copy_name(f->name, node.name);
    copy_name(f->second_name, node.second_name);
    // A default value the description gives (DFT), as written.
    if (!node.default_value.empty()) {
      // One byte more than the text is asked for and not written here, so the terminating zero has
      // to come from the allocation.
      auto* text = static_cast<char*>(verifier_alloc(node.default_value.size() + 1, 1));
      std::memcpy(text, node.default_value.data(), node.default_value.size());
      f->default_text = text;
      f->has_default = 1;
    }
    std::uint32_t length = node.length;
    bool converted = false;
    switch (node.data_kind) {
      case 0:
        f->type_letter = 'B';
        f->data_class = CLASS_NUMERIC;
        f->format_code = FMT_BINARY;
        f->length = length;
        // Up to 4 digits take 2 bytes, up to 9 take 4; the 10 to 18 digits of
        // a longer binary field need 8.
        f->byte_length = length <= 4 ? 2 : (length <= 9 ? 4 : 8);
        break;
      case 1:
      case 2:
        f->type_letter = 'F';
        f->data_class = CLASS_NUMERIC;
        f->format_code = FMT_FLOAT;
        // The size follows from the kind alone, 8 bytes for kind 1 and 4 for kind 2; the length in
        // the node is not used.
        f->length = f->byte_length = node.data_kind == 1 ? 8 : 4;
        break;
      case 3:
        f->type_letter = 'S';
        f->data_class = CLASS_NUMERIC;
        f->format_code = FMT_ZONED;
        f->length = f->byte_length = length;
        break;
      case 4:
        f->type_letter = 'P';
        f->data_class = CLASS_NUMERIC;
        f->format_code = FMT_PACKED;
        f->length = length;
        // Two digits share a byte and the sign takes the last half byte: 5 digits need 5 / 2 + 1 =
        // 3 bytes, 6 and 7 digits both need 4.
        f->byte_length = length / 2 + 1;
        break;
      case 5:
        f->type_letter = 'A';
        f->data_class = CLASS_CHARACTER;
        if (node.fixed_length) {
          f->format_code = FMT_ZONED;
          f->length = f->byte_length = length;
        } else {
          // The node's length counts the 2-byte length prefix.
          f->format_code = FMT_VARYING;
          f->byte_length = length;
          // A node length of 22 means 20 characters and 22 bytes of storage. The length is
          // unsigned, so a value below 2 is turned into 0 rather than wrapping round to a huge
          // number.
          f->length = length >= 2 ? length - 2 : 0;
          converted = option_on(o.varchar);
          // Seen as a fixed-length character field, a converted varying field
          // is as long as its storage, prefix included: the generated input
          // line spans those bytes, an output of the field is compared with
          // this length, and a key of the field is described with it.
          if (converted && !data_structure) f->length = length;
        }
        break;
      case 8:
      case 9:
      case 10: {
        const bool date = node.data_kind == 8;
        f->type_letter = date ? 'D' : node.data_kind == 9 ? 'T' : 'Z';
        f->data_class =
            static_cast<std::uint8_t>(date ? CLASS_DATE : node.data_kind == 9 ? CLASS_TIME : CLASS_TIMESTAMP);
        // A timestamp has one layout, so the format and separator of the node are not consulted.
        if (node.data_kind == 10) {
          f->format_code = FMT_ISO;
          f->separator = '-';
        } else {
          const int format = date ? host_date_format(node) : host_time_format(node);
          f->format_code = static_cast<std::uint8_t>(format);
          f->separator = separator_of(node, format, date);
        }
        f->length = f->byte_length = length;
        converted = option_on(o.datetime);
        // Only the type letter turns to 'A'. The data class and format code go on saying date,
        // time or timestamp, so code that must tell a converted field from a real character field
        // can look at them or at kFieldConverted.
        if (converted) f->type_letter = 'A';
        break;
      }
      case 11: {
        // Kind 11 covers graphic and UCS-2 fields alike; the field's ccsid decides which of the
        // two it is.
        const bool graphic = ccsid_type_mismatch(node.ccsid, 'X') != 0;
        f->type_letter = graphic ? 'G' : 'C';
        f->data_class = static_cast<std::uint8_t>(graphic ? CLASS_GRAPHIC : CLASS_UCS2);
        f->length = length;
        if (node.fixed_length) {
          f->format_code = FMT_ZONED;
          // Here the length counts characters of 2 bytes, and for a varying field it leaves out
          // the length prefix, unlike kind 5. A length of 10 gives 20 bytes when fixed and 22 when
          // varying.
          f->byte_length = 2 * length;
          converted = option_on(o.graphic);
        } else {
          f->format_code = FMT_VARYING;
          f->byte_length = 2 * length + 2;
          converted = option_on(o.vargraphic);
        }
        if (converted) f->type_letter = 'A';
        break;
      }
      default:
        // A kind the verifier does not know still gets a complete character record, so the list
        // keeps the field's name, length and place. The unsupported mark then puts
        // kFormatUnsupported and kFormatInError on the whole format.
        f->type_letter = 'A';
        f->data_class = CLASS_CHARACTER;
        f->format_code = FMT_ZONED;
        f->length = f->byte_length = length;
        f->unsupported = 1;
        break;
    }
    if (converted) f->field_flags |= kFieldConverted;
    if (data_structure && (attributes & 0x80000000u) != 0) f->field_flags |= kFieldDsHighAttribute;
    f->intfmt = f->format_code;
    // The member called digits holds the decimal positions; key_field_for compares it with
    // decimals in the same way.
    f->decimals = static_cast<std::uint8_t>(node.digits);
    f->ccsid = node.ccsid;
    // Buffer positions count from 0, and a negative one means the field is not in that buffer. A
    // 5-byte field at position 0 ends at 5, one at position 10 ends at 15, and a missing one gets
    // 0.
    const auto end_of = [f](std::int32_t position) {
      return position < 0 ? 0u : static_cast<std::uint32_t>(position) + f->byte_length;
    };
    f->output_end = end_of(node.buffer_position_1);
    f->input_end = end_of(node.buffer_position_2);
    // The output end goes first, with the input end used when the field has no place in the output
    // buffer.
    f->end_position = f->output_end != 0 ? f->output_end : f->input_end;
    // Both ends give 'B' and an input end alone gives 'I'. What remains is 'O', which is also the
    // result for a field found in neither buffer.
    f->usage = static_cast<std::uint8_t>(f->input_end != 0 && f->output_end != 0 ? 'B' : f->input_end != 0 ? 'I' : 'O');
    // The flag is stored negated: a node without not_flag4 is null-capable. One such field is
    // enough to mark the format, because format_flags is only added to.
    if (!node.not_flag4) {
      f->null_capable = 1;
      format_flags |= kFormatNullCapable;
    }
    if (f->unsupported) format_flags |= kFormatUnsupported | kFormatInError;
    if (last) last->next = f;
    else first = f;
    last = f;
  }
  return first;
}

// Gives back the field's own record if the key agrees with it, so marks set for the key show up in
// the format's field list. Otherwise the key gets a record outside that list. For a field of
// length 10, a key of length 10 shares the record, while a key of length 12 gets its own, with
// length 12 and the type of the field.
format_field_node* key_field_for(format_field_node* fields, const field_node& key) {
  format_field_node* named = nullptr;
  for (format_field_node* f = fields; f != nullptr; f = f->next) {
    if (key.name != f->name) continue;
    named = f;
    if (key.second_name == f->second_name && f->length == key.length && f->decimals == key.digits) return f;
    // The first field of the name settles the matter; a later field of the same name is not tried.
    break;
  }
  auto* k = static_cast<format_field_node*>(verifier_alloc(sizeof(format_field_node), 1));
  copy_name(k->name, key.name);
  copy_name(k->second_name, key.second_name);
  k->length = key.length;
  k->decimals = static_cast<std::uint8_t>(key.digits);
  k->null_capable = key.not_flag4 ? 0 : 1;
  if (named != nullptr) {
    k->data_class = named->data_class;
    k->format_code = k->intfmt = named->format_code;
    k->type_letter = named->type_letter;
    k->unsupported = named->unsupported;
  } else {
    // With no field of that name the type is unknown. The record passes as character but is marked
    // unsupported, which makes convert_format_keys set kFormatUnsupportedKey.
    k->data_class = CLASS_CHARACTER;
    k->type_letter = 'A';
    k->unsupported = 1;
  }
  const bool double_byte = k->data_class == CLASS_GRAPHIC || k->data_class == CLASS_UCS2;
  // Lengths of graphic and UCS-2 keys count characters, so 10 of them take 20 bytes.
  k->byte_length = double_byte ? 2 * k->length : k->length;
  return k;
}

format_key* convert_format_keys(format_field_node* fields, const std::vector<field_node>& keys,
                                std::uint8_t& format_flags, std::uint16_t& key_count, std::uint32_t& key_length) {
  format_key* first = nullptr;
  format_key* last = nullptr;
  for (const field_node& node : keys) {
    format_field_node* field = key_field_for(fields, node);
    // The marks go to the record key_field_for gave back. When the key has a record of its own,
    // the field of the same name in the format stays unmarked.
    field->field_flags |= kFieldKey;
    field->key_field = 1;
    auto* k = static_cast<format_key*>(verifier_alloc(sizeof(format_key), 1));
    k->field = field;
    // The third key value packs the attributes as bits. 0x8000 sets flags; the pair 0x6000 picks
    // kind 1 or 2, with neither or both bits giving 0; the sign bits are read for kind 0 only,
    // 0x0200 before 0x0400. So 0x8200 gives flags 1, kind 0, sign 2, and 0xA200 gives flags 1,
    // kind 1 and no sign taken from the word.
    const std::uint16_t word = node.key_values[2];
    k->flags = (word & 0x8000) != 0 ? 1 : 0;
    const std::uint16_t kind_bits = word & 0x6000;
    k->kind = kind_bits == 0x2000 ? 1 : kind_bits == 0x4000 ? 2 : 0;
    if (k->kind == 0) k->sign = (word & 0x0200) != 0 ? 2 : (word & 0x0400) != 0 ? 1 : 0;
    // A format without keys does not touch these two, so the caller has to give them a starting
    // value, as load_described_formats does for the count.
    key_count = node.key_values[0];
    key_length = node.key_values[1];
    if (field->unsupported) format_flags |= kFormatUnsupportedKey;
    if (last) last->next = k;
    else first = k;
    last = k;
  }
  return first;
}

// The message and the error markers must be out before leave_run, from which control does not come
// back. Callers rely on that and go on without testing the status again.
void end_run_on_host_status(int status) {
  issue_message(status == kHostLinkMissing ? rpgmsg::kHostUnreachable : rpgmsg::kHostFailure, 0, 0, current_statement_number(), 0,
                nullptr);
  list_error_markers();
  leave_run(kFatalHostMissing);
}

// A local run leaves library as the caller passed it, because the local reader is not given it.
int fetch_record_formats(std::string& library, const std::string& file, std::vector<record_format_node>& formats) {
  if (local_run()) return read_local_formats(file, formats);
  return file_record_formats(state().system_name, library, file, formats);
}

int fetch_format_fields(std::string& library, const std::string& file, const std::string& format,
                        std::vector<field_node>& fields, std::vector<field_node>& keys, std::uint32_t& attributes) {
  if (local_run()) return read_local_fields(file, format, fields, keys, attributes);
  return format_fields(state().system_name, library, file, format, fields, keys, attributes);
}

// On a failed look-up nothing is appended, so the fields, keys and flags of the list stay in step.
int load_format_fields(const std::string& file, const std::string& library, const std::string& format,
                       described_format_list& list, bool data_structure) {
  std::vector<field_node> fields, keys;
  std::uint32_t attributes = 0;
  // The look-up may write the library it used into its argument; a copy takes that, since the
  // caller's library is not to change here.
  std::string at = library;
  const int status = fetch_format_fields(at, file, format, fields, keys, attributes);
  if (status != kHostOk) return status;
  std::uint8_t flags = 0;
  format_field_node* converted = convert_format_fields(fields, data_structure, attributes, flags);
  // Comes after the conversion because it works on the finished records, and before the keys
  // because key_field_for compares with those records and copies from them.
  if (local_run()) local_field_extras(file, format, converted);
  format_key* key_list = convert_format_keys(converted, keys, flags, list.key_count, list.key_length);
  if (flags & kFormatUnsupportedKey) list.unsupported_key = 1;
  // The three vectors grow together, one entry per format, so one index finds the fields, keys and
  // flags of the same format.
  list.fields.push_back(converted);
  list.keys.push_back(key_list);
  list.description_flags.push_back(flags);
  return kHostOk;
}

// The first look-up may replace library, and the field look-ups then use that value, so the
// formats and their fields come from one place.
bool load_described_formats(const std::string& file, std::string& library, described_format_list& list,
                            bool data_structure) {
  std::vector<record_format_node> formats;
  list.status = fetch_record_formats(library, file, formats);
  if (list.status != kHostOk) return false;
  list.key_count = 0;
  for (const record_format_node& r : formats) {
    if (r.flag_a) list.variable_start_line = true;
    // The name and text go in before the fields are loaded. If that fails, these two vectors are
    // one entry longer than the fields, and count covers only the formats that are complete.
    list.names.push_back(r.name);
    list.texts.push_back(r.text);
    list.status = load_format_fields(file, library, r.name, list, data_structure);
    if (list.status != kHostOk) return false;
    ++list.count;
  }
  return true;
}

int describe_external_ds(const std::string& file, std::string& format_name, std::string& qualified_name,
                         std::string& text, format_field_node*& fields) {
  fields = nullptr;
  // The search starts from the library list; a host look-up may put the library found in its
  // place, and that one then goes into the qualified name.
  std::string library = "*LIBL";
  std::vector<record_format_node> formats;
  int status = fetch_record_formats(library, file, formats);
  if (status == kStatusNotFound || status == kStatusNoFile) return 0;
  if (status != kHostOk) end_run_on_host_status(status);
  // A file that has no record format is answered like a missing one, which also keeps front()
  // below from reading an empty vector.
  if (formats.empty()) return 0;
  described_format_list list;
  status = load_format_fields(file, library, formats.front().name, list, true);
  if (status == kStatusNotFound || status == kStatusNoFile) return 0;
  if (status != kHostOk) end_run_on_host_status(status);
  // A successful load_format_fields has appended exactly one entry to the fresh list, so front()
  // exists.
  fields = list.fields.front();
  // Both parts are cut or padded to 10 characters, so the file name starts at offset 10. Library
  // QGPL and file CUST give QGPL, 6 blanks, CUST, 6 blanks; a local run has *LIBL in the first
  // part.
  std::string lib = library.substr(0, 10), name = file.substr(0, 10);
  lib.resize(10, ' ');
  name.resize(10, ' ');
  qualified_name = lib + name;
  text = formats.front().text;
  const std::size_t end = text.find_last_not_of(' ');
  text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
  format_name = formats.front().name;
  return 1;
}

int always_one(dict_entry* file) {
  (void)file;
  return 1;
}

void reset_file_keyword_state() {
  // Only these four arrays are cleared. Other state of the statement, such as the pending SFILE
  // pairs and the RAFDATA file, is not reset here.
  file_statement_state& s = file_statement();
  for (std::uint16_t* flags : {s.given, s.met, s.errors, s.duplicate})
    std::fill(flags, flags + kFileKeywordCount, std::uint16_t{0});
}

}  // namespace rpgcheck
