/*
 * Builds the grid's parameter, meter, channel configuration and product descriptions as
 * function-local statics, so each is made on its first request and every later call gets the same
 * object. The parameter list is filled by one pass that sizes the collection and then writes each
 * entry at its index in GridParams. Small helpers supply the type code, value range and text
 * conversion, so entries of one kind differ only in their names and numbers.
 */
#include "PluginsFilters/GridDescriptions.h"

#include <string>

#include "PluginsFilters/Braidmont.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace PluginsFilters {

namespace {

using Vexlo::DataModel::Objects::CEnumToText;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::DataModel::Objects::CParamValueToText;

constexpr uint32_t kBoolean = 0;
constexpr uint32_t kInteger = 1;
constexpr uint32_t kReal = 2;

CParamInfo Real(const char* name, const char* unit, double minimum, double maximum, double value, const char* format)
{
    return CParamInfo(kReal, name, unit, "", new CParamValueToText(format, false, "{value}"), minimum, maximum,
                      value);
}

CParamInfo Boolean(const char* name, const char* texts, double value = 0.0)
{
    return CParamInfo(kBoolean, name, "", "", new CEnumToText(texts, 0), 0.0, 1.0, value);
}

std::string Numbered(const char* format, int number)
{
    // Ample for the names made here: the longest, such as "Flip Phase 8", take 12 characters and
    // the terminator.
    char text[32];
    Vexlo::Core::NumberText::Format(text, sizeof text, format, number);
    return text;
}

void Describe(Vexlo::Audio::DSP::CBaseCoreDSPFilter::ParamInfoCollection& infos)
{
    namespace P = GridParams;
    auto& vector = infos.GetVector();
    // Sizing comes first because the entries below are written by index, not appended.
    vector.SetSize(P::kCount);
    vector[P::kColumns].SetFrom(CParamInfo(kInteger, "Columns", "", "", nullptr, 1.0, 8.0, 3.0));
    vector[P::kRows].SetFrom(CParamInfo(kInteger, "Rows", "", "", nullptr, 1.0, 8.0, 2.0));
    vector[P::kMix].SetFrom(Real("Mix", "%", 0.0, 100.0, 100.0, "%.0f"));
    vector[P::kInGain].SetFrom(Real("In Gain", "dB", -40.0, 40.0, 0.0, "%+.2f"));
    vector[P::kOutGain].SetFrom(Real("Out Gain", "dB", -40.0, 40.0, 0.0, "%+.2f"));
    vector[P::kLevelMeters].SetFrom(Boolean("Level Meters", "Off;On", 1.0));
    vector[P::kSumming].SetFrom(Boolean("Summing", "Average;Sum"));
    // Rows count from 0 in the index and from 1 in the name: r = 0 fills kPower + 0 with "Power
    // 1". The temporary string behind c_str() lives until the whole statement ends, so the name
    // stays valid throughout SetFrom.
    for (int r = 0; r < kGridRows; ++r) {
        vector[P::kPower + r].SetFrom(Boolean(Numbered("Power %d", r + 1).c_str(), "Off;On"));
        vector[P::kPreGain + r].SetFrom(
            Real(Numbered("Pre Gain %d", r + 1).c_str(), "dB", -40.0, 40.0, 0.0, "%+.2f"));
        vector[P::kPostGain + r].SetFrom(
            Real(Numbered("Post Gain %d", r + 1).c_str(), "dB", -40.0, 40.0, 0.0, "%+.2f"));
        vector[P::kFlipPhase + r].SetFrom(Boolean(Numbered("Flip Phase %d", r + 1).c_str(), "Off;On"));
        vector[P::kSolo + r].SetFrom(Boolean(Numbered("Solo %d", r + 1).c_str(), "Off;On"));
    }
    // Two digits keep the names equally long: c = 0 gives "Control 01".
    for (int c = 0; c < P::kControlCount; ++c)
        vector[P::kControl + c].SetFrom(
            Real(Numbered("Control %02d", c + 1).c_str(), "%", 0.0, 100.0, 0.0, "%.1f"));
}

} // namespace

const Vexlo::Audio::DSP::CBaseCoreDSPFilter::ParamInfoCollection& GetGridParamInfos()
{
    static Vexlo::Audio::DSP::CBaseCoreDSPFilter::ParamInfoCollection infos;
    // Thread-safe static initialisation describes them exactly once.
    [[maybe_unused]] static const bool described = (Describe(infos), true);
    return infos;
}

const CParamInfo& GetGridMeterOutputInfo()
{
    // The default equals the minimum, so a meter copied from this starts at the bottom of its
    // scale.
    static const CParamInfo info = Real("Out", "dB", -60.0, 0.0, -60.0, "%+.2f");
    return info;
}

const Vexlo::Audio::DSP::CProcessInfo& GetGridProcessInfo()
{
    static const Vexlo::Audio::DSP::CProcessInfo info = [] {
        Vexlo::Audio::DSP::CIOConfiguration configurations[9];
        for (int i = 0; i < 8; ++i)
            configurations[i] = Vexlo::Audio::DSP::CIOConfiguration(i + 1, i + 1, nullptr);
        configurations[8] = Vexlo::Audio::DSP::CIOConfiguration(1, 2, nullptr);
        // The last argument is the index of the default: entry 1 is i = 1 above, 2 in and 2 out.
        // Reordering the entries would change the default.
        return Vexlo::Audio::DSP::CProcessInfo(9, configurations, 1);
    }();
    return info;
}

const Vexlo::Audio::DSP::CFilterProductInfo& GetGridProductInfo()
{
    static const Vexlo::Audio::DSP::CFilterProductInfo info("Tolvane Audio", "Tolvane's Braidmont", "1.7",
                                                            "Copyright Tolvane Audio. All rights reserved.", "", 13,
                                                            "");
    return info;
}

} // namespace PluginsFilters
