#include "runtime/partrun/descriptors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "gui/controlkit/parttypes.h"
#include "runtime/partrun/composite/calendarpart.h"
#include "runtime/partrun/composite/canvaspart.h"
#include "runtime/partrun/composite/componentref.h"
#include "runtime/partrun/composite/containerpart.h"
#include "runtime/partrun/composite/ddeclient.h"
#include "runtime/partrun/composite/graphpart.h"
#include "runtime/partrun/composite/mediaparts.h"
#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/composite/ocxpart.h"
#include "runtime/partrun/composite/odbcpart.h"
#include "runtime/partrun/composite/picturepart.h"
#include "runtime/partrun/controls/progresspart.h"
#include "runtime/partrun/controls/scrollbarpart.h"
#include "runtime/partrun/controls/textparts.h"
#include "runtime/partrun/controls/timerpart.h"
#include "runtime/partrun/dynamic/namepack.h"

namespace partrun {

namespace {


std::string_view partTypeText(std::string_view className, bool attributes) {
  for (const auto& row : controlkit::kPartTypes)
    if (row.className == className) return attributes ? row.eventAttributes : row.events;
  return {};
}

IString upper(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return IString(copy);
}

bool listed(std::string_view list, const char* name) {
  std::string_view n(name);
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find(' ', start);
    if (end == std::string_view::npos) end = list.size();
    if (list.substr(start, end - start) == n) return true;
    start = end + 1;
  }
  return false;
}

// The number rules: the first row naming the attribute decides.
struct NumberRule {
  std::string_view names;
  bool (*allows)(std::int32_t value);
};

const NumberRule kNumberRules[] = {
    {"BACKCOLOR FORECOLOR", [](std::int32_t v) { return v >= 0 && v <= 15; }},
    {"FONTBOLD FONTITALIC FONTSTRIKE FONTUNDER VISIBLE CHECKED ENABLED ENABLEBTN READONLY MOUSEFOCUS AUTOSCROLL "
     "MULTSELECT SELECTED HIDDEN BORDER HELPENABLE VALIDATE ALLOWLINK REPAINT EXTSELECT COLLAPSED INUSE TREELINE "
     "VISTITLE VISTITLSEP INSERTMODE MASKED WORDWRAP PANEL CAPSLOCK AUTOSELECT CUT COPY DELETE PASTE HRULE VRULE "
     "OPENEDIT MINIICON CASE TILE PROGRESBAR SQLMSGBOX ALLOWCHG SIZETOFIT CSRATEND USEDELIM FIELDEXIT STATUSBAR",
     [](std::int32_t v) { return v == 0 || v == 1; }},
    {"FONTSIZE INDEX COLNUMBER EDITITEM SELECTRCD SETTOP CHAROFFSET LINENUMBER PAGENUMBER TICKNUMBER",
     [](std::int32_t v) { return v != 0; }},
    {"HEIGHT WIDTH", [](std::int32_t v) { return v >= 0; }},
    {"COLWIDTH", [](std::int32_t v) { return v >= 1; }},
    {"FOCUS ARRANGE CENTER UNDO DRAGENABLE DROPENABLE PBSTEP FETCHNEXT FETCHPRIOR INSERTROW PREVLINE PREVPAGE "
     "NEXTLINE NEXTPAGE SFLNXTCHG",
     [](std::int32_t v) { return v == 1; }},
    {"ALIGNMENT WINDOWMODE TABSHAPE TIMERMODE SEARCHTYPE SBSTYLE",
     [](std::int32_t v) { return static_cast<std::uint32_t>(v) - 1u <= 2u; }},
    {"DATATYPE", [](std::int32_t v) { return static_cast<std::uint32_t>(v) <= 4u; }},
    {"SEQUENCE PANELMODE AUDIOMODE DAYLEN VIEW", [](std::int32_t v) { return static_cast<std::uint32_t>(v) - 1u <= 3u; }},
    {"DDEMODE SBPOSITION MODE BINDING", [](std::int32_t v) { return v == 1 || v == 2; }},
    {"ADDMSGID", [](std::int32_t v) { return static_cast<std::uint32_t>(v) <= 99999u; }},
    {"MAGNIFY", [](std::int32_t v) { return v <= 0 || (v >= 25 && v <= 200); }},
    {"INTERVAL", [](std::int32_t v) { return static_cast<std::uint32_t>(v) - 100u <= 65435u; }},
    {"MULTIPLIER", [](std::int32_t v) { return static_cast<std::uint32_t>(v) - 1u <= 65534u; }},
    {"MAXIMUM", [](std::int32_t v) { return v <= 65535; }},
    {"MINIMUM", [](std::int32_t v) { return v >= -35535; }},
    {"PANELITEM", [](std::int32_t v) { return static_cast<std::uint32_t>(v) <= 10u; }},
    {"BUTTONIDX", [](std::int32_t v) { return static_cast<std::uint32_t>(v) - 1u <= 5u; }},
    {"DAYSTART", [](std::int32_t v) { return static_cast<std::uint32_t>(v) <= 6u; }},
    {"MOUSESHAPE", [](std::int32_t v) { return static_cast<std::uint32_t>(v) <= 13u || v == 99; }},
};

// The names the rules of a packed name leave out: only the check by name
// holds the status bar switch to 0 or 1 and an arrangement to 1, so a
// running container takes its other arrangement requests.
constexpr std::string_view kCheckedByNameOnly = "STATUSBAR ARRANGE";

// The number rule of each name: the first row naming it. Looked up at
// every set of a number, so indexed once.
const NumberRule* numberRuleOf(std::string_view name) {
  static const std::unordered_map<std::string_view, const NumberRule*> rules = [] {
    std::unordered_map<std::string_view, const NumberRule*> byName;
    for (const NumberRule& rule : kNumberRules)
      for (std::size_t start = 0; start < rule.names.size();) {
        std::size_t end = rule.names.find(' ', start);
        if (end == std::string_view::npos) end = rule.names.size();
        byName.emplace(rule.names.substr(start, end - start), &rule);
        start = end + 1;
      }
    return byName;
  }();
  const auto found = rules.find(name);
  return found == rules.end() ? nullptr : found->second;
}

IString stripped(const IString& text) {
  std::string s = text.str();
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return IString();
  std::size_t e = s.find_last_not_of(' ');
  return IString(s.substr(b, e - b + 1));
}

}  // namespace

TControlBase::TControlBase(std::string_view typeName, const AttributeEntry* attributes,
                           std::uint32_t attributeCount, const AttributeEntry* beside, std::uint32_t besideCount)
    : eventAttributes_(controlkit::kBaseEventAttributes), attributes_(attributes), attributeCount_(attributeCount),
      beside_(beside), besideCount_(beside ? besideCount : 0) {
  eventNames_ = upper(partTypeText(typeName, false));
  eventAttributes_ = upper(std::string(controlkit::kBaseEventAttributes) + std::string(partTypeText(typeName, true)));
  typeName_ = IString(typeName);
  packedNames_.reserve(attributeCount_ + besideCount_);
  for (std::uint32_t i = 0; i < attributeCount_ + besideCount_; ++i)
    packedNames_.push_back(packedAttributeName(row(i).name));
}

const char* TControlBase::queryAttributeNames() {
  if (attributeNames_.empty()) {
    std::string names;
    for (std::uint32_t i = 0; i < attributeCount_; ++i) {
      names += attributes_[i].name;
      names += "_" + std::to_string(attributes_[i].type) + "_" + std::to_string(attributes_[i].access) + " ";
    }
    attributeNames_ = IString(names);
  }
  return attributeNames_.c_str();
}

const AttributeEntry* TControlBase::findPacked(std::uint32_t word1, std::uint32_t word2, const char* name) const {
  for (std::uint32_t i = 0; i < attributeCount_ + besideCount_; ++i) {
    const AttributeEntry& entry = row(i);
    const auto& packed = packedNames_[i];
    if (packed[0] != word1 || packed[1] != word2) continue;
    if (name && !sameAttributeName(name, entry.name)) continue;
    return &entry;
  }
  return nullptr;
}

bool isHandleName(const char* name) {
  return name && (std::strcmp(name, "HANDLE") == 0 || std::strcmp(name, "HWND") == 0);
}

const AttributeEntry* TControlBase::findAttribute(const char* name) const {
  if (!name) return nullptr;
  PackedAttributeName packed = packedAttributeName(name);
  const AttributeEntry* entry = findPacked(packed[0], packed[1], name);
  // The window handle's older name finds the HANDLE row.
  if (!entry && std::strcmp(name, "HWND") == 0) return findAttribute("HANDLE");
  return entry;
}

std::int32_t TControlBase::queryAttributeInfo(const char* name, unsigned char& access, unsigned char& type) {
  const AttributeEntry* entry = findAttribute(name);
  access = entry ? entry->access : 0;
  type = entry ? entry->type : 0;
  return entry ? 0 : 2;
}

std::int32_t TControlBase::queryAttributeInfoPacked(std::uint32_t word1, std::uint32_t word2, unsigned char& access,
                                                    unsigned char& type) {
  const AttributeEntry* entry = findPacked(word1, word2, nullptr);
  access = entry ? entry->access : 0;
  type = entry ? entry->type : 0;
  return entry ? 0 : 2;
}

IString TControlBase::eventEntry(const char* name) const {
  if (!name) return IString();
  const std::string& all = eventAttributes_.str();
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(' ', start);
    if (end == std::string::npos) end = all.size();
    std::string word = all.substr(start, end - start);
    for (char& c : word)
      if (c == '/') c = ' ';
    if (!word.empty() && word.substr(0, word.find(' ')) == name) return IString(word);
    start = end + 1;
  }
  return IString();
}

std::int32_t TControlBase::queryAttributeType(const char* name, unsigned char& type) {
  type = 0;
  IString entry = eventEntry(name);
  if (entry.empty()) return 2;
  const std::string& words = entry.str();
  std::size_t first = words.find(' ');
  if (first != std::string::npos) {
    std::string second = words.substr(first + 1, words.find(' ', first + 1) - first - 1);
    if (second == "LONG") type = 1;
    else if (second == "ULONG") type = 2;
    else if (second == "STRING") type = 3;
  }
  return 0;
}

std::int32_t TControlBase::checkEventAttribute(const char* eventName, const char* attributeName) {
  IString entry = eventEntry(eventName);
  if (entry.empty()) return 40;
  const std::string& words = entry.str();
  std::size_t first = words.find(' ');
  if (first == std::string::npos || !attributeName) return 2;
  return listed(std::string_view(words).substr(first + 1), attributeName) ? 0 : 2;
}

std::int32_t TControlBase::valueRules(const char* name, unsigned char type, const void* value, bool packed) {
  if (type == kTextAttr) {
    const char* text = static_cast<const char*>(value);
    if (listed("BACKMIX FOREMIX", name)) return isValidColorText(text);
    if (listed("ADDLINK REMOVELINK DDEADDLINK DDERMVLINK", name)) return isValidLinkText(text);
    return 1;
  }
  std::int32_t number = 0;
  std::memcpy(&number, value, sizeof number);
  if (packed && listed(kCheckedByNameOnly, name)) return 1;
  const NumberRule* rule = numberRuleOf(name);
  return !rule || rule->allows(number) ? 1 : 0;
}

std::int32_t TControlBase::validateAttributeValue(const char* name, unsigned char type, const void* value,
                                                  std::int32_t& valid) {
  valid = 0;
  if (!name) return 5;
  if (type == controlkit::VUV_NONE) {
    valid = 1;
    return 0;
  }
  // Names come in capitals as a rule: only another one is copied.
  const std::string_view given(name);
  const bool capitals = std::none_of(given.begin(), given.end(),
                                     [](char c) { return std::islower(static_cast<unsigned char>(c)); });
  const IString upperName = capitals ? IString() : upper(given);
  const AttributeEntry* entry = findAttribute(capitals ? name : upperName.c_str());
  if (!entry) return 2;
  if (entry->type != type) return 28;
  if (!value) return 16;
  valid = valueRules(entry->name, type, value, false);
  return 0;
}

std::int32_t TControlBase::validateAttributeValuePacked(std::uint32_t word1, std::uint32_t word2, unsigned char type,
                                                        const void* value, std::int32_t& valid) {
  valid = 0;
  if (!value) return 16;
  // The rules know the names, not the type's table: a name the table lacks
  // is checked by its unpacked letters.
  const AttributeEntry* entry = findPacked(word1, word2, nullptr);
  if (entry) {
    valid = valueRules(entry->name, type, value, true);
    return 0;
  }
  char* name = unpackPartName(word1, word2);
  valid = name ? valueRules(name, type, value, true) : 1;
  std::free(name);
  return 0;
}

std::int32_t TControlBase::isValidColorText(const char* text) {
  if (!text) return 0;
  std::string s(text);
  std::size_t c1 = s.find(':');
  if (c1 == std::string::npos) return 0;
  std::size_t c2 = s.find(':', c1 + 1);
  if (c2 == std::string::npos) return 0;
  for (const std::string& part : {s.substr(0, c1), s.substr(c1 + 1, c2 - c1 - 1), s.substr(c2 + 1)}) {
    if (part.empty()) return 0;
    const std::string digits = stripped(IString(part)).str();
    if (digits.empty()) return 0;
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    // Leading zeros count for nothing ("0255" is 255).
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - first > 3 || (first < digits.size() && std::stoi(digits.substr(first)) > 255)) return 0;
  }
  return 1;
}

std::int32_t TControlBase::isValidLinkText(const char* text) {
  if (!text || !*text) return 1;
  std::string s(text);
  std::size_t bar = s.find('|');
  if (bar == std::string::npos || bar == 0) return 0;
  for (const IString& name : {stripped(IString(s.substr(0, bar))), stripped(IString(s.substr(bar + 1)))})
    if (name.empty() || name.str().find(' ') != std::string::npos) return 0;
  return 1;
}

std::int32_t MediaPanelTControl::validateAttributeValue(const char* name, unsigned char type, const void* value,
                                                        std::int32_t& valid) {
  valid = 0;
  if (!name) return 5;
  const IString upperName = upper(name);
  const AttributeEntry* entry = findAttribute(upperName.c_str());
  if (!entry) return 2;
  if (entry->type != type) return 28;
  if (type == controlkit::VUV_NONE) {
    valid = 1;
    return 0;
  }
  if (!value) return 16;
  if (std::strcmp(entry->name, "VOLUME") != 0) return TControlBase::validateAttributeValue(name, type, value, valid);
  std::uint32_t volume = 0;
  std::memcpy(&volume, value, sizeof volume);
  valid = volume <= 100u ? 1 : 0;
  return 0;
}

namespace {

// The subfile's own rules, by name: -1 when the name has none of them.
std::int32_t subfileRule(std::string_view name, const void* value) {
  std::int32_t number = 0;
  std::memcpy(&number, value, sizeof number);
  if (name == "WIDTH" || name == "HEIGHT") return number >= 2 ? 1 : 0;
  if (name == "FONTAREA") return number == 1 || number == 2 ? 1 : 0;
  if (name == "CHARWIDTH") return number != 0 ? 1 : 0;
  return -1;
}

}  // namespace

std::int32_t SubfileTControl::validateAttributeValue(const char* name, unsigned char type, const void* value,
                                                     std::int32_t& valid) {
  if (!name) return TControlBase::validateAttributeValue(name, type, value, valid);
  const IString upperName = upper(name);
  if (upperName.str() != "WIDTH" && upperName.str() != "HEIGHT")
    return TControlBase::validateAttributeValue(name, type, value, valid);
  valid = 0;
  if (type == controlkit::VUV_NONE) {
    valid = 1;
    return 0;
  }
  const AttributeEntry* entry = findAttribute(upperName.c_str());
  if (!entry) return 2;
  if (entry->type != type) return 28;
  if (!value) return 16;
  valid = subfileRule(upperName.str(), value);
  return 0;
}

std::int32_t SubfileTControl::validateAttributeValuePacked(std::uint32_t word1, std::uint32_t word2,
                                                           unsigned char type, const void* value,
                                                           std::int32_t& valid) {
  valid = 0;
  if (!value) return 16;
  char* name = unpackPartName(word1, word2);
  const std::int32_t own = name ? subfileRule(name, value) : -1;
  std::free(name);
  if (own < 0) return TControlBase::validateAttributeValuePacked(word1, word2, type, value, valid);
  valid = own;
  return 0;
}

// The attribute tables of the types the library serves. Every control's
// table starts with the attributes every control answers; the window-handle
// attribute is read as either number type.
// The sixth entry is the control's one text to hand on (ADDLINK for most).
constexpr AttributeEntry kAddLinkEntry = {"ADDLINK", kTextAttr, kSet};
constexpr AttributeEntry kTipTextEntry = {"TIPTEXT", kTextAttr, kSet};
#define PARTRUN_COMMON_ATTRIBUTES PARTRUN_COMMON_ATTRIBUTES_WITH(kAddLinkEntry)
#define PARTRUN_COMMON_ATTRIBUTES_WITH(handedText)                                                             \
  {"PARTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery},        \
      {"USERDATA", kTextAttr, kBoth}, {"HANDLE", kULongAttr, kQuery}, handedText,                             \
      {"VISIBLE", kULongAttr, kBoth}, {"LEFT", kLongAttr, kBoth}, {"BOTTOM", kLongAttr, kBoth},               \
      {"WIDTH", kLongAttr, kBoth}, {"HEIGHT", kLongAttr, kBoth}, {"TOP", kLongAttr, kBoth},                   \
      {"BACKCOLOR", kLongAttr, kBoth}, {"FORECOLOR", kLongAttr, kBoth}, {"BACKMIX", kTextAttr, kBoth},        \
      {"FOREMIX", kTextAttr, kBoth}, {"FONTNAME", kTextAttr, kBoth}, {"FONTSIZE", kULongAttr, kBoth},         \
      {"FONTBOLD", kULongAttr, kBoth}, {"FONTITALIC", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},   \
      {"FONTSTRIKE", kULongAttr, kBoth}
// Those of a control the user works with: it is enabled or not and takes links.
#define PARTRUN_INPUT_ATTRIBUTES {"ENABLED", kULongAttr, kBoth}, {"ALLOWLINK", kULongAttr, kBoth}

constexpr AttributeEntry kEntryFieldAttributes[] = {
    PARTRUN_COMMON_ATTRIBUTES,           PARTRUN_INPUT_ATTRIBUTES,
    {"REMOVELINK", kTextAttr, kSet},     {"TIPTEXT", kTextAttr, kSet},        {"FOCUS", kULongAttr, kBoth},
    {"REPAINT", kULongAttr, kSet},       {"TEXT", kTextAttr, kBoth},          {"READONLY", kULongAttr, kBoth},
    {"MASKED", kULongAttr, kBoth},       {"AUTOSELECT", kULongAttr, kBoth},   {"CAPSLOCK", kULongAttr, kBoth},
    {"FIELDEXIT", kULongAttr, kBoth},    {"TEXTLIMIT", kULongAttr, kBoth},    {"IOFIELD", kTextAttr, kQuery},
    {"DATATYPE", kULongAttr, kQuery},    {"DATALENGTH", kULongAttr, kQuery},  {"DECIMALS", kULongAttr, kQuery},
    {"STOREDVAL", kTextAttr, kQuery},    {"CSRATEND", kULongAttr, kSet},      {"DRAGENABLE", kULongAttr, kBoth},
    {"DROPENABLE", kULongAttr, kBoth},
    // The alignment, the selection (from 1), the editing commands and the
    // field's state.
    {"ALIGNMENT", kULongAttr, kBoth},    {"SELSTART", kULongAttr, kBoth},     {"SELEND", kULongAttr, kBoth},
    {"CUT", kULongAttr, kSet},           {"COPY", kULongAttr, kSet},          {"DELETE", kULongAttr, kSet},
    {"PASTE", kULongAttr, kSet},         {"SELTEXT", kTextAttr, kQuery},      {"CURSORPOS", kULongAttr, kQuery},
    {"TEXTLENGTH", kULongAttr, kQuery},
};
// The frame has no colour, link or tip attributes (its colours come from
// its record only, as does whether its close ends the application); its
// focus is read as whether it is the active window.
constexpr AttributeEntry kFrameWindowAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth}, {"HANDLE", kLongAttr, kQuery}, {"VISIBLE", kULongAttr, kBoth},
    {"ENABLED", kULongAttr, kBoth}, {"LEFT", kLongAttr, kBoth}, {"TOP", kLongAttr, kBoth}, {"BOTTOM", kLongAttr, kBoth},
    {"WIDTH", kLongAttr, kBoth}, {"HEIGHT", kLongAttr, kBoth}, {"FONTNAME", kTextAttr, kBoth},
    {"FONTSIZE", kULongAttr, kBoth}, {"FONTBOLD", kULongAttr, kBoth}, {"FONTITALIC", kULongAttr, kBoth},
    {"FONTUNDER", kULongAttr, kBoth}, {"FONTSTRIKE", kULongAttr, kBoth}, {"FOCUS", kULongAttr, kBoth},
    {"MOUSESHAPE", kULongAttr, kSet}, {"MOUSEFILE", kTextAttr, kSet},
    {"REFRESH", kULongAttr, kSet}, {"FILENAME", kTextAttr, kSet}, {"ICONHANDLE", kLongAttr, kQuery},
    {"LABEL", kTextAttr, kBoth}, {"CENTER", kULongAttr, kSet},
    {"WINDOWMODE", kULongAttr, kBoth},
    // Tips, the status area and the progress bar of the frame.
    {"SHOWTIPS", kULongAttr, kSet}, {"STATUSBAR", kULongAttr, kSet}, {"PANETEXT", kTextAttr, kSet}, {"SBSTYLE", kULongAttr, kSet},
    {"SBPOSITION", kULongAttr, kBoth}, {"PROGRESBAR", kULongAttr, kSet}, {"PBRANGE", kULongAttr, kSet}, {"PBPOSITION", kULongAttr, kSet},
    {"PBSTEPSIZE", kULongAttr, kSet}, {"PBSTEP", kULongAttr, kSet},
    // The picture of the client area printed (the value names the document).
    {"PRINT", kTextAttr, kSet}, {"PRINTSCALE", kTextAttr, kSet},
};
// The push button's own order; its three further flags are REPAINT, BORDER
// and ALLOWLINK. Its link texts are served by the part (ADDLINK, REMOVELINK).
constexpr AttributeEntry kPushButtonAttributes[] = {
    {"LABEL", kTextAttr, kBoth},       {"PARTNAME", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery},
    {"VISIBLE", kULongAttr, kBoth},    {"BOTTOM", kLongAttr, kBoth},      {"LEFT", kLongAttr, kBoth},
    {"WIDTH", kLongAttr, kBoth},       {"HEIGHT", kLongAttr, kBoth},      {"FOCUS", kULongAttr, kBoth},
    {"ENABLED", kULongAttr, kBoth},    {"BACKCOLOR", kLongAttr, kBoth},   {"FORECOLOR", kLongAttr, kBoth},
    {"BACKMIX", kTextAttr, kBoth},     {"REPAINT", kULongAttr, kBoth},    {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth}, {"FONTNAME", kTextAttr, kBoth},    {"FONTSIZE", kULongAttr, kBoth},
    {"FONTSTRIKE", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},  {"FOREMIX", kTextAttr, kBoth},
    {"HELPENABLE", kULongAttr, kBoth}, {"BORDER", kULongAttr, kBoth},     {"ALLOWLINK", kULongAttr, kBoth},
    {"PARTTYPE", kTextAttr, kQuery},   {"USERDATA", kTextAttr, kBoth},    {"VALIDATE", kULongAttr, kBoth},
    {"TIPTEXT", kTextAttr, kSet},      {"REFRESH", kULongAttr, kSet},     {"TOP", kLongAttr, kBoth},
    {"HANDLE", kULongAttr, kQuery},    {"SHOWTIPS", kULongAttr, kSet},
};
// A static text takes no focus; REPAINT 1 repaints it and the place it
// covers; DROPSHOW 0 keeps a dropped text from being shown.
// Its link rows are served beside the table.
constexpr AttributeEntry kStaticTextAttributes[] = {
    PARTRUN_COMMON_ATTRIBUTES_WITH(kTipTextEntry), {"ENABLED", kULongAttr, kBoth},
    {"REPAINT", kULongAttr, kSet},      {"LABEL", kTextAttr, kBoth},
    {"ALIGNMENT", kULongAttr, kBoth},   {"DATATYPE", kULongAttr, kQuery},   {"DRAGENABLE", kULongAttr, kBoth},
    {"DROPENABLE", kULongAttr, kBoth},  {"IOFIELD", kTextAttr, kQuery},     {"DATALENGTH", kULongAttr, kQuery},
    {"DECIMALS", kULongAttr, kQuery},   {"SHOWTIPS", kULongAttr, kSet},     {"DROPSHOW", kULongAttr, kBoth},
};
#define PARTRUN_CHECK_ATTRIBUTES(handedText)                                                                      \
  PARTRUN_COMMON_ATTRIBUTES_WITH(handedText), PARTRUN_INPUT_ATTRIBUTES, {"FOCUS", kULongAttr, kBoth}, {"REPAINT", kULongAttr, kBoth}, \
      {"LABEL", kTextAttr, kBoth}, {"CHECKED", kULongAttr, kBoth}, {"CHECKEDTXT", kTextAttr, kBoth},            \
      {"DATATYPE", kULongAttr, kQuery}, {"DATALENGTH", kULongAttr, kQuery}, {"DECIMALS", kULongAttr, kQuery},    \
      {"IOFIELD", kTextAttr, kQuery}, {"REFRESH", kULongAttr, kSet}, {"SHOWTIPS", kULongAttr, kSet}
constexpr AttributeEntry kCheckAttributes[] = {
    PARTRUN_CHECK_ATTRIBUTES(kAddLinkEntry), {"REMOVELINK", kTextAttr, kSet}, {"TIPTEXT", kTextAttr, kSet},
    {"HELPENABLE", kULongAttr, kBoth}};
// A radio button takes its tip text where others take ADDLINK, and tells
// which button of its group is checked (1 the first, 0 none).
constexpr AttributeEntry kRadioAttributes[] = {PARTRUN_CHECK_ATTRIBUTES(kTipTextEntry),
                                               {"SELINDEX", kULongAttr, kQuery}};
#undef PARTRUN_CHECK_ATTRIBUTES
// A group box has no background colour, focus, tip or link attributes.
constexpr AttributeEntry kGroupBoxAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},  {"PARTTYPE", kTextAttr, kQuery},  {"PARENTNAME", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},   {"LABEL", kTextAttr, kBoth},      {"LEFT", kLongAttr, kBoth},
    {"TOP", kLongAttr, kBoth},        {"BOTTOM", kLongAttr, kBoth},     {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},     {"VISIBLE", kULongAttr, kBoth},   {"ENABLED", kULongAttr, kBoth},
    {"FORECOLOR", kLongAttr, kBoth},  {"FOREMIX", kTextAttr, kBoth},    {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth}, {"FONTSTRIKE", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},
    {"FONTNAME", kTextAttr, kBoth},   {"FONTSIZE", kULongAttr, kBoth},  {"REFRESH", kULongAttr, kSet},
    {"HANDLE", kULongAttr, kQuery},
};
constexpr AttributeEntry kComboBoxAttributes[] = {
    PARTRUN_COMMON_ATTRIBUTES,         PARTRUN_INPUT_ATTRIBUTES,          {"FOCUS", kULongAttr, kSet},
    {"IOFIELD", kTextAttr, kQuery},    {"ADDITEMEND", kTextAttr, kSet},   {"ADDITEM", kTextAttr, kSet},
    {"SEQUENCE", kULongAttr, kBoth},   {"INDEX", kULongAttr, kBoth},      {"COUNT", kULongAttr, kQuery},
    {"FIRSTSEL", kULongAttr, kQuery},  {"GETITEM", kTextAttr, kQuery},    {"SETITEM", kTextAttr, kSet},
    {"ITEMDATA", kTextAttr, kQuery},   {"SELECTITEM", kULongAttr, kSet},  {"DELETEITEM", kULongAttr, kSet},
    {"TEXT", kTextAttr, kBoth},        {"SEARCH", kTextAttr, kSet},       {"SEARCHTYPE", kULongAttr, kBoth},
    {"MULTIITEMS", kULongAttr, kBoth}, {"ITEMDELIM", kTextAttr, kBoth},   {"FIELDEXIT", kULongAttr, kBoth},
    {"READONLY", kULongAttr, kBoth},   {"DRAGENABLE", kULongAttr, kBoth}, {"DROPENABLE", kULongAttr, kBoth},
    {"DATATYPE", kULongAttr, kQuery},  {"DATALENGTH", kULongAttr, kQuery}, {"DECIMALS", kULongAttr, kQuery},
    // The item's state and the list's integral height, the search option,
    // the two further item operations, the entry line's limit, the tips.
    {"ITEMSTATE", kULongAttr, kQuery}, {"INTEGRALHT", kULongAttr, kBoth}, {"CASE", kULongAttr, kBoth},
    {"DESELECT", kULongAttr, kSet},    {"SETTOP", kULongAttr, kSet},      {"TEXTLIMIT", kULongAttr, kBoth},
    {"SHOWTIPS", kULongAttr, kSet},
};
#undef PARTRUN_INPUT_ATTRIBUTES
#undef PARTRUN_COMMON_ATTRIBUTES
#undef PARTRUN_COMMON_ATTRIBUTES_WITH
// A Java bean part has no creator: its table serves the build-time checks.
constexpr AttributeEntry kJavaBeanAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},  {"PARENTNAME", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},  {"INVOKE", kTextAttr, kSet},      {"ENABLEEVT", kTextAttr, kSet},
    {"LEFT", kLongAttr, kBoth},      {"BOTTOM", kLongAttr, kBoth},     {"TOP", kLongAttr, kBoth},
    {"WIDTH", kLongAttr, kBoth},     {"HEIGHT", kLongAttr, kBoth},     {"BACKCOLOR", kLongAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},  {"REFRESH", kULongAttr, kSet},
};

template <std::size_t N>
constexpr std::uint32_t countOf(const AttributeEntry (&)[N]) {
  return N;
}

// One descriptor per type, each an object of its own: no type's answers
// follow another type's creation.
struct Catalogue {
  TControlBase entryField{"KAPESEntryField", kEntryFieldAttributes, countOf(kEntryFieldAttributes)};
  TControlBase frameWindow{"KAPESFrameWindow", kFrameWindowAttributes, countOf(kFrameWindowAttributes)};
  TControlBase pushButton{"KAPESPushButton", kPushButtonAttributes, countOf(kPushButtonAttributes)};
  TControlBase staticText{"KAPESStaticText", kStaticTextAttributes, countOf(kStaticTextAttributes),
                          kLinkAttributeRows, countOf(kLinkAttributeRows)};
  TControlBase checkBox{"KAPESCheckBox", kCheckAttributes, countOf(kCheckAttributes)};
  TControlBase radioButton{"KAPESRadioButton", kRadioAttributes, countOf(kRadioAttributes)};
  TControlBase groupBox{"KAPESGroupBox", kGroupBoxAttributes, countOf(kGroupBoxAttributes)};
  TControlBase comboBox{"KAPESComboBox", kComboBoxAttributes, countOf(kComboBoxAttributes)};
  TControlBase javaBean{"KAPESJavaBean", kJavaBeanAttributes, countOf(kJavaBeanAttributes)};
};

// Built when the library is loaded, destroyed when it is unloaded.
Catalogue gCatalogue;

TControl* descriptorOf(controlkit::ClassEnum type) {
  switch (type) {
    case controlkit::ClassEnum::EntryField: return &gCatalogue.entryField;
    case controlkit::ClassEnum::FrameWindow:
    case controlkit::ClassEnum::FrameWindowCanvas: return &gCatalogue.frameWindow;
    case controlkit::ClassEnum::PushButton: return &gCatalogue.pushButton;
    case controlkit::ClassEnum::StaticText: return &gCatalogue.staticText;
    case controlkit::ClassEnum::CheckBox: return &gCatalogue.checkBox;
    case controlkit::ClassEnum::RadioButton: return &gCatalogue.radioButton;
    case controlkit::ClassEnum::GroupBox: return &gCatalogue.groupBox;
    case controlkit::ClassEnum::ComboBox: return &gCatalogue.comboBox;
    case controlkit::ClassEnum::JavaBean: return &gCatalogue.javaBean;
    case controlkit::ClassEnum::MultiLineEdit:
    case controlkit::ClassEnum::OutlineBox: return textPartDescriptorOf(type);
    case controlkit::ClassEnum::ODBCInterface: return odbcInterfaceDescriptor();
    case controlkit::ClassEnum::Timer: return timerDescriptor();
    case controlkit::ClassEnum::VScrollBar: return scrollBarDescriptor(true);
    case controlkit::ClassEnum::HScrollBar: return scrollBarDescriptor(false);
    case controlkit::ClassEnum::ProgressBar: return progressBarDescriptor();
    case controlkit::ClassEnum::Audio: return audioDescriptor();
    case controlkit::ClassEnum::MediaPanel: return mediaPanelDescriptor();
    case controlkit::ClassEnum::AnimationControl: return animationControlDescriptor();
    case controlkit::ClassEnum::Notebook: return notebookDescriptor();
    case controlkit::ClassEnum::NotebookPage:
    case controlkit::ClassEnum::NotebookPageCanvas: return notebookPageDescriptor();
    case controlkit::ClassEnum::Calendar: return calendarDescriptor();
    case controlkit::ClassEnum::Graph: return graphDescriptor();
    case controlkit::ClassEnum::GraphicPushButton: return graphicPushButtonDescriptor();
    case controlkit::ClassEnum::Image: return imageDescriptor();
    case controlkit::ClassEnum::OCX: return ocxDescriptor();
    case controlkit::ClassEnum::DDEClient: return ddeClientDescriptor();
    case controlkit::ClassEnum::Canvas: return canvasDescriptor();
    case controlkit::ClassEnum::ContainerControl: return containerControlDescriptor();
    case controlkit::ClassEnum::VComponentReference: return componentReferenceDescriptor();
    default: return menuOrSubfileDescriptorOf(type);
  }
}

}  // namespace partrun
