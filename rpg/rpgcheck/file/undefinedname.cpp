#include "rpg/rpgcheck/file/undefinedname.h"

#include <cctype>
#include <string>

#include "rpg/rpgcheck/file/filespec.h"

namespace rpgcheck {

namespace {

bool named_kind(int type) {
  switch (type) {
    case FILE_NAME:
    case FIELD_NAME:
    case SUBROUTINE_NAME:
    case LABEL_NAME:
    case PLIST_NAME:
    case 7:  // key list
    case EXCEPT_NAME:
    case PROTOTYPE_NAME:
    case PLACEHOLDER_NAME:
      return true;
    default:
      return false;
  }
}

// The names of the SQL communication area, which the SQL precompiler adds.
bool sql_area_name(const std::string& name) {
  static const char* const kNames[] = {"SQLCA",   "SQLCAID", "SQLCABC", "SQLCODE", "SQLERRML", "SQLERRMC", "SQLERRP",
                                       "SQLERRD", "SQLWARN", "SQLSTATE", "SQLAID", "SQLABC",  "SQLCOD",  "SQLERL",
                                       "SQLERM",  "SQLERP",  "SQLER1",  "SQLER2",  "SQLER3",   "SQLER4",   "SQLER5",
                                       "SQLER6",  "SQLWRN",  "SQLWN0",  "SQLWN1",  "SQLWN2",   "SQLWN3",   "SQLWN4",
                                       "SQLWN5",  "SQLWN6",  "SQLWN7",  "SQLWN8",  "SQLWN9",   "SQLWNA",   "SQLSTT"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// A field of a record format read from a file's description is defined by it.
bool described_field(const std::string& name) {
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file) {
    for (dict_entry* format = file_of(f).formats; format != nullptr; format = format_of(format).next_format)
      for (const format_field_node* n = format_of(format).fields; n != nullptr; n = n->next)
        if (name == n->name || (n->entry != nullptr && name == std::string(n->entry->name, n->entry->namelen)))
          return true;
  }
  return false;
}

}  // namespace

bool description_missing() {
  for (dict_entry* f = first_file(); f != nullptr; f = file_of(f).next_file)
    if (file_of(f).external && file_of(f).description_missing) return true;
  return false;
}

bool is_undefined_name(dict_entry* e) {
  if (e == nullptr || e->namelen == 0 || e->name == nullptr || !named_kind(e->type)) return false;
  if ((e->flags & (DEFINED | DECLARED | IN_ERROR)) != 0) return false;
  // Only a use gives a place to report at.
  if ((e->flags & REFERENCED) == 0 || e->ref_stmt == 0) return false;
  // Special words and the job's date words are the verifier's own.
  if (e->name[0] == '*' || is_special_name(e->name, e->namelen)) return false;
  // A data area's field is judged with the data area (DEFINE of *LDA, *PDA).
  if (e->type == FIELD_NAME && (e->field().item_flags & ITEM_DATA_AREA) != 0) return false;
  std::string name(e->name, e->namelen);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return !sql_area_name(name) && !described_field(name) && !description_missing();
}

}  // namespace rpgcheck
