#pragma once
// The slot grid's static descriptions, built once on first use and shared
// by every instance.

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"

namespace PluginsFilters {

// The 87 input parameters.
const Vexlo::Audio::DSP::CBaseCoreDSPFilter::ParamInfoCollection& GetGridParamInfos();
// "Out": the description the meter outputs are copied from.
const Vexlo::DataModel::Objects::CParamInfo& GetGridMeterOutputInfo();
// Nine plain configurations, 1/1 to 8/8 and 1 in 2 out; default 2/2.
const Vexlo::Audio::DSP::CProcessInfo& GetGridProcessInfo();
// The DSP object's own information (not the plug-in's).
const Vexlo::Audio::DSP::CFilterProductInfo& GetGridProductInfo();

} // namespace PluginsFilters
