// External descriptions of files for a local run: the description source
// of the file (its DDS member) is looked for beside the main source, the
// way /COPY members are, and its record formats and fields are read from
// their fixed columns. Without a host link, or when no member is found,
// the file's description is not delivered.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rpg/rpgcheck/fatalexit.h"
#include "rpg/rpgcheck/filedetails.h"
#include "rpg/rpgcheck/filespec.h"
#include "rpg/rpgcheck/hostlookup.h"
#include "rpg/rpgcheck/rpgstate.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kDdsLine = 100;
constexpr std::uint32_t kLongestRecord = 32766;

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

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

// Bytes a field takes in the record buffer.
std::uint32_t byte_length(const format_field_node& n) {
  switch (n.data_class) {
    case 1:
      switch (n.intfmt) {
        case 1: return n.length / 2 + 1;
        case 2: return n.length < 5 ? 2 : (n.length < 10 ? 4 : 8);
        case 5: return n.length <= 9 ? 4 : 8;
        default: return n.length;
      }
    case 3: return 2 * n.length;
    case 5: return 10;
    case 6: return 8;
    case 7: return 26;
    default: return n.length;
  }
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
        fs::path candidate = dir.empty() ? fs::path(".") : dir;
        if (!folder.empty()) candidate /= folder;
        candidate /= name + ext;
        if (open_local_source(candidate.string(), source)) return true;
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

// DFT(value) in the keyword columns (45-80) of a field's line: the value's
// text as written (a quoted value with its apostrophes) is kept in run memory.
void note_default_value(const std::string& line, format_field_node& field) {
  // ALWNULL: the field may hold the null value.
  if (line.size() > 44 && upper(line.substr(44, 36)).find("ALWNULL") != std::string::npos) field.null_capable = 1;
  if (line.size() <= 44 || field.has_default) return;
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
  auto* text = static_cast<char*>(verifier_alloc(value.size() + 1, 1));
  std::memcpy(text, value.data(), value.size());
  field.default_text = text;
  field.has_default = 1;
}

// The record formats of a description member, each with its fields.
struct described_format {
  std::string name;
  format_field_node* fields = nullptr;
};

bool read_description(const std::string& file, std::vector<described_format>& formats) {
  open_source source;
  if (!open_description(file, source)) return false;
  format_field_node* last_field = nullptr;
  std::uint32_t position = 0;
  std::string line;
  for (int guard = 0; guard < 100000 && read_local_line(source, line, kDdsLine); ++guard) {
    if (line.size() < 7 || std::toupper(static_cast<unsigned char>(line[5])) != 'A' || line[6] == '*') continue;
    const char type = line.size() >= 17 ? static_cast<char>(std::toupper(static_cast<unsigned char>(line[16]))) : ' ';
    const std::string name = field_text(line, 19, 10);
    if (type == 'R' && !name.empty()) {
      formats.push_back(described_format{name, nullptr});
      last_field = nullptr;
      position = 0;
      continue;
    }
    if (type == 'K' && !name.empty() && !formats.empty()) {
      for (format_field_node* f = formats.back().fields; f != nullptr; f = f->next)
        if (name == f->name) f->key_field = 1;
      continue;
    }
    if (type == ' ' && name.empty() && last_field != nullptr && !formats.empty()) {
      // A keyword line of the field above.
      note_default_value(line, *last_field);
      continue;
    }
    if (type != ' ' || name.empty() || formats.empty()) continue;
    auto* n = static_cast<format_field_node*>(verifier_alloc(sizeof(format_field_node), 1));
    std::strncpy(n->name, name.c_str(), sizeof n->name - 1);
    const int length = number_text(field_text(line, 30, 5));
    const int decimals = number_text(field_text(line, 36, 2));
    const std::string data_type = field_text(line, 35, 1);
    const std::string usage = field_text(line, 38, 1);
    n->usage = static_cast<std::uint8_t>(usage.empty() ? 'B' : usage[0]);
    n->length = length > 0 ? static_cast<std::uint32_t>(length) : 0;
    n->decimals = decimals > 0 ? static_cast<std::uint8_t>(decimals) : 0;
    // A blank data type is packed with decimal positions, character without.
    const char t = data_type.empty() ? (decimals >= 0 ? 'P' : 'A') : data_type[0];
    switch (t) {
      case 'P': n->data_class = 1; n->intfmt = 1; break;
      case 'S': case 'Y': n->data_class = 1; n->intfmt = 0; break;
      case 'B': n->data_class = 1; n->intfmt = 2; break;
      case 'F': n->data_class = 1; n->intfmt = 5; break;
      case 'L': n->data_class = 5; n->length = 10; break;
      case 'T': n->data_class = 6; n->length = 8; break;
      case 'Z': n->data_class = 7; n->length = 26; break;
      case 'G': case 'O': case 'J': case 'E': n->data_class = 3; break;
      default: n->data_class = 2; break;
    }
    // A field taken by reference without a length of its own keeps the
    // attributes of a description that is not read here.
    if (length <= 0 && line.size() >= 29 && std::toupper(static_cast<unsigned char>(line[28])) == 'R' &&
        t != 'L' && t != 'T' && t != 'Z')
      n->attributes_unknown = 1;
    note_default_value(line, *n);
    position += byte_length(*n);
    n->end_position = position > kLongestRecord ? kLongestRecord : position;
    if (last_field) last_field->next = n;
    else formats.back().fields = n;
    last_field = n;
  }
  close_local_source(source);
  return true;
}

}  // namespace

bool read_file_description(dict_entry* file) {
  std::vector<described_format> formats;
  if (!read_description(std::string(file->name, file->namelen), formats)) return false;
  dict_entry* last_format = nullptr;
  for (const auto& f : formats) {
    dict_entry* format = add_format(file, f.name, last_format);
    if (format) format_of(format).fields = f.fields;
  }
  return file_of(file).formats != nullptr;
}

format_field_node* read_format_fields(const std::string& file, const std::string& format, bool* found) {
  std::vector<described_format> formats;
  if (found) *found = false;
  if (!read_description(upper(file), formats)) return nullptr;
  for (const auto& f : formats) {
    if (!format.empty() && f.name != upper(format)) continue;
    if (found) *found = true;
    return f.fields;
  }
  return nullptr;
}

bool read_described_formats(const std::string& file, described_format_list& out) {
  std::vector<described_format> formats;
  out = described_format_list{};
  if (!read_description(upper(file), formats)) return false;
  for (const auto& f : formats) {
    out.names.push_back(f.name);
    out.fields.push_back(f.fields);
    ++out.count;
  }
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
