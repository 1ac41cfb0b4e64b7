// The colours and fonts of the areas a calendar or graph part draws, as the
// designer chose them: a table of colours and a table of fonts, each area
// either at its default or with a value of its own. A record holds the
// colours as a count and per area a flag (not 0: the default) and a colour
// number (red * 65,536 + green * 256 + blue), the fonts as a count and per
// area the style flag word, the point size and the face name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controlkit/partattributes.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/win/exports.h"

namespace partrun {

class RecordReader;


class PLAT_TEST_EXPORT AreaColors {
public:
  static constexpr std::uint32_t kDefaultMark = 0x10000000;
  explicit AreaColors(std::uint32_t count) : entries_(count, 0) {}
  std::uint32_t count() const { return static_cast<std::uint32_t>(entries_.size()); }
  // An entry: red in bits 16-23, green 8-15, blue 0-7; a non-zero top byte keeps the default.
  void setEntry(std::uint32_t area, std::uint32_t entry);
  // True past the last area.
  bool isDefault(std::uint32_t area) const;
  // Black past the last area.
  IColor color(std::uint32_t area) const;
  // Reads the record's list: as many entries as the table has, the record's
  // count read and its entries past the table passed over.
  void read(RecordReader& reader);

private:
  std::vector<std::uint32_t> entries_;
};

class PLAT_TEST_EXPORT AreaFonts {
public:
  enum Style : std::uint32_t {
    bold = 0x01, italic = 0x02, underscore = 0x04, strikeOut = 0x08, fifthStyle = 0x10, defaultFont = 0x20,
    optionB = 0x40, optionA = 0x80
  };
  explicit AreaFonts(std::uint32_t count) : sizes_(count, 0), flags_(count, 0), names_(count) {}
  std::uint32_t count() const { return static_cast<std::uint32_t>(sizes_.size()); }
  void setEntry(std::uint32_t area, std::uint32_t flags, std::uint32_t pointSize, const std::string& faceName);
  // 0 past the last area.
  std::uint32_t pointSize(std::uint32_t area) const;
  // Empty past the last area.
  std::string faceName(std::uint32_t area) const;
  // True past the last area, or when the area's flag word has the bit.
  bool has(std::uint32_t area, Style bit) const;
  void read(RecordReader& reader);

private:
  std::vector<std::uint32_t> sizes_;
  std::vector<std::uint32_t> flags_;
  std::vector<std::string> names_;
};

// The area's font: its face name and point size, then its options and
// styles from its flag word (the fifth style draws a line over the text;
// option A prefers a bitmap face, option B smooths the edges).
PLAT_TEST_EXPORT IFont applyFontEntry(const AreaFonts& fonts, std::uint32_t area);

}  // namespace partrun
