/*
 * Checks four helpers around a plug-in instance, each in a test of its own with no common fixture:
 * default channel counts, connecting a custom-property value to services, copying and resetting
 * the GUI connections, and an editor wrapped around an existing GUI. Counters in the test doubles
 * show which calls were made.
 */
#include <gtest/gtest.h>

#include "Plugin/TestPluginGUI.h"
#include "Plugin/TestPropertyValues.h"
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/Plugin/DefaultIOChannelCounts.h"
#include "Vexlo/Audio/Plugin/PluginEditor.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"

namespace {

using namespace PluginTesting;

// Zero stands for a count left open. It takes the other side's count, so 0/2 becomes 2/2 and 1/0
// becomes 1/1, and 0/0 becomes 2/2. Other numbers stay as they are, even the -1 in -1/3.
TEST(PluginServicesTest, ChannelCountsDefaultOnlyZero) {
  struct Case {
    int inputs, outputs, expectedInputs, expectedOutputs;
  };
  const Case cases[] = {{0, 2, 2, 2}, {1, 0, 1, 1}, {0, 0, 2, 2}, {8, 16, 8, 16}, {-1, 3, -1, 3}};
  for (const Case& c : cases) {
    int inputs = c.inputs, outputs = c.outputs;
    Plugin::ApplyDefaultIOChannelCounts(inputs, outputs);
    EXPECT_EQ(inputs, c.expectedInputs) << c.inputs << "/" << c.outputs;
    EXPECT_EQ(outputs, c.expectedOutputs) << c.inputs << "/" << c.outputs;
  }
  const DSP::CIOConfiguration mono(1, 0, "Mono");
  int inputs = 0, outputs = 0;
  Plugin::GetDefaultIOChannelCounts(mono, inputs, outputs);
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(outputs, 1);
}

// The counters add up over the calls on one value. The first call passes null for both optional
// arguments and connects the metadata alone; the second adds the preferences and one
// initialisation.
TEST(PluginServicesTest, RegisterConnectsWhatTheValueOffers) {
  Vexlo::DataModel::Objects::CCustomPropertyInfo info;
  const DSP::CAutoAudioIOMappingFactory mappers;
  info.SetExtra(&mappers);
  DSP::CAudioInitSettings settings;
  settings.sampleRate = 48000.0;
  settings.maxBlockSize = 256;
  settings.outputs = 2;

  // Without application objects and audio configuration: the metadata only.
  CTestPropertyValue value;
  Plugin::RegisterPluginServices(value, info, nullptr, nullptr);
  EXPECT_EQ(value.metadataConnects, 1);
  EXPECT_EQ(value.preferencesConnects, 0);
  EXPECT_EQ(value.initCalls, 0);

  Plugin::RegisterPluginServices(value, info, &mappers, &settings);
  EXPECT_EQ(value.preferencesConnects, 1);
  EXPECT_EQ(value.initCalls, 1);
  EXPECT_EQ(value.lastInit.maxBlockSize, 256);

  // A sample rate already in place is not set again.
  CTestRateValue rate(48000.0);
  Plugin::RegisterPluginServices(rate, info, &mappers, &settings);
  EXPECT_EQ(rate.rateSets, 0);
  // Now differs from the 48000 the value holds, so exactly one set follows.
  settings.sampleRate = 96000.0;
  Plugin::RegisterPluginServices(rate, info, &mappers, &settings);
  EXPECT_EQ(rate.rateSets, 1);
  EXPECT_EQ(rate.rate, 96000.0);
}

TEST(PluginServicesTest, ConnectionsCopyAndReset) {
  Plugin::CGUIConnections filled;
  Vexlo::Core::TValue<double> sampleRate(44100.0);
  struct Nothing : Vexlo::Core::ICommand {
    void Execute() override {}
  } idle;
  filled.sampleRate = &sampleRate;
  filled.guiIdleCommand = &idle;
  filled.options.saveState = false;
  filled.options.programChangesOnGUIThread = true;

  Plugin::CGUIConnections copy;
  copy.CopyFrom(&filled);
  // Compares addresses: the copy refers to the same objects as the original and does not own them.
  EXPECT_EQ(copy.GetSampleRate(), &sampleRate);
  EXPECT_EQ(copy.GetGUIIdleCommand(), &idle);
  EXPECT_FALSE(copy.GetOptions().saveState);
  EXPECT_TRUE(copy.GetOptions().programChangesOnGUIThread);

  // A null source resets the pointers and the options to their defaults. saveState was false in
  // the copy and must come back as true.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.GetSampleRate(), nullptr);
  EXPECT_EQ(copy.GetGUIIdleCommand(), nullptr);
  EXPECT_EQ(copy.GetPluginState(), nullptr);
  const Plugin::CPluginOptions options = copy.GetOptions();
  EXPECT_TRUE(options.saveState);
  EXPECT_EQ(options.historySize, 128);
  EXPECT_FALSE(options.passThrough[0]);
  EXPECT_TRUE(options.passThrough[1]);
  EXPECT_FALSE(options.passThrough[2]);
  EXPECT_FALSE(options.passThrough[3]);
  EXPECT_FALSE(options.releaseCustomPropertiesOnGUIThread);
  EXPECT_FALSE(options.programChangesOnGUIThread);
}

// The editor borrows the GUI. After the inner scope has destroyed the editor, the destruction
// counter must still be 0.
TEST(PluginServicesTest, TheEditorOverAGUIShowsItAndLeavesItAlive) {
  int destroyed = 0;
  CTestPluginGUI gui(&destroyed);
  {
    Plugin::CPluginEditor editor(gui);
    EXPECT_EQ(editor.GetSize().GetWidth(), 640);
    EXPECT_EQ(&editor.GetSizeChangedEvent(), &gui.GetSizeChangedEvent());
    int parent = 0;
    // A failed open still hands the parent over and makes the GUI visible. It also counts as a
    // show, which is why shows is 2 after the second, successful attempt.
    EXPECT_FALSE(editor.Open(&parent));
    EXPECT_EQ(gui.lastParent, &parent);
    EXPECT_TRUE(gui.visible);
    gui.opensThatSucceed = 2;
    EXPECT_TRUE(editor.Open(&parent));
    EXPECT_EQ(gui.shows, 2);
    editor.Close();
    EXPECT_EQ(gui.closes, 1);
  }
  EXPECT_EQ(destroyed, 0);
}

}  // namespace
