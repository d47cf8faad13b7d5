#pragma once

#include <cstdint>

namespace Vexlo::Graphics {

// An opaque colour: three bytes in the order red, green, blue. Skins and
// drawables exchange it packed as red | green << 8 | blue << 16.
class CColor {
public:
  CColor() = default;
  CColor(uint8_t red, uint8_t green, uint8_t blue) : red(red), green(green), blue(blue) {}

  static CColor FromPacked(uint32_t packed) {
    return CColor(static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 8),
                  static_cast<uint8_t>(packed >> 16));
  }
  uint32_t ToPacked() const {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16;
  }

  bool IsEqualTo(const CColor& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
  bool IsDifferentFrom(const CColor& other) const { return !IsEqualTo(other); }
  bool operator==(const CColor& other) const { return IsEqualTo(other); }

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

static_assert(sizeof(CColor) == 3, "colours are three packed bytes");

}  // namespace Vexlo::Graphics
