// A hosted Audio Unit's parameter events inside the effect edition: nothing
// but the instance itself drives the run loop they arrive on.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestAudioUnit.h"
#include "VSTPlugin/TestHost.h"
#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace EffectEditionTesting {
namespace {

using Clock = std::chrono::steady_clock;
using namespace VSTPluginTesting;

struct CHeard : Vexlo::Core::ICommand {
  void Execute() override {
    if (at.load() == Clock::time_point()) at.store(Clock::now());
  }
  std::atomic<Clock::time_point> at{};
};

TEST(EffectAudioUnitTest, AMappedValueReachesTheHostedParametersListenersFromTheInstancesOwnTimer) {
  TestAudioUnits::RegisterStandardUnits();
  CTestHost host;
  VST2::AEffect* effect = VexloExt::VSTPlugin::VSTPluginEntry(&CTestHost::Callback);
  ASSERT_NE(effect, nullptr);
  auto& plug = *static_cast<VexloExt::VSTPlugin::CVSTPlug*>(
      static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
  Vexlo::Audio::AUHost::CAUPluginPropertyValue gain;
  const Vexlo::Audio::AUHost::AUPluginID id{static_cast<int32_t>(Platform::AudioUnit::kAudioUnitType_Effect),
                                            static_cast<int32_t>(TestAudioUnits::kGainSubType),
                                            static_cast<int32_t>(TestAudioUnits::kTestManufacturer)};
  ASSERT_TRUE(gain.LoadPlugin(id, "Gain"));
  plug.GetInternals().GetInputCustomProperties().GetFactory(0).SetValue(gain);
  Start(effect, 48000.0f, 64);
  auto& processor = gain.GetPlugin()->GetProcessor();
  auto& param = processor.GetParameters().GetItem(0);
  CHeard heard;
  param.GetValueChangedEvent().AddListener(heard);

  // The host plays; one block sets the value as the control mapping does,
  // on the audio thread.
  CHostBuffers buffers(effect, 64);
  std::atomic<bool> stop{false};
  std::atomic<Clock::time_point> setAt{};
  std::thread audio([&] {
    for (int block = 0; !stop.load(); ++block) {
      if (block == 20) {
        setAt.store(Clock::now());
        processor.SetParameterValue(0, -12.0);
      }
      buffers.Process(effect, 64);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto end = Clock::now() + std::chrono::seconds(3);
  while (heard.at.load() == Clock::time_point() && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop.store(true);
  audio.join();
  ASSERT_NE(heard.at.load(), Clock::time_point()) << "no listener heard of the change";
  const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(heard.at.load() - setAt.load());
  // The instance's 50 ms idle timer drains the loop; a loaded machine may
  // run it late.
  EXPECT_LE(delay.count(), 250);
  RecordProperty("delay_ms", static_cast<int>(delay.count()));
  EXPECT_NEAR(param.GetValue(), -12.0, 1e-6);
  param.GetValueChangedEvent().RemoveListenerAll(&heard);
  Close(effect);
}

}  // namespace
}  // namespace EffectEditionTesting
