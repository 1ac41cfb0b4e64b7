// The static descriptors: one object per part type for the life of the
// library, with the type's events (from the shared table of part types), the
// values each event carries, its attribute table and the value checks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"
#include "runtime/partrun/partlibrary.h"

namespace partrun {

struct AttributeEntry {
  const char* name;  // upper case, at most 10 characters
  unsigned char type;    // a VUV_ATTR_TYPE
  unsigned char access;  // 1 query, 2 set, 3 both
};

// The window handle's attribute: "HANDLE", also answered as "HWND".
bool isHandleName(const char* name);

inline constexpr unsigned char kQuery = 1;
inline constexpr unsigned char kSet = 2;
inline constexpr unsigned char kBoth = 3;

// The attribute types of the tables.
inline constexpr unsigned char kTextAttr = controlkit::VUV_STRING;
inline constexpr unsigned char kULongAttr = controlkit::VUV_ULONG;
inline constexpr unsigned char kLongAttr = controlkit::VUV_LONG;

// The link rows a part may serve beside its type's table: ADDLINK (set),
// ALLOWLINK (set and query) and REMOVELINK (set).
inline constexpr AttributeEntry kLinkAttributeRows[] = {
    {"ADDLINK", kTextAttr, kSet}, {"ALLOWLINK", kULongAttr, kBoth}, {"REMOVELINK", kTextAttr, kSet}};

class PLAT_TEST_EXPORT TControlBase : public TControl {
public:
  // `typeName` a row of the table of part types; `attributes` the type's
  // table, which outlives the descriptor. `beside`: rows the type's parts
  // serve beside the table (the link rows, the user data), looked up as the
  // table's but not listed with it.
  TControlBase(std::string_view typeName, const AttributeEntry* attributes, std::uint32_t attributeCount,
               const AttributeEntry* beside = nullptr, std::uint32_t besideCount = 0);

  const char* queryEventNames() override { return eventNames_.c_str(); }
  const char* queryAttributeNames() override;
  const char* queryTypeName() override { return typeName_.c_str(); }
  std::int32_t queryAttributeInfo(const char* name, unsigned char& access, unsigned char& type) override;
  std::int32_t queryAttributeInfoPacked(std::uint32_t word1, std::uint32_t word2, unsigned char& access,
                                        unsigned char& type) override;
  std::int32_t queryAttributeType(const char* name, unsigned char& type) override;
  std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                      std::int32_t& valid) override;
  std::int32_t validateAttributeValuePacked(std::uint32_t word1, std::uint32_t word2, unsigned char type,
                                            const void* value, std::int32_t& valid) override;
  std::int32_t checkEventAttribute(const char* eventName, const char* attributeName) override;

  virtual std::int32_t isValidColorText(const char* text);
  virtual std::int32_t isValidLinkText(const char* text);

  // The entry of the attribute called `name` (the full name is compared
  // after the packed lookup), or null.
  const AttributeEntry* findAttribute(const char* name) const;

private:
  const AttributeEntry* findPacked(std::uint32_t word1, std::uint32_t word2, const char* name) const;
  // The valid flag of `name`'s value rules; `packed`: those of a packed name.
  std::int32_t valueRules(const char* name, unsigned char type, const void* value, bool packed);
  // The eventAttributes entry of `name` with "/" as blanks, or empty.
  IString eventEntry(const char* name) const;

  IString eventNames_;
  IString eventAttributes_;
  IString typeName_;
  IString attributeNames_;
  const AttributeEntry* attributes_;
  std::uint32_t attributeCount_;
  const AttributeEntry* beside_;
  std::uint32_t besideCount_;
  // The entry `i` of the table, then of the rows beside it.
  const AttributeEntry& row(std::uint32_t i) const {
    return i < attributeCount_ ? attributes_[i] : beside_[i - attributeCount_];
  }
  // The packed name of each entry of the table and beside it, packed once.
  std::vector<std::array<std::uint32_t, 2>> packedNames_;
};

// The media panel's descriptor: VOLUME takes 0 to 100, and a name the
// panel lacks is refused before any other check (a value of type NONE too).
class PLAT_TEST_EXPORT MediaPanelTControl : public TControlBase {
public:
  using TControlBase::TControlBase;
  std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                      std::int32_t& valid) override;
};

// The subfile's descriptor: WIDTH and HEIGHT take 2 or more, FONTAREA (its
// two font areas) 1 or 2, and CHARWIDTH anything but 0.
class PLAT_TEST_EXPORT SubfileTControl : public TControlBase {
public:
  using TControlBase::TControlBase;
  std::int32_t validateAttributeValue(const char* name, unsigned char type, const void* value,
                                      std::int32_t& valid) override;
  std::int32_t validateAttributeValuePacked(std::uint32_t word1, std::uint32_t word2, unsigned char type,
                                            const void* value, std::int32_t& valid) override;
};

// The descriptor of a part type the library serves; null for any other.
PLAT_TEST_EXPORT TControl* descriptorOf(controlkit::ClassEnum type);

// The descriptors of the menu parts, the subfile, subfile entry field,
// message subfile and list box parts, the slider, the spin button and the
// status bar; null for any other.
PLAT_TEST_EXPORT TControl* menuOrSubfileDescriptorOf(controlkit::ClassEnum type);

}  // namespace partrun
