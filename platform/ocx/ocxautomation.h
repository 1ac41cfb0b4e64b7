// The automation face of the stand-in controls: values as variants, the
// type information a control describes itself with (function and variable
// descriptions, member names and documentation, the class's implemented
// interfaces), and calls by member id. A registered control gets this face
// from its type library (makeDispatch); tests build type information and
// dispatch objects of their own.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ocx/ocxregistry.h"
#include "platform/win/exports.h"

namespace ocx {

// Variant type numbers beyond VarType, and the modifier bits.
enum : unsigned short {
  vtR4 = 4, vtUi1 = 17, vtVoid = 24, vtPtr = 26, vtCarray = 28, vtUserDefined = 29,
  vtVector = 0x1000, vtArray = 0x2000, vtByref = 0x4000, vtReserved = 0x8000
};
constexpr unsigned short vtModifierBits = vtVector | vtArray | vtByref | vtReserved;

// One value. The integer holds I2, I4, BOOL (true is -1) and UI1; the real
// R4 and R8; a string without text is the null string.
struct Variant {
  unsigned short vt = vtEmpty;
  long integer = 0;
  double real = 0;
  std::optional<std::wstring> string;
};

// A variant's text: decimal integers, the string class's text of a
// floating value, a string's text (UTF-8; the null string gives ""),
// nothing for any other type.
PLAT_EXPORT std::string variantText(const Variant& value);
// Sets the value from a text by the type already set: I2 and BOOL cut to
// 16 bits, I4, R4, R8 and BSTR; any other type stays without value.
PLAT_EXPORT void setVariantText(Variant& value, const std::string& text);

// A type: a pointer's and a C array's inner type is the one pointed to or
// held; a C array has its number of dimensions.
struct TypeDesc {
  unsigned short vt = vtEmpty;
  std::shared_ptr<const TypeDesc> inner;
  unsigned dimensions = 0;
};

enum class InvokeKind { function = 1, propertyGet = 2, propertyPut = 4, propertyPutRef = 8 };
// Parameter flags.
enum : unsigned short { paramIn = 1, paramOut = 2 };
// The member id of the value a property put is given.
constexpr long dispidPropertyPut = -3;

struct ParamDesc {
  TypeDesc type;
  unsigned short flags = paramIn;
};
struct FuncDesc {
  long memberId = 0;
  InvokeKind kind = InvokeKind::function;
  TypeDesc result;
  std::vector<ParamDesc> parameters;
};
struct VarDesc {
  long memberId = 0;
  TypeDesc type;
};
// A member's documentation: unavailable (the request fails), or a text that
// may be missing.
struct MemberDoc {
  bool available = true;
  std::optional<std::string> text;
};

// The type information of one interface. A description that cannot be
// read is an empty entry.
struct PLAT_EXPORT TypeInfo {
  std::string guid;  // "{...}" of the interface
  std::vector<std::optional<FuncDesc>> functions;
  std::vector<std::optional<VarDesc>> variables;
  std::map<long, std::vector<std::string>> names;  // member id: its name, then its parameters'
  std::map<long, MemberDoc> docs;
  // At most max names of the member: its own first, then its parameters'.
  std::vector<std::string> memberNames(long memberId, std::size_t max) const;
  // Unavailable for a member without documentation entry.
  MemberDoc documentation(long memberId) const;
};

// Flags of an implemented interface of a class.
enum : int { implDefault = 1, implSource = 2 };
struct ImplType {
  int flags = 0;
  std::shared_ptr<const TypeInfo> info;
};

// An automation object.
class PLAT_EXPORT Dispatch {
public:
  virtual ~Dispatch();
  // Null when the object has no type information.
  virtual std::shared_ptr<const TypeInfo> typeInfo() const = 0;
  // The class's implemented interfaces in order; none when the object
  // gives no class information.
  virtual std::optional<std::vector<ImplType>> classInfo() const = 0;
  // Calls a member: the arguments come last first, as automation passes
  // them; named holds the member ids of the named arguments (a property
  // put names its value dispidPropertyPut). True when the call succeeded;
  // the result is set then.
  virtual bool invoke(long memberId, InvokeKind kind, std::vector<Variant>& arguments,
                      const std::vector<long>& named, Variant* result) = 0;
};

// The automation face of a registered control, described by its type
// library: a property gives a get and a put function of its member id,
// a method a function; events make the class's default source interface.
// The control must outlive it.
PLAT_EXPORT std::unique_ptr<Dispatch> makeDispatch(Control& control);

}  // namespace ocx
