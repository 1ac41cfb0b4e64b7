// Qualified names that name no subfield: "Order.Nope" or
// "Order.Lines(2).Nope" where the structure is known with all its subfields,
// or where Lines is a field with no subfields at all, is not defined, and
// says so at its first use.
#include <algorithm>
#include <cctype>
#include <string>

#include "rpg/rpgcheck/def/definitions.h"
#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/core/textcase.h"
#include "rpg/rpgcheck/scan/exprbuild.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/scan/tokens.h"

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

// A field that has no subfields at all: defined, not a structure and not
// waiting to copy one.
bool plain_field(dict_entry* q) {
  if (q == nullptr || q->type != FIELD_NAME || (q->flags & IN_ERROR) || !(q->flags & DEFINED)) return false;
  if (q->field().shape == SHAPE_AGGREGATE || q->field().data_class == CLASS_UNKNOWN) return false;
  const def_info* i = find_info(q);
  return i == nullptr || i->likeds_source == nullptr;
}

// A qualified name under q names a subfield only when q has it.
bool subfields_known(dict_entry* q) { return structure_complete(q) || plain_field(q); }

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
  if (!subfields_known(declared_symbol(std::string(owner->name, owner->namelen)))) return nullptr;
  dict_entry* e = lookup_symbol(name.data(), length, FIELD_NAME);
  if (e != nullptr && e->ref_stmt == 0) {
    e->ref_stmt = at.statement;
    e->ref_col = at.column;
    e->ref_len = at.length;
  }
  report_undefined_subfield(e, at);
  return e;
}

namespace {
bool qualifier_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || special_name_char(c) || c == '_';
}
}  // namespace

dict_entry* read_subfields_after_index(dict_entry* owner, bool enter_unknown, int* read) {
  scanner_state& sc = scanner();
  // Only the field being scanned is read: a fixed-form factor ends at its
  // last column even when the next entry follows without a blank.
  auto at_char = [&sc](int offset) { return offset < sc.length ? scan_char(offset) : '\0'; };
  int count = 0;
  std::string path;
  if (dict_entry* o = resolve_alias_entry(owner); o != nullptr && o->namelen > 0) path.assign(o->name, o->namelen);
  while (at_char(sc.offset) == '.' && qualifier_start(at_char(sc.offset + 1))) {
    ++sc.offset;
    const int from = sc.offset;
    std::string subfield;
    while (qualifier_start(at_char(sc.offset)) || std::isdigit(static_cast<unsigned char>(at_char(sc.offset))) != 0) {
      subfield += static_cast<char>(std::toupper(static_cast<unsigned char>(at_char(sc.offset))));
      ++sc.offset;
    }
    ++count;
    const source_position at{sc.statement, static_cast<std::uint16_t>(std::max(0, sc.start + from)),
                             static_cast<std::uint16_t>(sc.offset - from)};
    dict_entry* sub = subfield_after_index(owner, subfield, at);
    if (!path.empty()) path += "." + subfield;
    if (sub == nullptr && enter_unknown && !path.empty() && path.size() <= 65535) {
      // The structure's subfields are not all known yet: the name stands as
      // the qualified name would without the index.
      sub = lookup_symbol(path.data(), static_cast<std::uint16_t>(path.size()), FIELD_NAME);
      if (sub != nullptr && sub->ref_stmt == 0) {
        sub->ref_stmt = at.statement;
        sub->ref_col = at.column;
        sub->ref_len = at.length;
      }
    }
    owner = sub;
    if (owner == nullptr) path.clear();
  }
  if (read != nullptr) *read = count;
  return owner;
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
  if (!subfields_known(declared_symbol(name.substr(0, dot)))) return false;
  const char* values[] = {name.c_str()};
  issue_message(rpgmsg::kNotDefined, at.column, at.length, at.statement, 1, values);
  e->flags |= IN_ERROR;
  e->flags2 |= UNDEF_REPORTED;
  return true;
}

}  // namespace rpgcheck
