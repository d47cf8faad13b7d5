// The slot commands on real plug-ins: Debian's VST 2 plug-ins and the
// hosting tests' own, in a slot made of plain model objects, with a user
// who answers the dialogs from a script.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestPluginControl.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotParamsList.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotPluginCommands.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/DropDownDialog.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ModalResponder.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/System/Clipboard.h"
#include "Vexlo/System/CodeModuleBundle.h"

namespace {

using namespace Vexlo;
using Audio::PluginHost::CParamsMappingTable;
using Audio::PluginHost::CSlotObjects;
using Audio::PluginHost::CSlotParamsList;
using Audio::PluginHost::CSlotPluginCommands;
using Audio::PluginHost::IAudioPluginPropertyValue;
using Audio::VSTHost::CVSTPluginPropertyValue;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;

// Two different plug-ins are needed so that a replacement can be told from a reload by its path.
// Both files must exist, or SetUp skips the tests of the fixture.
constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kKars = "/usr/lib/vst/Kars-vst.so";
constexpr int kControls = 40;

// (IsUnmapped is also the name of an X11 macro the toolkit's headers bring.)
bool Free(const CParamsMappingTable::PluginParamIndex& row) { return row.pluginPropIndex == -1 || row.paramIndex == -1; }

bool Installed(const char* path) { return std::filesystem::exists(path); }

// Answers file dialogs with scripted paths (none left cancels), list
// dialogs with scripted indexes (-1 or none left cancels) and boxes with OK, and writes
// down what was shown.
class CSlotUser : public GUI::IModalResponder, public GUI::Dialogs::IFileDialogProvider {
 public:
  // Registering is global, and the destructor sets both registrations to null rather than back to
  // what was there before, so two of these users must not be alive at once.
  CSlotUser() {
    GUI::SetModalResponder(this);
    GUI::Dialogs::SetFileDialogProvider(this);
  }
  ~CSlotUser() override {
    GUI::SetModalResponder(nullptr);
    GUI::Dialogs::SetFileDialogProvider(nullptr);
  }

  // A request is told apart by its kind and by the two queues. With one file queued and picks =
  // {-1}, the file dialog's request finds files not empty and is declined, Run then takes the
  // path, and the list's request that follows finds files empty and takes the -1.
  bool Answer(const GUI::CModalRequest& request, int& answer) override {
    // File dialogs ask too, before their provider runs: a request is taken
    // for a list only once the scripted files are used up.
    if (request.kind == GUI::EModalKind::kDialog && (picks.empty() || !files.empty())) return false;
    if (request.kind == GUI::EModalKind::kDialog) {
      // The cast is unchecked, and the kind says no more than that this is a dialog. Fill picks
      // just where a drop-down list is the dialog that will ask.
      auto* dialog = static_cast<const GUI::Dialogs::CDropDownDialog*>(request.subject);
      std::string line = std::string("list: ") + const_cast<GUI::Dialogs::CDropDownDialog*>(dialog)->GetTitle() +
                         " | " + dialog->GetText();
      transcript.push_back(line);
      answer = picks.empty() ? -1 : picks.front();
      if (!picks.empty()) picks.pop_front();
      return true;
    }
    if (request.kind != GUI::EModalKind::kMessageBox) return false;
    const auto* box = static_cast<const GUI::CMessageBoxDescription*>(request.subject);
    transcript.push_back(std::string("box: ") + (box->title ? box->title : "") + " | " +
                         (box->message ? box->message : ""));
    answer = 0;
    return true;
  }
  int GetNestedLoopDeadlineMs() override { return 5000; }
  bool Run(const GUI::Dialogs::CFileDialogRequest& request, Core::CCharString& path) override {
    // The line is written before the answer is known, so a cancelled dialog counts too: a
    // relocation with one wrong file leaves dialog, box, dialog, which is three lines.
    transcript.push_back(std::string("dialog: ") + (request.title ? request.title : "") + " in " + request.folder);
    if (request.types != nullptr)
      for (const auto& type : *request.types) types.push_back(type.GetString());
    packagesAsFolders = request.treatPackagesAsFolders;
    // With no path left, the caller's path is not touched and false stands for a cancel. A command
    // that asks again after a failure stops here, so a test ends such a loop by running out of
    // files.
    if (files.empty()) return false;
    path = files.front().c_str();
    files.pop_front();
    return true;
  }

  std::vector<std::string> transcript;
  std::vector<std::string> types;
  bool packagesAsFolders = true;
  std::deque<std::string> files;
  std::deque<int> picks;
};

// The action's side: assignments as the mapping rules have them, the
// editor as a flag.
class CHooks : public Audio::PluginHost::ISlotActionHooks {
 public:
  // The rig passes its objects while their pointers are still unset. Keeping a reference, not a
  // copy, lets these hooks see the pointers once the rig's constructor has filled them in.
  explicit CHooks(const CSlotObjects& objects) : objects_(objects) {}
  bool IsPluginLoaded() const override {
    const IAudioPluginPropertyValue* value = Audio::PluginHost::SlotPluginValue(objects_);
    // Three things can be absent: the value (an empty slot), its item, or the plug-in in the item,
    // as with a value whose file is gone.
    return value != nullptr && value->GetPluginItem() != nullptr && value->GetPluginItem()->Get() != nullptr;
  }
  bool IsEditorWindowOpen() const override { return editorOpen; }
  // Calls are written down and editorOpen is left alone, so a test that wants an open editor has
  // to set the flag itself.
  void SetEditorVisible(bool show, bool) override { editorCalls.push_back(show); }
  void RemoveAllAssignments() override {
    ++removals;
    if (objects_.mappingProperty == nullptr) return;
    const auto* current = static_cast<const CParamsMappingTable*>(
        objects_.mappingProperty->GetValue().GetMember(CParamsMappingTable::kClassId));
    CParamsMappingTable copy(current != nullptr ? *current : CParamsMappingTable());
    AssignParameter(copy, -1);
    objects_.mappingProperty->SetValue(copy);
  }
  // A p of -1 frees each row of this slot. Any other p is a toggle: if the slot already has a row
  // for p, that row is freed, otherwise p gets the first free row. For slot 1 and rows (4,0),
  // (-1,-1), (1,5), the call with -1 frees row 2, then p = 7 takes row 1 and p = 3 takes row 2.
  bool AssignParameter(CParamsMappingTable& table, int p) override {
    const int s = objects_.slotIndex;
    int free = -1;
    bool found = false;
    for (int r = 0; r < table.GetCount(); ++r) {
      if (table[r].pluginPropIndex == s && (p == -1 || table[r].paramIndex == p)) {
        table[r].Reset();
        found = true;
      } else if (table[r].pluginPropIndex != s && free < 0 && Free(table[r])) {
        free = r;
      }
    }
    if (p == -1 || found) return true;
    if (free < 0) {
      // A table without a free row grows by one, up to 40 rows. At 40 the answer is false and the
      // table is unchanged, so parameters placed by earlier calls stay.
      if (table.GetCount() >= kControls) return false;
      free = table.GetCount();
      table.SetCount(free + 1);
    }
    table[free] = CParamsMappingTable::PluginParamIndex(s, p);
    return true;
  }

  bool editorOpen = false;
  std::vector<bool> editorCalls;
  int removals = 0;

 private:
  const CSlotObjects& objects_;
};

// One slot of plain model objects.
struct CSlotRig {
  // hooks and commands are built from objects while it is still empty, and the body then fills it
  // in. No command may run before that.
  explicit CSlotRig(System::IClipboard& clipboard, int slot = 0) : hooks(objects), commands(objects, hooks, &clipboard) {
    sampleRate.GetInfo().SetMaxValue(384000.0);
    sampleRate.SetValue(48000.0);
    blockSize.GetInfo().SetMaxValue(8192.0);
    blockSize.SetValue(256.0);
    objects.pluginProperty = &plugin;
    objects.customName = &customName;
    objects.pluginFolder = &folder;
    objects.sampleRate = &sampleRate;
    objects.maxBlockSize = &blockSize;
    objects.mappingProperty = &mapping;
    objects.slotIndex = slot;
    objects.widget = &widget;
    plugin.GetCaptureBeginEvent().AddListener(&begins);
    plugin.GetCaptureEndEvent().AddListener(&ends);
  }
  ~CSlotRig() {
    // The counters are declared after plugin and so die first. Without this the events of plugin
    // would still point to them while the remaining members are destroyed.
    plugin.GetCaptureBeginEvent().RemoveListenerAll(&begins);
    plugin.GetCaptureEndEvent().RemoveListenerAll(&ends);
  }

  const IAudioPluginPropertyValue* Value() const { return Audio::PluginHost::SlotPluginValue(objects); }
  // Gives the value also when its plug-in did not load, so that path, ID and saved state can be
  // checked on a slot whose Plugin() is null. An empty slot gives null.
  const CVSTPluginPropertyValue* VST() const {
    const IAudioPluginPropertyValue* value = Value();
    if (value == nullptr) return nullptr;
    return static_cast<const CVSTPluginPropertyValue*>(static_cast<const Audio::PluginHost::CAudioPluginPropertyValue*>(
        value->GetMember(CVSTPluginPropertyValue::kClassId)));
  }
  Audio::Plugin::IAudioPlugin* Plugin() const {
    const IAudioPluginPropertyValue* value = Value();
    return value != nullptr && value->GetPluginItem() != nullptr ? value->GetPluginItem()->Get() : nullptr;
  }
  const CParamsMappingTable& Table() const {
    // The member is dereferenced unchecked, so a table must have been stored in mapping first, by
    // SetTable or by a command.
    return *static_cast<const CParamsMappingTable*>(mapping.GetValue().GetMember(CParamsMappingTable::kClassId));
  }
  // Each pair is a slot index and a parameter index, and {-1, -1} is a free row. The new table
  // replaces the old one whole, so its length is the number of pairs.
  void SetTable(const std::vector<std::pair<int, int>>& rows) {
    CParamsMappingTable table(static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      table[static_cast<int>(r)] = CParamsMappingTable::PluginParamIndex(rows[r].first, rows[r].second);
    mapping.SetValue(table);
  }
  // Loads a plug-in file through the dialog, as the user would.
  void Load(CSlotUser& user, const std::string& path) {
    // The path has to be queued first, since the dialog opens inside LoadVSTPlugin. It goes to the
    // back: a path left from an earlier step would be used before it.
    user.files.push_back(path);
    commands.LoadVSTPlugin();
  }

  struct CCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
  };

  CCaptureCustomProperty plugin;
  CCaptureString customName;
  CCaptureString folder;
  CCaptureParam sampleRate;
  CCaptureParam blockSize;
  CCaptureCustomProperty mapping;
  GUI::Widgets::CButton widget;
  // Members are built in the order declared here, whatever the constructor lists, so objects must
  // stay before hooks and hooks before commands.
  CSlotObjects objects;
  CHooks hooks;
  CSlotPluginCommands commands;
  CCounter begins;
  CCounter ends;
};

class SlotCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Installed(kFreeverb) || !Installed(kKars)) GTEST_SKIP() << "dpf-plugins-vst is not installed";
  }
  // One clipboard serves the slots of a test, which is how a copy from one rig reaches another.
  System::CClipboard clipboard;
  CSlotUser user;
  TempFolder scratch;
};

TEST_F(SlotCommandsTest, LoadingInstallsAFreshPluginInOneGestureAndOpensItsEditor) {
  CSlotRig slot(clipboard);
  slot.customName.SetValue("Old name");
  slot.SetTable({{0, 3}, {5, 1}});
  slot.Load(user, kFreeverb);

  ASSERT_NE(slot.Plugin(), nullptr);
  EXPECT_STREQ(slot.VST()->GetPath().GetString(), kFreeverb);
  EXPECT_EQ(slot.Value()->GetIOMap().IsCustom(), false);
  EXPECT_STREQ(slot.customName.GetValue(), "");
  EXPECT_TRUE(Free(slot.Table()[0]));
  EXPECT_EQ(slot.Table()[1].pluginPropIndex, 5);
  EXPECT_EQ(slot.begins.count, 1);
  EXPECT_EQ(slot.ends.count, 1);
  EXPECT_EQ(slot.hooks.editorCalls, std::vector<bool>{true});
  ASSERT_EQ(user.transcript.size(), 1u);
  EXPECT_EQ(user.transcript[0], "dialog: Open VST Plug-In (64-bit) in /usr/lib/vst");
  EXPECT_EQ(user.types, std::vector<std::string>{"so"});
  EXPECT_FALSE(user.packagesAsFolders);

  // An open editor stays as it is when another plug-in comes in.
  slot.hooks.editorOpen = true;
  slot.Load(user, kKars);
  EXPECT_STREQ(slot.VST()->GetPath().GetString(), kKars);
  EXPECT_EQ(slot.hooks.editorCalls.size(), 1u);
}

TEST_F(SlotCommandsTest, TheDialogStartsInTheSlotsFolderThenTheUsersThenTheSystems) {
  CSlotRig slot(clipboard);
  EXPECT_STREQ(slot.commands.VSTStartFolder().GetString(), "/usr/lib/vst");
  // HOME must be set and must hold no .vst folder yet, as the check above expects the system's
  // folder. The folder counts only once it exists, so it is created here and removed at the end.
  // The name user hides the fixture's dialog user in this test.
  const std::string user = std::string(std::getenv("HOME")) + "/.vst";
  std::filesystem::create_directories(user);
  EXPECT_EQ(slot.commands.VSTStartFolder().GetString(), user);
  slot.folder.SetValue(scratch.Path().c_str());
  EXPECT_EQ(slot.commands.VSTStartFolder().GetString(), scratch.Path());
  std::filesystem::remove_all(user);
}

TEST_F(SlotCommandsTest, AShellAsksWhichPluginToInsertAndACancelLoadsNothing) {
  CSlotRig slot(clipboard);
  user.picks = {-1};
  slot.Load(user, VEXLO_SLOT_TEST_SHELL_PATH);
  EXPECT_EQ(slot.Value(), nullptr);
  EXPECT_EQ(slot.begins.count, 0);
  ASSERT_EQ(user.transcript.size(), 2u);
  EXPECT_EQ(user.transcript[1], "list: VST Plug-In Shell - Select | Please select the plug-in to insert:");

  // An index into the list counted from 0, so this is the second plug-in of the shell: its ID and
  // name are those at [1].
  user.picks = {1};
  slot.Load(user, VEXLO_SLOT_TEST_SHELL_PATH);
  ASSERT_NE(slot.Plugin(), nullptr);
  EXPECT_EQ(slot.VST()->GetUniqueID(), TestPlugin::kShellIDs[1]);
  EXPECT_STREQ(slot.Plugin()->GetProductInfo().GetName(), TestPlugin::kShellNames[1]);
}

// The shell's default (ID 0) would be the shell itself, not the plug-in it
// lists.
TEST_F(SlotCommandsTest, AShellOfOnePluginLoadsThatPluginWithoutAsking) {
  CSlotRig slot(clipboard);
  slot.Load(user, VEXLO_SLOT_TEST_SHELL_ONE_PATH);
  ASSERT_NE(slot.Plugin(), nullptr);
  EXPECT_EQ(slot.VST()->GetUniqueID(), TestPlugin::kShellIDs[0]);
  EXPECT_EQ(user.transcript.size(), 1u);
}

// Only a shell needs the list of what its file holds: an ordinary plug-in
// is made once per load, not once more to be listed.
TEST_F(SlotCommandsTest, AnOrdinaryPluginIsMadeOncePerLoad) {
  // Held, so that the module's counters last from one load to the next.
  System::CBundle* module = System::LoadBundle(VEXLO_SLOT_TEST_VST_PATH);
  ASSERT_NE(module, nullptr);
  using GetCounters = const TestPlugin::TestPluginModuleCounters* (*)();
  const auto counters =
      reinterpret_cast<GetCounters>(System::GetBundleFunction(module, "VexloTestPluginGetCounters"));
  ASSERT_NE(counters, nullptr);
  CSlotRig slot(clipboard);
  const int32_t before = counters()->created.load();
  slot.Load(user, VEXLO_SLOT_TEST_VST_PATH);
  ASSERT_NE(slot.Plugin(), nullptr);
  EXPECT_EQ(counters()->created.load() - before, 1);
  // The plug-in goes while the module is still held. counters points into the module and must not
  // be called after the release.
  slot.commands.ClearPlugin();
  System::ReleaseBundle(module);
}

TEST_F(SlotCommandsTest, FilesThatHoldNoPluginAreReportedAndTheSlotKeepsItsPlugin) {
  CSlotRig slot(clipboard);
  slot.Load(user, kFreeverb);
  const std::string text = scratch / "Notes.so";
  std::ofstream(text) << "not a shared object";
  const std::string empty = scratch / "Empty.so";
  // A real shared object without a plug-in in it. Notes.so fails because it is no shared object at
  // all, Empty.so because it is one that offers no plug-in, and the user is to read the same
  // message for both.
  std::filesystem::copy_file("/usr/lib/x86_64-linux-gnu/libz.so.1", empty);
  for (const std::string& path : {text, empty}) {
    user.transcript.clear();
    slot.Load(user, path);
    EXPECT_STREQ(slot.VST()->GetPath().GetString(), kFreeverb);
    const std::string name = std::filesystem::path(path).stem().string();
    ASSERT_EQ(user.transcript.size(), 2u) << path;
    EXPECT_EQ(user.transcript[1], "box: Error Loading the Plug-In | Could not load \"" + name +
                                      "\"\n\nPlease check that this is a compatible 64-bit VST plug-in.");
  }
  EXPECT_EQ(slot.begins.count, 1);
}

// A slot whose plug-in was saved from a file that has gone since.
std::unique_ptr<Serialization::CMemDataObject> MovedAway(const TempFolder& scratch, const char* original) {
  const std::string moved = scratch / "Moved.so";
  std::filesystem::copy_file(original, moved);
  CVSTPluginPropertyValue value;
  EXPECT_TRUE(value.LoadPlugin(moved.c_str(), 0));
  auto stored = std::make_unique<Serialization::CMemDataObject>();
  // The value is written while the plug-in is loaded, so the data holds its name and state. The
  // file goes afterwards, so reading the data back finds no file at the stored path.
  value.Serialize(*stored);
  std::filesystem::remove(moved);
  return stored;
}

TEST_F(SlotCommandsTest, RelocationAsksAgainUntilAFileHoldsTheSamePlugin) {
  CSlotRig slot(clipboard);
  CVSTPluginPropertyValue missing;
  missing.DeSerialize(*MovedAway(scratch, kFreeverb));
  ASSERT_FALSE(missing.GetPluginItem() != nullptr && missing.GetPluginItem()->Get() != nullptr);
  slot.plugin.SetValue(missing);
  slot.customName.SetValue("Hall");
  slot.SetTable({{0, 2}});

  // Kars is a working plug-in but not the missing one, so it brings the box and a second dialog;
  // Freeverb then ends the loop.
  user.files = {kKars, kFreeverb};
  slot.commands.RelocateVSTPlugin();
  ASSERT_NE(slot.Plugin(), nullptr);
  EXPECT_STREQ(slot.VST()->GetPath().GetString(), kFreeverb);
  EXPECT_EQ(slot.begins.count, 1);
  // Unlike a load, a relocation keeps name and mapping, since it is the same plug-in coming back.
  EXPECT_STREQ(slot.customName.GetValue(), "Hall");
  EXPECT_EQ(slot.Table()[0].paramIndex, 2);
  EXPECT_TRUE(slot.hooks.editorCalls.empty());
  const std::string name = std::string(missing.GetPluginName().GetString()) + " (64-bit)";
  ASSERT_EQ(user.transcript.size(), 3u);
  EXPECT_EQ(user.transcript[0].rfind("dialog: Locate " + name + " in ", 0), 0u);
  EXPECT_EQ(user.transcript[1], "box: Error Relocating the Plug-In | Could not reload \"" + name +
                                    "\" from this file.\n\nPlease select a compatible plug-in.");

  // Cancelling after a failure leaves the slot as it was.
  CSlotRig other(clipboard);
  other.plugin.SetValue(missing);
  user.transcript.clear();
  user.files = {kKars};
  other.commands.RelocateVSTPlugin();
  EXPECT_EQ(other.Plugin(), nullptr);
  EXPECT_EQ(other.begins.count, 0);
  EXPECT_EQ(user.transcript.size(), 3u);
}

TEST_F(SlotCommandsTest, CutEmptiesTheSlotAndPasteBringsThePluginBackWithItsNameAndState) {
  CSlotRig source(clipboard, 0);
  source.Load(user, kFreeverb);
  // The value is set in the running plug-in and not in the model, so the pasted one can have it
  // only if the cut stored the plug-in's state. 0.25 is exact in binary, so it comes back
  // unchanged even through a float.
  auto& parameter = source.Plugin()->GetProcessor().GetParameters().GetItem(1);
  parameter.SetValue(0.25);
  source.customName.SetValue("Big Room");
  source.commands.CutPlugin();
  EXPECT_EQ(source.Value(), nullptr);
  EXPECT_STREQ(source.customName.GetValue(), "");
  EXPECT_TRUE(source.commands.CanPaste());
  EXPECT_FALSE(source.commands.CanPasteWithMap());

  CSlotRig target(clipboard, 1);
  target.Load(user, kKars);
  const int gestures = target.begins.count;
  target.commands.PastePlugin();
  ASSERT_NE(target.Plugin(), nullptr);
  EXPECT_STREQ(target.VST()->GetPath().GetString(), kFreeverb);
  EXPECT_DOUBLE_EQ(target.Plugin()->GetProcessor().GetParameters().GetItem(1).GetValue(), 0.25);
  EXPECT_STREQ(target.customName.GetValue(), "Big Room");
  // One gesture, so the skin's undo can bring Kars back.
  EXPECT_EQ(target.begins.count, gestures + 1);
  EXPECT_EQ(target.ends.count, gestures + 1);
}

TEST_F(SlotCommandsTest, APastedPluginWhoseFileIsGoneIsInstalledUnloadedAndReported) {
  CSlotRig source(clipboard);
  CVSTPluginPropertyValue missing;
  missing.DeSerialize(*MovedAway(scratch, kFreeverb));
  source.plugin.SetValue(missing);
  source.commands.CopyPlugin();

  CSlotRig target(clipboard, 1);
  target.commands.PastePlugin();
  ASSERT_NE(target.VST(), nullptr);
  EXPECT_EQ(target.Plugin(), nullptr);
  EXPECT_TRUE(target.VST()->HasSavedState());
  ASSERT_EQ(user.transcript.size(), 1u);
  EXPECT_EQ(user.transcript[0].rfind("box: Error Loading " + std::string(missing.GetPluginName().GetString()) +
                                         " | Could not load the following plug-in:\n" + (scratch / "Moved.so"),
                                     0),
            0u);
}

TEST_F(SlotCommandsTest, PasteWithMapAssignsTheCopiedParametersInRowOrderToTheFirstFreeRows) {
  CSlotRig source(clipboard, 0);
  source.Load(user, kFreeverb);
  // Eleven rows, with parameter 3 in row 10 and parameter 7 in row 2. Copying goes by rows, so the
  // list is 7, 3, which is neither the order of the two writes here nor that of the parameter
  // numbers.
  std::vector<std::pair<int, int>> rows(11, {-1, -1});
  rows[10] = {0, 3};
  rows[2] = {0, 7};
  source.SetTable(rows);
  source.commands.CopyPlugin();
  EXPECT_TRUE(source.commands.CanPasteWithMap());

  CSlotRig target(clipboard, 1);
  target.SetTable({{4, 0}, {-1, -1}, {1, 5}});
  target.commands.PastePluginWithMap();
  ASSERT_NE(target.Plugin(), nullptr);
  const CParamsMappingTable& table = target.Table();
  // The slot's own old row 2 was freed by the paste, and is taken again.
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table[0].pluginPropIndex, 4);
  EXPECT_EQ(table[1].pluginPropIndex, 1);
  EXPECT_EQ(table[1].paramIndex, 7);
  EXPECT_EQ(table[2].pluginPropIndex, 1);
  EXPECT_EQ(table[2].paramIndex, 3);

  // Without room for every parameter the first ones stay and the user hears.
  std::vector<std::pair<int, int>> full(kControls, {9, 0});
  // The other 39 of the 40 rows belong to slot 9. Parameter 7 takes row 20; for 3 there is no free
  // row left and the table cannot grow, so its assignment fails and the box is shown.
  full[20] = {-1, -1};
  CSlotRig crowded(clipboard, 2);
  crowded.SetTable(full);
  crowded.commands.PastePluginWithMap();
  EXPECT_EQ(crowded.Table()[20].paramIndex, 7);
  EXPECT_EQ(user.transcript.back(),
            "box: Incomplete Parameter Mapping | Could not map all parameters: all controls are already assigned.");
}

// A list as "Copy" stores it: a count and the items it writes.
struct CRawList : Serialization::ISerialize {
  // count and items are independent, so a list can claim more items than it writes, such as 2 with
  // one item or 5000 with none.
  CRawList(int32_t count, std::vector<int32_t> items) : count(count), items(std::move(items)) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    stream.WriteInt("itemCount", count);
    for (size_t i = 0; i < items.size(); ++i) stream.WriteInt(("item" + std::to_string(i)).c_str(), items[i]);
    return true;
  }
  int32_t count;
  std::vector<int32_t> items;
};

std::string ListText(const CRawList& list) {
  System::CClipboard scratch;
  Serialization::CObjectClipboard clipboard(&scratch);
  // Goes through the real object clipboard and reads the text back, so the test cases have the
  // stored format and differ from a good list just in their numbers.
  clipboard.Open();
  clipboard.Copy(list, nullptr, "PluginParamsMap");
  const Core::CCharString type(System::MakeClipboardTypeName(nullptr, "PluginParamsMap"), true);
  std::unique_ptr<Core::IConstBuffer> data(scratch.GetData(type.GetString()));
  return data != nullptr ? static_cast<const char*>(data->GetData()) : "";
}

// What another program, or a damaged copy, may leave on the clipboard.
TEST_F(SlotCommandsTest, MalformedClipboardEntriesDisablePasteAndChangeNothing) {
  // Plug-in and list are two entries under different type names, so either can be absent or
  // damaged without the other.
  const Core::CCharString pluginType(
      System::MakeClipboardTypeName(IAudioPluginPropertyValue::kInterfaceId, nullptr), true);
  const Core::CCharString listType(System::MakeClipboardTypeName(nullptr, "PluginParamsMap"), true);
  const std::string huge(10 << 20, 'x');
  const std::string good = "<ClipboardData><DataType>" + std::string(CVSTPluginPropertyValue::kClassId) +
                           "</DataType><Data/></ClipboardData>";
  // An empty plugin or list means that this entry is not put on the clipboard. paste and withMap
  // are what the two queries must answer: a damaged list rules out the mapping but not the plug-in
  // itself.
  struct Case {
    const char* what;
    std::string plugin;
    std::string list;
    bool paste;
    bool withMap;
  } cases[] = {
      {"nothing", "", "", false, false},
      {"not XML", "<ClipboardData><DataType>", "", false, false},
      {"ten megabytes", huge, "", false, false},
      {"a table's class", "<ClipboardData><DataType>" + std::string(CParamsMappingTable::kClassId) +
                              "</DataType><Data/></ClipboardData>",
       "", false, false},
      {"a plug-in", good, "", true, false},
      {"a plug-in and a list of 5000", good, ListText(CRawList(5000, {})), true, false},
      {"a plug-in and a list missing an item", good, ListText(CRawList(2, {1})), true, false},
      {"a plug-in and a list", good, ListText(CRawList(2, {1, 4})), true, true},
  };
  for (const Case& c : cases) {
    CSlotRig slot(clipboard);
    clipboard.Open();
    if (!c.plugin.empty())
      clipboard.SetData(c.plugin.c_str(), static_cast<int>(c.plugin.size()) + 1, pluginType.GetString());
    if (!c.list.empty()) clipboard.SetData(c.list.c_str(), static_cast<int>(c.list.size()) + 1, listType.GetString());
    EXPECT_EQ(slot.commands.CanPaste(), c.paste) << c.what;
    EXPECT_EQ(slot.commands.CanPasteWithMap(), c.withMap) << c.what;
    if (c.paste) continue;
    user.transcript.clear();
    // Run although CanPaste said no. The slot must be left alone, with one message when there was
    // an unusable plug-in entry and none when there was no entry.
    slot.commands.PastePluginWithMap();
    EXPECT_EQ(slot.begins.count, 0) << c.what;
    EXPECT_EQ(user.transcript.size(), c.plugin.empty() ? 0u : 1u) << c.what;
  }
}

}  // namespace
