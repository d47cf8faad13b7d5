/*
 * Gives grid tests a plug-in whose output can be predicted sample by sample. Process logs incoming
 * MIDI, sends what the test queued, then either sums the inputs or replays them from a per-channel
 * history. The test changes the public fields between blocks and the next Process call reads them
 * afresh. CFakePluginValue hands the shared plug-in to the grid through GetMember.
 */
#include "SlotGrid/FakePlugin.h"

#include <cstring>

#include "Vexlo/Audio/MIDI/IMIDITarget.h"

namespace SlotGridTesting {

CFakePlugin::CFakePlugin(int channels, int latency, int outputs)
    : latency(latency), processInfo_(channels, outputs < 0 ? channels : outputs)
{
    received.reserve(1024);
    toSend.reserve(64);
}

void CFakePlugin::Process(const DSP::CProcessContext& context)
{
    const int n = context.sampleCount;
    if (context.midiInput != nullptr)
        for (int e = 0; e < context.midiInput->GetCount(); ++e) {
            const auto& event = context.midiInput->GetItem(e);
            // The block number is the current one, since blocks is raised only at the end of
            // Process.
            received.push_back({blocks, event.GetTime(), event.GetData()[1]});
        }
    if (context.midiOutput != nullptr)
        for (const CFakeEvent& send : toSend) {
            Vexlo::Audio::MIDI::CMIDIEvent event;
            event.SetLength(3);
            event.GetData()[0] = send.status;
            event.GetData()[1] = send.data1;
            event.GetData()[2] = 100;
            event.SetTime(send.time);
            context.midiOutput->AddEvent(event);
        }
    // Cleared even when the context has no MIDI output, so events queued for such a block are
    // dropped.
    toSend.clear();
    // This path bypasses history_, so neither latency nor gain affects the sum.
    if (sumsInputs && context.inputs != nullptr && context.outputs != nullptr && context.outputs->GetCount() > 0) {
        float* out = context.outputs->GetItem(0).BeginWrite();
        for (int i = 0; i < n; ++i) {
            float sum = 0.0f;
            for (int ch = 0; ch < context.inputs->GetCount(); ++ch)
                sum += context.inputs->GetItem(ch).GetData()[i];
            out[i] = sum;
        }
    } else if (context.inputs != nullptr && context.outputs != nullptr) {
        const int channels = std::min(context.inputs->GetCount(), context.outputs->GetCount());
        history_.resize(channels);
        // All inputs are read before any output is written: they may share
        // memory.
        for (int ch = 0; ch < channels; ++ch) {
            const float* in = context.inputs->GetItem(copiesFirstChannel ? 0 : ch).GetData();
            for (int i = 0; i < n; ++i)
                history_[ch].push_back(in != nullptr ? in[i] : 0.0f);
        }
        for (int ch = 0; ch < channels; ++ch) {
            const std::vector<float>& line = history_[ch];
            float* out = context.outputs->GetItem(ch).BeginWrite();
            // The history keeps whole past input, so latency may change between blocks. With n =
            // 256 and latency 64, the first block starts at -64 and gives 64 zeros before line[0];
            // the second starts at 192.
            const int start = static_cast<int>(line.size()) - n - latency;
            for (int i = 0; i < n; ++i)
                out[i] = start + i >= 0 ? gain * line[start + i] : 0.0f;
        }
    }
    ++blocks;
}

void* CFakePluginValue::GetMember(const char* key)
{
    if (key == nullptr)
        return nullptr;
    if (std::strcmp(key, kClassId) == 0)
        return this;
    // The cast comes before the conversion to void*, because CFakePlugin has two bases and the
    // caller must get the address of its IAudioPlugin part.
    if (std::strcmp(key, Vexlo::Audio::PluginHost::PropertyValueIds::kAudioPlugin) == 0)
        return static_cast<Plugin::IAudioPlugin*>(plugin_.get());
    return nullptr;
}

} // namespace SlotGridTesting
