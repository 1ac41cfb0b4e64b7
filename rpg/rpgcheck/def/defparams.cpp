// Parameters of the DTAARA, PREFIX, EXTPROC, FROMFILE and TOFILE definition
// keywords: what each may name, with what they record.
#include <cctype>
#include <set>
#include <string>

#include "rpg/rpgcheck/def/control.h"
#include "rpg/rpgcheck/def/defkeywords.h"
#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/def/filerecords.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"
#include "rpg/rpgcheck/core/runcontext.h"

namespace rpgcheck {

namespace {

constexpr std::size_t kMaxDataAreaName = 10;
constexpr std::size_t kMaxPrefix = 4095;
constexpr int kSpecialLda = 8;
constexpr int kSpecialPda = 9;

void refuse(definition_keyword_state& k, int keyword, std::uint32_t message, const source_position& at) {
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
  k.rejected[keyword] = 1;
}

// A built-in call whose value varies where a constant is needed.
void refuse_call(definition_keyword_state& k, int keyword, const dict_entry* call, const source_position& at) {
  const std::string name(call->name, call->namelen);
  const char* values[] = {name.c_str()};
  issue_message(rpgmsg::kConstantCallNeeded, at.column, at.length, at.statement, 1, values);
  k.rejected[keyword] = 1;
}

bool is_name_kind(const dict_entry* e) { return e->type >= 1 && e->type <= 12; }

// A Java method is called by its name; a procedure pointer cannot stand for it.
bool is_procedure_pointer(dict_entry* e) {
  return e != nullptr && e->type == FIELD_NAME && (e->flags & DEFINED) && e->field().data_class == CLASS_PROCPTR;
}

void check_dtaara(definition_keyword_state& k) {
  if (!keyword_given(k, kKwDtaara) || k.counts[kKwDtaara] == 0 || k.values[kKwDtaara][0] == nullptr) return;
  dict_entry* p = k.values[kKwDtaara][0];
  const source_position& at = k.value_positions[kKwDtaara][0];
  if (p->namelen > kMaxDataAreaName) return refuse(k, kKwDtaara, rpgmsg::kDtaaraName, at);
  k.local_data_area = k.program_data_area = false;
  if (p->type == FIGURATIVE_NAME) {
    const int word = entry_code(p);
    if (word == kSpecialLda) k.local_data_area = true;
    else if (word == kSpecialPda) k.program_data_area = true;
    else return refuse(k, kKwDtaara, rpgmsg::kDtaaraName, at);
  } else if (!is_name_kind(p) || (p->namelen > 0 && p->name[0] == '*')) {
    // Reserved words such as *DATE are names of the verifier, not data areas.
    return refuse(k, kKwDtaara, rpgmsg::kDtaaraName, at);
  }
  const std::string name = "!" + std::string(p->name, p->namelen);
  k.data_area = lookup_symbol(name.c_str(), static_cast<std::uint16_t>(name.size()), DATA_AREA_NAME);
}

// The text of a character literal ('...' with doubled apostrophes) without
// its apostrophes; false for any other entry.
bool literal_text(const dict_entry* e, std::string& text) {
  if (e->type != CHAR_LITERAL || e->namelen < 2 || e->name[0] != '\'' || e->name[e->namelen - 1] != '\'') return false;
  text.clear();
  for (std::uint16_t i = 1; i + 1 < e->namelen; ++i) {
    text += e->name[i];
    if (e->name[i] == '\'' && i + 2 < e->namelen && e->name[i + 1] == '\'') ++i;
  }
  return true;
}

// A prefix: an upper-case letter or @ $ #, then upper-case letters, digits,
// @ $ # _ or one period, not at the end.
bool valid_prefix(const std::string& text) {
  if (text.empty() || text.size() > kMaxPrefix) return false;
  auto special = [](char c) { return c == '@' || c == '$' || c == '#'; };
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (!upper(text[0]) && !special(text[0])) return false;
  int periods = 0;
  for (char c : text) {
    if (c == '.') ++periods;
    else if (!upper(c) && !special(c) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return periods <= 1 && text.back() != '.';
}

void check_prefix(definition_keyword_state& k) {
  if (!keyword_given(k, kKwPrefix) || k.values[kKwPrefix][0] == nullptr) return;
  dict_entry* p = k.values[kKwPrefix][0];
  std::string text;
  if (!literal_text(p, text)) {
    if (is_name_kind(p)) text.assign(p->name, p->namelen);
    else text.clear();
  }
  if (!valid_prefix(text)) return refuse(k, kKwPrefix, rpgmsg::kPrefixText, k.value_positions[kKwPrefix][0]);
  k.prefix = text;
  k.prefix_replace = 0;
  if (k.counts[kKwPrefix] < 2 || k.values[kKwPrefix][1] == nullptr) return;
  dict_entry* count = resolve_alias_entry(k.values[kKwPrefix][1]);
  const source_position& at = k.value_positions[kKwPrefix][1];
  if (count->type != NUMERIC_LITERAL && !(count->flags & DEFINED))
    return refuse(k, kKwPrefix, rpgmsg::kParameterNotDefined, at);
  long double value = 0;
  if (count->type != NUMERIC_LITERAL || !literal_number_value(count, value) || entry_decimals(count) != 0 ||
      value < 0 || value >= 10 || value != static_cast<long double>(static_cast<int>(value))) {
    issue_message(rpgmsg::kPrefixCount, at.column, at.length, at.statement, 0, nullptr);
    return;
  }
  k.prefix_replace = static_cast<int>(value);
  count->flags |= REFERENCED;
}

constexpr int kSpecialJava = 95, kSpecialCnowiden = 97, kSpecialCwiden = 98, kSpecialCl = 99,
              kSpecialConstructor = 100;

// The number of a special word; -1 for another word written with "*" (such
// as *DATE, which the scanner gives as a name); 0 for anything else.
int special_number(const dict_entry* e) {
  if (e->type == FIGURATIVE_NAME) return entry_code(e);
  return e->namelen > 0 && e->name[0] == '*' ? -1 : 0;
}

void message_at(std::uint32_t message, const source_position& at) {
  issue_message(message, at.column, at.length, at.statement, 0, nullptr);
}

// The files that feed a pre-run-time array (FROMFILE) and those that receive
// one (TOFILE), each at most once in a module.
struct file_keyword_marks {
  std::set<const dict_entry*> from_files;
  std::set<const dict_entry*> to_files;
};
// One run's (a part of the run context).
file_keyword_marks& file_marks() { return current_run().part<file_keyword_marks>(); }

// The file that FROMFILE or TOFILE names: a file defined by a file statement.
dict_entry* named_file(definition_keyword_state& k, int keyword, std::uint32_t message) {
  dict_entry* p = k.values[keyword][0];
  const source_position& at = k.value_positions[keyword][0];
  dict_entry* file = p ? resolve_alias_entry(p) : nullptr;
  if (file == nullptr || file->type != FILE_NAME || !(file->flags & DEFINED)) {
    refuse(k, keyword, message, at);
    return nullptr;
  }
  return file;
}

void check_fromfile(definition_keyword_state& k) {
  if (!keyword_given(k, kKwFromfile) || k.counts[kKwFromfile] == 0) return;
  const source_position& at = k.value_positions[kKwFromfile][0];
  dict_entry* file = named_file(k, kKwFromfile, rpgmsg::kFromfileNotFile);
  if (file == nullptr) return;
  if (file_of(file).type == kFileOutput) return refuse(k, kKwFromfile, rpgmsg::kFromfileNotInput, at);
  if (!file_marks().from_files.insert(file).second) return refuse(k, kKwFromfile, rpgmsg::kFileUsedTwice, at);
  file->flags |= REFERENCED;
}

void check_tofile(definition_keyword_state& k) {
  if (!keyword_given(k, kKwTofile) || k.counts[kKwTofile] == 0) return;
  const source_position& at = k.value_positions[kKwTofile][0];
  dict_entry* file = named_file(k, kKwTofile, rpgmsg::kTofileNotFile);
  if (file == nullptr) return;
  const file_member& f = file_of(file);
  if (f.type != kFileOutput && f.type != kFileCombined && !f.addition)
    return refuse(k, kKwTofile, rpgmsg::kTofileNotOutput, at);
  if (f.external) return refuse(k, kKwTofile, rpgmsg::kTofileExternal, at);
  if (compile_options().nomain) return refuse(k, kKwTofile, rpgmsg::kTofileNomain, at);
  if (!file_marks().to_files.insert(file).second) return refuse(k, kKwTofile, rpgmsg::kFileUsedTwice, at);
  file->flags |= REFERENCED;
}

// CLASS(*JAVA:'class.name'): the first parameter is *JAVA, the class name a
// character literal.
void check_class(definition_keyword_state& k) {
  if (!keyword_given(k, kKwClass) || k.counts[kKwClass] == 0) return;
  dict_entry* first = k.values[kKwClass][0];
  if (first == nullptr || first->type != FIGURATIVE_NAME || entry_code(first) != kSpecialJava)
    return refuse(k, kKwClass, rpgmsg::kClassJava, k.value_positions[kKwClass][0]);
  if (k.counts[kKwClass] < 2 || k.values[kKwClass][1] == nullptr) return;
  dict_entry* name = resolve_alias_entry(k.values[kKwClass][1]);
  if (name->type == BUILTIN_CALL && k.varying_call[kKwClass][1])
    return refuse_call(k, kKwClass, k.values[kKwClass][1], k.value_positions[kKwClass][1]);
  if (name->type != CHAR_LITERAL) {
    const std::string text(k.values[kKwClass][1]->name, k.values[kKwClass][1]->namelen);
    const char* values[] = {text.c_str()};
    const source_position& at = k.value_positions[kKwClass][1];
    issue_message(rpgmsg::kClassName, at.column, at.length, at.statement, 1, values);
    k.rejected[kKwClass] = 1;
    return;
  }
  name->flags |= REFERENCED;
}

// EXTFMT: one letter of an external numeric representation (B C F I L P R
// S U).
void check_extfmt(definition_keyword_state& k) {
  if (!keyword_given(k, kKwExtfmt) || k.counts[kKwExtfmt] == 0 || k.values[kKwExtfmt][0] == nullptr) return;
  const dict_entry* p = k.values[kKwExtfmt][0];
  const char letter = p->namelen == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(p->name[0]))) : 0;
  if (letter == 0 || std::string("BCFILPRSU").find(letter) == std::string::npos)
    refuse(k, kKwExtfmt, rpgmsg::kExtfmtLetter, k.value_positions[kKwExtfmt][0]);
}

// EXPORT and IMPORT name the external name by a character or hexadecimal
// literal or a named constant (one defined later is checked then).
void check_export_import(definition_keyword_state& k) {
  for (const int w : {kKwExport, kKwImport}) {
    if (!keyword_given(k, w) || k.counts[w] == 0 || k.values[w][0] == nullptr) continue;
    dict_entry* p = resolve_alias_entry(k.values[w][0]);
    const bool pending = p->type <= PLACEHOLDER_NAME && !(p->flags & DEFINED);
    const bool varying_call = p->type == BUILTIN_CALL && k.varying_call[w][0];
    if (pending || p->type == CONSTANT_NAME || p->type == CHAR_LITERAL || p->type == HEX_LITERAL ||
        (p->type == BUILTIN_CALL && !varying_call))
      continue;
    const std::string name(k.values[w][0]->name, k.values[w][0]->namelen);
    const char* values[] = {name.c_str()};
    const source_position& at = k.value_positions[w][0];
    issue_message(w == kKwExport ? rpgmsg::kExportName : rpgmsg::kImportName, at.column, at.length, at.statement, 1, values);
    // The keyword stands; a refused name is not recorded, a call whose value
    // varies is.
    if (!varying_call) k.values[w][0] = nullptr;
  }
}

}  // namespace


void check_extproc_parameters() {
  definition_keyword_state& k = definition_keywords();
  check_class(k);
  if (!keyword_given(k, kKwExtproc)) return;
  const int count = k.counts[kKwExtproc];
  k.extproc_linkage = 1;
  if (count >= 1 && k.values[kKwExtproc][0] != nullptr) {
    dict_entry* first = k.values[kKwExtproc][0];
    if (special_number(first) != 0) {
      switch (special_number(first)) {
        case kSpecialJava: k.extproc_linkage = 3; k.extproc_linkage_number = 1; break;
        case kSpecialCnowiden: k.extproc_linkage = 2; k.extproc_linkage_number = 2; break;
        case kSpecialCwiden: k.extproc_linkage = 2; k.extproc_linkage_number = 3; break;
        case kSpecialCl: k.extproc_linkage = 2; k.extproc_linkage_number = 4; break;
        default: message_at(rpgmsg::kExtprocWord, k.value_positions[kKwExtproc][0]); break;
      }
    }
  }
  if (count >= 2 && k.values[kKwExtproc][1] != nullptr) {
    const source_position& at = k.value_positions[kKwExtproc][1];
    if (k.extproc_linkage == 1) {
      message_at(rpgmsg::kExtprocExtra, at);
    } else if (k.extproc_linkage == 3) {
      // A Java class is named by a character literal.
      dict_entry* cls = resolve_alias_entry(k.values[kKwExtproc][1]);
      if (cls->type == BUILTIN_CALL && k.varying_call[kKwExtproc][1]) refuse_call(k, kKwExtproc, cls, at);
      else if (cls->type != CHAR_LITERAL) message_at(rpgmsg::kExtprocClass, at);
      else cls->flags |= REFERENCED;
    }
  }
  if (count >= 3 && k.values[kKwExtproc][2] != nullptr) {
    dict_entry* method = k.values[kKwExtproc][2];
    const source_position& at = k.value_positions[kKwExtproc][2];
    if (k.extproc_linkage != 3) message_at(rpgmsg::kExtprocExtra, at);
    else if (special_number(method) == kSpecialConstructor) k.extproc_constructor = true;
    else if (special_number(method) != 0) message_at(rpgmsg::kExtprocMethod, at);
    else if (is_procedure_pointer(resolve_alias_entry(method))) message_at(rpgmsg::kJavaMethodPointer, at);
  }
}

void check_dtaara_prefix_parameters() {
  definition_keyword_state& k = definition_keywords();
  check_dtaara(k);
  check_prefix(k);
  check_fromfile(k);
  check_tofile(k);
  check_class(k);
  check_extfmt(k);
  check_export_import(k);
}

}  // namespace rpgcheck
