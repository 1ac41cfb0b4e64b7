// Small helpers the menu, subfile, list and value parts share: texts and
// the link notices between parts.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/istring.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

// True when `name` is `wanted`, whole and with regard to case.
inline bool isNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// The text without white space at either end.
inline std::string strippedText(const IString& text) {
  const std::string& s = text.str();
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// A file named without a folder as found as given, then along PATH; the
// full name, or empty when it is nowhere.
inline std::string foundOnSearchPath(const std::string& name) {
  std::error_code error;
  if (name.empty()) return std::string();
  if (std::filesystem::is_regular_file(name, error)) return std::filesystem::absolute(name, error).string();
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return std::string();
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start) {
      const std::filesystem::path file = std::filesystem::path(folders.substr(start, end - start)) / name;
      if (std::filesystem::is_regular_file(file, error)) return file.string();
    }
    start = end + 1;
  }
  return std::string();
}

// True when the stripped text is a message reference ("*...").
inline bool isMessageReference(const IString& text) {
  std::string s = strippedText(text);
  return !s.empty() && s[0] == '*';
}

// The part that sent a LINK event (its window event's second parameter),
// null when it is not a live part.
inline controlkit::DControl* linkSource(controlkit::DEvent* event) {
  auto* link = dynamic_cast<controlkit::VEvent*>(event);
  if (!link) return nullptr;
  auto* source = static_cast<controlkit::DControl*>(link->event().parameter2().asPointer());
  return DControlBase::isLive(source) ? source : nullptr;
}

// A part as the source a link notice carries.
inline std::uintptr_t asSource(controlkit::DControl* part) { return reinterpret_cast<std::uintptr_t>(part); }

// TOP (the window's y as it stands) and HANDLE, which most of these parts
// answer beside the common window attributes; false for other names.
inline bool queryTopAndHandle(IWindow& w, const char* name, void* value) {
  if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(w.position().y());
  else if (isNamed(name, "HANDLE")) numberAt(value) = static_cast<std::int32_t>(w.handle().asUnsigned());
  else return false;
  return true;
}

// Tells a target just linked to `source` at once, so that it takes the
// source's values.
inline void notifyNewTarget(controlkit::DControl* source, controlkit::DControl* target) {
  if (target && target->window())
    target->window()->sendEvent(kLinkEvent, 0, IEventData(reinterpret_cast<void*>(source)));
}

// The selection of a list as its part offers it to linked parts: "STRING"
// the first selected item, "MINIMUM" 1 when any is selected, "MAXIMUM" how
// many are, "INDEX" the first one from 0 (-1 none), "VALUE" the first one's
// text when it is a number. 1 when answered.
PLAT_TEST_EXPORT VUV_ATTR_TYPE listSelectionLinkType(const char* name);
PLAT_TEST_EXPORT std::int32_t listSelectionLinkValue(const IBaseListControl& list, const char* name,
                                                     VUV_ATTR_TYPE* type, void* value);
// What a drag out of a list carries: the first selected item's text, empty
// without a selection.
PLAT_TEST_EXPORT ITextDragDrop::TextSource selectedItemText(const IBaseListControl& list);
// The first selected item from 1 (0 none), and how many are selected.
PLAT_TEST_EXPORT unsigned long firstSelectedItem(const IBaseListControl& list);
PLAT_TEST_EXPORT unsigned long selectedItemCount(const IBaseListControl& list);

}  // namespace partrun
