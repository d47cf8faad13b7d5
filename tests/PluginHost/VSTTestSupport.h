#pragma once
// Loading the in-tree VST 2 test plug-in, reaching its record of calls, and
// setting up and running processors the way the slot grid does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AudioDSP/TestChannels.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Audio/DSP/ProcessSetup.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"
#include "Vexlo/System/CodeModuleBundle.h"
#include "fixtures/TestPluginControl.h"

namespace VSTHostTesting {

using Vexlo::Audio::VSTHost::CVSTPluginAdapter;
using TestPlugin::TestPluginConfig;
using TestPlugin::TestPluginControl;

inline constexpr const char* kTestPlugin = VEXLO_TEST_VST_PATH;
inline constexpr const char* kShellPlugin = VEXLO_TEST_VST_SHELL_PATH;
inline constexpr const char* kNullProcessPlugin = VEXLO_TEST_VST_NULL_PROCESS_PATH;
inline constexpr const char* kNullEffectPlugin = VEXLO_TEST_VST_NULL_EFFECT_PATH;

// The functions a test plug-in module exports besides its entry point.
class TestPluginModule
{
public:
    explicit TestPluginModule(const char* path)
    {
        Vexlo::System::CBundle* bundle = Vexlo::System::LoadBundle(path);
        configure_ = reinterpret_cast<ConfigureFunction>(Vexlo::System::GetBundleFunction(bundle, "VexloTestPluginConfigure"));
        control_ = reinterpret_cast<GetControl>(Vexlo::System::GetBundleFunction(bundle, "VexloTestPluginGetControl"));
        counters_ =
            reinterpret_cast<GetCounters>(Vexlo::System::GetBundleFunction(bundle, "VexloTestPluginGetCounters"));
        faults_ = reinterpret_cast<SetFaultsFunction>(Vexlo::System::GetBundleFunction(bundle, "VexloTestPluginSetFaults"));
        Vexlo::System::ReleaseBundle(bundle);
    }

    // Applies to the instances created from now on.
    void Configure(const TestPluginConfig& config) const { configure_(&config); }
    TestPluginControl& Control(CVSTPluginAdapter& adapter) const { return *control_(adapter.GetEffect()); }
    const TestPlugin::TestPluginModuleCounters& Counters() const { return *counters_(); }
    // Every instance misbehaves so from now on; null: no more.
    void SetFaults(const TestPlugin::TestPluginFaults* faults) const { faults_(faults); }

private:
    using ConfigureFunction = void (*)(const TestPluginConfig*);
    using GetControl = TestPluginControl* (*)(Platform::VST2::AEffect*);
    using GetCounters = const TestPlugin::TestPluginModuleCounters* (*)();
    using SetFaultsFunction = void (*)(const TestPlugin::TestPluginFaults*);
    ConfigureFunction configure_ = nullptr;
    GetControl control_ = nullptr;
    GetCounters counters_ = nullptr;
    SetFaultsFunction faults_ = nullptr;
};

inline const TestPluginModule& TestModule()
{
    static const TestPluginModule module(kTestPlugin);
    return module;
}

// A test plug-in instance of that configuration; fails the test when it
// does not load.
inline std::unique_ptr<CVSTPluginAdapter> LoadTestPlugin(const TestPluginConfig& config = {})
{
    TestModule().Configure(config);
    Vexlo::Core::CCharString error;
    std::unique_ptr<CVSTPluginAdapter> adapter(Vexlo::Audio::VSTHost::LoadPlugin(kTestPlugin, 0, &error));
    EXPECT_TRUE(adapter) << error.GetString();
    return adapter;
}

// The test plug-in's faults while the object lives.
class ScopedFaults
{
public:
    explicit ScopedFaults(const TestPlugin::TestPluginFaults& faults) { TestModule().SetFaults(&faults); }
    ~ScopedFaults() { TestModule().SetFaults(nullptr); }
    ScopedFaults(const ScopedFaults&) = delete;
    ScopedFaults& operator=(const ScopedFaults&) = delete;
};

inline TestPluginControl& ControlOf(CVSTPluginAdapter& adapter)
{
    return TestModule().Control(adapter);
}

inline Vexlo::Audio::DSP::CProcessSetup MakeSetup(int maxBlockSize, int inputs = -1, int outputs = -1)
{
    Vexlo::Audio::DSP::CProcessSetup setup;
    setup.maxBlockSize = maxBlockSize;
    setup.variationSets = 2;
    setup.inputCount = inputs;
    setup.outputCount = outputs;
    return setup;
}

// A ramp 1, 2, 3, ... so that delays show as exact offsets.
inline std::vector<float> Ramp(int samples, float first = 1.0f)
{
    std::vector<float> ramp(samples);
    for (int k = 0; k < samples; ++k)
        ramp[k] = first + static_cast<float>(k);
    return ramp;
}

// One block's channels and context, with optional MIDI both ways.
struct Block
{
    Block(int inputs, int outputs, int samples) : in(inputs, samples), out(outputs, samples)
    {
        context.inputs = &in.Streams();
        context.outputs = &out.Streams();
        context.sampleCount = samples;
    }
    void WithMidi(Vexlo::Audio::MIDI::CBufferMIDITarget& input, Vexlo::Audio::MIDI::CBufferMIDITarget* output)
    {
        context.midiInput = &input.GetEvents();
        context.midiOutput = output;
    }
    AudioDSPTesting::Channels in;
    AudioDSPTesting::Channels out;
    Vexlo::Audio::DSP::CProcessContext context;
};

// Counts the notifications of one event provider while it lives.
class Listener
{
public:
    explicit Listener(Vexlo::Core::IEventProvider& provider) : provider_(provider) { provider_.AddListener(command_); }
    ~Listener() { provider_.RemoveListenerAll(&command_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    int Count() const { return count_; }

private:
    Vexlo::Core::IEventProvider& provider_;
    int count_ = 0;
    TestSupport::CFunctionCommand command_{[this] { ++count_; }};
};

// Copies into a channel buffer without reallocating it (its stream views
// point into it).
inline void SetSamples(std::vector<float>& channel, const std::vector<float>& samples)
{
    std::copy(samples.begin(), samples.begin() + std::min(samples.size(), channel.size()), channel.begin());
}

inline void SetSamples(std::vector<float>& channel, std::vector<float>::const_iterator first)
{
    std::copy(first, first + static_cast<long>(channel.size()), channel.begin());
}

} // namespace VSTHostTesting
