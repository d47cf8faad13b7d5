/*
 * Checks a plug-in instance through CPluginHarness: its descriptions and connections, what a
 * set-up or a block hands to the filter, how outputs get back to their factories, and what
 * shutdown and shared settings do. Tests that count calls or blocks read the filter's counter
 * first and compare against it afterwards, so earlier blocks do not matter. In the change masks
 * bit n stands for input n of a kind, without the bypass. The harnesses here use the process-wide
 * configuration, so a test that changes the default settings has to put them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestPropertyValues.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Math/Constants.h"

namespace {

using namespace PluginTesting;
using Vexlo::Audio::DSP::kInputCurves;
using Vexlo::Audio::DSP::kInputCustomProperties;
using Vexlo::Audio::DSP::kInputParams;
using Vexlo::Audio::DSP::kInputStrings;
using Vexlo::Audio::DSP::kInputSurfaces;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;

// CreateValue hands over a new character array, which is freed here after the copy; a null value
// reads as empty text.
template <class Factory>
std::string TextOf(Factory& factory) {
  std::unique_ptr<char[]> text(factory.CreateValue());
  return text ? text.get() : "";
}

// Returns the created value as a T, or null if there is none or it is of another kind. The first
// pointer lets go only once the type is known: before that it still has to delete the value, and
// after it two owners would delete the same object.
template <class T, class Factory>
std::unique_ptr<T> ValueOf(Factory& factory) {
  std::unique_ptr<IDynamicPropertyValue> value(factory.CreateValue());
  auto* typed = value ? static_cast<T*>(value->GetMember(T::kClassId)) : nullptr;
  if (typed == nullptr) return nullptr;
  value.release();
  return std::unique_ptr<T>(typed);
}

// ToText allocates the text and passes it out through the pointer. The returned string is built
// before the local owner frees that array.
std::string ParamText(const Vexlo::DataModel::Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText().ToText(&text, value);
  const std::unique_ptr<char[]> owned(text);
  return text ? text : "";
}

TEST(PluginInternalsTest, HostParameterZeroIsBypassBeforeTheFiltersInputs) {
  CPluginHarness harness;
  const auto& infos = harness.Internals().GetInputParamInfos();
  // The bypass plus the two inputs of the default layout.
  ASSERT_EQ(infos.GetCount(), 3);
  const auto& bypass = infos.GetItem(0);
  EXPECT_STREQ(bypass.GetName(), "Bypass");
  EXPECT_EQ(bypass.GetType(), 0u);
  EXPECT_EQ(bypass.GetMinValue(), 0.0);
  EXPECT_EQ(bypass.GetMaxValue(), 1.0);
  EXPECT_EQ(bypass.GetDefaultValue(), 0.0);
  EXPECT_EQ(ParamText(bypass, 0.0), "Off");
  EXPECT_EQ(ParamText(bypass, 1.0), "On");
  EXPECT_STREQ(infos.GetItem(1).GetName(), "P0");
  EXPECT_STREQ(infos.GetItem(2).GetName(), "P1");
  // The MIDI settings count the bypass as well: two filter inputs give 3 entries here, and a
  // layout with five parameters gives 6.
  EXPECT_EQ(harness.Internals().GetMIDIController().GetInputSettings().GetCount(), 3);
  EXPECT_EQ(harness.Internals().GetMIDIController().GetOutputSettings().GetCount(), 2);
}

TEST(PluginInternalsTest, FreshInstanceAndItsConnections) {
  CHarnessOptions options;
  CPluginHarness plain(options);
  auto& internals = plain.Internals();
  EXPECT_EQ(internals.CurrentPresetName(), "Default Settings");
  EXPECT_EQ(internals.CurrentPresetFilePath(), "");
  const auto& connections = internals.GetGUIConnections();
  // Null here, but set for the second harness below, which turns programChangesOnGUIThread on.
  EXPECT_EQ(connections.GetGUIIdleCommand(), nullptr);
  EXPECT_EQ(connections.GetPackageInfo(), nullptr);
  EXPECT_EQ(connections.GetInputParams(), &plain.InputParams());
  EXPECT_EQ(connections.GetOutputParams(), &plain.OutputParams());
  EXPECT_EQ(connections.GetPluginState(), &internals);
  EXPECT_EQ(connections.GetInputCustomProperties(), &internals.GetInputCustomProperties());
  ASSERT_NE(connections.GetProductInfo(), nullptr);
  EXPECT_STREQ(connections.GetProductInfo()->GetName(), "Test Filter");
  ASSERT_NE(connections.GetSampleRate(), nullptr);
  // This rate comes from the set-up in the harness's constructor; nothing has called Resume.
  EXPECT_EQ(connections.GetSampleRate()->GetValue(), 44100.0);

  options.options.programChangesOnGUIThread = true;
  options.options.historySize = 7;
  // Declared before the harness that gets its address, so it is destroyed after it.
  Plugin::CPackageInfo package("Vendor", "Package", "Folder");
  options.packageInfo = &package;
  CPluginHarness switched(options);
  const auto& other = switched.Internals().GetGUIConnections();
  EXPECT_NE(other.GetGUIIdleCommand(), nullptr);
  EXPECT_EQ(other.GetOptions().historySize, 7);
  ASSERT_NE(other.GetPackageInfo(), nullptr);
  EXPECT_STREQ(other.GetPackageInfo()->GetPackageName(), "Package");
}

TEST(PluginInternalsTest, EverySetupHandsOverEveryInputMarkedChanged) {
  CPluginHarness harness;
  CTestPluginFilter& filter = harness.Filter();
  // The set-up at creation has already handed over both filter inputs, bits 0 and 1. The bypass
  // has no bit.
  EXPECT_EQ(filter.lastChanged[kInputParams].load(), 0b11u);
  // The default layout has one object input of each of these kinds, hence a single bit.
  for (int kind : {kInputStrings, kInputCurves, kInputSurfaces, kInputCustomProperties})
    EXPECT_EQ(filter.lastChanged[kind].load(), 0b1u) << kind;
  EXPECT_EQ(filter.lastParams[0].load(), 1.0);
  EXPECT_EQ(filter.lastParams[1].load(), 2.0);

  const int before = filter.setInputsCalls.load();
  harness.Resume(48000.0);
  // One set-up makes one hand-over, even though no value changed; the output refresh at the end of
  // Resume adds none.
  EXPECT_EQ(filter.setInputsCalls.load(), before + 1);
  EXPECT_EQ(filter.lastChanged[kInputParams].load(), 0b11u);
  EXPECT_EQ(filter.lastChanged[kInputCustomProperties].load(), 0b1u);
  EXPECT_EQ(filter.lastSampleRate.load(), 48000.0);
}

// Quiet blocks hand over no object input; a string or a custom property set
// between blocks reaches the DSP object in the next block, marked alone,
// however many quiet blocks came before it.
TEST(PluginInternalsTest, ObjectInputsSetBetweenQuietBlocksReachTheNextBlock) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  CTestPluginFilter& filter = harness.Filter();
  auto& internals = harness.Internals();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Together with the block after the next line, 2, 3 and then 4 blocks without a change come
    // before the string is set.
    for (int b = 0; b < 1 + round; ++b) harness.ProcessBlock(64);
    // Taken after the first blocks, so whatever they added to the count has no effect on the
    // comparison.
    const int quiet = filter.blocksWithVariations.load();
    harness.ProcessBlock(64);
    EXPECT_EQ(filter.blocksWithVariations.load(), quiet);

    // A different text in each round, so that setting it is a real change every time; the custom
    // property's 10 + round does the same.
    const std::string text = "round " + std::to_string(round);
    internals.GetInputStrings().GetFactory(0).SetValue(text.c_str());
    harness.ProcessBlock(64);
    EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 1);
    EXPECT_EQ(filter.lastChanged[kInputStrings].load(), 0b1u);
    // The mask describes the latest hand-over only, so 0 shows that the string came without the
    // property. The pair of checks after the property change shows the reverse.
    EXPECT_EQ(filter.lastChanged[kInputCustomProperties].load(), 0u);

    internals.GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(10 + round));
    harness.ProcessBlock(64);
    EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 2);
    EXPECT_EQ(filter.lastChanged[kInputCustomProperties].load(), 0b1u);
    EXPECT_EQ(filter.lastChanged[kInputStrings].load(), 0u);
    // A change is handed over once: with nothing set since, this block leaves the count at quiet +
    // 2.
    harness.ProcessBlock(64);
    EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 2);
  }
}

TEST(PluginInternalsTest, BypassIsNeverADSPInputChange) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  CTestPluginFilter& filter = harness.Filter();
  harness.ProcessBlock(64);
  const int quiet = filter.blocksWithVariations.load();

  // Bypassed the filter runs its silent-input path, which hands it what
  // changed: nothing.
  const int handed = filter.setInputsCalls.load();
  // Item 0 is the host's bypass, which ProcessBlock passes to the bypass manager and not to the
  // filter.
  harness.InputParams().GetItem(0).SetValue(1.0);
  harness.ProcessBlock(64);
  EXPECT_EQ(filter.setInputsCalls.load(), handed);
  harness.InputParams().GetItem(0).SetValue(0.0);
  harness.ProcessBlock(64);
  // Covers both directions: neither switching the bypass on nor switching it off gave a block
  // variations.
  EXPECT_EQ(filter.blocksWithVariations.load(), quiet);

  // Host item 2 is the filter's input 1, because the bypass takes item 0. The mask is therefore
  // 0b10 and the value turns up in lastParams[1].
  harness.InputParams().GetItem(2).SetValue(7.0);
  harness.ProcessBlock(64);
  EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 1);
  EXPECT_EQ(filter.lastVariationParams.load(), 0b10u);
  EXPECT_EQ(filter.lastParams[1].load(), 7.0);
  harness.ProcessBlock(64);
  EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 1);
}

TEST(PluginInternalsTest, ChannelAndBusCountsFollowTheSetup) {
  // A row gives the filter's layout, the counts passed to Resume, and then three expected pairs:
  // connected channels, buses, and the result of GetChannelCounts.
  struct Case {
    int layoutInputs, layoutOutputs, setupInputs, setupOutputs;
    int connectedInputs, connectedOutputs, inputBuses, outputBuses;
    int defaultInputs, defaultOutputs;
  };
  // A direction has one bus if it has connected channels and none otherwise. The second row
  // connects 1 input, yet GetChannelCounts still gives the layout's 2 and 2. Where the layout
  // lacks a direction, that call gives the other direction's count: 0 and 2 become 2 and 2, and 1
  // and 0 become 1 and 1.
  const Case cases[] = {
      {2, 2, -1, -1, 2, 2, 1, 1, 2, 2},
      {2, 2, 1, 2, 1, 2, 1, 1, 2, 2},
      {0, 2, -1, -1, 0, 2, 0, 1, 2, 2},
      {1, 0, -1, -1, 1, 0, 1, 0, 1, 1},
      {8, 16, -1, -1, 8, 16, 1, 1, 8, 16},
  };
  for (const Case& c : cases) {
    CHarnessOptions options;
    options.layout.inputs = c.layoutInputs;
    options.layout.outputs = c.layoutOutputs;
    CPluginHarness harness(options);
    const auto& connections = harness.Internals().GetGUIConnections();
    // The set-up at creation had no block size, so the 512 checked below can only come from
    // Resume.
    EXPECT_EQ(connections.GetMaxBlockSize()->GetValue(), 0.0);
    harness.Resume(44100.0, c.setupInputs, c.setupOutputs);
    EXPECT_EQ(connections.GetConnectedInputsCount()->GetValue(), c.connectedInputs);
    EXPECT_EQ(connections.GetConnectedOutputsCount()->GetValue(), c.connectedOutputs);
    EXPECT_EQ(connections.GetInputBussesCount()->GetValue(), c.inputBuses);
    EXPECT_EQ(connections.GetOutputBussesCount()->GetValue(), c.outputBuses);
    EXPECT_EQ(connections.GetMaxBlockSize()->GetValue(), 512.0);
    // No row expects -5, so an argument that the call left unwritten would fail the checks.
    int inputs = -5, outputs = -5;
    harness.Internals().GetChannelCounts(inputs, outputs);
    EXPECT_EQ(inputs, c.defaultInputs);
    EXPECT_EQ(outputs, c.defaultOutputs);
  }
}

TEST(PluginInternalsTest, SetupGivesCustomPropertyValuesTheAudioConfiguration) {
  CPluginHarness harness;
  auto& property = harness.Internals().GetInputCustomProperties().GetFactory(0);
  // Set before the resume, so the value has to keep its content of 5 while it takes on the new
  // configuration.
  property.SetValue(CTestPropertyValue(5));
  harness.Resume(48000.0);
  auto value = ValueOf<CTestPropertyValue>(property);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->content, 5);
  // These are the figures of the resume, 48000 Hz and blocks of 512, not those of creation, which
  // had 44100 Hz and no block size.
  EXPECT_EQ(value->lastInit.sampleRate, 48000.0);
  EXPECT_EQ(value->lastInit.maxBlockSize, 512);
  EXPECT_EQ(value->lastInit.inputs, 2);
  EXPECT_EQ(value->lastInit.outputBuses, 1);
  EXPECT_EQ(harness.Filter().lastChanged[kInputCustomProperties].load(), 0b1u);

  // A value that wants only the sample rate and has it keeps its object.
  property.SetValue(CTestRateValue(48000.0));
  // Kept for comparing addresses only. After the resume at 96000 Hz the item may be gone, so it
  // must not be dereferenced.
  auto* held = property.GetCurrentItem();
  harness.Resume(48000.0);
  EXPECT_EQ(property.GetCurrentItem(), held);
  // The held value was made for 48000 Hz, so this rate makes the factory replace it.
  harness.Resume(96000.0);
  EXPECT_NE(property.GetCurrentItem(), held);
  auto rate = ValueOf<CTestRateValue>(property);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->rate, 96000.0);
}

TEST(PluginInternalsTest, OutputsReachTheirFactoriesAtARefresh) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  auto& internals = harness.Internals();
  CCountingCommand heard;
  internals.GetOutputStrings().GetFactory(0).GetValueChangedEvent().AddListener(heard);
  harness.Filter().SetOutputString(0, "level 3");
  harness.Filter().SetOutputCurve(0, 0.25);
  harness.Filter().SetPrivateOutput(0, 42.0);
  // 50 refreshes per second at 44100 Hz: a refresh is due after 882 samples.
  for (int i = 0; i < 4; ++i) harness.ProcessBlock(256);
  EXPECT_EQ(TextOf(internals.GetOutputStrings().GetFactory(0)), "level 3");
  std::unique_ptr<Vexlo::Math::IFunction> curve(internals.GetOutputCurves().GetFactory(0).CreateValue());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetValue(0.0), 0.25);
  // Private outputs arrive with the same refresh as the string and the curve.
  EXPECT_EQ(internals.GetPrivateOutputParams().GetItem(0).GetValue(), 42.0);
  // The listener hears of it from the instance's 50 ms idle timer.
  const auto heardOnce = [&] {
    // Waits at most 400 times 5 ms, or 2 seconds, against a tick of 50 ms, and stops as soon as
    // the listener has run.
    for (int i = 0; i < 400 && heard.count.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return heard.count.load();
  };
  EXPECT_EQ(heardOnce(), 1);
  // Nothing new: no notification at the next refreshes and ticks.
  for (int i = 0; i < 8; ++i) harness.ProcessBlock(256);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(heard.count.load(), 1);
  // The listener is a local declared after the harness and is destroyed before it, so the event
  // must let go of it here.
  internals.GetOutputStrings().GetFactory(0).GetValueChangedEvent().RemoveListenerAll(&heard);
}

TEST(PluginInternalsTest, ShutdownDisconnectsValuesOnceAndDestroysTheFilter) {
  CPluginHarness harness;
  auto& internals = harness.Internals();
  auto& property = internals.GetInputCustomProperties().GetFactory(0);
  property.SetValue(CTestPropertyValue(1));
  // Points into the item the factory holds, because its counters are what the test reads. ValueOf
  // would return an object created for the caller instead.
  const auto* value =
      static_cast<const CTestPropertyValue*>(property.GetCurrentItem()->Get().GetMember(
          CTestPropertyValue::kClassId));
  // Called on the internals directly; the harness's destructor sees IsShutDown and does not repeat
  // it.
  internals.Shutdown();
  EXPECT_EQ(internals.GetFilter(), nullptr);
  EXPECT_TRUE(internals.IsShutDown());
  EXPECT_EQ(value->metadataDisconnects, 1);
  EXPECT_EQ(value->preferencesDisconnects, 1);
  // A second shutdown must not disconnect the values again, so the counter stays at 1.
  internals.Shutdown();
  EXPECT_EQ(value->metadataDisconnects, 1);
  // Set-up after shutdown has nothing to set up and does not fail.
  internals.SetupProcessing(48000.0, Vexlo::Audio::DSP::CProcessSetup());
}

TEST(PluginInternalsTest, InstancesOfAProcessShareOneConfiguration) {
  CPluginHarness first;
  const int inputs = first.Internals().GetDefaultSettings().GetInputRecords().GetCount();
  CHarnessOptions options;
  options.layout.params = 5;
  CPluginHarness second(options);
  // Compares addresses: both instances refer to the same settings object, not to equal copies.
  EXPECT_EQ(&first.Internals().GetDefaultSettings(), &second.Internals().GetDefaultSettings());
  EXPECT_EQ(first.Internals().GetGUIConnections().GetDataPath(),
            second.Internals().GetGUIConnections().GetDataPath());
  // The second filter has five parameters, but the shared records keep the count they had with the
  // first instance. Only the instance's own MIDI settings grow, to 5 + 1.
  EXPECT_EQ(second.Internals().GetDefaultSettings().GetInputRecords().GetCount(), inputs);
  EXPECT_EQ(second.Internals().GetMIDIController().GetInputSettings().GetCount(), 6);
}

TEST(PluginInternalsTest, InstancesFollowTheDefaultSettings) {
  CPluginHarness following;
  CPluginHarness own;
  // Detaches this instance's MIDI input from the defaults, as a contrast to the one that follows
  // them.
  own.Internals().GetMIDIInputUsesDefaults().SetValue(false);
  Plugin::CAudioPluginDefaultSettings& defaults = following.Internals().GetDefaultSettings();
  // Sized to the number of records before the current settings are read into it; saved keeps them
  // for the restore.
  Plugin::CMIDICCSettings saved(defaults.GetInputRecords().GetCount());
  defaults.GetInputCCSettings(saved);
  // A second full copy, so that writing it back alters nothing but the first entry's number.
  Plugin::CMIDICCSettings changed(saved.GetCount());
  defaults.GetInputCCSettings(changed);
  changed.GetItem(0).SetNumber(64);
  defaults.SetInputCCSettings(changed);
  EXPECT_EQ(following.Internals().GetMIDIController().GetInputSettings().GetItem(0).GetNumber(), 64);
  EXPECT_NE(own.Internals().GetMIDIController().GetInputSettings().GetItem(0).GetNumber(), 64);
  // Other tests in the process use the same defaults. The checks above are EXPECTs, so a failure
  // does not keep the test from getting here.
  defaults.SetInputCCSettings(saved);

  // A new refresh rate reaches the clock at the next audio section.
  following.Resume(44100.0);
  const double rate = defaults.GetOutputRefreshRate();
  defaults.SetOutputRefreshRate(25.0);
  // Setting the default alone leaves a running instance's clock at its old rate. The
  // BeginAudioProcessing inside the next ProcessBlock takes over the 25.
  EXPECT_EQ(following.Internals().GetOutputDataSync().GetRefreshRate(), rate);
  following.ProcessBlock(64);
  EXPECT_EQ(following.Internals().GetOutputDataSync().GetRefreshRate(), 25.0);
  defaults.SetOutputRefreshRate(rate);
}

}  // namespace
