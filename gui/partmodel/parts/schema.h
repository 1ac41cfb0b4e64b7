// The part classes' side of the attribute lists of gui/controlkit/
// partattributes.h: a class's members and accessors, and the pieces of its
// defaults, copy, stream, description and attribute text, each made from
// the lists of its type.
//
// In the class:      CONTROLKIT_X_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)  (public)
// In its methods:    CONTROLKIT_X_ATTRIBUTES(PARTMODEL_SCHEMA_METHOD, Cls)
//                    CONTROLKIT_X_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)    (private)
//                    PARTMODEL_SCHEMA_STORED and/or PARTMODEL_SCHEMA_LINE   (private)
// In its source:     PARTMODEL_SCHEMA_DEFINE_ACCESSORS(Cls, CONTROLKIT_X_ATTRIBUTES)
//                    PARTMODEL_SCHEMA_DEFINE_STORED(Cls, CONTROLKIT_X_ATTRIBUTES)
//                    PARTMODEL_SCHEMA_DEFINE_LINE(Cls, CONTROLKIT_X_LINE)
// with PARTMODEL_SCHEMA_CLASS giving the accessors' trace names and error group.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "gui/controlkit/partattributes.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// A stored text: it answers null until it is first set.
struct SchemaText {
  std::string text;
  bool set = false;
};

class PartDefinitionReader;

// The module and class names an accessor of `Cls` traces, and the error
// group of a null text.
template <class Cls>
struct SchemaClass;

#define PARTMODEL_SCHEMA_CLASS(Cls, file, name, group) \
  template <>                                          \
  struct SchemaClass<Cls> {                            \
    static constexpr const char* kFile = file;         \
    static constexpr const char* kName = name;         \
    static constexpr unsigned long kGroup = group;     \
  };

// The module and class name an accessor's trace line gives: its class's,
// unless the class names them per part (a class serving two types).
template <class C>
const char* schemaTraceFile(const C*) {
  return SchemaClass<C>::kFile;
}
template <class C>
const char* schemaTraceName(const C*) {
  return SchemaClass<C>::kName;
}

inline const char* schemaValue(const SchemaText& v) { return v.set ? v.text.c_str() : nullptr; }
inline unsigned long schemaValue(unsigned long v) { return v; }
inline bool schemaValue(bool v) { return v; }
inline long schemaValue(long v) { return v; }
inline unsigned short schemaValue(unsigned short v) { return v; }
inline char schemaValue(char v) { return v; }
// The value a copy passes to the target's setter: a text that raises on
// null passes its text, one that keeps null passes null when unset.
inline const char* schemaCopied(const SchemaText& v, unsigned long nullReason) {
  return nullReason ? v.text.c_str() : schemaValue(v);
}
inline unsigned long schemaCopied(unsigned long v, unsigned long) { return v; }
inline bool schemaCopied(bool v, unsigned long) { return v; }
inline long schemaCopied(long v, unsigned long) { return v; }
inline unsigned short schemaCopied(unsigned short v, unsigned long) { return v; }
inline char schemaCopied(char v, unsigned long) { return v; }

inline void schemaAssign(SchemaText& field, const char* v) {
  field.text = v ? v : "";
  field.set = true;
}
// A null text kept as null.
inline void schemaAssignNullable(SchemaText& field, const char* v) {
  field.text = v ? v : "";
  field.set = v != nullptr;
}
// The default of an attribute a new part keeps as it has it (its class
// sets it from the part's type or its resources, or never).
struct SchemaKeep {};
inline constexpr SchemaKeep kSchemaKeep{};
template <class T>
inline void schemaAssign(T&, SchemaKeep) {}
inline void schemaAssign(unsigned long& field, unsigned long v) { field = v; }
inline void schemaAssign(bool& field, bool v) { field = v; }
inline void schemaAssign(long& field, long v) { field = v; }
inline void schemaAssign(unsigned short& field, unsigned short v) { field = v; }
inline void schemaAssign(char& field, char v) { field = v; }

PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, const SchemaText& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, unsigned long v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, bool v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, long v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, unsigned short v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, char v, controlkit::StoredForm form);
PLAT_EXPORT void schemaWrite(CosPersistenceStream::Stream& s, const std::string& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, SchemaText& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, unsigned long& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, bool& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, long& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, unsigned short& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, char& v, controlkit::StoredForm form);
PLAT_EXPORT void schemaRead(CosPersistenceStream::Stream& s, std::string& v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(const SchemaText& v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(unsigned long v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(bool v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(long v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(unsigned short v, controlkit::StoredForm form);
// A character: itself, nothing for none.
PLAT_EXPORT std::string schemaDescribe(char v, controlkit::StoredForm form);
PLAT_EXPORT std::string schemaDescribe(const std::string& v, controlkit::StoredForm form);
// The fields of a record a class stores a list of (a font area, a column),
// from a list of rows X(C, field, label, form) with the record as context:
// its keyword table, its write and its read.
#define PARTMODEL_RECORD_LABEL(C, field, label, form) label,
#define PARTMODEL_RECORD_WRITE(C, field, label, form) schemaWrite(s, C.field, controlkit::StoredForm::form);
#define PARTMODEL_RECORD_READ(C, field, label, form) schemaRead(s, C.field, controlkit::StoredForm::form);
#define PARTMODEL_RECORD_DESCRIBE(C, field, label, form) \
  out.emplace_back(schemaName(label) + area, schemaDescribe(C.field, controlkit::StoredForm::form));
#define PARTMODEL_RECORD_WRITE_ALL(s, record, LIST)                            \
  do {                                                                         \
    static const char* const labels[] = {LIST(PARTMODEL_RECORD_LABEL, record) nullptr}; \
    s.setKeywordTable(labels);                                                 \
    LIST(PARTMODEL_RECORD_WRITE, record)                                       \
  } while (false)

// The item of line 2 a value gives (`bit` 0: the value; else the flag of it).
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, const char* v, unsigned long bit);
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, unsigned long v, unsigned long bit);
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, bool v, unsigned long bit);
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, long v, unsigned long bit);
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, unsigned short v, unsigned long bit);
// A character as a text item of itself; none gives an empty item.
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, char v, unsigned long bit);
PLAT_EXPORT void appendSchemaItem(IString& text, controlkit::LineItem kind, const std::string& v, unsigned long bit);
// A method table from its methods by slot (from 1); the slots no method
// takes stay empty.
PLAT_EXPORT std::vector<ormel::MethodSpec> schemaSlots(
    std::initializer_list<std::pair<unsigned, ormel::MethodSpec>> slotted);
// The same with the class's other methods taking the slots left empty, in
// their order, and those after the last slotted one.
PLAT_EXPORT std::vector<ormel::MethodSpec> schemaSlots(
    std::initializer_list<std::pair<unsigned, ormel::MethodSpec>> slotted, const std::vector<ormel::MethodSpec>& others);
// Whether a row has a stream keyword, so is stored.
inline bool schemaStored(const char* label) { return label != nullptr; }
// Whether a stream of layout `stored` holds an attribute first held in `since`.
inline bool schemaHeld(unsigned long stored, unsigned long since) { return stored >= since; }
// The name a stream keyword gives the attribute in a description.
PLAT_EXPORT std::string schemaName(const char* label);
// The stream keywords of the stored rows, in order, ending in null.
PLAT_EXPORT std::vector<const char*> schemaLabels(std::initializer_list<const char*> labels);

#define PARTMODEL_SCHEMA_TYPE_s SchemaText
#define PARTMODEL_SCHEMA_TYPE_ul unsigned long
#define PARTMODEL_SCHEMA_TYPE_b bool
#define PARTMODEL_SCHEMA_TYPE_l long
#define PARTMODEL_SCHEMA_TYPE_us unsigned short
#define PARTMODEL_SCHEMA_TYPE_c char
#define PARTMODEL_SCHEMA_VALUE_s const char*
#define PARTMODEL_SCHEMA_VALUE_ul unsigned long
#define PARTMODEL_SCHEMA_VALUE_b bool
#define PARTMODEL_SCHEMA_VALUE_l long
#define PARTMODEL_SCHEMA_VALUE_us unsigned short
#define PARTMODEL_SCHEMA_VALUE_c char

#define PARTMODEL_SCHEMA_ACCESSOR(C, Name, letter, ...)                                  \
  PARTMODEL_SCHEMA_VALUE_##letter _get_##letter##_##Name(ormel::Environment* ev) const; \
  void _set_##letter##_##Name(ormel::Environment* ev, PARTMODEL_SCHEMA_VALUE_##letter v);

// The accessors' rows of the class's method table, in the list's order.
#define PARTMODEL_SCHEMA_METHOD(C, Name, letter, ...) \
  ORMEL_METHOD(C, _get_##letter##_##Name), ORMEL_METHOD(C, _set_##letter##_##Name),

// The accessors' rows of a list whose rows give their method slots, each
// with its slot (the getter's; the setter's is the next): the pieces of a
// method table that schemaSlots orders.
#define PARTMODEL_SCHEMA_SLOT(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  __VA_OPT__({__VA_ARGS__, ORMEL_METHOD(C, _get_##letter##_##Name)},                                     \
             {__VA_ARGS__ + 1, ORMEL_METHOD(C, _set_##letter##_##Name)},)

#define PARTMODEL_SCHEMA_MEMBER(C, Name, letter, member, ...) PARTMODEL_SCHEMA_TYPE_##letter member##_{};

// The pieces a class calls from its overrides, each where its layer's part
// stands among its base's.
#define PARTMODEL_SCHEMA_STORED                                                       \
  void defaultSchemaAttributes();                                                     \
  void copySchemaAttributes(ormel::Environment* ev, PWindow* target);                 \
  void writeSchemaAttributes(CosPersistenceStream::Stream& s);                        \
  void readSchemaAttributes(CosPersistenceStream::Stream& s);                         \
  void describeSchemaAttributes(std::vector<std::pair<std::string, std::string>>& out);

#define PARTMODEL_SCHEMA_LINE void appendSchemaItems(IString& text, ormel::Environment* ev);

// Every getter traces, and the setters the list marks. A text's setter with
// a reason keeps the old text on null and records the class's reason;
// without one it keeps null.
#define PARTMODEL_SCHEMA_TRACE(C, method, traced) \
  if (traced) ormel::ormelTraceMethod(schemaTraceFile(this), __LINE__, schemaTraceName(this), method)
#define PARTMODEL_SCHEMA_SET_s(C, member, v, method, reason, traced)                     \
  PARTMODEL_SCHEMA_TRACE(C, method, traced);                                             \
  if (reason) setOwnedText(member.text, member.set, v, SchemaClass<C>::kGroup, reason); \
  else schemaAssignNullable(member, v)
#define PARTMODEL_SCHEMA_SET_ul(C, member, v, method, reason, traced) \
  PARTMODEL_SCHEMA_TRACE(C, method, traced);                          \
  member = v
#define PARTMODEL_SCHEMA_SET_b PARTMODEL_SCHEMA_SET_ul
#define PARTMODEL_SCHEMA_SET_l PARTMODEL_SCHEMA_SET_ul
#define PARTMODEL_SCHEMA_SET_us PARTMODEL_SCHEMA_SET_ul
#define PARTMODEL_SCHEMA_SET_c PARTMODEL_SCHEMA_SET_ul

// A row marked Own has both accessors written by its class (they do more
// than store); the others are made here.
#define PARTMODEL_SCHEMA_DEFINE_ACCESSOR(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  PARTMODEL_SCHEMA_DEFINE_ACCESSOR_##traced(C, Name, letter, member, reason, traced)
#define PARTMODEL_SCHEMA_DEFINE_ACCESSOR_Own(C, Name, letter, member, reason, traced)
#define PARTMODEL_SCHEMA_DEFINE_ACCESSOR_false PARTMODEL_SCHEMA_DEFINE_ACCESSOR_true
#define PARTMODEL_SCHEMA_DEFINE_ACCESSOR_true(C, Name, letter, member, reason, traced)                           \
  PARTMODEL_SCHEMA_VALUE_##letter C::_get_##letter##_##Name(ormel::Environment*) const {                 \
    ormel::ormelTraceMethod(schemaTraceFile(this), __LINE__, schemaTraceName(this), "_get_" #letter "_" #Name); \
    return schemaValue(member##_);                                                                       \
  }                                                                                                      \
  void C::_set_##letter##_##Name(ormel::Environment*, PARTMODEL_SCHEMA_VALUE_##letter v) {               \
    PARTMODEL_SCHEMA_SET_##letter(C, member##_, v, "_set_" #letter "_" #Name, reason, traced);                  \
  }

#define PARTMODEL_SCHEMA_DEFINE_ACCESSORS(Cls, LIST) LIST(PARTMODEL_SCHEMA_DEFINE_ACCESSOR, Cls)

#define PARTMODEL_SCHEMA_DEFAULT(C, Name, letter, member, def, ...) schemaAssign(member##_, def);
#define PARTMODEL_SCHEMA_COPY(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  if (copy) t->_set_##letter##_##Name(ev, schemaCopied(member##_, reason));
#define PARTMODEL_SCHEMA_LABEL(C, Name, letter, member, def, since, label, ...) label,
#define PARTMODEL_SCHEMA_WRITE(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  if (schemaStored(label)) schemaWrite(s, member##_, controlkit::StoredForm::form);
#define PARTMODEL_SCHEMA_READ(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  if (schemaStored(label) && schemaHeld(storedMinorVersion(), since)) schemaRead(s, member##_, controlkit::StoredForm::form);
#define PARTMODEL_SCHEMA_DESCRIBE(C, Name, letter, member, def, since, label, form, copy, reason, traced, ...) \
  if (schemaStored(label)) out.emplace_back(schemaName(label), schemaDescribe(member##_, controlkit::StoredForm::form));

#define PARTMODEL_SCHEMA_DEFINE_STORED(Cls, LIST)                                             \
  void Cls::defaultSchemaAttributes() { LIST(PARTMODEL_SCHEMA_DEFAULT, Cls) }                 \
  void Cls::copySchemaAttributes(ormel::Environment* ev, PWindow* target) {                   \
    if (auto* t = dynamic_cast<Cls*>(target)) {                                               \
      LIST(PARTMODEL_SCHEMA_COPY, Cls)                                                        \
    }                                                                                         \
  }                                                                                           \
  void Cls::writeSchemaAttributes(CosPersistenceStream::Stream& s) {                          \
    static const std::vector<const char*> labels = schemaLabels({LIST(PARTMODEL_SCHEMA_LABEL, Cls)}); \
    if (labels.size() > 1) s.setKeywordTable(labels.data());                                  \
    LIST(PARTMODEL_SCHEMA_WRITE, Cls)                                                         \
  }                                                                                           \
  void Cls::readSchemaAttributes(CosPersistenceStream::Stream& s) { LIST(PARTMODEL_SCHEMA_READ, Cls) } \
  void Cls::describeSchemaAttributes(std::vector<std::pair<std::string, std::string>>& out) { \
    LIST(PARTMODEL_SCHEMA_DESCRIBE, Cls)                                                      \
  }

// The read of one list's rows alone, for a class that reads its layers'
// rows in steps with older layouts of its own between them.
#define PARTMODEL_SCHEMA_DEFINE_READ(Cls, fn, LIST) \
  void Cls::fn(CosPersistenceStream::Stream& s) { LIST(PARTMODEL_SCHEMA_READ, Cls) }

#define PARTMODEL_SCHEMA_ITEM(C, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  appendSchemaItem(text, controlkit::LineItem::rtRead, _get_##letter##_##Name(ev), bit);

// The same items of the part the context token names (a list two part
// types write alike, expanded where the part is a variable).
#define PARTMODEL_SCHEMA_ITEM_OF(part, Name, letter, bit, rtName, rtRead, rtMember, rtSince, access, ...) \
  appendSchemaItem(text, controlkit::LineItem::rtRead, part->_get_##letter##_##Name(ev), bit);

// The flag of a style list's row, from the locals `styles` and `extStyles`.
#define PARTMODEL_STYLE_ITEM(C, word, style, test, rtName, rtRead, rtMember, rtSince, access, ...) \
  appendSchemaItem(text, controlkit::LineItem::rtRead, controlkit::styleTest(controlkit::StyleTest::test, word, style), 0);
// The locals a style list reads, of the part `part`.
#define PARTMODEL_STYLE_WORDS(part)                                         \
  [[maybe_unused]] const unsigned long styles = (part)->_get_ul_Styles(ev); \
  [[maybe_unused]] const unsigned long extStyles = (part)->_get_ul_ExtStyles(ev)

// A field of a part-definition text into its member; a "D" keeps it.
PLAT_EXPORT void schemaDefinitionRead(PartDefinitionReader& r, unsigned short& v, controlkit::DefinitionForm form);
PLAT_EXPORT void schemaDefinitionRead(PartDefinitionReader& r, unsigned long& v, controlkit::DefinitionForm form);
PLAT_EXPORT void schemaDefinitionRead(PartDefinitionReader& r, long& v, controlkit::DefinitionForm form);
PLAT_EXPORT void schemaDefinitionRead(PartDefinitionReader& r, char& v, controlkit::DefinitionForm form);
PLAT_EXPORT void schemaDefinitionRead(PartDefinitionReader& r, SchemaText& v, controlkit::DefinitionForm form);
#define PARTMODEL_DEFINITION_READ(C, member, form) \
  schemaDefinitionRead(r, member##_, controlkit::DefinitionForm::form);
// A flag field of a part-definition text into its bit of the word `Name`.
#define PARTMODEL_DEFINITION_FLAG(C, Name, letter, bit) \
  if (!r.readDefinitionLong() && r.longValue != 0) _set_##letter##_##Name(ev, _get_##letter##_##Name(ev) | (bit));

// The items of a record's rows X(C, field, bit, rtName, rtRead, rtMember,
// rtSince) (a font area, the rectangle, the style words), C the record.
#define PARTMODEL_RECORD_LINE_ITEM(C, field, bit, rtName, rtRead, rtMember, rtSince, ...) \
  appendSchemaItem(text, controlkit::LineItem::rtRead, C.field, bit);

#define PARTMODEL_SCHEMA_DEFINE_LINE(Cls, LIST) \
  void Cls::appendSchemaItems(IString& text, ormel::Environment* ev) { LIST(PARTMODEL_SCHEMA_ITEM, Cls) }
