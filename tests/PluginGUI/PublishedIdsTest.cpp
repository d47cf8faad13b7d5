// What the interface publishes into each skin it loads: only what the skin
// refers to, and only what its connections allow.

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Runtime/TypeInfo.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"

using namespace SkinGUITest;

namespace {

std::string Buttons(const std::vector<std::string>& ids) {
  std::string content;
  for (const std::string& id : ids) content += "<INVISIBLE_ACTION_BUTTON action_id=\"" + id + "\" width=\"10\" height=\"10\"/>";
  return content;
}

const std::vector<std::string> kControllerIds = {
    "OpenMenu",   "OpenPresetsMenu",   "DisplayAbout",        "OpenManual", "OpenWebsite",
    "Undo",       "Redo",              "LoadPreset",          "SavePreset", "SaveCurrentPreset",
    "SaveAsDefaultPreset", "NextPreset", "PreviousPreset", "ResetPresetMIDISettings"};

std::vector<std::string> PublishedAmong(CGUIRig& rig, const std::vector<std::string>& ids) {
  std::vector<std::string> found;
  for (const std::string& id : ids)
    if (rig.Published(id.c_str()) != nullptr) found.push_back(id);
  return found;
}

// The skin names only the skin menu: it gets that one action.
TEST(PublishedIds, ASkinGetsOnlyTheActionsItRefersTo) {
  CScriptedUser user;
  CGUIRig rig;
  rig.WriteSkin("data/Skins/default.xml", kBlue, 100, 100, Buttons({"OpenMenu"}));
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  EXPECT_EQ(PublishedAmong(rig, kControllerIds), std::vector<std::string>{"OpenMenu"});
}

// Actions that need a connection are published only with it. The skin
// names just the ones that should exist: an action button bound to an
// identifier that names nothing fails the skin's link step.
TEST(PublishedIds, ActionsThatNeedAConnectionWaitForIt) {
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "history connected" : "no history");
    CScriptedUser user;
    Serialization::CIncrementalHistoryManager history;
    CGUIRig rig;
    if (connected) rig.connections.historyManager = &history;
    std::vector<std::string> expected = {"OpenMenu", "OpenPresetsMenu", "DisplayAbout", "OpenManual", "OpenWebsite"};
    if (connected) expected.insert(expected.end(), {"Undo", "Redo"});
    expected.push_back("ResetPresetMIDISettings");
    rig.WriteSkin("data/Skins/default.xml", kBlue, 100, 100, Buttons(expected));
    rig.Connect();
    ASSERT_TRUE(rig.Open());
    ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
    EXPECT_EQ(PublishedAmong(rig, kControllerIds), expected);
  }
}

// One setup action per control the skin names, within the controller's
// settings; the preset's name and modified flag with their descriptions.
TEST(PublishedIds, ControlSetupActionsAndThePresetObjects) {
  CScriptedUser user;
  Audio::Plugin::CMIDIController midi(40, 2);
  CGUIRig rig;
  rig.connections.midiController = &midi;
  rig.WriteSkin("data/Skins/default.xml", kBlue, 100, 100,
                Buttons({"Show_dsp.input39_ControlSetup", "Show_dsp.output1_ControlSetup"}) +
                    "<PARAM_TEXT param_id=\"current_preset.modified\"/>"
                    "<TEXT string_id=\"current_preset.name\"/>");
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  EXPECT_NE(rig.Published("Show_dsp.input39_ControlSetup"), nullptr);
  EXPECT_NE(rig.Published("Show_dsp.output1_ControlSetup"), nullptr);
  EXPECT_EQ(rig.Published("Show_dsp.input40_ControlSetup"), nullptr);
  EXPECT_EQ(rig.Published("Show_dsp.input0_ControlSetup"), nullptr);
  EXPECT_EQ(rig.gui.GetControlSetupActionCount(), 2u);

  Runtime::IDynamicObject* name = rig.Published("current_preset.name");
  ASSERT_NE(name, nullptr);
  auto* text = static_cast<AppEngine::StringKind::R*>(
      name->GetMember(Runtime::TTypeInfo<AppEngine::StringKind::R>::kTypeId));
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetInfo().GetName(), "Preset Name");
  EXPECT_STREQ(text->GetInfo().GetDefaultValue(), "No Name");

  Runtime::IDynamicObject* modified = rig.Published("current_preset.modified");
  ASSERT_NE(modified, nullptr);
  auto* flag = static_cast<AppEngine::ParamKind::R*>(
      modified->GetMember(Runtime::TTypeInfo<AppEngine::ParamKind::R>::kTypeId));
  ASSERT_NE(flag, nullptr);
  EXPECT_STREQ(flag->GetInfo().GetName(), "Preset Modified");
  EXPECT_EQ(flag->GetValue(), 0.0);
  rig.gui.MarkModified();
  EXPECT_EQ(flag->GetValue(), 1.0);

  // A reload publishes everything again, once.
  ASSERT_TRUE(rig.gui.ApplySkin());
  EXPECT_EQ(rig.gui.GetControlSetupActionCount(), 2u);
  EXPECT_NE(rig.Published("Show_dsp.input39_ControlSetup"), nullptr);
  EXPECT_NE(rig.Published("current_preset.name"), nullptr);
}

// Counts the actions it makes; they run nothing.
class CProbeActions : public AppEngine::CBaseCustomActionFactory {
 public:
  class CProbe : public AppEngine::CBaseCustomAction {
   public:
    bool Attach(AppEngine::IAppModelConnect&) override { return true; }
    void Detach() override {}
    void Execute() override {}
  };
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes&) const override {
    ++made;
    return new CProbe();
  }
  mutable int made = 0;
};

// What the owner adds for every later skin: its defines, its custom
// action types.
TEST(PublishedIds, DefinesAndCustomActionsReachEveryLoad) {
  CScriptedUser user;
  CGUIRig rig;
  CProbeActions probes;
  ASSERT_TRUE(rig.gui.RegisterCustomAction("probe", &probes, false));
  EXPECT_FALSE(rig.gui.RegisterCustomAction("probe", &probes, false));
  rig.gui.SetSkinDefine("PANEL_COLOR", kGreen);
  rig.gui.SetSkinDefine("PANEL_COLOR", kRed);
  rig.Write("data/Skins/default.xml", "<SKIN background_color=\"$PANEL_COLOR$\" width=\"120\" height=\"80\">"
                                      "<MODEL><ACTION type=\"probe\" id=\"probed\"/></MODEL>"
                                      "<INVISIBLE_ACTION_BUTTON action_id=\"probed\" width=\"10\" height=\"10\"/>"
                                      "</SKIN>");
  rig.Connect();
  ASSERT_TRUE(rig.Open());
  EXPECT_TRUE(rig.Shows(kRed, 60, 40));
  EXPECT_NE(rig.Published("probed"), nullptr);
  const int made = probes.made;
  EXPECT_GE(made, 1);
  ASSERT_TRUE(rig.gui.ApplySkin());
  EXPECT_GT(probes.made, made);
  EXPECT_TRUE(rig.Shows(kRed, 60, 40));
  rig.gui.Close();
  rig.gui.GetSkinWidget().Destroy();
}

}  // namespace

// The grid's slots: the slot action type is known to the skin once the
// interface is connected, and again after new connections.
TEST(PublishedIds, TheSlotActionTypeComesWithTheConnections) {
  CScriptedUser user;
  CGUIRig rig;
  auto& factory = rig.gui.GetSkinWidget().GetFactory().GetElementsHandler().GetModelFactory();
  EXPECT_FALSE(factory.UnregisterCustomActionFactory("load_plugin_action"));
  rig.Connect();
  rig.Connect();
  EXPECT_TRUE(factory.UnregisterCustomActionFactory("load_plugin_action"));
  EXPECT_FALSE(factory.UnregisterCustomActionFactory("load_plugin_action"));
}
