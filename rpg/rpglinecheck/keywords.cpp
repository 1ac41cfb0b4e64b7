// The keyword area parser: a state machine over the scanner's items that
// finds keywords and their parameters, reports the grammar faults with one
// message per fault and calls the statement's handlers.
#include "rpg/rpglinecheck/keywords.h"

#include <cstring>
#include <string>

#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"

namespace rlc {

namespace {

// Parser states.
enum : int {
  // The numbers begin at 2, so that a value above 1 in chosen_ is a state picked by report() and 0
  // leaves the choice to the caller.
  kExpectKeyword = 2,
  kOptionalParens = 3,
  kParenRequired = 4,
  kTypedParameter = 5,
  kListParameter = 6,
  kHandlerParameter = 7,
  kAfterParameter = 8,
  kColonRequired = 9,
  kCloseRequired = 10,
  kRecovery = 11,
  kRecheckName = 12,
};

// Token kinds of the parser.
enum : int { kEnd = 0, kValue = 1, kKeyword = 2, kDelimiter = 3 };

const handler_descriptor kNoHandler{nullptr};
// Stands for an unknown keyword: its parameters are read and passed over.
const line_keyword_rule kDummyRule{0, nullptr, 0, 32767, kHandlerParameters, 1, &kNoHandler};

// A token that failed in the scanner has kind kValue with scan_error set, so it is not taken for
// the end of the area. Code that wants a good token therefore tests scan_error as well as kind.
struct token {
  int kind = kEnd;
  bool scan_error = false;
  source_pos pos{};
  name_record* value = nullptr;  // kValue from the scanner
  int number = 0;                // kKeyword: keyword number; kDelimiter: 0 "(", 1 ")", 2 ":"
  bool raw = false;              // raw parameter text (styles 2 and 3)
};

// Each step of run() looks at one token in one state. A step may change the state and leave the
// token pending, so that the next state judges the same token again.
class keyword_parser {
public:
  keyword_parser(const line_keyword_table& table, const line_keyword_set& set, std::uint8_t* seen,
                 std::uint8_t* errors, source_pos* last)
      : table_(table), set_(set), seen_(seen), errors_(errors), last_(last) {}

  // The scan starts at the zero-based offset area_start, while the scanner is given the one-based
  // column: for area_start 10 it gets the address of image byte 10 and column 11.
  void run() {
    start_scan(state.line_image + table_.area_start, static_cast<int>(table_.area_start) + 1,
               static_cast<int>(table_.area_length), kScanContinued);
    last_line_ = state.walk_line;
    last_index_ = state.walk_index;
    // Steps that keep their token do not move the scan forward, so the loop is bounded by a count.
    // Reaching the bound leaves without finish().
    for (int guard = 0; guard < 100000; ++guard) {
      if (!pending_) {
        fetch();
        pending_ = true;
        // Keeps the line of the last token before the end, because finish() places its message
        // there. A raw token counts even when it met the end.
        if (t_.kind != kEnd || t_.raw) {
          last_line_ = t_.pos.line;
          last_index_ = t_.pos.index;
        }
      }
      if (!t_.scan_error && t_.kind == kEnd) {
        finish();
        return;
      }
      // Both are answers of report() for the current step; one left over from an earlier step
      // would send after_parameter() to the wrong state.
      chosen_ = 0;
      keep_ = false;
      act();
    }
  }

private:
  // ------------------------------------------------------------ tokens

  void fetch() {
    // The state decides how the next characters are read, so a token must be consumed before the
    // state in which its successor is to be read. A kept token is not read again: its first
    // reading stands.
    t_ = token{};
    if (state_ == kListParameter || state_ == kHandlerParameter) {
      // Raw text: with at most one parameter up to ")", so that it may hold
      // blanks and colons; else up to the next blank or punctuation.
      const char* stops = rule_->maximum == 1 ? ")" : "";
      source_pos where{};
      t_.raw = true;
      // With no text found the token becomes kEnd, and run() then goes to finish() without calling
      // the parameter state.
      if (!skip_to(where, stops)) {
        t_.kind = kEnd;
        t_.pos = where;
        return;
      }
      t_.kind = kValue;
      t_.pos = where;
      return;
    }
    scan_switches sw;
    sw.builtin_calls = true;  // a built-in call is one parameter value
    if (state_ == kExpectKeyword || state_ == kOptionalParens || state_ == kCloseRequired || state_ == kRecovery) {
      // Keyword names are given to the scanner just in states where a keyword may follow. In a
      // parameter, a word spelled like a keyword stays an ordinary value.
      sw.keywords_given = true;
      sw.keyword_count = static_cast<int>(table_.name_count);
      sw.keywords = table_.names;
    } else if (state_ == kTypedParameter) {
      // The second scanner byte allows qualified names.
      sw.qualified = descriptor_typed().scan_second != 0;
    }
    scan_result r{};
    const int answer = next_scan_result(sw, r);
    t_.pos = r.pos;
    if (answer == 2) {
      t_.scan_error = true;
      t_.kind = kValue;
      return;
    }
    switch (r.cls) {
      case kScanEnd: t_.kind = kEnd; break;
      case kScanKeyword:
        t_.kind = kKeyword;
        t_.number = r.index;
        break;
      case kScanPunctuation:
        if (r.code == kComma) {
          t_.kind = kValue;  // a comma is no delimiter of a keyword area
          t_.scan_error = true;
        } else {
          t_.kind = kDelimiter;
          t_.number = r.code;
        }
        break;
      case kScanOperator:
        t_.kind = kValue;
        t_.scan_error = true;
        break;
      default:
        t_.kind = kValue;
        t_.value = r.token;
        break;
    }
  }

  // The kind must be tested too: number is 0 by default, which is also the code of "(".
  bool is_delimiter(int code) const { return t_.kind == kDelimiter && t_.number == code && !t_.scan_error; }
  // True for a parameter with nothing in it, as in "()". The delimiter behind it is still unread.
  bool empty_text() const { return t_.raw && t_.pos.length == 0; }
  void consume() { pending_ = false; }

  // The three descriptor functions cast an untyped pointer, so each may be called only when the
  // rule's style is its own. parameter_state() ensures this by deriving the state from the style.
  const typed_descriptor& descriptor_typed() const {
    return static_cast<const typed_descriptor*>(rule_->descriptors)[descriptor_];
  }
  const list_descriptor& descriptor_list() const {
    return static_cast<const list_descriptor*>(rule_->descriptors)[descriptor_];
  }
  const handler_descriptor& descriptor_handler() const {
    return static_cast<const handler_descriptor*>(rule_->descriptors)[descriptor_];
  }

  // ------------------------------------------------------------ reports

  void record(std::uint32_t message, const source_pos& at, std::uint32_t count, const char* const* values) {
    record_message(static_cast<std::uint16_t>(message), at.start, at.length, at.line, at.index, count, values);
  }

  // Reports a fault of the current token and chooses how the parser
  // recovers (chosen_: 0 the caller's state, else 2, 11 or 12).
  void report(std::uint32_t message, std::uint32_t count = 0, const char* const* values = nullptr,
              const source_pos* place = nullptr) {
    // The place is fixed before the message may be replaced below. Missing parentheses are shown
    // at the keyword, not at the token found in their stead.
    source_pos at = place ? *place : message == linemsg::kKeywordNeedsParens ? keyword_pos_ : t_.pos;
    if (state_ == kRecovery) {
      message = linemsg::kKeywordRecovery;
      count = 0;
      chosen_ = kRecovery;
    } else if (t_.kind == kEnd || empty_text()) {
      chosen_ = 0;
    } else if (is_delimiter(kRightParen)) {
      // A ")" where a parameter was due keeps its message and leads to recovery. In other cases
      // the message becomes the one for an unexpected parenthesis, and the parser expects a
      // keyword again since the ")" closes what went before.
      if (!((message == linemsg::kKeywordParamEmpty || message == linemsg::kKeywordParamMissing) && !default_)) {
        message = linemsg::kKeywordParenUnexpected;
        count = 0;
        chosen_ = kExpectKeyword;
      } else {
        chosen_ = kRecovery;
      }
    } else if (is_delimiter(kColon) &&
               (message == linemsg::kKeywordParamEmpty || message == linemsg::kKeywordParamMissing)) {
      // The colon is kept as separator for the next parameter. In "(:5)" with a minimum of 2, the
      // first parameter is reported missing, the colon is then taken in kColonRequired, and 5 is
      // read as the second.
      keep_ = true;
      chosen_ = 0;
    } else if (t_.kind == kValue && t_.value && t_.value->kind == 3 && message == linemsg::kKeywordNameExpected) {
      keep_ = true;
      chosen_ = kRecheckName;
    } else {
      chosen_ = kRecovery;
    }
    record(message, at, count, values);
    // Consuming here guarantees progress after a fault. An empty raw text is consumed too, so that
    // the next fetch reads the delimiter behind it.
    if (!keep_) consume();
  }

  // params_ counts the parameters already finished, so the current one has the number params_ + 1:
  // the first is reported as 1.
  void report_with_parameter(std::uint32_t message, const source_pos* at = nullptr) {
    char number[12];
    int_to_text(number, params_ + 1);
    const char* values[] = {number, name_.c_str()};
    report(message, 2, values, at);
  }

  // Must run before after_parameter() raises params_. With a minimum of 1, a fault in the first
  // parameter (params_ 0) marks the keyword, one in the second (params_ 1) does not. The dummy
  // rule is left out because its keyword number 0 would mark a real entry.
  void mark_error_below_minimum() {
    if (params_ < rule_->minimum && rule_ != &kDummyRule) errors_[rule_->keyword] = 1;
  }

  // ------------------------------------------------------------ states

  const line_keyword_rule* find_rule(int keyword) const {
    // Null means that the table knows the keyword but this set does not hold it; accept_keyword()
    // reports that.
    for (std::uint32_t i = 0; i < set_.count; ++i)
      if (static_cast<int>(set_.rules[i].keyword) == keyword) return &set_.rules[i];
    return nullptr;
  }

  int parameter_state() const {
    return rule_->style == kTypedParameters ? kTypedParameter
           : rule_->style == kListParameters ? kListParameter
                                             : kHandlerParameter;
  }

  // Keeps rule_ pointing at a usable rule after a fault, so that the parameter states need no null
  // test.
  void use_dummy() {
    rule_ = &kDummyRule;
    descriptor_ = 0;
    name_.clear();
  }

  void accept_keyword(int keyword) {
    // Set before any report, because report() replaces the message while state_ is kRecovery.
    state_ = kExpectKeyword;  // a keyword ends the recovery
    name_ = table_.names[keyword];
    const line_keyword_rule* rule = find_rule(keyword);
    if (!rule) {
      report(set_.not_allowed_message);
      use_dummy();
      // Overrides the recovery that report() may have chosen: the keyword's parentheses are still
      // read, under the dummy rule, and the next keyword is checked normally.
      next_ = kOptionalParens;
      return;
    }
    // A message number of 0 allows repetition; then last_ ends up with the position of the latest
    // occurrence. The flags come from the caller, so a keyword already marked at the call counts
    // as a repetition.
    if (seen_[keyword] && table_.duplicate_message) {
      report(table_.duplicate_message);
      use_dummy();
      next_ = kOptionalParens;
      return;
    }
    rule_ = rule;
    descriptor_ = 0;
    keyword_pos_ = t_.pos;
    last_[keyword] = t_.pos;
    seen_[keyword] = 1;
    if (rule->handler) rule->handler(keyword, t_.pos);
    consume();
    // A maximum of 0 takes no parentheses, a minimum of 1 demands them, and a minimum of 0 with a
    // maximum of 1 leaves them optional. A negative maximum means no upper limit.
    next_ = rule->maximum == 0 ? kExpectKeyword : rule->minimum > 0 ? kParenRequired : kOptionalParens;
  }

  void expect_keyword() {
    default_ = false;
    params_ = 0;
    if (!t_.scan_error && t_.kind == kKeyword) {
      accept_keyword(t_.number);
      return;
    }
    // A plain value may stand as the parameter of the default keyword, without name or
    // parentheses. default_keyword is an index into the set's rules, not a keyword number; a
    // negative one means there is none.
    if (!t_.scan_error && t_.kind == kValue && set_.default_keyword >= 0 && state_ != kRecovery) {
      rule_ = &set_.rules[set_.default_keyword];
      descriptor_ = 0;
      default_ = true;
      name_ = table_.names[rule_->keyword];
      keyword_pos_ = t_.pos;
      seen_[rule_->keyword] = 1;
      if (rule_->handler) rule_->handler(static_cast<int>(rule_->keyword), t_.pos);
      // The token is not consumed, since it is itself the parameter. It was read by the scanner,
      // so raw is false even in the list and handler states.
      next_ = parameter_state();
      return;
    }
    report(table_.unknown_message);
    use_dummy();
    // An unknown word still has its parameters passed over; in recovery
    // the parser stays there until a keyword is recognised.
    if (state_ == kRecovery)
      next_ = kRecovery;
    else if (chosen_ == kExpectKeyword || chosen_ == kRecheckName)
      next_ = chosen_;
    else
      next_ = kOptionalParens;
  }

  void after_parameter() {
    // A missing or wrong parameter is counted as well, so later ones keep their numbers.
    ++params_;
    // The last descriptor serves all further parameters: with two descriptors and four parameters
    // the indexes used are 0, 1, 1, 1.
    if (descriptor_ + 1 < rule_->descriptor_count) ++descriptor_;
    if (chosen_ > 1) {
      next_ = chosen_;
      return;
    }
    // Consuming twice does no harm, as it just clears a flag. With a minimum of 1 and a maximum of
    // 2, the first parameter then leads to kAfterParameter and the second to kCloseRequired.
    if (!keep_) consume();
    if (default_)
      next_ = kExpectKeyword;
    else if (params_ < rule_->minimum)
      next_ = kColonRequired;
    else if (rule_->maximum < 0 || params_ < static_cast<std::uint32_t>(rule_->maximum))
      next_ = kAfterParameter;
    else
      next_ = kCloseRequired;
  }

  void typed_parameter() {
    const typed_descriptor& d = descriptor_typed();
    if (!t_.scan_error && t_.kind == kValue) {
      if (d.handler) d.handler(static_cast<int>(rule_->keyword), static_cast<int>(params_), t_.value, t_.pos);
    } else if (is_delimiter(kColon) || is_delimiter(kRightParen)) {
      report_with_parameter(linemsg::kKeywordParamMissing);
      mark_error_below_minimum();
    } else {
      report(d.message);
      mark_error_below_minimum();
    }
    after_parameter();
  }

  void list_parameter() {
    const list_descriptor& d = descriptor_list();
    const int keyword = static_cast<int>(rule_->keyword);
    if (empty_text()) {
      // Empty text has no length to mark, so the message goes to the keyword's position, which
      // accept_keyword() stored.
      report_with_parameter(linemsg::kKeywordParamMissing, &last_[keyword]);
      mark_error_below_minimum();
    } else {
      std::string text(state.line_image + t_.pos.start, t_.pos.length);
      // The text blank-padded to the list's width is compared over that
      // width; columns beyond it are reported below.
      std::string padded = text;
      // Padding also keeps the comparison inside the string: with width 4, "NO" becomes "NO" and
      // two blanks. The values lie end to end in entries of exactly that width.
      if (padded.size() < d.width) padded.resize(d.width, ' ');
      int match = -1;
      for (std::uint32_t i = 0; i < d.count; ++i) {
        if (std::memcmp(padded.data(), d.values + i * d.width, d.width) == 0) {
          match = static_cast<int>(i);
          break;
        }
      }
      if (match < 0) {
        report(d.message);
        errors_[keyword] = 1;
      } else if (d.handler) {
        d.handler(keyword, static_cast<int>(params_), match, t_.pos);
      }
      // With width 4, a text of five characters at offset 10 whose first four match gives a
      // message at offset 14 with length 1. It goes through record(), so the parser does not enter
      // recovery, and the handler has already been called.
      if (!errors_[keyword] && text.size() > d.width) {
        const source_pos extra{t_.pos.line, t_.pos.index, static_cast<std::uint16_t>(t_.pos.start + d.width),
                               static_cast<std::uint16_t>(text.size() - d.width)};
        record(d.message, extra, 0, nullptr);
      }
    }
    after_parameter();
  }

  void handler_parameter() {
    if (empty_text()) {
      // The dummy rule has no keyword name to put into the message, so it uses the one without
      // values.
      if (rule_ == &kDummyRule)
        report(linemsg::kKeywordParamEmpty);
      else
        report_with_parameter(linemsg::kKeywordParamMissing);
      mark_error_below_minimum();
    } else if (const raw_parameter_handler h = descriptor_handler().handler) {
      h(static_cast<int>(rule_->keyword), static_cast<int>(params_), t_.pos);
    }
    after_parameter();
  }

  void act() {
    next_ = state_;
    switch (state_) {
      case kExpectKeyword:
      case kRecovery:
        expect_keyword();
        break;
      case kOptionalParens:
        // Leaves the token pending in both cases: a "(" is consumed in kParenRequired, anything
        // else is judged as a possible keyword.
        next_ = is_delimiter(kLeftParen) ? kParenRequired : kExpectKeyword;
        break;
      case kParenRequired:
        if (is_delimiter(kLeftParen)) {
          consume();
          next_ = parameter_state();
        } else {
          const char* values[] = {name_.c_str()};
          report(linemsg::kKeywordNeedsParens, 1, values);
          if (rule_ != &kDummyRule) errors_[rule_->keyword] = 1;
          next_ = chosen_ > 1 ? chosen_ : kRecovery;
        }
        break;
      case kTypedParameter: typed_parameter(); break;
      case kListParameter: list_parameter(); break;
      case kHandlerParameter: handler_parameter(); break;
      // Does not consume either; the chosen state tests the delimiter itself and reports if
      // neither ":" nor ")" is there.
      case kAfterParameter: next_ = is_delimiter(kColon) ? kColonRequired : kCloseRequired; break;
      case kColonRequired:
        if (!is_delimiter(kColon)) {
          report(linemsg::kColonExpected);
          next_ = chosen_ > 1 ? chosen_ : kRecovery;
        } else {
          consume();
          next_ = parameter_state();
        }
        break;
      case kCloseRequired:
        if (!is_delimiter(kRightParen)) {
          report(linemsg::kRightParenMissing);
          next_ = chosen_ > 1 ? chosen_ : kRecovery;
        } else {
          consume();
          next_ = kExpectKeyword;
        }
        break;
      // Reached when report() kept a name token. The name was read as an ordinary value, so it is
      // compared here with the whole table before being treated as unknown.
      case kRecheckName: {
        const char* text = t_.value ? t_.value->text : "";
        int found = -1;
        for (std::uint32_t i = 0; i < table_.name_count; ++i)
          if (std::strcmp(table_.names[i], text) == 0) found = static_cast<int>(i);
        if (found >= 0) {
          default_ = false;
          params_ = 0;
          accept_keyword(found);
        } else {
          report(table_.unknown_message);
          next_ = chosen_ > 1 ? chosen_ : kRecovery;
        }
        break;
      }
      default: next_ = kExpectKeyword; break;
    }
    // Set last, because report() and expect_keyword() still test the old state during the step,
    // while the next fetch() needs the new one.
    state_ = next_;
  }

  // In the first three states nothing is open, so the end is no fault. The others stand inside
  // parentheses or before a required "(".
  void finish() {
    switch (state_) {
      case kExpectKeyword:
      case kOptionalParens:
      case kRecovery: return;
      case kParenRequired: {
        const char* values[] = {name_.c_str()};
        record(linemsg::kKeywordNeedsParens, keyword_pos_, 1, values);
        if (rule_ != &kDummyRule) errors_[rule_->keyword] = 1;
        return;
      }
      default: {
        // Zero-based offset of the area's last column, marked with length 1: start 10 and length
        // 20 give 29.
        const int last_column = static_cast<int>(table_.area_start + table_.area_length) - 1;
        const source_pos at{last_line_, last_index_, static_cast<std::uint16_t>(last_column), 1};
        // When "(1" is cut off by the end, a minimum of 2 gives the message for too few
        // parameters, a minimum of 1 the one for the missing close.
        if (params_ < rule_->minimum) {
          record(linemsg::kKeywordTooFewAtEnd, at, 0, nullptr);
          if (rule_ != &kDummyRule) errors_[rule_->keyword] = 1;
        } else {
          record(linemsg::kKeywordUnclosedAtEnd, at, 0, nullptr);
        }
        return;
      }
    }
  }

  // Table and set are held by reference and the three arrays by pointer; they belong to the caller
  // and must outlive the parser.
  const line_keyword_table& table_;
  const line_keyword_set& set_;
  std::uint8_t* seen_;
  std::uint8_t* errors_;
  source_pos* last_;
  int state_ = kExpectKeyword;
  int next_ = kExpectKeyword;
  bool pending_ = false;
  token t_;
  source_pos keyword_pos_{};
  std::string name_;
  bool default_ = false;
  std::uint32_t params_ = 0;
  const line_keyword_rule* rule_ = &kDummyRule;
  std::uint32_t descriptor_ = 0;
  tele* last_line_ = nullptr;
  std::int32_t last_index_ = 0;
  int chosen_ = 0;
  bool keep_ = false;
};

}  // namespace

// The arrays are indexed by keyword number, so they need an entry for each name in the table. They
// are not cleared here: marks set before the call stay and take part in the check for repetition.
void check_keyword_area(const line_keyword_table& table, const line_keyword_set& set, std::uint8_t* seen,
                        std::uint8_t* errors, source_pos* last_positions) {
  keyword_parser(table, set, seen, errors, last_positions).run();
}

}  // namespace rlc
