// The verify option text: items "KEYWORD(value)" in the syntax of the host
// compiler's create command, as the options notebook hands them back, read
// into the options record. Nothing is reported: what cannot be read takes
// the reset value.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/rpgcheck.h"

namespace rpgcheck {

namespace {

// The count follows from the size of the array in the record, so the limit moves with the record
// and the copy loop below cannot run past it.
constexpr std::size_t kMaxDefineNames = sizeof(verify_options::define_names) / kConditionNameSlot;
constexpr std::size_t kSortNameWidth = 10;

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Copies at most size - 1 characters and terminates the field, so longer text is cut silently. The
// size must be at least 1, and bytes after the terminator keep their old values.
void put_field(char* field, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Upper-casing works byte by byte, so both strings have the same length and an offset found in one
// is valid in the other.
struct option_text {
  std::string text;      // upper-cased: keywords are found in it
  std::string original;  // as given: file paths keep their case
  // The value of KEYWORD(...) up to the first ")" after it; found tells
  // whether the item is there.
  std::string value(const char* keyword, bool* found) const {
    const std::string key = std::string(keyword) + "(";
    std::size_t at = text.find(key);
    // "DBCS(" is also the tail of "VARDBCS(", so this keyword counts only after a blank or at the
    // very start of the text. In "VARDBCS(*YES) DBCS(*NO)" a plain search would return *YES.
    if (std::strcmp(keyword, "DBCS") == 0) {
      at = text.find(" " + key);
      if (at == std::string::npos && text.compare(0, key.size(), key) == 0) at = 0;
      else if (at != std::string::npos) ++at;
    }
    *found = at != std::string::npos;
    if (!*found) return {};
    const std::size_t from = at + key.size();
    const std::size_t close = text.find(')', from);
    // Without a closing parenthesis the value runs to the end of the text.
    return text.substr(from, close == std::string::npos ? std::string::npos : close - from);
  }
  // The characters after KEYWORD( up to the next blank, less a closing ")";
  // as_written keeps the case of the value.
  std::string word(const char* keyword, bool* found, bool as_written = false) const {
    const std::string key = std::string(keyword) + "(";
    const std::size_t at = text.find(key);
    *found = at != std::string::npos;
    if (!*found) return {};
    const std::size_t from = at + key.size();
    // The search is for a blank and not for ")", so parentheses inside a value survive:
    // "PATH(/a(b)/c)" gives "/a(b)/c".
    const std::size_t blank = text.find(' ', from);
    const std::string& source = as_written ? original : text;
    std::string v = source.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    if (!v.empty() && v.back() == ')') v.pop_back();
    return v;
  }
  // Tells whether the keyword is there, not whether it says *YES. A missing keyword leaves the
  // field at its reset value; a present one with another value sets it to 0.
  bool yes(const char* keyword, std::int32_t* field) const {
    bool found = false;
    const std::string v = value(keyword, &found);
    if (found) *field = v.compare(0, 4, "*YES") == 0 ? 1 : 0;
    return found;
  }
};

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Takes the mark out of its quotes by the length of the text, where a doubled quote stands for
// one: '|' gives |, '''' gives a single quote, and '''a' gives a quote and an a. A quoted mark of
// three to five characters keeps its case; unquoted text is upper-cased and cut to two. Longer
// quoted text gives an empty mark.
std::string indent_mark(std::string t) {
  // For text of blanks alone the search returns npos, and the minimum turns that into erasing
  // everything.
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  if (!t.empty() && t[0] != '\'') return upper(t).substr(0, 2);
  switch (t.size()) {
    case 1: return t;
    case 2: return t == "''" ? std::string() : upper(t);
    case 3: return t.substr(1, 1);
    case 4: return t.compare(0, 2, "''") == 0 ? std::string("'") : t.substr(1, 2);
    case 5: return t.compare(0, 2, "''") == 0 ? t.substr(2, 2) : t.substr(1, 2);
    default: return {};
  }
}

}  // namespace

// Resets the record first, so a null or empty text leaves the reset values. The indent mark and a
// specific language come from their own arguments; the option text decides only whether they are
// used.
void parse_verify_option_text(const char* text, verify_options& o, const char* indent_text, const char* langid_text) {
  o.edit_listing = o.use_cache = o.refresh_cache = 0;
  o.cvt_datetime = o.cvt_varlen = o.cvt_dbcs = o.cvt_vardbcs = 0;
  o.output_listing = o.xref_listing = o.list_copy = o.list_dds = o.list_ext = 0;
  o.allow_null = 0;
  o.lines_per_page = 60;
  std::memcpy(o.lines_per_page_text, "60", 3);
  put_field(o.listing_file, sizeof o.listing_file, "VERIFY.LST");
  o.listing_dir[0] = o.listing_path[0] = o.indent_mark[0] = '\0';
  o.reserved1092[0] = 0;
  o.reserved1100 = 0;
  o.srtseq_choice = 0;
  o.srtseq_library_choice = 65535;
  o.srtseq_library[0] = '\0';
  o.document_number[0] = '\0';
  o.define_given = 0;
  o.define_count = 0;
  o.define_length = 0;
  o.define_names[0] = '\0';
  put_field(o.langid, sizeof o.langid, "*JOBRUN");

  const std::string given = text ? text : "";
  const option_text t{upper(given), given};
  bool found = false;
  // The listing items count only when OUTPUT is present, but OUTPUT(*NO) still lets them be read.
  if (t.yes("OUTPUT", &o.output_listing)) {
    t.yes("XREF", &o.xref_listing);
    t.yes("CPY", &o.list_copy);
    t.yes("DDS", &o.list_dds);
    t.yes("EXT", &o.list_ext);
    const std::string lines = t.value("LPPAGE", &found);
    if (found) {
      unsigned value = 0;
      for (char c : lines) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        // Capping at each digit keeps the product small and the result within the 16-bit field:
        // "70000" ends as 65535.
        value = std::min(value * 10 + static_cast<unsigned>(c - '0'), 65535u);
      }
      o.lines_per_page = static_cast<std::uint16_t>(value);
    }
    // Paths keep their case: file names on this system depend on it.
    const std::string path = t.word("PATH", &found, true);
    if (found) put_field(o.listing_dir, sizeof o.listing_dir, trim(path));
    const std::string file = t.word("FNAME", &found, true);
    if (found) put_field(o.listing_file, sizeof o.listing_file, file);
  }
  t.yes("EDITLIST", &o.edit_listing);
  // Only the presence matters here: the value in the option text is upper-cased and ends at the
  // first ")", which would spoil a mark such as ")".
  t.value("INDENT", &found);
  if (found) put_field(o.indent_mark, sizeof o.indent_mark, indent_mark(indent_text ? indent_text : ""));
  const std::string defines = t.value("DEFINE", &found);
  if (found) {
    o.define_given = 1;
    // Names lie in fixed slots padded with blanks, without terminators. DEFINE() with no names
    // still sets define_given, with a count of 0.
    std::memset(o.define_names, ' ', sizeof o.define_names);
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = defines.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = std::min(defines.find(' ', at), defines.size());
      words.push_back(defines.substr(at, end - at));
      at = end;
    }
    // The record holds 32 names of at most 50 characters.
    const std::size_t count = std::min(words.size(), kMaxDefineNames);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = words[i].substr(0, kConditionNameSlot);
      std::memcpy(o.define_names + i * kConditionNameSlot, name.data(), name.size());
    }
    o.define_count = static_cast<std::uint16_t>(count);
    // The length covers whole slots, padding included: two names in slots of 50 give 100.
    o.define_length = static_cast<std::int32_t>(count * kConditionNameSlot);
  }
  const std::string nulls = t.value("ALWNULL", &found);
  if (found) {
    if (nulls.compare(0, 3, "*NO") == 0) o.allow_null = 0;
    else if (nulls.compare(0, 10, "*INPUTONLY") == 0) o.allow_null = 1;
    else if (nulls.compare(0, 7, "*USRCTL") == 0) o.allow_null = 2;
    else o.allow_null = 3;
  }
  const std::string sequence = t.word("SRTSEQ", &found);
  if (found) {
    // Starting at 1 keeps a leading slash from counting as the separator: "/TAB" gives library
    // *LIBL and table TAB, while "MYLIB/TAB" is split in two.
    const std::size_t slash = sequence.find('/', 1);
    std::string library = "*LIBL", table = sequence;
    if (slash != std::string::npos) {
      library = sequence.substr(0, slash);
      table = sequence.substr(slash + 1);
    } else if (!table.empty() && table[0] == '/') {
      table.erase(0, 1);
    }
    put_field(o.srtseq_library, sizeof o.srtseq_library, library.substr(0, kSortNameWidth));
    put_field(o.srtseq_table, sizeof o.srtseq_table, table.substr(0, kSortNameWidth));
    o.srtseq_choice = 65535;
    o.srtseq_library_choice = 65535;
  }
  const std::string language = t.value("LANGID", &found);
  if (found) {
    // *JOBRUN must be tested before *JOB, which is its prefix and would match it too.
    if (language.compare(0, 7, "*JOBRUN") == 0) {
      put_field(o.langid, sizeof o.langid, "*JOBRUN");
    } else if (language.compare(0, 4, "*JOB") == 0) {
      put_field(o.langid, sizeof o.langid, "*JOB");
    } else {
      const std::string remembered = langid_text ? langid_text : "";
      // The language code is the three characters after the parenthesis: "English (ENU)" gives
      // ENU. Null text or text without a parenthesis leaves the field empty.
      const std::size_t open = remembered.size() > 1 ? remembered.find('(', 1) : std::string::npos;
      put_field(o.langid, sizeof o.langid, open == std::string::npos ? std::string() : remembered.substr(open + 1, 3));
    }
  }
  t.yes("DATETIME", &o.cvt_datetime);
  t.yes("DBCS", &o.cvt_dbcs);
  t.yes("VARDBCS", &o.cvt_vardbcs);
  t.yes("VARLEN", &o.cvt_varlen);
  t.yes("UCACHE", &o.use_cache);
  t.yes("RCACHE", &o.refresh_cache);
}

}  // namespace rpgcheck
