// File statements: each names a file and describes it in fixed columns
// (type, designation, addition, program- or externally described, device)
// and a keyword area; lines with columns 7-43 blank continue the keywords of
// the file before them. The entries are kept in definition order for the
// output and input checks.
#include "rpg/rpgcheck/filespec.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/datetime.h"
#include "rpg/rpgcheck/deflists.h"
#include "rpg/rpgcheck/fatalexit.h"
#include "rpg/rpgcheck/fieldparse.h"
#include "rpg/rpgcheck/rpgstate.h"

namespace rpgcheck {

namespace {

// Positions count from 0, so each is one less than its column. kKeywordsEnd is one past the last
// position read: 43 to 79 are columns 44 to 80.
constexpr int kNameAt = 6, kNameWidth = 10;   // columns 7-16
constexpr int kTypeAt = 16;                   // column 17
constexpr int kDesignationAt = 17;            // column 18
constexpr int kAdditionAt = 19;               // column 20
constexpr int kFormatAt = 21;                 // column 22
constexpr int kLengthAt = 22, kLengthWidth = 5;   // columns 23-27
constexpr int kDeviceAt = 35, kDeviceWidth = 7;   // columns 36-42
constexpr int kKeywordsAt = 43, kKeywordsEnd = 80;  // columns 44-80
// OA-OG and OV in the indicator table.
constexpr int kFirstOverflowIndicator = 119, kLastOverflowIndicator = 126;

// The run's files, chained through file_member::next_file. first and last are both null or both
// set, and at most one file is pending, because file_spec_statement finishes the previous one
// before it enters another.
struct file_state {
  dict_entry* first = nullptr;
  dict_entry* last = nullptr;
  dict_entry* pending = nullptr;  // externally described, keywords may still follow
  bool overflow_assigned = false;
};

file_state& files() {
  static file_state s;
  return s;
}

char upper_at(int position) { return static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(position)))); }

// Blanks are cut at both ends but kept inside; columns that are all blank give an empty string,
// which callers use as the test for nothing given.
std::string upper_text(int start, int width) {
  std::string out;
  for (int i = 0; i < width; ++i) out += upper_at(start + i);
  const std::size_t last = out.find_last_not_of(' ');
  const std::size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// Cuts the text to size - 1 characters so that the terminator always fits; size must be at least
// 1.
void copy_name(char* field, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// One keyword of the area: its name and its parameters split at the colons
// that stand outside apostrophes and parentheses.
struct keyword_item {
  std::string name;
  std::vector<std::string> params;
};

// Walks the area once from left to right. "RENAME(A:B) INDARA" gives RENAME with the parameters A
// and B, then INDARA with none. Blanks between a name and its parenthesis are allowed, and letter
// case is left for the caller to fold.
std::vector<keyword_item> split_keywords(const std::string& area) {
  std::vector<keyword_item> out;
  std::size_t i = 0;
  while (i < area.size()) {
    while (i < area.size() && area[i] == ' ') ++i;
    if (i >= area.size()) break;
    keyword_item item;
    while (i < area.size() && area[i] != ' ' && area[i] != '(') item.name += area[i++];
    while (i < area.size() && area[i] == ' ') ++i;
    if (i < area.size() && area[i] == '(') {
      ++i;
      int depth = 0;
      bool quoted = false;
      std::string param;
      for (; i < area.size(); ++i) {
        const char c = area[i];
        // A doubled apostrophe inside a literal switches the state off and on again, so the
        // literal goes on.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        // The opening parenthesis of the list is not counted in depth, so a closing one met at
        // depth 0 ends the list; an inner one lowers depth and is kept as text of the parameter.
        if (!quoted && c == ')' && depth-- == 0) {
          ++i;
          break;
        }
        if (!quoted && depth == 0 && c == ':') {
          item.params.push_back(param);
          param.clear();
          continue;
        }
        param += c;
      }
      // The last parameter has no colon after it and is added here. Empty parentheses therefore
      // give one empty parameter, which is why apply_keywords tests the text of the first one and
      // not just the count.
      item.params.push_back(param);
      for (auto& p : item.params) {
        const std::size_t first = p.find_first_not_of(' ');
        p = first == std::string::npos ? std::string() : p.substr(first, p.find_last_not_of(' ') - first + 1);
      }
    }
    if (item.name.empty()) {
      ++i;
      continue;
    }
    out.push_back(std::move(item));
  }
  return out;
}

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Reads the keyword columns of the current line into the given file. It runs once for the file's
// own line and once for each continuation line, so single settings are replaced by a later line
// while renames and device_controls add up. Keywords not named here are passed over.
void apply_keywords(dict_entry* file_entry) {
  file_member& f = file_of(file_entry);
  std::string area;
  for (int i = kKeywordsAt; i < kKeywordsEnd; ++i) area += line_char(i);
  for (const keyword_item& k : split_keywords(area)) {
    const std::string name = upper(k.name);
    const std::string first = k.params.empty() ? std::string() : upper(k.params[0]);
    if (name == "OFLIND" && !first.empty()) {
      std::string text = first;
      // The indicator may be written as "*INOF" or as "OF"; both leave "OF" to be parsed. Anything
      // that is not a two-character indicator only sets overflow_named, which keeps
      // assign_overflow_indicators from giving the file one.
      if (text.compare(0, 3, "*IN") == 0) text = text.substr(3);
      int number = 0;
      if (text.size() == 2 && parse_indicator_text(text.c_str(), number) == 1) {
        f.overflow = static_cast<std::uint8_t>(number);
      } else {
        f.overflow_named = 1;
      }
    } else if (name == "FORMLEN" && !first.empty()) {
      // One character that is not a digit makes the whole length 0 ("66" gives 66, "6X" gives 0).
      // The limit is tested before the next multiplication, so the value cannot overflow.
      long value = 0;
      for (char c : first) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || value > 1000000) {
          value = 0;
          break;
        }
        value = value * 10 + (c - '0');
      }
      f.form_length = static_cast<std::int32_t>(value);
    } else if (name == "PRTCTL" && !first.empty()) {
      f.prtctl = lookup_symbol(first.c_str(), static_cast<std::uint16_t>(first.size()), FIELD_NAME);
    } else if ((name == "DATFMT" || name == "TIMFMT") && !first.empty()) {
      // The format word and an optional separator after it ("*MDY/").
      const bool date = name == "DATFMT";
      for (int format = FMT_ISO; format < FMT_NONE; ++format) {
        const std::string word = format_name_text(format);
        // The text must be the format word with at most one character after it, so a longer word
        // does not match by its beginning. For "*MDY/" the separator is the slash; "&" stands for
        // a blank and "0" for no separator, and without a character the format's default is used.
        if (first.compare(0, word.size(), word) != 0 || first.size() > word.size() + 1) continue;
        unsigned char separator = date ? default_date_sep(format) : default_time_sep(format);
        if (first.size() > word.size()) {
          const char c = first.back();
          separator = c == '0' ? kNoSeparator : c == '&' ? ' ' : static_cast<unsigned char>(c);
        }
        (date ? f.datfmt : f.timfmt) = static_cast<std::uint8_t>(format);
        (date ? f.datsep : f.timsep) = separator;
        break;
      }
    } else if (name == "INDARA") {
      f.indara = 1;
    } else if (name == "DEVID" || name == "SAVEDS" || name == "SAVEIND" || (name == "MAXDEV" && first == "*FILE")) {
      ++f.device_controls;
    } else if (name == "PREFIX" && !first.empty()) {
      std::string text = first;
      if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
      copy_name(f.prefix, sizeof f.prefix, text);
      f.prefix_length = static_cast<std::uint8_t>(std::strlen(f.prefix));
      // The second parameter counts only when it is a single digit; otherwise prefix_replace stays
      // as it was.
      if (k.params.size() > 1 && k.params[1].size() == 1 && std::isdigit(static_cast<unsigned char>(k.params[1][0])))
        f.prefix_replace = static_cast<std::uint8_t>(k.params[1][0] - '0');
    } else if (name == "RENAME" && k.params.size() == 2) {
      auto* pair = static_cast<rename_pair*>(verifier_alloc(sizeof(rename_pair), 1));
      copy_name(pair->external_name, sizeof pair->external_name, upper(k.params[0]));
      copy_name(pair->program_name, sizeof pair->program_name, upper(k.params[1]));
      // Each pair goes to the front, so the list runs from the last RENAME to the first.
      pair->next = f.renames;
      f.renames = pair;
    }
  }
}

}  // namespace

dict_entry* first_file() { return files().first; }

void reset_file_specs() {
  // A fresh state also clears overflow_assigned and pending; without that, the next run would give
  // no overflow indicators.
  files() = file_state{};
  // The external-field list and the reader's area point into run memory.
  set_external_field_list(nullptr);
  *external_reader_area() = external_reader_state{};
}

// The mark it looks for is set by finish_file_specs, so a file still pending is not yet judged.
dict_entry* file_without_description() {
  for (dict_entry* e = files().first; e; e = file_of(e).next_file)
    if (file_of(e).description_missing) return e;
  return nullptr;
}

void file_spec_statement() {
  file_state& s = files();
  const std::string name = upper_text(kNameAt, kNameWidth);
  // The test covers columns 17-43. A continuation line with no file before it is ignored, and so
  // is a line without a name that has something in these columns.
  if (name.empty() && columns_blank(kTypeAt, kKeywordsAt - kTypeAt)) {
    if (s.last) apply_keywords(s.last);
    return;
  }
  if (name.empty()) return;
  // A new name means that the previous file's keywords are complete. This must come before pending
  // is set below, or the earlier file's description would never be read.
  finish_file_specs();
  dict_entry* e = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), FILE_NAME);
  if (e == nullptr) return;
  // The name may already have been entered as another kind by a use. Such an entry is turned into
  // a file if nothing has defined it; a defined one is left alone and the statement is dropped.
  if (e->type != FILE_NAME) {
    if ((e->flags & DEFINED) != 0) return;
    e = change_entry_kind(e, FILE_NAME);
  }
  if ((e->flags & DEFINED) != 0) return;  // a second statement of the same file keeps the first
  e->flags |= DEFINED;
  e->def_stmt = current_statement_number();
  e->def_col = kNameAt;
  e->def_len = static_cast<std::uint16_t>(name.size());
  if (xref_wanted()) add_xref_reference(e, e->def_stmt, XREF_DEFINE);
  file_member& f = file_of(e);
  f.statement = e->def_stmt;
  static const char kTypes[] = "IOUC";
  const char* type = std::strchr(kTypes, upper_at(kTypeAt));
  f.type = static_cast<std::uint8_t>(type && *type ? type - kTypes : 0);
  static const char kDesignations[] = " PSFTR";
  const char* designation = std::strchr(kDesignations, upper_at(kDesignationAt));
  f.designation = static_cast<std::uint8_t>(designation && *designation ? designation - kDesignations : 0);
  f.addition = upper_at(kAdditionAt) == 'A' ? 1 : 0;
  f.external = upper_at(kFormatAt) == 'E' ? 1 : 0;
  long long length = 0;
  if (!f.external && !columns_blank(kLengthAt, kLengthWidth)) {
    const std::string text = upper_text(kLengthAt, kLengthWidth);
    for (char c : text) length = std::isdigit(static_cast<unsigned char>(c)) && length < 100000 ? length * 10 + (c - '0') : length;
  }
  f.record_length = static_cast<std::uint32_t>(length);
  const std::string device = upper_text(kDeviceAt, kDeviceWidth);
  // Any other text, a blank device included, counts as kDeviceDisk.
  f.device = device == "PRINTER"   ? kDevicePrinter
             : device == "SEQ"     ? kDeviceSeq
             : device == "SPECIAL" ? kDeviceSpecial
             : device == "WORKSTN" ? kDeviceWorkstn
                                   : kDeviceDisk;
  apply_keywords(e);
  // The description is not read yet, since the lines that follow may still add keywords to this
  // file.
  if (f.external) s.pending = e;
  if (s.last) file_of(s.last).next_file = e;
  else s.first = e;
  s.last = e;
}

void finish_file_specs() {
  file_state& s = files();
  dict_entry* e = s.pending;
  // Cleared before the reading, so a second call finds nothing to do and the description is read
  // once.
  s.pending = nullptr;
  if (e == nullptr) return;
  file_of(e).description_missing = read_file_description(e) ? 0 : 1;
}

void assign_overflow_indicators() {
  file_state& s = files();
  if (s.overflow_assigned) return;
  s.overflow_assigned = true;
  bool used[kIndicatorRecords] = {};
  // All indicators already taken are marked before any is given out, so a later file's own choice
  // is respected. Files without one mark entry 0, which the search from 119 never looks at.
  for (dict_entry* e = s.first; e; e = file_of(e).next_file) used[file_of(e).overflow] = true;
  for (dict_entry* e = s.first; e; e = file_of(e).next_file) {
    file_member& f = file_of(e);
    if (f.device != kDevicePrinter || f.external || f.overflow != 0 || f.overflow_named) continue;
    // With OA (119) taken by another file, the first printer file without an indicator gets 120
    // and the next one 121. When all eight are taken, overflow stays 0.
    for (int n = kFirstOverflowIndicator; n <= kLastOverflowIndicator; ++n) {
      if (used[n]) continue;
      used[n] = true;
      f.overflow = static_cast<std::uint8_t>(n);
      f.overflow_assigned = 1;
      break;
    }
  }
}

}  // namespace rpgcheck
