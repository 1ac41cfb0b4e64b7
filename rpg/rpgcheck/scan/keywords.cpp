/*
 * Runs a numbered state machine over a keyword area, holding one item of lookahead in area_parser
 * between steps. Each pass of parse_keyword_area reads an item if none is held and acts on the
 * state; a step either drops the item or keeps it for the next state to look at. Keywords are
 * recorded in the caller's seen, errors and spans arrays, and the descriptors' handlers are called
 * as the items arrive, before the rest of the area has been checked. After an error the parse
 * resumes in a state chosen from the offending item, so one mistake does not end the area.
 */
#include "rpg/rpgcheck/scan/keywords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

namespace rpgcheck {
namespace {

// Accepts any text, for the parameters of an unknown word.
const parameter_descriptor kAnyText{};
// With no minimum, no maximum and text parameters without a handler, a parenthesised list after an
// unknown word is read through and ignored.
const keyword_descriptor kUnknownWord{-1, nullptr, 0, -1, kParamText, 1, &kAnyText};

// The states are 2 a keyword, 3 an optional '(', 4 a required '(', 5, 6 and 7 a token, word or
// text parameter, 8 either ':' or ')', 9 a ':', 10 a ')', 11 a keyword after an error, and 12 a
// name that may be a keyword.
struct area_parser {
  const keyword_set* set = nullptr;
  const keyword_handlers* handlers = nullptr;
  std::uint16_t* seen = nullptr;
  std::uint16_t* errors = nullptr;
  source_position* spans = nullptr;
  int state = 2;
  // True while an item is held; a step consumes the item by clearing this, and leaves it set to
  // let the next state see the same item.
  bool present = false;
  verifier_token token;
  bool is_text = false;       // the present item is a raw text parameter
  source_position text_span{};
  const keyword_descriptor* keyword = nullptr;
  std::string keyword_name;
  int parameter = 0;
  bool default_keyword = false;
};

source_position span_of(const verifier_token& t) { return {t.statement, t.position, t.length}; }

bool is_punct(const verifier_token& t, punctuation_code code) {
  return t.kind == kTokenPunctuation && t.value == code;
}

// The last descriptor serves the parameters beyond it: with two descriptors, parameter 4 is
// clamped to index 1. A keyword without descriptors gets the one that accepts anything.
const parameter_descriptor& parameter_of(const area_parser& p) {
  const keyword_descriptor& k = *p.keyword;
  const int i = std::min(p.parameter, std::max(k.param_count - 1, 0));
  return k.params != nullptr && k.param_count > 0 ? k.params[i] : kAnyText;
}

// The range check matters because the unknown word has keyword number -1, which must not index the
// caller's array.
void mark_error(area_parser& p) {
  if (p.keyword != nullptr && p.keyword->keyword >= 0 && p.keyword->keyword < p.set->count) {
    p.errors[p.keyword->keyword] = 1;
  }
}

int parameter_state(const area_parser& p) {
  switch (p.keyword->param_kind) {
    case kParamWord: return 6;
    case kParamText: return 7;
    default: return 5;
  }
}

// Reads the next item for the current state.
void read_item(area_parser& p) {
  p.is_text = false;
  if (p.state == 6 || p.state == 7) {
    source_position span;
    // With at most one parameter there is nothing for a ':' to separate, so it is read as part of
    // the text.
    const bool close_only = p.keyword->max_params >= 0 && p.keyword->max_params <= 1;
    if (!read_parameter_text(span, close_only)) {
      p.token = verifier_token{};
      p.present = true;
      return;
    }
    if (span.length > 0) {
      p.is_text = true;
      p.text_span = span;
      p.token = verifier_token{};
      p.token.kind = kTokenOperand;
      p.token.statement = span.statement;
      p.token.position = span.column;
      p.token.length = span.length;
      p.present = true;
      return;
    }
    // An empty parameter: the ':' or ')' that ends it is the item.
  }
  scan_options o;
  o.new_name_kind = PLACEHOLDER_NAME;
  // The keyword list is passed only where the item may serve as a keyword. State 3 needs it
  // because an item that is not '(' is kept and taken as the next keyword in state 2.
  if (p.state == 2 || p.state == 3 || p.state == 10 || p.state == 11) {
    o.keyword_list = 1;
    o.keywords = p.set->names;
    o.keyword_count = static_cast<std::uint32_t>(std::max(p.set->count, 0));
  } else if (p.state == 5) {
    const parameter_descriptor& d = parameter_of(p);
    o.new_name_kind = d.new_name_kind;
    o.qualified_names = d.qualified_names;
  }
  const int result = next_token(o, p.token);
  if (result == kTokenBad) p.token.kind = kTokenRawName + 1;  // no token: anything else
  p.present = true;
}

void issue(std::uint32_t message, const source_position& span, const char* first, const char* second) {
  const char* values[] = {first, second};
  const int count = second != nullptr ? 2 : first != nullptr ? 1 : 0;
  issue_message(message, span.column, span.length, span.statement, count, values);
}

// Issues a message and chooses how the parse resumes; true when it chose the
// next state (the caller then does not pick one).
bool report_keyword_error(area_parser& p, std::uint32_t message, const source_position& span, const char* first,
                          const char* second) {
  bool chosen = true;
  if (p.state == 11) {
    message = rpgmsg::kJoinedSpan;
    first = second = nullptr;
    p.present = false;
  } else if (p.present && p.token.kind == kTokenEnd && !p.is_text) {
    chosen = false;  // the end: the state stays
  } else if (!p.is_text && is_punct(p.token, kPunctClose)) {
    // A ')' closes the list, so parsing resumes at the next keyword. Only a missing parameter of a
    // written keyword keeps its own message; a default keyword has no '(' for this ')' to match.
    if (!(message == rpgmsg::kParameterMissing && !p.default_keyword)) {
      message = rpgmsg::kUnmatchedParen;
      first = second = nullptr;
    }
    p.present = false;
    p.state = 2;
  } else if (!p.is_text && is_punct(p.token, kPunctColon) && message == rpgmsg::kParameterMissing) {
    chosen = false;  // the ':' stays and the normal next state follows
  } else if (!p.is_text && message == rpgmsg::kParametersMissing && p.token.kind == kTokenOperand &&
             p.token.entry != nullptr && p.token.entry->type >= FILE_NAME && p.token.entry->type <= PLACEHOLDER_NAME) {
    // State 4 reads without the keyword list, so a keyword that follows directly arrives as a
    // name. The item stays held for state 12 to compare with the keyword names.
    p.state = 12;  // the name may be the next keyword
  } else {
    // Whatever else stands here is dropped, and state 11 looks for a keyword to resume at.
    p.present = false;
    p.state = 11;
  }
  issue(message, span, first, second);
  return chosen;
}

const keyword_descriptor* descriptor_for(const area_parser& p, int keyword) {
  for (int i = 0; i < p.handlers->count; ++i) {
    if (p.handlers->descriptors[i].keyword == keyword) return &p.handlers->descriptors[i];
  }
  return nullptr;
}

void unknown_word(area_parser& p) {
  const std::uint32_t message = p.state == 11 ? rpgmsg::kJoinedSpan : p.handlers->unknown_message;
  p.keyword = &kUnknownWord;
  p.keyword_name.clear();
  p.parameter = 0;
  p.default_keyword = false;
  issue(message, span_of(p.token), nullptr, nullptr);
  p.present = false;
  p.state = 3;
}

void expect_keyword(area_parser& p) {
  const verifier_token t = p.token;
  if (t.kind == kTokenKeyword) {
    const int index = static_cast<int>(t.value);
    const keyword_descriptor* d = descriptor_for(p, index);
    if (d == nullptr) {
      unknown_word(p);
      return;
    }
    p.keyword = d;
    p.keyword_name = p.set->names[index];
    p.parameter = 0;
    p.default_keyword = false;
    // A repeat leaves the first occurrence's span in place and does not call the handler again.
    if (p.set->repeat_message != 0 && p.seen[index] != 0) {
      issue(p.state == 11 ? rpgmsg::kJoinedSpan : p.set->repeat_message, span_of(t), nullptr, nullptr);
      p.present = false;
      p.state = 11;
      return;
    }
    // Span and seen mark are stored before the handler runs, so a handler that looks at the
    // caller's arrays finds this keyword already there.
    p.spans[index] = span_of(t);
    p.seen[index] = 1;
    if (d->on_keyword != nullptr) d->on_keyword(index, span_of(t));
    p.present = false;
    // No parameters allowed goes back to keywords, a minimum of 0 makes the '(' optional, and
    // otherwise it is required: a minimum of 1 and a maximum of 2 gives state 4.
    p.state = d->max_params == 0 ? 2 : d->min_params == 0 ? 3 : 4;
    return;
  }
  if (t.kind == kTokenOperand && p.handlers->default_index >= 0 && p.handlers->default_index < p.handlers->count) {
    const keyword_descriptor& d = p.handlers->descriptors[p.handlers->default_index];
    p.keyword = &d;
    p.keyword_name = d.keyword >= 0 && d.keyword < p.set->count ? p.set->names[d.keyword] : "";
    p.parameter = 0;
    p.default_keyword = true;
    if (d.keyword >= 0 && d.keyword < p.set->count) {
      p.seen[d.keyword] = 1;
      p.spans[d.keyword] = span_of(t);
    }
    if (d.on_keyword != nullptr) d.on_keyword(d.keyword, span_of(t));
    // The held item is a token, not raw text, so the default descriptor has to take token
    // parameters; states 6 and 7 would treat the item as a missing parameter.
    p.state = parameter_state(p);  // the token stays as the single parameter
    return;
  }
  unknown_word(p);
}

void after_parameter(area_parser& p, bool chosen) {
  // The count goes up even when error handling has chosen the state, so later checks against the
  // minimum see this position as used. With a minimum of 1 and a maximum of 3, the first parameter
  // leads to state 8 and the third to state 10.
  ++p.parameter;
  if (chosen) return;
  p.present = false;
  const keyword_descriptor& k = *p.keyword;
  if (p.default_keyword) {
    p.state = 2;
    p.default_keyword = false;
  } else if (p.parameter < k.min_params) {
    p.state = 9;
  } else if (k.max_params < 0 || p.parameter < k.max_params) {
    p.state = 8;
  } else {
    p.state = 10;
  }
}

bool below_minimum(const area_parser& p) { return p.parameter < p.keyword->min_params; }

void missing_parameter(area_parser& p) {
  // Parameters are counted from 0 but numbered from 1 in the message. In KW(:A) the ':' reports
  // parameter 1, is kept, and then separates the empty parameter from A.
  const std::string number = std::to_string(p.parameter + 1);
  if (below_minimum(p)) mark_error(p);
  const bool chosen = report_keyword_error(p, rpgmsg::kParameterMissing, span_of(p.token), number.c_str(),
                                           p.keyword_name.c_str());
  // At a ':' the empty parameter counts and the ':' stays for the next state.
  if (!chosen) {
    ++p.parameter;
    const keyword_descriptor& k = *p.keyword;
    p.state = p.parameter < k.min_params ? 9 : (k.max_params < 0 || p.parameter < k.max_params) ? 8 : 10;
    return;
  }
  ++p.parameter;
}

void word_parameter(area_parser& p) {
  const parameter_descriptor& d = parameter_of(p);
  const source_position span = p.text_span;
  std::string text;
  // The span holds a column, so the scan start is taken off again to get the offset that scan_char
  // expects.
  for (int i = 0; i < span.length; ++i) {
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(scan_char(span.column - scanner().start + i))));
  }
  const int width = std::max(d.word_width, 0);
  // The text is cut or blank-padded to the table's fixed width: at width 4, NO becomes "NO  ", and
  // a nine-letter text is compared by its first four letters.
  std::string key = text.substr(0, static_cast<std::size_t>(width));
  key.resize(static_cast<std::size_t>(width), ' ');
  int found = -1;
  for (int i = 0; d.words != nullptr && i < d.word_count; ++i) {
    if (std::memcmp(d.words + static_cast<std::ptrdiff_t>(i) * width, key.data(), static_cast<std::size_t>(width)) == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    issue(d.message, span, nullptr, nullptr);
    mark_error(p);
    return;
  }
  if (d.on_word != nullptr) d.on_word(p.keyword->keyword, p.parameter, found, span);
  // The mark is read after on_word has run, so a handler that marks the keyword in error
  // suppresses the message about surplus characters. That message covers only the part past the
  // width: 9 characters at width 4 give a span of 5.
  const bool in_error = p.keyword->keyword >= 0 && p.keyword->keyword < p.set->count && p.errors[p.keyword->keyword] != 0;
  if (!in_error && static_cast<int>(text.size()) > width) {
    issue(d.message, {span.statement, static_cast<std::uint16_t>(span.column + width),
                      static_cast<std::uint16_t>(span.length - width)},
          nullptr, nullptr);
  }
}

void end_of_area(area_parser& p) {
  // The message goes to the last column of the area: position 43 with length 38 gives 80.
  const source_position last{scanner().statement,
                             static_cast<std::uint16_t>(std::max(p.set->area_position + p.set->area_length - 1, 0)), 1};
  switch (p.state) {
    case 4:
      mark_error(p);
      issue(rpgmsg::kParametersMissing, last, p.keyword_name.c_str(), nullptr);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
      // Too few parameters puts the keyword in error; a list that has enough and merely lacks its
      // ')' does not.
      if (below_minimum(p)) {
        mark_error(p);
        issue(rpgmsg::kTooFewParameters, last, nullptr, nullptr);
      } else {
        issue(rpgmsg::kAreaNotClosed, last, nullptr, nullptr);
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool read_parameter_text(source_position& span, bool close_only) {
  scanner_state& s = scanner();
  int at = s.offset;
  while (at < s.length && scan_char(at) == ' ') ++at;
  span = {s.statement, static_cast<std::uint16_t>(s.start + at), 0};
  if (at >= s.length || scan_char(at) == 0) {
    s.offset = at;
    return false;
  }
  int depth = 0;
  bool quoted = false;
  int end = at;
  for (; end < s.length; ++end) {
    const char c = scan_char(end);
    if (c == 0) break;
    // A doubled apostrophe switches quoting off and on again, so the text stays quoted across it
    // and a ':' or ')' inside is not taken as a delimiter.
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ':' && depth == 0 && !close_only) break;
  }
  // Trailing blanks are left out of the span, but the scan offset goes to the delimiter so that it
  // is the next item. "A(1:2) : B" gives a span of 6 characters and stops at the second ':'.
  int last = end;
  while (last > at && scan_char(last - 1) == ' ') --last;
  span.length = static_cast<std::uint16_t>(last - at);
  s.offset = end;
  return true;
}

void parse_keyword_area(const keyword_set& set, const keyword_handlers& handlers, std::uint16_t* seen,
                        std::uint16_t* errors, source_position* spans) {
  area_parser p;
  p.set = &set;
  p.handlers = &handlers;
  p.seen = seen;
  p.errors = errors;
  p.spans = spans;
  // Each step consumes an item or changes the state; the bound only guards
  // against a step that does neither.
  for (int steps = 0; steps < 100000; ++steps) {
    if (!p.present) read_item(p);
    if (p.token.kind == kTokenEnd && !p.is_text) {
      // In these states no parameter list is open and no '(' is owed, so the area may end here
      // without a message.
      if (p.state == 2 || p.state == 3 || p.state == 11 || p.state == 12) return;
      end_of_area(p);
      return;
    }
    switch (p.state) {
      case 2:
      case 11:
        expect_keyword(p);
        break;
      case 3:
        p.state = !p.is_text && is_punct(p.token, kPunctOpen) ? 4 : 2;
        break;
      case 4:
        if (!p.is_text && is_punct(p.token, kPunctOpen)) {
          p.present = false;
          p.state = parameter_state(p);
        } else {
          mark_error(p);
          report_keyword_error(p, rpgmsg::kParametersMissing, span_of(p.token), p.keyword_name.c_str(), nullptr);
        }
        break;
      case 5: {
        const parameter_descriptor& d = parameter_of(p);
        if (p.token.kind == kTokenOperand) {
          if (d.on_token != nullptr) d.on_token(p.keyword->keyword, p.parameter, p.token.entry, span_of(p.token));
          after_parameter(p, false);
        } else if (is_punct(p.token, kPunctColon) || is_punct(p.token, kPunctClose)) {
          missing_parameter(p);
        } else {
          if (below_minimum(p)) mark_error(p);
          after_parameter(p, report_keyword_error(p, d.message, span_of(p.token), nullptr, nullptr));
        }
        break;
      }
      case 6:
      case 7:
        if (p.is_text) {
          if (p.state == 6) {
            word_parameter(p);
          } else if (const text_handler h = parameter_of(p).on_text) {
            h(p.keyword->keyword, p.parameter, p.text_span);
          }
          after_parameter(p, false);
        } else {
          missing_parameter(p);
        }
        break;
      case 8:
        p.state = !p.is_text && is_punct(p.token, kPunctColon) ? 9 : 10;
        break;
      case 9:
        if (!p.is_text && is_punct(p.token, kPunctColon)) {
          p.present = false;
          p.state = parameter_state(p);
        } else {
          report_keyword_error(p, rpgmsg::kColonExpected, span_of(p.token), nullptr, nullptr);
        }
        break;
      case 10:
        if (!p.is_text && is_punct(p.token, kPunctClose)) {
          p.present = false;
          p.state = 2;
        } else {
          report_keyword_error(p, rpgmsg::kCloseParenExpected, span_of(p.token), nullptr, nullptr);
        }
        break;
      case 12: {
        dict_entry* e = p.token.entry;
        if (e != nullptr && e->flags == 0 && e->xref == nullptr && e->type != PLACEHOLDER_NAME) {
          e = change_entry_kind(e, PLACEHOLDER_NAME);
        }
        // The state is reset before the comparison so that expect_keyword and unknown_word report
        // with their ordinary messages, not the one used while resuming in state 11.
        p.state = 2;
        int index = -1;
        for (int i = 0; e != nullptr && i < set.count; ++i) {
          if (std::strlen(set.names[i]) == e->namelen && std::memcmp(set.names[i], e->name, e->namelen) == 0) index = i;
        }
        if (index >= 0) {
          p.token.kind = kTokenKeyword;
          p.token.value = static_cast<std::uint32_t>(index);
          expect_keyword(p);
        } else {
          unknown_word(p);
        }
        break;
      }
      default:
        return;
    }
  }
}

}  // namespace rpgcheck
