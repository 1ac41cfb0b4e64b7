// The dictionary: hashing, scopes, changes of kind, aliases, the sorted list,
// the merging of undefined local names and the cross-reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"

namespace dictionary_test {
namespace {

using namespace rpgcheck;

// Takes the length from the string and passes it along, so a name needs no terminating zero and an
// empty name has length 0. The tests use this call to create entries as well as to fetch existing
// ones.
dict_entry* lookup(const std::string& name, int type) {
  return lookup_symbol(name.data(), static_cast<std::uint16_t>(name.size()), type);
}
// Searches in the current scope and returns null when nothing matches, so a test can check for
// absence.
dict_entry* find(const std::string& name, int type) {
  return find_symbol(name.data(), static_cast<std::uint16_t>(name.size()), type);
}

class Dictionary : public ::testing::Test {
protected:
  // Dictionary state is shared by the whole process, so it is cleared both before and after each
  // test. Some tests end while a procedure is still the current scope.
  void SetUp() override {
    reset_dictionary();
    release_run_memory();
  }
  void TearDown() override {
    reset_dictionary();
    release_run_memory();
  }
  // Call this with no procedure open, because the prototype itself is looked up in the scope
  // current at that moment. The returned entry is what locals made afterwards carry in their scope
  // field.
  dict_entry* begin_procedure(const std::string& name) {
    dict_entry* proto = lookup(name, PROTOTYPE_NAME);
    proto->proto().info = static_cast<proc_info*>(verifier_alloc(sizeof(proc_info)));
    set_current_scope(proto);
    return proto;
  }
};

TEST_F(Dictionary, HashesEachLengthByItsRule) {
  // Builds the word low byte first, whatever the host's byte order. The top byte is made unsigned
  // before its shift, since 0xff << 24 does not fit a signed int.
  auto word = [](const char* s, int at) {
    const auto* b = reinterpret_cast<const unsigned char*>(s) + at;
    return static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  };
  // Negating in unsigned arithmetic keeps the most negative sum well defined: 0x80000000 gives
  // 2147483648 before the remainder is taken.
  auto chain = [](std::uint32_t sum) {
    const auto s = static_cast<std::int32_t>(sum);
    const std::uint32_t m = s < 0 ? 0u - static_cast<std::uint32_t>(s) : static_cast<std::uint32_t>(s);
    return m % kDictionaryChains;
  };
  const char* thirteen = "ABCDEFGHIJKLM";
  EXPECT_EQ(hash_name("A", 1), chain('A'));
  // Short names fill the low bytes of a single word: "AB" gives 65 + 66 * 256 = 16961.
  EXPECT_EQ(hash_name("AB", 2), chain('A' | 'B' << 8));
  EXPECT_EQ(hash_name("ABC", 3), chain('A' | 'B' << 8 | 'C' << 16));
  EXPECT_EQ(hash_name("ABCD", 4), chain(word("ABCD", 0)));
  // At 12 bytes the words start at 0 and 8, so EFGH does not affect the chain. At 13 a middle word
  // at 6 joins in and the last starts at 9, so J is counted twice while E and F are left out.
  EXPECT_EQ(hash_name("ABCDEFGHIJKL", 12), chain(word("ABCDEFGHIJKL", 0) + word("ABCDEFGHIJKL", 8)));
  EXPECT_EQ(hash_name(thirteen, 13), chain(word(thirteen, 0) + word(thirteen, 6) + word(thirteen, 9)));
  // A sum whose signed value is negative hashes by its absolute value.
  const char high[] = "\xff\xff\xff\xff";
  // Four 0xff bytes make the signed value -1, whose magnitude is 1.
  EXPECT_EQ(hash_name(high, 4), 1u % kDictionaryChains);
}

TEST_F(Dictionary, FindsOneEntryPerNameAndScope) {
  dict_entry* global = lookup("TOTAL", FIELD_NAME);
  EXPECT_EQ(lookup("TOTAL", FIELD_NAME), global);
  dict_entry* proc = begin_procedure("CALC");
  dict_entry* local = lookup("TOTAL", FIELD_NAME);
  EXPECT_NE(local, global);
  EXPECT_EQ(local->scope, proc);
  EXPECT_EQ(find("TOTAL", FIELD_NAME), local);
  // The entry found is a field although a literal type was asked for: here the type selects the
  // scope to search and does not filter by kind.
  EXPECT_EQ(find("TOTAL", CHAR_LITERAL), global) << "literal types look in the global scope";
  EXPECT_EQ(find_global_symbol("TOTAL", 5, FIELD_NAME), global);
  // Special words and indicators stay global inside a procedure; built-in
  // call texts are the procedure's.
  for (const char* name : {"UDATE", "PAGE", "*IN", "*IN01", "*INLR"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lookup(name, FIELD_NAME)->scope, nullptr);
  }
  EXPECT_EQ(lookup("%ELEM(ARR)", BUILTIN_CALL)->scope, proc);
  set_current_scope(nullptr);
  EXPECT_EQ(find("TOTAL", FIELD_NAME), global);
}

TEST_F(Dictionary, PlaceholderTakesItsKindAndKeepsItsReferences) {
  dict_entry* p = lookup("CUSTNO", PLACEHOLDER_NAME);
  p->ref_stmt = 12;
  p->ref_col = 35;
  p->flags |= REFERENCED | IN_ERROR;
  // Being static lets the lambda below count without a capture. The reset matters when the test is
  // repeated in one process, since a static keeps its value.
  static int runs = 0;
  runs = 0;
  queue_deferred_check([](dict_entry*, dict_entry*, source_position, source_position, std::int32_t,
                          std::int32_t) { ++runs; },
                       "test_check", p, nullptr, source_position{12, 35, 6}, nullptr, 0, 0);
  // Asking for a real kind converts the waiting placeholder. From here on the test uses the
  // returned pointer, as a change of kind may yield a different entry.
  dict_entry* f = lookup("CUSTNO", FIELD_NAME);
  EXPECT_EQ(f->type, FIELD_NAME);
  EXPECT_EQ(f->ref_stmt, 12u);
  EXPECT_EQ(f->ref_col, 35);
  EXPECT_EQ(f->flags, REFERENCED) << "other flags are cleared";
  EXPECT_EQ(find("CUSTNO", FIELD_NAME), f);
  run_deferred_checks(f);
  EXPECT_EQ(runs, 1) << "the waiting check moved with the name";
}

TEST_F(Dictionary, LargerMemberLeavesAnAliasAndKeepsTheLocalList) {
  dict_entry* proc = begin_procedure("P1");
  dict_entry* first = lookup("A", LABEL_NAME);
  dict_entry* old = lookup("B", LABEL_NAME);
  lookup("C", LABEL_NAME);
  old->ref_stmt = 7;
  // The change returns a new entry, so callers must go on with the result. A pointer kept from
  // before still reaches it through resolve_alias_entry.
  dict_entry* fresh = change_entry_kind(old, FIELD_NAME);
  ASSERT_NE(fresh, old);
  EXPECT_EQ(old->type, ALIAS_NAME);
  EXPECT_EQ(resolve_alias_entry(old), fresh);
  EXPECT_EQ(fresh->ref_stmt, 7u);
  EXPECT_EQ(find("B", FIELD_NAME), fresh);
  std::vector<std::string> locals;
  for (dict_entry* e = proc->proto().locals_first; e; e = e->scope_next) locals.push_back(e->name);
  EXPECT_EQ(locals, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(proc->proto().locals_first, first);
  // Compares pointers because the names alone cannot tell the new B from the old one.
  EXPECT_EQ(first->scope_next, fresh);
}

TEST_F(Dictionary, SortedListPutsUnnamedEntriesFirstThenNamesInByteOrder) {
  for (const char* name : {"ZETA", "ALPHA", "MID", "ALPH", "B"}) lookup(name, FIELD_NAME);
  lookup("", WORKING_ENTRY);
  // OLD becomes an alias plus a new field, yet the expected list holds the name once: the alias is
  // left out.
  dict_entry* old = lookup("OLD", LABEL_NAME);
  change_entry_kind(old, FIELD_NAME);
  std::vector<std::string> names;
  for (dict_entry* e = build_sorted_dictionary(); e; e = e->next) names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"", "ALPH", "ALPHA", "B", "MID", "OLD", "ZETA"}));
  // After the list is built, every lookup makes a new referenced entry.
  dict_entry* a = lookup("ALPHA", FIELD_NAME);
  dict_entry* b = lookup("ALPHA", FIELD_NAME);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->flags & REFERENCED);
  EXPECT_EQ(find("ALPHA", FIELD_NAME), nullptr);
}

TEST_F(Dictionary, UndefinedLocalNamesMergeIntoGlobalOnes) {
  dict_entry* global = lookup("RATE", FIELD_NAME);
  global->flags |= DEFINED;
  add_xref_reference(global, 3, XREF_DEFINE);
  lookup("LOOP", LABEL_NAME)->flags |= DEFINED;
  begin_procedure("P1");
  // This entry is never marked DEFINED, which makes it a candidate for merging when the procedure
  // closes.
  dict_entry* local = lookup("RATE", FIELD_NAME);
  add_xref_reference(local, 20, XREF_PLAIN);
  dict_entry* label = lookup("LOOP", LABEL_NAME);
  label->ref_stmt = 21;
  close_procedure_scope();
  EXPECT_EQ(get_current_scope(), nullptr);
  EXPECT_EQ(local->type, ALIAS_NAME);
  EXPECT_TRUE(local->flags2 & LOCAL_ALIAS);
  std::vector<std::uint32_t> statements;
  // The references form a ring and xref points at the newest, so next is the oldest. Starting
  // there gives 3 and then 20. The loop tests at the bottom because its start is also its end.
  xref_reference* r = global->xref->next;
  do {
    statements.push_back(r->statement);
    r = r->next;
  } while (r != global->xref->next);
  EXPECT_EQ(statements, (std::vector<std::uint32_t>{3, 20}));
  // A local name may not stand for a global label: it stays local.
  EXPECT_EQ(label->type, LABEL_NAME);
  std::vector<std::string> names;
  for (dict_entry* e = build_sorted_dictionary(); e; e = e->next) names.push_back(e->name);
  EXPECT_EQ(std::count(names.begin(), names.end(), "RATE"), 1);
}

TEST_F(Dictionary, CrossReferenceRules) {
  dict_entry* constant = lookup("MAX", CONSTANT_NAME);
  // A constant cannot be changed, so the reference is kept but its usage is recorded as plain.
  add_xref_reference(constant, 5, XREF_CHANGE);
  EXPECT_EQ(constant->xref->usage, XREF_PLAIN);
  for (int type : {CHAR_LITERAL, PLACEHOLDER_NAME, BUILTIN_CALL}) {
    // Adding the type number gives each pass its own name, so no pass meets an entry of another
    // kind.
    dict_entry* e = lookup("X" + std::to_string(type), type);
    add_xref_reference(e, 5, XREF_PLAIN);
    EXPECT_EQ(e->xref, nullptr) << type;
  }
  struct index_case {
    const char* literal;
    int indicator;  // -1: nothing recorded
  };
  // A literal index into the indicator array counts as a use of that indicator: "5" records
  // statement 9 under indicator 5. The values 0 and 100 name no indicator.
  for (const index_case c : {index_case{"5", 5}, index_case{"0", -1}, index_case{"100", -1}}) {
    SCOPED_TRACE(c.literal);
    dict_entry* index = lookup(c.literal, NUMERIC_LITERAL);
    // With the literal already defined, the reference is recorded at once instead of waiting.
    index->flags |= DEFINED;
    ind_arr_add_ref(index, 9, XREF_PLAIN);
    if (c.indicator >= 0) {
      // Stops the test on null, since the next line reads through the pointer.
      ASSERT_NE(indicator_xref(c.indicator), nullptr);
      EXPECT_EQ(indicator_xref(c.indicator)->statement, 9u);
    }
  }
  EXPECT_EQ(indicator_xref(0), nullptr);
  // An index defined later records the reference once its definition completes.
  dict_entry* later = lookup("7", NUMERIC_LITERAL);
  // The literal is not defined yet, so the reference waits as a deferred check and indicator 7
  // stays empty. It appears after the flag is set and the checks are run, still with statement 11.
  ind_arr_add_ref(later, 11, XREF_CHANGE);
  EXPECT_EQ(indicator_xref(7), nullptr);
  later->flags |= DEFINED;
  run_deferred_checks(later);
  ASSERT_NE(indicator_xref(7), nullptr);
  EXPECT_EQ(indicator_xref(7)->statement, 11u);
}

}  // namespace

}  // namespace dictionary_test
