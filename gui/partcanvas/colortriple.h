// A colour and its perceived brightness, by which the glasses' handle marks
// pick black on a bright background and white on a dark one.
#pragma once

#include <cstdint>

#include "platform/win/exports.h"

class PLAT_EXPORT ColorTriple {
public:
  ColorTriple(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
  virtual ~ColorTriple();
  // 0-255; the weights add up to just under 1, so a grey g gives g - 1.
  unsigned brightness() const;

  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
};

// A background of this brightness or more is bright and gets black marks.
inline constexpr unsigned kBrightBackground = 128;
