// The block path: silence, MIDI both ways, transport, long blocks, latency
// reports and the audio thread's heap.

#include <chrono>
#include <cmath>
#include <thread>

#include "TestSupport/AllocationCounter.h"
#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

using namespace std::chrono_literals;

TEST_F(VSTPluginTest, SilenceIsAtMostOneTenBillionth) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  CTestEditionFilter& filter = *LastFilter();
  CHostBuffers buffers(effect, 64);
  // The largest float that is not above 1e-10.
  buffers.in[1][63] = std::nextafter(1e-10f, 0.0f);
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.silentBlocks.load(), 1);
  buffers.in[1][63] = 2e-10f;
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.silentBlocks.load(), 1);
  // The magnitude counts: a negative sample beyond the limit is signal too, and the count must
  // stay at 1.
  buffers.in[1][63] = -2e-10f;
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.silentBlocks.load(), 1);
}

// A host negotiated one input of two: whatever it leaves in the other pin
// is not the block's signal.
TEST_F(VSTPluginTest, AnInputTheHostDidNotNegotiateIsNotRead) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  VST2::VstSpeakerArrangement in{};
  VST2::VstSpeakerArrangement out{};
  in.numChannels = 1;
  out.numChannels = 2;
  in.type = VST2::kSpeakerArrMono;
  out.type = VST2::kSpeakerArrStereo;
  // The input arrangement travels in the value argument and the output arrangement in the pointer
  // argument.
  Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out);
  CTestEditionFilter& filter = *LastFilter();
  CHostBuffers buffers(effect, 64);
  // The whole second pin is loud, yet the block must count as silent, because only pin 0 was
  // negotiated.
  for (float& sample : buffers.in[1]) sample = 0.5f;
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.silentBlocks.load(), 1);
  // Signal in the negotiated pin ends the silence, so the count stays at 1.
  buffers.in[0][10] = 0.5f;
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.silentBlocks.load(), 1);
}

// Without inputs there is nothing that could be silent. The block must go to normal processing, or
// a generator would stop sounding.
TEST_F(VSTPluginTest, GeneratorIsNeverSilentInput) {
  EditionConfig().layout.inputs = 0;
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  CHostBuffers buffers(effect, 64);
  buffers.Process(effect, 64);
  EXPECT_EQ(LastFilter()->silentBlocks.load(), 0);
  EXPECT_EQ(LastFilter()->blocks.load(), 1);
}

TEST_F(VSTPluginTest, ConfigurationWithoutOutputsPassesInputsThrough) {
  EditionConfig().layout.inputs = 1;
  EditionConfig().layout.outputs = 0;
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  // The host still sees one output although the configuration has none, and the input is copied to
  // it.
  ASSERT_EQ(effect->numOutputs, 1);
  CHostBuffers buffers(effect, 16);
  buffers.in[0][5] = 0.5f;
  buffers.Process(effect, 16);
  EXPECT_FLOAT_EQ(buffers.out[0][5], 0.5f);
}

TEST_F(VSTPluginTest, AtMost2048EventsQueueForABlock) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  CHostEvents events(3000);
  for (auto& record : events.records) {
    record.midiData[0] = static_cast<char>(0x90);
    record.midiData[1] = 60;
    record.deltaFrames = 3;
  }
  // Even without this SysEx record 2999 MIDI records remain, so it is the limit and not a lack of
  // events that gives 2048.
  events.records[1].type = VST2::kVstSysExType;
  Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
  CHostBuffers buffers(effect, 64);
  // The filter stores its MIDI count in DoProcess, so the input has to sound. It stays loud for
  // the second block, whose count of 0 is therefore freshly written and not left over.
  buffers.in[0][0] = 0.5f;
  buffers.Process(effect, 64);
  EXPECT_EQ(LastFilter()->lastMIDICount.load(), 2048);
  buffers.Process(effect, 64);
  // Events reach exactly one block.
  EXPECT_EQ(LastFilter()->lastMIDICount.load(), 0);
}

TEST_F(VSTPluginTest, EmittedEventsReachTheHostAsMidiRecords) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  // The time is cut to whole frames, not rounded: 17.9 must arrive as 17, where rounding would
  // give 18.
  LastFilter()->emitTime.store(17.9);
  CHostBuffers buffers(effect, 64);
  buffers.in[0][0] = 0.5f;
  host.ClearCalls();
  buffers.Process(effect, 64);
  const auto events = host.Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, VST2::kVstMidiType);
  EXPECT_EQ(events[0].byteSize, 32);
  EXPECT_EQ(events[0].deltaFrames, 17);
  EXPECT_EQ(static_cast<uint8_t>(events[0].midiData[0]), 0x90);
  EXPECT_EQ(events[0].midiData[1], 60);
  EXPECT_EQ(events[0].midiData[2], 100);
  EXPECT_EQ(events[0].midiData[3], 0);
  EXPECT_EQ(events[0].flags, 0);
  EXPECT_EQ(events[0].noteLength, 0);
}

TEST_F(VSTPluginTest, TimeIsAskedOncePerBlockOnlyWhenTheHostSendsIt) {
  host.timeInfo.tempo = 120.0;
  host.timeInfo.sampleRate = 44100.0;
  host.timeInfo.flags = VST2::kVstTempoValid | VST2::kVstPpqPosValid;
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  LastFilter()->readTransport.store(true);
  CHostBuffers buffers(effect, 64);
  buffers.in[0][0] = 0.5f;
  host.ClearCalls();
  buffers.Process(effect, 64);
  buffers.Process(effect, 64);
  // Two blocks make two requests, although the filter reads tempo, position and play state in each
  // of them.
  EXPECT_EQ(host.Count(VST2::audioMasterGetTime), 2);
  EXPECT_DOUBLE_EQ(LastFilter()->lastTempo.load(), 120.0);

  host.sendsTimeInfo = false;
  // LastFilter now means the filter of this second instance, so the flag has to be set again. Its
  // transport count stays 0 because the blocks come without transport information.
  VST2::AEffect* other = CreateStarted();
  ASSERT_NE(other, nullptr);
  LastFilter()->readTransport.store(true);
  host.ClearCalls();
  buffers.Process(other, 64);
  EXPECT_EQ(host.Count(VST2::audioMasterGetTime), 0);
  EXPECT_EQ(LastFilter()->transportBlocks.load(), 0);
}

TEST_F(VSTPluginTest, LongBlockRunsInPartsWithItsMidiSplit) {
  VST2::AEffect* effect = CreateStarted(128);
  ASSERT_NE(effect, nullptr);
  CTestEditionFilter& filter = *LastFilter();
  CHostEvents events(2);
  events.records[0].deltaFrames = 10;
  events.records[1].deltaFrames = 300;
  Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
  // 404 samples with a limit of 128 give parts starting at 0, 128, 256 and 384, the last one 20
  // samples long.
  const int samples = 3 * 128 + 20;
  CHostBuffers buffers(effect, samples);
  // A rising ramp makes neighbouring samples differ, so a part read from or written to the wrong
  // offset shows up in the comparison at the end.
  for (int k = 0; k < samples; ++k) buffers.in[0][static_cast<size_t>(k)] = 0.001f * (k + 1);
  AllocationCounter counter;
  counter.Begin();
  buffers.Process(effect, samples);
  counter.End();
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(filter.largestBlock.load(), 128);
  EXPECT_EQ(filter.blocks.load(), 4);
  ASSERT_EQ(filter.midiTimesRecorded.load(), 2);
  EXPECT_DOUBLE_EQ(filter.midiTimes[0].load(), 10.0);
  // 300 lies in the third part, which starts at 256.
  EXPECT_DOUBLE_EQ(filter.midiTimes[1].load(), 44.0);
  for (int k = 0; k < samples; ++k)
    ASSERT_FLOAT_EQ(buffers.out[0][static_cast<size_t>(k)], 0.001f * (k + 1)) << k;
}

TEST_F(VSTPluginTest, BlocksAllocateNothing) {
  host.timeInfo.flags = VST2::kVstTempoValid;
  host.timeInfo.tempo = 100.0;
  VST2::AEffect* effect = CreateStarted(256);
  ASSERT_NE(effect, nullptr);
  CTestEditionFilter& filter = *LastFilter();
  filter.emitTime.store(3.0);
  filter.readTransport.store(true);
  CHostBuffers buffers(effect, 256);
  CHostEvents events(16);
  // One block runs before counting starts, so work done only in the first block stays out of the
  // figures.
  buffers.Process(effect, 256);
  AllocationCounter counter;
  // The audio thread's own calls, events and block, take the processing
  // lock once and no other; the test host's recording of the calls back to
  // it takes a lock of its own each, which does not count.
  AllocationCounter blockCounter;
  int64_t blockLocks = 0;
  host.ClearCalls();
  counter.Begin();
  for (int block = 0; block < 50; ++block) {
    // Sounding and silent blocks alternate, so both ways through the block are measured. The value
    // stored next differs in each block, from 0 to 0.49, which keeps parameter changes coming.
    buffers.in[0][0] = block % 2 == 0 ? 0.5f : 0.0f;
    effect->setParameter(effect, 1, 0.01f * block);
    blockCounter.Begin();
    Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
    buffers.Process(effect, 256);
    blockCounter.End();
    blockLocks += blockCounter.Locks();
  }
  counter.End();
  // Each call recorded on this thread cost one lock of the test host's own. Taking those away must
  // leave 50, one per block.
  for (const CHostCall& call : host.Calls()) blockLocks -= call.thread == std::this_thread::get_id() ? 1 : 0;
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Deallocations(), 0);
  EXPECT_EQ(blockLocks, 50);
  EXPECT_GT(filter.blocksWithVariations.load(), 0);
}

TEST_F(VSTPluginTest, LatencyChangeGivesOneIOChangedOffTheAudioThread) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  CHostBuffers buffers(effect, 64);
  buffers.Process(effect, 64);
  EXPECT_EQ(effect->initialDelay, 0);
  // Two changes follow each other within two blocks, 32 and then 64. The delay is already up to
  // date once the blocks return, while the host is told later and only once.
  LastFilter()->SetLatency(32);
  buffers.Process(effect, 64);
  LastFilter()->SetLatency(64);
  buffers.Process(effect, 64);
  buffers.Process(effect, 64);
  EXPECT_EQ(effect->initialDelay, 64);
  // The report must come within 250 ms. The sleep afterwards leaves the same time again for a
  // second one, which would make the count 2.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(host.WaitFor(VST2::audioMasterIOChanged, 1, 1000ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
  std::this_thread::sleep_for(250ms);
  const auto calls = host.CallsOf(VST2::audioMasterIOChanged);
  ASSERT_EQ(calls.size(), 1u);
  // This thread plays the audio thread here, so the call has to come from another one.
  EXPECT_NE(calls[0].thread, std::this_thread::get_id());
}

TEST_F(VSTPluginTest, AccumulatingAddsToTheOutputs) {
  // With a limit of 32 the 80 samples run as 32, 32 and 16. Each part must add its 0.25 to the 0.5
  // already there, at its own offset and exactly once.
  VST2::AEffect* effect = CreateStarted(32);
  ASSERT_NE(effect, nullptr);
  CHostBuffers buffers(effect, 80);
  for (auto& channel : buffers.in) std::fill(channel.begin(), channel.end(), 0.25f);
  for (auto& channel : buffers.out) std::fill(channel.begin(), channel.end(), 0.5f);
  Plug(effect).ProcessAccumulating(buffers.inPointers.data(), buffers.outPointers.data(), 80);
  for (const auto& channel : buffers.out)
    for (float sample : channel) ASSERT_FLOAT_EQ(sample, 0.75f);
}

}  // namespace
}  // namespace VSTPluginTesting
