// Points, sizes, rectangles, colours and fonts of the window library.
// Coordinates are pixels with the origin at the top left of the parent.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IPoint {
public:
  constexpr IPoint(long x = 0, long y = 0) : x_(x), y_(y) {}
  constexpr long x() const { return x_; }
  constexpr long y() const { return y_; }
  IPoint& setX(long x) { x_ = x; return *this; }
  IPoint& setY(long y) { y_ = y; return *this; }
  constexpr IPoint operator+(const IPoint& o) const { return {x_ + o.x_, y_ + o.y_}; }
  constexpr IPoint operator-(const IPoint& o) const { return {x_ - o.x_, y_ - o.y_}; }
  constexpr bool operator==(const IPoint&) const = default;
private:
  long x_, y_;
};

class ISize {
public:
  constexpr ISize(long width = 0, long height = 0) : width_(width), height_(height) {}
  constexpr long width() const { return width_; }
  constexpr long height() const { return height_; }
  ISize& setWidth(long w) { width_ = w; return *this; }
  ISize& setHeight(long h) { height_ = h; return *this; }
  constexpr ISize operator+(const ISize& o) const { return {width_ + o.width_, height_ + o.height_}; }
  constexpr ISize operator-(const ISize& o) const { return {width_ - o.width_, height_ - o.height_}; }
  constexpr ISize operator/(long d) const { return {width_ / d, height_ / d}; }
  constexpr bool operator==(const ISize&) const = default;
private:
  long width_, height_;
};

class IRectangle {
public:
  constexpr IRectangle() = default;
  // Corners: (minX, minY) inclusive, (maxX, maxY) exclusive.
  constexpr IRectangle(long minX, long minY, long maxX, long maxY)
      : minX_(minX), minY_(minY), maxX_(maxX), maxY_(maxY) {}
  constexpr IRectangle(const IPoint& position, const ISize& size)
      : IRectangle(position.x(), position.y(), position.x() + size.width(),
                   position.y() + size.height()) {}
  constexpr long minX() const { return minX_; }
  constexpr long minY() const { return minY_; }
  constexpr long maxX() const { return maxX_; }
  constexpr long maxY() const { return maxY_; }
  constexpr long width() const { return maxX_ - minX_; }
  constexpr long height() const { return maxY_ - minY_; }
  constexpr IPoint position() const { return {minX_, minY_}; }
  constexpr IPoint topLeft() const { return {minX_, minY_}; }
  constexpr ISize size() const { return {width(), height()}; }
  constexpr IPoint centerXY() const { return {(minX_ + maxX_) / 2, (minY_ + maxY_) / 2}; }
  IRectangle& moveTo(const IPoint& p) {
    *this = IRectangle(p, size());
    return *this;
  }
  IRectangle& sizeTo(const ISize& s) {
    *this = IRectangle(position(), s);
    return *this;
  }
  constexpr bool contains(const IPoint& p) const {
    return p.x() >= minX_ && p.x() < maxX_ && p.y() >= minY_ && p.y() < maxY_;
  }
  constexpr bool contains(const IRectangle& r) const {
    return r.minX_ >= minX_ && r.minY_ >= minY_ && r.maxX_ <= maxX_ && r.maxY_ <= maxY_;
  }
  constexpr bool operator==(const IRectangle&) const = default;
private:
  long minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

class PLAT_EXPORT IColor {
public:
  enum Color { white, black, blue, red, pink, green, cyan, yellow, darkGray, darkBlue,
               darkRed, darkPink, darkGreen, darkCyan, brown, paleGray };
  // The system's colours of a role, by the library's numbers.
  enum SystemColor { dialogBackground = 19, pageBackground = 32, windowBackground = 33 };
  IColor(Color c);
  constexpr IColor(unsigned char r, unsigned char g, unsigned char b) : r_(r), g_(g), b_(b) {}
  // The colour the system gives the role now: the application's palette.
  static IColor systemColor(SystemColor which);
  constexpr unsigned char redMix() const { return r_; }
  constexpr unsigned char greenMix() const { return g_; }
  constexpr unsigned char blueMix() const { return b_; }
  // 0x00RRGGBB
  constexpr uint32_t asRGBLong() const { return (uint32_t(r_) << 16) | (uint32_t(g_) << 8) | b_; }
  constexpr bool operator==(const IColor&) const = default;
private:
  unsigned char r_ = 0, g_ = 0, b_ = 0;
};

class PLAT_EXPORT IFont {
public:
  // The system's default dialog font.
  IFont();
  IFont(const IString& name, unsigned long pointSize);
  IFont(const IFont&);
  IFont& operator=(const IFont&);
  ~IFont();

  IString name() const;
  unsigned long pointSize() const;
  bool isBold() const;
  bool isItalic() const;
  bool isFixed() const;
  IFont& setName(const IString& name);
  IFont& setPointSize(unsigned long size);
  IFont& setBold(bool bold = true);
  IFont& setItalic(bool italic = true);
  // Asks for a fixed-pitch face (one of the family, or another when the
  // family has none).
  IFont& setFixed(bool fixed = true);
  bool isUnderscore() const;
  bool isStrikeout() const;
  IFont& setUnderscore(bool underscore = true);
  IFont& setStrikeout(bool strikeout = true);
  // The fifth style: a line over the text.
  bool isOverscore() const;
  IFont& setOverscore(bool overscore = true);
  // Rendering options: smoothed edges (on unless switched off) and a
  // bitmap face preferred over an outline one where the family has both.
  bool isAntialiased() const;
  IFont& setAntialiased(bool on = true);
  bool prefersBitmap() const;
  IFont& setPrefersBitmap(bool on = true);
  // Metrics in pixels on this display.
  unsigned long avgCharWidth() const;
  unsigned long maxCharHeight() const;
  unsigned long textWidth(const IString& text) const;
  // The advance of one character (the width of a blank in a fixed font).
  unsigned long charAdvance(char c = ' ') const;
  // Sizes by pixels rather than points (a font for a character cell).
  IFont& setPixelHeight(unsigned long pixels);
  unsigned long pixelHeight() const;
  // Face name, size, weight, slant, pitch, pixel height and metrics all
  // equal.
  bool isSameAs(const IFont& other) const;
  // Font files added for the process (the system counts adds and
  // removes): the id of the added file, -1 when it cannot be loaded; the
  // family names it provides; removal by that id.
  static int addFontFile(const IString& path);
  static IString fontFileFamily(int id);
  static bool removeFontFile(int id);

  struct Data;
  const Data& data() const { return *data_; }
private:
  std::unique_ptr<Data> data_;
};
