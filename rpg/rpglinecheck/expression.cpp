// The free-form expression grammar of extended factor 2 (EVAL, IF, DOW,
// CALLP, FOR, ON-ERROR and the others), with error recovery: after a fault
// the parser drops or keeps the token at hand, and a statement stops being
// checked at its tenth fault.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rpg/rpglinecheck/builtins.h"
#include "rpg/rpglinecheck/calcspec.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglang/statuscodes.h"

namespace rlc {

namespace {

constexpr int kGrammarMessageLimit = 10;
// The count starts at 1, so 99 open levels pass and the next one stops the statement.
constexpr int kNestingLimit = 100;
// Index lists and the %ADDR and %NULLIND lists are not counted as nesting;
// the parser's own depth over them is bounded all the same.
constexpr int kListDepthLimit = 500;

// Leaves the grammar: the rest of the statement is passed over.
struct grammar_stop {};

// One built-in call whose arguments are being read, with the number of arguments begun so far.
// Calls inside its arguments push frames of their own.
struct frame {
  name_record* token;
  int arguments;
};

// What the grammar expects where a fault is found.
enum expected_kind { kExpectEnd, kExpectOperand, kExpectPunct, kExpectOperator };

// A recursive-descent parser with one token of lookahead. It builds no tree: each rule consumes
// what it accepts and reports the rest. peek fetches a token, consume releases it, and report
// decides whether the faulty token stays for the next rule. An object serves one statement, since
// its counters are never reset.
class grammar {
public:
  // Only grammar_stop ends here, and the remaining lines of the statement are then passed over. A
  // check_abort goes on up to check_document.
  void run(int start_rule) {
    try {
      switch (start_rule) {
        case 0: assignment(); break;
        case 1: condition(); break;
        case 2: prototype_call(); break;
        case 3: return_value(); break;
        case 4: for_loop(); break;
        default: status_list(); break;
      }
    } catch (const grammar_stop&) {
      pass_over_statement();
    }
  }

private:
  // ------------------------------------------------------------ tokens
  scan_result cur_{};
  // Clear once the token is consumed, but cur_ keeps its contents. A reference returned by peek
  // thus stays readable after consume, until the next peek scans over it.
  bool pending_ = false;
  // Stays set after the first token, so that a message can still mark the last token read when
  // none is pending.
  bool have_cur_ = false;
  int nesting_ = 1;
  int list_depth_ = 0;
  int parens_ = 0;
  int errors_ = 0;
  std::vector<frame> frames_;

  // The token at hand; `operand_position`: an operand may begin here, so a
  // sign starts a number and "*" a special word.
  const scan_result& peek(bool operand_position = false) {
    // A pending token is returned as it was scanned, whatever operand_position says now. The first
    // peek after a consume must therefore pass the right flag, or a sign is read as an operator
    // where a number should begin.
    if (pending_) return cur_;
    scan_switches sw;
    sw.qualified = true;
    sw.expression = !operand_position;
    for (;;) {
      scan_result r;
      const int answer = next_scan_result(sw, r);
      if (answer != 0) {
        // Scan faults are recorded and skipped here, so the rules see only well-formed tokens.
        record(linemsg::kScanFault, r.pos);
        continue;
      }
      // Parentheses are counted while scanning. A ")" with none open is reported and dropped
      // before any rule sees it, so no rule can close a list that was never opened.
      if (r.cls == kScanPunctuation && r.code == kLeftParen) ++parens_;
      if (r.cls == kScanPunctuation && r.code == kRightParen) {
        if (parens_ == 0) {
          record(linemsg::kKeywordParenUnexpected, r.pos);
          continue;
        }
        --parens_;
      }
      cur_ = r;
      pending_ = true;
      have_cur_ = true;
      return cur_;
    }
  }
  void consume() { pending_ = false; }

  bool is_end(const scan_result& r) const { return r.cls == kScanEnd; }
  bool is_punct(const scan_result& r, int code) const { return r.cls == kScanPunctuation && r.code == code; }
  bool is_operator(const scan_result& r, int code) const { return r.cls == kScanOperator && r.code == code; }
  bool is_operand(const scan_result& r) const { return r.cls == kScanToken; }
  bool is_name(const scan_result& r) const { return is_operand(r) && r.token->kind == kTokenName; }
  bool is_builtin(const scan_result& r, int number) const {
    return is_operand(r) && r.token->kind == kTokenBuiltin && info(r.token).builtin == number;
  }

  // A message counted toward the limit but never stopping the check.
  void record(std::uint16_t number, const source_pos& where) {
    // Raises the count without throwing; if this reaches the limit, the next report is the one
    // that stops the statement.
    ++errors_;
    record_message(number, where.start, where.length ? where.length : 1, where.line, where.index, 0, nullptr);
  }

  // The codes are those of report. A token is kept where a later rule can still use it, as with an
  // operand that follows a missing colon, and dropped where reading it again would repeat the
  // fault.
  int recovery_of(std::uint16_t number) const {
    switch (number) {
      case linemsg::kColonExpected: return 5;
      case linemsg::kTooFewArguments: case linemsg::kAddrArgument: case linemsg::kNullindArgument:
      case linemsg::kStrTargetArguments: case linemsg::kSubstTarget: case linemsg::kNullindArrayIndex: case linemsg::kResultDateWord: case linemsg::kMoreDimensions:
      case linemsg::kDateWordTarget: return 2;
      case linemsg::kTooManyArguments: case linemsg::kTooManyIndexes: case linemsg::kIndexRange: case linemsg::kStatusCodeInvalid: return 3;
      case linemsg::kScanFault: case linemsg::kTargetExpected: return 4;
      case linemsg::kNestingTooDeep: case linemsg::kEmptyFactor: case linemsg::kValueMissing: case linemsg::kForSyntax: return 1;
      // A ")" is kept so that the enclosing list can still close with it.
      case linemsg::kOperandExpected: return have_cur_ && is_punct(cur_, kRightParen) ? 5 : 2;
      default: return have_cur_ && is_operand(cur_) ? 5 : 3;
    }
  }

  // Records a grammar message at the token at hand and recovers: 1 stops
  // the check, 2-4 drop the token, 5 keeps it.
  void report(std::uint16_t number, int recovery = -1, const char* value = nullptr) {
    // Makes sure there is a token whose position the message can mark.
    if (!have_cur_) peek();
    if (recovery < 0) recovery = recovery_of(number);
    ++errors_;
    // The tenth fault overrides any recovery. Its message is still recorded, because the throw
    // comes after record_message.
    if (errors_ >= kGrammarMessageLimit) recovery = 1;
    const char* values[1] = {value};
    record_message(number, cur_.pos.start, cur_.pos.length ? cur_.pos.length : 1, cur_.pos.line, cur_.pos.index,
                   value ? 1 : 0, values);
    if (recovery == 1) throw grammar_stop{};
    if (recovery != 5) pending_ = false;
  }

  // Anything left over stops the statement at once, since no rule remains that could read it.
  void expect_end() {
    if (is_end(peek())) return;
    report(linemsg::kEndExpected, 1);
  }
  // When the mark is missing, the fault is reported and the caller goes on as if it had been
  // there. After a missing colon the token at hand is kept and becomes the start of the next
  // argument.
  void expect_punct(int code) {
    if (is_punct(peek(), code)) {
      consume();
      return;
    }
    switch (code) {
      case kLeftParen: report(linemsg::kLeftParenMissing); break;
      case kRightParen: report(linemsg::kRightParenMissing); break;
      case kColon: report(linemsg::kColonExpected); break;
      default: report(linemsg::kGrammarState, -1, "EXPR-2"); break;
    }
  }

  // ------------------------------------------------------------ actions
  void nest_in() {
    if (++nesting_ > kNestingLimit) report(linemsg::kNestingTooDeep);
  }
  void nest_out() { --nesting_; }
  void list_in() {
    if (++list_depth_ > kListDepthLimit) report(linemsg::kNestingTooDeep);
  }
  void list_out() { --list_depth_; }
  void push_frame(name_record* token) { frames_.push_back(frame{token, 0}); }
  frame* top_frame() { return frames_.empty() ? nullptr : &frames_.back(); }
  // Must run before the argument is parsed, while its first token is still at hand.
  void count_argument() {
    frame* f = top_frame();
    if (!f) return;
    const builtin_limits* l = builtin_arg_limits(info(f->token).builtin);
    // Reported at the argument, which is then read as usual.
    peek(true);
    if (l && f->arguments == l->maximum) report(linemsg::kTooManyArguments, 5);
    // Counting goes on past the maximum, so the equality test above fires once: with a maximum of
    // 3 the fourth argument is reported and a fifth is not.
    ++f->arguments;
  }
  // Pops the frame; `as_str_target`: %STR on the left of an assignment.
  void pop_frame(bool as_str_target) {
    if (frames_.empty()) return;
    // Copied, because pop_back destroys the element.
    const frame f = frames_.back();
    frames_.pop_back();
    const int number = info(f.token).builtin;
    const builtin_limits* l = builtin_arg_limits(number);
    if (l && f.arguments < l->minimum) report(linemsg::kTooFewArguments);
    else if (as_str_target && f.arguments == 1) report(linemsg::kStrTargetArguments);
    else if (number == bif::kDec && f.arguments == 2) report(linemsg::kDecDecimalsWithoutDigits);
  }
  // A name is accepted unchecked, as its value is not known here. A number must be unsigned by a
  // minus, without decimals, and in the list of status codes.
  void check_status_code(const scan_result& r) {
    name_record* t = r.token;
    bool valid = false;
    if (t->kind == kTokenName) {
      valid = true;
    } else if (t->kind == kTokenNumericLiteral) {
      const token_info& ti = info(t);
      valid = !ti.negative && !ti.decimals && !ti.is_float &&
              rpglang::names_listed_status_code(t->text, std::strlen(t->text));
    } else if (t->kind == kTokenSpecialWord) {
      const std::uint16_t code = info(t).code;
      valid = code == 0 || code == 100 || code == 101;
    }
    if (!valid) report(linemsg::kStatusCodeInvalid);
  }

  // ------------------------------------------------------------ rules
  void assignment() {
    // The target goes first and is not parsed as an expression, because there "=" would be taken
    // for a comparison.
    target();
    const scan_result& r = peek();
    // A compound assignment (+=, -=, *=, /=, **=) is taken as the verifier
    // takes it: its value is an expression.
    const bool compound = is_operator(r, kOpPlus) || is_operator(r, kOpMinus) || is_operator(r, kOpTimes) ||
                          is_operator(r, kOpDivide) || is_operator(r, kOpPower);
    if (compound) {
      // Copied because r refers to cur_, which the next peek overwrites with the token after the
      // sign.
      const source_pos sign = r.pos;
      consume();
      const scan_result& equal = peek();
      // The "=" has to touch the sign: a one-character sign at position 40 needs it at 41 on the
      // same line, so "+ =" is refused.
      if (!is_operator(equal, kOpEqual) || equal.pos.line != sign.line || equal.pos.start != sign.start + sign.length) {
        record(linemsg::kEqualExpected, sign);
        return;
      }
    }
    if (is_operator(peek(), kOpEqual)) {
      consume();
      // This peek asks for an operand, so a sign right after "=" can start a number.
      if (is_end(peek(true))) report(linemsg::kValueMissing);
      else expression();
      expect_end();
    } else if (!is_end(r)) {
      report(linemsg::kEqualExpected);
    }
  }

  void condition() {
    // An empty factor stops the statement, so expression is not reached with nothing to read.
    if (is_end(peek(true))) report(linemsg::kEmptyFactor);
    expression();
    expect_end();
  }

  void prototype_call() {
    const scan_result& r = peek(true);
    if (is_name(r)) {
      consume();
      name_suffix();
    } else if (is_end(r)) {
      report(linemsg::kEmptyFactor);
    } else {
      report(linemsg::kCallpName);
    }
    expect_end();
  }

  void return_value() {
    // The value is optional; an empty factor is valid here.
    if (is_end(peek(true))) return;
    expression();
    expect_end();
  }

  // The start value, the limit and the step are each optional, and limit and step may come in
  // either order: "I = 1 TO 10 BY 2" and "I = 1 BY 2 TO 10" both pass. A second limit or step is
  // left over and ends in kForSyntax.
  void for_loop() {
    // Just the bare name is taken. A parenthesis after it matches none of the steps below and is
    // reported as kForSyntax.
    if (is_name(peek(true))) consume();
    else report(linemsg::kOperandExpected);
    if (is_operator(peek(), kOpEqual)) {
      consume();
      expression();
    }
    auto limit = [&] { return is_operator(peek(), kOpTo) || is_operator(peek(), kOpDownto); };
    if (is_operator(peek(), kOpBy)) {
      consume();
      expression();
      if (limit()) {
        consume();
        expression();
      }
    } else if (limit()) {
      consume();
      expression();
      if (is_operator(peek(), kOpBy)) {
        consume();
        expression();
      }
    }
    if (!is_end(peek())) report(linemsg::kForSyntax);
  }

  void status_list() {
    if (is_end(peek(true))) return;
    status_code();
    for (;;) {
      const scan_result& r = peek();
      if (is_end(r)) return;
      if (is_punct(r, kColon)) {
        consume();
        status_code();
      } else if (is_operand(r)) {
        // The operand is kept and then read as the next code: "A : B C" gives one message, and C
        // is checked all the same.
        report(linemsg::kColonExpected);
        status_code();
      } else {
        // This recovery drops the token, which keeps the loop moving.
        report(linemsg::kScanFault);
      }
    }
  }

  // Drops tokens until an operand or the end is reached, with a message for each one dropped.
  void status_code() {
    for (;;) {
      const scan_result& r = peek(true);
      if (is_operand(r)) {
        consume();
        // Runs before the next peek, while r still shows the consumed operand.
        check_status_code(r);
        return;
      }
      if (is_end(r)) {
        report(linemsg::kOperandExpected);
        return;
      }
      report(linemsg::kScanFault);
    }
  }

  // Accepts a name with its optional list, or one of the built-ins %SUBST, %STR, %LEN, %OCCUR and
  // %NULLIND. Any other operand is a fault here even where an expression would take it.
  void target() {
    const scan_result& r = peek(true);
    if (is_name(r)) {
      consume();
      // The name is already consumed, so the report drops nothing and its suffix is read as usual.
      if (info(r.token).name_flags & kNameDateWord) report(linemsg::kDateWordTarget);
      name_suffix();
      return;
    }
    if (is_operand(r) && r.token->kind == kTokenBuiltin) {
      const int number = info(r.token).builtin;
      if (number == bif::kSubst) {
        consume();
        subst_target();
        return;
      }
      if (number == bif::kStr || number == bif::kLen || number == bif::kOccur) {
        consume();
        builtin_arguments(number == bif::kStr);
        return;
      }
      if (number == bif::kNullind) {
        consume();
        nullind_call();
        return;
      }
    }
    if (is_end(r)) report(linemsg::kEmptyFactor);
    else report(linemsg::kTargetExpected);
  }

  // The rules form a ladder from the loosest operator to the tightest: OR, AND, comparison, sum,
  // product, power, then a sign or NOT. "A + B * C = D AND E" thus reads B * C first and the AND
  // last. Each level returns with an unconsumed token that is not its own operator.
  void expression() {
    and_term();
    while (is_operator(peek(), kOpOr)) {
      consume();
      and_term();
    }
  }
  void and_term() {
    comparison();
    while (is_operator(peek(), kOpAnd)) {
      consume();
      comparison();
    }
  }
  void comparison() {
    sum();
    const scan_result& r = peek();
    // Relies on the comparison operators having adjacent codes from kOpEqual to kOpLess. Just one
    // is taken: in "A = B = C" the second "=" is left for the caller, where it is a fault.
    if (r.cls == kScanOperator && r.code >= kOpEqual && r.code <= kOpLess) {
      consume();
      sum();
    }
  }
  void sum() {
    product();
    while (is_operator(peek(), kOpPlus) || is_operator(peek(), kOpMinus)) {
      consume();
      product();
    }
  }
  void product() {
    power();
    while (is_operator(peek(), kOpTimes) || is_operator(peek(), kOpDivide)) {
      consume();
      power();
    }
  }
  void power() {
    unary();
    if (is_operator(peek(), kOpPower)) {
      consume();
      nest_in();
      // The recursion groups from the right, so "A ** B ** C" reads as A ** (B ** C). Each step
      // counts as nesting, which bounds the depth of a long chain.
      power();
      nest_out();
    }
  }
  void unary() {
    const scan_result& r = peek(true);
    // One prefix at most is taken; a second operator reaches primary, which reports and drops it.
    if (is_operator(r, kOpMinus) || is_operator(r, kOpPlus) || is_operator(r, kOpNot)) consume();
    primary();
  }

  static bool is_literal_kind(std::uint8_t k) {
    return k == kTokenCharLiteral || k == kTokenGraphicLiteral || k == kTokenNumericLiteral ||
           k == kTokenFigurative || k == kTokenSpecialWord || k == kTokenHexLiteral || k == kTokenDateLiteral ||
           k == kTokenTimeLiteral || k == kTokenTimestampLiteral || k == kTokenFormatWord || k == kTokenUcs2Literal;
  }
  // True for built-ins that are complete as a single token; primary then looks for no argument
  // list after them.
  static bool is_finished_builtin(name_record* t) {
    if (call_of(t)) return true;
    switch (info(t).builtin) {
      case 1: case 2: case 3: case 8: case 26: case 27: case 28: case 29: case 30: case 31: case 48: case 68:
        return true;
      default: return false;
    }
  }

  // Reads one operand. A token that cannot start one is reported and dropped, and the loop tries
  // the next. The end or a ")" returns after a single message: in "(A + )" the ")" is kept and
  // still closes the group.
  void primary() {
    for (;;) {
      const scan_result& r = peek(true);
      if (is_punct(r, kLeftParen)) {
        consume();
        nest_in();
        expression();
        expect_punct(kRightParen);
        nest_out();
        return;
      }
      if (is_name(r)) {
        consume();
        name_suffix();
        return;
      }
      if (is_operand(r) && is_literal_kind(r.token->kind)) {
        consume();
        return;
      }
      if (is_operand(r) && r.token->kind == kTokenBuiltin) {
        consume();
        if (is_finished_builtin(r.token)) return;
        const int number = info(r.token).builtin;
        if (number == bif::kAddr) addr_call();
        else if (number == bif::kNullind) nullind_call();
        else builtin_arguments(false);
        return;
      }
      if (is_end(r) || is_punct(r, kRightParen)) {
        report(linemsg::kOperandExpected);
        return;
      }
      report(linemsg::kOperandExpected);
    }
  }

  // An optional list in parentheses after a name: indexes or arguments.
  void name_suffix() {
    if (!is_punct(peek(), kLeftParen)) return;
    consume();
    // An empty pair of parentheses is accepted, with no index or argument required.
    if (is_punct(peek(true), kRightParen)) {
      consume();
      return;
    }
    list_in();
    for (;;) {
      const scan_result& r = peek(true);
      if (is_operand(r) && r.token->kind == kTokenSpecialWord &&
          (info(r.token).code == 17 || info(r.token).code == kWordLoneAsterisk)) {
        // Taken on its own and not through expression, so the next token has to be a colon or the
        // closing parenthesis.
        consume();
      } else {
        expression();
      }
      if (!is_punct(peek(), kColon)) break;
      consume();
    }
    expect_punct(kRightParen);
    list_out();
    qualified_tail();
  }

  // ".SUB" right after the ")" of an indexed qualified name
  // (Orders(i).Total) continues the name.
  void qualified_tail() {
    // A pending token means the ")" was missing and the scanner has already read past the place
    // where a period could stand. For the same reason nothing may peek between expect_punct and
    // this call.
    if (pending_ || !take_qualifier_after_index()) return;
    if (is_name(peek(true))) {
      consume();
      // The subfield can have its own index and a further subfield, as in A(I).B(J).C.
      name_suffix();
    } else {
      report(linemsg::kOperandExpected);
    }
  }

  // The arguments of a built-in function whose list the grammar parses.
  void builtin_arguments(bool as_str_target) {
    // The built-in has been consumed but is still in cur_; the next peek would overwrite it, so
    // the frame is pushed first.
    push_frame(cur_.token);
    if (is_punct(peek(), kLeftParen)) {
      consume();
      if (is_punct(peek(true), kRightParen)) {
        consume();
      } else {
        nest_in();
        argument_list();
        expect_punct(kRightParen);
        nest_out();
      }
    }
    // A call without a list gets here with no arguments counted, and is then judged against the
    // built-in's minimum.
    pop_frame(as_str_target);
  }
  void argument_list() {
    for (;;) {
      count_argument();
      expression();
      const scan_result& r = peek();
      if (is_punct(r, kColon)) {
        consume();
        continue;
      }
      if (is_operand(r)) {
        // The operand stays at hand and the loop counts it as a further argument, so "A B" is two
        // arguments and one message.
        report(linemsg::kColonExpected);
        continue;
      }
      return;
    }
  }

  // The arguments after the left parenthesis of a call whose first argument
  // is a name: anything else, or a name that `refused` picks out, gives
  // `message`; the arguments after it are expressions. Reads up to and with
  // the right parenthesis.
  template <typename Refused>
  void name_first_arguments(std::uint16_t message, Refused refused) {
    list_in();
    count_argument();
    const scan_result& r = peek(true);
    if (is_name(r)) {
      consume();
      // Reported after the name is consumed: the message marks the name, and its index and the
      // other arguments are still read.
      if (refused(r)) report(message);
      name_suffix();
    } else {
      report(message);
    }
    while (is_punct(peek(), kColon)) {
      consume();
      count_argument();
      expression();
    }
    expect_punct(kRightParen);
    list_out();
  }

  void addr_call() {
    push_frame(cur_.token);
    // The list is required here, whereas nullind_call accepts the built-in without one.
    expect_punct(kLeftParen);
    name_first_arguments(linemsg::kAddrArgument,
                         [](const scan_result& r) { return (info(r.token).name_flags & kNameDateWord) != 0; });
    pop_frame(false);
  }

  void nullind_call() {
    push_frame(cur_.token);
    if (is_punct(peek(), kLeftParen)) {
      consume();
      name_first_arguments(linemsg::kNullindArgument,
                           [](const scan_result& r) { return std::strncmp(r.token->text, "*IN", 3) == 0; });
    }
    pop_frame(false);
  }

  void subst_target() {
    push_frame(cur_.token);
    expect_punct(kLeftParen);
    const scan_result& r = peek(true);
    if (is_name(r)) {
      consume();
      name_suffix();
    } else {
      report(linemsg::kSubstTarget);
    }
    // Counts the name just read. The others are counted by argument_list, so "(A : 2 : 3)" gives
    // three.
    count_argument();
    expect_punct(kColon);
    // The name was read before this level is opened; only the position and length expressions
    // count as nested.
    nest_in();
    argument_list();
    nest_out();
    expect_punct(kRightParen);
    pop_frame(false);
  }
};

// The numbers must match the cases in grammar::run, where 5 is the default. An opcode with no rule
// gives -1, which the caller turns into an internal error message.
int start_rule_of(int opcode) {
  switch (opcode) {
    case op::kEval:
    case op::kEvalr: return 0;
    case op::kIf:
    case op::kElseif:
    case op::kDou:
    case op::kDow:
    case op::kWhen: return 1;
    case op::kCallp: return 2;
    case op::kReturn: return 3;
    case op::kFor: return 4;
    case op::kOnError: return 5;
    default: return -1;
  }
}

}  // namespace

void check_free_form_factor(int opcode, bool scanner_ready) {
  const int rule = start_rule_of(opcode);
  if (rule < 0) {
    const char* values[1] = {"SCFF-1"};
    record_message(linemsg::kInternalError, 35, 45, state.walk_line, state.walk_index, 1, values);
    return;
  }
  // Offset 35 is column 36, and 45 columns reach column 80. When scanner_ready is set, the scan
  // goes on from where the caller left it.
  if (!scanner_ready) start_scan(state.line_image + 35, 36, 45, kScanContinued);
  grammar g;
  g.run(rule);
}

}  // namespace rlc
