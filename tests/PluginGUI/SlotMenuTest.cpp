// The slot menu's layouts for an empty, a missing and a loaded slot, the
// entries' commands, and the MIDI routing commands, on plain model objects
// and Debian's plug-ins; a responder reads the menu instead of a person.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotMenu.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotRoutingCommands.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"

namespace {

using namespace Vexlo;
using Audio::PluginHost::CMIDIRoutingTable;
using Audio::PluginHost::CParamsMappingTable;
using Audio::PluginHost::CSlotChoice;
using Audio::PluginHost::CSlotObjects;
using Audio::PluginHost::CSlotRoutingCommands;
using Audio::PluginHost::IAudioIOEditor;
using Audio::PluginHost::ESlotCommand;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using Connection = CMIDIRoutingTable::MIDIConnection;

// Debian's dpf-plugins-vst package installs it; tests that need it skip when the file is absent.
constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";

// One line per item: the title ("-" for a separator), then " [x]" when
// ticked, " (off)" when disabled and " >" before a sub-menu's own lines.
void Lines(const GUI::CMenuModel& menu, const std::string& indent, std::vector<std::string>& out) {
  for (const GUI::CMenuItemModel& item : menu.items) {
    std::string line = indent + (item.separator ? "-" : item.title.GetString());
    if (item.checked) line += " [x]";
    if (!item.enabled) line += " (off)";
    out.push_back(line);
  }
}

// Lists this menu's own entries; the tests list a sub-menu by a separate call on what SubMenu
// returns.
std::vector<std::string> TopLines(const GUI::CMenuModel& menu) {
  std::vector<std::string> out;
  Lines(menu, "", out);
  return out;
}

// Matches the bare title, without the suffixes that Lines adds, and returns null when no entry of
// that title has a sub-menu.
const GUI::CMenuModel* SubMenu(const GUI::CMenuModel& menu, const std::string& title) {
  for (const GUI::CMenuItemModel& item : menu.items)
    if (item.subMenu != nullptr && title == item.title.GetString()) return item.subMenu;
  return nullptr;
}

// Picks a path of titles through the menu, running the last one's choice.
bool Choose(GUI::CMenuModel& menu, const std::vector<std::string>& path, size_t at = 0) {
  for (size_t i = 0; i < menu.items.size(); ++i) {
    // Paths name bare titles, so a tick does not matter; path must hold at least one title.
    if (path[at] != menu.items[i].title.GetString()) continue;
    if (at + 1 < path.size()) return menu.items[i].subMenu != nullptr && Choose(*menu.items[i].subMenu, path, at + 1);
    if (menu.choose == nullptr) return false;
    menu.choose->Execute(static_cast<int>(i));
    return true;
  }
  return false;
}

// Reads the popped-up menu and chooses along a path of titles (none: the
// menu is dismissed).
class CMenuReader : public GUI::IModalResponder {
 public:
  // The reader registers itself as the modal responder and the destructor sets it back to none, so
  // it has to outlive the popups it answers, and two responders cannot be used side by side.
  CMenuReader() { GUI::SetModalResponder(this); }
  ~CMenuReader() override { GUI::SetModalResponder(nullptr); }
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind != GUI::EModalKind::kMenu) return false;
    auto* menu = static_cast<GUI::CMenuModel*>(
        const_cast<GUI::CMenuBase*>(static_cast<const GUI::CMenuBase*>(request.subject))->GetNativeMenu());
    // The lines are taken before the choice runs, so they show the menu as it was popped up.
    shown = TopLines(*menu);
    if (inspect) inspect(*menu);
    if (!path.empty()) {
      EXPECT_TRUE(Choose(*menu, path)) << path.back();
    }
    // Choose has already run the entry, so the popup itself is told that nothing was picked.
    answer = -1;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 5000; }

  // A new popup overwrites these lines, whereas path and inspect stay set for later popups until
  // the test changes them.
  std::vector<std::string> shown;
  std::vector<std::string> path;
  std::function<void(const GUI::CMenuModel&)> inspect;
};

// Answers the menu's questions from plain flags and records the chosen commands without carrying
// them out, so a choice leaves the slot as it was.
class CTarget : public Audio::PluginHost::ISlotMenuTarget {
 public:
  bool IsPluginLoaded() const override { return loaded; }
  bool IsEditorShown() const override { return editorShown; }
  bool IsLearnMode() const override { return learning; }
  bool IsTrackUndo() const override { return trackUndo; }
  bool CanPaste() const override { return paste; }
  bool CanPasteWithMap() const override { return pasteWithMap; }
  void RunSlotCommand(const CSlotChoice& choice) override { ran.push_back(choice); }

  // Track undo starts on, which is why the expected layouts end in "Track Undo [x]" unless a test
  // clears it.
  bool loaded = false, editorShown = false, learning = false, trackUndo = true, paste = false, pasteWithMap = false;
  std::vector<CSlotChoice> ran;
};

// A slot made of plain objects, together with the menu's target. The objects member holds pointers
// to other members, so a CSlot must not be copied.
struct CSlot {
  // The bare slot: without the optional objects that WithEverything adds, the menu has no mapping,
  // routing or rename entries.
  CSlot() {
    objects.pluginProperty = &plugin;
    objects.sampleRate = &sampleRate;
    objects.widget = &widget;
    objects.slotIndex = 3;
  }
  void WithEverything() {
    objects.customName = &customName;
    objects.pluginName = &pluginName;
    objects.mappingProperty = &mapping;
    objects.routingProperty = &routing;
    objects.midiInputPorts = {"In A", "In B"};
    objects.midiOutputPorts = {"Out A", "Out B", "Out C"};
    mapping.SetValue(CParamsMappingTable(0));
    routing.SetValue(CMIDIRoutingTable());
  }
  void Route(const std::vector<Connection>& connections) {
    CMIDIRoutingTable table;
    for (const Connection& c : connections) table.AddConnection(c);
    routing.SetValue(table);
  }
  const CMIDIRoutingTable& Routing() const {
    return *static_cast<const CMIDIRoutingTable*>(routing.GetValue().GetMember(CMIDIRoutingTable::kClassId));
  }
  // Pops the menu up and returns what the reader, as the registered responder, saw. If no menu
  // comes up, this is still the list from the popup before.
  std::vector<std::string> Show(CMenuReader& reader) {
    Audio::PluginHost::ShowSlotMenu(objects, target);
    return reader.shown;
  }

  CCaptureCustomProperty plugin;
  CCaptureParam sampleRate;
  CCaptureString customName;
  CCaptureString pluginName;
  CCaptureCustomProperty mapping;
  CCaptureCustomProperty routing;
  GUI::Widgets::CButton widget;
  CSlotObjects objects;
  CTarget target;
};

const std::vector<std::string> kLoads = {"Load VST...", "Load VST3...", "Load AU..."};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(SlotMenuTest, EmptyAndMissingSlotsOfferWhatTheirStateAllows) {
  CMenuReader reader;
  Audio::VST3Host::CVST3PluginPropertyValue vst3;
  // The path leads nowhere, so the load fails, but the value still describes the plug-in and makes
  // the slot a missing one.
  vst3.LoadPlugin("/nowhere/Gone.vst3", Audio::VST3Host::CVST3ClassID{});
  Audio::AUHost::CAUPluginPropertyValue unit;
  unit.LoadPlugin(Audio::AUHost::AUPluginID{}, "Gone");
  // A null value leaves the slot empty; mapping adds the property without a table in it, which is
  // enough to bring up "Paste with Map".
  struct Case {
    const char* what;
    const DataModel::Objects::IDynamicPropertyValue* value;
    bool mapping;
    bool paste;
    std::vector<std::string> menu;
  } cases[] = {
      {"empty", nullptr, false, false, Join({kLoads, {"Paste (off)", "-", "Track Undo [x]"}})},
      {"empty, mapped, pasteable", nullptr, true, true,
       Join({kLoads, {"Paste", "Paste with Map (off)", "-", "Track Undo [x]"}})},
      {"missing VST 3", &vst3, false, false,
       Join({{"More Info", "Relocate...", "Bypass (off)", "-"}, kLoads,
             {"Paste (off)", "No Plug-in", "-", "Track Undo [x]"}})},
      {"missing Audio Unit", &unit, false, false,
       Join({{"More Info", "Bypass (off)", "-"}, kLoads, {"Paste (off)", "No Plug-in", "-", "Track Undo [x]"}})},
  };
  // The two missing cases differ in one entry: the VST 3 plug-in can be relocated, the Audio Unit
  // has no "Relocate...".
  for (const Case& c : cases) {
    CSlot slot;
    if (c.value != nullptr) slot.plugin.SetValue(*c.value);
    if (c.mapping) slot.objects.mappingProperty = &slot.mapping;
    slot.target.paste = c.paste;
    EXPECT_EQ(slot.Show(reader), c.menu) << c.what;
  }

  // The missing VST 3 plug-in's "Relocate..." looks for a VST 3 module.
  CSlot slot;
  slot.plugin.SetValue(vst3);
  reader.path = {"Relocate..."};
  slot.Show(reader);
  ASSERT_EQ(slot.target.ran.size(), 1u);
  EXPECT_EQ(slot.target.ran[0].command, ESlotCommand::kRelocateVST3Plugin);

  // Without the sample rate there is no menu at all.
  CSlot bare;
  bare.objects.sampleRate = nullptr;
  // The reader still holds the lines of the popup before, which would hide that none came up.
  reader.shown.clear();
  EXPECT_TRUE(bare.Show(reader).empty());
}

class LoadedSlotMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a body can rely on plugin being set.
    if (!std::filesystem::exists(kFreeverb)) GTEST_SKIP() << "dpf-plugins-vst is not installed";
    ASSERT_TRUE(verb.LoadPlugin(kFreeverb, 0));
    slot.WithEverything();
    slot.plugin.SetValue(verb);
    slot.target.loaded = true;
    // The tests change the plug-in through this pointer and read the result in the menu, so verb
    // and the slot's property have to lead to the same plug-in.
    plugin = verb.GetPlugin();
    for (int i = 0; i < 3; ++i) {
      controls[i].GetInfo().SetName(("Control 0" + std::to_string(i + 1)).c_str());
      slot.objects.controls.push_back(&controls[i]);
    }
  }
  // Names are read from the plug-in, so the expectations do not depend on what it calls its
  // parameters.
  std::string Param(int p) { return plugin->GetProcessor().GetParameters().GetItem(p).GetInfo().GetName(); }

  Audio::VSTHost::CVSTPluginPropertyValue verb;
  Audio::Plugin::IAudioPlugin* plugin = nullptr;
  CCaptureParam controls[3];
  CSlot slot;
  CMenuReader reader;
};

TEST_F(LoadedSlotMenuTest, ALoadedSlotListsItsEditorPresetsMappingRoutingAndRename) {
  slot.target.editorShown = true;
  // Whether "Presets" is enabled depends on the installed plug-in, so the expectation asks it.
  const bool presets = plugin->GetPresets().GetCount() > 0;
  EXPECT_EQ(slot.Show(reader),
            Join({{"Hide Editor", "Bypass", presets ? "Presets" : "Presets (off)", "Cut", "Copy", "Center Editor", "-"},
                  kLoads,
                  {"Paste (off)", "Paste with Map (off)", "No Plug-in", "-", "Params Map", "MIDI Input", "MIDI Output",
                   "Audio I/O...", "-", "Rename...", "Track Undo [x]"}}));

  // Bypassed, without track undo, the editor hidden, no name strings.
  plugin->GetProcessor().SetBypass(true);
  slot.target.editorShown = false;
  slot.target.trackUndo = false;
  // Taking pluginName away is enough to lose "Rename...", though customName is still set; the
  // separator then stands right above "Track Undo".
  slot.objects.pluginName = nullptr;
  const std::vector<std::string> shown = slot.Show(reader);
  EXPECT_EQ(shown[0], "Show Editor");
  EXPECT_EQ(shown[1], "Bypass [x]");
  EXPECT_EQ(shown[shown.size() - 2], "-");
  EXPECT_EQ(shown.back(), "Track Undo");
  plugin->GetProcessor().SetBypass(false);
}

TEST_F(LoadedSlotMenuTest, ParamsMapNamesTheControlOrTheRowOfEachAssignedParameter) {
  // Row 1 has a control, so parameter 0 shows "Control 02". Row 5 is past the three controls, so
  // parameter 2 shows the zero-based row number, "Assign # 5". Row 2 belongs to slot 7, so
  // parameter 1 shows as unassigned.
  CParamsMappingTable table(6);
  table[1] = CParamsMappingTable::PluginParamIndex(3, 0);
  table[5] = CParamsMappingTable::PluginParamIndex(3, 2);
  table[2] = CParamsMappingTable::PluginParamIndex(7, 1);  // another slot's
  slot.mapping.SetValue(table);
  slot.target.learning = true;
  std::vector<std::string> map;
  // The lambda stays set for the later popups and appends to map again, after the checks on it are
  // done.
  reader.inspect = [&](const GUI::CMenuModel& menu) { Lines(*SubMenu(menu, "Params Map"), "", map); };
  const std::vector<std::string> shown = slot.Show(reader);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Params Map [x]"), shown.end());
  const int count = plugin->GetProcessor().GetParameters().GetCount();
  ASSERT_GE(count, 3);
  ASSERT_EQ(map.size(), static_cast<size_t>(4 + count));
  EXPECT_EQ(std::vector<std::string>(map.begin(), map.begin() + 4),
            (std::vector<std::string>{"Map All Params", "Learn Mode (On) [x]", "Reset All Assignments", "-"}));
  EXPECT_EQ(map[4], Param(0) + " (Control 02) [x]");
  EXPECT_EQ(map[5], Param(1));
  EXPECT_EQ(map[6], Param(2) + " (Assign # 5) [x]");

  // The part in brackets belongs to the title, the tick does not.
  reader.path = {"Params Map", Param(2) + " (Assign # 5)"};
  slot.Show(reader);
  ASSERT_EQ(slot.target.ran.size(), 1u);
  EXPECT_EQ(slot.target.ran[0].command, ESlotCommand::kToggleParameterMapping);
  // The index is the parameter's own, not that of row 5, which holds it.
  EXPECT_EQ(slot.target.ran[0].index, 2);
  reader.path = {"Params Map", "Reset All Assignments"};
  slot.Show(reader);
  // Here -1 stands for all of the slot's assignments.
  EXPECT_EQ(slot.target.ran[1].index, -1);
}

TEST_F(LoadedSlotMenuTest, MidiMenusTickThePortsAndChannelsThatReachTheSlot) {
  // In a connection the second number is the source, the fourth the destination and the fifth the
  // channel, 0 for all. In A reaches slot 3 on channels 3 and 4, In B goes to slot 6, and slot 3
  // feeds Out A and Out C. Source 9 is not a listed port, so it adds no line.
  slot.Route({Connection(0, 0, 1, 3, 3), Connection(0, 0, 1, 3, 4), Connection(0, 1, 1, 6, 0),
              Connection(1, 3, 0, 0, 0), Connection(1, 3, 0, 2, 0), Connection(0, 9, 1, 3, 0)});
  std::vector<std::string> input, port, output;
  reader.inspect = [&](const GUI::CMenuModel& menu) {
    const GUI::CMenuModel* in = SubMenu(menu, "MIDI Input");
    Lines(*in, "", input);
    Lines(*SubMenu(*in, "In A"), "", port);
    Lines(*SubMenu(menu, "MIDI Output"), "", output);
  };
  const std::vector<std::string> shown = slot.Show(reader);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "MIDI Input [x]"), shown.end());
  EXPECT_EQ(input, (std::vector<std::string>{"None", "All Inputs", "-", "In A [x]", "In B"}));
  // "None", "All Channels" and a separator, then 16 channels: 3 + 16 = 19.
  ASSERT_EQ(port.size(), 19u);
  EXPECT_EQ(std::vector<std::string>(port.begin(), port.begin() + 7),
            (std::vector<std::string>{"None", "All Channels", "-", "Channel 1", "Channel 2", "Channel 3 [x]",
                                      "Channel 4 [x]"}));
  EXPECT_EQ(port.back(), "Channel 16");
  EXPECT_EQ(output, (std::vector<std::string>{"None", "All Outputs", "-", "Out A [x]", "Out B", "Out C [x]"}));

  reader.inspect = nullptr;
  // The target does not edit the routing, so all three choices meet the same state: a ticked entry
  // asks for removal, an unticked one for adding.
  reader.path = {"MIDI Input", "In A", "Channel 3"};
  slot.Show(reader);
  reader.path = {"MIDI Input", "In A", "Channel 5"};
  slot.Show(reader);
  reader.path = {"MIDI Output", "Out B"};
  slot.Show(reader);
  ASSERT_EQ(slot.target.ran.size(), 3u);
  EXPECT_EQ(slot.target.ran[0].command, ESlotCommand::kRemoveMIDIInput);
  EXPECT_EQ(slot.target.ran[0].channel, 3);
  EXPECT_EQ(slot.target.ran[1].command, ESlotCommand::kAddMIDIInput);
  EXPECT_EQ(slot.target.ran[1].channel, 5);
  EXPECT_EQ(slot.target.ran[2].command, ESlotCommand::kAddMIDIOutput);
  EXPECT_EQ(slot.target.ran[2].index, 1);

  // "All Outputs" once every listed port is connected.
  slot.Route({Connection(1, 3, 0, 0, 0), Connection(1, 3, 0, 1, 0), Connection(1, 3, 0, 2, 0)});
  // Lines appends, so the earlier list has to go first.
  output.clear();
  reader.path.clear();
  reader.inspect = [&](const GUI::CMenuModel& menu) { Lines(*SubMenu(menu, "MIDI Output"), "", output); };
  slot.Show(reader);
  EXPECT_EQ(output[1], "All Outputs [x]");
}

// Writes down every change of the routing property.
struct CWrites : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// The connections of a table holding these, in the table's own order.
std::vector<Connection> Table(const std::vector<Connection>& connections) {
  // Sending the expected connections through a table puts them in the order the property's table
  // has, so a test can write them in any order.
  CMIDIRoutingTable table;
  for (const Connection& c : connections) table.AddConnection(c);
  return table.GetConnections();
}

// Compares place by place, so both lists have to come from a table.
bool Same(const std::vector<Connection>& a, const std::vector<Connection>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].IsIdentical(b[i])) return false;
  return true;
}

TEST(SlotRoutingTest, CommandsEditOnlyTheSlotsConnectionsAndWriteOnlyChanges) {
  CSlot slot;
  slot.WithEverything();
  slot.objects.midiInputPorts = {"A", "B", "C"};
  // The commands have to follow slot.objects itself: the slot number cleared at the end must take
  // effect without a new commands object.
  CSlotRoutingCommands commands(slot.objects);
  // Slot 8 listens to port 1 too; this connection must come through the edits of slot 3 unchanged.
  const Connection other(0, 1, 1, 8, 0);
  slot.Route({other});
  CWrites writes;
  slot.routing.GetValueChangedEvent().AddListener(&writes);
  const auto routed = [&] { return slot.Routing().GetConnections(); };

  // Port -1 means every listed port and channel 0 all channels; the three connections arrive in
  // one write.
  commands.AddMIDIInput(-1, 0);
  EXPECT_TRUE(Same(routed(), Table({Connection(0, 0, 1, 3, 0), Connection(0, 1, 1, 3, 0), Connection(0, 2, 1, 3, 0), other})));
  EXPECT_EQ(writes.count, 1);
  commands.AddMIDIInput(-1, 0);
  EXPECT_EQ(writes.count, 1);

  // One channel replaces the port's all-channels connection, and back.
  commands.AddMIDIInput(1, 3);
  EXPECT_TRUE(Same(routed(), Table({Connection(0, 0, 1, 3, 0), Connection(0, 1, 1, 3, 3), Connection(0, 2, 1, 3, 0), other})));
  commands.AddMIDIInput(1, 0);
  EXPECT_TRUE(Same(routed(), Table({Connection(0, 0, 1, 3, 0), Connection(0, 1, 1, 3, 0), Connection(0, 2, 1, 3, 0), other})));

  commands.RemoveMIDIInput(-1, 0);
  EXPECT_TRUE(Same(routed(), Table({other})));

  // Outputs follow the output list, whatever the inputs are.
  commands.AddMIDIOutput(-1);
  // For outputs the slot is the source, so 3 stands in second place and the port in fourth.
  EXPECT_TRUE(Same(routed(), Table({other, Connection(1, 3, 0, 0, 0), Connection(1, 3, 0, 1, 0), Connection(1, 3, 0, 2, 0)})));
  commands.RemoveMIDIOutput(2);
  EXPECT_EQ(slot.Routing().GetCount(), 3);
  const int before = writes.count;
  commands.RemoveMIDIOutput(2);
  // Input 0 has no channel 7 connection, so there is nothing to remove and nothing is written.
  commands.RemoveMIDIInput(0, 7);
  EXPECT_EQ(writes.count, before);

  // Without a slot number nothing is routed.
  slot.objects.slotIndex = -1;
  commands.AddMIDIOutput(-1);
  EXPECT_EQ(writes.count, before);
  // The local writes is destroyed before slot, so the property must drop its pointer first.
  slot.routing.GetValueChangedEvent().RemoveListenerAll(&writes);
}


// Stands for the I/O window: writes down how it was asked and edits the
// map as told.
class CScriptedIOEditor : public IAudioIOEditor {
 public:
  bool Edit(Audio::DSP::CProcessorIOMap& map, Audio::Plugin::IAudioProcessor&, int inputChoices, int outputChoices,
            const char* title, GUI::IWidget*) override {
    asked.push_back(std::string(title) + " " + std::to_string(inputChoices) + "/" + std::to_string(outputChoices));
    // A negative count leaves the map alone. The edit is made even when confirm is false, so the
    // caller has to discard a cancelled map.
    if (inputs >= 0) map.SetInputsCount(inputs);
    return confirm;
  }
  std::vector<std::string> asked;
  int inputs = -1;
  bool confirm = true;
};

// Records a message box as "title | message" and answers it with 0; modal requests of other kinds
// are declined.
class CBoxes : public GUI::IModalResponder {
 public:
  CBoxes() { GUI::SetModalResponder(this); }
  ~CBoxes() override { GUI::SetModalResponder(nullptr); }
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    if (request.kind != GUI::EModalKind::kMessageBox) return false;
    const auto* box = static_cast<const GUI::CMessageBoxDescription*>(request.subject);
    shown.push_back(std::string(box->title ? box->title : "") + " | " + (box->message ? box->message : ""));
    answer = 0;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 5000; }
  std::vector<std::string> shown;
};

TEST(SlotAudioIOTest, AChangedMapInstallsAReloadedCopyAndAnUnchangedOneNothing) {
  if (!std::filesystem::exists(kFreeverb)) GTEST_SKIP() << "dpf-plugins-vst is not installed";
  TempFolder scratch;
  // The test deletes the module later, so it works on a copy of the installed one.
  const std::string moved = scratch / "Verb.so";
  std::filesystem::copy_file(kFreeverb, moved);
  CSlot slot;
  slot.WithEverything();
  CCaptureParam inputs, outputs;
  inputs.GetInfo().SetMaxValue(64.0);
  outputs.GetInfo().SetMaxValue(64.0);
  inputs.SetValue(2.0);
  // With 2.0 inputs and 5.6 outputs the expected text is 6/6, so the input choices are not limited
  // to the two connected inputs.
  outputs.SetValue(5.6);
  slot.objects.connectedInputs = &inputs;
  slot.objects.connectedOutputs = &outputs;
  Audio::VSTHost::CVSTPluginPropertyValue verb;
  ASSERT_TRUE(verb.LoadPlugin(moved.c_str(), 0));
  slot.plugin.SetValue(verb);
  slot.customName.SetValue("Plate");
  CWrites writes;
  // The listener comes after the first SetValue, so the count covers just what the commands
  // install.
  slot.plugin.GetValueChangedEvent().AddListener(&writes);
  CSlotRoutingCommands commands(slot.objects);
  CScriptedIOEditor editor;
  CBoxes boxes;
  // Reads the item anew at each call; a different pointer is the sign that a reloaded copy was
  // installed.
  const auto holder = [&] { return Audio::PluginHost::SlotPluginValue(slot.objects)->GetPluginItem(); };
  auto* const first = holder();

  // Confirmed unchanged, or changed and cancelled: the plug-in stays.
  commands.EditAudioIO(editor);
  editor.inputs = 2;
  editor.confirm = false;
  commands.EditAudioIO(editor);
  EXPECT_EQ(writes.count, 0);
  EXPECT_EQ(editor.asked, (std::vector<std::string>{"Plate Audio I/O 6/6", "Plate Audio I/O 6/6"}));

  // The same edit as before, this time confirmed: one write puts in a new item with two inputs.
  editor.confirm = true;
  commands.EditAudioIO(editor);
  EXPECT_EQ(writes.count, 1);
  ASSERT_NE(holder(), nullptr);
  EXPECT_NE(holder(), first);
  EXPECT_EQ(Audio::PluginHost::SlotPluginValue(slot.objects)->GetIOMap().GetInputsCount(), 2);
  EXPECT_TRUE(boxes.shown.empty());

  // A copy that cannot load again leaves the working plug-in in the slot.
  auto* const working = holder();
  // The plug-in already loaded stays usable, but loading it again from this path now fails.
  std::filesystem::remove(moved);
  // The count has to differ from the installed 2, otherwise the map would be unchanged and no
  // reload would be tried.
  editor.inputs = 1;
  commands.EditAudioIO(editor);
  EXPECT_EQ(writes.count, 1);
  EXPECT_EQ(holder(), working);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Searching backwards from position 0 tests for a prefix; the rest of the message is left open.
  EXPECT_EQ(boxes.shown[0].rfind("Error Reloading the Plug-In | Could not reload \"", 0), 0u);
  slot.plugin.GetValueChangedEvent().RemoveListenerAll(&writes);
}

}  // namespace
