#pragma once

#include <cstdint>

#include "Vexlo/Core/Align.h"

namespace Vexlo::Graphics {

// How formatted text sits in its box; built by the text drawers. The
// alignments hold Core::Align values, kept as plain integers because skins
// may store others (which centre).
class CTextFormat {
public:
  static constexpr uint8_t kSingleLine = 1;
  static constexpr uint8_t kWordBreak = 2;

  CTextFormat() = default;
  CTextFormat(uint8_t flags, int32_t vAlign, int32_t hAlign)
      : flags(flags), vAlign(vAlign), hAlign(hAlign) {}

  bool IsSingleLine() const { return (flags & kSingleLine) != 0; }

  uint8_t flags = kSingleLine;
  int32_t vAlign = Core::Align::kTop;
  int32_t hAlign = Core::Align::kLeft;
};

}  // namespace Vexlo::Graphics
