#pragma once
// The names of the values of a hosted Audio Unit's state record.

namespace Vexlo::Audio::AUHost {

inline constexpr const char* kAUStateVersionKey = "version";
inline constexpr const char* kAUStateBypassedKey = "bypassed";
inline constexpr const char* kAUStateTypeKey = "auId.type";
inline constexpr const char* kAUStateSubTypeKey = "auId.subType";
inline constexpr const char* kAUStateManufacturerKey = "auId.manufacturer";
// The unit's class information, opaque bytes as the unit gave them (a
// record written on another system holds its own encoding, kept as is).
inline constexpr const char* kAUStateChunkKey = "chunk";
inline constexpr int kAUStateVersion = 1;

} // namespace Vexlo::Audio::AUHost
