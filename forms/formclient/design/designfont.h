// The design font and the character cell it gives every design area: the
// cell sizes the zoom can ask for, the fit and step rules over them, and
// the font built for a cell (the design face at the largest pixel size
// whose characters fit the cell, so text never overlaps or clips a cell).
#pragma once

#include <array>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

struct CellSize {
  int width = 0, height = 0;
  constexpr bool operator==(const CellSize&) const = default;
};

namespace designzoom {

// Zoom types of the settings.
enum : unsigned char { fit80 = 0, fitWidth = 1, fitBoth = 2, zoomIn = 3, zoomOut = 4 };
// Messages of a step that cannot go further.
constexpr unsigned kMsgLargest = 24304, kMsgSmallest = 24305;

constexpr int kSizes = 44;
// The sizes by width, then height.
PLAT_TEST_EXPORT const std::array<CellSize, kSizes>& fitTable();
struct StepEntry {
  CellSize size;
  bool step;
};
// The same sizes in zoom order; only the entries marked step are steps.
PLAT_TEST_EXPORT const std::array<StepEntry, kSizes>& stepTable();

// The cell for a target width (and height, 0 for none): the height of the
// largest size not wider than the target (not taller either, given one);
// the width stays the target's.
PLAT_TEST_EXPORT CellSize fitSize(int targetWidth, int targetHeight);

struct Step {
  CellSize size;
  unsigned message = 0;  // 0, or why the size stays
};
// One zoom step from the current cell (kind zoomIn or zoomOut): the next
// or previous step of the table; on a double-byte device 2 pixels more or
// less either way. A size not in the table stays.
PLAT_TEST_EXPORT Step stepFrom(CellSize current, unsigned char kind, bool doubleByte);

}  // namespace designzoom

// The module's design font: the face every design area draws with, the
// font for the current cell and the cell's size in pixels.
class PLAT_TEST_EXPORT DesignFont {
 public:
  static int cellWidth, cellHeight, halfWidth, halfHeight;
  static const IFont& font();
  // Makes the font the design font; the cell is its real blank width and
  // character height, raised to the cell it was built for.
  static void set(const IFont& font, CellSize builtFor = {});
  static CellSize cell() { return {cellWidth, cellHeight}; }

  // The face the font file is made for, named when it cannot be added.
  static constexpr const char* kDesignFace = "Vantrel2988";
  // The face that the font file gives; empty before an area added it.
  static const IString& faceName() { return face; }
  // The font for a cell of the given size: the design face at the largest
  // pixel size whose blank and character height fit it; the current design
  // font when there is no face.
  static IFont zoomFont(CellSize cell);

  // The double-byte faces by the workstation's PC code page: "MSMincho"
  // (932), "Sung" (936), "BA TAI" (949); empty for any other page.
  static IString doubleByteFace(int codePage);
  // The PC code page of a double-byte workstation: its double-byte text is
  // Japanese (host page 943).
  static constexpr int kDoubleByteCodePage = 932;
  // The installed family that draws a face: each double-byte face is the
  // serif CJK family of its script (Debian fonts-noto-cjk); any other face
  // is its own family.
  static IString familyOf(const IString& face);

  // The first of the design areas that exist at a time (counted) chooses
  // the face: on a double-byte workstation the face of its code page, no
  // font file added; else the font file is added and gives the face. 1 when
  // there is a face, 0 when the fixed fallback font is in use.
  static int acquire(bool doubleByte = false);
  static void release();
  // The file added: the INI folder's "system/pcsansi.fon" when it is
  // there, else the packaged monospaced font; a test may name another.
  static IString fontFilePath();
  static void setFontFilePath(const IString& path);

  // The fixed fallback font.
  static IFont fallbackFont();

 private:
  static IString face;
};
