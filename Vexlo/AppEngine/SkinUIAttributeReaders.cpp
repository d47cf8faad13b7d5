/*
 * Converts skin attribute text to colours and numbers, and colours back to packed numbers.
 * ReadColor, ToColor and FromColor fit together so that an element's present colour can serve as
 * the default for its own attribute. The opacity and percentage readers tell by their return value
 * whether they wrote the output.
 */
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/Core/StringFunctions.h"

namespace Vexlo::AppEngine::SkinUIReaders {

uint32_t ReadColor(const Attributes& attributes, const char* name, uint32_t defaultColor) {
  uint8_t red = 0, green = 0, blue = 0;
  if (!Containers::GetColorAttributeComponents(attributes, name, red, green, blue))
    return defaultColor;
  // Red 0x12, green 0x34 and blue 0x56 give 0x123456.
  return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}

Graphics::CColor ToColor(uint32_t rgb) {
  return Graphics::CColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                          static_cast<uint8_t>(rgb));
}

uint32_t FromColor(const Graphics::CColor& color) {
  return static_cast<uint32_t>(color.red) << 16 | static_cast<uint32_t>(color.green) << 8 | color.blue;
}

bool ReadOpacity(const Attributes& attributes, const char* name, double& opacity) {
  const char* text = attributes.GetValue(name);
  if (!text || !*text)
    return false;
  double value = 0.0;
  if (std::strchr(text, '%')) {
    // A percent sign without a readable number counts as 100, the same full opacity that the
    // branch without a sign falls back to.
    if (Core::StrToDouble(text, value) == 0)
      value = 100.0;
    value = static_cast<float>(value) * 0.01;
  } else if (Core::StrToDouble(text, value) == 0) {
    value = 1.0;
  }
  opacity = std::clamp(static_cast<double>(static_cast<float>(value)), 0.0, 1.0);
  return true;
}

bool ReadPercentage(const char* text, float& fraction) {
  const std::size_t length = text ? std::strlen(text) : 0;
  if (length == 0 || text[length - 1] != '%')
    return false;
  double value = 0.0;
  Core::StrToDouble(text, value);
  // Unlike ReadOpacity this does not clamp: "150%" gives 1.5.
  fraction = static_cast<float>(value * 0.01);
  return true;
}

}  // namespace Vexlo::AppEngine::SkinUIReaders
