/*
 * Reads and changes the font and colour attributes by matching the name, then treating the value
 * as the type that name calls for. FONTNAME and COLORMIX use text and the others a 32-bit number,
 * so the caller must pass storage of that kind. When no name matches, the functions give false and
 * leave their arguments untouched.
 */
#include "runtime/partrun/live/areaattributes.h"

#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

constexpr std::uint32_t kUnderscore = 1, kStrikeOut = 2;

}  // namespace

bool AreaFontFlags::query(const IFont& font, std::uint32_t area, const char* name, void* value) const {
  const auto it = flags_.find(area);
  // An area whose flags were never set has no entry and reads as 0; looking it up with find keeps
  // a query from adding one.
  const std::uint32_t flags = it == flags_.end() ? 0 : it->second;
  if (isNamed(name, "FONTNAME")) stringAt(value) = font.name();
  else if (isNamed(name, "FONTSIZE")) numberAt(value) = static_cast<std::int32_t>(font.pointSize());
  else if (isNamed(name, "FONTBOLD")) numberAt(value) = font.isBold() ? 1 : 0;
  else if (isNamed(name, "FONTITALIC")) numberAt(value) = font.isItalic() ? 1 : 0;
  else if (isNamed(name, "FONTUNDER")) numberAt(value) = (flags & kUnderscore) ? 1 : 0;
  else if (isNamed(name, "FONTSTRIKE")) numberAt(value) = (flags & kStrikeOut) ? 1 : 0;
  else return false;
  return true;
}

bool AreaFontFlags::set(IFont& font, std::uint32_t area, const char* name, void* value) {
  if (isNamed(name, "FONTNAME")) font.setName(IString(strippedText(stringAt(value))));
  else if (isNamed(name, "FONTSIZE")) font.setPointSize(static_cast<unsigned long>(numberAt(value)));
  else if (isNamed(name, "FONTBOLD")) font.setBold(numberAt(value) != 0);
  else if (isNamed(name, "FONTITALIC")) font.setItalic(numberAt(value) != 0);
  else if (isNamed(name, "FONTUNDER") || isNamed(name, "FONTSTRIKE")) {
    const std::uint32_t bit = isNamed(name, "FONTUNDER") ? kUnderscore : kStrikeOut;
    // The first change for an area adds its entry, starting from 0. The font itself is not touched
    // for these two names.
    std::uint32_t& flags = flags_[area];
    // Only the named bit changes: with both flags on (3), FONTUNDER set to 0 leaves 3 & ~1 = 2,
    // strike-out alone.
    flags = numberAt(value) != 0 ? flags | bit : flags & ~bit;
  } else return false;
  return true;
}

bool queryAreaColor(const IColor& color, const char* name, void* value) {
  if (isNamed(name, "COLORINDEX")) numberAt(value) = static_cast<std::int32_t>(nearestColorIndex(color));
  else if (isNamed(name, "COLORMIX")) formatRGBString(color, stringAt(value));
  else return false;
  return true;
}

bool areaColorOf(const char* name, void* value, IColor& color) {
  if (isNamed(name, "COLORINDEX")) {
    color = colorFromIndex(static_cast<unsigned long>(numberAt(value)));
  } else if (isNamed(name, "COLORMIX")) {
    color = IColor(0, 0, 0);
    parseRGBString(stringAt(value), color);
  } else {
    return false;
  }
  return true;
}

}  // namespace partrun
