#pragma once
// Hosted test plug-ins for the grid tests: the in-tree VST 2 test plug-in
// and the Debian plug-ins, loaded as hosted plug-in values the grid holds.

#include <memory>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"

namespace SlotGridTesting {

using Vexlo::Audio::VSTHost::CVSTPluginPropertyValue;

inline const Vexlo::Audio::DSP::CAudioInitSettings kStereoInit{44100.0, 256, 2, 2, 0, 0};

// A value holding the test plug-in, already set up for the grid.
inline std::unique_ptr<CVSTPluginPropertyValue> TestPluginValue(int latency = 0, int params = 4)
{
    TestPlugin::TestPluginConfig config;
    config.latency = latency;
    config.params = params;
    VSTHostTesting::TestModule().Configure(config);
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    value->Init(kStereoInit);
    EXPECT_TRUE(value->LoadPlugin(VSTHostTesting::kTestPlugin, 0));
    return value;
}

inline TestPlugin::TestPluginControl& ControlOf(const CVSTPluginPropertyValue& value)
{
    return VSTHostTesting::ControlOf(static_cast<Vexlo::Audio::VSTHost::CVSTPluginAdapter&>(*value.GetPlugin()));
}

inline std::unique_ptr<CVSTPluginPropertyValue> DebianPluginValue(const char* path)
{
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    value->Init(kStereoInit);
    EXPECT_TRUE(value->LoadPlugin(path, 0)) << path;
    return value;
}

} // namespace SlotGridTesting
