/*
 * Takes external names out of character and hex literals, checks them, and keeps the run's lists
 * of bound calls, classes and methods. literal_value decodes a literal first; the object-name path
 * then splits the value at the first slash outside quotes and checks each part, while the
 * bound-call path trims it and drops the library. The delimiters and class groups live in the run
 * context, and split_qualified_name must set the delimiters before check_name_part reads them.
 * Name and method lists are kept in order of length, which their searches rely on. Checks return 0
 * to go on and 1 for an unusable name.
 */
#include "rpg/rpgcheck/scan/extnames.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/core/textcase.h"

namespace rpgcheck {
namespace {

// Delimiters of a name: blank, '/', double quote and '*', in the character
// set of the literal that holds it.
struct delimiters {
  char blank, slash, quote, star;
};
constexpr delimiters kAscii{' ', '/', '"', '*'};
constexpr delimiters kEbcdic{'\x40', '\x61', '\x7F', '\x5C'};
constexpr char kShiftOut = 0x0E;
constexpr char kShiftOutStored = 0x1E;
// An object name that stands without a library.
constexpr const char* kSpecialObject = "Grafmo    ";

// A library name upper-cased and, when it is written in host characters,
// in ASCII, so that *LIBL and QTEMP are known in either character set.
std::string library_word(const std::string& name, const delimiters& d) {
  if (d.blank == kAscii.blank) return upper(name);
  // The host's letters stand in three runs, lower case 0x40 below upper.
  static const struct {
    unsigned char from, to;
    char letter;
  } kRuns[] = {{0xC1, 0xC9, 'A'}, {0xD1, 0xD9, 'J'}, {0xE2, 0xE9, 'S'}};
  std::string out;
  for (char c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    // Folding keeps the offset within the run: 0x98 becomes 0xD8, seven past 0xD1, and so gives
    // 'Q'.
    if (b >= 0x81 && b <= 0xA9) b = static_cast<unsigned char>(b + 0x40);
    // Digits and other characters outside the runs become '?', so the result serves for comparison
    // only and must not be stored as the library name.
    char ascii = b == static_cast<unsigned char>(d.star) ? '*' : '?';
    for (const auto& r : kRuns)
      if (b >= r.from && b <= r.to) ascii = static_cast<char>(r.letter + (b - r.from));
    out += ascii;
  }
  return out;
}


// A null span silences the message only; the callers still return the same result.
void report(std::uint32_t message, const source_position* span) {
  if (span != nullptr) issue_message(message, span->column, span->length, span->statement, 0, nullptr);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Owns its groups and their methods. last is kept so that a new group can be appended without a
// walk.
struct group_list {
  external_group* first = nullptr;
  external_group* last = nullptr;
};

// Deletes the methods before their group, since the group holds the only link to them. The class
// literals are left alone: groups merely point at them.
void free_groups(group_list& list) {
  for (external_group* g = list.first; g != nullptr;) {
    for (method_node* m = g->methods; m != nullptr;) {
      method_node* next = m->next;
      delete m;
      m = next;
    }
    external_group* next = g->next;
    delete g;
    g = next;
  }
  // Emptying the list lets it be filled again, and keeps the destructor from freeing the same
  // nodes after a reset.
  list = group_list{};
}

// The run's external groups and the delimiters of their comparisons (a part
// of the run context).
struct external_state {
  group_list groups;
  delimiters current = kAscii;

  // Not copyable, because two copies would both free the same groups.
  external_state() = default;
  ~external_state() { free_groups(groups); }
  external_state(const external_state&) = delete;
  external_state& operator=(const external_state&) = delete;
};

external_state& external() { return current_run().part<external_state>(); }
group_list& groups() { return external().groups; }
delimiters& current_delimiters() { return external().current; }

bool is_char_literal(const dict_entry* e) { return e != nullptr && e->type == CHAR_LITERAL; }

// The side of a comparison: its value (literal or plain text).
std::string side_value(const dict_entry* name, const char* text) {
  // An entry takes precedence over the text; one that is neither a character nor a hex literal
  // gives an empty value.
  if (name != nullptr) return literal_value(name);
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

std::string literal_value(const dict_entry* literal) {
  if (literal == nullptr || literal->name == nullptr) return {};
  const std::string_view text(literal->name, literal->namelen);
  if (literal->type == CHAR_LITERAL) {
    const std::size_t open = text.find('\'');
    const std::size_t close = text.rfind('\'');
    // Covers a literal without quotes and one with a single quote, where both searches find the
    // same position.
    if (open == std::string_view::npos || close <= open) return {};
    std::string value;
    for (std::size_t i = open + 1; i < close; ++i) {
      value += text[i];
      // A doubled quote stands for one: 'A''B' gives A'B. The test against close keeps the closing
      // quote from being taken as the second of a pair.
      if (text[i] == '\'' && i + 1 < close && text[i + 1] == '\'') ++i;
    }
    return value;
  }
  if (literal->type == HEX_LITERAL) {
    const std::size_t open = text.find('\'');
    const std::size_t close = text.rfind('\'');
    if (open == std::string_view::npos || close <= open) return {};
    std::string value;
    // Two digits make one byte, so X'C1C2' gives the bytes C1 and C2. An odd last digit is
    // dropped, and a character that is no hex digit ends the value with the bytes read so far.
    for (std::size_t i = open + 1; i + 1 < close; i += 2) {
      const int hi = hex_digit(text[i]);
      const int lo = hex_digit(text[i + 1]);
      if (hi < 0 || lo < 0) break;
      value += static_cast<char>(hi * 16 + lo);
    }
    return value;
  }
  return {};
}

// Checks text[first..last], both ends included, as an object or library name. An object comes back
// padded with blanks to kObjectNameLength, a library unpadded; out is untouched when the result is
// 1.
int check_name_part(std::string_view text, int first, int last, std::string& out, bool object_part,
                    const source_position* span, std::uint32_t too_long_message) {
  const delimiters& d = current_delimiters();
  // The bounds are clamped so that an empty text gives last = -1 and falls into the blank case
  // below.
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(text.size()) - 1);
  int start = first;
  while (start <= last && text[static_cast<std::size_t>(start)] == d.blank) ++start;
  // A blank object is an error, but a blank library only defaults to *LIBL.
  if (start > last) {
    if (object_part) {
      report(rpgmsg::kObjectNameMissing, span);
      return 1;
    }
    report(rpgmsg::kLibraryAssumed, span);
    out = "*LIBL";
    return 0;
  }
  if (start > first) report(rpgmsg::kLeadingBlanksInName, span);
  int end = last;
  while (end > start && text[static_cast<std::size_t>(end)] == d.blank) --end;
  if (end < last && !object_part) report(rpgmsg::kLibraryTrailing, span);
  std::string name(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1)));
  // A name that is too long is reported, cut and still accepted; the checks below see only the
  // part that was kept.
  if (name.size() > kObjectNameLength) {
    report(too_long_message, span);
    name.resize(kObjectNameLength);
  }
  // The outer blanks are gone by now, so a blank found here stands inside the name.
  for (char c : name) {
    if (c == d.blank || c == kShiftOutStored || c == kShiftOut) {
      report(rpgmsg::kNameNotValid, span);
      return 1;
    }
  }
  // A star anywhere makes an object name invalid; in a library name it is accepted only as part of
  // *LIBL.
  const bool starred = name.find(d.star) != std::string::npos;
  if (object_part) {
    if (starred) {
      report(rpgmsg::kNameNotValid, span);
      return 1;
    }
    out = name;
    out.resize(kObjectNameLength, ' ');
    return 0;
  }
  // *LIBL and QTEMP are stored in ASCII upper case however they were written, while another
  // library keeps its own characters and case.
  const std::string special = library_word(name, d);
  if (starred) {
    if (special != "*LIBL") {
      report(rpgmsg::kNameNotValid, span);
      return 1;
    }
    out = "*LIBL";
  } else if (special == "QTEMP") {
    out = "QTEMP";
  } else {
    out = name;
  }
  return 0;
}

int split_qualified_name(std::string_view text, std::string& library, std::string& object,
                         const source_position* span, int literal_kind, bool& special_object,
                         std::uint32_t too_long_message) {
  // Any other kind keeps the delimiters already in force. d below is a reference to them, so they
  // have to be set first.
  if (literal_kind == CHAR_LITERAL) current_delimiters() = kAscii;
  if (literal_kind == HEX_LITERAL) current_delimiters() = kEbcdic;
  const delimiters& d = current_delimiters();
  special_object = false;
  const int size = static_cast<int>(text.size());
  int slash = -1;
  bool quoted = false;
  for (int i = 0; i < size; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c == d.quote) quoted = !quoted;
    if (c == d.slash && !quoted) {
      slash = i;
      break;
    }
  }
  // Tested before the leading slash so that a lone "/" counts as a missing object, not as an
  // assumed library.
  if (slash >= 0 && slash == size - 1) {
    report(rpgmsg::kObjectNameMissing, span);
    return 1;
  }
  if (slash == 0) {
    report(rpgmsg::kLibraryAssumed, span);
    library = "*LIBL";
    return check_name_part(text, 1, size - 1, object, true, span, too_long_message);
  }
  if (slash > 0) {
    // The object is checked first; when it fails, the library is neither checked nor set.
    const int r = check_name_part(text, slash + 1, size - 1, object, true, span, too_long_message);
    if (r != 0) return r;
    return check_name_part(text, 0, slash - 1, library, false, span, too_long_message);
  }
  const int r = check_name_part(text, 0, size - 1, object, true, span, too_long_message);
  if (r != 0) return r;
  // object is already padded here, so the trailing blanks of the constant take part in the
  // comparison, as does its case.
  if (object == kSpecialObject) {
    library.clear();
    special_object = true;
  } else {
    library = "*LIBL";
  }
  return 0;
}

// Runs the split for its messages and result only; the names are thrown away. An entry that is not
// a literal passes with 0.
int split_literal_object_name(const dict_entry* literal, const source_position* span) {
  if (literal == nullptr || (literal->type != CHAR_LITERAL && literal->type != HEX_LITERAL)) return 0;
  std::string library, object;
  bool special = false;
  return split_qualified_name(literal_value(literal), library, object, span, literal->type, special,
                              rpgmsg::kNamePartTooLong);
}

external_name_list::~external_name_list() { clear(); }

void external_name_list::clear() {
  while (first_ != nullptr) {
    external_name_node* next = first_->next;
    delete first_;
    first_ = next;
  }
}

// Nodes stand in order of length, and a new one goes behind those of its own length: PGMC added to
// PGMA, PGMB, ORDERS lands before ORDERS. The search can therefore stop at the first longer name.
// The list owns the node returned.
external_name_node* external_name_list::find_or_add(const std::string& name) {
  external_name_node** link = &first_;
  while (*link != nullptr && (*link)->name.size() <= name.size()) {
    if ((*link)->name == name) return *link;
    link = &(*link)->next;
  }
  auto* node = new external_name_node{name, *link, nullptr};
  *link = node;
  return node;
}

int intern_external_name(const dict_entry* literal, const source_position* span, bool add_reference,
                         external_name_list& list, external_name_node** node_out) {
  // Returns 0 without setting node_out, so a caller has to start with a null node and test it.
  if (literal == nullptr || (literal->type != CHAR_LITERAL && literal->type != HEX_LITERAL)) return 0;
  std::string name = literal_value(literal);
  // A local choice of delimiters, which leaves those of the run as they are.
  const delimiters d = literal->type == HEX_LITERAL ? kEbcdic : kAscii;
  while (!name.empty() && name.back() == d.blank) name.pop_back();
  if (name.empty()) {
    report(rpgmsg::kExternalNameBlank, span);
    return 1;
  }
  bool quoted = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == d.quote) quoted = !quoted;
    if (name[i] == d.slash && !quoted) {
      report(rpgmsg::kLibraryIgnored, span);
      // Only the first slash outside quotes splits: LIB/PGM becomes PGM, and any later slash stays
      // in the name.
      name = name.substr(i + 1);
      if (name.empty()) {
        report(rpgmsg::kExternalNameBlank, span);
        return 1;
      }
      break;
    }
  }
  external_name_node* node = list.find_or_add(name);
  if (add_reference && span != nullptr) append_xref_record(&node->references, span->statement, XREF_PLAIN);
  if (node_out != nullptr) *node_out = node;
  return 0;
}

std::vector<std::pair<std::string, std::uint32_t>>& bound_call_list() {
  return current_run().part<std::vector<std::pair<std::string, std::uint32_t>>>();
}

// The list is temporary and frees its node on return, so the name is copied into the run's list.
// An entry that is not a literal gives true but adds nothing.
bool note_bound_call(dict_entry* literal, const source_position& at) {
  external_name_list names;
  external_name_node* node = nullptr;
  if (intern_external_name(literal, &at, false, names, &node) != 0) return false;
  if (node != nullptr) bound_call_list().emplace_back(node->name, at.statement);
  return true;
}

bool external_names_equal(const dict_entry* name1, const dict_entry* class1, const dict_entry* name2,
                          const dict_entry* class2, const char* text) {
  const std::string n1 = side_value(name1, text);
  const std::string n2 = side_value(name2, nullptr);
  const std::string c1 = class1 != nullptr ? literal_value(class1) : std::string();
  const std::string c2 = class2 != nullptr ? literal_value(class2) : std::string();
  // The 6 counts "Java_" and the second "_": method bar of class Foo has 3 + 3 + 6 = 12
  // characters, the length of Java_Foo_bar.
  const std::size_t length1 = n1.size() + (class1 != nullptr ? c1.size() + 6 : 0);
  const std::size_t length2 = n2.size() + (class2 != nullptr ? c2.size() + 6 : 0);
  if (length1 != length2) return false;
  // Compared part by part, since class A_B with method C and class A with method B_C would both
  // join to Java_A_B_C.
  if (class1 != nullptr && class2 != nullptr) return n1 == n2 && c1 == c2;
  if (class1 != nullptr) return n2 == "Java_" + c1 + "_" + n1;
  if (class2 != nullptr) return n1 == "Java_" + c2 + "_" + n2;
  return n1 == n2;
}

bool external_name_equals_text(const char* text, const dict_entry* name, const dict_entry* class_literal) {
  return external_names_equal(nullptr, nullptr, name, class_literal, text);
}

bool external_names_equal_entries(const dict_entry* name1, const dict_entry* class1, const dict_entry* name2,
                                  const dict_entry* class2) {
  return external_names_equal(name1, class1, name2, class2, nullptr);
}

// Classes are matched on the literal as written, quotes included. A new group keeps the pointer to
// the entry, which must outlive it.
external_group* find_external_group(const dict_entry* class_literal, bool create) {
  if (!is_char_literal(class_literal)) return nullptr;
  const std::string_view text(class_literal->name, class_literal->namelen);
  for (external_group* g = groups().first; g != nullptr; g = g->next) {
    if (std::string_view(g->class_literal->name, g->class_literal->namelen) == text) return g;
  }
  if (!create) return nullptr;
  auto* g = new external_group{nullptr, class_literal, nullptr};
  if (groups().last != nullptr) groups().last->next = g;
  else groups().first = g;
  groups().last = g;
  return g;
}

namespace {

// Stops at the first longer name, which is right only while add_group_method keeps the methods in
// order of length.
method_node* find_method_named(external_group* group, const std::string& value) {
  for (method_node* m = group->methods; m != nullptr && m->name.size() <= value.size(); m = m->next) {
    if (m->name == value) return m;
  }
  return nullptr;
}

}  // namespace

method_node* find_group_method(external_group* group, const dict_entry* method_literal) {
  if (group == nullptr || !is_char_literal(method_literal)) return nullptr;
  return find_method_named(group, literal_value(method_literal));
}

method_node* add_group_method(external_group* group, const dict_entry* method_literal) {
  if (group == nullptr || !is_char_literal(method_literal)) return nullptr;
  return add_group_method(group, literal_value(method_literal));
}

// Adding a name that is already there returns the existing node, so a group holds each method name
// once.
method_node* add_group_method(external_group* group, const std::string& value) {
  if (group == nullptr) return nullptr;
  if (method_node* found = find_method_named(group, value)) return found;
  method_node** link = &group->methods;
  while (*link != nullptr && (*link)->name.size() <= value.size()) link = &(*link)->next;
  auto* node = new method_node{value, *link, false, nullptr};
  *link = node;
  return node;
}

external_group* external_groups() { return groups().first; }

void reset_external_groups() {
  free_groups(groups());
  current_delimiters() = kAscii;
}

}  // namespace rpgcheck
