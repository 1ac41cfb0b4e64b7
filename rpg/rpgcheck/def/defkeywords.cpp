// The keyword area of a definition statement (columns 44-80 and its
// continuation lines): which keywords each kind of definition accepts, and
// the parameters the definition pass reads back.
#include "rpg/rpgcheck/def/constantcalls.h"
#include "rpg/rpgcheck/def/defkeywords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "rpg/rpgcheck/def/defcolumns.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/keywords.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

const char* const kKeywordNames[kDefinitionKeywordCount] = {
    "ALIGN",  "ALT",     "ALTSEQ",  "ASCEND",  "BASED",  "CCSID",   "CLASS",   "CONST",  "CTDATA",  "DATFMT",
    "DESCEND", "DIM",    "DTAARA",  "EXPORT",  "EXTFLD", "EXTFMT",  "EXTNAME", "EXTPGM", "EXTPROC", "FROMFILE",
    "IMPORT", "INZ",     "LIKE",    "LIKEDS",  "NOOPT",  "OCCURS",  "OPDESC",  "OPTIONS", "OVERLAY", "PACKEVEN",
    "PERRCD", "PREFIX",  "PROCPTR", "QUALIFIED", "STATIC", "TIMFMT", "TOFILE",  "VALUE",  "VARYING", "TEMPLATE",
};

// Which kinds accept each keyword: bit k for definition kind k (0 S, 1 DS,
// 2 subfield, 3 external subfield, 4 named constant, 5 PR, 6 PI, 7 parameter).
// TEMPLATE, DIM on a data structure and LIKEDS on a subfield are accepted as
// the host's later releases accept them.
constexpr std::uint8_t S = 1, DS = 2, SF = 4, EX = 8, C = 16, PR = 32, PI = 64, PA = 128;
struct keyword_shape {
  std::uint8_t kinds;
  int min_params, max_params, param_kind;
  std::uint32_t message;  // a parameter that cannot be read
};
const keyword_shape kShapes[kDefinitionKeywordCount] = {
    {DS, 0, 0, kParamNone, 0},                                   // ALIGN
    {S | SF | EX, 1, 1, kParamToken, 1048},                      // ALT
    {S | DS | SF | EX | PR | PI | PA, 1, 1, kParamWord, 1072},   // ALTSEQ
    {S | SF | EX | PA, 0, 0, kParamNone, 0},                     // ASCEND
    {S | DS, 1, 1, kParamToken, 1063},                           // BASED
    {S | SF | PR | PI | PA, 1, 1, kParamToken, 1298},            // CCSID
    {S | PR | PI | PA, 2, 2, kParamToken, 1336},                 // CLASS
    {C | PA, 0, 1, kParamToken, 1324},                           // CONST
    {S | SF | EX, 0, 0, kParamNone, 0},                          // CTDATA
    {S | SF | PR | PI | PA, 1, 1, kParamToken, 442},             // DATFMT
    {S | SF | EX | PA, 0, 0, kParamNone, 0},                     // DESCEND
    {S | DS | SF | EX | PR | PI | PA, 1, 1, kParamToken, 1061},  // DIM (on DS: an array of structures)
    {S | DS | SF, 0, 1, kParamToken, 971},                       // DTAARA
    {S | DS, 0, 1, kParamToken, 1289},                           // EXPORT
    {EX, 1, 1, kParamText, 0},                                   // EXTFLD
    {S | SF | EX, 1, 1, kParamToken, 1058},                      // EXTFMT
    {DS, 1, 2, kParamText, 0},                                   // EXTNAME
    {PR, 1, 1, kParamToken, 1218},                               // EXTPGM
    {PR, 1, 3, kParamToken, 1216},                               // EXTPROC
    {S | SF | EX, 1, 1, kParamToken, 1050},                      // FROMFILE
    {S | DS, 0, 1, kParamToken, 1291},                           // IMPORT
    {S | DS | SF | EX, 0, 1, kParamText, 1026},                  // INZ
    {S | SF | PR | PI | PA, 1, 1, kParamToken, 1038},            // LIKE
    {DS | SF | PR | PI | PA, 1, 1, kParamToken, 1038},           // LIKEDS
    {S | DS | PA, 0, 0, kParamNone, 0},                          // NOOPT
    {DS, 1, 1, kParamToken, 1137},                               // OCCURS
    {PR | PI, 0, 0, kParamNone, 0},                              // OPDESC
    {PA, 1, 4, kParamWord, 1214},                                // OPTIONS
    {SF, 1, 2, kParamToken, 1081},                               // OVERLAY
    {SF, 0, 0, kParamNone, 0},                                   // PACKEVEN
    {S | SF | EX, 1, 1, kParamToken, 1042},                      // PERRCD
    {DS, 1, 2, kParamToken, 1152},                               // PREFIX
    {S | SF | PR | PI | PA, 0, 0, kParamNone, 0},                // PROCPTR
    {DS, 0, 0, kParamNone, 0},                                   // QUALIFIED
    {S | DS | PR | PI, 0, 0, kParamNone, 0},                     // STATIC
    {S | SF | PR | PI | PA, 1, 1, kParamToken, 444},             // TIMFMT
    {S | SF | EX, 1, 1, kParamToken, 1055},                      // TOFILE
    {PA, 0, 0, kParamNone, 0},                                   // VALUE
    {S | SF | PR | PI | PA, 0, 0, kParamNone, 0},                // VARYING
    {S | DS, 0, 0, kParamNone, 0},                               // TEMPLATE
};

const std::uint32_t kNotInSet[8] = {
    rpgmsg::kKeywordStandalone, rpgmsg::kKeywordDs,        rpgmsg::kKeywordSubfield,  rpgmsg::kKeywordExtSubfield,
    rpgmsg::kKeywordConstant,   rpgmsg::kKeywordPrototype, rpgmsg::kKeywordInterface, rpgmsg::kKeywordParameter,
};

const char kAltseqWords[] = "*NONE";
const char kOptionWords[] =
    "*OMIT    "
    "*NOPASS  "
    "*VARSIZE "
    "*STRING  "
    "*RIGHTADJ";

// Pairs of keywords that may not stand on one definition: for each keyword
// (in table order), the message when it meets a keyword given earlier, and the
// keywords it may stand with. A message of 0: never tested.
struct conflict_row {
  std::uint32_t message;
  const char* may_stand_with;
};
const conflict_row kConflictRows[kDefinitionKeywordCount - 1] = {
    {1011, "ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS PREFIX QUALIFIED STATIC"},  // ALIGN
    {947, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN TIMFMT VARYING"},  // ALT
    {993, "ALIGN ALT ASCEND BASED CONST CTDATA DESCEND DIM DTAARA EXPORT EXTFLD EXTNAME EXTPROC FROMFILE IMPORT INZ LIKE NOOPT OCCURS OPDESC OPTIONS OVERLAY PERRCD PREFIX QUALIFIED STATIC TOFILE VALUE VARYING"},  // ALTSEQ
    {948, "ALT ALTSEQ BASED CCSID CONST CTDATA DATFMT DIM EXPORT EXTFLD EXTFMT FROMFILE INZ LIKE NOOPT OPTIONS OVERLAY PACKEVEN PERRCD STATIC TIMFMT TOFILE VALUE VARYING"},  // ASCEND
    {949, "ALIGN ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXTNAME LIKE LIKEDS NOOPT OCCURS PREFIX PROCPTR QUALIFIED TIMFMT VARYING"},  // BASED
    {1297, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ LIKE NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE VARYING"},  // CCSID
    {1339, "CONST DIM EXPORT EXTPROC IMPORT INZ NOOPT OPDESC OPTIONS STATIC VALUE"},  // CLASS
    {963, "ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM LIKE LIKEDS NOOPT OPTIONS PROCPTR TIMFMT VARYING"},  // CONST
    {977, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN PERRCD TIMFMT TOFILE VARYING"},  // CTDATA
    {964, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFLD EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},  // DATFMT
    {950, "ALT ALTSEQ BASED CCSID CONST CTDATA DATFMT DIM EXPORT EXTFLD EXTFMT FROMFILE INZ LIKE NOOPT OPTIONS OVERLAY PACKEVEN PERRCD STATIC TIMFMT TOFILE VALUE VARYING"},  // DESCEND
    {951, "ALT ALTSEQ ASCEND BASED CCSID CLASS CONST CTDATA DATFMT DESCEND EXPORT EXTFLD EXTFMT EXTPROC FROMFILE IMPORT INZ LIKE NOOPT OPDESC OPTIONS OVERLAY PACKEVEN PERRCD PROCPTR STATIC TIMFMT TOFILE VALUE VARYING"},  // DIM
    {952, "ALIGN ALTSEQ EXPORT EXTNAME INZ LIKE LIKEDS NOOPT OVERLAY PACKEVEN PREFIX QUALIFIED"},  // DTAARA
    {953, "ALIGN ALT ALTSEQ ASCEND CCSID CLASS CTDATA DATFMT DESCEND DIM DTAARA EXTFMT EXTNAME FROMFILE INZ LIKE LIKEDS NOOPT OCCURS PERRCD PREFIX PROCPTR QUALIFIED TIMFMT TOFILE VARYING"},  // EXPORT
    {0, "ALT ALTSEQ ASCEND CTDATA DESCEND DIM EXTFMT FROMFILE INZ PERRCD TOFILE"},  // EXTFLD
    {954, "ALT ASCEND CCSID CTDATA DESCEND DIM EXPORT EXTFLD FROMFILE LIKE NOOPT OVERLAY PACKEVEN PERRCD TOFILE VARYING"},  // EXTFMT
    {955, "ALIGN ALTSEQ BASED DTAARA EXPORT IMPORT INZ NOOPT OCCURS PREFIX QUALIFIED STATIC"},  // EXTNAME
    {1211, ""},  // EXTPGM
    {1212, "ALTSEQ CCSID CLASS DATFMT DIM LIKE LIKEDS OPDESC PROCPTR STATIC TIMFMT VARYING"},  // EXTPROC
    {956, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN PERRCD TIMFMT TOFILE VARYING"},  // FROMFILE
    {957, "ALIGN ALTSEQ CCSID CLASS DATFMT DIM EXTNAME LIKE LIKEDS NOOPT OCCURS PREFIX PROCPTR QUALIFIED TIMFMT VARYING"},  // IMPORT
    {958, "ALIGN ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM DTAARA EXPORT EXTFLD EXTNAME LIKE LIKEDS NOOPT OCCURS OVERLAY PACKEVEN PREFIX PROCPTR QUALIFIED STATIC TIMFMT VARYING"},  // INZ
    {974, "ALT ALTSEQ ASCEND BASED CCSID CONST CTDATA DESCEND DIM DTAARA EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},  // LIKE
    {1008, "BASED CONST DTAARA EXPORT EXTPROC IMPORT INZ NOOPT OCCURS OPDESC OPTIONS STATIC VALUE"},  // LIKEDS
    {1100, "ALIGN ALT ALTSEQ ASCEND BASED CCSID CLASS CONST CTDATA DATFMT DESCEND DIM DTAARA EXPORT EXTFMT EXTNAME FROMFILE INZ LIKE LIKEDS OCCURS OPTIONS PERRCD PREFIX PROCPTR QUALIFIED STATIC TIMFMT TOFILE VALUE VARYING"},  // NOOPT
    {959, "ALIGN ALTSEQ BASED EXPORT EXTNAME IMPORT INZ LIKEDS NOOPT PREFIX QUALIFIED STATIC"},  // OCCURS
    {1213, "ALTSEQ CCSID CLASS DATFMT DIM EXTPROC LIKE LIKEDS PROCPTR TIMFMT VARYING"},  // OPDESC
    {1209, "ALTSEQ ASCEND CCSID CLASS CONST DATFMT DESCEND DIM LIKE LIKEDS NOOPT PROCPTR TIMFMT VALUE VARYING"},  // OPTIONS
    {981, "ALT ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM DTAARA EXTFMT FROMFILE INZ LIKE PERRCD PROCPTR TIMFMT TOFILE VARYING"},  // OVERLAY
    {980, "ALT ASCEND CTDATA DESCEND DIM DTAARA EXTFMT FROMFILE INZ PERRCD TOFILE"},  // PACKEVEN
    {960, "ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT FROMFILE LIKE NOOPT OVERLAY PACKEVEN TIMFMT TOFILE VARYING"},  // PERRCD
    {1013, "ALIGN ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS QUALIFIED STATIC"},  // PREFIX
    {973, "BASED CONST DIM EXPORT EXTPROC IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY STATIC VALUE"},  // PROCPTR
    {1009, "ALIGN ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS PREFIX STATIC"},  // QUALIFIED
    {1245, "ALIGN ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM EXTNAME EXTPROC INZ LIKE LIKEDS NOOPT OCCURS PREFIX PROCPTR QUALIFIED TIMFMT VARYING"},  // STATIC
    {965, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFLD EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},  // TIMFMT
    {961, "ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT FROMFILE LIKE NOOPT OVERLAY PACKEVEN PERRCD TIMFMT VARYING"},  // TOFILE
    {1210, "ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM LIKE LIKEDS NOOPT OPTIONS PROCPTR TIMFMT VARYING"},  // VALUE
    {1000, "ALT ALTSEQ ASCEND BASED CCSID CONST CTDATA DESCEND DIM EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},  // VARYING
};

struct conflict_table {
  std::uint32_t messages[kDefinitionKeywordCount] = {};
  bool allowed[kDefinitionKeywordCount][kDefinitionKeywordCount] = {};
  conflict_table() {
    for (int k = 0; k < kDefinitionKeywordCount - 1; ++k) {
      messages[k] = kConflictRows[k].message;
      std::string words = kConflictRows[k].may_stand_with;
      std::size_t from = 0;
      while (from < words.size()) {
        std::size_t to = words.find(' ', from);
        if (to == std::string::npos) to = words.size();
        const std::string word = words.substr(from, to - from);
        for (int i = 0; i < kDefinitionKeywordCount; ++i) {
          if (word == kKeywordNames[i]) allowed[k][i] = true;
        }
        from = to + 1;
      }
    }
    // TEMPLATE (the last keyword) is never tested and stands with any other;
    // an array of structures (DIM on a data structure, with LIKEDS, QUALIFIED,
    // ALIGN, EXTNAME or PREFIX) is accepted as the host's later releases
    // accept it.
    for (int k = 0; k < kDefinitionKeywordCount; ++k) allowed[k][kKwTemplate] = true;
    for (const int k : {kKwLikeds, kKwQualified, kKwAlign, kKwExtname, kKwPrefix}) {
      allowed[kKwDim][k] = allowed[k][kKwDim] = true;
    }
  }
};

const conflict_table& conflicts() {
  static const conflict_table table;
  return table;
}

// The keywords of the definition being read (a part of the run context).
struct definition_keywords_run {
  definition_keyword_state state;
  int kind = 0;
};
definition_keywords_run& keywords_run() { return current_run().part<definition_keywords_run>(); }

// The first keyword met earlier on the definition (not rejected) that may not
// stand with this one gives its own conflict message; the keyword met now is
// rejected.
bool check_keyword_conflicts(int keyword, const source_position& span) {
  definition_keywords_run& kw_run = keywords_run();
  const conflict_table& t = conflicts();
  if (t.messages[keyword] == 0) return true;
  for (int i = 0; i < kDefinitionKeywordCount; ++i) {
    const definition_keyword_state& s = kw_run.state;
    if (i == keyword || !s.met[i] || s.rejected[i] || t.allowed[keyword][i]) continue;
    const std::uint32_t message = t.messages[i] != 0 ? t.messages[i] : t.messages[keyword];
    issue_message(message, span.column, span.length, span.statement, 0, nullptr);
    kw_run.state.rejected[keyword] = 1;
    return false;
  }
  return true;
}

// The keywords that belong to the main source only, and those that load an
// array or table from data (which a pointer cannot take).
bool main_source_only(int keyword) {
  for (const int kw : {kKwAlt, kKwCtdata, kKwDtaara, kKwExport, kKwExtfmt, kKwFromfile, kKwImport, kKwPerrcd, kKwTofile})
    if (kw == keyword) return true;
  return false;
}
bool loads_data(int keyword) {
  for (const int kw : {kKwAlt, kKwCtdata, kKwExtfmt, kKwFromfile, kKwPerrcd, kKwTofile})
    if (kw == keyword) return true;
  return false;
}

bool reject_met_keyword(int keyword, std::uint32_t message, const source_position& span) {
  issue_message(message, span.column, span.length, span.statement, 0, nullptr);
  keywords_run().state.rejected[keyword] = 1;
  return false;
}

// On a stand-alone field, a data structure or a subfield, whose columns are
// read before its keywords: the scope of the keyword, then its conflicts
// with the keywords before it, the kind of its data structure and the data
// class. They run the moment the keyword is met, so one they reject takes no
// part in the conflicts of the keywords after it, and draws one message.
bool check_met_keyword(int kind, int keyword, const source_position& span) {
  const bool by_columns = kind == kKindStandalone || kind == kKindDataStructure || kind == kKindSubfield;
  if (!by_columns) return check_keyword_conflicts(keyword, span);
  const defcol::definition_line_fields& f = defcol::line_fields();
  if (f.in_procedure && main_source_only(keyword))
    return reject_met_keyword(keyword, rpgmsg::kKeywordInSubprocedure, span);
  // The main source's fields keep their values between calls already.
  if (!f.in_procedure && kind != kKindSubfield && keyword == kKwStatic)
    return reject_met_keyword(keyword, rpgmsg::kStaticOutsideProcedure, span);
  if (!check_keyword_conflicts(keyword, span)) return false;
  if (const std::uint32_t message = defcol::structure_kind_message(kind, keyword))
    return reject_met_keyword(keyword, message, span);
  if (f.data_class == CLASS_POINTER && loads_data(keyword))
    return reject_met_keyword(keyword, rpgmsg::kPointerLoadKeyword, span);
  return true;
}

void on_keyword(int keyword, const source_position& span) {
  definition_keywords_run& kw_run = keywords_run();
  if (keyword < 0 || keyword >= kDefinitionKeywordCount) return;
  definition_keyword_state& s = kw_run.state;
  if (s.met[keyword]) {
    // A keyword given twice (a second value of a named constant too): the
    // repeat is reported and its parameters are not recorded.
    issue_message(rpgmsg::kKeywordRepeated, span.column, span.length, span.statement, 0, nullptr);
    s.repeated[keyword] = 1;
    return;
  }
  s.met[keyword] = 1;
  s.positions[keyword] = span;
  if (!(kShapes[keyword].kinds & (1u << kw_run.kind))) {
    issue_message(kNotInSet[kw_run.kind], span.column, span.length, span.statement, 0, nullptr);
    s.rejected[keyword] = 1;
    return;
  }
  check_met_keyword(kw_run.kind, keyword, span);
}


// The value of a named constant may be a built-in call whose arguments the
// keyword reader leaves to the scanner ("%LEN('abc')"): its argument list,
// up to the matching ")", belongs to the value; the span grows to cover it.
// Gives the literal of the call's value when it is known now, else none;
// names_data, when given, is set once an argument names a defined field.
dict_entry* read_call_arguments(dict_entry* call, source_position& span, bool& ended, bool* names_data = nullptr) {
  const source_position at = span;
  std::vector<dict_entry*> arguments;  // the first operand of each argument
  std::vector<source_position> places;  // and its place
  bool single_operands = true;         // no argument is an expression
  bool argument_start = false;
  scanner_state& s = scanner();
  int peek = s.offset;
  while (peek < s.length && scan_char(peek) == ' ') ++peek;
  if (s.has_pushed || peek >= s.length || scan_char(peek) != '(') return nullptr;
  scan_options options;
  options.new_name_kind = PLACEHOLDER_NAME;
  options.qualified_names = 1;
  int depth = 0;
  for (int guard = 0; guard < 100000; ++guard) {
    verifier_token token;
    const int result = next_token(options, token);
    if (token.kind == kTokenEnd) {
      issue_message(rpgmsg::kCloseParenExpected, token.position, std::max<std::uint16_t>(token.length, 1), token.statement, 0,
                    nullptr);
      push_back_token(token, result);
      ended = true;
      return nullptr;
    }
    if (token.statement == span.statement && token.position >= span.column)
      span.length = static_cast<std::uint16_t>(token.position + token.length - span.column);
    const bool separator = token.kind == kTokenPunctuation &&
                           ((token.value == kPunctOpen && depth == 0) || (token.value == kPunctColon && depth == 1) ||
                            (token.value == kPunctClose && depth == 1));
    if (token.kind == kTokenOperand && names_data != nullptr && token.entry != nullptr) {
      const dict_entry* named = resolve_alias_entry(token.entry);
      if (named != nullptr && named->type == FIELD_NAME && (named->flags & DEFINED)) *names_data = true;
    }
    if (token.kind == kTokenOperand && argument_start && depth == 1) {
      dict_entry* argument = token.entry;
      source_position place{token.statement, token.position, token.length};
      // A call as an argument ("%LEN(%TRIM('  a'))") takes the value of
      // its own arguments; one without a known value leaves none here.
      if (argument != nullptr && argument->type == BUILTIN_CALL && !(argument->flags & ANALYSED)) {
        argument = read_call_arguments(argument, place, ended, names_data);
        if (ended) return nullptr;
        if (argument == nullptr) single_operands = false;
        if (place.statement == span.statement && place.column >= span.column)
          span.length = static_cast<std::uint16_t>(
              std::max<int>(span.length, place.column + place.length - span.column));
      }
      arguments.push_back(argument);
      places.push_back(place);
    } else if (!separator) {
      single_operands = false;
    }
    argument_start = false;
    if (token.kind != kTokenPunctuation) continue;
    if (token.value == kPunctOpen && ++depth == 1) argument_start = true;
    else if (token.value == kPunctColon && depth == 1) argument_start = true;
    else if (token.value == kPunctClose && --depth == 0) {
      check_constant_edit_call(call, arguments, at);
      return single_operands ? folded_call_value(call, arguments, places, at) : nullptr;
    }
  }
  return nullptr;
}

void reference_when_defined(dict_entry* target, dict_entry*, source_position at, source_position, std::int32_t,
                            std::int32_t) {
  add_xref_reference(target, at.statement, XREF_PLAIN);
}

// A named parameter is a reference of the definition statement; a name not
// yet defined gets it once it is.
void cross_reference_parameter(dict_entry* entry, const source_position& at) {
  if (!xref_wanted() || entry == nullptr || entry->namelen == 0) return;
  if (entry->type == PLACEHOLDER_NAME && !(entry->flags & DEFINED))
    queue_deferred_check(reference_when_defined, "reference_when_defined", entry, nullptr, at, nullptr, 0, 0);
  else
    add_xref_reference(entry, at.statement, XREF_PLAIN);
}

void on_token(int keyword, int parameter, dict_entry* entry, const source_position& given) {
  definition_keywords_run& kw_run = keywords_run();
  if (keyword < 0 || keyword >= kDefinitionKeywordCount || parameter < 0 || parameter >= kMaxKeywordParams) return;
  if (kw_run.state.repeated[keyword]) return;
  source_position span = given;
  if (!kw_run.state.rejected[keyword]) cross_reference_parameter(entry, given);
  // The keywords that take a constant read a built-in call's arguments with
  // it; a call whose value is known stands as its literal.
  const bool takes_constant = (keyword == kKwConst && kw_run.kind == kKindConstant) || keyword == kKwExport ||
                              keyword == kKwImport || keyword == kKwClass || keyword == kKwExtproc;
  if (takes_constant && entry != nullptr && entry->type == BUILTIN_CALL && !(entry->flags & ANALYSED)) {
    bool ended = false, names_data = false;
    if (dict_entry* value = read_call_arguments(entry, span, ended, &names_data)) entry = value;
    else kw_run.state.varying_call[keyword][parameter] = !ended && call_value_varies(entry, names_data);
  }
  kw_run.state.values[keyword][parameter] = entry;
  kw_run.state.value_positions[keyword][parameter] = span;
  if (parameter + 1 > kw_run.state.counts[keyword]) kw_run.state.counts[keyword] = parameter + 1;
}

void on_word(int keyword, int parameter, int word, const source_position& span) {
  definition_keywords_run& kw_run = keywords_run();
  if (keyword < 0 || keyword >= kDefinitionKeywordCount || parameter < 0 || parameter >= kMaxKeywordParams) return;
  if (kw_run.state.words[keyword] & (1u << word)) {
    // A word of the list given twice.
    issue_message(rpgmsg::kWordRepeated, span.column, span.length, span.statement, 0, nullptr);
    return;
  }
  kw_run.state.words[keyword] |= 1u << word;
  kw_run.state.value_positions[keyword][parameter] = span;
  if (parameter + 1 > kw_run.state.counts[keyword]) kw_run.state.counts[keyword] = parameter + 1;
}

constexpr int kBuiltinAddrNumber = 3;  // %ADDR

// The name %ADDR addresses in an initial value must be a field; an index
// only goes with an array and must be a whole-number field or a positive
// literal within the first dimension. Run once the name is defined.
void check_address_argument(dict_entry* written, dict_entry* index_written, source_position at,
                            source_position index_at, std::int32_t indexes, std::int32_t) {
  dict_entry* target = resolve_alias_entry(written);
  if (target == nullptr || (target->flags & IN_ERROR) != 0) return;
  const auto report = [](std::uint32_t message, const source_position& where, const dict_entry* named) {
    const std::string name = named != nullptr ? std::string(named->name, named->namelen) : std::string();
    const char* values[] = {name.c_str()};
    issue_message(message, where.column, where.length, where.statement, 1, values);
  };
  if (target->type != FIELD_NAME) {
    report(rpgmsg::kAddrOperand, at, target);
    return;
  }
  if (indexes == 0) return;
  const def_info* info = find_info(target);
  const field_member& f = target->field();
  if (f.shape != SHAPE_ARRAY && f.shape != SHAPE_TABLE && (info == nullptr || info->dim_count == 0)) {
    report(rpgmsg::kIndexOnScalar, index_at, target);
    return;
  }
  dict_entry* index = index_written != nullptr ? resolve_alias_entry(index_written) : nullptr;
  if (index == nullptr) return;
  if (index->type == CONSTANT_NAME && index->constant().literal != nullptr) index = index->constant().literal;
  bool good = false;
  if (index->type == FIELD_NAME) {
    const field_member& i = index->field();
    good = (index->flags & DEFINED) == 0 ||
           (i.shape == SHAPE_SCALAR && i.data_class == CLASS_NUMERIC && i.decimals == 0);
  } else if (index->type == NUMERIC_LITERAL) {
    const std::string text(index->name, index->namelen);
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const unsigned long value = digits ? std::strtoul(text.c_str(), nullptr, 10) : 0;
    const unsigned long dimension = info != nullptr && info->dim_count > 0 ? info->dims[0] : 0;
    good = value > 0 && (dimension == 0 || value <= dimension);
  }
  if (!good) report(rpgmsg::kIndexRange, index_at, index_written);
}

// An initial value may be an expression of built-in calls: its text is
// read token by token on its own, so that its literals are checked, and its
// first operand is kept.
dict_entry* scan_value_text(const source_position& span) {
  definition_keywords_run& kw_run = keywords_run();
  const scanner_state saved = scanner();
  init_line_scanner(nullptr, nullptr, span.column, span.length, kScanField);
  scan_options options;
  options.new_name_kind = PLACEHOLDER_NAME;
  dict_entry* first = nullptr;
  int indexes = 0;
  source_position target_at{}, index_at{};
  dict_entry* first_index = nullptr;
  for (int guard = 0; guard < span.length + 1; ++guard) {
    verifier_token token;
    const int before = scanner().offset;
    const int result = next_token(options, token);
    if (result == kTokenRead && token.kind == kTokenEnd) break;
    if (result == kTokenRead && token.kind == kTokenOperand) {
      if (!first) {
        first = token.entry;
        if (!kw_run.state.rejected[kKwInz]) cross_reference_parameter(first, {token.statement, token.position, token.length});
        // A call other than %ADDR takes the value of its arguments when they
        // are literals; otherwise the INZ check learns whether it varies.
        // A call the scanner read whole (no arguments) is the built-in alone.
        if (first != nullptr && first->type == BUILTIN_CALL && entry_code(first) != kBuiltinAddrNumber) {
          source_position place{token.statement, token.position, token.length};
          bool ended = false, names_data = false;
          dict_entry* value = (first->flags & ANALYSED) ? nullptr : read_call_arguments(first, place, ended, &names_data);
          if (ended) break;
          // The call's value is the initial value only when nothing follows
          // the call ("%LEN(A) + 1" keeps the call).
          int rest = scanner().offset;
          while (rest < scanner().length && scan_char(rest) == ' ') ++rest;
          if (value == nullptr) note_inz_call_value(span, first, names_data);
          else if (rest >= scanner().length) first = value;
        }
      } else if (first->type == BUILTIN_CALL && entry_code(first) == kBuiltinAddrNumber) {
        // The addressed name, then the index values of its element.
        if (!kw_run.state.inz_address_target) {
          kw_run.state.inz_address_target = token.entry;
          target_at = {token.statement, token.position, token.length};
          indicators_addressed(token.entry);
          for (std::uint32_t& index : kw_run.state.inz_address_indexes) index = 1;
        } else if (indexes < 3) {
          if (indexes == 0) {
            first_index = token.entry;
            index_at = {token.statement, token.position, token.length};
          }
          dict_entry* value = resolve_alias_entry(token.entry);
          if (value && value->type == NUMERIC_LITERAL)
            kw_run.state.inz_address_indexes[indexes] =
                static_cast<std::uint32_t>(std::strtoul(std::string(value->name, value->namelen).c_str(), nullptr, 10));
          ++indexes;
        }
      }
    }
    if (scanner().offset == before) ++scanner().offset;
  }
  scanner() = saved;
  if (dict_entry* target = kw_run.state.inz_address_target; target != nullptr && target_at.statement != 0) {
    dict_entry* resolved = resolve_alias_entry(target);
    if (resolved != nullptr && (resolved->flags & DEFINED) == 0 &&
        (resolved->type < CHAR_LITERAL || resolved->type > UCS2_LITERAL))
      queue_deferred_check(check_address_argument, "check_address_argument", resolved, first_index, target_at,
                           &index_at, indexes, 0);
    else
      check_address_argument(target, first_index, target_at, index_at, indexes, 0);
  }
  return first;
}

void on_text(int keyword, int parameter, const source_position& span) {
  definition_keywords_run& kw_run = keywords_run();
  if (keyword < 0 || keyword >= kDefinitionKeywordCount || parameter < 0 || parameter >= kMaxKeywordParams) return;
  kw_run.state.value_positions[keyword][parameter] = span;
  if (parameter + 1 > kw_run.state.counts[keyword]) kw_run.state.counts[keyword] = parameter + 1;
  if (keyword == kKwInz && !kw_run.state.repeated[keyword])
    kw_run.state.values[keyword][parameter] = scan_value_text(span);
  if ((keyword == kKwExtname || keyword == kKwExtfld) && !kw_run.state.repeated[keyword]) {
    // The scanner is still on the line of the text.
    std::string text;
    for (int i = 0; i < span.length; ++i)
      text += static_cast<char>(std::toupper(static_cast<unsigned char>(line_char(span.column + i))));
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (keyword == kKwExtfld) kw_run.state.extfld = text;
    else if (parameter == 0) kw_run.state.extname_file = text;
    else kw_run.state.extname_format = text;
  }
}

struct handler_tables {
  parameter_descriptor params[kDefinitionKeywordCount];
  keyword_descriptor descriptors[kDefinitionKeywordCount];
  handler_tables() {
    for (int k = 0; k < kDefinitionKeywordCount; ++k) {
      parameter_descriptor& p = params[k];
      p.new_name_kind = PLACEHOLDER_NAME;
      p.message = kShapes[k].message;
      p.on_token = on_token;
      p.on_text = on_text;
      p.on_word = on_word;
      if (k == kKwAltseq) {
        p.words = kAltseqWords;
        p.word_count = 1;
        p.word_width = 5;
      } else if (k == kKwOptions) {
        p.words = kOptionWords;
        p.word_count = 5;
        p.word_width = 9;
      }
      descriptors[k] = {k, on_keyword, kShapes[k].min_params, kShapes[k].max_params, kShapes[k].param_kind, 1,
                        &params[k]};
    }
  }
};

}  // namespace

const char* definition_keyword_name(int keyword) {
  return keyword >= 0 && keyword < kDefinitionKeywordCount ? kKeywordNames[keyword] : "";
}

definition_keyword_state& definition_keywords() { return keywords_run().state; }

void parse_definition_keywords(int kind) {
  definition_keywords_run& kw_run = keywords_run();
  static const handler_tables tables;
  // Made afresh in place: the state is large, and a copy of a fresh one
  // would cost more than the statement's keywords.
  definition_keyword_state& fresh = kw_run.state;
  std::destroy_at(&fresh);
  std::construct_at(&fresh);
  kw_run.kind = kind;
  constexpr int kKeywordStart = 43;  // column 44
  constexpr int kKeywordWidth = 37;  // to column 80
  init_line_scanner(nullptr, nullptr, kKeywordStart, kKeywordWidth, kScanContinued);
  scanner().spec_letter = 'D';
  static const keyword_set set{rpgmsg::kKeywordUnknown, 0, kKeywordStart, kKeywordWidth, kDefinitionKeywordCount,
                               kKeywordNames};
  // A named constant may give its value without the word CONST.
  const keyword_handlers handlers{rpgmsg::kKeywordUnknown, kDefinitionKeywordCount,
                                  kind == kKindConstant ? kKwConst : -1, tables.descriptors};
  std::uint16_t seen[kDefinitionKeywordCount] = {};
  std::uint16_t errors[kDefinitionKeywordCount] = {};
  source_position spans[kDefinitionKeywordCount] = {};
  parse_keyword_area(set, handlers, seen, errors, spans);
  for (int k = 0; k < kDefinitionKeywordCount; ++k) {
    if (errors[k]) kw_run.state.rejected[k] = 1;
    if (seen[k] && !kw_run.state.met[k]) {
      kw_run.state.met[k] = 1;
      kw_run.state.positions[k] = spans[k];
    }
  }
}

}  // namespace rpgcheck
