// The slot menu on a slot action attached to a skin model: the menu's own
// commands (editor, bypass, track undo) and the entries that reach the
// action's mapping and the routing table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotActionTestSupport.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotMenuController.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/GUI/Menu.h"

namespace {

using namespace SlotTest;
using PluginHost::CSlotMenuController;

// Lists the top level alone, a separator as "-" and a ticked entry with " [x]" after its title, so
// index 0 is the first entry.
std::vector<std::string> SlotEntryTitles(const GUI::CMenuModel& menu) {
  std::vector<std::string> titles;
  for (const GUI::CMenuItemModel& item : menu.items)
    titles.push_back(std::string(item.separator ? "-" : item.title.GetString()) + (item.checked ? " [x]" : ""));
  return titles;
}

// Runs the entry of that title, in the menu or one of its sub-menus.
bool Choose(GUI::CMenuModel& menu, const std::vector<std::string>& path, size_t at = 0) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    // Compares bare titles, so "Bypass" matches whether or not it is ticked; path must not be
    // empty.
    if (path[at] != menu.items[i].title.GetString()) continue;
    // Titles left in the path lead into the sub-menu; an entry without one ends the search with
    // false.
    if (at + 1 < path.size()) return menu.items[i].subMenu != nullptr && Choose(*menu.items[i].subMenu, path, at + 1);
    // The command takes the index within this menu; an entry of a sub-menu is run through that
    // sub-menu's own command.
    menu.choose->Execute(static_cast<int>(i));
    return true;
  }
  return false;
}

class SlotMenuActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position in "Keys;Pads" is the port's source index, so Keys is 0.
    action = rig.MakeAction({{"plugin_show_editor_param_id", "show"},
                             {"midi_routing_property_id", "routing"},
                             {"midi_input_ports", "Keys;Pads"}});
    routing = new DataModel::Objects::CCaptureCustomProperty();
    // Routing() dereferences the table it finds here, so the property starts with an empty one.
    routing->SetValue(PluginHost::CMIDIRoutingTable());
    rig.model.AddObject("routing", routing, nullptr, 1);
    action->Attach(rig.connect);
  }
  void TearDown() override { action->Detach(); }

  // The menu as built now, and a choice run on a menu built the same way.
  std::vector<std::string> Menu() {
    // A new controller and menu are built at each call, so titles and ticks show the state at that
    // moment.
    CSlotMenuController controller(*action);
    auto menu = PluginHost::BuildSlotMenu(controller.GetObjects(), controller);
    return SlotEntryTitles(*static_cast<GUI::CMenuModel*>(menu->GetNativeMenu()));
  }
  void Run(const std::vector<std::string>& path) {
    CSlotMenuController controller(*action);
    auto menu = PluginHost::BuildSlotMenu(controller.GetObjects(), controller);
    EXPECT_TRUE(Choose(*static_cast<GUI::CMenuModel*>(menu->GetNativeMenu()), path)) << path.back();
  }
  // The checks call this again after a command instead of keeping the reference across a change of
  // the property.
  const PluginHost::CMIDIRoutingTable& Routing() {
    return *static_cast<const PluginHost::CMIDIRoutingTable*>(
        routing->GetValue().GetMember(PluginHost::CMIDIRoutingTable::kClassId));
  }

  CSlotRig rig;
  std::unique_ptr<PluginHost::CLoadAudioPluginAction> action;
  DataModel::Objects::CCaptureCustomProperty* routing = nullptr;
};

TEST_F(SlotMenuActionTest, BypassAndTrackUndoFlipTogetherWithTheirParameters) {
  CFakeHostedPlugin& plugin = rig.Load("Verb");
  std::vector<std::string> menu = Menu();
  ASSERT_GE(menu.size(), 2u);
  EXPECT_EQ(menu[0], "Show Editor");
  EXPECT_EQ(menu[1], "Bypass");
  EXPECT_EQ(menu.back(), "Track Undo [x]");

  Run({"Bypass"});
  EXPECT_EQ(plugin.bypassCalls.back(), true);
  EXPECT_EQ(rig.params["bypass"]->GetValue(), 1.0);
  EXPECT_EQ(Menu()[1], "Bypass [x]");

  // Track undo starts switched on, so choosing it once switches it off.
  Run({"Track Undo"});
  EXPECT_EQ(rig.params["undo"]->GetValue(), 0.0);
  EXPECT_FALSE(action->IsTrackUndo());
  EXPECT_EQ(Menu().back(), "Track Undo");
}

TEST_F(SlotMenuActionTest, HideEditorHidesItAndWritesTheShowParameter) {
  rig.Load("Verb");
  rig.params["show"]->SetValue(1.0);
  EXPECT_EQ(Menu()[0], "Hide Editor");
  Run({"Hide Editor"});
  EXPECT_EQ(rig.params["show"]->GetValue(), 0.0);
  EXPECT_EQ(Menu()[0], "Show Editor");
}

TEST_F(SlotMenuActionTest, MidiEntriesEditTheRoutingTableOfThisSlot) {
  rig.Load("Verb");
  // "All Inputs" makes one connection for each listed port, here Keys and Pads.
  Run({"MIDI Input", "All Inputs"});
  EXPECT_EQ(Routing().GetCount(), 2);
  // Channel 3 replaces the connection for all channels that Keys had, so the count stays at 2.
  Run({"MIDI Input", "Keys", "Channel 3"});
  const std::vector<std::string> menu = Menu();
  EXPECT_NE(std::find(menu.begin(), menu.end(), "MIDI Input [x]"), menu.end());
  ASSERT_EQ(Routing().GetCount(), 2);
  // The connections are searched because their order is the table's own; 7 is this slot's number.
  bool channel3 = false;
  for (const auto& c : Routing().GetConnections())
    channel3 = channel3 || (c.sourceIndex == 0 && c.destinationIndex == 7 && c.channel == 3);
  EXPECT_TRUE(channel3);
  // "None" clears the channel 3 connection of Keys as well as the all-channels one of Pads.
  Run({"MIDI Input", "None"});
  EXPECT_EQ(Routing().GetCount(), 0);
}

TEST_F(SlotMenuActionTest, AMissingPluginOffersMoreInfoAndNoPluginEmptiesTheSlot) {
  rig.SetMissing();
  std::vector<std::string> menu = Menu();
  EXPECT_EQ(menu[0], "More Info");
  // The slot is now empty, so its menu opens with the load entries instead of "More Info".
  Run({"No Plug-in"});
  EXPECT_EQ(Menu()[0], "Load VST...");
  EXPECT_STREQ(rig.strings["name"]->GetValue(), "No Plug-in");
}

}  // namespace
