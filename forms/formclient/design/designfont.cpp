/*
 * Picks cell sizes for zooming and holds the one font and cell that the design areas share.
 * fitSize and stepFrom are plain lookups over two orderings of the same sizes. zoomFont then
 * builds a font for a size, and set installs a font and derives the cell from its real measures. A
 * face is held only between the first acquire and the matching last release; without one, zoomFont
 * hands back the font already installed.
 */
#include "forms/formclient/design/designfont.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "base/toolbase.h"

namespace designzoom {

const std::array<CellSize, kSizes>& fitTable() {
  static const std::array<CellSize, kSizes> table{{
      {4, 6},   {4, 8},   {5, 7},   {5, 9},   {5, 14},  {6, 8},   {6, 10},  {6, 12},  {7, 8},
      {7, 10},  {7, 12},  {7, 14},  {7, 24},  {8, 8},   {8, 10},  {8, 12},  {8, 14},  {8, 16},
      {8, 18},  {9, 10},  {9, 12},  {9, 14},  {9, 16},  {10, 12}, {10, 14}, {10, 16}, {10, 18},
      {11, 12}, {11, 14}, {11, 16}, {11, 18}, {11, 20}, {11, 24}, {12, 14}, {12, 16}, {12, 18},
      {12, 20}, {12, 24}, {12, 26}, {13, 14}, {13, 18}, {13, 22}, {13, 26}, {13, 29}}};
  return table;
}

// Ordered by area, from 4x6 (24) up to 13x29 (377). The first and last entries are both steps, and
// stepFrom relies on that to end its searches.
const std::array<StepEntry, kSizes>& stepTable() {
  static const std::array<StepEntry, kSizes> table{{
      {{4, 6}, true},    {{4, 8}, true},    {{5, 7}, false},   {{5, 9}, true},    {{6, 8}, false},
      {{7, 8}, false},   {{6, 10}, true},   {{8, 8}, false},   {{5, 14}, false},  {{7, 10}, false},
      {{6, 12}, false},  {{8, 10}, false},  {{7, 12}, true},   {{9, 10}, false},  {{8, 12}, false},
      {{7, 14}, false},  {{9, 12}, true},   {{8, 14}, false},  {{10, 12}, false}, {{9, 14}, true},
      {{8, 16}, true},   {{11, 12}, false}, {{10, 14}, true},  {{8, 18}, false},  {{9, 16}, false},
      {{11, 14}, false}, {{10, 16}, true},  {{7, 24}, false},  {{12, 14}, false}, {{11, 16}, false},
      {{10, 18}, false}, {{13, 14}, false}, {{12, 16}, true},  {{11, 18}, false}, {{12, 18}, false},
      {{11, 20}, true},  {{13, 18}, false}, {{12, 20}, true},  {{11, 24}, false}, {{13, 22}, false},
      {{12, 24}, true},  {{12, 26}, false}, {{13, 26}, false}, {{13, 29}, true}}};
  return table;
}

// The widest fitting size wins, even over a taller narrow one: a 7x9 target gives 7x8 although 5x9
// is in the table. As the target's width is kept, the result need not be a table size: 20x0 gives
// 20x29.
CellSize fitSize(int targetWidth, int targetHeight) {
  const auto& table = fitTable();
  int at = -1;
  for (int i = kSizes - 1; i >= 0; --i)
    if (table[size_t(i)].width <= targetWidth) {
      at = i;
      break;
    }
  if (at >= 0 && targetHeight > 0) {
    int lower = -1;
    for (int i = at; i >= 0; --i)
      if (table[size_t(i)].height <= targetHeight) {
        lower = i;
        break;
      }
    at = lower;
  }
  // When nothing fits, the height of the smallest size serves, so a target 3 wide gives 3x6.
  return {targetWidth, at >= 0 ? table[size_t(at)].height : table[0].height};
}

Step stepFrom(CellSize current, unsigned char kind, bool doubleByte) {
  if (doubleByte) {
    const int d = kind == zoomIn ? 2 : -2;
    return {{current.width + d, current.height + d}, 0};
  }
  const auto& table = stepTable();
  int at = -1;
  for (int i = 0; i < kSizes; ++i)
    if (table[size_t(i)].size == current) at = i;
  // Without a place in the zoom order there is no next or previous step, so the size stays and no
  // message is set.
  if (at < 0) return {current, 0};
  if (kind == zoomIn) {
    // Entries not marked as steps are passed over: 8x16 goes up to 10x14, skipping 11x12. A size
    // that is no step itself can still be the start: 8x8 goes up to 7x12 and down to 6x10.
    for (int i = at + 1; i < kSizes; ++i)
      if (table[size_t(i)].step) return {table[size_t(i)].size, 0};
    return {current, kMsgLargest};
  }
  if (at == 0) return {current, kMsgSmallest};
  for (int i = at - 1; i >= 0; --i)
    if (table[size_t(i)].step) return {table[size_t(i)].size, 0};
  return {table[0].size, 0};
}

}  // namespace designzoom

// ---- the design font ---------------------------------------------------------------------------

int DesignFont::cellWidth = 8, DesignFont::cellHeight = 16, DesignFont::halfWidth = 4, DesignFont::halfHeight = 8;
IString DesignFont::face;

namespace {

// Built on first use, so font() has the fallback font to give even before set has run.
IFont& designFont() {
  static IFont font = DesignFont::fallbackFont();
  return font;
}

// Stays -1 while no font file is added, which includes the whole time a double-byte face is in
// use.
int fontFileId = -1;
int fontUsers = 0;
IString& configuredPath() {
  static IString path;
  return path;
}

}  // namespace

const IFont& DesignFont::font() { return designFont(); }

IFont DesignFont::fallbackFont() {
  IFont fixed(IString("Monospace"), 10);
  return fixed;
}

void DesignFont::set(const IFont& font, CellSize builtFor) {
  designFont() = font;
  // The larger value wins on each axis: a font measuring 7x15 built for 8x16 keeps the 8x16 cell,
  // while one measuring 9x17 widens it to 9x17.
  cellWidth = std::max<int>(int(font.charAdvance(' ')), builtFor.width);
  cellHeight = std::max<int>(int(font.maxCharHeight()), builtFor.height);
  halfWidth = cellWidth / 2;
  halfHeight = cellHeight / 2;
}

IFont DesignFont::zoomFont(CellSize cell) {
  if (face.str().empty() || cell.width <= 0 || cell.height <= 0) return designFont();
  IFont font(familyOf(face), 10);
  // The largest pixel size whose characters fit the cell; the smallest
  // when none does (the cell then grows to the font's own).
  for (int pixels = cell.height; pixels > 1; --pixels) {
    font.setPixelHeight(unsigned(pixels));
    // Blank and W are both measured, since in a proportional face the blank alone would let wide
    // letters run over the cell.
    if (int(font.charAdvance(' ')) <= cell.width && int(font.charAdvance('W')) <= cell.width &&
        int(font.maxCharHeight()) <= cell.height)
      return font;
  }
  font.setPixelHeight(1);
  return font;
}

IString DesignFont::fontFilePath() {
  if (!configuredPath().str().empty()) return configuredPath();
  char dir[260] = {};
  // The buffer starts zeroed, so a folder that is not filled in reads as empty. The dir[0] test
  // below then rejects it; otherwise the path would be relative and looked up in the working
  // directory.
  UtilGetIniDir(dir, sizeof dir);
  const std::filesystem::path own = std::filesystem::path(dir) / "system" / "pcsansi.fon";
  std::error_code ec;
  if (dir[0] && std::filesystem::is_regular_file(own, ec)) return IString(own.string());
  return IString("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
}

// Read only when a font file is added, so a new path takes effect at the next acquire that finds
// no users.
void DesignFont::setFontFilePath(const IString& path) { configuredPath() = path; }

IString DesignFont::doubleByteFace(int codePage) {
  switch (codePage) {
    case 932: return IString("MSMincho");
    case 936: return IString("Sung");
    case 949: return IString("BA TAI");
    default: return IString();
  }
}

IString DesignFont::familyOf(const IString& name) {
  static const std::pair<const char*, const char*> installed[] = {
      {"MSMincho", "Noto Serif CJK JP"}, {"Sung", "Noto Serif CJK SC"}, {"BA TAI", "Noto Serif CJK KR"}};
  for (const auto& [designFace, family] : installed)
    if (name.str() == designFace) return IString(family);
  return name;
}

int DesignFont::acquire(bool doubleByte) {
  // Only the first user picks the face; the doubleByte of later callers is ignored until the count
  // is back at 0. A call that returns 0 has been counted too and needs its release.
  if (fontUsers++ == 0) {
    if (doubleByte) {
      face = doubleByteFace(kDoubleByteCodePage);
    } else {
      fontFileId = IFont::addFontFile(fontFilePath());
      face = IFont::fontFileFamily(fontFileId);
    }
  }
  return face.str().empty() ? 0 : 1;
}

void DesignFont::release() {
  // A release without a user is ignored, so the count cannot go below 0. The installed font is
  // left in place; only the face and the file go.
  if (fontUsers == 0 || --fontUsers > 0) return;
  IFont::removeFontFile(fontFileId);
  fontFileId = -1;
  face = IString();
}
