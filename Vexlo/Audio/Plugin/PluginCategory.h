#pragma once
// What kind of plug-in a hosted plug-in is, whatever its format. The format
// adapters translate their format's own classification into these numbers;
// everything else only compares them.

#include <cstdint>

namespace Vexlo::Audio::Plugin {

inline constexpr int32_t kPluginCategoryAnalyzer = 0;
inline constexpr int32_t kPluginCategoryDynamics = 1;
inline constexpr int32_t kPluginCategoryEffect = 2;
// 3 and 9 are never produced.
inline constexpr int32_t kPluginCategoryFilter = 4;
inline constexpr int32_t kPluginCategoryDistortion = 5;
inline constexpr int32_t kPluginCategoryDelay = 6;
inline constexpr int32_t kPluginCategoryReverb = 7;
inline constexpr int32_t kPluginCategoryModulation = 8;
inline constexpr int32_t kPluginCategoryInstrument = 10;
inline constexpr int32_t kPluginCategoryGenerator = 11;
inline constexpr int32_t kPluginCategoryMIDIProcessor = 12;
inline constexpr int32_t kPluginCategoryUnclassified = 13;
inline constexpr int32_t kPluginCategoryOther = 14;

// Instruments, generators and MIDI processors make sound without audio
// input, so whoever holds one must keep processing through silence.
inline constexpr bool GeneratesWithoutInput(int32_t category)
{
    return category == kPluginCategoryInstrument || category == kPluginCategoryGenerator ||
           category == kPluginCategoryMIDIProcessor;
}

} // namespace Vexlo::Audio::Plugin
