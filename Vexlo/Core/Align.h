#pragma once

#include <cstdint>

namespace Vexlo::Core::Align {

// Alignment of a thing inside a box; stored and exchanged as 32-bit values.
enum EHAlign : int32_t { kLeft = 0, kHCenter = 1, kRight = 2 };
enum EVAlign : int32_t { kTop = 0, kVCenter = 1, kBottom = 2 };

}  // namespace Vexlo::Core::Align
