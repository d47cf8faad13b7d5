// Stepping through presets from the skin's actions, the undo step a preset
// change records, and resetting the preset's MIDI settings to the global
// ones.

#include "Plugin/PresetsFixture.h"
#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"

using namespace SkinGUITest;

namespace {

// An instance with three factory presets whose interface shows a skin of
// its own in a host window.
class CShownPresets {
 public:
  explicit CShownPresets(const char* name) : fixture(name), host(200, 100) {
    for (const char* preset : {"One", "Two", "Three"})
      PluginTesting::WriteTextFile(fixture.factory + preset + ".preset",
                                   std::string("<Preset version=\"4\" progName=\"") + preset + "\"/>");
    gui = new CAudioPluginSkinGUI();
    fixture.Options().gui = gui;
    fixture.Harness();
    Serialization::CMemDataObject state;
    state.WriteInt("version", 1);
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", skins.Write("skin.xml", SkinText(kBlue, 200, 100)).c_str());
    gui->DeSerialize(state);
  }
  ~CShownPresets() { gui->Close(); }
  bool Open() { return gui->Open(reinterpret_cast<void*>(static_cast<uintptr_t>(host.GetWindow()))); }
  std::string Current() { return PluginTesting::Text(fixture.Presets().GetCurrentPresetName()); }

  TempFolder skins;
  PluginTesting::PresetsFixture fixture;
  GUITest::CHostWindow host;
  CAudioPluginSkinGUI* gui;  // the instance owns it
};

// The skin's "NextPreset" runs from the run loop after the click, clears
// the modified flag and leaves one step to undo.
TEST(PresetSteps, StepsRunAfterTheClickAndLeaveAnUndoStep) {
  CScriptedUser user;
  CShownPresets shown("presets-steps");
  ASSERT_TRUE(shown.Open());
  ASSERT_TRUE(shown.gui->GetSkinWidget().IsLoaded());
  Serialization::CIncrementalHistoryManager& history = shown.fixture.Presets().GetHistoryManager();
  GUITest::Settle();
  int saved = 0;
  TestSupport::CFunctionCommand counter([&] { ++saved; });
  history.GetStateSavedEvent().AddListener(&counter);
  const std::string before = shown.Current();
  shown.gui->MarkModified();
  DataModel::Objects::IConstActionWrapper* next = shown.gui->FindAction("NextPreset");
  ASSERT_NE(next, nullptr);
  next->Execute();
  EXPECT_EQ(shown.Current(), before);
  EXPECT_TRUE(shown.gui->IsPresetModified());
  EXPECT_TRUE(GUITest::PumpUntil([&] { return shown.Current() != before && saved > 0; }));
  GUITest::Settle();
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(shown.gui->IsPresetModified());
  history.GetStateSavedEvent().RemoveListenerAll(&counter);
  EXPECT_TRUE(user.transcript.empty());
}

TEST(PresetSteps, ResetsTheMIDISettingsToTheGlobalOnes) {
  CScriptedUser user;
  PluginTesting::PresetsFixture fixture("presets-midi");
  auto* gui = new CAudioPluginSkinGUI();
  fixture.Options().gui = gui;
  fixture.Harness();
  const Audio::Plugin::IPluginGUIConnections& connections = fixture.Presets().GetGUIConnections();
  Audio::Plugin::IMIDIController& midi = *connections.GetMIDIController();
  Audio::Plugin::IMIDICCSetting& setting = midi.GetInputSettings().GetItem(1);
  const int globalNumber = fixture.DefaultSettings().GetInputRecords().GetItem(1).GetNumber();
  setting.SetNumber(globalNumber + 7);
  connections.GetMIDIInputUsesDefaults()->SetValue(false);
  connections.GetMIDIOutputUsesDefaults()->SetValue(false);
  gui->ResetPresetMIDISettings();
  EXPECT_EQ(setting.GetNumber(), globalNumber);
  EXPECT_TRUE(connections.GetMIDIInputUsesDefaults()->GetValue());
  EXPECT_TRUE(connections.GetMIDIOutputUsesDefaults()->GetValue());
}

}  // namespace
