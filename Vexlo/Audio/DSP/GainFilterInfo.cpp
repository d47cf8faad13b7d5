/*
 * Describes the gain filter's single input parameter and its two response curves. The parameter is
 * made anew on each call from the caller's range and text format, while the curve descriptions are
 * built once and then shared.
 */
#include "Vexlo/Audio/DSP/GainFilterInfo.h"

#include <cmath>

#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace Vexlo::Audio::DSP::Filters {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstCurveInfo;

namespace {

constexpr unsigned kRealType = 2;

using CurveInfos = CoreUtilities::TCollection<CCurveInfo, IConstCurveInfo>;

struct CSourceCurves
{
    CCurveInfo curves[2];
};

CSourceCurves BuildCurves()
{
    // Both curves use this same frequency axis. The gain axis below works out to factors from 0.01
    // to 100, with 0 dB as 1.
    const CParamInfo frequency(kRealType, "Frequency", "Hz", "", nullptr, 20.0, 22000.0, 20.0);
    // The gain axis carries linear factors over -40 dB to +40 dB.
    const CParamInfo gain(kRealType, "Gain", "dB", "", nullptr, std::pow(10.0, -40.0 / 20.0),
                          std::pow(10.0, 40.0 / 20.0), std::pow(10.0, 0.0 / 20.0));
    const CParamInfo phase(kRealType, "Phase", "", "", nullptr, 0.0, 1.0, 0.0);
    // The order, gain before phase, must match the order in which CGain fills its curve pointers.
    return CSourceCurves{{
        CCurveInfo("Frequency Response (Gain)", "", frequency, gain, nullptr),
        CCurveInfo("Frequency Response (Phase)", "", frequency, phase, nullptr),
    }};
}

} // namespace

CParamInfo MakeGainParamInfo(double minGain, double maxGain, const char* valueFormat)
{
    return CParamInfo(kRealType, "Gain", "dB", "",
                      new CParamValueToText(valueFormat, false, "{value}"), minGain, maxGain, 0.0);
}

const Containers::IConstVector<IConstCurveInfo>& GetGainResponseCurveInfos()
{
    // The language makes the first use thread-safe.
    static const CurveInfos infos(2, BuildCurves().curves);
    // The collection is static, so the reference stays valid after the call.
    return infos;
}

} // namespace Vexlo::Audio::DSP::Filters
