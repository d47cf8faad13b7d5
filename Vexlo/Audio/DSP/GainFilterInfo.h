#pragma once
// What a gain filter shows of itself: its one input parameter and the two
// response curves it publishes for displays.

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace Vexlo::Audio::DSP::Filters {

// The "Gain" parameter in dB, default 0 dB, its value text in valueFormat.
DataModel::Objects::CParamInfo MakeGainParamInfo(double minGain, double maxGain,
                                                 const char* valueFormat);

// Gain, then phase, against frequency; shared by every gain filter, built on
// first use and kept until the process exits.
const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetGainResponseCurveInfos();

} // namespace Vexlo::Audio::DSP::Filters
