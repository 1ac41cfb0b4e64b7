// Host object names and external names: checks and splits library/object
// names given in literals or names, keeps the external procedure and program
// names a source refers to, and tells when two external names (a plain name,
// or a Java class with a method) denote the same target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "platform/win/exports.h"

namespace rpgcheck {

constexpr int kObjectNameLength = 10;

// The value of a character literal (quotes removed, doubled apostrophes made
// single) or of a hexadecimal literal (its bytes); other entries give "".
PLAT_TEST_EXPORT std::string literal_value(const dict_entry* literal);

// One part of an object name over text[first..last]. The object part goes to
// out blank-padded to 10 characters, the library part (*LIBL when empty)
// upper-cased for the special values. 0 valid, 1 invalid; no messages
// without a span.
int check_name_part(std::string_view text, int first, int last, std::string& out, bool object_part,
                    const source_position* span, std::uint32_t too_long_message);

// Splits library/object; literal_kind selects the delimiters (13 ASCII
// character literal, 14 EBCDIC hexadecimal literal).
PLAT_TEST_EXPORT int split_qualified_name(std::string_view text, std::string& library, std::string& object,
                                          const source_position* span, int literal_kind, bool& special_object,
                                          std::uint32_t too_long_message);

// Checks the object name held by a character or hexadecimal literal; 0 for any other entry.
PLAT_TEST_EXPORT int split_literal_object_name(const dict_entry* literal, const source_position* span);

// The external procedure and program names a source refers to, shortest first.
struct external_name_node {
  std::string name;
  external_name_node* next = nullptr;
  xref_reference* references = nullptr;  // circular, the newest kept
};
class PLAT_TEST_EXPORT external_name_list {
public:
  external_name_list() = default;
  ~external_name_list();
  external_name_list(const external_name_list&) = delete;
  external_name_list& operator=(const external_name_list&) = delete;
  external_name_node* first() const { return first_; }
  external_name_node* find_or_add(const std::string& name);
  void clear();

private:
  external_name_node* first_ = nullptr;
};

// Enters the external name of a literal; 0 when it is in the list, 1 refused.
PLAT_TEST_EXPORT int intern_external_name(const dict_entry* literal, const source_position* span, bool add_reference,
                                          external_name_list& list, external_name_node** node = nullptr);

// The procedures CALLB and %PADDR name by a literal, each with its
// statement, in the order met.
std::vector<std::pair<std::string, std::uint32_t>>& bound_call_list();
// Tests the procedure name a literal gives and adds it to the bound calls;
// false when the name is refused (blank).
bool note_bound_call(dict_entry* literal, const source_position& at);

// True when the two sides denote the same external name. name2 is a literal;
// name1 a literal or, when null, the plain text; either class may be null.
bool external_names_equal(const dict_entry* name1, const dict_entry* class1, const dict_entry* name2,
                          const dict_entry* class2, const char* text);
PLAT_TEST_EXPORT bool external_name_equals_text(const char* text, const dict_entry* name,
                                                const dict_entry* class_literal);
PLAT_TEST_EXPORT bool external_names_equal_entries(const dict_entry* name1, const dict_entry* class1,
                                                   const dict_entry* name2, const dict_entry* class2);

// Java classes named by prototypes, each with the method names used with it.
struct method_node {
  std::string name;
  method_node* next = nullptr;
  bool left_out = false;
  xref_reference* references = nullptr;  // the calls, circular, the newest kept
};
struct external_group {
  external_group* next = nullptr;
  const dict_entry* class_literal = nullptr;
  method_node* methods = nullptr;
};
PLAT_TEST_EXPORT external_group* find_external_group(const dict_entry* class_literal, bool create);
PLAT_TEST_EXPORT method_node* find_group_method(external_group* group, const dict_entry* method_literal);
// Adds a method to a group (kept in ascending order of length); gives its node.
PLAT_TEST_EXPORT method_node* add_group_method(external_group* group, const dict_entry* method_literal);
// The same by the method's name ("<init>" for a constructor, which has no literal).
method_node* add_group_method(external_group* group, const std::string& method);
external_group* external_groups();
// Empties the groups for a new run.
PLAT_TEST_EXPORT void reset_external_groups();

}  // namespace rpgcheck
