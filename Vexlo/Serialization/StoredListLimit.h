#pragma once
// How many elements a list read from a stored document may have unless the
// list sets its own limit. A count is read before the elements it announces:
// a damaged or hostile document must not size memory by it alone.

#include <cstdint>

namespace Vexlo::Serialization {

inline constexpr int32_t kMaxStoredListCount = 65536;

}  // namespace Vexlo::Serialization
