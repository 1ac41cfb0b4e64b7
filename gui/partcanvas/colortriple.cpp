/*
 * Weighs the components on a linear scale and turns the sum back to the gamma scale of 0-255.
 */
#include "gui/partcanvas/colortriple.h"

#include <cmath>

namespace {
constexpr double kGamma = 2.2;
constexpr double kInverseGamma = 0.45454545454545453;

// The component on a linear scale of 0-255.
double linear(double v) { return std::pow(v, kGamma) * 255.0 / std::pow(255.0, kGamma); }
}  // namespace

ColorTriple::ColorTriple(std::uint16_t r, std::uint16_t g, std::uint16_t b) : red(r), green(g), blue(b) {}

ColorTriple::~ColorTriple() = default;

unsigned ColorTriple::brightness() const {
  const double s = 0.2055598687641479 * linear(red) + 0.7289810973675311 * linear(green) +
                   0.06545757515516115 * linear(blue);
  // The cast drops the fraction: white comes to just under 255 and gives 254, black gives 0.
  return static_cast<unsigned>(std::pow(s, kInverseGamma) * 255.0 / std::pow(255.0, kInverseGamma));
}
