/*
 * Turns the type information of an automation control into texts, attribute types and callable
 * descriptions. An OCXInfo walks the control's functions, variables and default event interface
 * once, builds one description object for each entry it lists, and keeps plain pointers to them
 * for listing and lookup by name. The descriptions hold the control's dispatch pointer without
 * owning it, so it must outlive them. Calls go the other way: texts become variants of the
 * described types, the dispatch is invoked by member identifier, and the result becomes text
 * again.
 */
#include "gui/controlkit/components/ocxinfo.h"

#include <QString>
#include <cstdio>

namespace controlkit {

// VTtoString uses the type number as the index, so each text must keep its place, and numbers
// without a name need their empty text as a filler.
const char* const g_rgszVT[73] = {
    "Void", "Null", "Integer", "Long", "Single", "Double", "Currency", "Date", "String", "LPDISPATCH",
    "SCODE", "Boolean", "Variant", "LPUNKNOWN", "Unicode", "", "BYTE", "char", "USHORT", "ULONG",
    "int64", "uint64", "int", "UINT", "VOID", "HRESULT", "PTR", "SAFEARRAY", "CARRAY", "USERDEFINED",
    "LPSTR", "LPWSTR", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "FILETIME", "BLOB", "STREAM", "STORAGE", "STREAMED_OBJECT", "STORED_OBJECT",
    "BLOB_OBJECT", "CF", "CLSID"};

// Indexed by the low flag bits of a parameter: 1 is in, 2 is out, 3 both. OCXMethodInfo cuts
// larger values down to 8, the last entry.
const char* const g_rgszIDLFLAGS[9] = {"", "in", "out", "in,out", "<error!>", "<error!>", "<error!>", "<error!>",
                                      "<error!>"};

// The starting value of eventsId_, so a control for which no default source interface is found
// answers this identifier.
const std::string OCXInfo::zeroClassId = "{00000000-0000-0000-0000-000000000000}";

// The bytes are read as UTF-8, as QString::fromStdString does.
AWString::AWString(const IString& text) : buffer_(QString::fromStdString(text.str()).toStdWString()) {}

namespace {

// The last valid index of g_rgszVT; it must change together with the size of that table, since
// VTtoString checks against nothing else.
constexpr unsigned short kLastNamedType = 72;

// Type 100 gives "<Unknown 00000064>". The buffer also holds the 16 digits a 64-bit long can need.
IString unknownType(unsigned long type) {
  char text[32];
  std::snprintf(text, sizeof text, "<Unknown %08lX>", type);
  return IString(text);
}

// The first of the names, "n/a" when there is none.
IString nameAt(const std::vector<std::string>& names, std::size_t i) {
  // A name list may be shorter than asked for, as when a type library names a method but not its
  // parameters.
  return i < names.size() ? IString(names[i]) : IString("n/a");
}

// "<kind> Doc String = <documentation>\n"; empty when the documentation
// cannot be read.
IString docText(const ocx::TypeInfo& info, long memberId, const char* kind) {
  const ocx::MemberDoc doc = info.documentation(memberId);
  // Two cases are kept apart: documentation that cannot be read gives an empty text, while
  // documentation that is read but has no text gives "Function Doc String = No description".
  if (!doc.available) return IString();
  return IString(std::string(kind) + " Doc String = " + (doc.text ? *doc.text : "No description") + "\n");
}

IString typeText(const ocx::TypeDesc& type) {
  IString text;
  OCXInfo::typeDescToString(&type, text);
  return text;
}

std::string brackets(unsigned n) {
  std::string text;
  for (unsigned i = 0; i < n; ++i) text += "[]";
  return text;
}

// The number of index values of a property access.
unsigned indexWords(const IString& index) { return index.str() == "NULL" ? 0 : index.numWords(); }

}  // namespace

// ---- conversions --------------------------------------------------------------------

VUV_ATTR_TYPE OCXInfo::ocxTypeToVuvType(unsigned short type) {
  // Types not named here, floating point and object types among them, fall to VUV_ULONG, so a
  // caller gets no sign that a type has no close match.
  switch (type) {
    case ocx::vtI2:
    case ocx::vtI4:
    case ocx::vtBool:
      return VUV_LONG;
    case ocx::vtBstr:
      return VUV_STRING;
    default:
      return VUV_ULONG;
  }
}

void OCXInfo::ocxTypeToVuvType(unsigned short& type, VUV_ATTR_TYPE& result) { result = ocxTypeToVuvType(type); }

// Names a plain type from the table, or a type with one modifier bit by taking the bit off and
// naming the rest: an array of type 3 gives "Array of Long", and type 3 by reference "Long BYREF
// ".
IString OCXInfo::VTtoString(unsigned short type) {
  if (type <= kLastNamedType) return IString(g_rgszVT[type]);
  struct Form {
    unsigned short bit;
    const char* before;
    const char* after;
  };
  static const Form forms[] = {{ocx::vtVector, "VECTOR of ", ""},
                               {ocx::vtArray, "Array of ", ""},
                               {ocx::vtByref, "", " BYREF "},
                               {ocx::vtReserved, "RESERVED (", ")"}};
  // The first bit found in this order decides. With a second modifier bit set, the rest is still
  // above 72, and the text is the unknown form of that rest, without the bit already taken off.
  for (const Form& form : forms) {
    if (!(type & form.bit)) continue;
    const unsigned short rest = type & ~form.bit;
    if (rest > kLastNamedType) return unknownType(rest);
    return IString(std::string(form.before) + g_rgszVT[rest] + form.after);
  }
  return unknownType(type);
}

// Adds to the plain type name what it points to or holds, one level deep: "PTR to Long", "CARRAY
// of Long[2]", and for a pointer to an array "PTR to CARRAY of Long[2]". A pointer to a pointer
// stops at "PTR to PTR".
void OCXInfo::typeDescToString(const ocx::TypeDesc* description, IString& out) {
  out = VTtoString(description->vt);
  // A C array's element type and number of dimensions.
  const auto arrayOf = [&out](const ocx::TypeDesc& array) {
    // An array without an element description is shown with the name of the empty type, "Void".
    const unsigned short element = array.inner ? array.inner->vt : static_cast<unsigned short>(ocx::vtEmpty);
    out = IString(out.str() + " of " + VTtoString(element).str() + "[" + std::to_string(array.dimensions) + "]");
  };
  // The modifier bits are masked off first, so a pointer that is also passed by reference is still
  // followed to its target.
  if ((description->vt & ~ocx::vtModifierBits) == ocx::vtPtr && description->inner) {
    const ocx::TypeDesc& pointee = *description->inner;
    out = IString(out.str() + " to " + VTtoString(pointee.vt).str());
    if (pointee.vt == ocx::vtCarray) arrayOf(pointee);
  } else if (description->vt == ocx::vtCarray) {
    arrayOf(*description);
  }
}

void OCXInfo::varToString(const ocx::Variant* value, IString* out) { *out = IString(ocx::variantText(*value)); }

// value->vt must be set before the call, because it chooses the conversion. A string type takes
// the text as a wide copy; other types leave the reading of the text to setVariantText.
void OCXInfo::stringToVar(ocx::Variant* value, const IString* text) {
  if (value->vt == ocx::vtBstr) {
    value->string = AWString(*text).str();
    return;
  }
  ocx::setVariantText(*value, text->str());
}

void OCXInfo::freeStringInVar(ocx::Variant* value) {
  // Drops the text but keeps vt, so the variant is still of string type, now without a string.
  if (value->vt == ocx::vtBstr) value->string.reset();
}

// ---- events, methods, properties --------------------------------------------------

OCXEventInfo::OCXEventInfo(const ocx::TypeInfo& info, unsigned index, ocx::Dispatch* dispatch) : dispatch_(dispatch) {
  // An index without a function leaves the defaults: an empty name and member identifier 0.
  // extractOCXInfo lists such an entry all the same, so positions in the event list match the
  // interface's function numbers.
  if (index >= info.functions.size() || !info.functions[index]) return;
  const ocx::FuncDesc& f = *info.functions[index];
  // The function's own name comes first and the parameters' names after it, hence one more name
  // than parameters, and i + 1 further down.
  const std::vector<std::string> names = info.memberNames(f.memberId, f.parameters.size() + 1);
  name_ = nameAt(names, 0);
  memberId_ = f.memberId;
  returnType_ = f.result.vt;
  returnVuv_ = OCXInfo::ocxTypeToVuvType(returnType_);
  returnText_ = typeText(f.result);
  const std::size_t count = std::min<std::size_t>(f.parameters.size(), kMaxOcxParameters);
  for (std::size_t i = 0; i < count; ++i) {
    const ocx::TypeDesc& type = f.parameters[i].type;
    parameters_.push_back({nameAt(names, i + 1), typeText(type), type.vt, OCXInfo::ocxTypeToVuvType(type.vt)});
  }
  doc_ = docText(info, f.memberId, "Function");
}

// The index is not used: the caller has already looked the function up and passes it in.
OCXMethodInfo::OCXMethodInfo(const ocx::TypeInfo& info, unsigned, ocx::Dispatch* dispatch, const ocx::FuncDesc& f)
    : dispatch_(dispatch) {
  memberId_ = f.memberId;
  returnType_ = f.result.vt;
  returnVuv_ = OCXInfo::ocxTypeToVuvType(returnType_);
  returnText_ = typeText(f.result);
  const std::vector<std::string> names = info.memberNames(f.memberId, f.parameters.size() + 1);
  name_ = nameAt(names, 0);
  // The text grows with each parameter. A method without parameters ends up as "VOID Refresh(
  // );", the two blanks coming from the opening and the closing piece.
  std::string description = returnText_.str() + " " + name_.str() + "( ";
  const std::size_t count = std::min<std::size_t>(f.parameters.size(), kMaxOcxParameters);
  for (std::size_t i = 0; i < count; ++i) {
    const ocx::ParamDesc& p = f.parameters[i];
    // Flags above the low four bits, such as those for optional parameters, do not reach the text
    // but stay whole in parameter.flags. Low bits of 3 give "in,out"; 12 is cut to 8 and gives
    // "<error!>".
    const unsigned flags = p.flags & 0xF;
    Parameter parameter{nameAt(names, i + 1), IString(g_rgszIDLFLAGS[std::min(flags, 8u)]), p.flags, p.type.vt,
                        OCXInfo::ocxTypeToVuvType(p.type.vt), typeText(p.type)};
    description += std::string(i ? ", " : "") + "[" + parameter.flagsText.str() + "] " + parameter.typeText.str() +
                   " " + parameter.name.str();
    parameters_.push_back(std::move(parameter));
  }
  description_ = IString(description + " );");
  doc_ = docText(info, f.memberId, "Function");
}

IString OCXMethodInfo::invoke(const std::vector<IString>& arguments) const {
  if (!dispatch_) return IString();
  // Automation takes the arguments last first.
  const std::size_t count = parameters_.size();
  std::vector<ocx::Variant> variants(count);
  // With three parameters, variants[0] takes parameter 2, variants[1] parameter 1 and variants[2]
  // parameter 0. Arguments beyond the described parameters are ignored.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = count - 1 - i;
    variants[i].vt = parameters_[p].type;
    const IString text = p < arguments.size() ? arguments[p] : IString();
    OCXInfo::stringToVar(&variants[i], &text);
  }
  ocx::Variant result;
  IString out;
  if (dispatch_->invoke(memberId_, ocx::InvokeKind::function, variants, {}, &result)) OCXInfo::varToString(&result, &out);
  return out;
}

OCXPropertyInfo::OCXPropertyInfo(const ocx::TypeInfo& info, unsigned index, ocx::Dispatch* dispatch,
                                 const ocx::FuncDesc* function)
    : dispatch_(dispatch) {
  // Without a function the property comes from a variable, which has one type and no index values.
  // An index without a variable leaves the defaults, member identifier -1 among them.
  if (!function) {
    if (index >= info.variables.size() || !info.variables[index]) return;
    const ocx::VarDesc& v = *info.variables[index];
    name_ = nameAt(info.memberNames(v.memberId, kMaxOcxPropertyParameters), 0);
    memberId_ = v.memberId;
    types_[0] = v.type.vt;
    typeText_ = OCXInfo::VTtoString(v.type.vt);
    vuvTypes_[0] = OCXInfo::ocxTypeToVuvType(v.type.vt);
    parameters_ = 1;
    doc_ = docText(info, v.memberId, "Property");
    return;
  }
  memberId_ = function->memberId;
  // The cap keeps i inside types_ and vuvTypes_, which have room for kMaxOcxPropertyParameters
  // entries.
  parameters_ = static_cast<unsigned>(std::min<std::size_t>(function->parameters.size(), kMaxOcxPropertyParameters));
  unsigned numeric = 0, strings = 0;
  std::string undefined;
  for (unsigned i = 0; i < parameters_; ++i) {
    types_[i] = function->parameters[i].type.vt;
    vuvTypes_[i] = OCXInfo::ocxTypeToVuvType(types_[i]);
    if (vuvTypes_[i] == VUV_LONG || vuvTypes_[i] == VUV_ULONG)
      ++numeric;
    else if (vuvTypes_[i] == VUV_STRING)
      ++strings;
    else
      undefined += "Undefined";
  }
  // A string indexed by its numeric parameters, or a number indexed by the
  // numeric parameters after its own.
  std::string text;
  // Put parameters (short, string) count one numeric and one string and give "String[]". Three
  // long parameters give "Numeric[][]", as one of them is the value itself.
  if (strings == 1)
    text = "String" + brackets(numeric);
  else if (numeric >= 1)
    text = "Numeric" + brackets(numeric - 1);
  typeText_ = IString(text + undefined);
  name_ = nameAt(info.memberNames(memberId_, 1), 0);
  doc_ = docText(info, memberId_, "Property");
}

void OCXPropertyInfo::setValue(const IString& value, const IString& index) const {
  if (!dispatch_) return;
  // At most nine index values, since types_[w] must still lie inside the ten entries. For "3 5" w
  // is 2: variants[0] gets the value with types_[2], variants[1] the word "5" with types_[1], and
  // variants[2] the word "3" with types_[0]. Words count from 1.
  const unsigned w = std::min(indexWords(index), kMaxOcxPropertyParameters - 1);
  // The value goes first with the last parameter's type, then the index
  // values, the last first.
  std::vector<ocx::Variant> variants(w + 1);
  variants[0].vt = types_[w];
  OCXInfo::stringToVar(&variants[0], &value);
  for (unsigned j = 1; j <= w; ++j) {
    variants[j].vt = types_[w - j];
    const IString word = index.word(w + 1 - j);
    OCXInfo::stringToVar(&variants[j], &word);
  }
  // Automation wants the new value of a property put passed as a named argument; dispidPropertyPut
  // names variants[0], which is why the value must stand there.
  dispatch_->invoke(memberId_, ocx::InvokeKind::propertyPut, variants, {ocx::dispidPropertyPut}, nullptr);
}

IString OCXPropertyInfo::getValue(const IString& index) const {
  if (!dispatch_) return IString();
  const unsigned w = indexWords(index);
  // Every index value travels as a 16-bit integer.
  std::vector<ocx::Variant> variants(w);
  // The words go in backwards: for "3 5", variants[0] gets "5" and variants[1] gets "3".
  for (unsigned j = 0; j < w; ++j) {
    variants[j].vt = ocx::vtI2;
    const IString word = index.word(w - j);
    OCXInfo::stringToVar(&variants[j], &word);
  }
  ocx::Variant result;
  IString out;
  if (dispatch_->invoke(memberId_, ocx::InvokeKind::propertyGet, variants, {}, &result)) OCXInfo::varToString(&result, &out);
  return out;
}

// ---- the control's lists -----------------------------------------------------------

OCXInfo::OCXInfo(ocx::Dispatch* dispatch) : dispatch_(dispatch) {
  if (!dispatch_) return;
  if (const std::shared_ptr<const ocx::TypeInfo> info = dispatch_->typeInfo()) extractOCXInfo(*info);
}

OCXInfo::~OCXInfo() = default;

// Run this once for an object: the lists are appended to, so a second run would list the entries
// again.
void OCXInfo::extractOCXInfo(const ocx::TypeInfo& info) {
  // Methods and property puts in the order of their functions; property
  // gets and puts by reference are not listed.
  for (unsigned i = 0; i < info.functions.size(); ++i) {
    const std::optional<ocx::FuncDesc>& f = info.functions[i];
    if (!f) continue;
    if (f->kind == ocx::InvokeKind::function)
      ownedMethods_.push_back(std::make_unique<OCXMethodInfo>(info, i, dispatch_, *f));
    else if (f->kind == ocx::InvokeKind::propertyPut)
      ownedProperties_.push_back(std::make_unique<OCXPropertyInfo>(info, i, dispatch_, &*f));
  }
  // Then every variable, each from its own description.
  for (unsigned k = 0; k < info.variables.size(); ++k)
    ownedProperties_.push_back(std::make_unique<OCXPropertyInfo>(info, k, dispatch_, nullptr));
  // Events: the class's first interface that is both default and source.
  if (dispatch_) {
    if (const auto implemented = dispatch_->classInfo()) {
      for (const ocx::ImplType& impl : *implemented) {
        // Both bits must be set; a test for either one would also accept the control's ordinary
        // default interface.
        if ((impl.flags & (ocx::implDefault | ocx::implSource)) != (ocx::implDefault | ocx::implSource) || !impl.info)
          continue;
        eventsId_ = impl.info->guid;
        for (unsigned i = 0; i < impl.info->functions.size(); ++i)
          ownedEvents_.push_back(std::make_unique<OCXEventInfo>(*impl.info, i, dispatch_));
        break;
      }
    }
  }
  // The pointer lists lead to the objects held by the unique_ptr vectors and stay valid when those
  // vectors grow, because only the owners move. Put functions come before variables, so a lookup
  // finds the put function first when both carry one name.
  for (const auto& p : ownedProperties_) properties_.push_back(p.get());
  for (const auto& m : ownedMethods_) methods_.push_back(m.get());
  for (const auto& e : ownedEvents_) events_.push_back(e.get());
}

namespace {
// The comparison is exact, upper and lower case included. The name is taken by value because it is
// stripped here.
template <typename T>
T* byName(const std::vector<T*>& list, IString name) {
  name.strip();
  for (T* entry : list)
    if (entry->name().str() == name.str()) return entry;
  return nullptr;
}
}  // namespace

// The three lookups answer objects owned by this OCXInfo; the pointers end with it.
OCXEventInfo* OCXInfo::getOCXEventInfo(IString name) const { return byName(events_, std::move(name)); }
OCXMethodInfo* OCXInfo::getOCXMethodInfo(IString name) const { return byName(methods_, std::move(name)); }
OCXPropertyInfo* OCXInfo::getOCXPropertyInfo(IString name) const { return byName(properties_, std::move(name)); }

}  // namespace controlkit
