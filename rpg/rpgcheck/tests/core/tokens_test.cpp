#include "rpg/rpgcheck/scan/tokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/scan/interp.h"
#include "rpg/rpgcheck/message/messages.h"

namespace rpgcheck {
namespace {

// A token written as its kind and what it holds: "name:PRICE", "num:-5",
// "char:'A'", "hex:X'F1'", "op6", "punct3", "end", "bad".
std::string describe(int result, const verifier_token& t) {
  if (result == kTokenBad) return "bad";
  switch (t.kind) {
    case kTokenEnd: return "end";
    case kTokenPunctuation: return "punct" + std::to_string(t.value);
    case kTokenOperator: return "op" + std::to_string(t.value);
    case kTokenKeyword: return "kw" + std::to_string(t.value);
    case kTokenOperand: {
      const std::string name(t.entry->name, t.entry->namelen);
      switch (t.entry->type) {
        case NUMERIC_LITERAL: return "num:" + name;
        case CHAR_LITERAL: return "char:" + name;
        case HEX_LITERAL: return "hex:" + name;
        case FIGURATIVE_NAME: return "special:" + name;
        case BUILTIN_CALL: return "bif:" + name;
        default: return "name:" + name;
      }
    }
    default: return "?";
  }
}

class Scanner : public ::testing::Test {
protected:
  void SetUp() override { reset_dictionary(); }
  void TearDown() override {
    reset_dictionary();
    release_run_memory();
  }

  std::vector<std::string> scan(const std::string& text, scan_options options = {}) {
    text_ = text;
    init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanField);
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) {
      verifier_token t;
      const int result = next_token(options, t);
      out.push_back(describe(result, t));
      if (result == kTokenRead && t.kind == kTokenEnd) break;
    }
    return out;
  }
  std::string text_;
};

TEST_F(Scanner, TokensOfFieldsAndExpressions) {
  scan_options expr;
  expr.expression_mode = 1;
  scan_options commas;
  commas.comma_separator = 1;
  struct Case {
    const char* text;
    scan_options options;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"A, B", {}, {"name:A", "punct3", "name:B", "end"}},
      {",5", {}, {"num:*", "end"}},
      {",5", commas, {"punct3", "num:5", "end"}},
      {"X'F1'", {}, {"hex:X'F1'", "end"}},
      {"X 'F1'", {}, {"name:X", "char:'F1'", "end"}},
      {"XY'A'", {}, {"name:XY", "char:'A'", "end"}},
      {"'IT''S'", {}, {"char:'IT''S'", "end"}},
      {"-5", {}, {"num:-5", "end"}},
      {"-5", expr, {"op1", "num:5", "end"}},
      {"A <> B", expr, {"name:A", "op6", "name:B", "end"}},
      {"A < > B", expr, {"name:A", "op10", "op8", "name:B", "end"}},
      {"A>=B<=C", expr, {"name:A", "op7", "name:B", "op9", "name:C", "end"}},
      {"NOT A", {}, {"op13", "name:A", "end"}},
      {"A AND B", {}, {"name:A", "name:AND", "name:B", "end"}},
      {"A AND B OR C", expr, {"name:A", "op11", "name:B", "op12", "name:C", "end"}},
      {"2 ** 3 * 4", expr, {"num:2", "op4", "num:3", "op2", "num:4", "end"}},
      {"*INLR", {}, {"operand:*", "end"}},
      {"%SUBST(A:1)", {}, {"bif:%SUBST", "punct0", "name:A", "punct2", "num:1", "punct1", "end"}},
      {"price(i)", {}, {"name:PRICE", "punct0", "name:I", "punct1", "end"}},
      {"A ? B", {}, {"name:A", "bad", "name:B", "end"}},
      {"1.5E-3", {}, {"num:1.5E-3", "end"}},
  };
  // "num:*" stands for any numeric literal and "operand:*" for any name or
  // literal: how a literal or special word is entered is the literal readers' business.
  auto same = [](const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (want[i] == "num:*" ? got[i].rfind("num:", 0) != 0
          : want[i] == "operand:*" ? got[i].find(':') == std::string::npos
                                   : got[i] != want[i]) {
        return false;
      }
    }
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> got = scan(c.text, c.options);
    EXPECT_TRUE(same(got, c.tokens)) << ::testing::PrintToString(got);
  }
}

TEST_F(Scanner, EndTokenRepeatsAtTheLastPosition) {
  text_ = "  CUSTNO    ";
  init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanField);
  verifier_token t;
  ASSERT_EQ(next_token({}, t), kTokenRead);
  EXPECT_EQ(t.kind, kTokenOperand);
  EXPECT_EQ(t.position, 2);
  EXPECT_EQ(t.length, 6);
  ASSERT_EQ(next_token({}, t), kTokenRead);
  EXPECT_EQ(t.kind, kTokenEnd);
  const std::uint16_t at = t.position;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(next_token({}, t), kTokenRead);
    EXPECT_EQ(t.kind, kTokenEnd);
    EXPECT_EQ(t.position, at);
  }
}

TEST_F(Scanner, PushedBackTokenComesFirstAndFreeFormCommentsEndTheText) {
  text_ = "A = B; // the rest";
  init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanFreeForm);
  verifier_token t;
  next_token({}, t);
  push_back_token(t, kTokenRead);
  verifier_token again;
  next_token({}, again);
  EXPECT_EQ(again.entry, t.entry);
  skip_rest_of_statement();
  ASSERT_EQ(next_token({}, t), kTokenRead);  // the ';' stays for the caller
  EXPECT_EQ(describe(kTokenRead, t), "punct4");
  ASSERT_EQ(next_token({}, t), kTokenRead);
  EXPECT_EQ(t.kind, kTokenEnd);
}

TEST_F(Scanner, RawNamesAndKeywordListsGiveTheirOwnKinds) {
  const char* const keywords[] = {"DIM", "LIKE", "INZ"};
  scan_options options;
  options.keyword_list = 1;
  options.keywords = keywords;
  options.keyword_count = 3;
  EXPECT_EQ(scan("inz like", options), (std::vector<std::string>{"kw2", "kw1", "end"}));
  char buffer[kMaxNameLength + 1];
  scan_options raw;
  raw.raw_names = 1;
  raw.name_buffer = buffer;
  text_ = std::string(5000, 'N');
  init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanField);
  verifier_token t;
  ASSERT_EQ(next_token(raw, t), kTokenRead);
  EXPECT_EQ(t.kind, kTokenRawName);
  EXPECT_EQ(std::strlen(buffer), kMaxNameLength);  // never past the buffer
}

// A name longer than 4,096 characters is cut to that length and reported
// once.
TEST_F(Scanner, OverlongNamesAreCutAndReportedOnce) {
  reset_message_state();
  set_listing_wanted(true);  // messages wait in the pending table
  const struct {
    std::size_t length;
    std::vector<std::uint32_t> messages;
  } cases[] = {{4096, {}}, {4097, {97}}, {6000, {97}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    clear_pending_messages();
    text_ = "  " + std::string(c.length, 'N');
    init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanField);
    verifier_token t;
    ASSERT_EQ(next_token({}, t), kTokenRead);
    ASSERT_EQ(t.kind, kTokenOperand);
    EXPECT_EQ(t.entry->namelen, kMaxNameLength);
    const pending_table& p = pending_messages();
    std::vector<std::uint32_t> got;
    for (unsigned i = 0; i < p.count; ++i) got.push_back(p.entries[i].message);
    EXPECT_EQ(got, c.messages);
  }
  set_listing_wanted(false);
  reset_message_state();
}

// ---- Interpreter ----------------------------------------------------------

struct Recorder {
  static inline std::vector<std::string> stream;
  static inline std::vector<std::string> errors;
  static inline int skipped = 0;
  static int operand(dict_entry* e, const verifier_token*) {
    if (e == nullptr) {
      stream.push_back("null");
    } else if (e->type == WORKING_ENTRY) {
      stream.push_back("[" + std::to_string(entry_code(e)) + "]");
    } else {
      stream.emplace_back(e->name, e->namelen);
    }
    return 0;
  }
  static int error(std::uint32_t message, int, const verifier_token& t, const expected_token* expected) {
    std::string text = std::to_string(message) + "@" + std::to_string(t.position);
    if (expected != nullptr) text += " want " + std::to_string(expected->kind) + "/" + std::to_string(expected->value);
    errors.push_back(text);
    return 0;
  }
  static void skip() { ++skipped; }
  static void clear() {
    stream.clear();
    errors.clear();
    skipped = 0;
  }
};

class Interpreter : public Scanner {
protected:
  void SetUp() override {
    Scanner::SetUp();
    make_marker_entries();
    Recorder::clear();
    routines_.operand = &Recorder::operand;
    routines_.error = &Recorder::error;
    routines_.skip_rest = &Recorder::skip;
  }
  std::vector<std::string> parse(const std::string& text, int program = kProgExpression, int stack_size = kParseCallStackSize) {
    text_ = text;
    init_line_scanner(text_.c_str(), nullptr, 0, static_cast<int>(text_.size()), kScanField);
    std::vector<parse_frame> stack(static_cast<std::size_t>(stack_size));
    run_parse_program(expression_programs(), program, stack.data(), stack_size, routines_);
    return Recorder::stream;
  }
  parse_routines routines_;
};

TEST_F(Interpreter, ExpressionsComeOutInPostfixWithTheirMarkers) {
  struct Case {
    const char* text;
    std::vector<std::string> stream;
  };
  const Case cases[] = {
      {"1 + 2 * 3", {"1", "2", "3", "[5]", "[3]"}},
      {"2 ** 3 ** 2", {"2", "3", "2", "[7]", "[7]"}},
      {"NOT A = B", {"A", "[32]", "[16]", "B", "[32]", "[8]"}},
      {"(A + B) * C", {"A", "[32]", "B", "[32]", "[3]", "C", "[32]", "[5]"}},
      {"A AND B OR C", {"A", "[32]", "[19]", "B", "[32]", "[20]", "[17]", "C", "[32]", "[18]"}},
      {"X(1:2)", {"X", "[22]", "[23]", "1", "[24]", "[23]", "2", "[24]", "[26]"}},
      {"F()", {"F", "[59]"}},
      {"-A", {"A", "[32]", "[14]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Recorder::clear();
    EXPECT_EQ(parse(c.text), c.stream);
    EXPECT_EQ(Recorder::errors, std::vector<std::string>{});
  }
}

TEST_F(Interpreter, MissingParenthesisIsReportedAndParsingGoesOn) {
  EXPECT_EQ(parse("(A + B"), (std::vector<std::string>{"A", "[32]", "B", "[32]", "[3]"}));
  ASSERT_EQ(Recorder::errors.size(), 1u);
  EXPECT_EQ(Recorder::errors[0].substr(0, 2), "0@");
  EXPECT_NE(Recorder::errors[0].find("want 3/1"), std::string::npos);
}

TEST_F(Interpreter, StatementPrograms) {
  // IF: the expression, then the statement's end marker.
  EXPECT_EQ(parse("A = 1", kProgCondition), (std::vector<std::string>{"A", "[32]", "1", "[8]", "[0]"}));
  Recorder::clear();
  EXPECT_EQ(parse("", kProgCondition), (std::vector<std::string>{"[0]"}));
  EXPECT_EQ(Recorder::errors, (std::vector<std::string>{"1735@0"}));
  Recorder::clear();
  // EVAL: target, value, the assignment markers.
  EXPECT_EQ(parse("T = A", kProgEval), (std::vector<std::string>{"[34]", "T", "[32]", "[35]", "A", "[32]", "[1]", "[0]"}));
}

TEST_F(Interpreter, CallsDeeperThanTheStackEndTheParseWithAnInternalError) {
  reset_message_state();
  set_listing_wanted(true);
  set_listed_line(0);
  parse("((((((((A))))))))", kProgExpression, 16);
  EXPECT_EQ(Recorder::skipped, 1);
  ASSERT_GE(pending_messages().count, 1u);
  EXPECT_EQ(pending_messages().entries[0].message, rpgmsg::kInternalError);
  ASSERT_NE(pending_messages().entries[0].values, nullptr);
  EXPECT_EQ(value_at(*pending_messages().entries[0].values, 0), "SPAR 2");
  set_listing_wanted(false);
  reset_message_state();
}

TEST_F(Interpreter, LinkingTwiceChangesNothingAndBlocksAreLinked) {
  parse_instruction* const* table = expression_programs();
  std::vector<std::vector<parse_instruction>> before;
  for (int p = 0; table[p] != nullptr; ++p) {
    std::vector<parse_instruction> code;
    for (int i = 0;; ++i) {
      code.push_back(table[p][i]);
      if ((table[p][i] & 0xFF) == kOpEnd) break;
    }
    before.push_back(code);
  }
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kParsePrograms));
  link_parse_programs(table);
  for (int p = 0; p < kParsePrograms; ++p) {
    for (std::size_t i = 0; i < before[static_cast<std::size_t>(p)].size(); ++i) {
      ASSERT_EQ(table[p][i], before[static_cast<std::size_t>(p)][i]) << p << ":" << i;
      const parse_instruction w = table[p][i];
      const int op = static_cast<int>(w & 0xFF);
      // Every jump lands inside its program.
      if (op == kOpBreakChoice || op == kOpExitLoop || op == kOpEndLoop || op == kOpWhen || op == kOpWhenEntry) {
        EXPECT_LT(w >> 24, before[static_cast<std::size_t>(p)].size()) << p << ":" << i;
        if (op != kOpEndLoop) { EXPECT_GT(w >> 24, static_cast<parse_instruction>(i)) << p << ":" << i; }
      }
    }
  }
}

TEST_F(Interpreter, InvalidInstructionIsAnInternalError) {
  reset_message_state();
  set_listing_wanted(true);
  parse_instruction bad[] = {40, kOpEnd};
  parse_instruction* table[] = {bad, nullptr};
  std::vector<parse_frame> stack(4);
  text_ = "A";
  init_line_scanner(text_.c_str(), nullptr, 0, 1, kScanField);
  testing::internal::CaptureStdout();
  run_parse_program(table, 0, stack.data(), 4, routines_);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *SPAR - Invalid parse instruction 40 at address 0:0\n");
  ASSERT_EQ(pending_messages().count, 1u);
  EXPECT_EQ(value_at(*pending_messages().entries[0].values, 0), "SPAR 1");
  set_listing_wanted(false);
  reset_message_state();
}

}  // namespace
}  // namespace rpgcheck
