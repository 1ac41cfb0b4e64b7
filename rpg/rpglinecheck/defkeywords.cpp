// The keywords of a definition statement: the keyword table, one keyword
// set per definition type, which keywords may be given together, and the
// checks of each keyword and its parameters. The handlers fill the
// statement's state that the statement check reads afterwards.
#include <cstring>
#include <string>

#include "rpg/rpglinecheck/datetime.h"
#include "rpg/rpglinecheck/defspec.h"
#include "rpg/rpglinecheck/fieldreaders.h"
#include "rpg/rpglinecheck/keywords.h"
#include "rpg/rpglinecheck/scanner.h"
#include "rpg/rpglinecheck/statements.h"
#include "rpg/rpglinecheck/linemessages.h"

namespace rlc {

namespace {

// Checks the keyword area of one definition statement against tables and leaves the outcome in the
// shared statement state ds. check_definition_keywords picks the rule set for the definition's
// kind and hands it to check_keyword_area together with the callbacks. definition_keyword_seen
// judges a keyword against those already given, and typed_parameter, inz_parameter, options_value
// and raw_parameter judge its parameters and store the values. A failure sets ds.errors for that
// keyword, which silences its later parameters and makes keyword_ok false. The tables kNames,
// kMembership and kConflict share one index, the keyword number, so their order must change
// together.
const char* const kNames[kDefinitionKeywords] = {
    "ALIGN",   "ALT",      "ALTSEQ", "ASCEND",    "BASED",  "CCSID",  "CLASS",  "CONST",  "CTDATA",   "DATFMT",
    "DESCEND", "DIM",      "DTAARA", "EXPORT",    "EXTFLD", "EXTFMT", "EXTNAME", "EXTPGM", "EXTPROC", "FROMFILE",
    "IMPORT",  "INZ",      "LIKE",   "LIKEDS",    "NOOPT",  "OCCURS", "OPDESC", "OPTIONS", "OVERLAY", "PACKEVEN",
    "PERRCD",  "PREFIX",   "PROCPTR", "QUALIFIED", "STATIC", "TEMPLATE", "TIMFMT", "TOFILE", "VALUE", "VARYING"};

// Sets a keyword belongs to.
enum : std::uint8_t { S = 1, C = 2, DS = 4, PR = 8, PI = 16, SUB = 32, SOP = 64, EXT = 128 };
// TEMPLATE on a data structure, DIM on a data structure (DIM after
// QUALIFIED or LIKEDS, not with ALIGN) and OVERLAY after LIKEDS are accepted
// as the host's later releases accept them: real programs write them so.
const std::uint8_t kMembership[kDefinitionKeywords] = {
    DS,                                   // ALIGN
    S | SUB | SOP | EXT,                  // ALT
    S | DS | PR | PI | SUB | SOP | EXT,   // ALTSEQ
    S | SUB | SOP | EXT,                  // ASCEND
    S | DS,                               // BASED
    S | PR | PI | SUB | SOP,              // CCSID
    S | PR | PI | SOP,                    // CLASS
    C | SOP,                              // CONST
    S | SUB | SOP | EXT,                  // CTDATA
    S | PR | PI | SUB | SOP,              // DATFMT
    S | SUB | SOP | EXT,                  // DESCEND
    S | DS | PR | PI | SUB | SOP | EXT,   // DIM
    S | DS | SUB | SOP,                   // DTAARA
    S | DS,                               // EXPORT
    EXT,                                  // EXTFLD
    S | SUB | SOP | EXT,                  // EXTFMT
    DS,                                   // EXTNAME
    PR,                                   // EXTPGM
    PR,                                   // EXTPROC
    S | SUB | SOP | EXT,                  // FROMFILE
    S | DS,                               // IMPORT
    S | DS | SUB | SOP | EXT,             // INZ
    S | PR | PI | SUB | SOP,              // LIKE
    DS | PR | PI | SOP,                   // LIKEDS
    S | DS | SOP,                         // NOOPT
    DS,                                   // OCCURS
    PR | PI,                              // OPDESC
    SOP,                                  // OPTIONS
    SUB | SOP,                            // OVERLAY
    SUB | SOP,                            // PACKEVEN
    S | SUB | SOP | EXT,                  // PERRCD
    DS,                                   // PREFIX
    S | PR | PI | SUB | SOP | EXT,        // PROCPTR
    DS,                                   // QUALIFIED
    S | DS | PR | PI,                     // STATIC
    DS,                                   // TEMPLATE
    S | PR | PI | SUB | SOP,              // TIMFMT
    S | SUB | SOP | EXT,                  // TOFILE
    SOP,                                  // VALUE
    S | PR | PI | SUB | SOP,              // VARYING
};

// Which keywords each keyword may be given with (row: the keyword added).
struct compat_row {
  // The keyword being added, which selects the row of the matrix that build_matrix fills.
  int keyword;
  // Blank-separated names spelled as in kNames. A word that matches no name is passed over
  // silently by build_matrix, so a misspelling leaves its pair refused.
  const char* allowed;
};
// Long lists are split into adjacent string literals that the language joins as they stand. Each
// piece but the last must therefore end in a blank, or two names run together and neither is
// found. A pair is looked up by the later keyword's row, so permitting both orders takes an entry
// in both rows.
const compat_row kCompat[] = {
    {kAlign, "ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS PREFIX QUALIFIED STATIC"},
    {kAlt, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN TIMFMT VARYING"},
    {kAltseq, "ALIGN ALT ASCEND BASED CONST CTDATA DESCEND DIM DTAARA EXPORT EXTFLD EXTNAME EXTPROC FROMFILE IMPORT INZ "
              "LIKE NOOPT OCCURS OPDESC OPTIONS OVERLAY PERRCD PREFIX QUALIFIED STATIC TOFILE VALUE VARYING"},
    {kAscend, "ALT ALTSEQ BASED CCSID CONST CTDATA DATFMT DIM EXPORT EXTFLD EXTFMT FROMFILE INZ LIKE NOOPT OPTIONS "
              "OVERLAY PACKEVEN PERRCD STATIC TIMFMT TOFILE VALUE VARYING"},
    {kBased, "ALIGN ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXTNAME LIKE LIKEDS NOOPT OCCURS PREFIX PROCPTR QUALIFIED "
             "TIMFMT VARYING"},
    {kCcsid, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ LIKE NOOPT OPDESC "
             "OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE VARYING"},
    {kClass, "CONST DIM EXPORT EXTPROC IMPORT INZ NOOPT OPDESC OPTIONS STATIC VALUE"},
    {kConst, "ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM LIKE LIKEDS NOOPT OPTIONS PROCPTR TIMFMT VARYING"},
    {kCtdata, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN PERRCD TIMFMT "
              "TOFILE VARYING"},
    {kDatfmt, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFLD EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS "
              "OVERLAY PERRCD STATIC TOFILE VALUE"},
    {kDescend, "ALT ALTSEQ BASED CCSID CONST CTDATA DATFMT DIM EXPORT EXTFLD EXTFMT FROMFILE INZ LIKE NOOPT OPTIONS "
               "OVERLAY PACKEVEN PERRCD STATIC TIMFMT TOFILE VALUE VARYING"},
    {kDim, "ALT ALTSEQ ASCEND BASED CCSID CLASS CONST CTDATA DATFMT DESCEND EXPORT EXTFLD EXTFMT EXTPROC FROMFILE IMPORT "
           "INZ LIKE NOOPT OPDESC OPTIONS OVERLAY PACKEVEN PERRCD PROCPTR STATIC TIMFMT TOFILE VALUE VARYING "
           "LIKEDS QUALIFIED"},
    {kDtaara, "ALIGN ALTSEQ EXPORT EXTNAME INZ LIKE LIKEDS NOOPT OVERLAY PACKEVEN PREFIX QUALIFIED"},
    {kExport, "ALIGN ALT ALTSEQ ASCEND CCSID CLASS CTDATA DATFMT DESCEND DIM DTAARA EXTFMT EXTNAME FROMFILE INZ LIKE "
              "LIKEDS NOOPT OCCURS PERRCD PREFIX PROCPTR QUALIFIED TIMFMT TOFILE VARYING"},
    {kExtfld, "ALT ALTSEQ ASCEND CTDATA DESCEND DIM EXTFMT FROMFILE INZ PERRCD TOFILE"},
    {kExtfmt, "ALT ASCEND CCSID CTDATA DESCEND DIM EXPORT EXTFLD FROMFILE LIKE NOOPT OVERLAY PACKEVEN PERRCD TOFILE "
              "VARYING"},
    {kExtname, "ALIGN ALTSEQ BASED DTAARA EXPORT IMPORT INZ NOOPT OCCURS PREFIX QUALIFIED STATIC"},
    {kExtpgm, ""},
    {kExtproc, "ALTSEQ CCSID CLASS DATFMT DIM LIKE LIKEDS OPDESC PROCPTR STATIC TIMFMT VARYING"},
    {kFromfile, "ALTSEQ ASCEND CCSID DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT LIKE NOOPT OVERLAY PACKEVEN PERRCD TIMFMT "
                "TOFILE VARYING"},
    {kImport, "ALIGN ALTSEQ CCSID CLASS DATFMT DIM EXTNAME LIKE LIKEDS NOOPT OCCURS PREFIX PROCPTR QUALIFIED TIMFMT "
              "VARYING"},
    {kInz, "ALIGN ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM DTAARA EXPORT EXTFLD EXTNAME LIKE LIKEDS NOOPT OCCURS "
           "OVERLAY PACKEVEN PREFIX PROCPTR QUALIFIED STATIC TIMFMT VARYING"},
    {kLike, "ALT ALTSEQ ASCEND BASED CCSID CONST CTDATA DESCEND DIM DTAARA EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ "
            "NOOPT OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},
    {kLikeds, "BASED CONST DTAARA EXPORT EXTPROC IMPORT INZ NOOPT OCCURS OPDESC OPTIONS STATIC VALUE"},
    {kNoopt, "ALIGN ALT ALTSEQ ASCEND BASED CCSID CLASS CONST CTDATA DATFMT DESCEND DIM DTAARA EXPORT EXTFMT EXTNAME "
             "FROMFILE INZ LIKE LIKEDS OCCURS OPTIONS PERRCD PREFIX PROCPTR QUALIFIED STATIC TIMFMT TOFILE VALUE VARYING"},
    {kOccurs, "ALIGN ALTSEQ BASED EXPORT EXTNAME IMPORT INZ LIKEDS NOOPT PREFIX QUALIFIED STATIC"},
    {kOpdesc, "ALTSEQ CCSID CLASS DATFMT DIM EXTPROC LIKE LIKEDS PROCPTR TIMFMT VARYING"},
    {kOptions, "ALTSEQ ASCEND CCSID CLASS CONST DATFMT DESCEND DIM LIKE LIKEDS NOOPT PROCPTR TIMFMT VALUE VARYING"},
    {kOverlay, "ALT ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM DTAARA EXTFMT FROMFILE INZ LIKE PERRCD PROCPTR TIMFMT "
               "TOFILE VARYING LIKEDS"},
    {kPackeven, "ALT ASCEND CTDATA DESCEND DIM DTAARA EXTFMT FROMFILE INZ PERRCD TOFILE"},
    {kPerrcd, "ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT FROMFILE LIKE NOOPT OVERLAY PACKEVEN "
              "TIMFMT TOFILE VARYING"},
    {kPrefix, "ALIGN ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS QUALIFIED STATIC"},
    {kProcptr, "BASED CONST DIM EXPORT EXTPROC IMPORT INZ NOOPT OPDESC OPTIONS OVERLAY STATIC VALUE"},
    {kQualified, "ALIGN ALTSEQ BASED DTAARA EXPORT EXTNAME IMPORT INZ NOOPT OCCURS PREFIX STATIC"},
    {kStatic, "ALIGN ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM EXTNAME EXTPROC INZ LIKE LIKEDS NOOPT OCCURS PREFIX "
              "PROCPTR QUALIFIED TIMFMT VARYING"},
    {kTimfmt, "ALT ASCEND BASED CONST CTDATA DESCEND DIM EXPORT EXTFLD EXTPROC FROMFILE IMPORT INZ NOOPT OPDESC OPTIONS "
              "OVERLAY PERRCD STATIC TOFILE VALUE"},
    {kTofile, "ALTSEQ ASCEND CCSID CTDATA DATFMT DESCEND DIM EXPORT EXTFLD EXTFMT FROMFILE LIKE NOOPT OVERLAY PACKEVEN "
              "PERRCD TIMFMT VARYING"},
    {kValue, "ALTSEQ ASCEND CCSID CLASS DATFMT DESCEND DIM LIKE LIKEDS NOOPT OPTIONS PROCPTR TIMFMT VARYING"},
    {kVarying, "ALT ALTSEQ ASCEND BASED CCSID CONST CTDATA DESCEND DIM EXPORT EXTFMT EXTPROC FROMFILE IMPORT INZ NOOPT "
               "OPDESC OPTIONS OVERLAY PERRCD STATIC TOFILE VALUE"},
};

// Conflict messages, by the keyword already seen.
const std::uint16_t kConflict[kDefinitionKeywords] = {
    linemsg::kKeywordAlignConflictsKeywordAfter, linemsg::kKeywordAltConflictsKeywordAfter, linemsg::kKeywordAltseqConflictsKeywordAfter, linemsg::kKeywordAscendConflictsKeywordAfter, linemsg::kKeywordBasedConflictsKeywordAfter, linemsg::kKeywordCcsidConflictsKeywordAfter, linemsg::kKeywordClassConflictsKeywordAfter, linemsg::kKeywordConstConflictsKeywordAfter, linemsg::kKeywordCtdataConflictsKeywordAfter, linemsg::kKeywordDatfmtConflictsKeywordAfter, linemsg::kKeywordDescendConflictsKeywordAfter, linemsg::kKeywordDimConflictsKeywordAfter, linemsg::kKeywordDtaaraConflictsKeywordAfter, linemsg::kKeywordExportConflictsKeywordAfter, linemsg::kKeywordExtfldConflictsKeywordAfter, linemsg::kKeywordExtfmtConflictsKeywordAfter, linemsg::kKeywordExtnameConflictsKeywordAfter, linemsg::kKeywordExtpgmConflictsKeywordAfter, linemsg::kKeywordExtprocConflictsKeywordAfter, linemsg::kKeywordFromfileConflictsKeywordAfter,
    linemsg::kKeywordImportConflictsKeywordAfter, linemsg::kKeywordInzConflictsKeywordAfter, linemsg::kKeywordLikeConflictsKeywordAfter, linemsg::kKeywordLikedsConflictsKeywordAfter, linemsg::kKeywordNooptConflictsKeywordAfter, linemsg::kKeywordOccursConflictsKeywordAfter, linemsg::kKeywordOpdescConflictsKeywordAfter, linemsg::kKeywordOptionsConflictsKeywordAfter, linemsg::kKeywordOverlayConflictsKeywordAfter, linemsg::kKeywordPackevenConflictsKeywordAfter, linemsg::kKeywordPerrcdConflictsKeywordAfter, linemsg::kKeywordPrefixConflictsKeywordAfter, linemsg::kKeywordProcptrConflictsKeywordAfter, linemsg::kKeywordQualifiedConflictsKeywordAfter, linemsg::kKeywordStaticConflictsKeywordAfter, 0, linemsg::kKeywordTimfmtConflictsKeywordAfter, linemsg::kKeywordTofileConflictsKeywordAfter, linemsg::kKeywordValueConflictsKeywordAfter, linemsg::kKeywordVaryingConflictsKeywordAfter};

// Indexed by the keyword being added, then by the keyword already given. It starts all false as a
// static array, so a pair is refused unless build_matrix sets it.
bool allowed[kDefinitionKeywords][kDefinitionKeywords];

// Turns the name lists of kCompat into the matrix on the first call and returns at once
// afterwards. It must run before the first keyword is checked, which check_definition_keywords
// sees to.
void build_matrix() {
  static bool built = false;
  if (built) return;
  for (int b = 0; b < kDefinitionKeywords; ++b) {
    // TEMPLATE goes with everything in both directions and so needs no row in kCompat. This is
    // also why its slot in kConflict can be 0: that message is never looked up.
    allowed[kTemplate][b] = true;
    allowed[b][kTemplate] = true;
  }
  for (const compat_row& row : kCompat) {
    const char* p = row.allowed;
    // An empty list, as EXTPGM has, skips this loop, and the keyword then conflicts with whatever
    // stands before it except TEMPLATE.
    while (*p) {
      while (*p == ' ') ++p;
      const char* end = p;
      while (*end && *end != ' ') ++end;
      // The length is compared before the bytes, so a name that begins like another, such as
      // EXTPROC and EXTPGM or LIKE and LIKEDS, matches nothing but itself.
      for (int b = 0; b < kDefinitionKeywords; ++b)
        if (static_cast<std::size_t>(end - p) == std::strlen(kNames[b]) && std::memcmp(p, kNames[b], end - p) == 0)
          allowed[row.keyword][b] = true;
      p = end;
    }
  }
  built = true;
}

// Messages given in more than one place.

// ------------------------------------------------------------ helpers

void fault(int k, std::uint16_t message, const source_pos& at, const char* value = nullptr,
           const char* second = nullptr) {
  // Reports and marks the keyword in one step. After this skip(k) is true, so one keyword does not
  // collect a chain of follow-on messages from its remaining parameters. Code that calls
  // report_place directly leaves the keyword usable.
  report_place(message, at, value, second);
  ds.errors[k] = 1;
}
// The parameter handlers test this first: nothing is stored from a keyword that has already failed
// or been repeated.
bool skip(int k) { return ds.errors[k] || ds.duplicate[k]; }

// Accepts a null record and answers false, so callers can pass an absent parameter. The cast is
// there because info takes a non-const record; nothing is changed through it.
bool is_word(const name_record* v, std::uint16_t code) {
  return v && v->kind == kTokenSpecialWord && info(const_cast<name_record*>(v)).code == code;
}
// A plain name. Words starting with an asterisk and names flagged as indicator, date word or page
// word are left out; LIKE and LIKEDS need some of these and test the token kind themselves.
bool is_name(const name_record* v) {
  return v && v->kind == kTokenName && v->text[0] != '*' &&
         !(info(const_cast<name_record*>(v)).name_flags & (kNameIndicator | kNameDateWord | kNamePageWord));
}
// Bit 0x2 of the result classes is the same numeric bit that inz_value_fit tests for a numeric
// definition.
bool numeric_builtin(const name_record* v) {
  return v && v->kind == kTokenBuiltin && (info(const_cast<name_record*>(v)).result_classes & 0x2);
}
// A whole number without sign or decimal positions.
bool whole_number(const name_record* v, std::int64_t& value) {
  // The value is written only when the token qualifies, so callers must test the result before
  // using it.
  if (!v || v->kind != kTokenNumericLiteral) return false;
  const token_info& t = info(const_cast<name_record*>(v));
  // Eighteen digits is the bound that keeps the sum below inside 64 bits: 999999999999999999 fits,
  // while a 19-digit number might not.
  if (t.negative || t.decimals || t.is_float || t.digits > 18) return false;
  value = 0;
  for (const char* p = v->text; *p; ++p)
    if (*p >= '0' && *p <= '9') value = value * 10 + (*p - '0');
  return true;
}

// Name roles in the statement: a name has one role.
enum : std::uint8_t { kRoleUsed = 1, kRoleConstant = 2, kRoleFile = 3, kRoleOverlay = 4, kRoleBased = 5 };
// The first use of a name fixes its role, and later uses must agree. FROMFILE(X) TOFILE(X) passes
// because both ask for the file role; DIM(X) LIKE(X) fails on the second, as X is already a
// constant. Callers put this test last in their conditions, so a name refused for another reason
// takes no role.
bool take_role(const name_record* v, std::uint8_t role) {
  std::uint8_t& r = ds.roles[v];
  if (r && r != role) return false;
  r = role;
  return true;
}
// Compares the records themselves and not their text. An unnamed definition matches nothing.
bool own_name(const name_record* v) { return ds.name && v == ds.name; }
// LIKE or LIKEDS of the definition's own name. A subfield or parameter may
// carry the name of the item it takes: a parameter's name only documents it,
// and a subfield of a qualified structure lives in the structure's names.
bool likes_itself(const name_record* v) { return own_name(v) && ds.kind != kDefBlank; }

// Takes the parameter straight from the line image, for keywords whose value is judged as text and
// not as a token.
std::string raw_text(const source_pos& at) {
  std::string text(state.line_image + at.start, at.length);
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// ------------------------------------------------------------ keywords

void definition_keyword_seen(int k, const source_pos& at) {
  // ds.once is this function's own record of what has been given. It is only ever set here, so it
  // must be clear when a new statement starts, or the first use of a keyword would count as a
  // repeat.
  if (ds.once[k]) {
    report_place(linemsg::kDefinitionKeywordRepeated, at);
    // The mark belongs to the keyword and not to the second occurrence, so keyword_ok turns false
    // for the first one as well.
    ds.duplicate[k] = 1;
    return;
  }
  ds.once[k] = 1;
  // LIKE and PACKEVEN are not compared with what stands before them. A keyword that comes after
  // them is still compared with them, so the outcome depends on the order written.
  if (k != kLike && k != kPackeven) {
    for (int b = 0; b < kDefinitionKeywords; ++b) {
      // Earlier keywords that failed or were repeated are ignored, so one mistake does not cause
      // conflict messages for the rest. Example of the direction: LIKEDS(A) DIM(5) passes because
      // the DIM row lists LIKEDS, while DIM(5) LIKEDS(A) gives DIM's conflict message because the
      // LIKEDS row has no DIM.
      if (b == k || !ds.once[b] || ds.errors[b] || ds.duplicate[b] || allowed[k][b]) continue;
      report_place(kConflict[b], at);
      ds.errors[k] = 1;
    }
    // Tested after the loop, so that every conflicting earlier keyword gets its own message before
    // the keyword is given up.
    if (ds.errors[k]) return;
  }
  // ds.type is the type as known at this point in the line. PROCPTR may already have changed a
  // pointer into a procedure pointer, so both are tested.
  if (ds.type == kTypePointer || ds.type == kTypeProcPointer) {
    if (k == kAlt || k == kCtdata || k == kExtfmt || k == kFromfile || k == kPerrcd || k == kTofile) {
      fault(k, linemsg::kPointerLoadKeyword, at);
      return;
    }
  }
  // Reported without marking the keyword, so CLASS still has its parameters checked and its class
  // name stored.
  if (k == kClass && ds.type != kTypeObject && ds.type != kTypeNone) report_place(linemsg::kClassNeedsObject, at);
  // The list names the keywords that the four structure tests apply to. Others that a structure
  // may carry, such as DIM and TEMPLATE, pass these tests by; a keyword missing here is not
  // restricted by them.
  if (ds.kind == kDefStructure &&
      (k == kAlign || k == kAltseq || k == kBased || k == kDtaara || k == kExport || k == kExtname || k == kImport ||
       k == kInz || k == kLikeds || k == kNoopt || k == kOccurs || k == kPrefix || k == kQualified || k == kStatic)) {
    // The four tests run from the most special kind of structure to the most general, and the
    // first that fails gives the only message. A new keyword in the list above must be placed in
    // each of the four lists where it is permitted.
    const auto in = [k](std::initializer_list<int> list) {
      for (int x : list)
        if (x == k) return true;
      return false;
    };
    // Of the keywords listed above, this refuses ALIGN, BASED, DTAARA, EXPORT, IMPORT, INZ, OCCURS
    // and STATIC.
    if (ds.ds_status && !in({kAltseq, kExtname, kLikeds, kNoopt, kPrefix, kQualified})) {
      fault(k, linemsg::kKeywordOnStatusDs, at);
      return;
    }
    // This refuses BASED, EXPORT, IMPORT, OCCURS and STATIC.
    if (ds.ds_data_area && !in({kAlign, kAltseq, kDtaara, kExtname, kInz, kLikeds, kNoopt, kPrefix, kQualified})) {
      fault(k, linemsg::kKeywordOnDataAreaDs, at);
      return;
    }
    // Without a name there is nothing for ALTSEQ, EXPORT, IMPORT, LIKEDS, OCCURS or QUALIFIED to
    // apply to, so these six are refused.
    if (!ds.name && !in({kAlign, kBased, kDtaara, kExtname, kInz, kNoopt, kPrefix, kStatic})) {
      fault(k, linemsg::kKeywordOnUnnamedDs, at);
      return;
    }
    // Measured against the outer list, this leaves out just EXTNAME and PREFIX, the two that need
    // an externally described structure.
    if (!ds.ds_external &&
        !in({kAlign, kAltseq, kBased, kDtaara, kExport, kImport, kInz, kLikeds, kNoopt, kOccurs, kQualified,
             kStatic})) {
      fault(k, linemsg::kKeywordNeedsExternalDs, at);
      return;
    }
  }
  // A failure in these cases does not return early: the position is still stored after the switch,
  // unlike in the tests above.
  switch (k) {
    case kAltseq:
      if (ds.type != kTypeNone && ds.type != kTypeCharacter) fault(k, linemsg::kAltseqNotCharacter, at);
      break;
    case kLike:
      // A length_kind of 2 excludes LIKE. Otherwise LIKE claims the length by setting 1, and while
      // that value stands inz_value_fit does not compare the initial value with ds.length.
      if (ds.length_kind == 2) fault(k, linemsg::kLikeWithLength, at);
      else if (ds.type_letter) fault(k, linemsg::kLikeWithType, at);
      else ds.length_kind = 1;
      break;
    case kLikeds:
      if (ds.length_given) fault(k, linemsg::kLikedsWithLength, at);
      else if (ds.kind == kDefStructure && ds.ds_external) fault(k, linemsg::kLikedsExternal, at);
      break;
    case kOverlay:
      if (ds.positions_given) fault(k, linemsg::kOverlayNotAllowedSubfieldFrom, at);
      break;
    case kPackeven:
      // Needs all three at once: from and to positions, a numeric type and the packed form.
      if (!ds.positions_given || ds.type != kTypeNumeric || ds.subtype != kPacked) fault(k, linemsg::kPackevenNotPacked, at);
      break;
    case kProcptr:
      if (ds.type == kTypePointer) {
        // Changes the type for the keywords that follow, so *STRING given after PROCPTR is caught
        // in options_value by its type test. A *STRING given before it passed as a pointer option
        // and is therefore reported now, at its own position; slot 3 is the place of *STRING in
        // kOptionsD.
        ds.type = kTypeProcPointer;
        if (ds.options & kOptString) report_place(linemsg::kStringOptionNeedsPointer, ds.option_pos[3]);
      } else {
        fault(k, linemsg::kProcptrPointerDefinition, at, ds.name ? ds.name->text : "");
      }
      break;
    case kValue:
      // Covers OPTIONS written before VALUE. options_value makes the same test for the opposite
      // order.
      if (ds.options & (kOptOmit | kOptVarsize)) fault(k, linemsg::kValueNotAllowedOptionsNopass, at);
      break;
    case kVarying: {
      // A type that is still unknown is let through here, but a written length is demanded in any
      // case.
      const bool type_ok = ds.type == kTypeNone || ds.type == kTypeCharacter || ds.type == kTypeGraphic ||
                           ds.type == kTypeUcs2;
      if (!ds.length_given || !type_ok || ds.subtype == kIndicator || ds.decimals_given) fault(k, linemsg::kVaryingCharacterGraphicUcs2, at);
      break;
    }
    default: break;
  }
  ds.pos[k] = at;
}

// ------------------------------------------------------------ parameters

void typed_parameter(int k, int index, name_record* v, const source_pos& at) {
  // Handles one parameter, with index counting from 0. A null v is an absent value and falls
  // through to the keyword's own message, since the tests used here answer false for it.
  if (skip(k)) return;
  std::int64_t value = 0;
  switch (k) {
    case kAlt:
      if (!is_name(v) || !take_role(v, kRoleUsed)) fault(k, linemsg::kAltNotArray, at, v ? v->text : "");
      return;
    case kBased:
      if (!is_name(v)) fault(k, linemsg::kBasedInvalid, at);
      else if (own_name(v)) fault(k, linemsg::kBasedOnItself, at);
      else if (!take_role(v, kRoleBased)) fault(k, linemsg::kBasedInvalid, at);
      return;
    case kCcsid:
      if (is_word(v, 97)) return;
      // The number must lie between 1 and 65535. The count of significant digits is limited as
      // well as the value.
      if (whole_number(v, value) && value > 0 && value < 65536 && info(v).significant <= 5) return;
      if (is_name(v) && take_role(v, kRoleConstant)) return;
      fault(k, linemsg::kBadCcsid, at);
      return;
    case kClass:
      // CLASS takes two parameters: first the special word with code 102, then the class as a
      // name, character literal or built-in function. Just the second is kept in ds.
      if (index == 0) {
        if (!is_word(v, 102)) fault(k, linemsg::kClassJava, at);
      } else if (v && (v->kind == kTokenName || v->kind == kTokenCharLiteral || v->kind == kTokenBuiltin)) {
        ds.class_name = v;
      } else {
        fault(k, linemsg::kClassName, at);
      }
      return;
    case kConst:
      if (v && (v->kind == kTokenCharLiteral || v->kind == kTokenGraphicLiteral || v->kind == kTokenNumericLiteral ||
                v->kind == kTokenHexLiteral || v->kind == kTokenDateLiteral || v->kind == kTokenTimeLiteral ||
                v->kind == kTokenTimestampLiteral || v->kind == kTokenUcs2Literal || v->kind == kTokenFigurative ||
                v->kind == kTokenBuiltin))
        return;
      fault(k, linemsg::kConstantNotLiteral, at);
      return;
    case kDim:
    case kOccurs:
    case kPerrcd: {
      // The three keywords share the same limits and differ in the message and in what is stored.
      const std::uint16_t message = k == kDim      ? linemsg::kDimInvalid
                                    : k == kOccurs ? linemsg::kOccursInvalid
                                                   : linemsg::kPerrcdInvalid;
      // DIM(*) is noted in dim_star even though it is reported, so the state can tell it apart
      // from a DIM with some other bad value.
      if (k == kDim && v && v->kind == kTokenSpecialWord && info(v).code == kWordLoneAsterisk) {
        ds.dim_star = true;
        fault(k, message, at);
        return;
      }
      // Accepts 1 to 32767. For DIM, dim_number records that the size is a known number.
      if (whole_number(v, value) && value > 0 && value <= 32767) {
        if (k == kDim) {
          ds.dim = static_cast<std::int32_t>(value);
          ds.dim_number = true;
        } else if (k == kPerrcd) {
          ds.perrcd = static_cast<std::int32_t>(value);
        }
        return;
      }
      // A named constant or numeric built-in function is accepted without its value, so ds.dim and
      // ds.perrcd are not set by it and dim_number stays as it was.
      if ((is_name(v) && take_role(v, kRoleConstant)) || numeric_builtin(v)) return;
      fault(k, message, at);
      return;
    }
    case kExport:
    case kImport: {
      const std::uint16_t message = k == kExport ? linemsg::kExportParameterInvalid : linemsg::kImportParameterInvalid;
      // Accepted without taking a role, so the external name may also appear elsewhere in the
      // statement.
      if (is_name(v)) return;
      if (v && v->kind == kTokenCharLiteral && info(v).char_count > 0) return;
      if (v && v->kind == kTokenHexLiteral) {
        // Drops the letter and opening quote at the front and the closing quote at the end. The
        // length test keeps the subtraction from going below zero.
        const std::string digits(v->text + 2, v->length > 3 ? v->length - 3 : 0);
        bool zero_byte = false;
        // Steps by two so that it looks at whole bytes. X'C1004B' splits into C1, 00 and 4B and is
        // refused; X'1001' splits into 10 and 01 and is accepted, although two zeros stand side by
        // side.
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
          if (digits[i] == '0' && digits[i + 1] == '0') zero_byte = true;
        if (!zero_byte) return;
      }
      fault(k, message, at);
      return;
    }
    case kExtpgm:
      if (!(v && (v->kind == kTokenName || v->kind == kTokenCharLiteral || v->kind == kTokenBuiltin)))
        fault(k, linemsg::kExtpgmCharacterLiteralNameCharacter, at);
      return;
    case kExtproc:
      // Counts the parameters reached, whether or not the current one then proves valid.
      ds.extproc_count = index + 1;
      if (index == 0) {
        // The first parameter decides how many may follow. Form 1 is a name or character literal
        // and stands alone; form 2, the words 104 to 106, takes one more; form 3, the word 102,
        // takes two more and sets ds.java.
        if (is_word(v, 102)) ds.extproc_form = 3, ds.java = true;
        else if (is_word(v, 106) || is_word(v, 105) || is_word(v, 104)) ds.extproc_form = 2;
        else if (v && v->kind == kTokenSpecialWord) fault(k, linemsg::kExtprocWord, at);
        else if (v && (v->kind == kTokenName || v->kind == kTokenCharLiteral)) ds.extproc_form = 1;
        else fault(k, linemsg::kExtprocInvalid, at);
      } else if (index == 1) {
        // Form 1 ends here. In form 3 the second parameter is kept as the class; in form 2 it is
        // checked but not kept.
        if (ds.extproc_form != 2 && ds.extproc_form != 3) fault(k, linemsg::kExtprocFurtherParameter, at);
        else if (!(v && (v->kind == kTokenName || v->kind == kTokenCharLiteral))) fault(k, ds.java ? linemsg::kExtprocClass : linemsg::kExtprocInvalid, at);
        else if (ds.java) ds.extproc_class = v;
      } else {
        if (ds.extproc_form != 3) fault(k, linemsg::kExtprocFurtherParameter, at);
        else if (is_word(v, 107)) ds.constructor = true;
        else if (!(v && (v->kind == kTokenName || v->kind == kTokenCharLiteral))) fault(k, linemsg::kExtprocInvalid, at);
      }
      return;
    case kFromfile:
    case kTofile: {
      const std::uint16_t message = k == kFromfile ? linemsg::kFromfileNotFile : linemsg::kTofileNotFile;
      // Only FROMFILE's file is limited to 10 characters.
      if (!is_name(v) || (k == kFromfile && v->length > 10) || !take_role(v, kRoleFile)) fault(k, message, at);
      return;
    }
    case kLike:
      // Indicator, PAGE and date names are names here: the definition
      // takes their attributes.
      if (!v || v->kind != kTokenName) fault(k, linemsg::kLikeNameFieldDataStructure, at);
      else if (likes_itself(v)) fault(k, linemsg::kLikeItself, at);
      else if (!take_role(v, kRoleUsed)) fault(k, linemsg::kLikeNameFieldDataStructure, at);
      else ds.like = v;
      return;
    case kLikeds:
      // Takes what is_name takes and, beyond that, names flagged as date or page words. Indicators
      // stay refused.
      if (!is_name(v) && !(v && v->kind == kTokenName && !(info(v).name_flags & kNameIndicator))) fault(k, linemsg::kLikedsInvalid, at);
      else if (likes_itself(v)) fault(k, linemsg::kLikedsItself, at);
      else if (!take_role(v, kRoleUsed)) fault(k, linemsg::kLikedsInvalid, at);
      return;
    case kOverlay:
      if (index == 0) {
        // The overlaid name gets a role of its own, so a name already used as a constant or in
        // LIKE cannot serve as the target.
        if (!is_name(v) || own_name(v) || !take_role(v, kRoleOverlay)) fault(k, linemsg::kOverlayTarget, at);
        else ds.overlay = v;
        return;
      }
      // The start position may be the word with code 91, a numeric built-in function, a whole
      // number or a named constant. It is not compared with any field length at this point.
      if (is_word(v, 91) || numeric_builtin(v)) return;
      if (whole_number(v, value)) return;
      if (is_name(v) && take_role(v, kRoleConstant)) return;
      fault(k, linemsg::kOverlayPosition, at);
      return;
    case kPrefix:
      if (index == 0) {
        if (v && v->kind == kTokenName && v->length <= 4095) return;
        if (v && v->kind == kTokenCharLiteral) {
          // A prefix written as a literal must itself pass as a name, so the text between the
          // quotes goes through check_name.
          const std::string text = literal_value(v);
          if (check_name(text.data(), static_cast<int>(text.size()), true, false, &at) == 0) return;
        }
        fault(k, linemsg::kPrefixNameCharacterLiteral, at);
        return;
      }
      // A literal count may be 0 to 9. A constant or built-in function is accepted without knowing
      // its value.
      if (numeric_builtin(v) || (whole_number(v, value) && value <= 9) || (is_name(v) && take_role(v, kRoleConstant)))
        return;
      fault(k, linemsg::kPrefixCount, at);
      return;
    case kInz:
    default: return;
  }
}

// INZ: what the value may be for the definition, and whether it fits.
void inz_value_fit(int k, name_record* v, const source_pos& at);

// Stage one decides whether the token can be an initial value at all, and inz_value_fit then
// compares it with the type and length. The second stage waits when the type is not settled yet.
void inz_parameter(int k, int, name_record* v, const source_pos& at) {
  if (skip(k)) return;
  // Kept before any test, because check_like_initial_value returns to the value later. A value
  // that fails here is held back there by keyword_ok.
  ds.inz = v;
  ds.inz_pos = at;
  if (ds.kind == kDefStructure) {
    // A structure takes no literal: just the word 109, or the word 96 if the structure is
    // externally described. Its subfields go through the tests below instead.
    if (!(is_word(v, 96) && ds.ds_external) && !is_word(v, 109)) fault(k, linemsg::kDataStructureInzValue, at);
    return;
  }
  const std::uint8_t kind = v ? v->kind : 0;
  const bool literal = kind == kTokenCharLiteral || kind == kTokenGraphicLiteral || kind == kTokenNumericLiteral ||
                       kind == kTokenHexLiteral || kind == kTokenDateLiteral || kind == kTokenTimeLiteral ||
                       kind == kTokenTimestampLiteral || kind == kTokenUcs2Literal;
  const bool word_job = is_word(v, 39), word_sys = is_word(v, 40), word_user = is_word(v, 52);
  const bool word_extdft = is_word(v, 96), word_likeds = is_word(v, 109);
  if (!(literal || kind == kTokenFigurative || kind == kTokenBuiltin || kind == kTokenName || word_job || word_sys ||
        word_user || word_extdft || word_likeds) ||
      (word_extdft && !ds.external_subfield) || word_likeds) {
    fault(k, linemsg::kInzNotValue, at);
    return;
  }
  if (word_job || word_sys) ds.inz_system = true;
  // A name's value is not known at this point, so it goes without the type and length tests.
  if (kind == kTokenName) {
    take_role(v, kRoleUsed);
    return;
  }
  // With LIKE or LIKEDS the type comes from another item. Testing now would compare the value with
  // attributes that are not there yet.
  if (ds.type == kTypeNone || ds.seen[kLike] || ds.seen[kLikeds]) return;
  inz_value_fit(k, v, at);
}

// Whether the initial value suits the definition's type (1028) and fits
// its length (1030 and the digit rules).
void inz_value_fit(int k, name_record* v, const source_pos& at) {
  const std::uint8_t kind = v ? v->kind : 0;
  const bool word_job = is_word(v, 39), word_sys = is_word(v, 40), word_user = is_word(v, 52);
  const bool word_extdft = is_word(v, 96);
  // Reads the token's attributes without a null test, so v must be a real record.
  const token_info& t = info(v);
  // For other kinds of token this is 0. The bits say which types a figurative constant suits: 0x1
  // character, 0x2 numeric, 0x4 graphic, 0x20 date, 0x40 time, 0x80 timestamp, 0x100 UCS-2.
  const std::uint16_t compat = kind == kTokenFigurative ? t.compat : 0;
  const std::uint16_t results = kind == kTokenBuiltin ? t.result_classes : 0xffff;
  bool suits = true;
  switch (ds.type) {
    case kTypeNumeric:
      if (ds.subtype == kIndicator) break;
      if (kind == kTokenNumericLiteral) {
        // A literal in floating-point form is good for a float field alone; the other numeric
        // forms get a message of their own.
        if (t.is_float && ds.subtype != kFloat) {
          fault(k, linemsg::kInzFloatValue, at);
          return;
        }
      } else if (kind == kTokenFigurative) {
        suits = (compat & 0x2) != 0;
        // The figurative constant with code 9 suits numeric fields in general, but not a float
        // field.
        if (suits && ds.subtype == kFloat && t.code == 9) {
          fault(k, linemsg::kInzFloatAll, at);
          return;
        }
      } else if (kind == kTokenBuiltin) {
        suits = (results & 0x2) != 0;
      } else if (kind == kTokenHexLiteral) {
        // The 3 counts the letter and the two quotes, which leaves at most 19 characters for the
        // digits.
        suits = v->length <= 19 + 3;
      } else {
        suits = false;
      }
      break;
    case kTypeCharacter:
      if (ds.subtype == kIndicator) {
        // An indicator takes exactly '0' or '1', quotes included in the comparison, or the
        // figurative constants with codes 6 and 7.
        suits = (kind == kTokenCharLiteral && (std::strcmp(v->text, "'0'") == 0 || std::strcmp(v->text, "'1'") == 0)) ||
                (kind == kTokenFigurative && (t.code == 6 || t.code == 7));
        break;
      }
      // The one type that accepts the word 52. A built-in function must have one of the result
      // bits in 0x20c.
      suits = kind == kTokenCharLiteral || kind == kTokenHexLiteral || word_user ||
              (kind == kTokenFigurative && (compat & 0x1)) || (kind == kTokenBuiltin && (results & 0x20c));
      break;
    case kTypeGraphic:
      suits = kind == kTokenGraphicLiteral || (kind == kTokenFigurative && (compat & 0x4)) || kind == kTokenBuiltin;
      break;
    case kTypeUcs2:
      suits = kind == kTokenUcs2Literal || (kind == kTokenFigurative && (compat & 0x100)) || kind == kTokenBuiltin;
      break;
    case kTypePointer:
    case kTypeProcPointer:
      suits = (kind == kTokenFigurative && t.code == 8) || kind == kTokenBuiltin;
      // Both pointer types accept either kind of address here. PROCPTR may still follow INZ and
      // change the type, so the kind of address is recorded and not judged.
      if (kind == kTokenBuiltin && (results & 0x100)) ds.inz_procedure_address = true;
      else if (kind == kTokenBuiltin) ds.inz_data_address = true;
      break;
    // *HIVAL and *LOVAL are the highest and lowest date, time and timestamp.
    case kTypeDate:
      // The word 39 suits a date but neither a time nor a timestamp, while the word 40 suits all
      // three.
      suits = kind == kTokenDateLiteral || word_job || word_sys || word_extdft ||
              (kind == kTokenFigurative && (compat & 0x20));
      break;
    case kTypeTime:
      suits = kind == kTokenTimeLiteral || word_sys || word_extdft || (kind == kTokenFigurative && (compat & 0x40));
      break;
    case kTypeTimestamp:
      suits = kind == kTokenTimestampLiteral || word_sys || (kind == kTokenFigurative && (compat & 0x80));
      break;
    case kTypeObject: suits = kind == kTokenFigurative && t.code == 8; break;
    default: break;
  }
  if (!suits) {
    fault(k, linemsg::kInitialValueType, at);
    return;
  }
  // From here on the value is compared with ds.length, which needs a length_kind of 2. A character
  // literal is compared by its character count, and numeric literals for non-float fields go on
  // below. Everything else has passed by now.
  if (ds.length_kind != 2 || kind != kTokenNumericLiteral || ds.type != kTypeNumeric || ds.subtype == kFloat) {
    if (ds.length_kind == 2 && kind == kTokenCharLiteral && ds.type == kTypeCharacter && ds.subtype != kIndicator &&
        static_cast<std::int32_t>(t.char_count) > ds.length)
      fault(k, linemsg::kInitialValueTooLong, at);
    return;
  }
  if (ds.subtype == kInteger || ds.subtype == kUnsigned) {
    if (t.decimals) {
      fault(k, linemsg::kInzIntegerDecimals, at);
      return;
    }
    // Bytes the value needs against the field's bytes.
    std::string digits;
    // Leading zeros are dropped because the count of digits decides the size below: 00127 counts
    // as three digits. A value of zero leaves no digits and needs one byte.
    for (const char* p = v->text; *p; ++p)
      if (*p >= '0' && *p <= '9' && !(digits.empty() && *p == '0')) digits.push_back(*p);
    const bool negative = t.negative;
    const std::size_t d = digits.size();
    // For strings of equal length the text order of digits is also their numeric order, so no
    // number type wide enough for 20 digits is needed.
    const auto up_to = [&](const char* limit) {
      return digits.size() < std::strlen(limit) || (digits.size() == std::strlen(limit) && digits <= limit);
    };
    int needed = 0;  // 0: too many
    // Example: 200 in a signed field has three digits and is above 127, so it needs 2 bytes. With
    // a length of 3 the field has 1 byte and the value is too long; with a length of 5 it has 2
    // and the value fits. The negative limits lie one higher, so -128 still needs 1 byte.
    if (ds.subtype == kInteger) {
      if (d < 3) needed = 1;
      else if (d == 3) needed = up_to(negative ? "128" : "127") ? 1 : 2;
      else if (d == 4) needed = 2;
      else if (d == 5) needed = up_to(negative ? "32768" : "32767") ? 2 : 4;
      else if (d <= 9) needed = 4;
      else if (d == 10) needed = up_to(negative ? "2147483648" : "2147483647") ? 4 : 8;
      else if (d <= 18) needed = 8;
      else if (d == 19) needed = up_to(negative ? "9223372036854775808" : "9223372036854775807") ? 8 : 0;
    } else if (!negative) {
      if (d < 3) needed = 1;
      else if (d == 3) needed = up_to("255") ? 1 : 2;
      else if (d == 4) needed = 2;
      else if (d == 5) needed = up_to("65535") ? 2 : 4;
      else if (d <= 9) needed = 4;
      else if (d == 10) needed = up_to("4294967295") ? 4 : 8;
      else if (d <= 19) needed = 8;
      else if (d == 20) needed = up_to("18446744073709551615") ? 8 : 0;
    }
    // The field's length is given in digits: 3, 5 and 10 stand for 1, 2 and 4 bytes, and any other
    // length counts as 8 bytes.
    const int bytes = ds.length == 3 ? 1 : ds.length == 5 ? 2 : ds.length == 10 ? 4 : 8;
    if (needed == 0 || needed > bytes) fault(k, linemsg::kInitialValueTooLong, at);
    return;
  }
  if (ds.decimals_given && t.decimals > ds.decimals) {
    fault(k, linemsg::kInzTooManyDecimals, at);
    return;
  }
  std::int32_t digits = ds.length;
  // With positions given, the length of a packed field is in bytes. Each byte holds two digits
  // except for the half taken by the sign, so 3 bytes give 5 digits.
  if (ds.positions_given && ds.subtype == kPacked) digits = 2 * ds.length - 1;
  // Compares the digits before the decimal point, since the decimals were tested above. With 5
  // digits and 2 decimals there is room for 3: 123.45 has 3 and fits, 1234.5 has 4 and is too
  // long.
  if (static_cast<std::int32_t>(t.digits - t.decimals) > digits - ds.decimals) fault(k, linemsg::kInitialValueTooLong, at);
}

void options_value(int k, int, int value, const source_pos& at) {
  if (skip(k)) return;
  // The value is the word's place in kOptionsD counted from 0, so *STRING, the fourth word, gives
  // bit 8.
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << value);
  if (ds.options & bit) {
    // The messages in this function go out without marking the keyword, so OPTIONS stays usable
    // and its other words are still taken.
    report_place(linemsg::kOptionRepeated, at);
    return;
  }
  ds.options |= bit;
  ds.option_pos[value] = at;
  // Catches VALUE written before OPTIONS. For the opposite order the test is made when VALUE is
  // seen.
  if ((bit & (kOptOmit | kOptVarsize)) && ds.once[kValue]) report_place(linemsg::kVarsizeByValue, at);
  if (bit == kOptString && ds.type != kTypePointer && ds.type != kTypeNone) report_place(linemsg::kStringOptionNeedsPointer, at);
  // A type not yet known is let through. The test also refuses the option when VARYING has already
  // been given.
  if (bit == kOptRightadj && ((ds.type != kTypeNone && ds.type != kTypeCharacter && ds.type != kTypeGraphic &&
                               ds.type != kTypeUcs2) || ds.once[kVarying]))
    report_place(linemsg::kRightadjNeedsValue, at);
}

void raw_parameter(int k, int index, const source_pos& at) {
  if (skip(k)) return;
  const std::string text = raw_text(at);
  const int n = static_cast<int>(text.size());
  switch (k) {
    case kDatfmt: {
      // The braces set the fields to 0, which turns those checks off. The two fields not filled in
      // here, no_separator and only_two_digit, are therefore not applied to DATFMT.
      format_messages m{};
      m.not_format = linemsg::kDatfmtValueInvalid;
      m.separator = linemsg::kSeparatorNotSuitDateFormat;
      m.century = linemsg::kDateFormatInvalidKeyword;
      m.zero = linemsg::kZeroForm;
      // check_date_format does its own reporting, so a failure is just marked here and not passed
      // to fault, which would add a second message.
      if (check_date_format(text.data(), n, at, m, ds.date_format, ds.date_separator) == 0)
        ds.date_format_given = true;
      else
        ds.errors[k] = 1;
      return;
    }
    case kTimfmt: {
      format_messages m{};
      m.not_format = linemsg::kTimfmtValueInvalid;
      m.separator = linemsg::kSeparatorNotSuitTimeFormat;
      m.zero = linemsg::kTimeZeroForm;
      // Same pattern as DATFMT, but without a century message, as that field stays 0.
      if (check_time_format(text.data(), n, at, m, ds.time_format, ds.time_separator) == 0)
        ds.time_format_given = true;
      else
        ds.errors[k] = 1;
      return;
    }
    case kDtaara:
      // The two special areas have fixed sizes, 1024 and 2000 characters, and hold character data.
      // Any other word starting with an asterisk is refused, and the rest must pass as a name.
      if (text == "*LDA" || text == "*PDA") {
        const bool lda = text == "*LDA";
        ds.data_area = lda ? 1 : 2;
        const std::int32_t limit = lda ? 1024 : 2000;
        if (ds.type != kTypeNone && ds.type != kTypeCharacter) {
          fault(k, lda ? linemsg::kLdaTooLong : linemsg::kPdaTooLong, at);
        } else if (ds.length > limit) {
          fault(k, lda ? linemsg::kLdaTooLong : linemsg::kPdaTooLong, at);
          // Cuts the length back after the report, so that later steps work with a length the area
          // can have.
          ds.length = limit;
        }
      } else if (!text.empty() && text[0] == '*') {
        fault(k, linemsg::kLdaOrParametersNotCharacter, at);
      } else if (check_name(text.data(), n, true, false, &at) != 0) {
        fault(k, linemsg::kDtaaraName, at);
      }
      return;
    case kExtfld: {
      // Matches *IN01 to *IN99 in exactly five characters. Anything else, such as *IN00, has to
      // pass check_name.
      const bool indicator = n == 5 && text.compare(0, 3, "*IN") == 0 && text[3] >= '0' && text[3] <= '9' &&
                             text[4] >= '0' && text[4] <= '9' && text != "*IN00";
      if (!indicator && check_name(text.data(), n, true, false, &at) != 0) fault(k, linemsg::kExtfldNameInvalid, at);
      return;
    }
    case kExtfmt: {
      // The length is tested first for a reason: the first character of an empty string is the
      // terminator, which strchr would find in the list.
      if (n != 1 || !std::strchr("BCFILPRSU", text[0])) {
        fault(k, linemsg::kExtfmtLetter, at);
        return;
      }
      const char c = text[0];
      // Stored before the type is compared, so the letter is kept even if it does not suit the
      // definition.
      ds.extfmt = c;
      const bool numeric_letter = c != 'C';
      // The first mismatch gives the only message: C against UCS-2, the other letters against
      // numeric, then F against float in both directions. Without a known type nothing is compared
      // here.
      if (ds.type != kTypeNone) {
        if (c == 'C' && ds.type != kTypeUcs2) fault(k, linemsg::kExtfmtNotNumeric, at);
        else if (numeric_letter && ds.type != kTypeNumeric) fault(k, linemsg::kExtfmtNotNumeric, at);
        else if (ds.type == kTypeNumeric && ds.subtype == kFloat && c != 'F') fault(k, linemsg::kExtfmtFloatNeeded, at);
        else if (c == 'F' && !(ds.type == kTypeNumeric && ds.subtype == kFloat)) fault(k, linemsg::kExtfmtFloatNotFloat, at);
        else if ((c == 'I' || c == 'U') && ds.length > 20) fault(k, linemsg::kExtfmtLetter, at);
      }
      return;
    }
    case kExtname: {
      // The file may be qualified by its library (LIB/FILE) and written as a
      // literal ('LIB/FILE'), as the verifier takes it.
      if (index != 0) return;
      std::string file = text.substr(0, static_cast<std::size_t>(n));
      // Example: 'LIB/FILE' loses its quotes, then splits at the first slash into LIB and FILE.
      // /FILE fails on its empty library and LIB/ on its empty file name, while a name without a
      // slash skips the library test.
      if (file.size() >= 2 && file.front() == '\'' && file.back() == '\'') file = file.substr(1, file.size() - 2);
      const std::size_t slash = file.find('/');
      const std::string library = slash == std::string::npos ? std::string() : file.substr(0, slash);
      if (slash != std::string::npos) file.erase(0, slash + 1);
      const bool library_ok =
          slash == std::string::npos ||
          (!library.empty() && check_name(library.data(), static_cast<int>(library.size()), true, false, &at) == 0);
      if (file.empty() || !library_ok || check_name(file.data(), static_cast<int>(file.size()), true, false, &at) != 0)
        fault(k, linemsg::kExtnameFileInvalid, at);
      return;
    }
    default: return;
  }
}

// ------------------------------------------------------------ rules

constexpr std::uint8_t kByte = 3;
// The words sit in slots of 9 characters, padded with blanks. Their order matters: options_value
// turns the slot number into the option bit, and option_pos uses the same number.
const list_descriptor kOptionsD[] = {{"*OMIT    *NOPASS  *VARSIZE *STRING  *RIGHTADJ", 5, 9, linemsg::kOptionsTakesOmitNopassVarsize, options_value}};
// No handler is attached, so *NONE is checked against the list but leaves nothing in ds.
const list_descriptor kAltseqD[] = {{"*NONE", 1, 5, linemsg::kAltseqDefinitionTakesNone, nullptr}};
// One handler serves every keyword read as raw text; it tells them apart by the keyword number.
const handler_descriptor kRawD[] = {{raw_parameter}};

// Descriptors of the typed keywords with their parser messages.
struct typed_keyword {
  // Searched by rule_of, so a keyword given typed limits there needs an entry here, or its rule
  // stays without parameters.
  int keyword;
  // Two slots, as OVERLAY and PREFIX have a separate message for their second parameter.
  typed_descriptor descriptors[2];
  // The number of slots filled, not the number of parameters: CLASS and EXTPROC take further ones
  // with a single descriptor, and typed_parameter separates them by index.
  std::uint32_t count;
};
const typed_keyword kTypedKeywords[] = {
    {kAlt, {{kByte, 8, linemsg::kBadAlt, 0, typed_parameter}}, 1},
    {kBased, {{kByte, 8, linemsg::kBasedInvalid, 0, typed_parameter}}, 1},
    {kCcsid, {{kByte, 8, linemsg::kBadCcsid, 0, typed_parameter}}, 1},
    {kClass, {{kByte, 8, linemsg::kClassParameterInvalid, 0, typed_parameter}}, 1},
    {kConst, {{kByte, 8, linemsg::kConstantNotLiteral, 0, typed_parameter}}, 1},
    {kDim, {{kByte, 8, linemsg::kDimInvalid, 0, typed_parameter}}, 1},
    {kExport, {{kByte, 8, linemsg::kExportParameterInvalid, 0, typed_parameter}}, 1},
    {kExtpgm, {{kByte, 8, linemsg::kExtpgmCharacterLiteralNameCharacter, 0, typed_parameter}}, 1},
    {kExtproc, {{kByte, 8, linemsg::kExtprocInvalid, 0, typed_parameter}}, 1},
    {kFromfile, {{kByte, 8, linemsg::kFromfileNotFile, 0, typed_parameter}}, 1},
    {kImport, {{kByte, 8, linemsg::kImportParameterInvalid, 0, typed_parameter}}, 1},
    {kInz, {{kByte, 8, linemsg::kInzBadSpecialWord, 0, inz_parameter}}, 1},
    {kLike, {{kByte, 8, linemsg::kLikeNameFieldDataStructure, 0, typed_parameter}}, 1},
    {kLikeds, {{kByte, 8, linemsg::kLikedsInvalid, 1, typed_parameter}}, 1},
    {kOccurs, {{kByte, 8, linemsg::kBadOccurs, 0, typed_parameter}}, 1},
    {kOverlay, {{kByte, 8, linemsg::kOverlayTarget, 0, typed_parameter}, {kByte, 8, linemsg::kOverlayPosition, 0, typed_parameter}}, 2},
    {kPerrcd, {{kByte, 8, linemsg::kPerrcdInvalid, 0, typed_parameter}}, 1},
    {kPrefix, {{kByte, 8, linemsg::kPrefixNameCharacterLiteral, 0, typed_parameter}, {kByte, 8, linemsg::kPrefixCount, 0, typed_parameter}}, 2},
    {kTofile, {{kByte, 8, linemsg::kTofileNotFile, 0, typed_parameter}}, 1},
};

// Builds the rule for one keyword in one set. It starts with 0 as both limits, so a keyword
// without a case below, such as ALIGN or STATIC, takes no parameters. The rule keeps pointers to
// the descriptor tables, which is fine because these live as long as the program.
line_keyword_rule rule_of(int k, bool constant_set) {
  line_keyword_rule r{static_cast<std::uint32_t>(k), definition_keyword_seen, 0, 0, kTypedParameters, 0, nullptr};
  auto typed = [&](std::uint32_t minimum, std::int32_t maximum) {
    for (const typed_keyword& t : kTypedKeywords) {
      if (t.keyword != k) continue;
      r.minimum = minimum;
      r.maximum = maximum;
      r.descriptor_count = t.count;
      r.descriptors = t.descriptors;
    }
  };
  auto raw = [&](std::uint32_t minimum, std::int32_t maximum) {
    r.minimum = minimum;
    r.maximum = maximum;
    r.style = kHandlerParameters;
    r.descriptor_count = 1;
    r.descriptors = kRawD;
  };
  switch (k) {
    case kAlt: case kBased: case kCcsid: case kDim: case kExtpgm: case kFromfile: case kLike: case kLikeds:
    case kOccurs: case kPerrcd: case kTofile: typed(1, 1); break;
    // CONST carries its value in a constant definition alone. On a parameter it is a bare keyword
    // and keeps the limits of 0.
    case kConst: if (constant_set) typed(1, 1); break;
    case kDatfmt: case kTimfmt: case kExtfld: case kExtfmt: raw(1, 1); break;
    case kDtaara: raw(0, 1); break;
    case kExtname: raw(1, 2); break;
    case kExport: case kImport: case kInz: typed(0, 1); break;
    case kOverlay: case kPrefix: typed(1, 2); break;
    case kClass: typed(2, 2); break;
    case kExtproc: typed(1, 3); break;
    case kOptions:
      // The list style passes each word to options_value as a slot number, unlike the raw style,
      // which passes a position in the line.
      r.minimum = 1, r.maximum = 4, r.style = kListParameters, r.descriptor_count = 1, r.descriptors = kOptionsD;
      break;
    case kAltseq:
      r.minimum = 1, r.maximum = 1, r.style = kListParameters, r.descriptor_count = 1, r.descriptors = kAltseqD;
      break;
    default: break;
  }
  return r;
}

// Ties a membership bit to the message for a keyword outside that set. The order of the table
// below is fixed by the switch in check_definition_keywords, which picks a set by number.
struct set_info {
  std::uint8_t bit;
  std::uint32_t not_allowed;
};
// Standalone, constant, data structure, prototype, interface, subfield
// with positions, subfield or parameter, externally described subfield.
const set_info kSets[] = {{S, linemsg::kKeywordStandalone}, {C, linemsg::kKeywordConstant}, {DS, linemsg::kKeywordDs}, {PR, linemsg::kKeywordPrototype}, {PI, linemsg::kKeywordInterface}, {SUB, linemsg::kKeywordSubfield}, {SOP, linemsg::kKeywordParameter}, {EXT, linemsg::kKeywordExtSubfield}};

const line_keyword_table kDefinitionTable{linemsg::kKeywordUnknown, 0, 43, 37, kDefinitionKeywords, kNames};

}  // namespace

// The second chance for an INZ value that inz_parameter put off because the type was open. It has
// to be called after the type has been filled in, and does nothing if INZ failed, was a name or
// was not given.
void check_like_initial_value() {
  if (keyword_ok(kInz) && ds.inz && ds.inz->kind != kTokenName && ds.type != kTypeNone)
    inz_value_fit(kInz, ds.inz, ds.inz_pos);
}

// There is no range check: k must be a keyword number from 0 to kDefinitionKeywords - 1.
const char* definition_keyword_name(int k) { return kNames[k]; }

// True for a keyword that was given once and without a marked error. This is the test to make
// before relying on the values its handlers stored.
bool keyword_ok(int k) { return ds.seen[k] && !ds.errors[k] && !ds.duplicate[k]; }

// Builds the rule sets on the first call, then selects one and runs the check. The handlers add to
// ds as they go and read the type, length and positions from it, so the fixed part of the
// definition must already be in place.
void check_definition_keywords() {
  build_matrix();
  // Static because each set keeps a pointer to its row of rules, and both are used again by later
  // statements.
  static line_keyword_rule rules[8][kDefinitionKeywords];
  static line_keyword_set sets[8];
  static bool built = false;
  if (!built) {
    for (int s = 0; s < 8; ++s) {
      std::uint32_t n = 0;
      std::int32_t default_rule = -1;
      for (int k = 0; k < kDefinitionKeywords; ++k) {
        // The rules of a set are packed without gaps, so a rule's place in the set differs from
        // the keyword number, which the rule carries itself.
        if (!(kMembership[k] & kSets[s].bit)) continue;
        // Must be taken before n is advanced, as it is the place of CONST within the packed rules.
        // The constant set is the one with a default rule; the others keep -1.
        if (kSets[s].bit == C && k == kConst) default_rule = static_cast<std::int32_t>(n);
        rules[s][n++] = rule_of(k, kSets[s].bit == C);
      }
      sets[s] = line_keyword_set{kSets[s].not_allowed, n, default_rule, rules[s]};
    }
    built = true;
  }
  // These numbers are positions in kSets.
  int s = 0;
  switch (ds.kind) {
    case kDefStandalone: s = 0; break;
    case kDefConstant: s = 1; break;
    case kDefStructure: s = 2; break;
    case kDefPrototype: s = 3; break;
    case kDefInterface: s = 4; break;
    // An externally described subfield comes first, so it gets its own set even when positions are
    // given. Prototype and interface parameters share set 6 with subfields that have no positions.
    default: s = ds.external_subfield ? 7 : ds.positions_given ? 5 : 6; break;
  }
  check_keyword_area(kDefinitionTable, sets[s], ds.seen, ds.errors, ds.pos);
}

}  // namespace rlc
