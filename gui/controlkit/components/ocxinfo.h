// The type information of an OCX control as the settings pages show it:
// its methods, settable properties and events with names, type texts and
// descriptions, the part attribute types their values map to, and calls
// and property reads and writes with texts for arguments and results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "platform/classlib/istring.h"
#include "platform/ocx/ocxautomation.h"
#include "platform/win/exports.h"

namespace controlkit {

// Parameters described per event or method, and per property.
constexpr unsigned kMaxOcxParameters = 50;
constexpr unsigned kMaxOcxPropertyParameters = 10;

// The type names by variant type number 0 to 72 (the empty text where
// there is none) and the parameter flags' texts 0 to 8.
PLAT_EXPORT extern const char* const g_rgszVT[73];
PLAT_EXPORT extern const char* const g_rgszIDLFLAGS[9];

// A wide copy of a text.
class PLAT_EXPORT AWString {
public:
  explicit AWString(const IString& text);
  const wchar_t* text() const { return buffer_.c_str(); }
  const std::wstring& str() const { return buffer_; }
private:
  std::wstring buffer_;
};

class PLAT_EXPORT OCXEventInfo {
public:
  OCXEventInfo(const ocx::TypeInfo& info, unsigned index, ocx::Dispatch* dispatch);
  const IString& name() const { return name_; }
  long memberId() const { return memberId_; }
  unsigned short returnType() const { return returnType_; }
  const IString& returnTypeText() const { return returnText_; }
  VUV_ATTR_TYPE returnAttributeType() const { return returnVuv_; }
  const IString& documentation() const { return doc_; }
  unsigned numOfParameters() const { return static_cast<unsigned>(parameters_.size()); }
  struct Parameter {
    IString name, typeText;
    unsigned short type = 0;
    VUV_ATTR_TYPE attributeType = VUV_NONE;
  };
  const Parameter& parameter(unsigned i) const { return parameters_.at(i); }
private:
  IString name_;
  long memberId_ = 0;
  unsigned short returnType_ = 0;
  IString returnText_;
  VUV_ATTR_TYPE returnVuv_ = VUV_NONE;
  IString doc_;
  ocx::Dispatch* dispatch_;
  std::vector<Parameter> parameters_;
};

class PLAT_EXPORT OCXMethodInfo {
public:
  OCXMethodInfo(const ocx::TypeInfo& info, unsigned index, ocx::Dispatch* dispatch, const ocx::FuncDesc& function);
  unsigned numOfParameters() const { return static_cast<unsigned>(parameters_.size()); }
  VUV_ATTR_TYPE returnAttributeType() const { return returnVuv_; }
  long memberId() const { return memberId_; }
  unsigned short returnType() const { return returnType_; }
  // "VOID Move( [in] Long x, [in] Long y );"
  const IString& description() const { return description_; }
  const IString& name() const { return name_; }
  const IString& returnTypeText() const { return returnText_; }
  const IString& documentation() const { return doc_; }
  struct Parameter {
    IString name, flagsText;
    unsigned flags = 0;
    unsigned short type = 0;
    VUV_ATTR_TYPE attributeType = VUV_NONE;
    IString typeText;
  };
  const Parameter& parameter(unsigned i) const { return parameters_.at(i); }
  // Calls the method with one text per parameter (missing ones empty); the
  // result as text, empty when the call failed.
  IString invoke(const std::vector<IString>& arguments) const;
private:
  VUV_ATTR_TYPE returnVuv_ = VUV_NONE;
  long memberId_ = 0;
  unsigned short returnType_ = 0;
  IString description_, name_, returnText_, doc_;
  ocx::Dispatch* dispatch_;
  std::vector<Parameter> parameters_;
};

class PLAT_EXPORT OCXPropertyInfo {
public:
  // A property from the type's variable index (function null), or from a
  // property-put function.
  OCXPropertyInfo(const ocx::TypeInfo& info, unsigned index, ocx::Dispatch* dispatch, const ocx::FuncDesc* function);
  unsigned numOfParameters() const { return parameters_; }
  const IString& name() const { return name_; }
  // "Numeric", "Numeric[]", "String[]", ...
  const IString& typeText() const { return typeText_; }
  const IString& documentation() const { return doc_; }
  long memberId() const { return memberId_; }
  unsigned short parameterType(unsigned i) const { return types_[i]; }
  VUV_ATTR_TYPE parameterAttributeType(unsigned i) const { return vuvTypes_[i]; }
  // index "NULL": the plain property; else its index values separated by
  // blanks. A failing write is not reported; a failing read gives "".
  void setValue(const IString& value, const IString& index) const;
  IString getValue(const IString& index) const;
private:
  unsigned short types_[kMaxOcxPropertyParameters] = {};
  unsigned parameters_ = 0;
  IString name_, typeText_, doc_;
  long memberId_ = -1;
  VUV_ATTR_TYPE vuvTypes_[kMaxOcxPropertyParameters] = {};
  ocx::Dispatch* dispatch_;
};

class PLAT_EXPORT OCXInfo {
public:
  // dispatch: the control's automation face, null for a control without
  // one (the lists stay empty, as without type information).
  explicit OCXInfo(ocx::Dispatch* dispatch);
  ~OCXInfo();
  OCXInfo(const OCXInfo&) = delete;
  OCXInfo& operator=(const OCXInfo&) = delete;

  void extractOCXInfo(const ocx::TypeInfo& info);

  // The lists, null when empty.
  OCXEventInfo* const* getEventList() const { return events_.empty() ? nullptr : events_.data(); }
  OCXMethodInfo* const* getMethodList() const { return methods_.empty() ? nullptr : methods_.data(); }
  OCXPropertyInfo* const* getPropertyList() const { return properties_.empty() ? nullptr : properties_.data(); }
  unsigned numOfEvents() const { return static_cast<unsigned>(events_.size()); }
  unsigned numOfMethods() const { return static_cast<unsigned>(methods_.size()); }
  unsigned numOfProperties() const { return static_cast<unsigned>(properties_.size()); }
  // The identifier of the control's default event interface; all zero
  // when it has none.
  std::string getEventsClassId() const { return eventsId_; }
  static const std::string zeroClassId;

  // The first description of exactly this name, leading and trailing
  // blanks of the name left out; null when none.
  OCXEventInfo* getOCXEventInfo(IString name) const;
  OCXMethodInfo* getOCXMethodInfo(IString name) const;
  OCXPropertyInfo* getOCXPropertyInfo(IString name) const;

  static void ocxTypeToVuvType(unsigned short& type, VUV_ATTR_TYPE& result);
  static VUV_ATTR_TYPE ocxTypeToVuvType(unsigned short type);
  static IString VTtoString(unsigned short type);
  static void typeDescToString(const ocx::TypeDesc* description, IString& out);
  static void varToString(const ocx::Variant* value, IString* out);
  static void stringToVar(ocx::Variant* value, const IString* text);
  static void freeStringInVar(ocx::Variant* value);

private:
  ocx::Dispatch* dispatch_;
  std::vector<OCXPropertyInfo*> properties_;
  std::vector<OCXMethodInfo*> methods_;
  std::vector<OCXEventInfo*> events_;
  std::vector<std::unique_ptr<OCXPropertyInfo>> ownedProperties_;
  std::vector<std::unique_ptr<OCXMethodInfo>> ownedMethods_;
  std::vector<std::unique_ptr<OCXEventInfo>> ownedEvents_;
  std::string eventsId_ = zeroClassId;
};

}  // namespace controlkit
