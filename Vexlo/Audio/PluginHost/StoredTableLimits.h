#pragma once

namespace Vexlo::Audio::PluginHost {

// The most rows or connections a stored table may name. A damaged or
// hostile state must not make the loader allocate without bound; the grid
// uses 40 mapping rows and 64 * 18 routing connections at most.
inline constexpr int kMaxStoredTableCount = 4096;

}  // namespace Vexlo::Audio::PluginHost
