// The control statement: its keywords and the values each accepts. The
// checks are lexical; nothing outside the statement is looked up.
#include <cstring>
#include <string>

#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/keywords.h"
#include "rpg/rpglinecheck/linemessages.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"

namespace rlc {

namespace {

// Checks the keywords of one control statement and the values given to them. check_control_spec
// clears the shared state cs and passes static tables to check_keyword_area, with
// control_keyword_seen and control_parameter as callbacks. The first handles repeated keywords,
// the second tests one value at a time; both meet in cs.errors, so control_keyword_seen has to run
// for an occurrence before its values are tested. An enumerator's number indexes the names,
// messages, limits and cs arrays alike, so a new keyword needs an entry at the same position in
// all of them.
enum control_keyword {
  kActgrp, kAltseq, kAlwnull, kAut, kBnddir, kCcsid, kCopynest, kCopyright, kCursym, kCvtopt,
  kDatedit, kDatfmt, kDebug, kDecedit, kDftactgrp, kDftname, kEnbpfrcol, kExpropts, kExtbinint, kFixnbr,
  kFltdiv, kFormsalign, kFtrans, kGenlvl, kIndent, kIntprec, kLangid, kNomain, kOpenopt, kOptimize,
  kOption, kPrfdta, kSrtseq, kText, kThread, kTimfmt, kTruncnbr, kUsrprf, kControlKeywords
};

const char* const kControlNames[kControlKeywords] = {
    "ACTGRP", "ALTSEQ", "ALWNULL", "AUT", "BNDDIR", "CCSID", "COPYNEST", "COPYRIGHT", "CURSYM", "CVTOPT",
    "DATEDIT", "DATFMT", "DEBUG", "DECEDIT", "DFTACTGRP", "DFTNAME", "ENBPFRCOL", "EXPROPTS", "EXTBININT", "FIXNBR",
    "FLTDIV", "FORMSALIGN", "FTRANS", "GENLVL", "INDENT", "INTPREC", "LANGID", "NOMAIN", "OPENOPT", "OPTIMIZE",
    "OPTION", "PRFDTA", "SRTSEQ", "TEXT", "THREAD", "TIMFMT", "TRUNCNBR", "USRPRF"};

// Special-word codes of the values.
enum : std::uint16_t {
  // is_word compares these with the code of a kind 9 token. A code may serve several keywords:
  // kWordExt (32) is a value of ALTSEQ and also one half of a pair in the OPTION list.
  kWordAll = 0, kWordCaller = 71, kWordNew = 70, kWordNone = 30, kWordSrc = 31, kWordExt = 32, kWordNo = 33, kWordYes = 34,
  kWordInputonly = 41, kWordUsrctl = 42, kWordLibcrtaut = 53, kWordChange = 54, kWordUse = 55, kWordExclude = 56,
  kWordGraph = 92, kWordUcs2 = 93, kWordIgnore = 94, kWordPep = 76, kWordEntryexit = 77, kWordFull = 73,
  kWordMaxdigits = 37, kWordResdecpos = 38, kWordJob = 39, kWordInzofl = 98, kWordNoinzofl = 99, kWordBasic = 72,
  kWordCol = 78, kWordNocol = 79, kWordHex = 47, kWordLangidunq = 49, kWordLangidshr = 50, kWordSrcmbrtxt = 80,
  kWordSerialize = 95, kWordOwner = 51, kWordUser = 52,
};
// Carried by kTokenFormatWord tokens. kWordNo has the same number, so the token kind must be
// tested along with the code.
constexpr std::uint16_t kFormatJobrun = 33;

// Per-statement state.
struct control_state {
  std::uint8_t seen[kControlKeywords];
  // While this is 1, control_parameter passes over the keyword's values, so one mistake does not
  // draw a string of messages.
  std::uint8_t errors[kControlKeywords];
  // Marks keywords that may stand once in the statement; BNDDIR and CCSID leave it at 0.
  std::uint8_t once[kControlKeywords];
  source_pos last[kControlKeywords];
  // One bit per pair already answered, numbered by the pair's place in the list passed to
  // pair_value.
  std::uint32_t option_pairs, cvtopt_pairs, fixnbr_pairs;
  // Raised when the second CCSID value is accepted, not the first, so a refused CCSID(*GRAPH:...)
  // does not block a later correct one.
  bool graph_given, ucs2_given;
  // First value of the CCSID being read, or 0 if it was refused; the second value is judged by it.
  std::uint16_t ccsid_first;
};
// The callbacks receive no context argument, so they share their state here. This relies on one
// check running at a time.
control_state cs;

void report(std::uint16_t message, const source_pos& at) {
  record_message(message, at.start, at.length, at.line, at.index, 0, nullptr);
}
// Call report alone where the keyword's remaining values should still be tested; the flag set here
// silences them.
void fault(int keyword, std::uint16_t message, const source_pos& at) {
  report(message, at);
  cs.errors[keyword] = 1;
}

bool is_word(name_record* v, std::uint16_t code) { return v && v->kind == 9 && info(v).code == code; }
bool is_any_word(name_record* v, std::initializer_list<std::uint16_t> codes) {
  for (std::uint16_t c : codes)
    if (is_word(v, c)) return true;
  return false;
}
bool is_char_literal(name_record* v) { return v && v->kind == 4; }

// The value of a character literal: its text between the quotes with
// doubled quotes made single.
std::string literal_value(name_record* v) {
  // The token must include both quotes. For 'O''K' the length is 6, so n is 4: O is copied, the
  // first inner quote is copied and its twin skipped, then K, giving O'K. The token '' gives an
  // empty string.
  std::string out;
  const char* t = v->text + 1;
  const int n = v->length - 2;
  for (int i = 0; i < n; ++i) {
    out.push_back(t[i]);
    if (t[i] == '\'' && i + 1 < n && t[i + 1] == '\'') ++i;
  }
  return out;
}

// A non-negative whole-number literal without decimal positions.
bool whole_number(name_record* v, long& value) {
  if (!v || v->kind != 6 || info(v).negative || info(v).decimals || info(v).is_float) return false;
  // Nine digits keep the value below 1,000,000,000, which a 32-bit long can hold, so the loop
  // below cannot overflow.
  if (info(v).digits > 9) return false;
  value = 0;
  for (const char* p = v->text; *p; ++p) {
    // A plus sign adds nothing: +12 gives 12.
    if (*p == '+') continue;
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
  }
  return true;
}

}  // namespace

// One part of an object name: false when it was reported.
static bool check_object_part(std::string part, bool library, const source_pos& at) {
  std::size_t first = part.find_first_not_of(' ');
  // True for an empty part as well as for one made of blanks, so substr below has a valid start.
  if (first == std::string::npos) {
    report(linemsg::kObjectNameBlank, at);
    return false;
  }
  bool ok = true;
  if (first > 0) {
    report(linemsg::kObjectNameLeadingBlanks, at);
    ok = false;
  }
  part = part.substr(first);
  part.erase(part.find_last_not_of(' ') + 1);
  // After the message the part is cut to ten characters and the later tests still run, so one part
  // can draw several messages while ok stays false.
  if (part.size() > 10) {
    report(linemsg::kObjectNameTooLong, at);
    ok = false;
    part.resize(10);
  }
  // A part with either of these bytes keeps the answer reached so far and skips the character
  // test.
  if (part.find('\x0e') != std::string::npos || part.find('\x1e') != std::string::npos) return ok;
  std::string upper = part;
  for (char& c : upper) c = upper_char(c);
  // Must stand before the test for '*', which would refuse *LIBL. The comparison ignores case, so
  // *libl passes as a library; as an object name it is reported.
  if (library && upper == "*LIBL") return ok;
  if (part.find(' ') != std::string::npos || part.find('*') != std::string::npos) {
    report(linemsg::kObjectNameCharacter, at);
    ok = false;
  }
  return ok;
}

// An object name with an optional library before "/" (qualified), or the
// object part alone.
bool check_object_name(const std::string& value, bool qualified, const source_pos& at) {
  if (!qualified) return check_object_part(value, false, at);
  // Looks for the first slash outside double quotes. In "A/B"/C the slash at index 2 is passed
  // over and the one at index 5 splits the name.
  std::size_t slash = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') quoted = !quoted;
    if (value[i] == '/' && !quoted) {
      slash = i;
      break;
    }
  }
  // LIB/ and a lone / have no object part.
  if (slash != std::string::npos && slash + 1 == value.size()) {
    report(linemsg::kObjectNameBlank, at);
    return false;
  }
  // For LIB/OBJ the object OBJ is tested first. If it fails, LIB is not looked at, so one name
  // does not draw messages for both parts.
  if (slash != std::string::npos && slash > 0) {
    if (!check_object_part(value.substr(slash + 1), false, at)) return false;
    return check_object_part(value.substr(0, slash), true, at);
  }
  // A leading slash means an empty library: /OBJ is tested as OBJ.
  return check_object_part(slash == 0 ? value.substr(1) : value, false, at);
}

namespace {

// Values given in pairs (*XREF or *NOXREF ...): at most one of each pair.
void pair_value(int keyword, name_record* v, const source_pos& at, std::uint32_t& pairs,
                std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> choices, std::uint16_t message) {
  // n is the pair's bit. In the OPTION list the codes 32 and 67 form entry 5, so either one sets
  // 0x20, and a second value from that pair, the same or the opposite, is reported. A word found
  // in no pair gets the same message. cs.errors stays untouched, so the values that follow are
  // still tested.
  int n = 0;
  for (const auto& [yes, no] : choices) {
    if (is_word(v, yes) || is_word(v, no)) {
      if (pairs & (1u << n)) {
        report(message, at);
      } else {
        pairs |= 1u << n;
      }
      return;
    }
    ++n;
  }
  report(message, at);
  (void)keyword;
}

void ccsid_parameter(int k, int index, name_record* v, const source_pos& at) {
  if (index == 0) {
    cs.ccsid_first = 0;
    // A kind whose second value was accepted earlier in the statement is refused here; ccsid_first
    // then stays 0.
    if (is_word(v, kWordGraph) && !cs.graph_given) cs.ccsid_first = kWordGraph;
    else if (is_word(v, kWordUcs2) && !cs.ucs2_given) cs.ccsid_first = kWordUcs2;
    else fault(k, linemsg::kCcsidValueInvalid, at);
    return;
  }
  long value = 0;
  // Accepts 1 to 65535. whole_number comes first because it also establishes that v is not null
  // before info(v) is read.
  const bool number = whole_number(v, value) && value > 0 && info(v).significant <= 5 && value < 65536;
  if (cs.ccsid_first == kWordGraph) {
    // *IGNORE and *SRC are accepted after *GRAPH; after *UCS2 nothing but a number is.
    if (number || is_any_word(v, {kWordIgnore, kWordSrc})) cs.graph_given = true;
    else fault(k, linemsg::kCcsidSecondInvalid, at);
  } else if (cs.ccsid_first == kWordUcs2) {
    if (number) cs.ucs2_given = true;
    else fault(k, linemsg::kCcsidUcs2Invalid, at);
  }
}

// The parameter message of each keyword.
const std::uint16_t kParameterMessage[kControlKeywords] = {
    linemsg::kActgrpValueInvalid, linemsg::kAltseqValueInvalid, linemsg::kAlwnullValueInvalid,
    linemsg::kAutValueInvalid, linemsg::kBnddirValueInvalid, linemsg::kCcsidValueInvalid,
    linemsg::kCopynestValueInvalid, linemsg::kCopyrightValueInvalid, linemsg::kCursymValueInvalid,
    linemsg::kCvtoptValueInvalid, linemsg::kDateditValueInvalid, linemsg::kDatfmtValueInvalid,
    linemsg::kDebugValueInvalid, linemsg::kDeceditValueInvalid, linemsg::kDftactgrpValueInvalid,
    linemsg::kDftnameValueInvalid, linemsg::kEnbpfrcolValueInvalid, linemsg::kExproptsValueInvalid,
    linemsg::kExtbinintValueInvalid, linemsg::kFixnbrValueInvalid, linemsg::kFltdivValueInvalid,
    linemsg::kFormsalignValueInvalid, linemsg::kFtransValueInvalid, linemsg::kGenlvlValueInvalid,
    linemsg::kIndentValueInvalid, linemsg::kIntprecValueInvalid, linemsg::kLangidValueInvalid, 0,
    linemsg::kOpenoptValueInvalid, linemsg::kOptimizeValueInvalid, linemsg::kOptionValueInvalid,
    linemsg::kPrfdtaValueInvalid, linemsg::kSrtseqValueInvalid, linemsg::kTextValueInvalid,
    linemsg::kThreadValueInvalid, linemsg::kTimfmtValueInvalid, linemsg::kTruncnbrValueInvalid,
    linemsg::kUsrprfValueInvalid};

void control_parameter(int k, int index, name_record* v, const source_pos& at) {
  // Set by an earlier bad value, or by control_keyword_seen for a repeated keyword, whose values
  // are then not tested at all.
  if (cs.errors[k]) return;
  const std::uint16_t m = kParameterMessage[k];
  auto words = [&](std::initializer_list<std::uint16_t> codes) {
    if (!is_any_word(v, codes)) fault(k, m, at);
  };
  // Accepts a listed word or a character literal holding a name. A wrong token or an empty literal
  // gets the keyword's message; a bad name has already been reported by check_object_name, so the
  // flag alone is set.
  auto object_literal = [&](std::initializer_list<std::uint16_t> codes, bool qualified) {
    if (is_any_word(v, codes)) return;
    if (!is_char_literal(v) || literal_value(v).empty()) {
      fault(k, m, at);
      return;
    }
    if (!check_object_name(literal_value(v), qualified, at)) cs.errors[k] = 1;
  };
  long number = 0;
  switch (k) {
    case kActgrp: object_literal({kWordNew, kWordCaller}, false); break;
    case kAltseq: words({kWordNone, kWordSrc, kWordExt}); break;
    case kAlwnull: words({kWordNo, kWordInputonly, kWordUsrctl}); break;
    // *ALL is accepted as the verifier accepts it.
    case kAut: object_literal({kWordAll, kWordLibcrtaut, kWordChange, kWordUse, kWordExclude}, false); break;
    case kBnddir:
      if (!is_char_literal(v)) report(m, at);  // the keyword stays usable
      else if (!check_object_name(literal_value(v), true, at)) cs.errors[k] = 1;
      break;
    case kCcsid: ccsid_parameter(k, index, v, at); break;
    case kCopynest:
      if (!whole_number(v, number) || number < 1 || number > 2048) fault(k, m, at);
      break;
    case kCopyright:
      if (!is_char_literal(v)) fault(k, m, at);
      else if (literal_value(v).size() > 256) report(linemsg::kCopyrightTooLong, at);
      break;
    case kCursym: {
      const std::string s = is_char_literal(v) ? literal_value(v) : std::string();
      // The size test must come first: s is empty for a token that is no literal. strchr lists the
      // characters that may not be a currency symbol.
      if (s.size() != 1 || std::strchr("0*,.&-CR ", s[0])) fault(k, m, at);
      break;
    }
    case kCvtopt:
      pair_value(k, v, at, cs.cvtopt_pairs, {{43, 81}, {44, 82}, {45, 83}, {46, 84}}, m);
      break;
    case kDatedit:
    case kDatfmt: {
      if (!v || v->kind != kTokenFormatWord) {
        fault(k, m, at);
        break;
      }
      // A zero in this record means no message of that sort; for most of its tests check_format
      // then skips the test as well.
      const format_messages fm = k == kDatedit ? format_messages{linemsg::kDateditValueInvalid, 0, 0, 0, 0, linemsg::kDateditOtherFormat}
                                               : format_messages{linemsg::kDatfmtValueInvalid, linemsg::kSeparatorNotSuitDateFormat, linemsg::kDateFormatInvalidKeyword, linemsg::kZeroForm, 0, 0};
      std::uint16_t format = 0;
      char separator = 0;
      const int answer = check_date_format(v->text, v->length, at, fm, format, separator);
      // Answers 0 and 1 pass. From 2 up the value failed, and check_date_format has done the
      // reporting, so fault is not called.
      if (answer >= 2) cs.errors[k] = 1;
      break;
    }
    case kDebug: words({kWordNo, kWordYes}); break;
    case kDecedit: {
      // Besides *JOBRUN four literals pass: '.', ',', '0.' and '0,'.
      if (v && v->kind == kTokenFormatWord && info(v).code == kFormatJobrun) break;
      const std::string s = is_char_literal(v) ? literal_value(v) : std::string();
      const bool ok = (s.size() == 1 && (s[0] == '.' || s[0] == ',')) ||
                      (s.size() == 2 && s[0] == '0' && (s[1] == '.' || s[1] == ','));
      if (!ok) fault(k, m, at);
      break;
    }
    case kDftactgrp: words({kWordNo, kWordYes}); break;
    case kDftname:
      if (!v || v->kind != kTokenName || check_name(v->text, v->length, true, false, &at) != 0) fault(k, m, at);
      break;
    case kEnbpfrcol: words({kWordPep, kWordEntryexit, kWordFull}); break;
    case kExpropts: words({kWordMaxdigits, kWordResdecpos}); break;
    case kExtbinint: words({kWordNo, kWordYes}); break;
    case kFixnbr: pair_value(k, v, at, cs.fixnbr_pairs, {{74, 85}, {75, 86}}, m); break;
    case kFltdiv: words({kWordNo, kWordYes}); break;
    case kFormsalign: words({kWordNo, kWordYes}); break;
    case kFtrans: words({kWordNone, kWordSrc}); break;
    case kGenlvl:
      // No lower bound is needed, since whole_number refuses negative literals; 0 to 20 pass.
      if (!whole_number(v, number) || number > 20) fault(k, m, at);
      break;
    case kIndent:
      if (is_word(v, kWordNone)) break;
      if (!is_char_literal(v)) fault(k, m, at);
      else if (literal_value(v).size() > 2) report(linemsg::kIndentTooLong, at);
      break;
    case kIntprec:
      if (!whole_number(v, number) || info(v).significant != 2 || (number != 10 && number != 20)) fault(k, m, at);
      break;
    case kLangid: {
      if (is_word(v, kWordJob) || (v && v->kind == kTokenFormatWord && info(v).code == kFormatJobrun)) break;
      // Anything but a character literal counts as length 0 and so fails the range of 1 to 3.
      const std::size_t n = is_char_literal(v) ? literal_value(v).size() : 0;
      if (n < 1 || n > 3) fault(k, m, at);
      break;
    }
    case kOpenopt: words({kWordInzofl, kWordNoinzofl}); break;
    case kOptimize: words({kWordNone, kWordBasic, kWordFull}); break;
    case kOption:
      // Nine pairs use bits 0 to 8 of option_pairs. Adding a pair at the end keeps the numbering
      // of the others.
      pair_value(k, v, at, cs.option_pairs,
                 {{57, 58}, {59, 60}, {61, 62}, {63, 64}, {65, 66}, {32, 67}, {68, 69}, {87, 88}, {89, 90}}, m);
      break;
    case kPrfdta: words({kWordCol, kWordNocol}); break;
    case kSrtseq:
      if (is_any_word(v, {kWordHex, kWordJob, kWordLangidunq, kWordLangidshr}) ||
          (v && v->kind == kTokenFormatWord && info(v).code == kFormatJobrun))
        break;
      if (!is_char_literal(v)) fault(k, m, at);
      else if (!check_object_name(literal_value(v), true, at)) cs.errors[k] = 1;
      break;
    case kText:
      if (is_word(v, kWordSrcmbrtxt)) break;
      if (v && v->kind == kTokenFigurative && std::strcmp(v->text, "*BLANK") == 0) break;
      if (!is_char_literal(v) || literal_value(v).empty()) fault(k, m, at);
      else if (literal_value(v).size() > 50) report(linemsg::kTextTooLong, at);
      break;
    case kThread: words({kWordSerialize}); break;
    case kTimfmt: {
      if (!v || v->kind != kTokenFormatWord) {
        fault(k, m, at);
        break;
      }
      std::uint16_t format = 0;
      char separator = 0;
      if (check_time_format(v->text, v->length, at, {linemsg::kTimfmtValueInvalid, linemsg::kSeparatorNotSuitTimeFormat, linemsg::kTimeFormatInvalidKeyword, linemsg::kTimeZeroForm, 0, 0}, format, separator) >= 2)
        cs.errors[k] = 1;
      break;
    }
    case kTruncnbr: words({kWordYes, kWordNo}); break;
    case kUsrprf: words({kWordOwner, kWordUser}); break;
    default: break;
  }
}

void control_keyword_seen(int k, const source_pos& at) {
  // These two may be repeated. Clearing the flag lets a new occurrence be tested even if an
  // earlier one failed.
  if (k == kBnddir || k == kCcsid) {
    cs.errors[k] = 0;
    return;
  }
  if (cs.once[k]) {
    // Through fault the flag is set, so the values of the second occurrence are passed over after
    // this one message.
    fault(k, linemsg::kControlKeywordTwice, at);
    return;
  }
  cs.once[k] = 1;
}

struct rule_limits {
  std::uint32_t minimum;
  std::int32_t maximum;
};
// In enum order. CCSID needs exactly two values, NOMAIN takes none, and the list keywords BNDDIR,
// CVTOPT, FIXNBR and OPTION have -1 as maximum.
const rule_limits kLimits[kControlKeywords] = {
    {1, 1}, {0, 1}, {1, 1}, {1, 1}, {1, -1}, {2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, -1},
    {1, 1}, {1, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {1, -1},
    {0, 1}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 1},
    {1, -1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};

// The rules point into descriptors, and set refers to rules, so an object of this type must stay
// where it was built; a copy would still refer to the first one's arrays.
struct control_tables {
  typed_descriptor descriptors[kControlKeywords];
  line_keyword_rule rules[kControlKeywords];
  line_keyword_set set;
  line_keyword_table table;
  control_tables() {
    for (int k = 0; k < kControlKeywords; ++k) {
      // A token that is no value: the keyword's message (EXTBININT: that of DEBUG).
      const std::uint32_t message = k == kExtbinint ? linemsg::kDebugValueInvalid : kParameterMessage[k];
      descriptors[k] = typed_descriptor{3, 0, message, 0, control_parameter};
      // NOMAIN, with maximum 0, gets a descriptor count of 0. The other keywords have one
      // descriptor, and control_parameter tells values apart by its index argument where that
      // matters, as for CCSID.
      rules[k] = line_keyword_rule{static_cast<std::uint32_t>(k), control_keyword_seen, kLimits[k].minimum,
                                   kLimits[k].maximum, kTypedParameters, kLimits[k].maximum == 0 ? 0u : 1u,
                                   &descriptors[k]};
    }
    set = line_keyword_set{linemsg::kUnknownControlKeyword, kControlKeywords, -1, rules};
    table = line_keyword_table{linemsg::kUnknownControlKeyword, 0, 6, 74, kControlKeywords, kControlNames};
  }
};

}  // namespace

void check_control_spec() {
  // Built at the first call and kept; the contents do not depend on the statement.
  static const control_tables tables;
  // Must precede the keyword walk, or keywords and pairs of the previous control statement would
  // count as repeated.
  cs = control_state{};
  check_keyword_area(tables.table, tables.set, cs.seen, cs.errors, cs.last);
}

}  // namespace rlc
