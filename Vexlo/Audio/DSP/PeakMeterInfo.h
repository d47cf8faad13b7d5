#pragma once
// What a peak meter shows of itself: its ballistics and reset inputs, and
// four outputs per channel for level displays.

#include <cstdint>

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::Audio::DSP::Filters {

// Input indices, in the order of the input descriptions.
enum EPeakMeterInput : int32_t {
    kPeakMeterAttack,
    kPeakMeterHold,
    kPeakMeterRelease,
    kPeakMeterMeterHold,
    kPeakMeterHoldResetSpeed,
    kPeakMeterClipReset,
    kPeakMeterMaxPeakReset,
    kPeakMeterInputCount
};

// Output i x 4 + kind belongs to channel i.
enum EPeakMeterOutput : int32_t {
    kPeakMeterPeak,
    kPeakMeterPeakHold,
    kPeakMeterPeakMax,
    kPeakMeterClipped,
    kPeakMeterOutputsPerChannel
};

// Shared by every meter, built on first use and kept until the process exits.
const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPeakMeterInputInfos();

// Describes output number output of a meter of channelCount channels; with
// more than one channel the name carries the channel number, "Peak(2)".
void DescribePeakMeterOutput(DataModel::Objects::CParamInfo& info, int32_t output,
                             int32_t channelCount, double minLevel, double maxLevel,
                             double maxPeakLevel);

} // namespace Vexlo::Audio::DSP::Filters
