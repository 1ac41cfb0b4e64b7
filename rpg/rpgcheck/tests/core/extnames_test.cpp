/*
 * Covers how names of external objects are taken out of literals, split, stored and compared. A
 * literal first becomes a dictionary entry, its value is then freed of quotes or hexadecimal form,
 * and the result is divided at the slash into library and object. Procedure names go on into a
 * list ordered by length, Java classes into groups that hold their methods. Failures show both as
 * a result of 1 and as a queued message, so the tests mostly look at the two together.
 */
#include "rpg/rpgcheck/scan/extnames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {
namespace {

class Names : public ::testing::Test {
protected:
  void SetUp() override {
    reset_dictionary();
    // The groups live outside the dictionary and need their own reset, or a class found by one
    // test would still be there for the next.
    reset_external_groups();
    reset_message_state();
    set_listing_wanted(true);
    set_listed_line(0);
  }
  void TearDown() override {
    set_listing_wanted(false);
    reset_message_state();
    reset_external_groups();
    reset_dictionary();
    release_run_memory();
  }
  // The text is passed as it stands in the source, quotes and any leading X included; taking them
  // off is the work of the functions under test.
  dict_entry* literal(const std::string& text, int kind = CHAR_LITERAL) {
    return lookup_symbol(text.c_str(), static_cast<std::uint16_t>(text.size()), kind);
  }
  std::vector<std::uint32_t> messages() const {
    std::vector<std::uint32_t> out;
    for (unsigned i = 0; i < pending_messages().count; ++i) out.push_back(pending_messages().entries[i].message);
    return out;
  }
  const source_position span_{4, 43, 12};
};

TEST_F(Names, QualifiedObjectNamesSplitIntoTheirParts) {
  struct Case {
    const char* text;
    int result;
    const char* library;
    const char* object;
    std::vector<std::uint32_t> messages;
  };
  // The object is padded with blanks to ten characters, the library is not. A message does not
  // imply failure: TOOLONGNAME is cut to its first ten characters and reported, yet the result
  // stays 0. A slash inside double quotes does not divide the name, and a name without a library
  // gets `*LIBL`.
  const Case cases[] = {
      {"MYLIB/MYPGM", 0, "MYLIB", "MYPGM     ", {}},
      {"MYPGM", 0, "*LIBL", "MYPGM     ", {}},
      {"/MYPGM", 0, "*LIBL", "MYPGM     ", {rpgmsg::kLibraryAssumed}},
      {"/", 1, "", "", {rpgmsg::kObjectNameMissing}},
      {"qtemp/WORK", 0, "QTEMP", "WORK      ", {}},
      {"*libl/WORK", 0, "*LIBL", "WORK      ", {}},
      {"*CURLIB/WORK", 1, "", "WORK      ", {rpgmsg::kNameNotValid}},
      {"LIB/TOOLONGNAME", 0, "LIB", "TOOLONGNAM", {rpgmsg::kNamePartTooLong}},
      {"LIB/*ALL", 1, "", "", {rpgmsg::kNameNotValid}},
      {"\"A/B\"", 0, "*LIBL", "\"A/B\"     ", {}},
      {"LIB/MY PGM", 1, "", "", {rpgmsg::kNameNotValid}},
      {"Grafmo", 0, "", "Grafmo    ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset_message_state();
    std::string library, object;
    bool special = false;
    EXPECT_EQ(split_qualified_name(c.text, library, object, &span_, CHAR_LITERAL, special, rpgmsg::kNamePartTooLong),
              c.result);
    EXPECT_EQ(library, c.library);
    EXPECT_EQ(object, c.object);
    EXPECT_EQ(messages(), c.messages);
    // Of these cases only `Grafmo` raises the flag, and it is also the one accepted name that
    // leaves the library empty.
    EXPECT_EQ(special, std::string(c.text) == "Grafmo");
  }
}

TEST_F(Names, LiteralValuesAndHexadecimalDelimiters) {
  // The outer quotes go away and the doubled quote inside stands for one.
  EXPECT_EQ(literal_value(literal("'IT''S'")), "IT'S");
  // A hexadecimal literal holds host bytes: its slash is 0x61.
  const dict_entry* hex = literal("X'D3C9C261D7C7D4'", HEX_LITERAL);
  EXPECT_EQ(literal_value(hex), "\xD3\xC9\xC2\x61\xD7\xC7\xD4");
  // The fourth of the seven bytes is the host slash; a split that looked only for the ASCII one
  // would find no library here.
  EXPECT_EQ(split_literal_object_name(hex, &span_), 0);
  EXPECT_EQ(split_literal_object_name(literal("'LIB/'"), &span_), 1);
  // Checked after both splits, so it also shows that the hexadecimal name queued nothing.
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{rpgmsg::kObjectNameMissing});
  // An entry that is not a literal is accepted with 0 as well.
  EXPECT_EQ(split_literal_object_name(literal("PGM", FIELD_NAME), &span_), 0);
}

// The library words of a hexadecimal literal are host characters too.
TEST_F(Names, LibraryWordsInHostCharacters) {
  struct Case {
    const char* what;
    std::string text;  // library, host slash, PGM
    int result;
    std::string library;
  };
  // Starts with the host slash, so putting a library in front of it gives a complete qualified
  // name.
  const std::string pgm = "\x61\xD7\xC7\xD4";
  // Known library words come back in ordinary capitals whatever their case, so callers can compare
  // them as text; any other library keeps its host bytes unchanged.
  const Case cases[] = {
      {"*LIBL", "\x5C\xD3\xC9\xC2\xD3" + pgm, 0, "*LIBL"},
      {"*libl", "\x5C\x93\x89\x82\x93" + pgm, 0, "*LIBL"},
      {"qtemp", "\x98\xA3\x85\x94\x97" + pgm, 0, "QTEMP"},
      {"*CURLIB", "\x5C\xC3\xE4\xD9\xD3\xC9\xC2" + pgm, 1, ""},
      {"MYLIB", "\xD4\xE8\xD3\xC9\xC2" + pgm, 0, "\xD4\xE8\xD3\xC9\xC2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_message_state();
    std::string library, object;
    bool special = false;
    EXPECT_EQ(split_qualified_name(c.text, library, object, &span_, HEX_LITERAL, special, rpgmsg::kNamePartTooLong),
              c.result);
    EXPECT_EQ(library, c.library);
    // A message must be queued exactly when the split fails.
    EXPECT_EQ(messages().empty(), c.result == 0);
  }
}

TEST_F(Names, ExternalNamesAreKeptOnceInOrderOfLength) {
  external_name_list list;
  EXPECT_EQ(intern_external_name(literal("'PROCNAME'"), &span_, true, list), 0);
  EXPECT_EQ(intern_external_name(literal("'ABC'"), &span_, true, list), 0);
  EXPECT_EQ(intern_external_name(literal("'PROCNAME'"), &span_, true, list), 0);
  // A library has no place in an external procedure name: it is dropped with a message, and FIVE5
  // is stored with result 0.
  EXPECT_EQ(intern_external_name(literal("'LIB/FIVE5'"), &span_, true, list), 0);
  std::vector<std::string> names;
  for (external_name_node* n = list.first(); n != nullptr; n = n->next) names.push_back(n->name);
  // Ordered by lengths 3, 5 and 8, not by arrival, and PROCNAME appears once although it was added
  // twice.
  EXPECT_EQ(names, (std::vector<std::string>{"ABC", "FIVE5", "PROCNAME"}));
  // Two references on the one node of PROCNAME: the circular list has two records.
  external_name_node* proc = list.first()->next->next;
  ASSERT_NE(proc->references, nullptr);
  EXPECT_EQ(proc->references->next->next, proc->references);
  EXPECT_EQ(messages(), std::vector<std::uint32_t>{rpgmsg::kLibraryIgnored});
  // A name of blanks only and one with nothing after the slash are both refused.
  EXPECT_EQ(intern_external_name(literal("'   '"), &span_, true, list), 1);
  EXPECT_EQ(intern_external_name(literal("'LIB/'"), &span_, true, list), 1);
}

TEST_F(Names, JavaMethodsMatchTheirNativeProcedureName) {
  const dict_entry* klass = literal("'MyClass'");
  const dict_entry* method = literal("'run'");
  // The native name is put together as `Java_`, class, underscore, method, and must match to its
  // end: the extra s below is enough to fail.
  EXPECT_TRUE(external_name_equals_text("Java_MyClass_run", method, klass));
  EXPECT_FALSE(external_name_equals_text("Java_MyClass_runs", method, klass));
  // Method and class on one side can equal a single native name on the other, which then has no
  // class.
  EXPECT_TRUE(external_names_equal_entries(method, klass, literal("'Java_MyClass_run'"), nullptr));
  EXPECT_TRUE(external_names_equal_entries(method, klass, method, klass));
  // Case counts here, so `CALC` and `calc` are different procedures.
  EXPECT_FALSE(external_names_equal_entries(literal("'CALC'"), nullptr, literal("'calc'"), nullptr));
  EXPECT_TRUE(external_names_equal_entries(literal("'CALC'"), nullptr, literal("'CALC'"), nullptr));
}

TEST_F(Names, JavaClassesFormOneGroupWithTheirMethods) {
  const dict_entry* klass = literal("'java.lang.String'");
  // The second argument asks for the group to be created when it is not found; without it an
  // unknown class gives null, as the List lookup below shows.
  external_group* g = find_external_group(klass, true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(find_external_group(literal("'java.lang.String'"), false), g);
  EXPECT_EQ(find_external_group(literal("'java.util.List'"), false), nullptr);
  // A hexadecimal literal cannot name a class, even when creation is asked for.
  EXPECT_EQ(find_external_group(literal("X'C1'", HEX_LITERAL), true), nullptr);
  add_group_method(g, literal("'length'"));
  add_group_method(g, literal("'trim'"));
  // New methods go to the front of the group, so the one added last comes first.
  EXPECT_EQ(g->methods->name, "trim");
  EXPECT_NE(find_group_method(g, literal("'length'")), nullptr);
  EXPECT_EQ(find_group_method(g, literal("'substring'")), nullptr);
}

}  // namespace
}  // namespace rpgcheck
