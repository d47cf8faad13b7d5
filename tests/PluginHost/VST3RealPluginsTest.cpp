// Real VST 3 plug-ins from a Debian package (zam-plugins, in
// /usr/lib/vst3). Each test skips with a message when its module is not
// installed, and runs with a scratch HOME so that plug-ins keep their
// settings out of the user's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "TestSupport/RealPlugins.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"
#include "VST3TestSupport.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

using namespace VST3HostTesting;
using namespace VSTHostTesting;
using namespace Vexlo::Audio;
using Vexlo::Serialization::CMemDataObject;

namespace {

constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
constexpr const char* kModuleFolder = "/usr/lib/vst3";
constexpr double kSampleRate = 48000.0;
// Used both as the stated maximum and as the length of each block, so no block exceeds what was
// promised.
constexpr int kBlock = 512;

class VST3RealPluginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        environment_.Set("HOME", home_.Path().c_str());
        // With these unset, the XDG base directories fall back to their defaults below HOME, so
        // redirecting HOME is enough to catch them.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment_.Set(name, nullptr);
    }

    // Loads the first class that the module lists and sets it up for kBlock samples at
    // kSampleRate. A failure is recorded with the host's message and null is returned, so callers
    // must assert on the result before using it.
    std::unique_ptr<CVST3PluginAdapter> Create(const char* path)
    {
        Vexlo::Core::CCharString error;
        const auto classes = VST3Host::ListPluginsInModule(path, &error);
        EXPECT_FALSE(classes.empty()) << error.GetString();
        if (classes.empty())
            return nullptr;
        std::unique_ptr<CVST3PluginAdapter> adapter(VST3Host::CreatePlugin(path, classes[0].classID, &error));
        EXPECT_TRUE(adapter) << error.GetString();
        if (adapter)
            adapter->GetProcessor().Setup(MakeSetup(kBlock), kSampleRate);
        return adapter;
    }

    // Declared before the environment so that it is destroyed after it: HOME never refers to a
    // folder that this fixture has already dropped while the environment object is alive.
    TempFolder home_;
    ScopedEnvironment environment_;
};

// The mean square of the output for blocks of a 440 Hz sine, over the last
// half of them.
double OutputPower(Plugin::IAudioProcessor& processor, int blocks)
{
    // The block follows the plug-in's current layout, so neither side has missing or extra
    // channels.
    const auto& configuration = processor.GetIOConfiguration();
    const int inputs = configuration.GetInputs().GetCount();
    const int outputs = configuration.GetOutputs().GetCount();
    double power = 0.0;
    // Runs on across the blocks; restarting it for each block would break the sine's phase and put
    // a click at each border.
    long long t = 0;
    int counted = 0;
    for (int b = 0; b < blocks; ++b) {
        Block block(inputs, outputs, kBlock);
        for (int k = 0; k < kBlock; ++k, ++t)
            for (int c = 0; c < inputs; ++c)
                block.in[c][k] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * t / kSampleRate));
        processor.Process(block.context);
        if (b < blocks / 2)
            continue;
        for (int c = 0; c < outputs; ++c)
            for (float x : block.out[c]) {
                EXPECT_TRUE(std::isfinite(x));
                power += double(x) * x;
                ++counted;
            }
    }
    return counted ? power / counted : 0.0;
}

// Expands to an if without braces or else, so the caller supplies the semicolon and must not
// follow it with an else. It belongs at the start of a test, before the path is touched.
#define SKIP_UNLESS_INSTALLED(path)                                                                                    \
    if (!std::filesystem::exists(path))                                                                                \
    VEXLO_SKIP_MISSING_PLUGIN(path << " is not installed (scripts/bootstrap installs zam-plugins)")

TEST_F(VST3RealPluginsTest, EveryInstalledModuleListsItsAudioClasses)
{
    SKIP_UNLESS_INSTALLED(kModuleFolder);
    int modules = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kModuleFolder)) {
        if (entry.path().extension() != ".vst3")
            continue;
        Vexlo::Core::CCharString error;
        const auto classes = VST3Host::ListPluginsInModule(entry.path().c_str(), &error);
        EXPECT_FALSE(classes.empty()) << entry.path() << ": " << error.GetString();
        ++modules;
    }
    // An empty folder would run no expectation in the loop and pass unnoticed.
    EXPECT_GT(modules, 0);
}

TEST_F(VST3RealPluginsTest, ZamCompProcessesASine)
{
    SKIP_UNLESS_INSTALLED(kZamComp);
    auto adapter = Create(kZamComp);
    ASSERT_TRUE(adapter);
    EXPECT_STRNE(adapter->GetProductInfo().GetName(), "");
    EXPECT_GT(adapter->GetProcessor().GetParameters().GetCount(), 0);
    // The input sine of amplitude 0.5 has a mean square of 0.125. The bound is about 31 dB below
    // that, so a compressor's gain reduction passes but silence does not.
    EXPECT_GT(OutputPower(adapter->GetProcessor(), 20), 1e-4);
}

TEST_F(VST3RealPluginsTest, ZamCompStateRoundTrips)
{
    SKIP_UNLESS_INSTALLED(kZamComp);
    auto adapter = Create(kZamComp);
    ASSERT_TRUE(adapter);
    // The first real parameter the user can edit (DPF modules put read-only
    // buffer size and sample rate first).
    auto& params = adapter->GetVST3Processor().GetParamsAdapter();
    int index = 0;
    constexpr int32_t kEditable = Platform::VST3::ParameterInfo::kCanAutomate;
    constexpr int32_t kNotEditable = Platform::VST3::ParameterInfo::kIsReadOnly |
                                     Platform::VST3::ParameterInfo::kIsProgramChange;
    // Stops at the first parameter that can be automated, is neither read-only nor a program
    // change, and has a step count of 0. That last condition means a continuous value, so the
    // target below is not rounded to a step.
    while (index < params.GetCount() &&
           (!(params.GetParam(index).GetParameterInfo().flags & kEditable) ||
            (params.GetParam(index).GetParameterInfo().flags & kNotEditable) ||
            params.GetParam(index).GetParameterInfo().stepCount != 0))
        ++index;
    ASSERT_LT(index, params.GetCount());
    auto& param = params.GetParam(index);
    // Three quarters of the way through the range: from -60 to 0 this would be -15.
    const double target = param.GetInfo().GetMinValue() +
                          0.75 * (param.GetInfo().GetMaxValue() - param.GetInfo().GetMinValue());
    param.SetValue(target);
    // The edit reaches the plug-in's processor, whose state is saved.
    OutputPower(adapter->GetProcessor(), 2);
    CMemDataObject record;
    EXPECT_TRUE(adapter->Serialize(record));
    int32_t version = 0;
    EXPECT_TRUE(record.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    // Starts with the opposite of the expected value, so a read that leaves it untouched is
    // noticed.
    bool bypassed = true;
    EXPECT_TRUE(record.ReadBool("bypassed", bypassed));
    EXPECT_FALSE(bypassed);
    EXPECT_TRUE(record.HasValue("chunk"));

    // A fresh instance, so the value compared below can come only from the record or from the
    // plug-in's defaults.
    auto restored = Create(kZamComp);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->DeSerialize(record));
    // The tolerance grows with the value and never falls below 1e-6; for a value of 100 it is
    // about 1e-4. This allows for the rounding of normalized values.
    EXPECT_NEAR(restored->GetProcessor().GetParameters().GetItem(index).GetValue(), param.GetValue(),
                1e-6 * (1.0 + std::fabs(param.GetValue())));
    // The restored plug-in must also still pass audio, not just show the right value.
    EXPECT_GT(OutputPower(restored->GetProcessor(), 10), 1e-4);
}

} // namespace
