// External descriptions of files for a local run: the description source
// of the file (its DDS member) is looked for beside the main source, the
// way /COPY members are, and its record formats and fields are read from
// their fixed columns. Without a host link, or when no member is found,
// the file's description is not delivered.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/file/filespec.h"
#include "rpg/rpgcheck/file/fileformats.h"
#include "rpg/rpgcheck/host/copymember.h"
#include "rpg/rpgcheck/host/hostlookup.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kDdsLine = 100;
constexpr std::uint32_t kLongestRecord = 32766;

std::string field_text(const std::string& line, std::size_t column, std::size_t width) {
  if (line.size() < column) return {};
  std::string t = line.substr(column - 1, width);
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return upper(t.substr(first, t.find_last_not_of(' ') - first + 1));
}

int number_text(const std::string& t) {
  if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(t);
}

// A file name from the source becomes part of a path: only a host object
// name (at most 10 characters: letters, digits, @ $ # _, not a digit first)
// is looked for.
bool host_object_name(const std::string& name) {
  if (name.empty() || name.size() > 10 || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '_')
    return false;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!(std::isalnum(c) || c == '@' || c == '$' || c == '#' || c == '_')) return false;
  }
  return true;
}

bool open_description(const std::string& file, open_source& source) {
  const run_state& st = state();
  if (st.system_name != "LOCAL" || !host_object_name(file)) return false;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(st.source_name).parent_path();
  const std::string folders[] = {"", "qddssrc", "QDDSSRC"};
  const std::string names[] = {file, lower(file)};
  const char* const extensions[] = {".pf", ".PF", ".lf", ".LF", ".dspf", ".DSPF", ".prtf", ".PRTF", ".dds", ".DDS"};
  for (const auto& folder : folders)
    for (const auto& name : names)
      for (const char* ext : extensions) {
        fs::path where = dir.empty() ? fs::path(".") : dir;
        if (!folder.empty()) where /= folder;
        if (open_listed_source(where, name + ext, source)) return true;
      }
  return false;
}

const char* format_renamed_to(dict_entry* file, const std::string& external) {
  for (rename_pair* p = file_of(file).renames; p; p = p->next)
    if (external == p->external_name) return p->program_name;
  return nullptr;
}

// Makes the record-format entry of a format of the file.
dict_entry* add_format(dict_entry* file, const std::string& external, dict_entry*& last) {
  const char* renamed = format_renamed_to(file, external);
  const std::string name = renamed ? renamed : external;
  dict_entry* e = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FORMAT_NAME);
  if (e->type != FORMAT_NAME) {
    if ((e->flags & DEFINED) != 0) return nullptr;  // the name is taken by something else
    e = change_entry_kind(e, FORMAT_NAME);
  }
  if ((e->flags & DEFINED) != 0) return nullptr;
  e->flags |= DEFINED;
  e->def_stmt = file_of(file).statement;
  e->def_col = 6;
  e->def_len = 10;
  format_member& m = format_of(e);
  m.file = file;
  const file_member& f = file_of(file);
  m.add_delete_allowed = f.type == kFileUpdate || f.addition ? 1 : 0;
  if (last) format_of(last).next_format = e;
  else file_of(file).formats = e;
  last = e;
  return e;
}

// The keyword columns (45-80) of a description line, upper-cased.
std::string keyword_area(const std::string& line) {
  return line.size() > 44 ? upper(line.substr(44, 36)) : std::string();
}

// The parameter text of KEYWORD( in the area ("" when absent).
std::string keyword_value(const std::string& area, const char* keyword) {
  const std::string open = std::string(keyword) + "(";
  std::size_t at = 0;
  for (;;) {
    at = area.find(open, at);
    if (at == std::string::npos) return {};
    if (at == 0 || area[at - 1] == ' ') break;
    at += open.size();
  }
  const std::size_t end = area.find(')', at + open.size());
  if (end == std::string::npos) return {};
  return area.substr(at + open.size(), end - at - open.size());
}

bool has_keyword(const std::string& area, const char* keyword) {
  const std::string k(keyword);
  for (std::size_t at = area.find(k); at != std::string::npos; at = area.find(k, at + 1)) {
    const bool starts = at == 0 || area[at - 1] == ' ';
    const std::size_t after = at + k.size();
    const bool ends = after >= area.size() || area[after] == ' ' || area[after] == '(';
    if (starts && ends) return true;
  }
  return false;
}

// The description's date and time format codes of a format word.
std::uint8_t host_format_code(const std::string& word) {
  static const struct { const char* word; std::uint8_t code; } kCodes[] = {
      {"*USA", 1}, {"*ISO", 3}, {"*EUR", 5}, {"*JIS", 7}, {"*MDY", 23}, {"*DMY", 24}, {"*YMD", 25}, {"*JUL", 26},
      {"*HMS", 27}};
  for (const auto& c : kCodes)
    if (word == c.word) return c.code;
  return 0;
}

std::uint8_t separator_value(const std::string& text) {
  return text.size() == 3 && text[0] == '\'' && text[2] == '\'' ? static_cast<std::uint8_t>(text[1]) : 0;
}

// What a field line of a local description says beyond the field node.
struct local_extra {
  bool has_default = false;
  std::string default_text;
  bool attributes_unknown = false;
};

// DFT(value): the value's text as written (a quoted value with its apostrophes).
void note_default_value(const std::string& line, local_extra& extra) {
  if (line.size() <= 44 || extra.has_default) return;
  const std::string area = line.substr(44, 36);
  std::size_t at = 0;
  for (;;) {
    at = upper(area).find("DFT(", at);
    if (at == std::string::npos) return;
    if (at == 0 || area[at - 1] == ' ') break;
    at += 4;
  }
  std::size_t end = at + 4;
  bool quoted = false;
  for (; end < area.size(); ++end) {
    if (area[end] == '\'') quoted = !quoted;
    if (area[end] == ')' && !quoted) break;
  }
  if (end >= area.size()) return;
  const std::string value = area.substr(at + 4, end - at - 4);
  if (value.empty()) return;
  extra.default_text = value;
  extra.has_default = true;
}

// A record format of a description member, with its fields as the host
// would list them (field nodes) and its key fields.
struct local_format {
  record_format_node format;
  std::vector<field_node> fields;
  std::vector<local_extra> extras;
  std::vector<field_node> keys;
  std::vector<bool> descending;
};

// The field-level keywords of the field just read, on its own line and on
// the keyword lines that follow it.
void apply_field_keywords(const std::string& area, field_node& n, local_extra& extra, const std::string& line) {
  if (area.empty()) return;
  if (has_keyword(area, "ALWNULL")) n.not_flag4 = false;
  if (has_keyword(area, "VARLEN") && n.fixed_length && (n.data_kind == 5 || n.data_kind == 11)) {
    n.fixed_length = false;
    if (n.data_kind == 5) n.length = static_cast<std::uint16_t>(n.length + 2);
  }
  if (has_keyword(area, "FLTPCN") && keyword_value(area, "FLTPCN") == "*DOUBLE" && n.data_kind == 2) {
    n.data_kind = 1;
    n.length = 8;
  }
  const std::string datfmt = keyword_value(area, "DATFMT");
  if (!datfmt.empty() && n.data_kind == 8) {
    n.date_format = host_format_code(datfmt);
    // Two-digit-year formats take 8 characters, *JUL 6, the others 10.
    n.length = n.date_format >= 23 && n.date_format <= 25 ? 8 : n.date_format == 26 ? 6 : 10;
  }
  const std::string timfmt = keyword_value(area, "TIMFMT");
  if (!timfmt.empty() && n.data_kind == 9) n.date_format = host_format_code(timfmt);
  const std::string datsep = keyword_value(area, "DATSEP");
  if (!datsep.empty() && n.data_kind == 8) n.date_separator = separator_value(datsep);
  const std::string timsep = keyword_value(area, "TIMSEP");
  if (!timsep.empty() && n.data_kind == 9) n.date_separator = separator_value(timsep);
  const std::string ccsid = keyword_value(area, "CCSID");
  if (number_text(ccsid) > 0) n.ccsid = static_cast<std::uint16_t>(number_text(ccsid));
  note_default_value(line, extra);
}

// The fields of the record format above a field line take their buffer
// positions: input fields in the input buffer, output fields in the output
// buffer, both kinds in both.
void place_field(field_node& n, std::uint32_t& input_at, std::uint32_t& output_at) {
  std::uint32_t bytes = n.length;
  switch (n.data_kind) {
    case 0: bytes = n.length <= 4 ? 2 : (n.length <= 9 ? 4 : 8); break;
    case 4: bytes = n.length / 2 + 1; break;
    case 11: bytes = n.fixed_length ? 2u * n.length : 2u * n.length + 2; break;
    default: break;
  }
  const char usage = n.type_letter;  // the usage letter while the member is read
  const bool in = usage != 'O' && usage != 'M' && usage != 'P';
  const bool out = usage != 'I';
  n.buffer_position_2 = in ? static_cast<std::int32_t>(std::min(input_at, kLongestRecord)) : -1;
  n.buffer_position_1 = out ? static_cast<std::int32_t>(std::min(output_at, kLongestRecord)) : -1;
  if (in) input_at += bytes;
  if (out) output_at += bytes;
}

bool read_description(const std::string& file, std::vector<local_format>& formats) {
  open_source source;
  if (!open_description(file, source)) return false;
  field_node* last_field = nullptr;
  local_extra* last_extra = nullptr;
  std::uint32_t input_at = 0, output_at = 0;
  std::string line;
  auto finish_field = [&]() {
    if (last_field != nullptr) place_field(*last_field, input_at, output_at);
    last_field = nullptr;
    last_extra = nullptr;
  };
  for (int guard = 0; guard < 100000 && read_local_line(source, line, kDdsLine); ++guard) {
    if (line.size() < 7 || std::toupper(static_cast<unsigned char>(line[5])) != 'A' || line[6] == '*') continue;
    const char type = line.size() >= 17 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[16]))) : ' ';
    const std::string name = field_text(line, 19, 10);
    if (type == 'R' && !name.empty()) {
      finish_field();
      local_format f;
      f.format.name = name;
      const std::string text = keyword_value(keyword_area(line), "TEXT");
      if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        f.format.text = text.substr(1, text.size() - 2);
      formats.push_back(std::move(f));
      input_at = output_at = 0;
      continue;
    }
    if (type == 'K' && !name.empty() && !formats.empty()) {
      finish_field();
      formats.back().keys.push_back(field_node{});
      formats.back().keys.back().name = name;
      formats.back().descending.push_back(has_keyword(keyword_area(line), "DESCEND"));
      continue;
    }
    if (type == ' ' && name.empty() && last_field != nullptr && !formats.empty()) {
      // A keyword line of the field above.
      apply_field_keywords(keyword_area(line), *last_field, *last_extra, line);
      continue;
    }
    if (type != ' ' || name.empty() || formats.empty()) continue;
    finish_field();
    local_format& f = formats.back();
    f.fields.push_back(field_node{});
    f.extras.push_back(local_extra{});
    field_node& n = f.fields.back();
    local_extra& extra = f.extras.back();
    n.name = n.second_name = name;
    n.not_flag4 = true;
    const int length = number_text(field_text(line, 30, 5));
    const int decimals = number_text(field_text(line, 36, 2));
    const std::string data_type = field_text(line, 35, 1);
    const std::string usage = field_text(line, 38, 1);
    n.length = length > 0 ? static_cast<std::uint16_t>(std::min(length, 32766)) : 0;
    n.digits = decimals > 0 ? static_cast<std::uint16_t>(decimals) : 0;
    // A blank data type is packed with decimal positions, character without.
    const char t = data_type.empty() ? (decimals >= 0 ? 'P' : 'A') : data_type[0];
    n.type_letter = usage.empty() ? 'B' : usage[0];
    switch (t) {
      case 'P': n.data_kind = 4; break;
      case 'S': case 'Y': n.data_kind = 3; break;
      case 'B': n.data_kind = 0; break;
      case 'F': n.data_kind = 2; n.length = length > 9 ? 8 : 4; if (length > 9) n.data_kind = 1; break;
      case 'L': n.data_kind = 8; n.length = 10; n.date_format = 3; break;
      case 'T': n.data_kind = 9; n.length = 8; n.date_format = 3; break;
      case 'Z': n.data_kind = 10; n.length = 26; break;
      case 'G': n.data_kind = 11; break;
      default: n.data_kind = 5; break;
    }
    // A field taken by reference without a length of its own keeps the
    // attributes of a description that is not read here.
    if (length <= 0 && line.size() >= 29 && std::toupper(static_cast<unsigned char>(line[28])) == 'R' &&
        t != 'L' && t != 'T' && t != 'Z')
      extra.attributes_unknown = true;
    last_field = &n;
    last_extra = &extra;
    apply_field_keywords(keyword_area(line), n, extra, line);
  }
  finish_field();
  close_local_source(source);
  // Key nodes: the key count and length, and the descending mark.
  for (local_format& f : formats) {
    std::uint32_t key_length = 0;
    for (field_node& k : f.keys) {
      for (const field_node& n : f.fields) {
        if (n.name != k.name) continue;
        const std::string name = k.name;
        k = n;
        k.name = name;
        break;
      }
      key_length += k.data_kind == 4 ? k.length / 2u + 1u
                    : k.data_kind == 0 ? (k.length <= 4 ? 2u : k.length <= 9 ? 4u : 8u)
                    : k.data_kind == 11 ? 2u * k.length
                                        : k.length;
    }
    for (std::size_t i = 0; i < f.keys.size(); ++i) {
      f.keys[i].is_key = true;
      f.keys[i].key_values[0] = static_cast<std::uint16_t>(f.keys.size());
      f.keys[i].key_values[1] = static_cast<std::uint16_t>(std::min<std::uint32_t>(key_length, 65535));
      f.keys[i].key_values[2] = f.descending[i] ? 0x8000 : 0;
    }
  }
  return true;
}

const local_format* find_local_format(const std::vector<local_format>& formats, const std::string& name) {
  for (const local_format& f : formats)
    if (f.format.name == name) return &f;
  return nullptr;
}

// The descriptions this run has read, by file name, found or not: a run
// reads each file once, though it asks for its formats and then for the
// fields and extras of each format.
struct description_cache {
  std::map<std::string, std::pair<bool, std::vector<local_format>>> files;
};

// The formats of the description of `file` (upper case), null when there is
// none.
const std::vector<local_format>* run_description(const std::string& file) {
  auto& files = current_run().part<description_cache>().files;
  auto it = files.find(file);
  if (it == files.end()) {
    std::vector<local_format> formats;
    const bool found = read_description(file, formats);
    it = files.emplace(file, std::make_pair(found, std::move(formats))).first;
  }
  return it->second.first ? &it->second.second : nullptr;
}

}  // namespace

int read_local_formats(const std::string& file, std::vector<record_format_node>& formats) {
  const std::vector<local_format>* local = run_description(upper(file));
  if (!local) return 18;  // not found
  for (const local_format& f : *local) formats.push_back(f.format);
  return kHostOk;
}

int read_local_fields(const std::string& file, const std::string& format, std::vector<field_node>& fields,
                      std::vector<field_node>& keys, std::uint32_t& attributes) {
  attributes = 0;
  const std::vector<local_format>* local = run_description(upper(file));
  if (!local) return 18;  // not found
  const local_format* f = find_local_format(*local, upper(format));
  if (f == nullptr) return 18;  // not found
  fields = f->fields;
  keys = f->keys;
  if (!keys.empty()) attributes |= kAttrKeyed;
  return kHostOk;
}

void local_field_extras(const std::string& file, const std::string& format, format_field_node* fields) {
  const std::vector<local_format>* local = run_description(upper(file));
  if (!local) return;
  const local_format* f = find_local_format(*local, upper(format));
  if (f == nullptr) return;
  for (format_field_node* n = fields; n != nullptr; n = n->next) {
    for (std::size_t i = 0; i < f->fields.size(); ++i) {
      if (f->fields[i].name != n->name) continue;
      const local_extra& extra = f->extras[i];
      n->attributes_unknown = extra.attributes_unknown ? 1 : 0;
      if (extra.has_default) {
        auto* text = static_cast<char*>(verifier_alloc(extra.default_text.size() + 1, 1));
        std::memcpy(text, extra.default_text.data(), extra.default_text.size());
        n->default_text = text;
        n->has_default = 1;
      }
      break;
    }
  }
}

bool read_file_description(dict_entry* file) {
  described_format_list list;
  if (!read_described_formats(std::string(file->name, file->namelen), list)) return false;
  dict_entry* last_format = nullptr;
  for (int i = 0; i < list.count; ++i) {
    dict_entry* format = add_format(file, list.names[i], last_format);
    if (format) {
      format_of(format).fields = list.fields[i];
      format_of(format).keys = list.keys[i];
      format_of(format).description_flags = list.description_flags[i];
    }
  }
  return file_of(file).formats != nullptr;
}

format_field_node* read_format_fields(const std::string& file, const std::string& format, bool* found,
                                      std::string* text) {
  if (found) *found = false;
  // A data structure described by the first record format of a file.
  if (format.empty()) {
    std::string format_name, qualified_name, format_text;
    format_field_node* fields = nullptr;
    const bool described = describe_external_ds(upper(file), format_name, qualified_name, format_text, fields) != 0;
    if (found) *found = described;
    if (text) *text = format_text;
    return fields;
  }
  described_format_list list;
  std::string library = "*LIBL";
  if (!load_described_formats(upper(file), library, list, true)) return nullptr;
  for (int i = 0; i < list.count; ++i) {
    if (list.names[i] != upper(format)) continue;
    if (found) *found = true;
    if (text && i < static_cast<int>(list.texts.size())) *text = list.texts[i];
    return list.fields[i];
  }
  return nullptr;
}

bool read_described_formats(const std::string& file, described_format_list& out) {
  out = described_format_list{};
  std::string library = "*LIBL";
  if (!load_described_formats(upper(file), library, out)) return false;
  if (state().system_name != "LOCAL") return true;
  // A display or printer file's separate indicator area: INDARA among the
  // file-level keywords (the lines before the first record format); a record
  // format whose start line varies: SLNO(*VAR).
  open_source source;
  if (open_description(upper(file), source)) {
    std::string line;
    bool file_level = true;
    for (int guard = 0; guard < 100000 && read_local_line(source, line, kDdsLine); ++guard) {
      if (line.size() > 6 && line[6] == '*') continue;
      if (line.size() > 16 && std::toupper(static_cast<unsigned char>(line[16])) == 'R') file_level = false;
      const std::string keywords = line.size() > 44 ? upper(line.substr(44)) : std::string();
      if (file_level && keywords.find("INDARA") != std::string::npos) out.indicator_area = true;
      if (keywords.find("SLNO(*VAR)") != std::string::npos) out.variable_start_line = true;
    }
    close_local_source(source);
  }
  return true;
}

}  // namespace rpgcheck
