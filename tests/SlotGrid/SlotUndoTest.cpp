// A grid slot's edits in the instrument's undo history, as a user makes
// them in the factory skin: plug-ins loaded, copied and pasted through the
// slots' menus, then undone and redone with the interface's own actions.
#include <cmath>
#include <string>
#include <vector>

#include "SlotGrid/FactorySkinRig.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace {

using namespace FactorySkinTesting;

constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kKars = "/usr/lib/vst/Kars-vst.so";

class SlotUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFreeverb) || !std::filesystem::exists(kKars))
      GTEST_SKIP() << "dpf-plugins-vst is not installed";
    ASSERT_NE(rig.effect, nullptr);
    ASSERT_TRUE(rig.Open());
    ASSERT_TRUE(rig.gui.GetSkinWidget().IsLoaded());
  }

  // Clicks the slot and chooses the entry of that title (in the sub-menus
  // of the titles before it), as the user would.
  void Choose(int slot, const std::vector<std::string>& path) {
    bool chosen = false;
    user.onMenu = [&](const GUI::CMenuBase& menu) {
      const GUI::CMenuModel* model = &menu.GetModel();
      for (size_t at = 0; model != nullptr && at < path.size(); ++at) {
        const GUI::CMenuModel* next = nullptr;
        for (size_t i = 0; i < model->items.size() && next == nullptr; ++i) {
          const GUI::CMenuItemModel& item = model->items[i];
          if (item.separator || path[at] != item.title.GetString()) continue;
          if (at + 1 < path.size()) {
            next = item.subMenu;
            continue;
          }
          chosen = true;
          model->choose->Execute(static_cast<int>(i));
          return at == 0 ? static_cast<int>(i) : -1;
        }
        model = next;
      }
      return -1;
    };
    const std::string id = "slot" + std::to_string(slot) + ".action";
    DataModel::Objects::IConstAction* action = AppEngine::FindActionObject(
        rig.gui.GetSkinWidget().GetSkinUI().GetSkinModel().GetObjectsDictionary(), id.c_str(), false);
    ASSERT_NE(action, nullptr) << id;
    action->Execute();
    user.onMenu = nullptr;
    EXPECT_TRUE(chosen) << path.back();
  }

  // The slot's hosted plug-in, null when the slot holds none or it did not
  // load.
  Audio::Plugin::IAudioPlugin* Hosted(int slot) {
    Runtime::IDynamicObject* object = rig.Published("dsp.input_property" + std::to_string(slot));
    auto* property = object == nullptr ? nullptr
                                       : static_cast<AppEngine::CustomPropertyKind::R*>(object->GetMember(
                                             Runtime::TTypeInfo<AppEngine::CustomPropertyKind::R>::kTypeId));
    if (property == nullptr) return nullptr;
    const auto* value = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
        property->GetValue().GetMember(Audio::PluginHost::IAudioPluginPropertyValue::kInterfaceId));
    return value != nullptr && value->GetPluginItem() != nullptr ? value->GetPluginItem()->Get() : nullptr;
  }

  // The routing table's connections from a product port to the slot.
  int ConnectionsTo(int slot) {
    Runtime::IDynamicObject* object = rig.Published("dsp.input_property65");
    auto* property = object == nullptr ? nullptr
                                       : static_cast<AppEngine::CustomPropertyKind::R*>(object->GetMember(
                                             Runtime::TTypeInfo<AppEngine::CustomPropertyKind::R>::kTypeId));
    const auto* table = property == nullptr ? nullptr
                                            : static_cast<const Audio::PluginHost::CMIDIRoutingTable*>(
                                                  property->GetValue().GetMember(
                                                      Audio::PluginHost::CMIDIRoutingTable::kClassId));
    int count = 0;
    for (int i = 0; table != nullptr && i < table->GetCount(); ++i)
      count += table->GetConnection(i).destinationType == 1 && table->GetConnection(i).destinationIndex == slot;
    return count;
  }

  bool Shows(int slot, const std::string& name) {
    return StringValue(rig, "slot" + std::to_string(slot) + ".name").find(name) != std::string::npos;
  }

  void Run(const char* id) {
    DataModel::Objects::IConstActionWrapper* action = rig.gui.FindAction(id);
    ASSERT_NE(action, nullptr) << id;
    ASSERT_TRUE(action->IsEnabled()) << id;
    action->Execute();
  }

  SkinGUITest::CScriptedUser user;
  CFactorySkinRig rig;
};

TEST_F(SlotUndoTest, UndoAfterPasteBringsBackTheReplacedPluginWithItsStateAndRedoThePastedOne) {
  // Slot 9: a reverb whose first parameter the user turned (one gesture, as
  // in its editor).
  user.WillChoose(kFreeverb);
  Choose(9, {"Load VST..."});
  ASSERT_TRUE(rig.PumpUntil([&] { return Hosted(9) != nullptr && Shows(9, "Freeverb"); }))
      << StringValue(rig, "slot9.name");
  Audio::Plugin::HostedParameter& turned = Hosted(9)->GetProcessor().GetParameters().GetItem(0);
  const double before = turned.GetValue();
  const double set = before > 0.5 ? 0.125 : 0.875;
  turned.BeginCapture();
  turned.SetValue(set);
  turned.EndCapture();
  GUITest::Settle();

  // Slot 10: a synth, copied.
  user.WillChoose(kKars);
  Choose(10, {"Load VST..."});
  ASSERT_TRUE(rig.PumpUntil([&] { return Shows(10, "Kars"); })) << StringValue(rig, "slot10.name");
  Choose(10, {"Copy"});
  Choose(9, {"Paste"});
  ASSERT_TRUE(rig.PumpUntil([&] { return Shows(9, "Kars"); })) << StringValue(rig, "slot9.name");

  Run("Undo");
  ASSERT_TRUE(rig.PumpUntil([&] { return Shows(9, "Freeverb") && Hosted(9) != nullptr; }))
      << StringValue(rig, "slot9.name");
  EXPECT_NEAR(Hosted(9)->GetProcessor().GetParameters().GetItem(0).GetValue(), set, 1e-3);
  EXPECT_TRUE(Shows(10, "Kars"));

  Run("Redo");
  ASSERT_TRUE(rig.PumpUntil([&] { return Shows(9, "Kars") && Hosted(9) != nullptr; }))
      << StringValue(rig, "slot9.name");
  EXPECT_TRUE(Shows(10, "Kars"));
}

// A routing choice of the slot's menu is one step to undo as well.
TEST_F(SlotUndoTest, UndoTakesBackAMIDIRoutingChoice) {
  user.WillChoose(kFreeverb);
  Choose(9, {"Load VST..."});
  ASSERT_TRUE(rig.PumpUntil([&] { return Hosted(9) != nullptr; })) << StringValue(rig, "slot9.name");
  // The default routing may already feed it from the host's port.
  const int before = ConnectionsTo(9);
  ASSERT_LT(before, 17);
  Choose(9, {"MIDI Input", "All Inputs"});
  ASSERT_TRUE(rig.PumpUntil([&] { return ConnectionsTo(9) == 17; })) << ConnectionsTo(9);
  Run("Undo");
  EXPECT_TRUE(rig.PumpUntil([&] { return ConnectionsTo(9) == before; })) << ConnectionsTo(9);
  EXPECT_NE(Hosted(9), nullptr);
}

}  // namespace
