// The per-control menu of a parameter's MIDI and automation setting, run
// from the control's skin action: its entries, learning from received
// control changes, unlearning, the automation switch and the uses-defaults
// flag of the preset.

#include "PluginGUI/SkinGUITestSupport.h"
#include "Vexlo/Audio/Plugin/GUI/GUIControlSetupDialog.h"
#include "Vexlo/Audio/Plugin/GUI/MIDIAutomSetupCommand.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/DataModel/GUIWidgets/SysParamWidgets.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/ViewFunctions.h"

using namespace SkinGUITest;

namespace {

// Positions of the entries in the menu, used both to index the shown model and as the scripted
// user's answer. The order must match the menu's; the first test compares the titles in this
// order.
enum { kLearn, kUnlearn, kAutomation, kControlSettings, kAllSettings };

// Choose sets the user's answer and runs the action the skin published; the answer also stores the
// menu's model in shown, where the tests read it. The MIDI settings and the two flags are members
// here, so the effect of an entry can be read directly.
struct CControlMenuRig : CGUIRig {
  // The connections and the skin file must be complete before Connect. The skin names the two
  // setup actions in invisible buttons, one for an input and one for an output parameter.
  explicit CControlMenuRig(CScriptedUser& u) : user(u), midi(4, 2) {
    connections.midiController = &midi;
    connections.midiInputUsesDefaults = &inputDefaults;
    connections.midiOutputUsesDefaults = &outputDefaults;
    std::string buttons;
    for (const char* id : {"Show_dsp.input3_ControlSetup", "Show_dsp.output1_ControlSetup"})
      buttons += std::string("<INVISIBLE_ACTION_BUTTON action_id=\"") + id + "\" width=\"10\" height=\"10\"/>";
    settings.SetSkinFile(WriteSkin("data/Skins/default.xml", kBlue, 100, 100, buttons).c_str());
    Connect();
  }
  // The controller goes before the MIDI controller it is connected to.
  ~CControlMenuRig() {
    // Members of this struct are destroyed before its base, so midi and the two flags would go
    // while the interface in CGUIRig still pointed to them. Closing and cutting the connections
    // first prevents that.
    gui.Close();
    gui.SetConnections(nullptr);
  }
  // Runs the control's action with the user choosing an entry (-1: none).
  void Choose(const char* id, int entry) {
    // The callback stays installed after Choose returns, so entry is captured by value. It is
    // replaced by the next Choose.
    user.onMenu = [this, entry](const GUI::CMenuBase& menu) {
      // A copy, so that the tests can look at the entries after the menu is gone.
      shown = menu.GetModel();
      return entry;
    };
    Runtime::IDynamicObject* object = Published(id);
    // A failed ASSERT leaves only Choose, not the test that called it; shown then still holds the
    // previous menu.
    ASSERT_NE(object, nullptr);
    // The cast is right only because the member is asked for by the type id of the same interface.
    auto* action = static_cast<DataModel::Objects::IConstAction*>(
        object->GetMember(Runtime::TTypeInfo<DataModel::Objects::IConstAction>::kTypeId));
    ASSERT_NE(action, nullptr);
    action->Execute();
  }
  // A control change as the plug-in receives it.
  void Receive(int channel, int number) {
    Audio::Plugin::CMIDICCMessage message;
    message.SetChannel(channel);
    message.SetNumber(number);
    message.SetValue(64);
    // Writing the controller's last message is what stands for receiving; learning follows this
    // object.
    midi.GetLastMessage().Assign(message, true);
  }
  Audio::Plugin::IMIDICCSetting& Input(int k) { return midi.GetInputSettings().GetItem(k); }
  Audio::Plugin::IMIDICCSetting& Output(int k) { return midi.GetOutputSettings().GetItem(k); }

  // Held by reference, so the tests declare the user before the rig.
  CScriptedUser& user;
  Audio::Plugin::CMIDIController midi;
  // Both flags start true, so an edit shows as a turn to false, and the other direction's flag
  // shows that it was left alone.
  Core::TValue<bool> inputDefaults{true};
  Core::TValue<bool> outputDefaults{true};
  GUI::CMenuModel shown;
};

std::vector<std::string> EntryTitles(const GUI::CMenuModel& menu) {
  std::vector<std::string> titles;
  for (const GUI::CMenuItemModel& item : menu.items) titles.push_back(item.title.GetString());
  return titles;
}

TEST(ControlMenu, TheEntriesAndTheAutomationSwitchOfOutputsOnly) {
  CScriptedUser user;
  CControlMenuRig rig(user);
  ASSERT_TRUE(rig.Open());
  EXPECT_EQ(rig.gui.GetControlSetupActionCount(), 2u);
  // Automation is switched on directly in the setting, so the input's entry must be checked and
  // disabled at once.
  rig.Input(3).SetAutomationEnabled(true);
  rig.Choose("Show_dsp.input3_ControlSetup", -1);
  EXPECT_EQ(EntryTitles(rig.shown), (std::vector<std::string>{"MIDI Learn", "MIDI Unlearn", "Enable Automation",
                                                          "Control Settings...", "All Controls Settings..."}));
  EXPECT_FALSE(rig.shown.items[kAutomation].enabled);
  EXPECT_TRUE(rig.shown.items[kAutomation].checked);
  EXPECT_FALSE(rig.shown.items[kLearn].checked);

  // An input's automation cannot be switched from its menu.
  rig.Choose("Show_dsp.input3_ControlSetup", kAutomation);
  EXPECT_TRUE(rig.Input(3).IsAutomationEnabled());
  EXPECT_TRUE(rig.inputDefaults.GetValue());

  rig.Choose("Show_dsp.output1_ControlSetup", -1);
  EXPECT_TRUE(rig.shown.items[kAutomation].enabled);
  EXPECT_FALSE(rig.shown.items[kAutomation].checked);
  rig.Choose("Show_dsp.output1_ControlSetup", kAutomation);
  EXPECT_TRUE(rig.Output(1).IsAutomationEnabled());
  // Only the flag of the edited direction falls: the outputs no longer use the defaults, the
  // inputs still do.
  EXPECT_FALSE(rig.outputDefaults.GetValue());
  EXPECT_TRUE(rig.inputDefaults.GetValue());
}

TEST(ControlMenu, LearningFollowsTheLastControlChangeUntilChosenAgain) {
  CScriptedUser user;
  CControlMenuRig rig(user);
  ASSERT_TRUE(rig.Open());
  Audio::Plugin::IMIDICCSetting& setting = rig.Input(3);
  rig.Choose("Show_dsp.input3_ControlSetup", kLearn);
  // Choosing "MIDI Learn" switches MIDI control on and counts as an edit of the preset before any
  // message has come.
  EXPECT_TRUE(setting.IsMIDIEnabled());
  EXPECT_FALSE(rig.inputDefaults.GetValue());
  rig.Receive(2, 7);
  // The new number and channel need not be there when Receive returns, so events are pumped until
  // both have arrived.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return setting.GetNumber() == 7 && setting.GetChannel() == 2; }));
  rig.Choose("Show_dsp.input3_ControlSetup", -1);
  EXPECT_TRUE(rig.shown.items[kLearn].checked);

  // The second "MIDI Learn" stops learning and keeps what was learnt.
  rig.Choose("Show_dsp.input3_ControlSetup", kLearn);
  rig.Receive(5, 9);
  // To show that nothing changes, the condition is never true and the pump runs for its whole
  // time.
  GUITest::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(setting.GetNumber(), 7);
  EXPECT_EQ(setting.GetChannel(), 2);
  EXPECT_TRUE(setting.IsMIDIEnabled());
  rig.Choose("Show_dsp.input3_ControlSetup", -1);
  EXPECT_FALSE(rig.shown.items[kLearn].checked);
}

TEST(ControlMenu, UnlearnOnlySwitchesMIDIControlOff) {
  CScriptedUser user;
  CControlMenuRig rig(user);
  ASSERT_TRUE(rig.Open());
  Audio::Plugin::IMIDICCSetting& setting = rig.Output(1);
  setting.SetMIDIEnabled(true);
  setting.SetChannel(4);
  setting.SetNumber(21);
  rig.outputDefaults.SetValue(true);
  rig.Choose("Show_dsp.output1_ControlSetup", kUnlearn);
  EXPECT_FALSE(setting.IsMIDIEnabled());
  // Channel 4 and number 21 survive, so switching MIDI on again would find the old assignment.
  EXPECT_EQ(setting.GetChannel(), 4);
  EXPECT_EQ(setting.GetNumber(), 21);
}

}  // namespace

namespace {

TEST(ControlMenu, ControlSettingsOpensOneDialogThatFollowsTheMouse) {
  CScriptedUser user;
  CControlMenuRig rig(user);
  ASSERT_TRUE(rig.Open());
  const char* id = "Show_dsp.input3_ControlSetup";
  CAudioPluginSkinGUI::CMIDIAutomSetupCommand* command = rig.gui.FindControlSetupCommand(id);
  ASSERT_NE(command, nullptr);
  // The command has no dialog until "Control Settings..." is chosen for the first time.
  EXPECT_EQ(command->GetControlSetupDialog(), nullptr);

  rig.host.MovePointer(20, 30);
  // The expected place is read back as a screen position, the coordinates the dialog is placed in,
  // and not taken from the numbers given to MovePointer.
  const Core::C2DPoint first = GUI::GetMouseScreenPosition();
  rig.Choose(id, kControlSettings);
  Audio::Plugin::CGUIControlSetupDialog* dialog = command->GetControlSetupDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsCreated());
  EXPECT_FALSE(dialog->IsOutput());
  EXPECT_EQ(dialog->GetPosition().x, first.x);
  EXPECT_EQ(dialog->GetPosition().y, first.y);

  rig.host.MovePointer(60, 70);
  const Core::C2DPoint second = GUI::GetMouseScreenPosition();
  rig.Choose(id, kControlSettings);
  // The same pointer with a new position: the open dialog is moved and no second one is made.
  EXPECT_EQ(command->GetControlSetupDialog(), dialog);
  EXPECT_EQ(dialog->GetPosition().x, second.x);
  EXPECT_EQ(dialog->GetPosition().y, second.y);

  // An edit in the dialog: the preset's inputs no longer use the defaults.
  ASSERT_NE(dialog->GetControls().midi, nullptr);
  // Opening and moving the dialog is no edit, so the flag is still true up to the click.
  EXPECT_TRUE(rig.inputDefaults.GetValue());
  // Calls the check box's handler directly, without a pointer event.
  dialog->GetControls().midi->GetEventsHandler().OnClicked();
  EXPECT_FALSE(rig.inputDefaults.GetValue());
  EXPECT_TRUE(rig.outputDefaults.GetValue());

  // Closed and chosen again: the same dialog opens its window again.
  dialog->Destroy();
  rig.Choose(id, kControlSettings);
  EXPECT_EQ(command->GetControlSetupDialog(), dialog);
  EXPECT_TRUE(dialog->IsCreated());
}

}  // namespace
