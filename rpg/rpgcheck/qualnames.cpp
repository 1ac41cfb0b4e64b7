// Qualified names that name no subfield: "Order.Nope" or
// "Order.Lines(2).Nope" where the structure is known with all its subfields
// is not defined, and says so at its first use.
#include <string>

#include "rpg/rpgcheck/definitions.h"
#include "rpg/rpgcheck/dictionary.h"
#include "rpg/rpgcheck/exprbuild.h"
#include "rpg/rpgcheck/messages.h"

namespace rpgcheck {

namespace {

// A structure whose subfields are all known: a qualified or LIKEDS structure
// (or LIKEDS subfield) that is declared, not in error, has subfields and, when
// it copies another structure, has copied it already.
bool structure_complete(dict_entry* q) {
  if (q == nullptr || q->type != FIELD_NAME || (q->flags & IN_ERROR)) return false;
  if (!(q->flags & (DEFINED | DECLARED)) || q->field().shape != SHAPE_AGGREGATE) return false;
  const def_info* i = find_info(q);
  if (i == nullptr || i->first_sub == nullptr) return false;
  if (i->likeds_source != nullptr) return (i->ds_marks & DS_LIKEDS_COPIED) != 0;
  return (i->ds_marks & DS_QUALIFIED) != 0;
}

// The entry a name stands for where it is used: the current procedure's own
// when it declares one, else the global one.
dict_entry* declared_symbol(const std::string& name) {
  if (name.empty() || name.size() > 65535) return nullptr;
  const auto length = static_cast<std::uint16_t>(name.size());
  dict_entry* e = find_symbol(name.data(), length, FIELD_NAME);
  if (e != nullptr && (e->flags & (DEFINED | DECLARED))) return e;
  dict_entry* g = find_global_symbol(name.data(), length, FIELD_NAME);
  return g != nullptr ? g : e;
}

}  // namespace

dict_entry* subfield_after_index(dict_entry* owner, const std::string& subfield, const source_position& at) {
  if (owner == nullptr) return nullptr;
  owner = resolve_alias_entry(owner);
  if (owner == nullptr || owner->namelen == 0) return nullptr;
  const std::string name = std::string(owner->name, owner->namelen) + "." + subfield;
  if (name.size() > 65535) return nullptr;
  const auto length = static_cast<std::uint16_t>(name.size());
  if (dict_entry* e = declared_symbol(name)) {
    if (e->flags & (DEFINED | DECLARED)) return e;
    report_undefined_subfield(e, at);
    return e;
  }
  if (!structure_complete(declared_symbol(std::string(owner->name, owner->namelen)))) return nullptr;
  dict_entry* e = lookup_symbol(name.data(), length, FIELD_NAME);
  if (e != nullptr && e->ref_stmt == 0) {
    e->ref_stmt = at.statement;
    e->ref_col = at.column;
    e->ref_len = at.length;
  }
  report_undefined_subfield(e, at);
  return e;
}

bool report_undefined_subfield(dict_entry* e, const source_position& at) {
  if (e == nullptr) return false;
  e = resolve_alias_entry(e);
  if (e == nullptr || e->type != FIELD_NAME || e->namelen == 0) return false;
  if ((e->flags & (DEFINED | DECLARED | IN_ERROR)) || (e->flags2 & UNDEF_REPORTED)) return false;
  const std::string name(e->name, e->namelen);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  dict_entry* same = declared_symbol(name);
  if (same != nullptr && (same->flags & (DEFINED | DECLARED))) return false;
  if (!structure_complete(declared_symbol(name.substr(0, dot)))) return false;
  const char* values[] = {name.c_str()};
  issue_message(kMsgNotDefined, at.column, at.length, at.statement, 1, values);
  e->flags |= IN_ERROR;
  e->flags2 |= UNDEF_REPORTED;
  return true;
}

}  // namespace rpgcheck
