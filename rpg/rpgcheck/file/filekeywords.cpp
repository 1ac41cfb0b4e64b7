// The keyword area of a file statement (columns 44-80 and its continuation
// lines): the 31 file keywords, which of them each device allows, a check
// when a keyword is met (repeats, program- or externally described files,
// conflicts) and one rule per parameter.
#include <cctype>
#include <cstring>
#include <string>

#include "rpg/rpgcheck/core/datetime.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/entryqueries.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/fieldparse.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/file/filedetails.h"
#include "rpg/rpgcheck/scan/keywords.h"
#include "rpg/rpgcheck/scan/literals.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

// Counted from 0: offset 43 is column 44, and 43 + 37 = 80 is the last column.
constexpr int kAreaAt = 43, kAreaLength = 37;

// The position of a name is its keyword code. kParamMessages, kShapes and the flag arrays of the
// statement use the same index, so a new keyword has to go in at the same place in all of them.
const char* const kNames[kFileKeywordCount] = {
    "BLOCK", "COMMIT", "DATFMT", "DEVID", "EXTFILE", "EXTIND", "EXTMBR", "FORMLEN", "FORMOFL", "IGNORE", "INCLUDE",
    "INDDS", "INFDS", "INFSR", "KEYLOC", "MAXDEV", "OFLIND", "PASS", "PLIST", "PREFIX", "PGMNAME", "PRTCTL",
    "RAFDATA", "RECNO", "RENAME", "SAVEDS", "SAVEIND", "SFILE", "SLN", "TIMFMT", "USROPN"};

// Keywords each device allows, by device code.
const int kDisk[] = {kKwBlock, kKwCommit, kKwDatfmt, kKwExtfile, kKwExtind, kKwExtmbr, kKwIgnore, kKwInclude,
                     kKwInfds, kKwInfsr, kKwKeyloc, kKwPrefix, kKwRafdata, kKwRecno, kKwRename, kKwTimfmt, kKwUsropn};
const int kPrinter[] = {kKwDatfmt, kKwExtfile, kKwExtind, kKwExtmbr, kKwFormlen, kKwFormofl, kKwIgnore, kKwInclude,
                        kKwIndds, kKwInfds, kKwInfsr, kKwOflind, kKwPrefix, kKwPrtctl, kKwRename, kKwTimfmt,
                        kKwUsropn};
const int kSeq[] = {kKwBlock, kKwDatfmt, kKwExtfile, kKwExtind, kKwExtmbr, kKwIgnore, kKwInclude,
                    kKwInfds, kKwInfsr, kKwPrefix, kKwRafdata, kKwRename, kKwTimfmt, kKwUsropn};
const int kSpecial[] = {kKwExtind, kKwDatfmt, kKwIgnore, kKwInclude, kKwInfds, kKwInfsr, kKwPlist,
                        kKwPrefix, kKwPgmname, kKwRename, kKwTimfmt, kKwUsropn};
const int kWorkstn[] = {kKwDatfmt, kKwDevid, kKwExtfile, kKwExtind, kKwExtmbr, kKwIgnore, kKwInclude, kKwIndds,
                        kKwInfds, kKwInfsr, kKwMaxdev, kKwPass, kKwPrefix, kKwRafdata, kKwRename, kKwSaveds,
                        kKwSaveind, kKwSfile, kKwSln, kKwTimfmt, kKwUsropn};
// Indexed by device code; keyword_met falls back to the first entry for a code of 5 or more.
const char* const kDeviceMessages[] = {"RNF2401", "RNF2403", "RNF2404", "RNF2405", "RNF2402"};

// A device without a case of its own is checked against the disk list.
bool device_allows(int device, int keyword) {
  const int* list = kDisk;
  std::size_t n = std::size(kDisk);
  switch (device) {
    case kDevicePrinter: list = kPrinter; n = std::size(kPrinter); break;
    case kDeviceSeq: list = kSeq; n = std::size(kSeq); break;
    case kDeviceSpecial: list = kSpecial; n = std::size(kSpecial); break;
    case kDeviceWorkstn: list = kWorkstn; n = std::size(kWorkstn); break;
    default: break;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (list[i] == keyword) return true;
  return false;
}

// Message for a parameter of the wrong kind, by keyword.
const char* const kParamMessages[kFileKeywordCount] = {
    "RNF2264", "RNF2422", "RNF0612", "RNF2412", "RNF2071", "RNF2017", "RNF2072", "RNF2332", "RNF2333", "RNF2317",
    "RNF2317", "RNF2568", "RNF2260", "RNF2261", "RNF2020", "RNF2418", "RNF2017", "RNF2052", "RNF2268", "RNF2351",
    "RNF2065", "RNF2426", "RNF2341", "RNF2263", "RNF2042", "RNF2413", "RNF2312", "RNF2414", "RNF2265", "RNF0614",
    nullptr};

// The short names below all go through the file of the current statement, so that file must be set
// before any keyword is read.
file_statement_state& fs() { return file_statement(); }
dict_entry* cur() { return fs().file; }
file_member& fm() { return file_of(cur()); }
file_details& fd() { return details_of(cur()); }

// Once a keyword is refused or repeated, the parameter handlers skip it. This keeps one mistake
// from drawing a string of messages, and a repeat from overwriting the values of the first one.
bool blocked(int k) { return fs().errors[k] != 0 || fs().duplicate[k] != 0; }
// Reports and marks the keyword in error: its remaining parameters are then skipped through
// blocked(), and the conflict checks no longer count it as given.
void refuse(int k, const char* id, const source_position& span, const char* v1 = nullptr, const char* v2 = nullptr) {
  file_report(id, span.column, span.length, span.statement, v1, v2);
  fs().errors[k] = 1;
}
// Reports without marking the keyword, for cases where reading goes on, often with a replacement
// value. The deferred checks use it too, since by the time they run the error flags may belong to
// another file statement.
void note(const char* id, const source_position& span, const char* v1 = nullptr, const char* v2 = nullptr) {
  file_report(id, span.column, span.length, span.statement, v1, v2);
}

// The column of a span counts from the start of the source line, while scan_char counts from the
// start of the scanned area, hence the subtraction. A zero character becomes a blank, so the text
// has the length of the span.
std::string span_text(const source_position& span) {
  std::string out;
  const int from = span.column - scanner().start;
  for (int i = 0; i < span.length; ++i) {
    const char c = scan_char(from + i);
    out += c == 0 ? ' ' : c;
  }
  return out;
}

// The first character must be a letter, @, $ or #; digits and _ may follow. There is no limit on
// the length here, so callers that need one test it themselves. The casts to unsigned char matter
// because the ctype functions are undefined for negative values.
bool valid_name(const std::string& t) {
  if (t.empty()) return false;
  const auto c0 = static_cast<unsigned char>(t[0]);
  if (!(std::isalpha(c0) || c0 == '@' || c0 == '$' || c0 == '#')) return false;
  for (char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    if (!(std::isalnum(c) || c == '@' || c == '$' || c == '#' || c == '_')) return false;
  }
  return true;
}

// The length test keeps a lone quote from passing as both the opening and the closing one.
bool is_literal(const std::string& t) { return t.size() >= 2 && t.front() == '\'' && t.back() == '\''; }

// The text of a character literal: quotes removed, doubled quotes undone.
std::string literal_text(const std::string& t) {
  // The loop leaves out the first and last character, and after a quote it steps over its twin:
  // 'O''HARA' in quotes comes out as O'HARA.
  std::string out;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    out += t[i];
    if (t[i] == '\'' && t[i + 1] == '\'') ++i;
  }
  return out;
}

// Names are kept in upper case, so the text is folded before the look-up. A name met for the first
// time is entered as a placeholder, to be given its kind by a later definition; the callers use
// the entry without a null test.
dict_entry* name_entry(const std::string& text) {
  const std::string u = upper(text);
  return resolve_alias_entry(lookup_symbol(u.c_str(), static_cast<std::uint16_t>(u.size()), PLACEHOLDER_NAME));
}

// A name that has merely been mentioned is still free; one that is defined or declared is not.
bool is_free(const dict_entry* e) { return (e->flags & (DEFINED | DECLARED)) == 0; }

void xref(dict_entry* e, std::uint16_t usage) {
  if (e != nullptr && xref_wanted()) add_xref_reference(e, current_statement_number(), usage);
}

// An unsigned whole number written as a literal or named constant; -1 when
// it is not one.
long long whole_number(const std::string& text) {
  // A name must already be a numeric constant, and its literal is then checked like a written
  // number. Only digits pass, so a sign or a decimal point gives -1, and the limit of 9 digits
  // keeps the conversion from overflowing. The callers' lower limits are 0 or more, so -1 fails
  // their range checks without a test of its own.
  std::string t = text;
  if (valid_name(t)) {
    const std::string u = upper(t);
    dict_entry* e = find_symbol(u.c_str(), static_cast<std::uint16_t>(u.size()), CONSTANT_NAME);
    if (e == nullptr || e->type != CONSTANT_NAME || e->constant().literal == nullptr ||
        e->constant().literal->type != NUMERIC_LITERAL)
      return -1;
    t = entry_name(e->constant().literal);
  }
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoll(t);
}

// A host object name: at most 10 characters of the host's name rules.
bool host_name(const std::string& t) {
  // The limit of 10 includes a leading asterisk. Special values such as *LIBL pass here;
  // split_object turns them down again for the object part.
  if (t.empty() || t.size() > 10) return false;
  if (t[0] == '*') return valid_name(t.substr(1));
  return valid_name(t);
}

// ---- Deferred value checks -------------------------------------------------

// The text of a value entry when it is a character literal or a named
// constant of one; false otherwise.
bool value_text(dict_entry* value, std::string& out) {
  // A named constant is followed to its literal, which may be missing. On false the output text is
  // left as it was.
  dict_entry* v = value;
  if (v->type == CONSTANT_NAME) v = v->constant().literal;
  if (v == nullptr || v->type != CHAR_LITERAL) return false;
  out = entry_name(v);
  if (is_literal(out)) out = literal_text(out);
  return true;
}

bool split_object(const std::string& text, const source_position& span) {
  const std::string t = upper(text);
  const std::size_t slash = t.find('/');
  const std::string library = slash == std::string::npos ? std::string() : t.substr(0, slash);
  const std::string object = slash == std::string::npos ? t : t.substr(slash + 1);
  // The order matters: host_name refuses an empty object before object[0] is looked at.
  if ((slash != std::string::npos && !host_name(library)) || !host_name(object) || object[0] == '*') {
    note("RNF0652", span);
    return false;
  }
  return true;
}

// May run long after the statement was read, so the file comes in as an argument and is not taken
// from cur(). A program name has to be known to the verifier, so a field is not accepted, and a
// failure puts the whole file in error.
void handle_pgmname(dict_entry* value, dict_entry* file, source_position span, source_position, std::int32_t,
                    std::int32_t) {
  value = resolve_alias_entry(value);
  std::string text;
  if (!value_text(value, text)) {
    note("RNF2065", span);
    mark_file_in_error(file);
    return;
  }
  if (!split_object(text, span)) mark_file_in_error(file);
}

void handle_extfile(dict_entry* value, dict_entry* file, source_position span, source_position, std::int32_t,
                    std::int32_t) {
  value = resolve_alias_entry(value);
  const std::string name = entry_name(value);
  std::string text;
  // What a field will hold is not known here, so only its class is checked. A literal or constant
  // is checked as an object name.
  if (value->type == FIELD_NAME) {
    if (value->field().data_class != CLASS_CHARACTER) {
      note("RNF2071", span, name.c_str());
      return;
    }
  } else if (value_text(value, text)) {
    if (!split_object(text, span)) return;
  } else {
    note("RNF2071", span, name.c_str());
    return;
  }
  // Reached by accepted values only; after a message the details keep what they had.
  details_of(file).extfile = value;
}

// The text of an EXTMBR value: not empty, no leading blank, at most 10
// characters without its trailing blanks, and of the special values only
// *FIRST and *ALL (in any case).
bool member_text_allowed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || text[0] == ' ' || text.size() > 10) return false;
  const std::string u = upper(text);
  return u[0] != '*' || u == "*FIRST" || u == "*ALL";
}

void handle_extmbr(dict_entry* value, dict_entry* file, source_position span, source_position, std::int32_t,
                   std::int32_t) {
  value = resolve_alias_entry(value);
  const std::string name = entry_name(value);
  std::string text;
  bool good = false;
  // A character field is taken as it is, while a literal or constant must also pass the member
  // name rules.
  if (value->type == FIELD_NAME) {
    good = value->field().data_class == CLASS_CHARACTER;
  } else if (value_text(value, text)) {
    good = member_text_allowed(text);
  }
  if (!good) {
    note("RNF2072", span, name.c_str());
    return;
  }
  details_of(file).extmbr = value;
}

// A PGMNAME, EXTFILE or EXTMBR value: a literal is checked at once; a name
// when it is defined (at once or when its definition comes).
void value_parameter(int k, const std::string& text, const source_position& span, deferred_handler handler,
                     const char* handler_name) {
  // For PGMNAME a bad value also puts the file in error; for EXTFILE and EXTMBR it costs a message
  // and the value is not stored.
  dict_entry* value = nullptr;
  if (is_literal(text)) {
    // The quotes are part of the key, so a literal cannot meet a name with the same letters.
    value = lookup_symbol(text.c_str(), static_cast<std::uint16_t>(text.size()), CHAR_LITERAL);
    if (value->type != CHAR_LITERAL) {
      // The dictionary keeps the text under another kind: check the text alone.
      std::string t = literal_text(text);
      if (k == kKwExtmbr) {
        if (!member_text_allowed(t)) note("RNF2072", span, text.c_str());
      } else if (!split_object(t, span) && k == kKwPgmname) {
        mark_file_in_error(cur());
      }
      return;
    }
    // A literal needs no definition, and the flag sends it down the immediate branch below instead
    // of into the queue.
    value->flags |= DEFINED;
  } else if (valid_name(text)) {
    value = name_entry(text);
    xref(value, XREF_PLAIN);
  } else {
    refuse(k, kParamMessages[k], span);
    if (k == kKwPgmname) mark_file_in_error(cur());
    return;
  }
  if ((value->flags & DEFINED) != 0) {
    // A defined name is refused here, before the handler, unless it is a constant. This way the
    // keyword itself is marked in error, which the handler, possibly running later, does not do.
    if (k == kKwPgmname && value->type != CHAR_LITERAL && value->type != CONSTANT_NAME) {
      refuse(k, "RNF2065", span);
      mark_file_in_error(cur());
      return;
    }
    // The direct call passes the same arguments as the queued one, so a value gets the same check
    // whether its definition stands before or after the file statement.
    handler(value, cur(), span, fs().name_span, 0, 0);
  } else {
    queue_deferred_check(handler, handler_name, value, cur(), span, &fs().name_span, 0, 0);
  }
}

// ---- The check when a keyword is met --------------------------------------

void keyword_met(int k, const source_position& span) {
  // Runs ahead of the keyword's parameters. The order of the steps is a rule: device first, then
  // repeats, then program- or externally described, then the conflicts of the single keyword. Each
  // early return leaves the later steps undone.
  file_statement_state& s = fs();
  file_member& f = fm();
  file_details& d = fd();
  if (!device_allows(f.device, k)) {
    // A keyword the device does not take counts as not given.
    refuse(k, kDeviceMessages[f.device < 5 ? f.device : 0], span);
    // The given flags are what the conflict checks and the closing checks of parse_file_keywords
    // read, so a keyword the device refuses cannot cause a conflict or satisfy a requirement. It
    // is not marked as met either, so writing it again brings the device message, not the one for
    // a repeat.
    s.given[k] = 0;
    return;
  }
  // These four may be written several times. Clearing the error flag gives each occurrence a fresh
  // start, so one bad RENAME does not block the next.
  const bool repeatable = k == kKwIgnore || k == kKwInclude || k == kKwRename || k == kKwSfile;
  if (repeatable) s.errors[k] = 0;
  else if (s.met[k]) {
    note("RNF2416", span);
    // From here on blocked() holds for this keyword, so the parameters of the repeat are skipped
    // and the first occurrence keeps its values.
    s.duplicate[k] = 1;
    return;
  }
  s.met[k] = 1;
  s.spans[k] = span;
  d.keywords[k] = span;
  // These keywords select or rename record formats and fields of a description, which a
  // program-described file does not have.
  if (!f.external && (k == kKwIgnore || k == kKwInclude || k == kKwPrefix || k == kKwRename || k == kKwSfile)) {
    refuse(k, "RNF2406", span);
    return;
  }
  // The reverse case: for an externally described file these facts are not taken from the file
  // statement.
  if (f.external && (k == kKwDatfmt || k == kKwFormlen || k == kKwFormofl || k == kKwKeyloc || k == kKwPass ||
                     k == kKwPrtctl || k == kKwRafdata || k == kKwTimfmt)) {
    refuse(k, "RNF2407", span);
    return;
  }
  // A conflict is reported against a partner that was itself accepted. Since each of a pair tests
  // the other, it is found in either order and the message falls on the later keyword.
  auto given_ok = [&s](int other) { return s.given[other] && !s.errors[other]; };
  switch (k) {
    case kKwCommit:
      // The flag is set when the keyword is met because its parameter is optional; a bare COMMIT
      // counts as well.
      d.flags |= kFlagCommit;
      add_file_use(cur(), span.statement, 15);
      break;
    case kKwExtind:
      if (f.designation == kDesignationTable) refuse(k, "RNF2081", span);
      break;
    case kKwIgnore:
      // The first of IGNORE and INCLUDE wins, and the later one is refused. The test here is
      // whether the other was given at all, even if it ended in error.
      if (s.given[kKwInclude]) refuse(k, "RNF2423", span);
      else d.flags |= kFlagIgnore;
      break;
    case kKwInclude:
      if (s.given[kKwIgnore]) refuse(k, "RNF2424", span);
      else d.flags |= kFlagInclude;
      break;
    case kKwIndds:
      if (f.device == kDevicePrinter && !f.external) note("RNF2570", span);
      if (given_ok(kKwPass) || given_ok(kKwSaveind)) note("RNF2567", span);
      // Without a delivered description the indicator area is not known.
      if (f.external && d.indicator_area == 'N' && !s.errors[k]) refuse(k, "RNF2565", span);
      break;
    case kKwKeyloc:
      // A key location makes sense for an indexed file alone.
      if (d.organisation != kOrgIndexed) refuse(k, "RNF2300", span);
      break;
    case kKwPass:
      if (given_ok(kKwIndds)) refuse(k, "RNF2566", span);
      break;
    case kKwRafdata:
      if (!(f.type == kFileInput && f.designation == kDesignationRecordAddress)) refuse(k, "RNF2270", span);
      break;
    case kKwRecno:
      if (d.ra_type != kRaNone) refuse(k, "RNF2271", span);
      else if (d.flags & kFlagBlocking) refuse(k, "RNF2428", span);
      break;
    case kKwSaveds:
      if (f.type == kFileOutput) refuse(k, "RNF2157", span);
      break;
    case kKwSaveind:
      // For SAVEIND this is a message without refusal, so its parameter is still read; SAVEDS on
      // an output file is refused.
      if (f.type == kFileOutput) note("RNF2157", span);
      if (given_ok(kKwIndds)) refuse(k, "RNF2566", span);
      break;
    case kKwSfile:
      if (given_ok(kKwSln)) refuse(k, "RNF2024", span);
      break;
    case kKwSln:
      if (f.type != kFileOutput && f.type != kFileCombined) note("RNF2076", span);
      if (given_ok(kKwSfile)) refuse(k, "RNF2024", span);
      break;
    case kKwUsropn:
      // The program opens the file itself, so the designation must be blank or full procedural;
      // files the cycle handles by other designations are refused.
      if (f.designation != kDesignationNone && f.designation != kDesignationFullProcedural) refuse(k, "RNF2070", span);
      else d.flags |= kFlagUsropn;
      break;
    default:
      break;
  }
}

// ---- Parameters ------------------------------------------------------------

// A name parameter that must be free: the entry, or none after a message.
dict_entry* free_name(int k, const std::string& text, const source_position& span, const char* taken_id,
                      bool any_role_refused, const char* role_id) {
  // The checks go from the text to the entry: shape, reserved name, already taken, already used as
  // a data structure of another file. The first failure reports and gives null, so callers store
  // nothing.
  if (!valid_name(text)) {
    refuse(k, kParamMessages[k], span);
    return nullptr;
  }
  const std::string u = upper(text);
  if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) {
    refuse(k, "RNF2299", span, u.c_str());
    return nullptr;
  }
  dict_entry* e = name_entry(text);
  // The reference is recorded before the test for a free name, so the cross-reference also lists a
  // use that is then refused.
  xref(e, XREF_PLAIN);
  if (!is_free(e)) {
    refuse(k, taken_id, span);
    return nullptr;
  }
  const int role = file_ds_role(e);
  // With any_role_refused false, as INDDS calls it, an entry that already serves as an indicator
  // data structure is accepted, so two files can name the same one. The other callers need an
  // entry with no role at all.
  if (role != kNoFileRole && (any_role_refused || role != kIndicatorDs)) {
    refuse(k, role_id, span);
    return nullptr;
  }
  e->flags |= REFERENCED;
  return e;
}

// A field of numeric type with no decimals when it is defined already.
bool numeric_whole_field(dict_entry* e) {
  // A name without a definition passes, because nothing can be said about its type yet.
  if ((e->flags & DEFINED) == 0) return true;
  return e->type == FIELD_NAME && e->field().data_class == CLASS_NUMERIC && e->field().decimals == 0;
}

// DATFMT and TIMFMT: the value is checked as the definitions' keywords are,
// and the format it yields (its default after a message) is the file's.
void date_or_time(int k, const std::string& text, const source_position& span) {
  const bool date = k == kKwDatfmt;
  const std::string u = upper(text);
  format_word_member word{};
  bool found = false;
  if (u.size() > 1 && u[0] == '*') {
    // The word, then at most one separator after it.
    for (std::size_t n = u.size(); n >= 2 && !found && n + 1 >= u.size(); --n) {
      // Two lengths are tried, the whole text and the text less one character. *MDY/ is first
      // looked up as MDY/, which fails, then as MDY with '/' left over as the separator. For *MDY
      // the first try succeeds and the separator is 0.
      const special_word* w = find_special_word(u.substr(1, n - 1));
      if (w == nullptr || w->kind != kSpecialFormat) continue;
      const unsigned char following = n < u.size() ? static_cast<unsigned char>(u[n]) : 0;
      const bool taken = fill_format_word(word, w->number, w->flags, following);
      // A word without a separator counts as found even when fill_format_word does not take it, so
      // that check_format_word can report what is wrong. With a separator that is not taken, the
      // value counts as unknown.
      found = taken || n == u.size();
    }
  }
  static const format_param_messages kDateMessages{rpgmsg::kDatfmtValueInvalid, rpgmsg::kSeparatorNotSuitDateFormat,
                                                   rpgmsg::kDateFormatInvalidKeyword, rpgmsg::kDateFormatNoSeparator};
  static const format_param_messages kTimeMessages{rpgmsg::kTimfmtValueInvalid, rpgmsg::kSeparatorNotSuitTimeFormat,
                                                   rpgmsg::kTimeFormatInvalidKeyword, rpgmsg::kTimeZeroForm};
  const format_param_messages& messages = date ? kDateMessages : kTimeMessages;
  // Starting values for the case that check_format_word leaves them alone; both results are then
  // stored in the file, after a message too.
  int format = FMT_ISO;
  unsigned char separator = 0;
  check_format_word(date, found ? &word : nullptr, span, messages, &format, &separator);
  (date ? fm().datfmt : fm().timfmt) = static_cast<std::uint8_t>(format);
  (date ? fm().datsep : fm().timsep) = separator;
  add_file_use(cur(), span.statement, date ? 19 : 20);
}

// Handles one name of an IGNORE or INCLUDE list, so it runs once for each parameter.
void format_selection(int k, const std::string& text, const source_position& span) {
  file_statement_state& s = fs();
  const std::string u = upper(text);
  if (!valid_name(u)) {
    // Not a refusal, so the other names in the list are still read. The refusals further down do
    // block the rest of this list, until the keyword is written again and keyword_met clears the
    // flag.
    note("RNF2317", span);
    return;
  }
  // Without a description there is no list of formats to compare with, so a missing format cannot
  // be told from a valid one and nothing is reported.
  if (!s.external_found) return;
  offered_format* node = find_record_format(u);
  const std::string file = entry_name(cur());
  if (node == nullptr) {
    refuse(k, k == kKwIgnore ? "RNF2092" : "RNF2425", span, u.c_str(), file.c_str());
    return;
  }
  if (k == kKwIgnore) {
    if (node->marks & kFormatIgnored) return refuse(k, "RNF2110", span);
    // IGNORE and RENAME exclude each other for one format; the RENAME branch of on_text tests for
    // the ignored mark in turn.
    if (node->marks & kFormatRenamed) return refuse(k, "RNF2019", span);
    node->marks |= kFormatIgnored;
    add_file_use(cur(), span.statement, 5);
  } else {
    if (node->marks & kFormatIncluded) return refuse(k, "RNF2315", span);
    node->marks |= kFormatIncluded;
    add_file_use(cur(), span.statement, 21);
  }
  // The first keyword that touched the format keeps its place; a statement of 0 means none has so
  // far.
  if (node->keyword.statement == 0) node->keyword = span;
}

// The RENAME being read (a part of the run context).
struct rename_run {
  std::string format;  // the first parameter of the RENAME being read
};
// The two parameters of a RENAME arrive in separate calls, so the first is kept in the run context
// and not in a plain static, which separate runs would share.
rename_run& rename_part() { return current_run().part<rename_run>(); }

// Called for one text parameter at a time; index counts the parameters of the keyword from 0. A
// refusal in the first parameter blocks the second through the test at the top.
void on_text(int k, int index, const source_position& span) {
  if (blocked(k)) return;
  file_statement_state& s = fs();
  file_member& f = fm();
  file_details& d = fd();
  std::string text = span_text(span);
  switch (k) {
    case kKwCommit: {
      if (!valid_name(text)) return refuse(k, "RNF2422", span);
      dict_entry* e = name_entry(text);
      // The definition works on a second pointer, so e still names the entry that was looked up
      // when the definition fails and a plain reference is recorded instead of a defining one.
      dict_entry* defined = e;
      if (apply_def_attributes(defined, span, CLASS_CHARACTER, FMT_INDICATOR, 0, 1, 0, 0)) {
        complete_definition(defined);
        d.commit = defined;
        xref(defined, XREF_DEFINE);
      } else {
        xref(e, XREF_PLAIN);
      }
      break;
    }
    case kKwDatfmt:
    case kKwTimfmt:
      date_or_time(k, text, span);
      break;
    case kKwDevid: {
      if (!valid_name(text)) return refuse(k, "RNF2412", span);
      dict_entry* e = name_entry(text);
      dict_entry* defined = e;
      // The keyword itself defines the field, as 10 characters of text; the entry is stored only
      // if the definition was accepted.
      if (apply_def_attributes(defined, span, CLASS_CHARACTER, FMT_DEFAULT, 0, 10, 0, 0)) {
        complete_definition(defined);
        d.devid = defined;
        xref(defined, XREF_DEFINE);
        add_file_use(cur(), span.statement, 11);
      } else {
        xref(e, XREF_PLAIN);
      }
      break;
    }
    case kKwExtfile:
      value_parameter(k, text, span, handle_extfile, "handle_extfile");
      add_file_use(cur(), span.statement, 24);
      break;
    case kKwExtmbr:
      value_parameter(k, text, span, handle_extmbr, "handle_extmbr");
      add_file_use(cur(), span.statement, 25);
      break;
    case kKwPgmname:
      value_parameter(k, text, span, handle_pgmname, "handle_pgmname");
      break;
    case kKwExtind:
    case kKwOflind: {
      const std::string u = upper(text);
      const char* bad = k == kKwExtind ? "RNF2017" : "RNF2014";
      // Only the 5-character form *INxx is taken as an indicator; the two characters after *IN go
      // to the parser, so *INU1 is read as U1.
      if (u.size() == 5 && u.compare(0, 3, "*IN") == 0) {
        int number = 0;
        if (parse_indicator_text(u.c_str() + 3, number) != 1) return refuse(k, bad, span);
        const indicator_record& r = indicator_table()[number];
        const bool overflow_class = r.indicator_class == kIndicatorOverflow;
        if (k == kKwExtind) {
          if (!(number >= 154 && number <= 161)) return note(bad, span);  // U1-U8 only
          d.extind = static_cast<std::uint8_t>(number);
        } else {
          // OFLIND takes an overflow indicator or 1 to 99, and an externally described file is
          // further limited to the second group by the next test.
          if (!(overflow_class || (number >= 1 && number <= 99))) return refuse(k, bad, span);
          if (f.external && overflow_class) return refuse(k, bad, span);
          f.overflow = static_cast<std::uint8_t>(number);
          d.oflind = r.entry;
          mark_indicator_set(number);  // the printer sets it at overflow
          mark_indicator_referenced(number);
        }
        xref(r.entry, XREF_PLAIN);
        return;
      }
      // EXTIND knows no other form than *INxx. For OFLIND a plain name remains, which is then
      // defined here as an indicator field and so must not be defined yet.
      if (k == kKwExtind || u[0] == '*' || !valid_name(u)) return refuse(k, bad, span);
      dict_entry* e = name_entry(text);
      if ((e->flags & DEFINED) != 0) {
        xref(e, XREF_PLAIN);
        return refuse(k, "RNF2037", span);
      }
      dict_entry* defined = e;
      if (apply_def_attributes(defined, span, CLASS_CHARACTER, FMT_INDICATOR, 0, 1, 0, 0)) {
        complete_definition(defined);
        d.oflind = defined;
        // Tells the overflow checks that the indicator is a named field; in that case f.overflow
        // has not been given a number here.
        f.overflow_named = 1;
      }
      xref(defined, XREF_DEFINE);
      break;
    }
    case kKwFormlen:
    case kKwFormofl: {
      const bool len = k == kKwFormlen;
      long long v = whole_number(text);
      // Text that is no whole number arrives as -1 and is caught here as well. The replacements
      // are the ends of the range, 255 for the length and 2 for the overflow line, so a bad value
      // does not also set off the comparison below.
      if (v < 2 || v > 255) {
        note(len ? "RNF2332" : "RNF2333", span);
        v = len ? 255 : 2;
      }
      if (len && d.form_overflow != 0 && d.form_overflow > v) {
        note("RNF2334", span);
        v = d.form_overflow;
      } else if (!len && d.form_length != 0 && d.form_length < v) {
        note("RNF2335", span);
        v = d.form_length;
      }
      (len ? d.form_length : d.form_overflow) = static_cast<std::int16_t>(v);
      // The length is kept in the file member as well as in the details, so both have to be set
      // together.
      if (len) f.form_length = static_cast<std::int32_t>(v);
      d.flags |= kFlagFormValues;
      add_file_use(cur(), span.statement, len ? 16 : 17);
      break;
    }
    case kKwIgnore:
    case kKwInclude:
      format_selection(k, text, span);
      break;
    case kKwIndds:
      if (dict_entry* e = free_name(k, text, span, "RNF2266", false, "RNF2056")) {
        d.indds = e;
        add_file_use(cur(), span.statement, 23);
      }
      break;
    case kKwInfds:
      if (dict_entry* e = free_name(k, text, span, "RNF2266", true, "RNF2056")) {
        d.infds = e;
        add_file_use(cur(), span.statement, 0);
      }
      break;
    case kKwSaveds:
      if (dict_entry* e = free_name(k, text, span, "RNF2266", true, "RNF2413")) {
        d.saveds = e;
        ++f.device_controls;
        add_file_use(cur(), span.statement, 14);
      }
      break;
    case kKwPlist:
      if (dict_entry* e = free_name(k, text, span, "RNF2039", true, "RNF2039")) {
        d.plist = e;
        add_file_use(cur(), span.statement, 3);
      }
      break;
    case kKwInfsr: {
      const std::string u = upper(text);
      // *PSSR begins with an asterisk and is no valid name, so it needs its own exception.
      if (!valid_name(u) && u != "*PSSR") return refuse(k, "RNF2261", span);
      if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) return refuse(k, "RNF2299", span);
      dict_entry* e = name_entry(text);
      xref(e, XREF_PLAIN);
      // A subroutine that is declared but not yet defined is accepted, so several files can name
      // the same error subroutine. Any other declared name, and any defined one, is refused.
      const bool shared = e->type == SUBROUTINE_NAME && (e->flags & DEFINED) == 0;
      if ((e->flags & DEFINED) != 0 || ((e->flags & DECLARED) != 0 && !shared)) return refuse(k, "RNF2057", span);
      e->flags |= REFERENCED;
      d.infsr = e;
      add_file_use(cur(), span.statement, 1);
      break;
    }
    case kKwKeyloc: {
      const long long v = whole_number(text);
      if (v < 1) return refuse(k, "RNF2020", span);
      // The cast makes this a signed comparison in the wide type. In a record of 80, position 80
      // is accepted, while 81 brings a message and the key location becomes 1.
      if (v > static_cast<long long>(f.record_length)) {
        note("RNF2021", span);
        d.key_location = 1;
      } else {
        d.key_location = static_cast<std::int32_t>(v);
      }
      break;
    }
    case kKwPrefix: {
      if (index == 0) {
        std::string p = is_literal(text) ? literal_text(text) : text;
        const std::string u = upper(p);
        // One trailing period is left out of the name check but stays in the prefix: 'CUST.' is
        // tested as CUST and stored as CUST. with its period. A lone period fails because nothing
        // is left to test. The empty test comes first since back() needs a character.
        if (p.empty() || p.size() > 13 || !valid_name(u.back() == '.' ? u.substr(0, u.size() - 1) : u))
          return refuse(k, "RNF2356", span);
        std::strncpy(f.prefix, u.c_str(), sizeof f.prefix - 1);
        // strncpy writes no terminator when it fills the space, so it is set here, before strlen
        // takes the length from the stored copy.
        f.prefix[sizeof f.prefix - 1] = 0;
        f.prefix_length = static_cast<std::uint8_t>(std::strlen(f.prefix));
        // Reset with each prefix, so the count of replaced characters is 0 unless a second
        // parameter follows.
        f.prefix_replace = 0;
      } else {
        const long long v = whole_number(text);
        // A bad count is reported without dropping the prefix; the count stays at 0.
        if (v < 0 || v > 9) note("RNF2562", span);
        else f.prefix_replace = static_cast<std::uint8_t>(v);
      }
      break;
    }
    case kKwPrtctl: {
      if (index == 0) {
        const std::string u = upper(text);
        if (!valid_name(u)) return refuse(k, "RNF2426", span);
        if (dict_entry* e = free_name(k, text, span, "RNF2266", true, "RNF2051")) {
          f.prtctl = e;
          add_file_use(cur(), span.statement, 4);
        }
      } else if (upper(text) != "*COMPAT") {
        note("RNF2421", span);
      } else {
        // The second parameter is a plain word, so it only sets a flag; the data structure was
        // stored by the first one.
        d.flags |= kFlagPrtctlCompat;
      }
      break;
    }
    case kKwRafdata: {
      const std::string u = upper(text);
      if (!valid_name(u)) return refuse(k, "RNF2341", span);
      // A file cannot name itself as its data file; this marks the keyword and the file in error.
      if (u == entry_name(cur())) {
        refuse(k, "RNF2341", span);
        mark_file_in_error(cur());
        return;
      }
      dict_entry* data = resolve_alias_entry(lookup_symbol(u.c_str(), static_cast<std::uint16_t>(u.size()), FILE_NAME));
      // A name that has so far only been mentioned is turned into a file entry here, because the
      // data file may be described in a later statement.
      if (data->type != FILE_NAME && is_free(data)) data = change_entry_kind(data, FILE_NAME);
      // Called at once, whatever the entry's state, with the argument list of a deferred check.
      // The file and its span are also kept in the statement state below.
      proc_rafdata_parm_rel(data, cur(), span, s.name_span, 0, 0);
      data->flags |= REFERENCED;
      s.rafdata_file = data;
      s.rafdata_span = span;
      break;
    }
    case kKwRecno: {
      if (!valid_name(text)) return refuse(k, "RNF2263", span);
      const std::string u = upper(text);
      if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) return refuse(k, "RNF2299", span);
      dict_entry* e = name_entry(text);
      xref(e, XREF_PLAIN);
      // A field not defined yet passes; a defined one must be numeric without decimals.
      if (!numeric_whole_field(e)) return refuse(k, "RNF2285", span);
      d.recno = e;
      add_file_use(cur(), span.statement, 2);
      break;
    }
    case kKwRename: {
      if (index == 0) {
        rename_part().format = upper(text);
        if (!s.external_found) {
          // Marked in error without a message: without a description the format cannot be looked
          // up, and the mark keeps the second parameter from being used.
          s.errors[k] = 1;
          return;
        }
        offered_format* node = find_record_format(rename_part().format);
        if (node == nullptr)
          return refuse(k, "RNF2066", span, rename_part().format.c_str(), entry_name(cur()).c_str());
        // The first parameter must name a format that is neither renamed nor ignored yet. The mark
        // is set further down, once the new name is accepted, so a refused RENAME leaves the
        // format unmarked.
        if (node->marks & kFormatRenamed) return refuse(k, "RNF2068", span);
        if (node->marks & kFormatIgnored) return refuse(k, "RNF2019", span);
        return;
      }
      const std::string u = upper(text);
      // A record format name is limited to 10 characters, which valid_name does not check.
      if (!valid_name(u) || u.size() > 10) return refuse(k, "RNF2042", span);
      if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) return refuse(k, "RNF2299", span);
      dict_entry* e = resolve_alias_entry(lookup_symbol(u.c_str(), static_cast<std::uint16_t>(u.size()), FORMAT_NAME));
      xref(e, XREF_PLAIN);
      if (!is_free(e)) return refuse(k, "RNF2315", span);
      offered_format* node = find_record_format(rename_part().format);
      if (node == nullptr) return;
      node->marks |= kFormatRenamed;
      if (node->keyword.statement == 0) node->keyword = span;
      define_record_format_entry(e, node);
      // The input and output checks read the renames too.
      auto* pair = static_cast<rename_pair*>(verifier_alloc(sizeof(rename_pair), 1));
      // At most size - 1 characters are copied, so the last byte, and with it the terminator of a
      // name that fills the space, is the one from the allocation.
      std::strncpy(pair->external_name, rename_part().format.c_str(), sizeof pair->external_name - 1);
      std::strncpy(pair->program_name, u.c_str(), sizeof pair->program_name - 1);
      // New pairs go to the front, so the list runs from the last RENAME to the first.
      pair->next = f.renames;
      f.renames = pair;
      add_file_use(cur(), span.statement, 6);
      break;
    }
    case kKwSaveind: {
      long long v = whole_number(text);
      if (v < 0) return refuse(k, "RNF2312", span);
      // A negative result means no whole number and refuses the keyword, whereas a number above 99
      // is cut to 99 and the keyword stays in force.
      if (v > 99) {
        note("RNF2314", span);
        v = 99;
      }
      d.saveind = static_cast<std::uint8_t>(v);
      ++f.device_controls;
      add_file_use(cur(), span.statement, 12);
      break;
    }
    case kKwSfile: {
      const std::string u = upper(text);
      if (index == 0) {
        // Cleared before any check, so a refused first parameter cannot leave the format of an
        // earlier SFILE behind.
        s.sfile_format.clear();
        if (!valid_name(u)) return refuse(k, "RNF2414", span);
        if (!s.external_found) {
          s.errors[k] = 1;
          return;
        }
        if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) return refuse(k, "RNF2299", span);
        // A format may have one record number field, so naming it in a second SFILE is refused.
        // The comparison is with the pairs completed so far.
        for (const auto& pending : s.sfile_pending)
          if (pending.format == u) return refuse(k, "RNF2064", span);
        s.sfile_format = u;
        s.sfile_span = span;
        return;
      }
      if (!valid_name(u)) return refuse(k, "RNF2415", span);
      if (!s.external_found) {
        s.errors[k] = 1;
        return;
      }
      if (is_special_name(u.c_str(), static_cast<std::uint16_t>(u.size()))) return refuse(k, "RNF2299", span);
      dict_entry* e = name_entry(text);
      if (!numeric_whole_field(e)) return refuse(k, "RNF2285", span);
      xref(e, XREF_PLAIN);
      if (s.sfile_format.empty()) return;
      // The format name has not been compared with the description here, so the pair is kept
      // together with the format's span, where a later message can point.
      s.sfile_pending.push_back({s.sfile_format, s.sfile_span, e});
      add_file_use(cur(), span.statement, 7);
      break;
    }
    case kKwSln: {
      if (f.external) {
        if (!s.external_found) {
          s.errors[k] = 1;
          return;
        }
        // An externally described file must have a format marked for a variable start line. A
        // program-described file has no formats to ask and skips both tests.
        if (!s.sln_format_flag) return refuse(k, "RNF2029", span);
      }
      if (!valid_name(text)) return refuse(k, "RNF2265", span);
      dict_entry* e = name_entry(text);
      d.sln = e;
      xref(e, XREF_DEFINE);
      add_file_use(cur(), span.statement, 8);
      break;
    }
    default:
      break;
  }
}

// Serves the parameters that choose from a fixed list; word is the place in that list from 0, so
// for BLOCK 0 is *NO and 1 is *YES.
void on_word(int k, int, int word, const source_position& span) {
  if (blocked(k)) return;
  file_member& f = fm();
  file_details& d = fd();
  switch (k) {
    case kKwBlock:
      if (word == 1) {
        // File uses for which *YES is refused: input with record addition, by record address or
        // within limits, combined use other than a table, and update. RECNO given earlier has the
        // same effect.
        const bool input_disk = (f.device == kDeviceDisk || f.device == kDeviceSeq) &&
                                ((f.type == kFileInput &&
                                  (f.addition || f.designation == kDesignationRecordAddress || d.limits)) ||
                                 (f.type == kFileCombined && f.designation != kDesignationTable) ||
                                 f.type == kFileUpdate);
        if (input_disk || fs().given[kKwRecno]) {
          refuse(k, "RNF2272", span, entry_name(cur()).c_str());
          return;
        }
        d.flags |= kFlagBlockGiven | kFlagBlocking;
      } else {
        d.flags |= kFlagBlockGiven;
        // *NO takes the blocking flag away but still counts as given, so a later step can tell an
        // explicit *NO from a missing keyword.
        d.flags &= ~kFlagBlocking;
      }
      add_file_use(cur(), span.statement, 22);
      break;
    case kKwMaxdev:
      d.maxdev = static_cast<std::uint16_t>(word);
      // Word 1 is *FILE, which counts as a device control just as SAVEDS and SAVEIND do.
      if (word == 1) ++f.device_controls;
      add_file_use(cur(), span.statement, 13);
      break;
    case kKwPass:
      d.flags |= kFlagPassNoind;
      add_file_use(cur(), span.statement, 10);
      break;
    default:
      break;
  }
}

// The number of parameters allowed and how they are read; a max of -1 sets no upper limit, as for
// the format lists of IGNORE and INCLUDE.
struct keyword_shape {
  int min, max, kind;
};
// In keyword code order, like kNames. A wrong place would give a keyword the parameter count of
// its neighbour.
constexpr keyword_shape kShapes[kFileKeywordCount] = {
    {1, 1, kParamWord}, {0, 1, kParamText}, {1, 1, kParamText}, {1, 1, kParamText},   // BLOCK COMMIT DATFMT DEVID
    {1, 1, kParamText}, {1, 1, kParamText}, {1, 1, kParamText}, {1, 1, kParamText},   // EXTFILE EXTIND EXTMBR FORMLEN
    {1, 1, kParamText}, {1, -1, kParamText}, {1, -1, kParamText}, {1, 1, kParamText}, // FORMOFL IGNORE INCLUDE INDDS
    {1, 1, kParamText}, {1, 1, kParamText}, {1, 1, kParamText}, {1, 1, kParamWord},   // INFDS INFSR KEYLOC MAXDEV
    {1, 1, kParamText}, {1, 1, kParamWord}, {1, 1, kParamText}, {1, 2, kParamText},   // OFLIND PASS PLIST PREFIX
    {1, 1, kParamText}, {1, 2, kParamText}, {1, 1, kParamText}, {1, 1, kParamText},   // PGMNAME PRTCTL RAFDATA RECNO
    {2, 2, kParamText}, {1, 1, kParamText}, {1, 1, kParamText}, {2, 2, kParamText},   // RENAME SAVEDS SAVEIND SFILE
    {1, 1, kParamText}, {1, 1, kParamText}, {0, 0, kParamNone}};                      // SLN TIMFMT USROPN

const keyword_handlers& handlers() {
  // Static because the descriptors hold pointers into params and the handlers point to the
  // descriptors, and all of that is used after this function returns.
  static parameter_descriptor params[kFileKeywordCount];
  static keyword_descriptor descriptors[kFileKeywordCount];
  static bool built = false;
  if (!built) {
    built = true;
    for (int k = 0; k < kFileKeywordCount; ++k) {
      parameter_descriptor& p = params[k];
      // USROPN takes no parameter and has no message, so its null entry becomes 0.
      p.message = kParamMessages[k] ? file_message(kParamMessages[k]) : 0;
      p.on_text = on_text;
      p.on_word = on_word;
      if (k == kKwBlock) {
        // The words are packed at a fixed width, short ones padded with blanks: at width 4 this
        // reads as "*NO " and "*YES". The width has to match the longest word.
        p.words = "*NO *YES";
        p.word_count = 2;
        p.word_width = 4;
      } else if (k == kKwMaxdev) {
        p.words = "*ONLY*FILE";
        p.word_count = 2;
        p.word_width = 5;
      } else if (k == kKwPass) {
        p.words = "*NOIND";
        p.word_count = 1;
        p.word_width = 6;
      }
      // All parameters of a keyword share one descriptor, which is why on_text gets the index to
      // tell the first from the second.
      descriptors[k] = {k, keyword_met, kShapes[k].min, kShapes[k].max, kShapes[k].kind, 1, &params[k]};
    }
  }
  static keyword_handlers h{0, kFileKeywordCount, -1, descriptors};
  h.unknown_message = file_message("RNF2023");
  return h;
}

}  // namespace

// The file of the statement must be entered already, since its member and details are taken before
// anything is read. The keywords are read first; the checks after that need the whole area, as the
// keywords may come in any order.
void parse_file_keywords() {
  file_statement_state& s = file_statement();
  file_member& f = fm();
  file_details& d = fd();
  {
    static keyword_set set{0, 0, kAreaAt, kAreaLength, kFileKeywordCount, kNames};
    set.message = file_message("RNF2023");
    // The scanner is set up for columns 44 to 80 with continuation lines before the parser starts,
    // and span_text relies on the same scanner to fetch the parameter texts.
    init_line_scanner(nullptr, nullptr, kAreaAt, kAreaLength, kScanContinued);
    parse_keyword_area(set, handlers(), s.given, s.errors, s.spans);
  }
  // A SPECIAL file is served by a program, so without PGMNAME it cannot be used. The message
  // points at the file name, as there is no keyword to point at.
  if (f.device == kDeviceSpecial && !s.given[kKwPgmname]) {
    const std::string name = entry_name(s.file);
    file_report("RNF2417", s.name_span.column, s.name_span.length, s.name_span.statement, name.c_str());
    mark_file_in_error(s.file);
  }
  // DEVID, SAVEIND and SAVEDS call for MAXDEV(*FILE), word 1. DEVID alone, or SAVEDS with
  // MAXDEV(*ONLY), brings one message, and maxdev is then set to 1 so that later checks see a
  // consistent file. A keyword the device refused has its given flag cleared and does not count
  // here.
  if (!(s.given[kKwMaxdev] && d.maxdev == 1) && (s.given[kKwDevid] || s.given[kKwSaveind] || s.given[kKwSaveds])) {
    file_report("RNF2146", s.name_span.column, s.name_span.length, s.name_span.statement);
    d.maxdev = 1;
  }
}

}  // namespace rpgcheck
