#include "gui/partmodel/parts/schema.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "gui/partmodel/parts/attrtext.h"
#include "gui/partmodel/parts/pwindow.h"

using controlkit::DefinitionForm;
using controlkit::LineItem;
using controlkit::StoredForm;

void schemaWrite(CosPersistenceStream::Stream& s, const SchemaText& v, StoredForm) { s.write_string(v.text); }

void schemaWrite(CosPersistenceStream::Stream& s, unsigned long v, StoredForm form) {
  if (form != StoredForm::Dec) s.write_unsigned_long_hex(static_cast<std::uint32_t>(v));
  else s.write_unsigned_long(static_cast<std::uint32_t>(v));
}

void schemaWrite(CosPersistenceStream::Stream& s, bool v, StoredForm) { s.write_boolean(v); }

void schemaWrite(CosPersistenceStream::Stream& s, long v, StoredForm) { s.write_long(static_cast<std::int32_t>(v)); }

void schemaRead(CosPersistenceStream::Stream& s, SchemaText& v, StoredForm) {
  v.text = s.read_string();
  v.set = true;
}

void schemaRead(CosPersistenceStream::Stream& s, unsigned long& v, StoredForm form) {
  v = form != StoredForm::Dec ? s.read_unsigned_long_hex() : s.read_unsigned_long();
}

void schemaRead(CosPersistenceStream::Stream& s, bool& v, StoredForm) { v = s.read_boolean(); }

void schemaRead(CosPersistenceStream::Stream& s, long& v, StoredForm) { v = s.read_long(); }

void schemaWrite(CosPersistenceStream::Stream& s, unsigned short v, StoredForm) { s.write_unsigned_short(v); }

void schemaRead(CosPersistenceStream::Stream& s, unsigned short& v, StoredForm) { v = s.read_unsigned_short(); }

std::string schemaDescribe(unsigned short v, StoredForm) { return std::to_string(v); }

void schemaWrite(CosPersistenceStream::Stream& s, char v, StoredForm) { s.write_char(v); }

void schemaRead(CosPersistenceStream::Stream& s, char& v, StoredForm) { v = s.read_char(); }

std::string schemaDescribe(char v, StoredForm) { return v ? std::string(1, v) : std::string(); }

void schemaWrite(CosPersistenceStream::Stream& s, const std::string& v, StoredForm) { s.write_string(v); }

void schemaRead(CosPersistenceStream::Stream& s, std::string& v, StoredForm) { v = s.read_string(); }

std::string schemaDescribe(const std::string& v, StoredForm) { return v; }

void appendSchemaItem(IString& text, LineItem, const std::string& v, unsigned long) { appendTextItem(text, v.c_str()); }

std::string schemaDescribe(const SchemaText& v, StoredForm) { return v.text; }

std::string schemaDescribe(unsigned long v, StoredForm form) {
  if (form != StoredForm::Hex) return std::to_string(v);
  char text[24];
  std::snprintf(text, sizeof text, "%08lX", v);
  return text;
}

std::string schemaDescribe(bool v, StoredForm) { return v ? "1" : "0"; }

std::string schemaDescribe(long v, StoredForm) { return std::to_string(v); }

void appendSchemaItem(IString& text, LineItem kind, const char* v, unsigned long) {
  if (kind == LineItem::W) text += IString(std::string(v ? v : "") + " ");
  else appendTextItem(text, v);
}

void appendSchemaItem(IString& text, LineItem kind, unsigned long v, unsigned long bit) {
  // The item of a bit is its flag, also where the run time reads a number.
  if (bit) appendFlag(text, (v & bit) != 0);
  else if (kind == LineItem::F) appendFlag(text, v != 0);
  else appendNumber(text, static_cast<long long>(v));
}

void appendSchemaItem(IString& text, LineItem kind, bool v, unsigned long bit) {
  appendSchemaItem(text, kind, static_cast<unsigned long>(v), bit);
}

void appendSchemaItem(IString& text, LineItem, long v, unsigned long) { appendNumber(text, v); }

void appendSchemaItem(IString& text, LineItem kind, unsigned short v, unsigned long bit) {
  appendSchemaItem(text, kind, static_cast<unsigned long>(v), bit);
}

void appendSchemaItem(IString& text, LineItem, char v, unsigned long) {
  const char item[2] = {v, '\0'};
  appendTextItem(text, v ? item : nullptr);
}

std::string schemaName(const char* label) {
  std::string name = label;
  if (!name.empty() && name.back() == '=') name.pop_back();
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  // A keyword in the accessor's form: "_ul_MaxBytes".
  if (const std::size_t second = name.find('_', 1); name.front() == '_' && second != std::string::npos)
    name = name.substr(second + 1);
  return name;
}

std::vector<ormel::MethodSpec> schemaSlots(std::initializer_list<std::pair<unsigned, ormel::MethodSpec>> slotted) {
  std::vector<ormel::MethodSpec> methods;
  for (const auto& [slot, method] : slotted) {
    if (methods.size() < slot) methods.resize(slot, ormel::MethodSpec{"", nullptr});
    methods[slot - 1] = method;
  }
  return methods;
}

std::vector<ormel::MethodSpec> schemaSlots(std::initializer_list<std::pair<unsigned, ormel::MethodSpec>> slotted,
                                          const std::vector<ormel::MethodSpec>& others) {
  std::vector<ormel::MethodSpec> methods = schemaSlots(slotted);
  std::size_t next = 0;
  for (ormel::MethodSpec& method : methods)
    if (!method.impl && std::string_view(method.name).empty() && next < others.size()) method = others[next++];
  methods.insert(methods.end(), others.begin() + static_cast<std::ptrdiff_t>(next), others.end());
  return methods;
}

namespace {

// Whether the next field holds a value of `form` (else it is a "D").
bool definitionValue(PartDefinitionReader& r, DefinitionForm form) {
  switch (form) {
    case DefinitionForm::Hex: return !r.readDefinitionHexLong();
    case DefinitionForm::Char: return !r.readDefinitionChar();
    case DefinitionForm::Text: return !r.readDefinitionString();
    case DefinitionForm::Long: break;
  }
  return !r.readDefinitionLong();
}

}  // namespace

void schemaDefinitionRead(PartDefinitionReader& r, unsigned short& v, DefinitionForm form) {
  if (definitionValue(r, form)) v = static_cast<unsigned short>(r.longValue);
}

void schemaDefinitionRead(PartDefinitionReader& r, unsigned long& v, DefinitionForm form) {
  if (definitionValue(r, form)) v = form == DefinitionForm::Hex ? r.hexValue : static_cast<unsigned long>(r.longValue);
}

void schemaDefinitionRead(PartDefinitionReader& r, long& v, DefinitionForm form) {
  if (definitionValue(r, form)) v = r.longValue;
}

void schemaDefinitionRead(PartDefinitionReader& r, char& v, DefinitionForm form) {
  if (definitionValue(r, form)) v = r.definitionValueChar();
}

void schemaDefinitionRead(PartDefinitionReader& r, SchemaText& v, DefinitionForm form) {
  if (definitionValue(r, form)) schemaAssign(v, r.restoreDefinitionBlanks().c_str());
}

std::vector<const char*> schemaLabels(std::initializer_list<const char*> labels) {
  std::vector<const char*> stored;
  for (const char* label : labels)
    if (label) stored.push_back(label);
  stored.push_back(nullptr);
  return stored;
}
