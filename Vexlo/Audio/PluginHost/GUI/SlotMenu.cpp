/*
 * Turns the present state of one grid slot into a popup menu and shows it. BuildSlotMenu hands the
 * objects to a short-lived builder, which reads the plug-in value, the mapping table and the
 * routing table and fixes labels, check marks and enabled flags from them. A picked entry comes
 * back to the target through RunSlotCommand, from a command object or from a row of a CChoiceMenu;
 * preset entries alone skip the target and act on the plug-in. Entries hold references to the
 * target or the plug-in, so both must outlive the menu.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotMenu.h"

#include <optional>
#include <string>
#include <vector>

#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/Plugin/IPreset.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::Audio::PluginHost {

namespace {

using DataModel::Objects::CAction;

// Holds the choice by value and the target by reference: it may outlive the builder that made it,
// but not the target.
class CChoiceCommand : public Core::ICommand {
 public:
  CChoiceCommand(ISlotMenuTarget& target, CSlotChoice choice) : target_(target), choice_(choice) {}
  void Execute() override { target_.RunSlotCommand(choice_); }

 private:
  ISlotMenuTarget& target_;
  CSlotChoice choice_;
};

// The plug-in is held by the slot while the menu runs: the entry only
// names the preset by its position.
class CPresetCommand : public Core::ICommand {
 public:
  CPresetCommand(Plugin::IAudioPlugin& plugin, int index) : plugin_(plugin), index_(index) {}
  void Execute() override {
    // The count is read again when the entry runs: with index 7 and only 5 presets left by then,
    // nothing is loaded.
    if (index_ < plugin_.GetPresets().GetCount()) plugin_.GetPresets().GetItem(index_).Load();
  }

 private:
  Plugin::IAudioPlugin& plugin_;
  int index_;
};

// Returns the new entry's position in the menu, which callers pass on to SetItemChecked.
int AddCommand(GUI::CMenuBase& menu, const char* label, Core::ICommand* command, bool enabled = true) {
  auto* action = new CAction(command, true);
  action->GetInfo().SetName(label);
  action->Enable(enabled);
  return menu.AddActionItem(action, 1, nullptr);
}

// A sub-menu whose entries are plain rows with the slot choice each runs
// kept beside them: a plug-in's parameters list thousands of entries, and
// an action object per entry made the menu slow to open and to close.
class CChoiceMenu : public GUI::CMenu {
 public:
  CChoiceMenu(const char* title, ISlotMenuTarget& target) : GUI::CMenu(title), target_(target) {}

  // Separators take a position but store no choice, so the vector grows to index + 1 and the gap
  // stays empty. In "Params Map" three commands sit at 0 to 2 and the separator at 3; the first
  // parameter gets index 4, and the resize from 3 to 5 leaves position 3 without a choice.
  int AddChoice(const char* label, const CSlotChoice& choice) {
    const int index = AddTextItem(label, nullptr);
    choices_.resize(static_cast<size_t>(index) + 1);
    choices_[static_cast<size_t>(index)] = choice;
    return index;
  }

  // Room for that many rows and their choices.
  void Reserve(int count) {
    ReserveItems(count);
    // A negative count would turn into a huge size_t, hence the test.
    if (count > 0) choices_.reserve(static_cast<size_t>(count));
  }

 protected:
  void OnItemSelected(int index) override {
    // The vector can be shorter than the menu, because rows after the last choice never grow it.
    // In "MIDI Input" the choices fill 0 and 1, while the port sub-menus start at 3 and are
    // stopped by the size test.
    if (index < 0 || static_cast<size_t>(index) >= choices_.size() || !choices_[static_cast<size_t>(index)]) return;
    if (!GetModel().items[static_cast<size_t>(index)].enabled) return;
    target_.RunSlotCommand(*choices_[static_cast<size_t>(index)]);
  }

 private:
  ISlotMenuTarget& target_;
  // None for separators and sub-menus.
  std::vector<std::optional<CSlotChoice>> choices_;
};

// Used for one Build call. It keeps only references, so the slot objects and the target must stay
// alive while it works.
class CBuilder {
 public:
  CBuilder(const CSlotObjects& objects, ISlotMenuTarget& target) : objects_(objects), target_(target) {}

  // The static type of the menu picks the overload, and the fourth argument differs: here it is
  // the enabled flag, for a CChoiceMenu it is the index. A -1 passed here in fourth place would
  // mean enabled, with index 0.
  int Add(GUI::CMenuBase& menu, const char* label, ESlotCommand command, bool enabled = true, int index = 0,
          int channel = 0) {
    return AddCommand(menu, label, new CChoiceCommand(target_, CSlotChoice{command, index, channel}), enabled);
  }
  int Add(CChoiceMenu& menu, const char* label, ESlotCommand command, int index = 0, int channel = 0) {
    return menu.AddChoice(label, CSlotChoice{command, index, channel});
  }

  void AddPresets(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin) {
    auto* presets = new GUI::CMenu("Presets");
    const int count = plugin.GetPresets().GetCount();
    for (int i = 0; i < count; ++i)
      AddCommand(*presets, plugin.GetPresets().GetItem(i).GetName(), new CPresetCommand(plugin, i));
    // A plug-in without presets still gets the sub-menu, greyed out.
    const int index = menu.AddSubMenu(presets, 1);
    menu.SetItemEnabled(index, count > 0);
  }

  // Turns the mapping table round first, from row to parameter into parameter to row, so that the
  // long parameter loop needs no table search. If row 5 assigns parameter 3 of this slot, rowOf[3]
  // becomes 5; parameters left at -1 are unassigned. When two rows name the same parameter, the
  // later row is the one shown.
  void AddParamsMap(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin) {
    const Plugin::HostedParameters& parameters = plugin.GetProcessor().GetParameters();
    const int count = parameters.GetCount();
    std::vector<int> rowOf(static_cast<size_t>(count), -1);
    bool anyMapped = false;
    const auto* table = static_cast<const CParamsMappingTable*>(
        objects_.mappingProperty->GetValue().GetMember(CParamsMappingTable::kClassId));
    for (int r = 0; table != nullptr && r < table->GetCount(); ++r) {
      const int p = (*table)[r].paramIndex;
      // Rows of other slots are skipped, and so are parameter indices the loaded plug-in does not
      // have, which would fall outside rowOf.
      if ((*table)[r].pluginPropIndex != objects_.slotIndex || p < 0 || p >= count) continue;
      rowOf[static_cast<size_t>(p)] = r;
      anyMapped = true;
    }
    auto* map = new CChoiceMenu("Params Map", target_);
    // The four extra rows are the three commands and the separator ahead of the parameters.
    map->Reserve(count + 4);
    Add(*map, "Map All Params", ESlotCommand::kMapAllParameters);
    const bool learning = target_.IsLearnMode();
    map->SetItemChecked(Add(*map, learning ? "Learn Mode (On)" : "Learn Mode (Off)", ESlotCommand::kToggleLearnMode),
                        learning);
    // Index -1 stands for every parameter of the slot, where the rows below pass their own index.
    Add(*map, "Reset All Assignments", ESlotCommand::kToggleParameterMapping, -1);
    map->AddSeparator();
    std::string label;
    for (int p = 0; p < count; ++p) {
      const char* name = parameters.GetItem(p).GetInfo().GetName();
      const int r = rowOf[static_cast<size_t>(p)];
      if (r < 0) {
        // Most parameters are on no control: their name is the row's text.
        Add(*map, name, ESlotCommand::kToggleParameterMapping, p);
        continue;
      }
      // A std::string must not be assigned a null pointer, so a missing name becomes empty text.
      label = name != nullptr ? name : "";
      const size_t row = static_cast<size_t>(r);
      // Table row and control share one index. For row 5 the text is "Cutoff (Knob)" when
      // controls[5] is resolved and named "Knob", and "Cutoff (Assign # 5)" when it is null or the
      // list is shorter.
      if (row < objects_.controls.size() && objects_.controls[row] != nullptr)
        label.append(" (").append(objects_.controls[row]->GetInfo().GetName()).append(")");
      else
        label.append(" (Assign # ").append(std::to_string(r)).append(")");
      map->SetItemChecked(Add(*map, label.c_str(), ESlotCommand::kToggleParameterMapping, p), true);
    }
    const int index = menu.AddSubMenu(map, 1);
    menu.SetItemEnabled(index, count > 0);
    menu.SetItemChecked(index, anyMapped);
  }

  // Gathers the connections that end at this slot, grouped by source port, before any row is made.
  // The connected flags tell whether a port feeds the slot at all, and the marked flags tell on
  // which channels. A null table gives a menu with nothing connected.
  void AddMIDIInput(GUI::CPopupMenu& menu, const CMIDIRoutingTable* table) {
    const size_t ports = objects_.midiInputPorts.size();
    std::vector<bool> connected(ports, false);
    // Position 0 stands for all channels and 1 to 16 for the single ones, hence 17 flags per port.
    std::vector<std::vector<bool>> marked(ports, std::vector<bool>(17, false));
    for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
      const CMIDIRoutingTable::MIDIConnection& c = table->GetConnection(i);
      if (c.destinationType != 1 || c.destinationIndex != objects_.slotIndex || c.sourceIndex < 0 ||
          static_cast<size_t>(c.sourceIndex) >= ports)
        continue;
      connected[static_cast<size_t>(c.sourceIndex)] = true;
      // A channel outside 0 to 16 marks no row, yet its port still counts as connected.
      if (c.channel >= 0 && c.channel <= 16) marked[static_cast<size_t>(c.sourceIndex)][static_cast<size_t>(c.channel)] = true;
    }
    bool any = false;
    // Starts true and would stay true without ports; Build calls this only when there is at least
    // one.
    bool all = true;
    for (const bool on : connected) {
      any = any || on;
      all = all && on;
    }
    auto* input = new CChoiceMenu("MIDI Input", target_);
    input->SetItemChecked(Add(*input, "None", ESlotCommand::kRemoveMIDIInput, -1, 0), !any);
    input->SetItemChecked(Add(*input, "All Inputs", ESlotCommand::kAddMIDIInput, -1, 0), all);
    input->AddSeparator();
    for (size_t k = 0; k < ports; ++k) {
      const int port = static_cast<int>(k);
      auto* sub = new CChoiceMenu(objects_.midiInputPorts[k].GetString(), target_);
      // None, All Channels, the separator and 16 channels make 19 rows.
      sub->Reserve(19);
      sub->SetItemChecked(Add(*sub, "None", ESlotCommand::kRemoveMIDIInput, port, 0), !connected[k]);
      sub->SetItemChecked(Add(*sub, "All Channels", ESlotCommand::kAddMIDIInput, port, 0), marked[k][0]);
      sub->AddSeparator();
      for (int c = 1; c <= 16; ++c) {
        const bool on = marked[k][static_cast<size_t>(c)];
        const std::string label = "Channel " + std::to_string(c);
        // The row toggles. With port 1 connected on channel 5, "Channel 5" is checked and runs
        // kRemoveMIDIInput with 1 and 5, while "Channel 6" runs kAddMIDIInput. A connection on
        // channel 0 checks "All Channels" only, so the single channels still offer to add.
        sub->SetItemChecked(
            Add(*sub, label.c_str(), on ? ESlotCommand::kRemoveMIDIInput : ESlotCommand::kAddMIDIInput, port, c),
            on);
      }
      input->SetItemChecked(input->AddSubMenu(sub, 1), connected[k]);
    }
    menu.SetItemChecked(menu.AddSubMenu(input, 1), any);
  }

  // The reverse of the input menu: here the slot is the source and the port the destination. The
  // connection's channel is not looked at, so each port is one toggling row instead of a sub-menu.
  void AddMIDIOutput(GUI::CPopupMenu& menu, const CMIDIRoutingTable* table) {
    const size_t ports = objects_.midiOutputPorts.size();
    std::vector<bool> connected(ports, false);
    for (int i = 0; table != nullptr && i < table->GetCount(); ++i) {
      const CMIDIRoutingTable::MIDIConnection& c = table->GetConnection(i);
      if (c.sourceType != 1 || c.sourceIndex != objects_.slotIndex || c.destinationIndex < 0 ||
          static_cast<size_t>(c.destinationIndex) >= ports)
        continue;
      connected[static_cast<size_t>(c.destinationIndex)] = true;
    }
    bool any = false;
    bool all = true;
    for (const bool on : connected) {
      any = any || on;
      all = all && on;
    }
    auto* output = new CChoiceMenu("MIDI Output", target_);
    output->SetItemChecked(Add(*output, "None", ESlotCommand::kRemoveMIDIOutput, -1), !any);
    output->SetItemChecked(Add(*output, "All Outputs", ESlotCommand::kAddMIDIOutput, -1), all);
    output->AddSeparator();
    for (size_t k = 0; k < ports; ++k) {
      const bool on = connected[k];
      output->SetItemChecked(Add(*output, objects_.midiOutputPorts[k].GetString(),
                                 on ? ESlotCommand::kRemoveMIDIOutput : ESlotCommand::kAddMIDIOutput,
                                 static_cast<int>(k)),
                             on);
    }
    menu.SetItemChecked(menu.AddSubMenu(output, 1), any);
  }

  // Sorts the slot into empty, missing or loaded and appends the entries in display order. Loaded
  // implies a non-null plug-in, which the dereferences further down rely on; missing means that
  // the slot holds a value but no plug-in can be used.
  std::unique_ptr<GUI::CPopupMenu> Build() {
    const IAudioPluginPropertyValue* value = SlotPluginValue(objects_);
    const bool holds = value != nullptr;
    Plugin::IAudioPlugin* plugin =
        holds && value->GetPluginItem() != nullptr ? value->GetPluginItem()->Get() : nullptr;
    // Both the slot's value and the target must report a plug-in; if either does not, the slot is
    // treated as missing.
    const bool loaded = plugin != nullptr && target_.IsPluginLoaded();
    const bool missing = holds && !loaded;
    // Without a slot number no table row or connection can be matched to this slot, so the mapping
    // and MIDI sub-menus are left out.
    const bool slotted = objects_.slotIndex != -1;

    auto menu = std::make_unique<GUI::CPopupMenu>();
    // Kept because the check mark is set only later, once the slot is known to be loaded. Loaded
    // implies that the slot holds a value, so the position is valid by then.
    int bypass = -1;
    if (holds) {
      Add(*menu, missing ? "More Info" : (target_.IsEditorShown() ? "Hide Editor" : "Show Editor"),
          ESlotCommand::kToggleEditor);
      // The class the value answers to tells its plug-in format and so which relocate command
      // fits.
      if (missing && value->GetMember(VSTHost::CVSTPluginPropertyValue::kClassId) != nullptr)
        Add(*menu, "Relocate...", ESlotCommand::kRelocateVSTPlugin);
      if (missing && value->GetMember(VST3Host::CVST3PluginPropertyValue::kClassId) != nullptr)
        Add(*menu, "Relocate...", ESlotCommand::kRelocateVST3Plugin);
      bypass = Add(*menu, "Bypass", ESlotCommand::kToggleBypass, loaded);
    }
    if (loaded) {
      AddPresets(*menu, *plugin);
      Add(*menu, "Cut", ESlotCommand::kCutPlugin);
      Add(*menu, "Copy", ESlotCommand::kCopyPlugin);
      Add(*menu, "Center Editor", ESlotCommand::kCenterEditor);
    }
    if (holds) menu->AddSeparator();
    Add(*menu, "Load VST...", ESlotCommand::kLoadVSTPlugin);
    Add(*menu, "Load VST3...", ESlotCommand::kLoadVST3Plugin);
    Add(*menu, "Load AU...", ESlotCommand::kLoadAUPlugin);
    // Each clipboard question may ask the clipboard's owner: the list is
    // asked for only when a plug-in is there to paste.
    const bool canPaste = target_.CanPaste();
    Add(*menu, "Paste", ESlotCommand::kPastePlugin, canPaste);
    if (objects_.mappingProperty != nullptr)
      Add(*menu, "Paste with Map", ESlotCommand::kPastePluginWithMap, canPaste && target_.CanPasteWithMap());
    if (holds) Add(*menu, "No Plug-in", ESlotCommand::kClearPlugin);
    menu->AddSeparator();
    if (loaded) {
      if (objects_.mappingProperty != nullptr && slotted) AddParamsMap(*menu, *plugin);
      if (objects_.routingProperty != nullptr && slotted) {
        const auto* routing = static_cast<const CMIDIRoutingTable*>(
            objects_.routingProperty->GetValue().GetMember(CMIDIRoutingTable::kClassId));
        // A slot with no ports in one direction gets no sub-menu for it.
        if (!objects_.midiInputPorts.empty()) AddMIDIInput(*menu, routing);
        if (!objects_.midiOutputPorts.empty()) AddMIDIOutput(*menu, routing);
      }
      Add(*menu, "Audio I/O...", ESlotCommand::kEditAudioIO);
      menu->AddSeparator();
      menu->SetItemChecked(bypass, plugin->GetProcessor().IsBypassed());
      if (objects_.customName != nullptr && objects_.pluginName != nullptr)
        Add(*menu, "Rename...", ESlotCommand::kRenamePlugin);
    }
    // Offered in every state, even for an empty slot.
    menu->SetItemChecked(Add(*menu, "Track Undo", ESlotCommand::kToggleTrackUndo), target_.IsTrackUndo());
    return menu;
  }

 private:
  const CSlotObjects& objects_;
  ISlotMenuTarget& target_;
};

}  // namespace

std::unique_ptr<GUI::CPopupMenu> BuildSlotMenu(const CSlotObjects& objects, ISlotMenuTarget& target) {
  if (objects.pluginProperty == nullptr || objects.sampleRate == nullptr) return nullptr;
  return CBuilder(objects, target).Build();
}

void ShowSlotMenu(const CSlotObjects& objects, ISlotMenuTarget& target, Core::C2DPoint* menuPosition) {
  std::unique_ptr<GUI::CPopupMenu> menu = BuildSlotMenu(objects, target);
  if (menu == nullptr || objects.widget == nullptr) return;
  const Core::C2DPoint position = GUI::GetMouseScreenPosition();
  // Written before the menu opens, because the chosen command runs inside PopupAt and may already
  // need the position, as renaming does.
  if (menuPosition != nullptr) *menuPosition = position;
  menu->PopupAt(*objects.widget, position);
}

}  // namespace Vexlo::Audio::PluginHost
