/*
 * Describes a peak meter's parameters: one constant input table shared by all callers, and a
 * routine that fills in the caller's description of a single output. The output routine keeps
 * nothing between calls; it works out kind and channel from the output number and takes the level
 * limits from its arguments.
 */
#include "Vexlo/Audio/DSP/PeakMeterInfo.h"

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace Vexlo::Audio::DSP::Filters {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::IConstParamInfo;

namespace {

constexpr unsigned kBooleanType = 0;
constexpr unsigned kRealType = 2;
constexpr unsigned kTwoStateType = 3;

using ParamInfos = CoreUtilities::TCollection<CParamInfo, IConstParamInfo>;

// A function cannot return a bare array, so the struct carries it out of BuildInputs.
struct CSourceInputs
{
    CParamInfo infos[kPeakMeterInputCount];
};

// Also serves the dB/s speed, since the unit is passed in; the minimum is fixed at 0.
CParamInfo Time(const char* name, const char* unit, double maximum, double defaultValue)
{
    return CParamInfo(kRealType, name, unit, "", new CParamValueToText("%.0f", false, "{value}"),
                      0.0, maximum, defaultValue);
}

CSourceInputs BuildInputs()
{
    // Position is the input index, so the entries must keep the order of EPeakMeterInput.
    return CSourceInputs{{
        Time("Attack", "ms", 1000.0, 0.0),
        Time("Hold", "ms", 500.0, 0.0),
        Time("Release", "ms", 3000.0, 400.0),
        Time("Meter Hold", "ms", 3000.0, 1500.0),
        Time("Hold Reset Speed", "dB/s", 60.0, 15.0),
        CParamInfo(kTwoStateType, "Clip Reset", "", "Resets the Clip Memory when value changes",
                   nullptr, 0.0, 1.0, 0.0),
        CParamInfo(kTwoStateType, "Max Peak Reset", "",
                   "Resets the Max Value Memory when value changes", nullptr, 0.0, 1.0, 0.0),
    }};
}

} // namespace

const Containers::IConstVector<IConstParamInfo>& GetPeakMeterInputInfos()
{
    // The language makes the first use thread-safe.
    static const ParamInfos infos(kPeakMeterInputCount, BuildInputs().infos);
    return infos;
}

// Both branches set the same properties, so nothing from an earlier use of info shows through.
// output must not be negative, as it indexes names.
void DescribePeakMeterOutput(CParamInfo& info, int32_t output, int32_t channelCount,
                             double minLevel, double maxLevel, double maxPeakLevel)
{
    static const char* const names[kPeakMeterOutputsPerChannel] = {"Peak", "Peak Hold",
                                                                   "Peak Max", "Clipped"};
    // With two channels, output 5 gives kind 5 % 4 = 1 and channel 5 / 4 + 1 = 2: "Peak Hold(2)".
    const int32_t kind = output % kPeakMeterOutputsPerChannel;
    Core::CCharString name(names[kind]);
    if (channelCount > 1) {
        char number[24];
        Core::NumberText::FormatInt(number, sizeof number, output / kPeakMeterOutputsPerChannel + 1);
        name.AppendText("(");
        name.AppendText(number);
        name.AppendText(")");
    }
    info.SetName(name.GetString());
    info.SetDescription("");
    if (kind == kPeakMeterClipped) {
        info.SetType(kBooleanType);
        info.SetUnit("");
        info.SetMinValue(0.0);
        info.SetMaxValue(1.0);
        info.SetDefaultValue(0.0);
        info.SetValueToText(new CEnumToText("No Clip;Clip", 0), true);
        return;
    }
    info.SetType(kRealType);
    info.SetUnit("dB");
    info.SetMinValue(minLevel);
    info.SetMaxValue(kind == kPeakMeterPeakMax ? maxPeakLevel : maxLevel);
    // The floor is also what LevelToDecibels returns for a level of 0, so the default matches a
    // meter at rest.
    info.SetDefaultValue(minLevel);
    info.SetValueToText(new CParamValueToText("%+.1f", false, "{value}"), true);
}

} // namespace Vexlo::Audio::DSP::Filters
