#pragma once
// The names of the values of a hosted VST 2 plug-in's state record.

namespace Vexlo::Audio::VSTHost {

inline constexpr const char* kStateVersionKey = "version";
inline constexpr const char* kStateBypassedKey = "bypassed";
inline constexpr const char* kStateUniqueIDKey = "uniqueID";
inline constexpr const char* kStateChunkKey = "chunk";
inline constexpr const char* kStateProgramNumberKey = "programNumber";
inline constexpr const char* kStateProgramNameKey = "programName";
// The version this system writes; version 1 records hold a program chunk
// and no program.
inline constexpr int kStateVersion = 2;

// "p" and the parameter index: the key of one parameter of a plug-in
// without chunks.
struct CParamKey
{
    explicit CParamKey(int index);
    const char* Get() const { return text; }
    char text[16];
};

} // namespace Vexlo::Audio::VSTHost
