// The built-in function table and the services the built-in checks share.
#include <gtest/gtest.h>

#include "rpg/rpgcheck/builtin/builtins.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace builtins_test {
namespace {

using namespace rpgcheck;

// Looks up rows by name in any case and again by number. Both ways must lead to one and the same
// row, so a change to the table has to keep its names and its numbers in step.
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
    // The name goes in with an explicit length, so the lookup must honour that length.
    const builtin_entry* row = find_builtin(c.name, std::char_traits<char>::length(c.name));
    // A fatal check, because the next lines read through row. A missing name therefore ends the
    // whole test, and the cases after it are not tried.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->number, c.number);
    EXPECT_EQ(row->min_args, c.min);
    EXPECT_EQ(row->max_args, c.max);
    // Compares addresses, not contents: the lookup by number must return the very row found by
    // name.
    EXPECT_EQ(builtin_by_number(c.number), row);
  }
  // "%SUBS" is a beginning of %SUBST and "%SUBSTR" runs one letter past it, so a match has to
  // cover the whole name. "SUBST" shows that the percent sign is part of the name.
  for (const char* unknown : {"%SUBS", "%", "SUBST", "%SUBSTR"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(find_builtin(unknown, std::char_traits<char>::length(unknown)), nullptr);
  }
  EXPECT_EQ(builtin_by_number(70), nullptr);
}

// A statement number carries its source in the millions. 2000123 splits into source 2 and number
// 123, shown as "+ 000123" with six digits, while 42 has source 0 and is shown with eight digits
// and no plus sign.
TEST(BuiltinServices, StatementTextsAndTypeComparison) {
  // Starts at a value that neither call returns, so the first check proves that the call wrote it.
  int source = -1;
  EXPECT_EQ(statement_text(2000123, &source), "+ 000123");
  EXPECT_EQ(source, 2);
  EXPECT_EQ(statement_text(42, &source), "00000042");
  EXPECT_EQ(source, 0);

  // Each case holds class, length, decimals and CCSID for both sides. The expected results read as
  // 0 for a match, 1 for length, 2 for type, 3 for decimals and 4 for CCSID.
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
  // In character form a graphic field of 5 matches a character field of 10, since a graphic
  // character takes two bytes. Without that form the same pair differs in type. A CCSID of 65535
  // on one side matches 13488, but 13488 against 1200 gives 4.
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

// Calls of the built-ins whose argument is a name are read whole by the
// scanner: their syntax messages come at the failing token, and a valid call
// is quiet wherever it stands in an expression.
namespace calls {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

lines program(std::initializer_list<std::string> statements) {
  lines out = {cols({{6, "D"}, {7, "Arr"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "DIM(5)"}}),
               cols({{6, "D"}, {7, "N"}, {24, "S"}, {38, "10"}, {40, "I"}, {42, "0"}}),
               cols({{7, "/FREE"}})};
  for (const std::string& s : statements) out.push_back(cols({{8, s}}));
  out.push_back(cols({{8, "*inlr = *on;"}}));
  out.push_back(cols({{7, "/END-FREE"}}));
  return out;
}

TEST(BuiltinCalls, NameArgumentCallsInExpressions) {
  // The call with *ALL passes a second argument, and the IF mixes built-ins with and without
  // argument lists, so a scanner that reads too far or stops too early would raise a message here.
  const auto run = verify_lines(program({
      "n = %elem(Arr) + %size(Arr) + %size(Arr : *ALL);",
      "if %error or %parms > 0 or %elem(Arr) = 5;",
      "n = %status;",
      "endif;",
  }));
  EXPECT_EQ(run.brief(), briefs{});
}

// Equal calls (in any case and spacing) are one entry named by the call's
// text; the other built-ins are entries named by the built-in, with its number.
TEST(BuiltinCalls, ScannedCallsShareOneEntry) {
  using namespace rpgcheck;
  // Messages, dictionary and run memory outlive a single test, so they are emptied first. An entry
  // left from an earlier run could otherwise be found in place of a new one.
  reset_message_state();
  reset_dictionary();
  release_run_memory();
  const std::string text = "%found(CUSTMAST) %FOUND( custmast ) %Subst %eof";
  init_line_scanner(text.c_str(), nullptr, 0, static_cast<int>(text.size()), kScanField);
  const scan_options options;
  std::vector<dict_entry*> entries;
  for (int i = 0; i < 4; ++i) {
    // Both checks are fatal, so the code after the loop can index four entries without testing the
    // size.
    verifier_token token;
    ASSERT_EQ(next_token(options, token), kTokenRead) << i;
    ASSERT_EQ(token.kind, kTokenOperand) << i;
    entries.push_back(token.entry);
  }
  // Same address, not just same text: the second call differs in case and has blanks inside its
  // parentheses, yet must find the first call's entry.
  EXPECT_EQ(entries[0], entries[1]);
  EXPECT_EQ(std::string(entries[0]->name, entries[0]->namelen), "%FOUND(CUSTMAST)");
  EXPECT_EQ(entry_code(entries[0]), 31);
  EXPECT_EQ(std::string(entries[2]->name, entries[2]->namelen), "%SUBST");
  EXPECT_EQ(entry_code(entries[2]), 5);
  EXPECT_EQ(std::string(entries[3]->name, entries[3]->namelen), "%EOF");
  EXPECT_EQ(entry_code(entries[3]), 28);
  EXPECT_EQ(pending_messages().count, 0u);
  reset_dictionary();
  release_run_memory();
}

// %THIS names the instance inside a Java method that is not STATIC.
TEST(BuiltinCalls, ThisInsideAJavaMethod) {
  const auto method = [](const std::string& static_word) {
    return lines{cols({{6, "D"}, {7, "Meth"}, {24, "PR"}, {44, "EXTPROC(*JAVA:'C':'m') " + static_word}}),
                 cols({{6, "P"}, {7, "Meth"}, {24, "B"}}),
                 cols({{6, "D"}, {7, "Meth"}, {24, "PI"}, {44, static_word}}),
                 cols({{7, "/FREE"}}),
                 cols({{8, "if %this = *null;"}}),
                 cols({{8, "endif;"}}),
                 cols({{7, "/END-FREE"}}),
                 cols({{6, "P"}, {7, "Meth"}, {24, "E"}})};
  };
  EXPECT_EQ(verify_lines(method("")).brief(), briefs{});
  EXPECT_EQ(verify_lines(method("STATIC")).brief(), briefs{"RNF0380@5:11"});
}

TEST(BuiltinCalls, SyntaxFaultsOfACall) {
  struct Case {
    const char* name;
    const char* statement;
    briefs expected;
  };
  // Columns count from the statement's start in 8: in "n = %elem;" the name fills 12 to 16, so the
  // missing list is told at 17, the semicolon. Too few arguments are told at the name itself, 12.
  // An argument beyond the maximum gives the same message as an unclosed list, because after Arr
  // only a closing parenthesis is accepted and the colon in 22 is not one.
  const Case cases[] = {
      {"no argument list where one is needed", "n = %elem;", {"RNF0311@4:17"}},
      {"list not closed", "n = %elem(Arr;", {"RNF0312@4:21"}},
      {"colon missing between arguments", "n = %size(Arr N);", {"RNF0313@4:22", "RNF5377@4:22"}},
      {"too few arguments", "n = %elem();", {"RNF0316@4:12"}},
      {"unknown built-in", "n = %elm(Arr);", {"RNF0604@4:12"}},
      {"%THIS outside a Java method", "n = %this;", {"RNF0380@4:12"}},
      {"more arguments than the built-in takes", "n = %elem(Arr : N);", {"RNF0312@4:22", "RNF5377@4:22"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(program({c.statement})).brief(), c.expected);
  }
}

}  // namespace calls

namespace calls {

// A call whose argument is a name is checked once the name is defined: at
// once when it is defined before the call, when its definition comes when
// defined later.
TEST(BuiltinCalls, ArgumentsAreCheckedWhenDefined) {
  const std::string file = cols({{6, "F"}, {7, "CUSTMAST"}, {17, "IF"}, {22, "F"}, {25, " 80"}, {36, "DISK"}});
  auto def = [](const std::string& name, const std::string& length, const std::string& type,
                const std::string& keywords) {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {39 - static_cast<int>(length.size()) + 1, length}, {40, type},
                 {42, type == "I" ? "0" : ""}, {44, keywords}});
  };
  struct Case {
    const char* name;
    lines source;
    briefs expected;
  };
  const Case cases[] = {
      {"%ELEM of an array defined later",
       {def("Count", "5", "I", "INZ(%ELEM(Later))"), def("Later", "3", "A", "DIM(7)")},
       {}},
      {"%ELEM of a scalar", {def("One", "3", "A", ""), def("Count", "5", "I", "INZ(%ELEM(One))")}, {"RNF0331@2:54"}},
      {"%ELEM of a scalar defined later", {def("Count", "5", "I", "INZ(%ELEM(Later))"), def("Later", "3", "A", "")},
       {"RNF0331@1:54"}},
      {"file built-ins of a file and of a field",
       {file, def("Flag", "1", "N", ""), cols({{7, "/FREE"}}),
        cols({{8, "if %eof(CUSTMAST) or %open(CUSTMAST) or %found(CUSTMAST);"}}), cols({{8, "endif;"}}),
        cols({{8, "if %eof(Flag) or %open(Flag) or %status(Flag) = 0;"}}), cols({{8, "endif;"}}),
        cols({{8, "*inlr = *on;"}}), cols({{7, "/END-FREE"}})},
       {"RNF0391@6:16", "RNF0392@6:31", "RNF0396@6:48"}},
      {"%ADDR of a based structure, and of a file",
       {file, cols({{6, "D"}, {7, "Rdq"}, {24, "DS"}, {44, "QUALIFIED BASED(pRdq)"}}),
        cols({{6, "D"}, {9, "Ofs"}, {38, "10"}, {40, "I"}, {42, "0"}}), cols({{6, "D"}, {7, "P"}, {24, "S"}, {40, "*"}}),
        cols({{7, "/FREE"}}), cols({{8, "P = %addr(Rdq) + Rdq.Ofs;"}}), cols({{8, "P = %addr(CUSTMAST);"}}),
        cols({{8, "*inlr = *on;"}}), cols({{7, "/END-FREE"}})},
       {"RNF0341@7:18"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

}  // namespace calls

}  // namespace builtins_test
