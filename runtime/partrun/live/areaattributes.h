// The font and colour attributes of the drawn parts (calendar, graph), which
// address one area of the control at a time: the area's font read and set
// by face, size and the four style flags, and a colour by standard colour
// number or "r:g:b" text. The class library's font keeps no underscore and
// no strike-out, so the part keeps those two flags per area.
#pragma once

#include <cstdint>
#include <map>

#include "platform/classlib/gui/igraphics.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

class PLAT_TEST_EXPORT AreaFontFlags {
public:
  // Answers FONTNAME, FONTSIZE and the four style flags of `font` (of area
  // `area`); false for any other name.
  bool query(const IFont& font, std::uint32_t area, const char* name, void* value) const;
  // Changes `font` (of area `area`) as the attribute says; false for any
  // other name, and `font` unchanged.
  bool set(IFont& font, std::uint32_t area, const char* name, void* value);

private:
  std::map<std::uint32_t, std::uint32_t> flags_;  // per area: 1 underscore, 2 strike-out
};

// COLORINDEX and COLORMIX of one colour: the query writes the answer and
// gives true; the set makes the colour (black before a text is read) and
// gives true; false for any other name.
PLAT_TEST_EXPORT bool queryAreaColor(const IColor& color, const char* name, void* value);
PLAT_TEST_EXPORT bool areaColorOf(const char* name, void* value, IColor& color);

}  // namespace partrun
