/*
 * Reads the control (H) statements at the head of a source and turns their keywords into
 * compilation options. control_spec_pass resets the state and takes one statement after another;
 * each goes through parse_control_keywords, whose handler table leads the keyword parser back to
 * control_keyword_seen for a keyword and to control_parameter or control_text for its parameters.
 * Results go to compile_options(), the run's opts and the literal defaults, while statement_state
 * carries what was seen or refused from one callback to the next. Only when there is no control
 * statement are the lines of a default file fed through the same parser.
 */
#include "rpg/rpgcheck/def/control.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/extnames.h"
#include "rpg/rpgcheck/scan/keywords.h"
#include "rpg/rpgcheck/listing/infoblocks.h"
#include "rpg/rpgcheck/listing/listing.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/scan/scanclass.h"
#include "rpg/rpgcheck/core/sourcestack.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"
#include "rpg/rpgcheck/source/reader.h"

namespace rpgcheck {

namespace {

// The values index kNames, kMessages, kShapes and the arrays of statement_state, so a new keyword
// needs its entry at the same place in each table: kCCSID is 5, and kNames[5] is "CCSID",
// kMessages[5] is 495 and kShapes[5] starts with 2, 2. A table left too short still compiles and
// ends in nulls or zeros.
enum control_keyword : int {
  kACTGRP, kALTSEQ, kALWNULL, kAUT, kBNDDIR, kCCSID, kCOPYNEST, kCOPYRIGHT, kCURSYM, kCVTOPT, kDATEDIT, kDATFMT,
  kDEBUG, kDECEDIT, kDFTACTGRP, kDFTNAME, kENBPFRCOL, kEXPROPTS, kEXTBININT, kFIXNBR, kFLTDIV, kFORMSALIGN,
  kFTRANS, kGENLVL, kINDENT, kINTPREC, kLANGID, kNOMAIN, kOPENOPT, kOPTIMIZE, kOPTION, kPRFDTA, kSRTSEQ, kTEXT,
  kTHREAD, kTIMFMT, kTRUNCNBR, kUSRPRF,
};

const char* const kNames[kControlKeywordCount] = {
    "ACTGRP", "ALTSEQ", "ALWNULL", "AUT", "BNDDIR", "CCSID", "COPYNEST", "COPYRIGHT", "CURSYM", "CVTOPT",
    "DATEDIT", "DATFMT", "DEBUG", "DECEDIT", "DFTACTGRP", "DFTNAME", "ENBPFRCOL", "EXPROPTS", "EXTBININT",
    "FIXNBR", "FLTDIV", "FORMSALIGN", "FTRANS", "GENLVL", "INDENT", "INTPREC", "LANGID", "NOMAIN", "OPENOPT",
    "OPTIMIZE", "OPTION", "PRFDTA", "SRTSEQ", "TEXT", "THREAD", "TIMFMT", "TRUNCNBR", "USRPRF"};

// The message of each keyword: for a parameter that cannot be read and for
// a wrong value.
const std::uint32_t kMessages[kControlKeywordCount] = {
    519, 488, 522, 531, 518, 495, 510, 507, 491, 514, 490, 442, 487, 504, 517, 500, 538, 513, 506,
    521, 509, 492, 489, 532, 536, 543, 516, 0,   544, 535, 533, 539, 515, 541, 498, 444, 520, 530};

struct keyword_shape {
  // The fewest and the most parameters, then how they are read. The list keywords BNDDIR, CVTOPT,
  // FIXNBR and OPTION have -1 as max. DATEDIT and DFTNAME are read as text, the other keywords
  // with parameters as tokens.
  int min, max, kind;
};
const keyword_shape kShapes[kControlKeywordCount] = {
    {1, 1, kParamToken},  {0, 1, kParamToken}, {1, 1, kParamToken}, {1, 1, kParamToken},  {1, -1, kParamToken},
    {2, 2, kParamToken},  {1, 1, kParamToken}, {1, 1, kParamToken}, {1, 1, kParamToken},  {1, -1, kParamToken},
    {1, 1, kParamText},   {1, 1, kParamToken}, {0, 1, kParamToken}, {1, 1, kParamToken},  {1, 1, kParamToken},
    {1, 1, kParamText},   {1, 1, kParamToken}, {1, 1, kParamToken}, {0, 1, kParamToken},  {1, -1, kParamToken},
    {0, 1, kParamToken},  {0, 1, kParamToken}, {0, 1, kParamToken}, {1, 1, kParamToken},  {1, 1, kParamToken},
    {1, 1, kParamToken},  {1, 1, kParamToken}, {0, 0, kParamNone},  {1, 1, kParamToken},  {1, 1, kParamToken},
    {1, -1, kParamToken}, {1, 1, kParamToken}, {1, 1, kParamToken}, {1, 1, kParamToken},  {1, 1, kParamToken},
    {1, 1, kParamToken},  {1, 1, kParamToken}, {1, 1, kParamToken}};

constexpr format_param_messages kDatfmtMessages{442, 443, 447, 449};
constexpr format_param_messages kTimfmtMessages{444, 445, 448, 450};
constexpr int kMaxDefaultLines = 25;

// Working state of the callbacks, kept with the run. parse_control_keywords clears seen, skip and
// the two parser arrays for each statement, but the two CCSID marks last until
// reset_control_options, so *GRAPH is accepted once in a compilation even when it comes back in a
// later statement.
struct statement_state {
  bool seen[kControlKeywordCount] = {};
  bool skip[kControlKeywordCount] = {};
  std::uint16_t parser_seen[kControlKeywordCount] = {};
  std::uint16_t parser_errors[kControlKeywordCount] = {};
  source_position spans[kControlKeywordCount] = {};
  bool graphic_seen = false, ucs2_seen = false;  // CCSID first parameters of the compilation
  int ccsid_kind = 0;                            // 1 *GRAPH, 2 *UCS2 for the second parameter
  const char* text = nullptr;                    // the current statement text
};

statement_state& ss() { return current_run().part<statement_state>(); }

void report(std::uint32_t message, const source_position& at) {
  // Message 0, which NOMAIN has in kMessages, is not issued.
  if (message) issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// Reports the keyword's message and ignores its further parameters.
void refuse(int keyword, const source_position& at, bool set_skip = true) {
  // With set_skip false only this one parameter is refused and the next ones in the list are still
  // checked, as for BNDDIR and OPTION.
  report(kMessages[keyword], at);
  if (set_skip) ss().skip[keyword] = true;
}

std::string name_of(const dict_entry* e) { return e && e->name ? std::string(e->name, e->namelen) : std::string(); }

bool is_word(const dict_entry* e, const char* word) {
  // The entry's type counts as well as its spelling, so the quoted literal '*YES' is not the word
  // *YES.
  return e && (e->type == FIGURATIVE_NAME || e->type == DATETIME_FORMAT_WORD || e->type == FIGURATIVE_CONSTANT) &&
         name_of(e) == word;
}

bool is_char_literal(const dict_entry* e) { return e && e->type == CHAR_LITERAL; }

// A numeric literal without decimals that is neither negative nor zero; its value.
bool whole_positive(dict_entry* e, long long* value, int max_digits) {
  if (!e || e->type != NUMERIC_LITERAL) return false;
  const literal_member& m = literal_of(e);
  if (m.decimals != 0 || (m.marks & (kLitNegative | kLitZero | kLitFloat))) return false;
  const std::string text = name_of(e);
  const long long v = std::atoll(text.c_str());
  // Digits are counted from the first nonzero one, so 000120 has three and passes a limit of 3; a
  // max_digits of 0 sets no limit. The caller's value is written only on success, so callers start
  // it at 0.
  int significant = 0;
  bool started = false;
  for (char c : text) {
    if (c >= '1' && c <= '9') started = true;
    if (started && std::isdigit(static_cast<unsigned char>(c))) ++significant;
  }
  if (max_digits > 0 && significant > max_digits) return false;
  *value = v;
  return true;
}

// Pairs of option words: each value sets its mark; a second value of a
// marked pair is refused.
struct option_pair {
  const char* on;
  const char* off;
  char run_options::*option;  // or none: validated only
};

// mark_base gives each keyword its own bits in pair_marks: CVTOPT 0 to 3, FIXNBR 4 and 5, OPTION 6
// to 14. The ranges must stay apart when a pair is added. The marks sit in control_options and so
// hold across statements. For OPTION(*XREF *NOXREF) the first word sets bit 6 and xref to '1'; the
// second finds the bit set, leaves the loop and is refused, and xref stays '1'.
bool apply_pair(const option_pair* pairs, int count, int mark_base, dict_entry* e, int keyword,
                const source_position& at) {
  control_options& c = compile_options();
  for (int i = 0; i < count; ++i) {
    const bool on = is_word(e, pairs[i].on), off = is_word(e, pairs[i].off);
    if (!on && !off) continue;
    const std::uint32_t bit = 1u << (mark_base + i);
    if (c.pair_marks & bit) break;
    c.pair_marks |= bit;
    if (pairs[i].option) state().opts.*(pairs[i].option) = on ? '1' : '0';
    return true;
  }
  refuse(keyword, at, false);
  return false;
}

const option_pair kCvtopt[] = {{"*DATETIME", "*NODATETIME", &run_options::datetime},
                               {"*GRAPHIC", "*NOGRAPHIC", &run_options::graphic},
                               {"*VARCHAR", "*NOVARCHAR", &run_options::varchar},
                               {"*VARGRAPHIC", "*NOVARGRAPHIC", &run_options::vargraphic}};
const option_pair kFixnbr[] = {{"*ZONED", "*NOZONED", nullptr}, {"*INPUTPACKED", "*NOINPUTPACKED", nullptr}};
const option_pair kOption[] = {{"*XREF", "*NOXREF", &run_options::xref},
                               {"*GEN", "*NOGEN", &run_options::generation},
                               {"*SECLVL", "*NOSECLVL", &run_options::second_level},
                               {"*SHOWCPY", "*NOSHOWCPY", &run_options::show_copy},
                               {"*EXPDDS", "*NOEXPDDS", &run_options::expand_dds},
                               {"*EXT", "*NOEXT", &run_options::external},
                               {"*SHOWSKP", "*NOSHOWSKP", &run_options::show_skipped},
                               {"*SRCSTMT", "*NOSRCSTMT", &run_options::source_statements},
                               {"*DEBUGIO", "*NODEBUGIO", nullptr}};

bool one_of(dict_entry* e, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (is_word(e, w)) return true;
  return false;
}

bool valid_name_literal(dict_entry* e, const source_position& at) {
  if (!is_char_literal(e)) return false;
  const std::string value = literal_value(e);
  // check_name_part is given the index of the last character, which would be -1 for an empty
  // value.
  if (value.empty()) return false;
  std::string out;
  return check_name_part(value, 0, static_cast<int>(value.size()) - 1, out, true, &at, rpgmsg::kNamePartTooLong) == 0;
}

// Another word leaves the flag as it was, so for DEBUG and EXTBININT the value preset by
// control_keyword_seen stands after a refusal.
bool yes_no(dict_entry* e, bool* flag) {
  if (is_word(e, "*YES")) *flag = true;
  else if (is_word(e, "*NO")) *flag = false;
  else return false;
  return true;
}

// Handles one token parameter, the first being number 0. Cases end in one of two ways: break goes
// on to the common refusal at the end, which also skips the keyword's further parameters if ok is
// false, while return is for cases that have reported for themselves or must let the next
// parameter be checked.
void control_parameter(int k, int parameter, dict_entry* e, const source_position& at) {
  statement_state& s = ss();
  control_options& c = compile_options();
  run_state& st = state();
  if (k < 0 || k >= kControlKeywordCount) return;
  // OPENOPT is the exception: its parameter is checked even after a refusal or a repeated keyword.
  if (s.skip[k] && k != kOPENOPT) return;
  bool ok = true;
  switch (k) {
    // The special words are tried first, so the name check, which is given a place and a message
    // to report with, runs only for the rest.
    case kACTGRP: ok = one_of(e, {"*NEW", "*CALLER"}) || valid_name_literal(e, at); break;
    case kALTSEQ:
      if (is_word(e, "*NONE")) c.altseq_src = c.altseq_ext = false;
      else if (is_word(e, "*SRC")) { c.altseq_src = true; c.altseq_ext = false; }
      else if (is_word(e, "*EXT")) { c.altseq_src = false; c.altseq_ext = true; }
      else ok = false;
      break;
    case kALWNULL:
      if (is_word(e, "*NO")) st.opts.null_values = '0';
      else if (is_word(e, "*INPUTONLY")) st.opts.null_values = '2';
      else if (is_word(e, "*USRCTL")) st.opts.null_values = '3';
      else ok = false;
      break;
    case kAUT:
      ok = one_of(e, {"*ALL", "*LIBCRTAUT", "*CHANGE", "*USE", "*EXCLUDE"}) || valid_name_literal(e, at);
      break;
    case kBNDDIR: {
      std::string library, object;
      bool special = false;
      if (!is_char_literal(e) ||
          split_qualified_name(literal_value(e), library, object, &at, CHAR_LITERAL, special, rpgmsg::kNamePartTooLong) != 0)
        refuse(k, at, false);
      return;
    }
    case kCCSID: {
      if (parameter == 0) {
        // The first parameter picks the kind that the second is checked against. A repeated *GRAPH
        // finds graphic_seen set and is refused, and the skip mark then keeps its number from
        // replacing the earlier one.
        s.ccsid_kind = 0;
        if (is_word(e, "*GRAPH") && !s.graphic_seen) { s.graphic_seen = true; s.ccsid_kind = 1; }
        else if (is_word(e, "*UCS2") && !s.ucs2_seen) { s.ucs2_seen = true; s.ccsid_kind = 2; }
        else ok = false;
        break;
      }
      long long v = 0;
      const bool number = whole_positive(e, &v, 5) && v <= 65535;
      // The CCSID must be of the kind it is given for.
      const std::int32_t ccsid = static_cast<std::int32_t>(v);
      // number is tested before the type check because v may still be 0 when the parameter is no
      // whole number. Only the graphic kind takes *IGNORE and *SRC, stored as negative values that
      // no accepted number can equal; *SRC also brings a message but is kept.
      if (s.ccsid_kind == 1) {
        if (number && ccsid_type_mismatch(ccsid, 'G') == 0) c.graphic_ccsid = ccsid;
        else if (is_word(e, "*IGNORE")) c.graphic_ccsid = -1;
        else if (is_word(e, "*SRC")) { report(rpgmsg::kCcsidSrc, at); c.graphic_ccsid = -5; }
        else { report(rpgmsg::kCcsidGraphic, at); s.skip[k] = true; return; }
        c.graphic_ccsid_given = true;
      } else if (s.ccsid_kind == 2) {
        if (!number || ccsid_type_mismatch(ccsid, 'X') != 0) {
          report(rpgmsg::kCcsidUcs2, at);
          s.skip[k] = true;
          return;
        }
        c.ucs2_ccsid = ccsid;
        c.ucs2_ccsid_given = true;
      }
      return;
    }
    case kCOPYNEST: {
      long long v = 0;
      // A value that can't be used falls back to 32: COPYNEST(3000) is refused and the limit
      // becomes 32.
      if (!whole_positive(e, &v, 0)) {
        refuse(k, at);
        c.copy_nesting = 32;
      } else if (v < 1 || v > 2048) {
        refuse(k, at, false);
        c.copy_nesting = 32;
      } else {
        c.copy_nesting = static_cast<int>(v);
      }
      // The limit may not drop below the depth already reached: with copy_depth 5, COPYNEST(3)
      // brings kCopyNestDepth with the value 5, and the limit becomes 5. This has to happen before
      // copy_limit and the source stack take the number.
      if (c.copy_nesting < st.copy_depth) {
        const std::string depth = std::to_string(st.copy_depth);
        const char* value = depth.c_str();
        issue_message(rpgmsg::kCopyNestDepth, at.column, at.length, at.statement, 1, &value);
        c.copy_nesting = st.copy_depth;
      }
      st.copy_limit = c.copy_nesting;
      if (c.copy_nesting != 32) resize_source_stack(c.copy_nesting);
      return;
    }
    case kCOPYRIGHT:
      // Too long a text brings a message but doesn't refuse the keyword; TEXT does the same above
      // 50 characters.
      if (!is_char_literal(e)) ok = false;
      else if (literal_value(e).size() > 256) report(rpgmsg::kCopyrightLong, at);
      break;
    case kCURSYM: {
      const std::string v = is_char_literal(e) ? literal_value(e) : std::string();
      // strchr also finds the null that ends its string, so a null character is refused together
      // with the listed ones.
      ok = v.size() == 1 && !std::strchr("0*,.&-CR ", v[0]);
      if (ok) c.currency = v[0];
      break;
    }
    case kCVTOPT: apply_pair(kCvtopt, 4, 0, e, k, at); return;
    case kFIXNBR: apply_pair(kFixnbr, 2, 4, e, k, at); return;
    case kOPTION: apply_pair(kOption, 9, 6, e, k, at); return;
    case kDATFMT:
    case kTIMFMT: {
      // The compilation's default date (time) format, also of typed literals.
      const bool date = k == kDATFMT;
      // Both are stored below whether or not the check accepted the parameter, so they need a
      // defined start value.
      int format = 0;
      unsigned char sep = 0;
      (date ? check_date_format_param : check_time_format_param)(e, at, date ? kDatfmtMessages : kTimfmtMessages,
                                                                &format, &sep);
      literal_defaults& d = compilation_literal_defaults();
      (date ? c.date_format : c.time_format) = format;
      (date ? c.date_separator : c.time_separator) = sep;
      (date ? d.date_format : d.time_format) = format;
      (date ? d.date_separator : d.time_separator) = sep;
      return;
    }
    case kDEBUG: ok = yes_no(e, &c.debug); break;
    case kEXTBININT: ok = yes_no(e, &c.extbinint); break;
    case kFLTDIV:
      if (!yes_no(e, &c.fltdiv)) refuse(k, at, false);
      return;
    case kDECEDIT: {
      if (e && e->type == DATETIME_FORMAT_WORD && name_of(e) == "*JOBRUN") {
        c.decedit_mode = 4;
        c.decimal_point = '.';
        c.thousands_separator = ',';
        break;
      }
      const std::string v = is_char_literal(e) ? literal_value(e) : std::string();
      // One character gives the decimal point alone; a zero before it also sets mode 2.
      // DECEDIT('0,') gives a comma as decimal point, a period for thousands and mode 2, and the
      // literal defaults get the comma too.
      if (v.size() == 1 && (v[0] == '.' || v[0] == ',')) {
        c.decimal_point = v[0];
      } else if (v.size() == 2 && v[0] == '0' && (v[1] == '.' || v[1] == ',')) {
        c.decimal_point = v[1];
        c.decedit_mode = 2;
      } else {
        ok = false;
        break;
      }
      c.thousands_separator = c.decimal_point == '.' ? ',' : '.';
      compilation_literal_defaults().decimal_point = c.decimal_point;
      break;
    }
    case kDFTACTGRP: ok = one_of(e, {"*NO", "*YES"}); break;
    case kENBPFRCOL: ok = one_of(e, {"*PEP", "*ENTRYEXIT", "*FULL"}); break;
    case kEXPROPTS:
      if (is_word(e, "*MAXDIGITS")) c.expropts = 0;
      else if (is_word(e, "*RESDECPOS")) c.expropts = 1;
      else ok = false;
      break;
    case kFORMSALIGN: ok = one_of(e, {"*NO", "*YES"}); break;
    case kFTRANS:
      if (is_word(e, "*NONE")) c.ftrans = false;
      else if (is_word(e, "*SRC")) c.ftrans = true;
      else ok = false;
      break;
    case kGENLVL: {
      long long v = 0;
      // whole_positive refuses zero, so GENLVL(0) comes in through the kLitZero mark with v still
      // 0. Level 20 passes and 21 is refused.
      ok = e && e->type == NUMERIC_LITERAL && (whole_positive(e, &v, 10) || (literal_of(e).marks & kLitZero)) && v <= 20;
      if (ok) state().opts.generation_level = static_cast<int>(v);
      break;
    }
    case kINDENT: {
      if (is_word(e, "*NONE")) {
        st.opts.indent = '0';
        st.opts.indent_mark.clear();
        break;
      }
      if (!is_char_literal(e)) { ok = false; break; }
      std::string v = literal_value(e);
      // An empty literal has the effect of *NONE and also clears a mark set by an earlier
      // statement.
      if (v.empty()) {
        st.opts.indent = '0';
        st.opts.indent_mark.clear();
        break;
      }
      // A longer mark is reported and cut, not refused: 'abc' becomes 'ab'.
      if (v.size() > 2) {
        report(rpgmsg::kIndentLong, at);
        v.resize(2);
      }
      st.opts.indent = '1';
      st.opts.indent_mark = v;
      break;
    }
    case kINTPREC: {
      long long v = 0;
      ok = whole_positive(e, &v, 10) && (v == 10 || v == 20);
      if (ok) c.intprec = static_cast<int>(v);
      break;
    }
    case kLANGID:
      if (e && e->type == DATETIME_FORMAT_WORD && (name_of(e) == "*JOB" || name_of(e) == "*JOBRUN")) {
        st.opts.langid = name_of(e);
      } else if (is_word(e, "*JOB")) {
        st.opts.langid = "*JOB";
      } else if (is_char_literal(e) && !literal_value(e).empty() && literal_value(e).size() <= 3 &&
                 valid_name_literal(e, at)) {
        st.opts.langid = literal_value(e);
        // Blanks fill the value up to ten characters, so a three-letter one gets seven.
        st.opts.langid.resize(10, ' ');
      } else {
        ok = false;
      }
      break;
    case kOPENOPT: ok = one_of(e, {"*NOINZOFL", "*INZOFL"}); break;
    case kOPTIMIZE: ok = one_of(e, {"*NONE", "*BASIC", "*FULL"}); break;
    case kPRFDTA: ok = one_of(e, {"*NOCOL", "*COL"}); break;
    case kSRTSEQ:
      if (one_of(e, {"*HEX", "*JOB", "*LANGIDSHR", "*LANGIDUNQ", "*JOBRUN"})) {
        st.opts.srtseq_table = name_of(e);
        // Cleared so that a library from an earlier statement doesn't stay beside the new special
        // word.
        st.opts.srtseq_library.clear();
      } else if (is_char_literal(e)) {
        std::string library, object;
        bool special = false;
        if (split_qualified_name(literal_value(e), library, object, &at, CHAR_LITERAL, special, rpgmsg::kNamePartTooLong) != 0) {
          ok = false;
          break;
        }
        st.opts.srtseq_table = object;
        st.opts.srtseq_library = library;
      } else {
        ok = false;
      }
      break;
    case kTEXT:
      if (is_word(e, "*SRCMBRTXT") || (e && e->type == FIGURATIVE_CONSTANT && name_of(e) == "*BLANK")) break;
      if (!is_char_literal(e) || literal_value(e).empty()) { ok = false; break; }
      if (literal_value(e).size() > 50) report(rpgmsg::kTextLong, at);
      break;
    case kTHREAD:
      if (is_word(e, "*SERIALIZE")) c.thread = true;
      else ok = false;
      break;
    case kTRUNCNBR: ok = one_of(e, {"*NO", "*YES"}); break;
    case kUSRPRF: ok = one_of(e, {"*USER", "*OWNER"}); break;
    default: break;
  }
  if (!ok) refuse(k, at);
}

// Takes the parameter as raw text cut from the statement line, not as a token. at.column is used
// as an offset into s.text, so s.text must be the line that the position belongs to. Blanks at
// both ends are dropped before the checks for DATEDIT and DFTNAME; other keywords pass through
// without effect.
void control_text(int k, int, const source_position& at) {
  statement_state& s = ss();
  control_options& c = compile_options();
  if (k < 0 || k >= kControlKeywordCount || s.skip[k] || !s.text) return;
  std::string text(s.text + at.column, at.length);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  if (k == kDATEDIT) {
    // The order word is compared in upper case, and a fifth character is the separator, with &
    // standing for a blank and a slash taken when there is none: *dmy- gives order 2 and a hyphen,
    // *YMD& a blank, *MDY a slash.
    std::string word = text.substr(0, 4);
    for (auto& ch : word) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if ((text.size() != 4 && text.size() != 5) || (word != "*MDY" && word != "*DMY" && word != "*YMD")) {
      refuse(k, at);
      return;
    }
    if (word == "*MDY") { c.datedit_order = 1; c.datedit_format = FMT_MDY; c.datedit_four_digit_format = FMT_USA; }
    if (word == "*DMY") { c.datedit_order = 2; c.datedit_format = FMT_DMY; c.datedit_four_digit_format = FMT_EUR; }
    if (word == "*YMD") { c.datedit_order = 3; c.datedit_format = FMT_YMD; c.datedit_four_digit_format = FMT_ISO; }
    c.datedit_separator = text.size() == 5 ? (text[4] == '&' ? ' ' : text[4]) : '/';
    return;
  }
  if (k == kDFTNAME) {
    const bool valid = !text.empty() && text.size() <= 10 && text.find('.') == std::string::npos &&
                       is_valid_name(text.data(), text.size(), false);
    if (!valid) refuse(k, at);
  }
}

// Has to run before the keyword's parameters are handled: it sets or clears the skip mark they
// obey and presets values that they may overwrite.
void control_keyword_seen(int k, const source_position& at) {
  statement_state& s = ss();
  control_options& c = compile_options();
  if (k < 0 || k >= kControlKeywordCount) return;
  static const int kCommandKeywords[] = {kACTGRP, kALWNULL, kAUT, kBNDDIR, kCVTOPT, kDFTACTGRP, kENBPFRCOL,
                                         kFIXNBR, kGENLVL, kINDENT, kLANGID, kOPTIMIZE, kOPTION, kPRFDTA,
                                         kSRTSEQ, kTEXT, kTRUNCNBR, kUSRPRF};
  // Set even for a repeated keyword, because the repeat check comes after it.
  if (std::find(std::begin(kCommandKeywords), std::end(kCommandKeywords), k) != std::end(kCommandKeywords))
    c.command_keywords = true;
  // These two may come several times in one statement. Clearing skip lets a second CCSID be read
  // after the first was refused.
  if (k == kBNDDIR || k == kCCSID) {
    s.skip[k] = false;
  } else if (s.seen[k]) {
    // The first occurrence keeps its values, since skip makes the parameter handlers drop what the
    // repeat brings.
    report(rpgmsg::kRepeated, at);
    s.skip[k] = true;
    return;
  }
  s.seen[k] = true;
  // These presets are the meaning of a keyword given without a parameter: DEBUG alone turns debug
  // on, and the parameter in DEBUG(*NO) turns it off again.
  switch (k) {
    case kALTSEQ: c.altseq_src = true; c.altseq_ext = false; break;
    case kDEBUG: c.debug = true; break;
    case kEXTBININT: c.extbinint = true; break;
    case kFLTDIV: c.fltdiv = true; break;
    case kFTRANS: c.ftrans = true; break;
    case kNOMAIN: c.nomain = true; break;
    default: break;
  }
}

keyword_handlers build_handlers() {
  static parameter_descriptor token_param;
  static parameter_descriptor text_param;
  static std::vector<parameter_descriptor> params;
  static std::vector<keyword_descriptor> descriptors;
  // Built once and kept in statics, because the returned handlers point into them. params gets its
  // full size before an address is taken; growing it inside the loop could move the elements and
  // leave earlier descriptors with dangling pointers.
  if (descriptors.empty()) {
    params.resize(kControlKeywordCount);
    for (int k = 0; k < kControlKeywordCount; ++k) {
      parameter_descriptor& p = params[static_cast<std::size_t>(k)];
      p.new_name_kind = PLACEHOLDER_NAME;
      p.message = kMessages[k];
      p.on_token = control_parameter;
      p.on_text = control_text;
      descriptors.push_back({k, control_keyword_seen, kShapes[k].min, kShapes[k].max, kShapes[k].kind, 1,
                             &params[static_cast<std::size_t>(k)]});
    }
  }
  return keyword_handlers{rpgmsg::kNotControlKeyword, kControlKeywordCount, -1, descriptors.data()};
}

// Parses one keyword area. The caller must first set up the line scanner and ss().text, as no text
// is passed on here. Clearing seen for each area is what limits the repeat check to one statement.
void parse_control_keywords() {
  statement_state& s = ss();
  std::fill(std::begin(s.seen), std::end(s.seen), false);
  std::fill(std::begin(s.skip), std::end(s.skip), false);
  std::fill(std::begin(s.parser_seen), std::end(s.parser_seen), 0);
  std::fill(std::begin(s.parser_errors), std::end(s.parser_errors), 0);
  // 6 and 74 are also the bounds that both callers give to init_line_scanner, so they have to
  // change together.
  static const keyword_set set{rpgmsg::kNotControlKeyword, 0, 6, 74, kControlKeywordCount, kNames};
  const keyword_handlers handlers = build_handlers();
  parse_keyword_area(set, handlers, s.parser_seen, s.parser_errors, s.spans);
}

// The default control specification: the file ILEHSPEC.IRP in the
// MERROWINIDIR directory, read when the source has no control statement.
// Its kept lines (more than 6 characters, at most 25 lines) are one keyword
// area, each listed as a record of the file's own source.
struct default_control_lines {
  std::vector<std::string> kept;
  // Index of the first kept line not yet handed out.
  std::size_t next = 0;
  // Holds the line being scanned. The scanner and ss().text point into it, so it must outlive the
  // parse.
  std::string pseudo;
};
default_control_lines& default_lines() { return current_run().part<default_control_lines>(); }

// Makes the next kept line the scanner's line; 0 when none is left.
int default_control_next_line() {
  default_control_lines& d = default_lines();
  if (d.next >= d.kept.size()) return 0;
  const std::string& line = d.kept[d.next++];
  // The line is laid out like a control statement: filled with blanks to kLineWidth, with an H put
  // over whatever stands in the sixth place.
  d.pseudo.assign(kLineWidth, ' ');
  d.pseudo.replace(0, line.size(), line);
  d.pseudo[5] = 'H';
  run_state& st = state();
  source_record record;
  new_source_record(record);
  record.statement = ++st.statements_numbered;
  record.kind = kLineH;
  map_source_record(record);
  // Markers still pending from the line before are listed ahead of the new record.
  list_error_markers();
  list_source_record(record, d.pseudo.c_str());
  st.statement = record.statement;
  // control_text cuts from ss().text while tokens come from the scanner, so both must move to the
  // new line together.
  ss().text = d.pseudo.c_str();
  scanner_state& sc = scanner();
  sc.text = d.pseudo.c_str();
  sc.text_length = static_cast<int>(d.pseudo.size());
  sc.offset = 0;
  sc.statement = record.statement;
  return 1;
}

void read_default_control_spec() {
  char dir[257];
  // Without the variable, or with an empty one, there is no default and no message; the same goes
  // for a file that can't be opened.
  if (UtilGetEnv("MERROWINIDIR", dir, sizeof dir) != 0 || !dir[0]) return;
  const std::string path = std::string(dir) + "/ILEHSPEC.IRP";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return;
  default_control_lines& d = default_lines();
  // Drops the lines and the position that an earlier call in the same run may have left.
  d = default_control_lines{};
  char buffer[82];
  // One read takes at most 80 characters. The newline of a line of exactly 80 comes with the next
  // read as an empty line, which the length test below drops.
  while (static_cast<int>(d.kept.size()) < kMaxDefaultLines && std::fgets(buffer, sizeof buffer - 1, f)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() <= 6) continue;
    d.kept.push_back(line.substr(0, 80));
  }
  std::fclose(f);
  // The keyword text is each kept line from column 6 on; a file whose text
  // is white space throughout gives no default.
  const auto blank = [](const std::string& line) {
    return line.size() <= 5 || line.find_first_not_of(" \t\n\v\f\r", 5) == std::string::npos;
  };
  // all_of is true for an empty list too, so a file without a kept line ends here, before a source
  // is opened or listed.
  if (std::all_of(d.kept.begin(), d.kept.end(), blank)) return;
  run_state& st = state();
  // default_control_next_line changes st.statement with each line, so the number is saved here and
  // put back at the end.
  const std::uint32_t saved_statement = st.statement;
  const source_entry* defaults = open_local_file_source(path, saved_statement);
  list_data_area_block(path, defaults->source_id);
  // The first line is loaded by hand because init_line_scanner needs a text to start with; later
  // lines come through the callback passed to it.
  default_control_next_line();
  init_line_scanner(d.pseudo.c_str(), default_control_next_line, 6, 74, kScanContinued);
  parse_control_keywords();
  list_error_markers();
  close_local_file_source();
  st.statement = saved_statement;
}

}  // namespace

control_options& compile_options() { return current_run().part<control_options>(); }

// Also forgets the marks that last across statements, pair_marks and the CCSID ones, so it belongs
// at the start of a compilation and not between statements.
void reset_control_options() {
  compile_options() = control_options{};
  statement_state& s = ss();
  s = statement_state{};
}

void parse_control_statement() {
  ss().text = state().line;
  // Each control line is a statement of its own: a keyword repeated on the
  // next line is not a repeat within one statement. Only a literal goes on
  // on the next control line.
  init_line_scanner(state().line, [] { return read_continuation_line(kScanContinued); }, 6, 74, kScanField);
  parse_control_keywords();
}

void control_spec_pass(run_context& run) {
  run_state& st = run.state();
  // Options set before the pass stay in force unless a keyword changes them.
  const run_options keep = st.opts;
  reset_control_options();
  st.opts = keep;
  st.copy_limit = 32;
  read_next_statement();
  // The loop stops at the first statement that is not a control statement, and that one has
  // already been read by then.
  while (st.line_ready && !st.end_of_statements && st.kind == kLineH && spec_type_letter() == 'H') {
    // Counted before parsing, so even a control statement without keywords keeps the default file
    // from being read.
    ++compile_options().statement_count;
    list_error_markers();
    list_current_line();
    const std::uint32_t statement = current_statement_number();
    parse_control_statement();
    // An unchanged number means that parsing went on to no further line, so the statement is still
    // to be taken; otherwise only the pending markers are listed.
    if (current_statement_number() == statement) take_statement();
    else list_error_markers();
    read_next_statement();
  }
  if (compile_options().statement_count == 0) read_default_control_spec();
}

}  // namespace rpgcheck
