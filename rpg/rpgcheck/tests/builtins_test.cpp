// The built-in function table and the services the built-in checks share.
#include <gtest/gtest.h>

#include "rpg/rpgcheck/builtins.h"

namespace {

using namespace rpgcheck;

TEST(BuiltinTable, NamesNumbersAndArgumentCounts) {
  struct Case {
    const char* name;
    int number, min, max;
  };
  const Case cases[] = {
      {"%SUBST", 5, 2, 3}, {"%subst", 5, 2, 3}, {"%Eof", 28, 0, 1}, {"%XLATE", 51, 3, 4},
      {"%TLOOKUPLT", 64, 2, 3}, {"%DATE", 65, 0, 2}, {"%YEARS", 59, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const builtin_entry* row = find_builtin(c.name, std::char_traits<char>::length(c.name));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->number, c.number);
    EXPECT_EQ(row->min_args, c.min);
    EXPECT_EQ(row->max_args, c.max);
    EXPECT_EQ(builtin_by_number(c.number), row);
  }
  for (const char* unknown : {"%SUBS", "%", "SUBST", "%SUBSTR"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(find_builtin(unknown, std::char_traits<char>::length(unknown)), nullptr);
  }
  EXPECT_EQ(builtin_by_number(70), nullptr);
}

TEST(BuiltinServices, StatementTextsAndTypeComparison) {
  int source = -1;
  EXPECT_EQ(statement_text(2000123, &source), "+ 000123");
  EXPECT_EQ(source, 2);
  EXPECT_EQ(statement_text(42, &source), "00000042");
  EXPECT_EQ(source, 0);

  struct Case {
    const char* name;
    int cls;
    unsigned len;
    int dec;
    int ccsid;
    int other_cls;
    unsigned other_len;
    int other_dec;
    int other_ccsid;
    bool char_form;
    int expected;
  };
  const Case cases[] = {
      {"graphic 5 against character 10 in character form", 3, 5, 0, 0, 2, 10, 0, 0, true, 0},
      {"graphic 5 against character 10 otherwise", 3, 5, 0, 0, 2, 10, 0, 0, false, 2},
      {"UCS-2 of two given CCSIDs", 9, 5, 0, 13488, 9, 5, 0, 1200, false, 4},
      {"UCS-2 with 65535 on one side", 9, 5, 0, 13488, 9, 5, 0, 65535, false, 0},
      {"numeric decimals differ", 1, 7, 2, 0, 1, 7, 0, 0, false, 3},
      {"numeric lengths differ", 1, 7, 2, 0, 1, 9, 2, 0, false, 1},
      {"date against character of its length", 5, 10, 0, 0, 2, 10, 0, 0, true, 0},
      {"date against time", 5, 10, 0, 0, 6, 8, 0, 0, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compare_type_attributes(c.cls, c.len, c.dec, c.ccsid, c.other_cls, c.other_len, c.other_dec,
                                      c.other_ccsid, c.char_form),
              c.expected);
  }
}

}  // namespace
