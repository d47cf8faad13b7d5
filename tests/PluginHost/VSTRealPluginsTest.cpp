// Real VST 2 plug-ins from Debian packages (dpf-plugins-vst,
// dragonfly-reverb-vst, lsp-plugins-vst). Each test skips with a message
// when its plug-in is not installed, and runs with a scratch HOME so that
// plug-ins keep their settings out of the user's.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "TestSupport/RealPlugins.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

using namespace VSTHostTesting;
using namespace Vexlo::Audio;
using Vexlo::Audio::VSTHost::LoadPlugin;
using Vexlo::Serialization::CMemDataObject;

namespace {

constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kKars = "/usr/lib/vst/Kars-vst.so";
constexpr const char* kThreeBandEQ = "/usr/lib/vst/3BandEQ-vst.so";
constexpr const char* kDragonflyRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
constexpr const char* kLimiter = "/usr/lib/vst/lsp-plugins/limiter-stereo.so";

constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;

// The LSP stubs load their shared core library themselves and unload it
// again with their last instance, leaving what its initialisers allocated
// behind with no module to name in a suppression. Held loaded, as a host
// that never unloads modules does, those allocations stay reachable.
void KeepLSPCoreLoaded()
{
    static const bool loaded = [] {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/vst/lsp-plugins", ignored))
            if (entry.path().filename().string().rfind("lsp-plugins-vst2-", 0) == 0)
                Vexlo::System::LoadBundle(entry.path().c_str());
        return true;
    }();
    (void)loaded;
}

class VSTRealPluginsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeepLSPCoreLoaded();
        environment_.Set("HOME", home_.Path().c_str());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment_.Set(name, nullptr);
    }

    // The loaded plug-in, set up for kBlock samples at kSampleRate; null
    // (the test then skips) when it is not installed.
    std::unique_ptr<CVSTPluginAdapter> Load(const char* path)
    {
        if (!std::filesystem::exists(path))
            return nullptr;
        Vexlo::Core::CCharString error;
        std::unique_ptr<CVSTPluginAdapter> adapter(LoadPlugin(path, 0, &error));
        EXPECT_TRUE(adapter) << error.GetString();
        if (adapter)
            adapter->GetProcessor().Setup(MakeSetup(kBlock), kSampleRate);
        return adapter;
    }

    TempFolder home_;
    ScopedEnvironment environment_;
};

#define LOAD_OR_SKIP(variable, path)                                                                                  \
    auto variable = Load(path);                                                                                        \
    if (!variable) {                                                                                                   \
        if (!std::filesystem::exists(path))                                                                            \
            VEXLO_SKIP_MISSING_PLUGIN(path << " is not installed (scripts/bootstrap installs it)");                   \
        return;                                                                                                        \
    }

// The mean square of what a processor makes of blocks of a 440 Hz sine
// (silence for a processor without inputs), over the last half of them.
double OutputPower(Plugin::IAudioProcessor& processor, int blocks, MIDI::CBufferMIDITarget* firstBlockMidi = nullptr)
{
    const auto& configuration = processor.GetIOConfiguration();
    const int inputs = configuration.GetInputs().GetCount();
    const int outputs = configuration.GetOutputs().GetCount();
    double power = 0.0;
    long long t = 0;
    for (int b = 0; b < blocks; ++b) {
        Block block(inputs, outputs, kBlock);
        for (int k = 0; k < kBlock; ++k, ++t)
            for (int c = 0; c < inputs; ++c)
                block.in[c][k] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * t / kSampleRate));
        if (b == 0 && firstBlockMidi)
            block.context.midiInput = &firstBlockMidi->GetEvents();
        processor.Process(block.context);
        if (b < blocks / 2)
            continue;
        for (int c = 0; c < outputs; ++c)
            for (float x : block.out[c]) {
                EXPECT_TRUE(std::isfinite(x));
                power += static_cast<double>(x) * x;
            }
    }
    return power / (static_cast<double>(blocks / 2) * kBlock * std::max(outputs, 1));
}

void ProcessSilence(Plugin::IAudioProcessor& processor)
{
    Block block(2, 2, kBlock);
    processor.Process(block.context);
}

std::vector<unsigned char> ChunkOf(const CMemDataObject& state)
{
    void* data = nullptr;
    size_t size = 0;
    if (!state.ReadData("chunk", data, size))
        return {};
    std::vector<unsigned char> bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    delete[] static_cast<unsigned char*>(data);
    return bytes;
}

CMemDataObject StateOf(CVSTPluginAdapter& adapter)
{
    CMemDataObject state;
    EXPECT_TRUE(adapter.Serialize(state));
    return state;
}

TEST_F(VSTRealPluginsTest, FreeverbIsAMonoEffectThatPassesSound)
{
    LOAD_OR_SKIP(reverb, kFreeverb);
    EXPECT_STRNE(reverb->GetProductInfo().GetName(), "");
    EXPECT_EQ(reverb->GetProductInfo().GetCategory(), Plugin::kPluginCategoryEffect);
    const auto& main = reverb->GetProcessor().GetProcessInfo();
    EXPECT_EQ(main.GetInputs().GetCount(), 1);
    EXPECT_EQ(main.GetOutputs().GetCount(), 1);
    EXPECT_GT(reverb->GetProcessor().GetParameters().GetCount(), 0);
    EXPECT_GT(OutputPower(reverb->GetProcessor(), 40), 1e-4);
}

TEST_F(VSTRealPluginsTest, ThreeBandEQPassesASine)
{
    LOAD_OR_SKIP(eq, kThreeBandEQ);
    EXPECT_EQ(eq->GetProcessor().GetProcessInfo().GetInputs().GetCount(), 2);
    // Unity gain at its defaults: about the sine's own power.
    EXPECT_NEAR(OutputPower(eq->GetProcessor(), 20), 0.125, 0.03);
}

TEST_F(VSTRealPluginsTest, KarsIsASynthThatSoundsANote)
{
    LOAD_OR_SKIP(synth, kKars);
    EXPECT_EQ(synth->GetProductInfo().GetCategory(), Plugin::kPluginCategoryInstrument);
    const auto& main = synth->GetProcessor().GetProcessInfo();
    EXPECT_EQ(main.GetInputs().GetCount(), 0);
    EXPECT_EQ(main.GetOutputs().GetCount(), 1);
    EXPECT_EQ(OutputPower(synth->GetProcessor(), 4), 0.0);
    MIDI::CBufferMIDITarget note(1);
    MIDI::CMIDIEvent on;
    on.GetData()[0] = 0x90;
    on.GetData()[1] = 60;
    on.GetData()[2] = 127;
    note.AddEvent(on);
    EXPECT_GT(OutputPower(synth->GetProcessor(), 20, &note), 1e-6);
}

// Moves every parameter of one instance, saves it, and restores the record
// into a fresh instance, whose own chunk then matches the saved one.
void ExpectChunkRestoredInAFreshInstance(CVSTPluginAdapter& original, CVSTPluginAdapter& fresh)
{
    ProcessSilence(original.GetProcessor());
    auto& params = original.GetProcessor().GetParameters();
    for (int i = 0; i < params.GetCount(); ++i)
        params.GetItem(i).SetValue(params.GetItem(i).GetValue() > 0.5 ? 0.25 : 0.75);
    ProcessSilence(original.GetProcessor());
    const CMemDataObject saved = StateOf(original);
    const std::vector<unsigned char> chunk = ChunkOf(saved);
    ASSERT_FALSE(chunk.empty());
    EXPECT_FALSE(saved.HasValue("p0"));

    EXPECT_NE(ChunkOf(StateOf(fresh)), chunk);
    EXPECT_TRUE(fresh.DeSerialize(saved));
    EXPECT_EQ(ChunkOf(StateOf(fresh)), chunk);
    // A continuous parameter shows the restored value.
    EXPECT_NEAR(fresh.GetProcessor().GetParameters().GetItem(1).GetValue(), params.GetItem(1).GetValue(), 1e-4);
}

TEST_F(VSTRealPluginsTest, DragonflyRoomRestoresItsChunkInAFreshInstance)
{
    LOAD_OR_SKIP(room, kDragonflyRoom);
    EXPECT_EQ(room->GetProductInfo().GetCategory(), Plugin::kPluginCategoryEffect);
    EXPECT_EQ(room->GetProcessor().GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(room->GetProcessor().GetProcessInfo().GetOutputs().GetCount(), 2);
    LOAD_OR_SKIP(fresh, kDragonflyRoom);
    ExpectChunkRestoredInAFreshInstance(*room, *fresh);
    EXPECT_GT(OutputPower(fresh->GetProcessor(), 20), 1e-5);
}

TEST_F(VSTRealPluginsTest, LimiterRestoresItsChunkInAFreshInstance)
{
    LOAD_OR_SKIP(limiter, kLimiter);
    EXPECT_EQ(limiter->GetProductInfo().GetCategory(), Plugin::kPluginCategoryDynamics);
    LOAD_OR_SKIP(fresh, kLimiter);
    // It reports parameter changes while it reads its chunk.
    Listener automated(fresh->GetProcessor().GetParameters().GetItem(1).GetValueChangedEvent());
    ExpectChunkRestoredInAFreshInstance(*limiter, *fresh);
    EXPECT_GT(automated.Count(), 0);
}

TEST_F(VSTRealPluginsTest, BypassedLimiterDelaysTheInputByItsLatency)
{
    LOAD_OR_SKIP(limiter, kLimiter);
    auto& processor = limiter->GetProcessor();
    // Its look-ahead of 5 ms shows once it processes; the next set-up sizes
    // the bypass delay line for it.
    processor.Setup(MakeSetup(kBlock), 44100.0);
    ProcessSilence(processor);
    const int latency = processor.GetLatency();
    ASSERT_EQ(latency, 220);
    processor.Setup(MakeSetup(kBlock), 44100.0);
    processor.SetBypass(true);
    const int blocks = 3;
    const std::vector<float> signal = Ramp(blocks * kBlock);
    std::vector<float> heard[2];
    for (int b = 0; b < blocks; ++b) {
        Block block(2, 2, kBlock);
        for (int c = 0; c < 2; ++c)
            SetSamples(block.in[c], signal.begin() + b * kBlock);
        processor.Process(block.context);
        for (int c = 0; c < 2; ++c)
            heard[c].insert(heard[c].end(), block.out[c].begin(), block.out[c].end());
    }
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < blocks * kBlock; ++k)
            ASSERT_EQ(heard[c][k], k < latency ? 0.0f : signal[k - latency]) << c << ":" << k;
}

} // namespace
