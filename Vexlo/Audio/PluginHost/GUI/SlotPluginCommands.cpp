/*
 * Each load command asks for a file or a registered unit, builds a new plug-in value, prepares it,
 * loads it and hands it to Install, which replaces what the slot holds. Paste does the same from
 * the clipboard, and relocation edits a copy of the current value. A value must go through Prepare
 * before it loads or reads data. The slot's property, its name and its assignments change inside a
 * skin gesture, if one was set. Messages about the outcome come after that gesture has closed,
 * except in a paste with parameters, whose own gesture spans the whole command.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotPluginCommands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Vexlo/Audio/AUHost/AUPluginPropertyValue.h"
#include "Vexlo/Audio/AUHost/AUUnitLookup.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotParamsList.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Vexlo/GUI/DropDownDialog.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/System/Clipboard.h"

namespace Vexlo::Audio::PluginHost {

namespace {

using DataModel::Objects::IDynamicPropertyValue;

constexpr const char* kPluginInterface = IAudioPluginPropertyValue::kInterfaceId;

// Null means that the value is not of class T, which callers use as a type test. The pointer is
// taken as CAudioPluginPropertyValue first and narrowed to T afterwards, so the compiler can
// adjust the address between base and derived class.
template <class T>
const T* ValueOfClass(const IDynamicPropertyValue& value) {
  return static_cast<const T*>(static_cast<const CAudioPluginPropertyValue*>(value.GetMember(T::kClassId)));
}

std::string NameOf(const IAudioPluginPropertyValue& value) { return value.GetPluginName().GetString(); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The error_code form keeps is_directory from throwing: a path that is missing or cannot be read
// simply counts as no folder.
bool IsFolder(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::is_directory(path, ignored);
}

// CopyPlugin and PasteValue both build the type name here, since a name stored under one type
// would not be found under another.
Core::CCharString PluginNameTypeName() {
  return Core::CCharString(System::MakeClipboardTypeName(kPluginNameClipboardId, kPluginNameClipboardKind), true);
}

// One edit gesture of the whole skin, when the action handed one over: the
// skin's undo history takes what changed inside it as one step.
class CSkinGestureScope {
 public:
  // Beginning and ending are paired by the scope, so an early return cannot leave the gesture
  // open. A null gesture makes the scope do nothing.
  explicit CSkinGestureScope(Core::ICapture* gesture) : gesture_(gesture) {
    if (gesture_ != nullptr) gesture_->BeginCapture();
  }
  ~CSkinGestureScope() {
    if (gesture_ != nullptr) gesture_->EndCapture();
  }
  CSkinGestureScope(const CSkinGestureScope&) = delete;
  CSkinGestureScope& operator=(const CSkinGestureScope&) = delete;

 private:
  Core::ICapture* gesture_;
};

// The table belongs to the property's value, so it is only read through this pointer;
// PastePluginWithMap makes its own copy before assigning.
const CParamsMappingTable* TableOf(const ICaptureCustomProperty* property) {
  if (property == nullptr) return nullptr;
  return static_cast<const CParamsMappingTable*>(property->GetValue().GetMember(CParamsMappingTable::kClassId));
}

}  // namespace

// The slot's objects are held by reference, so they and the hooks must outlive this object, and
// each command sees the objects as they are at that moment.
CSlotPluginCommands::CSlotPluginCommands(const CSlotObjects& objects, ISlotActionHooks& hooks,
                                         System::IClipboard* clipboard)
    : objects_(objects), hooks_(hooks), clipboard_(clipboard != nullptr ? clipboard : &System::CClipboard::GetInstance()) {}

void CSlotPluginCommands::Prepare(IDynamicPropertyValue& value) const { PrepareSlotValue(objects_, value); }

// Does not test pluginProperty for null: the public commands that lead here return early without
// one.
void CSlotPluginCommands::SetSlotValue(const IDynamicPropertyValue& value) {
  objects_.pluginProperty->BeginCapture();
  objects_.pluginProperty->SetValue(value);
  objects_.pluginProperty->EndCapture();
}

void CSlotPluginCommands::SetCustomName(const char* text) {
  if (objects_.customName != nullptr) objects_.customName->SetValue(text);
}

// An equal value returns before anything is touched, so choosing the same plug-in again keeps the
// custom name and the assignments and opens no gesture. Otherwise both are dropped along with the
// old plug-in, because they described that one.
void CSlotPluginCommands::Install(const IDynamicPropertyValue& value) {
  if (value.IsEqual(objects_.pluginProperty->GetValue())) return;
  {
    // The block ends the gesture before the editor is shown, so a modal load error does not hold
    // it open.
    const CSkinGestureScope gesture(skinGesture_);
    hooks_.RemoveAllAssignments();
    SetCustomName("");
    SetSlotValue(value);
  }
  if (!hooks_.IsEditorWindowOpen()) ShowEditorAndReportLoadError(true);
}

// failureEnd completes the sentence: "VST plug-in." gives "a compatible 64-bit VST plug-in."
// Without a widget the failure stays silent.
void CSlotPluginCommands::ReportLoadFailure(const IAudioPluginPropertyValue& value, const char* failureEnd) const {
  if (objects_.widget == nullptr) return;
  const std::string text = "Could not load " + Quoted(NameOf(value)) +
                           "\n\nPlease check that this is a compatible 64-bit " + failureEnd;
  GUI::ShowCriticalMessageBox(text.c_str(), "Error Loading the Plug-In");
}

// The answer is an index into names. Callers use it on their own entry list, so names must be
// built in the same order and with nothing left out.
int CSlotPluginCommands::ChooseEntry(const char* title, const std::vector<Core::CCharString>& names) const {
  GUI::Dialogs::CDropDownDialog dialog;
  dialog.SetTitle(title);
  dialog.SetText("Please select the plug-in to insert:");
  for (const Core::CCharString& name : names) dialog.AddItem(name.GetString());
  int chosen = -1;
  // A confirmed dialog with no selection leaves chosen at -1, and is treated like a cancel.
  if (!dialog.DoModal(&chosen) || chosen < 0 || chosen >= static_cast<int>(names.size())) return -1;
  return chosen;
}

// On a cancel path keeps what it held. The kind is extended for the filter: "VST Plug-In" is shown
// as "VST Plug-In (64-bit)".
bool CSlotPluginCommands::ChooseFile(const char* title, const char* kind, const char* pattern,
                                     const Core::CCharString& folder, Core::CCharString& path) const {
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetTitle(title);
  dialog.SetFilter((std::string(kind) + " (64-bit)").c_str(), pattern);
  dialog.SetInitialDirectory(folder.GetString());
  dialog.SetTreatPackagesAsFolders(false);
  char* chosen = nullptr;
  if (!dialog.DoModal(nullptr, &chosen)) return false;
  // The dialog's buffer is handed to path, so nothing is freed here. An empty choice counts as no
  // choice.
  path.Adopt(chosen);
  return path.GetLength() > 0;
}

Core::CCharString CSlotPluginCommands::VSTStartFolder() const {
  if (objects_.pluginFolder != nullptr) {
    const char* folder = objects_.pluginFolder->GetValue();
    if (folder != nullptr && *folder != '\0') return Core::CCharString(folder);
  }
  // The application's setting, as a connected value reads it.
  if (objects_.pluginProperty != nullptr) {
    VSTHost::CVSTPluginPropertyValue probe;
    Prepare(probe);
    const Core::CCharString setting = probe.GetPluginsFolder();
    // A setting equal to the default counts as not chosen by the user; otherwise it would win over
    // the home folder below.
    if (!(setting == VSTHost::kDefaultVSTPluginsFolder) && setting.GetLength() > 0) return setting;
  }
  const char* home = std::getenv("HOME");
  const std::string user = std::string(home != nullptr ? home : "") + "/.vst";
  // With HOME unset or empty, user would be "/.vst" at the root, so home is tested as well as the
  // folder.
  if (home != nullptr && *home != '\0' && IsFolder(user)) return Core::CCharString(user.c_str());
  return Core::CCharString(VSTHost::kDefaultVSTPluginsFolder);
}

Core::CCharString CSlotPluginCommands::VST3StartFolder() {
  const Core::CCharString user = VST3Host::GetDefaultPluginsFolder();
  // A result of exactly "/.vst3" has no home folder in front of it and is turned down even if that
  // folder exists.
  if (IsFolder(user.GetString()) && !(user == "/.vst3")) return user;
  return Core::CCharString(VST3Host::kDefaultVST3PluginsFolder);
}

namespace {

// A value without a loaded plug-in is no shell. The cast relies on a VST value holding its plug-in
// as a CVSTPluginAdapter.
bool IsLoadedShell(const VSTHost::CVSTPluginPropertyValue& value) {
  Plugin::IAudioPlugin* plugin = value.GetPluginItem() != nullptr ? value.GetPluginItem()->Get() : nullptr;
  return plugin != nullptr && static_cast<VSTHost::CVSTPluginAdapter*>(plugin)->IsShell();
}

}  // namespace

// The file's own plug-in (unique ID 0) is loaded first: only a shell needs
// its list of sub-plug-ins, and listing makes the plug-in once more, which
// some plug-ins take long to do.
void CSlotPluginCommands::LoadVSTPlugin() {
  if (objects_.pluginProperty == nullptr) return;
  Core::CCharString path;
  if (!ChooseFile("Open VST Plug-In (64-bit)", "VST Plug-In", "*.so", VSTStartFolder(), path)) return;
  auto value = std::make_unique<VSTHost::CVSTPluginPropertyValue>();
  Prepare(*value);
  const bool loaded = value->LoadPlugin(path.GetString(), 0);
  if (loaded && !IsLoadedShell(*value)) {
    Install(*value);
    return;
  }
  // A shell, or a file whose own plug-in did not load (a shell may offer
  // no plug-in of its own).
  const std::vector<VSTHost::CVSTBundleEntry> entries = VSTHost::ListPluginsInBundle(path.GetString());
  // A nonzero ID on an entry marks the file as a shell. A plain plug-in that failed to load lists
  // no such ID and goes on to the failure message.
  const bool shell = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.uniqueID != 0; });
  // Zero stands for the file's own plug-in. It remains when the file is no shell, or when several
  // entries exist but there is no widget to ask with.
  int32_t uniqueID = 0;
  if (shell && entries.size() > 1 && objects_.widget != nullptr) {
    std::vector<Core::CCharString> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    const int chosen = ChooseEntry("VST Plug-In Shell - Select", names);
    if (chosen < 0) return;
    // With entries of IDs 11 and 22, choosing the second row gives index 1 and so ID 22.
    uniqueID = entries[static_cast<size_t>(chosen)].uniqueID;
  } else if (shell && entries.size() == 1) {
    // A shell of one plug-in names it by its own ID.
    uniqueID = entries.front().uniqueID;
  }
  if (uniqueID != 0) {
    // The sub-plug-in gets a value of its own; the assignment destroys the one from the first
    // attempt, which may still hold the loaded shell.
    value = std::make_unique<VSTHost::CVSTPluginPropertyValue>();
    Prepare(*value);
    if (value->LoadPlugin(path.GetString(), uniqueID))
      Install(*value);
    else
      ReportLoadFailure(*value, "VST plug-in.");
  } else if (loaded) {
    // The shell itself: no choice could be offered, or it lists nothing.
    Install(*value);
  } else {
    ReportLoadFailure(*value, "VST plug-in.");
  }
}

// Unlike the VST command, this one lists the module's classes before loading, because LoadPlugin
// needs a class ID to pick one.
void CSlotPluginCommands::LoadVST3Plugin() {
  if (objects_.pluginProperty == nullptr) return;
  Core::CCharString path;
  if (!ChooseFile("Open VST3 Plug-In (64-bit)", "VST3 Plug-In", "*.vst3", VST3StartFolder(), path)) return;
  const std::vector<VST3Host::CVST3ClassEntry> entries = VST3Host::ListPluginsInModule(path.GetString());
  VST3Host::CVST3ClassID classID;
  // Index 0 stands for the first class when there is just one or no widget to ask with.
  size_t chosen = 0;
  if (entries.size() > 1 && objects_.widget != nullptr) {
    std::vector<Core::CCharString> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    const int index = ChooseEntry("VST3 Plug-In Shell - Select", names);
    if (index < 0) return;
    chosen = static_cast<size_t>(index);
  }
  // An empty list leaves classID as constructed. The load is still tried, so a bad file ends in
  // the same failure message as any other.
  if (!entries.empty()) entries[chosen].classID.CopyTo(reinterpret_cast<Platform::VST3::int8*>(classID.bytes));
  auto value = std::make_unique<VST3Host::CVST3PluginPropertyValue>();
  Prepare(*value);
  if (value->LoadPlugin(path.GetString(), classID))
    Install(*value);
  else
    ReportLoadFailure(*value, "VST3 plug-in.");
}

// Units come from the in-process component registry, so there is no
// bundle to choose: the registered units are offered at once.
void CSlotPluginCommands::LoadAUPlugin() {
  if (objects_.pluginProperty == nullptr) return;
  const AUHost::AUPluginEntries entries = AUHost::ListAudioUnits();
  // With no registered units, identity and name keep their initial state and LoadPlugin decides
  // the outcome.
  AUHost::AUPluginID identity;
  Core::CCharString name;
  size_t chosen = 0;
  if (entries.size() > 1 && objects_.widget != nullptr) {
    std::vector<Core::CCharString> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    const int index = ChooseEntry("AU Plug-In Shell - Select", names);
    if (index < 0) return;
    chosen = static_cast<size_t>(index);
  }
  if (!entries.empty()) {
    identity = entries[chosen].id;
    name = entries[chosen].name;
  }
  auto value = std::make_unique<AUHost::CAUPluginPropertyValue>();
  Prepare(*value);
  if (value->LoadPlugin(identity, name.GetString()))
    Install(*value);
  else
    ReportLoadFailure(*value, "Audio Unit plug-in.");
}

namespace {

// Asks for files until one holds the same plug-in or the user cancels.
template <class TValue, class TChoose>
void RelocateLoop(const TValue& current, const char* kind, const char* pattern, const Core::CCharString& folder,
                  TChoose choose, ICaptureCustomProperty& property, Core::ICapture* skinGesture) {
  // Relocation works on a copy, so the slot keeps its present value through failed tries and a
  // cancel.
  auto copy = std::make_unique<TValue>(current);
  const std::string name = NameOf(*copy) + " (64-bit)";
  const std::string title = "Locate " + name;
  const std::string failure =
      "Could not reload " + Quoted(name) + " from this file.\n\nPlease select a compatible plug-in.";
  Core::CCharString path;
  while (choose(title.c_str(), kind, pattern, folder, path)) {
    if (copy->Relocate(path.GetString())) {
      // The gesture opens only once a file has been accepted: neither the dialogs nor a cancel
      // leave an undo step. The custom name and the assignments stay, since it is still the same
      // plug-in.
      const CSkinGestureScope gesture(skinGesture);
      property.BeginCapture();
      property.SetValue(*copy);
      property.EndCapture();
      return;
    }
    GUI::ShowCriticalMessageBox(failure.c_str(), "Error Relocating the Plug-In");
  }
}

}  // namespace

void CSlotPluginCommands::RelocateVSTPlugin() {
  if (objects_.pluginProperty == nullptr) return;
  // Null when the slot is empty or holds a plug-in of another format; there is then nothing to
  // relocate.
  const auto* current = ValueOfClass<VSTHost::CVSTPluginPropertyValue>(objects_.pluginProperty->GetValue());
  if (current == nullptr) return;
  // RelocateLoop is a free function and cannot call the private ChooseFile, so the lambda passes
  // it in.
  RelocateLoop(
      *current, "VST Plug-In", "*.so", VSTStartFolder(),
      [this](const char* t, const char* k, const char* p, const Core::CCharString& f, Core::CCharString& out) {
        return ChooseFile(t, k, p, f, out);
      },
      *objects_.pluginProperty, skinGesture_);
}

void CSlotPluginCommands::RelocateVST3Plugin() {
  if (objects_.pluginProperty == nullptr) return;
  const auto* current = ValueOfClass<VST3Host::CVST3PluginPropertyValue>(objects_.pluginProperty->GetValue());
  if (current == nullptr) return;
  RelocateLoop(
      *current, "VST3 Plug-In", "*.vst3", VST3StartFolder(),
      [this](const char* t, const char* k, const char* p, const Core::CCharString& f, Core::CCharString& out) {
        return ChooseFile(t, k, p, f, out);
      },
      *objects_.pluginProperty, skinGesture_);
}

// Follows the order of Install, with an empty value in place of a new plug-in. The scope lasts to
// the end of the function, so the three changes share the gesture.
void CSlotPluginCommands::ClearPlugin() {
  if (objects_.pluginProperty == nullptr) return;
  const CSkinGestureScope gesture(skinGesture_);
  hooks_.RemoveAllAssignments();
  SetCustomName("");
  SetSlotValue(DataModel::Objects::CEmptyDynamicPropertyValue());
}

// Puts up to three entries on the clipboard: the plug-in, its custom name if not empty, and the
// parameters assigned to this slot if there are some. The last two are separate so that a plain
// paste can leave the parameters alone.
void CSlotPluginCommands::CopyPlugin() {
  const IAudioPluginPropertyValue* value = SlotPluginValue(objects_);
  if (value == nullptr) return;
  Serialization::CObjectClipboard clipboard(clipboard_);
  if (!clipboard.Open()) return;
  clipboard.CopyObject(*value, kPluginInterface, nullptr);
  if (objects_.customName != nullptr) {
    const char* name = objects_.customName->GetValue();
    // The length includes the closing zero: "Lead" is stored as 5 bytes.
    if (name != nullptr && *name != '\0')
      clipboard_->SetData(name, static_cast<int>(std::strlen(name)) + 1, PluginNameTypeName().GetString());
  }
  if (const CParamsMappingTable* table = TableOf(objects_.mappingProperty)) {
    const CSlotParamsList list(*table, objects_.slotIndex);
    if (!list.entries.empty()) clipboard.Copy(list, nullptr, kSlotParamsListKind);
  }
}

// The copy must come first, because clearing replaces the value, the name and the assignments that
// it reads.
void CSlotPluginCommands::CutPlugin() {
  CopyPlugin();
  ClearPlugin();
}

bool CSlotPluginCommands::CanPaste() const {
  Serialization::CObjectClipboard clipboard(clipboard_);
  return clipboard.CanPasteObject(kPluginInterface, nullptr);
}

// Reads the list into a throwaway object instead of testing for its type, so an entry with damaged
// data also answers false.
bool CSlotPluginCommands::CanPasteWithMap() const {
  if (!CanPaste()) return false;
  Serialization::CObjectClipboard clipboard(clipboard_);
  CSlotParamsList list;
  return clipboard.Paste(list, nullptr, kSlotParamsListKind);
}

// Reads the clipboard's plug-in into a new value and installs it, loaded or
// not; false when nothing was installed.
bool CSlotPluginCommands::PasteValue() {
  Serialization::CObjectClipboard clipboard(clipboard_);
  std::unique_ptr<IAudioPluginPropertyValue> value(
      static_cast<IAudioPluginPropertyValue*>(clipboard.PasteObject(kPluginInterface, nullptr)));
  // An entry that names no class made here, or whose data does not read,
  // is told about: the user chose to paste something.
  const bool read = value != nullptr && (Prepare(*value), clipboard.Paste(*value, kPluginInterface, nullptr));
  // The message needs an entry of the plug-in type to be present; a clipboard without one just
  // returns false.
  if (!read) {
    if (objects_.widget != nullptr && clipboard.CanPaste(kPluginInterface, nullptr))
      GUI::ShowCriticalMessageBox("The clipboard does not hold a plug-in that can be pasted.",
                                  "Error Pasting the Plug-In");
    return false;
  }
  {
    // One gesture, unlike a bare write: the skin's undo brings back the
    // plug-in this one replaces, with its state, name and assignments.
    const CSkinGestureScope gesture(skinGesture_);
    hooks_.RemoveAllAssignments();
    // When the clipboard carries no name, the empty string is set, so the replaced plug-in's name
    // does not stay on the new one.
    if (objects_.customName != nullptr) {
      std::unique_ptr<Core::IConstBuffer> data(clipboard_->GetData(PluginNameTypeName().GetString()));
      std::string name;
      if (data != nullptr && data->GetData() != nullptr && data->GetSize() > 0) {
        const char* text = static_cast<const char*>(data->GetData());
        // strnlen stops at the closing zero or at the end of the buffer, so data without a zero is
        // not read past its size. The 5 bytes of "Lead" give back 4 characters.
        name.assign(text, strnlen(text, static_cast<size_t>(data->GetSize())));
      }
      SetCustomName(name.c_str());
    }
    SetSlotValue(*value);
  }
  if (!hooks_.IsEditorWindowOpen()) ShowEditorAndReportLoadError(true);
  return true;
}

void CSlotPluginCommands::PastePlugin() {
  if (objects_.pluginProperty == nullptr) return;
  PasteValue();
}

void CSlotPluginCommands::PastePluginWithMap() {
  if (objects_.pluginProperty == nullptr) return;
  // PasteValue begins and ends the same gesture inside this pair, so this relies on captures that
  // nest. Both ends test for null, as CSkinGestureScope does.
  if (skinGesture_ != nullptr) skinGesture_->BeginCapture();
  PasteValue();
  Serialization::CObjectClipboard clipboard(clipboard_);
  CSlotParamsList list;
  if (objects_.mappingProperty != nullptr && clipboard.Paste(list, nullptr, kSlotParamsListKind)) {
    // The table is fetched after PasteValue, which has the old assignments removed, so the copy
    // starts from the state after that.
    const CParamsMappingTable* current = TableOf(objects_.mappingProperty);
    objects_.mappingProperty->BeginCapture();
    CParamsMappingTable copy(current != nullptr ? *current : CParamsMappingTable());
    bool any = false;
    bool last = true;
    // Stops at the first parameter that finds no control, and keeps those before it. With five
    // parameters and three free controls, three are assigned, the fourth fails, the table is set
    // and the message appears. An empty list sets nothing and reports nothing.
    for (const int32_t parameter : list.entries) {
      last = hooks_.AssignParameter(copy, parameter);
      if (!last) break;
      any = true;
    }
    if (any) objects_.mappingProperty->SetValue(copy);
    objects_.mappingProperty->EndCapture();
    if (!last && objects_.widget != nullptr)
      GUI::ShowCriticalMessageBox("Could not map all parameters: all controls are already assigned.",
                                  "Incomplete Parameter Mapping");
  }
  if (skinGesture_ != nullptr) skinGesture_->EndCapture();
}

void CSlotPluginCommands::ShowEditorAndReportLoadError(bool show) {
  hooks_.SetEditorVisible(show, true);
  // Asked after the editor call, so the answer reflects the plug-in's state once the editor has
  // been requested. An empty slot also gets this far and leaves quietly below.
  if (hooks_.IsPluginLoaded()) return;
  const IAudioPluginPropertyValue* value = SlotPluginValue(objects_);
  if (value == nullptr || objects_.widget == nullptr) return;
  const std::string title = "Error Loading " + NameOf(*value);
  std::string text;
  // A VST value is reported by its path, which helps to find a missing file; other formats are
  // reported by name.
  if (const auto* vst = ValueOfClass<VSTHost::CVSTPluginPropertyValue>(*value)) {
    text = std::string("Could not load the following plug-in:\n") + vst->GetPath().GetString() +
           "\n\nPlease check that your VST plug-in is properly installed and 64-bit compatible.\n\n"
           "You may also want to verify your vst plug-ins directory in the preferences.";
  } else {
    text = "Could not load the following plug-in:\n" + NameOf(*value) +
           "\n\nPlease check that your plug-in is properly installed and 64-bit compatible.\n";
  }
  GUI::ShowInformationMessageBox(text.c_str(), title.c_str());
}

}  // namespace Vexlo::Audio::PluginHost
