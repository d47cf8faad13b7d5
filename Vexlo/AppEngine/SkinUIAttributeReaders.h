#pragma once
// The readings that the user-interface elements of a skin share beyond the
// typed readers of the attribute sets: colours as 24-bit numbers, opacities
// written as fractions or percentages, and the two boolean conventions
// (on only when "true", on unless "false").

#include <cstdint>

#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/Graphics/Color.h"

namespace Vexlo::AppEngine::SkinUIReaders {

using Attributes = Containers::IConstNamedAttributes;

inline bool IsTrue(const Attributes& attributes, const char* name) {
  return Containers::AttributeEquals(attributes, name, "true");
}

inline bool IsNotFalse(const Attributes& attributes, const char* name) {
  return !Containers::AttributeEquals(attributes, name, "false");
}

// 0xRRGGBB; the default for an absent attribute or one without "#".
uint32_t ReadColor(const Attributes& attributes, const char* name, uint32_t defaultColor);
Graphics::CColor ToColor(uint32_t rgb);
uint32_t FromColor(const Graphics::CColor& color);

// "50%" is 0.5, "0.5" too; clamped to 0..1. False, with opacity
// unchanged, for an absent or empty attribute.
bool ReadOpacity(const Attributes& attributes, const char* name, double& opacity);

// A text ending in "%" as a fraction (50% is 0.5); false for any other.
bool ReadPercentage(const char* text, float& fraction);

}  // namespace Vexlo::AppEngine::SkinUIReaders
