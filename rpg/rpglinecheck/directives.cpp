// Compiler directives: the directive word in column 7 and its operands, and
// the embedded SQL delimiters.
#include <cstring>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// Operand tokens end before this 0-based offset (column 80 is the last).
constexpr int kOperandEnd = 80;

// One operand cut from the line image by next_token. The text is zero-terminated for strcmp, and
// pos.start keeps the 0-based offset, from which condition works out where the next operand was
// expected.
struct directive_token {
  char text[kLineColumns + 1];
  int length;
  source_pos pos;
};

// Checks operands for check_directive, which picks the method and the starting offset. quiet
// suppresses messages only: the answers are the same either way, so a caller can classify a line
// without reporting anything.
class directive_checker {
public:
  explicit directive_checker(int quiet) : quiet_(quiet) {}

  void message(std::uint16_t number, int start, int length) {
    if (!quiet_) record_line_message(number, start, length);
  }
  void message_at(std::uint16_t number, const directive_token& t) {
    if (!quiet_) record_message(number, t.pos.start, t.pos.length, t.pos.line, t.pos.index, 0, nullptr);
  }

  // Offsets are 0-based into the line image. Answers the offset after the
  // token, or 0 when there is none before column 81.
  int next_token(int offset, directive_token& t) {
    while (offset < kOperandEnd && state.line_image[offset] == ' ') ++offset;
    // On this exit t keeps its previous contents, so callers test the answer before looking at the
    // text. A token found always ends at offset 1 or later, so 0 is unambiguous.
    if (offset >= kOperandEnd) return 0;
    int end = offset;
    const char first = state.line_image[offset];
    // A parenthesis is a token by itself and also ends a word, so DEFINED(X) gives four tokens
    // with or without blanks between them.
    if (first == '(' || first == ')') {
      end = offset + 1;
    } else {
      while (end < kOperandEnd && state.line_image[end] != ' ' && state.line_image[end] != '(' &&
             state.line_image[end] != ')')
        ++end;
    }
    t.length = end - offset;
    std::memcpy(t.text, state.line_image + offset, t.length);
    t.text[t.length] = 0;
    t.pos = source_pos{state.walk_line, state.walk_index, static_cast<std::uint16_t>(offset),
                       static_cast<std::uint16_t>(t.length)};
    return end;
  }

  // Blank from the 0-based offset up to (not including) `end`.
  static bool blank_from(int offset, int end) {
    for (int i = offset; i < end; ++i)
      if (state.line_image[i] != ' ') return false;
    return true;
  }

  int eject() {
    if (blank_from(12, 49)) return 0;
    message(linemsg::kDirectiveTextAfter, 12, 37);
    return 1;
  }

  // The count is optional but must start in column 14 and have no gaps: "5  " gives 5 and three
  // blanks pass, while " 5 " is invalid because a digit follows a blank.
  int space() {
    int count = 0;
    bool digits = false, invalid = false, ended = false;
    for (int c = 14; c <= 16; ++c) {
      const char ch = image_col(c);
      if (ch == ' ') {
        ended = true;
      } else if (ended || ch < '0' || ch > '9') {
        invalid = true;
      } else {
        count = count * 10 + (ch - '0');
        digits = true;
      }
    }
    // The range is tested only when a digit was seen, otherwise a blank count would fail as 0.
    // Both 0 and 113 are refused.
    if (invalid || (digits && (count < 1 || count > 112))) {
      message(linemsg::kSpaceCountInvalid, 13, 3);
      return 1;
    }
    if (blank_from(16, 49)) return 0;
    message(linemsg::kDirectiveTextAfter, 16, 33);
    return 1;
  }

  // Unlike rest_to_80, this looks as far as kLineColumns, and text found there changes the answer
  // to 1.
  int blank_rest(int offset) {
    if (blank_from(offset, kLineColumns)) return 0;
    message(linemsg::kDirectiveTextAfter, offset, kLineColumns - offset);
    return 1;
  }

  // Blank after `offset` up to column 80; text there is reported, the
  // directive stays valid.
  void rest_to_80(int offset) {
    if (!blank_from(offset, kOperandEnd)) message(linemsg::kDirectiveTextAfter, offset, kOperandEnd - offset);
  }

  int define(int offset) {
    directive_token t;
    const int after = next_token(offset, t);
    if (!after) {
      message(linemsg::kConditionNameMissing, offset, 1);
      return kNotADirectiveFault;
    }
    // NOT is refused because condition reads that word as the negation, so a name spelled that way
    // could not be tested plainly.
    if (!is_directive_name(t.text, t.length) || !std::strcmp(t.text, "NOT") || t.text[0] == '*') {
      message_at(linemsg::kConditionNameInvalid, t);
      return kNotADirectiveFault;
    }
    rest_to_80(after);
    return 0;
  }

  // Accepts [NOT] DEFINED(name). expected follows the scan, so that a missing operand, which has
  // no token position, can still be reported where it should have stood.
  int condition(int offset) {
    int expected = offset, expected_length = 10;
    directive_token t;
    int after = next_token(offset, t);
    if (!after || !is_directive_name(t.text, t.length)) {
      if (!after)
        message(linemsg::kConditionExpected, expected, expected_length);
      else
        message_at(linemsg::kConditionExpected, t);
      return kNotADirectiveFault;
    }
    if (!std::strcmp(t.text, "NOT")) {
      // One blank is assumed after NOT: with NOT at offset 10, the next word is expected at 14.
      expected = t.pos.start + t.length + 1;
      after = next_token(after, t);
      if (!after || !is_directive_name(t.text, t.length)) {
        message(linemsg::kConditionExpected, expected, expected_length);
        return kNotADirectiveFault;
      }
    }
    if (std::strcmp(t.text, "DEFINED") != 0) {
      message(linemsg::kConditionExpected, expected, expected_length);
      return kNotADirectiveFault;
    }
    // The parenthesis may follow directly, so the expected place is the very next character:
    // DEFINED at offset 10 gives 17.
    expected = t.pos.start + t.length;
    expected_length = 1;
    after = next_token(after, t);
    if (!after) {
      message(linemsg::kConditionExpected, expected, expected_length);
      return kNotADirectiveFault;
    }
    if (!std::strcmp(t.text, "(")) {
      expected = t.pos.start + 1;
      after = next_token(after, t);
    } else {
      // The scan goes on with the current token taken as the name, so DEFINED X) gets this message
      // alone and still counts as a valid directive.
      message(linemsg::kLeftParenMissing, expected, expected_length);
    }
    if (!after || !std::strcmp(t.text, ")")) {
      message(linemsg::kDefinedNameMissing, expected, expected_length);
      return kNotADirectiveFault;
    }
    // define also refuses a leading asterisk; here that is left to is_directive_name.
    if (!is_directive_name(t.text, t.length) || !std::strcmp(t.text, "NOT")) {
      message_at(linemsg::kConditionNameInvalid, t);
      return kNotADirectiveFault;
    }
    expected = t.pos.start + t.length;
    after = next_token(after, t);
    // A missing right parenthesis is reported without invalidating the directive, since the name
    // is already known to be good. Text after it is then not examined.
    if (!after || std::strcmp(t.text, ")") != 0) {
      message(linemsg::kRightParenMissing, expected, 1);
      return 0;
    }
    rest_to_80(after);
    return 0;
  }

  // The answer of a directive with a fault in its operands: the message of a
  // line that is no directive.
  static constexpr int kNotADirectiveFault = linemsg::kNotADirective;

private:
  int quiet_;
};

// Blank-padded to 10 characters; the order is the entry number.
const char kDirectiveWords[14][11] = {"/COPY     ", "/TITLE    ", "/EJECT    ", "/SPACE    ", "/DEFINE   ",
                                      "/UNDEFINE ", "/IF       ", "/ELSEIF   ", "/ELSE     ", "/ENDIF    ",
                                      "/EOF      ", "/INCLUDE  ", "/FREE     ", "/END-FREE "};

}  // namespace

// Matches the word from column 7, then hands the operands to the checker. An answer of 0 or
// kDirectiveValid means accepted; text after /EJECT, /SPACE, /FREE or /END-FREE gives 1, and other
// operand faults give kNotADirectiveFault.
int check_directive(int quiet) {
  directive_checker check(quiet);
  // The comparison includes the blank that ends the word, so a longer or shorter word cannot
  // match. For /IF the blank is in column 10, giving 4 characters, "/IF ". With no blank through
  // column 16 all 10 are compared, and nothing matches because each entry ends in a blank.
  int compare = 10;
  for (int c = 8; c <= 16; ++c) {
    if (image_col(c) == ' ') {
      compare = c - 6;
      break;
    }
  }
  int entry = -1;
  for (int i = 0; i < 14; ++i) {
    if (std::memcmp(state.line_image + 6, kDirectiveWords[i], compare) == 0) {
      entry = i;
      break;
    }
  }
  switch (entry) {
    // Operands of /COPY, /TITLE and /INCLUDE are not examined here.
    case 0:
    case 1:
    case 11: return kDirectiveValid;
    case 2: return check.eject();
    case 3: return check.space();
    // Each starting offset is the one just past the blank after the word: /DEFINE fills offsets 6
    // to 12, so its operand scan starts at 14.
    case 4: return check.define(14);
    case 5: return check.define(16);
    case 6: return check.condition(10);
    case 7: return check.condition(14);
    case 8:
      if (directive_checker::blank_from(12, 80)) return 0;
      check.message(linemsg::kDirectiveTextAfter, 12, 68);
      return directive_checker::kNotADirectiveFault;
    case 9:
      if (directive_checker::blank_from(13, 80)) return 0;
      check.message(linemsg::kDirectiveTextAfter, 13, 67);
      return directive_checker::kNotADirectiveFault;
    case 10:
      if (directive_checker::blank_from(11, 80)) return 0;
      check.message(linemsg::kDirectiveTextAfter, 11, 69);
      return directive_checker::kNotADirectiveFault;
    case 12: return check.blank_rest(12);
    case 13: return check.blank_rest(15);
    default: break;
  }
  // The SQL delimiters are compared from column 6, so they need the C there, which the table
  // lookup ignores. The closing blank keeps longer words out.
  if (!std::memcmp(state.line_image + 5, "C/EXEC SQL ", 11)) return kExecSql;
  if (!std::memcmp(state.line_image + 5, "C/END-EXEC ", 11)) return kEndExec;
  check.message(linemsg::kNotADirective, 6, 74);
  return kNotDirective;
}

}  // namespace rlc
