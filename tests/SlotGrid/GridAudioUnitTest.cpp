// An Audio Unit in a slot: the grid opens it through the component registry
// and runs it like any other hosted plug-in.
#include <gtest/gtest.h>

#include <cmath>

#include "SlotGrid/GridRig.h"
#include "SlotGrid/GridSupport.h"
#include "TestAudioUnit.h"
#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"

namespace {

using namespace SlotGridTesting;
using Vexlo::Audio::AUHost::AUPluginID;
using Vexlo::Audio::AUHost::CAUPluginPropertyValue;

// The unit is loaded and set up before the rig receives it, and registration has to come before
// LoadPlugin, which finds the unit by the type, subtype and manufacturer in id.
TEST(GridSlotsTest, GainAudioUnitInSlotZeroHalvesTheInput)
{
    TestAudioUnits::RegisterStandardUnits();
    CAUPluginPropertyValue gain;
    gain.Init(kStereoInit);
    const AUPluginID id{static_cast<int32_t>(Platform::AudioUnit::kAudioUnitType_Effect),
                        static_cast<int32_t>(TestAudioUnits::kGainSubType),
                        static_cast<int32_t>(TestAudioUnits::kTestManufacturer)};
    ASSERT_TRUE(gain.LoadPlugin(id, "Gain"));
    gain.GetPlugin()->GetProcessor().SetParameterValue(0, -6.0);

    CGridRig rig;
    rig.SetProperty(0, gain);
    rig.Apply();
    ASSERT_TRUE(rig.grid->GetSlot(0).IsLoaded());
    EXPECT_EQ(rig.grid->GetLatency(), 0);
    // -6 dB is a factor of about 0.501, so a peak of 0.8 leaves as about 0.401.
    const float factor = std::pow(10.0f, -6.0f / 20.0f);
    for (int b = 0; b < 3; ++b) {
        // The sine runs on across blocks through b * 256 + i. The channels differ in sign and
        // level, so swapped or duplicated channels would fail, and the zero latency checked above
        // allows comparing equal indices.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                rig.in[ch][i] = (ch == 0 ? 0.8f : -0.4f) * std::sin(0.05f * static_cast<float>(b * 256 + i));
        rig.Process(256);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR(rig.out[ch][i], rig.in[ch][i] * factor, 1e-6f) << b << " " << ch << " " << i;
    }
}

} // namespace
