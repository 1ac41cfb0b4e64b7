// The area colour and font tables.
#include "runtime/partrun/persistent/areastyles.h"

#include "runtime/partrun/persistent/lineitems.h"

namespace partrun {

void AreaColors::setEntry(std::uint32_t area, std::uint32_t entry) {
  if (area < count()) entries_[area] = entry;
}

bool AreaColors::isDefault(std::uint32_t area) const { return area >= count() || (entries_[area] >> 24) != 0; }

IColor AreaColors::color(std::uint32_t area) const {
  if (area >= count()) return IColor(0, 0, 0);
  const std::uint32_t e = entries_[area];
  return IColor(static_cast<unsigned char>(e >> 16), static_cast<unsigned char>(e >> 8), static_cast<unsigned char>(e));
}

namespace {

struct AreaColorPiece {
  CONTROLKIT_AREACOLOR_LINE(PARTRUN_RECORD_MEMBER, _)
};

struct AreaFontPiece {
  CONTROLKIT_AREAFONT_LINE(PARTRUN_RECORD_MEMBER, _)
};

}  // namespace

void AreaColors::read(RecordReader& r) {
  const std::uint32_t major = 0;
  // The count is signed; a count of 0 or less lists none.
  const std::int32_t listed = r.signedNumber();
  for (std::int32_t i = 0; i < listed; ++i) {
    // A count beyond what the record holds is a short record, not a long loop.
    if (r.atEnd()) throw PControl::ExBadPersistentData();
    AreaColorPiece entry;
    CONTROLKIT_AREACOLOR_LINE(PARTRUN_RECORD_READ, entry)
    // The value is kept as stored: a top byte of its own also keeps the default.
    setEntry(static_cast<std::uint32_t>(i), entry.isDefault != 0 ? entry.value | kDefaultMark : entry.value);
  }
}

void AreaFonts::setEntry(std::uint32_t area, std::uint32_t flags, std::uint32_t pointSize, const std::string& faceName) {
  if (area >= count()) return;
  flags_[area] = flags;
  sizes_[area] = pointSize;
  names_[area] = faceName;
}

std::uint32_t AreaFonts::pointSize(std::uint32_t area) const { return area < count() ? sizes_[area] : 0; }

std::string AreaFonts::faceName(std::uint32_t area) const { return area < count() ? names_[area] : std::string(); }

bool AreaFonts::has(std::uint32_t area, Style bit) const { return area >= count() || (flags_[area] & bit) != 0; }

void AreaFonts::read(RecordReader& r) {
  const std::uint32_t major = 0;
  const std::int32_t listed = r.signedNumber();
  for (std::int32_t i = 0; i < listed; ++i) {
    if (r.atEnd()) throw PControl::ExBadPersistentData();
    AreaFontPiece entry;
    CONTROLKIT_AREAFONT_LINE(PARTRUN_RECORD_READ, entry)
    setEntry(static_cast<std::uint32_t>(i), entry.flags, entry.size, entry.name.str());
  }
}

IFont applyFontEntry(const AreaFonts& fonts, std::uint32_t area) {
  // Past the last area every style test answers true, as the table's do.
  auto has = [&](AreaFonts::Style bit) { return fonts.has(area, bit); };
  IFont font(fonts.faceName(area).c_str(), fonts.pointSize(area));
  // Option A is the bitmap preference; option B, smoothing, is on unless its bit is set.
  font.setPrefersBitmap(has(AreaFonts::optionA));
  font.setAntialiased(!has(AreaFonts::optionB));
  font.setBold(has(AreaFonts::bold));
  font.setItalic(has(AreaFonts::italic));
  font.setUnderscore(has(AreaFonts::underscore));
  font.setStrikeout(has(AreaFonts::strikeOut));
  font.setOverscore(has(AreaFonts::fifthStyle));
  return font;
}

}  // namespace partrun
