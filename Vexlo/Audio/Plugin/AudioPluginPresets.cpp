// The presets manager of the internals: the factory and user preset lists
// with their folder trees, stepping through them, preset files, the user's
// default preset and the selection of presets by MIDI bank and program.
//
// One index covers both lists: factory presets 0 to f - 1, user presets f
// to f + u - 1. Bank 0 is the factory list; bank n the n-th section of the
// user presets folder, one per sub-folder directly inside it and one for
// its loose files, in listing order.

#include <cstdio>
#include <cstring>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "Vexlo/System/FileSystem.h"
#include "Vexlo/System/FolderWalker.h"

namespace Vexlo::Audio::Plugin {

namespace {

constexpr const char* kPresetExtension = ".preset";
constexpr const char* kDefaultPresetName = "Default";
constexpr const char* kDefaultPresetFile = "Default.preset";

char* CopyText(const Core::CCharString& text) {
  const int length = text.GetLength();
  // One more for the terminator. The caller owns the array and frees it with delete[]; the getters
  // copy under the lock, so their result is unaffected by a later change of preset.
  char* copy = new char[static_cast<size_t>(length) + 1];
  std::memcpy(copy, text.GetString(), static_cast<size_t>(length) + 1);
  return copy;
}

bool IsPresetFileName(const char* name) {
  // Only the last extension counts, and case matters: "Lead.preset" passes, "Lead.preset.bak" and
  // "Lead.PRESET" do not.
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && std::strcmp(dot, kPresetExtension) == 0;
}

bool IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

Core::CCharString EntryPath(const char* folder, const char* name) {
  Core::CCharString path(folder);
  // "/p" and "/p/" both give "/p/x"; an empty folder gives the bare "x".
  if (path.GetLength() > 0 && path.GetString()[path.GetLength() - 1] != '/')
    path.AppendText("/");
  path.AppendText(name);
  return path;
}

template <class T>
void Append(Core::TDynamicVector<T, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>& vector,
            const T& value) {
  const int size = vector.GetSize();
  vector.SetSize(size + 1);
  vector[size] = value;
}

void ClearFolder(Containers::Folder<int>& folder) {
  folder.GetSubFoldersCollection().GetVector().SetSize(0, true);
  folder.GetItemsCollection().GetVector().SetSize(0, true);
}

// Lists a folder into a tree node: sub-folders first (each scanned
// recursively), then the "*.preset" files, both in listing order. With
// section starts, one start per sub-folder and one before the loose files.
int ScanPresetsFolder(const char* folderPath, Containers::Folder<int>& node,
                      CXMLPresetFiles& list, CAudioPluginInternalsBase* owner, int indexBase,
                      std::vector<int32_t>* sectionStarts) {
  // Counts the presets added, nested ones included. With indexBase 10, a sub-folder A holding 3
  // presets, an empty sub-folder B and 2 loose files, the section starts become 10, 13 and 13: B
  // keeps its bank number though it holds nothing.
  int found = 0;
  if (folderPath == nullptr || *folderPath == '\0') return found;
  System::CDirectoryWalker walker(folderPath);
  for (walker.First(); !walker.IsDone(); walker.Next()) {
    const char* name = walker.GetName();
    // Without skipping "." and ".." the recursion would enter the same folder or its parent again
    // without end.
    if (!walker.IsFolder() || IsDotEntry(name)) continue;
    auto& subFolders = node.GetSubFoldersCollection().GetVector();
    Append(subFolders, Containers::Folder<int>(name));
    // Recorded before the recursion, while found still counts just the presets ahead of this
    // sub-folder.
    if (sectionStarts != nullptr) sectionStarts->push_back(indexBase + found);
    const Core::CCharString path = EntryPath(folderPath, name);
    // No section starts are passed down, so presets in deeper folders belong to the section of
    // their top folder. The reference to the new child stays usable because the recursion appends
    // only to that child's own vectors.
    found += ScanPresetsFolder(path.GetString(), subFolders[subFolders.GetSize() - 1], list, owner,
                               indexBase, nullptr);
  }
  bool looseFiles = false;
  for (walker.First(); !walker.IsDone(); walker.Next()) {
    const char* name = walker.GetName();
    if (walker.IsFolder() || !IsPresetFileName(name)) continue;
    if (sectionStarts != nullptr && !looseFiles) sectionStarts->push_back(indexBase + found);
    looseFiles = true;
    // The tree stores the place within this list, while the preset gets the combined index: the
    // first user preset behind 10 factory ones is item 0 with index 10.
    const int position = list.GetCount();
    const Core::CCharString path = EntryPath(folderPath, name);
    list.Add(std::make_unique<CXMLPresetFile>(owner, position + indexBase, path.GetString()));
    Append(node.GetItemsCollection().GetVector(), position);
    ++found;
  }
  return found;
}

// The first preset named "Default" directly in a tree (not in a sub-folder).
IPreset* FindDefaultPreset(Containers::Folder<int>& folder, PresetList& list) {
  const auto& items = folder.GetItemsCollection().GetVector();
  for (int i = 0; i < items.GetSize(); ++i) {
    if (items[i] < 0 || items[i] >= list.GetCount()) continue;
    IPreset& preset = list.GetItem(items[i]);
    const char* name = preset.GetName();
    if (name != nullptr && std::strcmp(name, kDefaultPresetName) == 0) return &preset;
  }
  return nullptr;
}

}  // namespace

void CAudioPluginInternalsBase::BuildFactoryPresets() {
  const int legacyCount = filter_ != nullptr ? filter_->GetLegacyPresets().GetCount() : 0;
  // Legacy presets of the filter take the whole factory list: the factory folder is not scanned
  // then, and the tree is flat, with items 0 to legacyCount - 1.
  if (legacyCount > 0) {
    factoryPresets_ = std::make_unique<CAudioPluginLegacyPresets>(this, legacyCount);
    for (int i = 0; i < legacyCount; ++i)
      Append(factoryFolder_.GetItemsCollection().GetVector(), i);
    return;
  }
  auto files = std::make_unique<CXMLPresetFiles>();
  ScanPresetsFolder(config_.GetFilePaths().GetFactoryPresetsFolderPath(), factoryFolder_, *files,
                    this, 0, nullptr);
  factoryPresets_ = std::move(files);
}

void CAudioPluginInternalsBase::RefreshUserPresets() {
  // List, tree and section starts describe one scan and are rebuilt together under the lock.
  // factoryPresets_ must exist by now, since user indexes start at its count.
  Core::CAutoLock lock(presetLock_);
  userPresets_.Clear();
  ClearFolder(userFolder_);
  userSectionStarts_.clear();
  ScanPresetsFolder(config_.GetFilePaths().GetUserPresetsFolderPath(), userFolder_, userPresets_,
                    this, factoryPresets_->GetCount(), &userSectionStarts_);
  // The old default may have been one of the user presets just cleared, so the pointer has to be
  // chosen anew before the lock is released.
  ChooseDefaultPreset();
}

void CAudioPluginInternalsBase::ChooseDefaultPreset() {
  defaultPreset_ = FindDefaultPreset(userFolder_, userPresets_);
  // A user preset named "Default" wins over a factory one; with neither, the pointer stays null
  // and ResetToDefaults uses the built-in settings.
  if (defaultPreset_ == nullptr) defaultPreset_ = FindDefaultPreset(factoryFolder_, *factoryPresets_);
}

IPreset* CAudioPluginInternalsBase::GetDefaultPreset() const {
  Core::CAutoLock lock(presetLock_);
  // A default from the user list lasts only until the next RefreshUserPresets, which rebuilds that
  // list.
  return defaultPreset_;
}

std::vector<int32_t> CAudioPluginInternalsBase::GetUserSectionStarts() const {
  Core::CAutoLock lock(presetLock_);
  return userSectionStarts_;
}

char* CAudioPluginInternalsBase::GetCurrentPresetName() const {
  Core::CAutoLock lock(presetLock_);
  return CopyText(presetName_);
}

char* CAudioPluginInternalsBase::GetCurrentPresetFilePath() const {
  Core::CAutoLock lock(presetLock_);
  return CopyText(presetFilePath_);
}

int32_t CAudioPluginInternalsBase::PresetCount() const {
  return factoryPresets_->GetCount() + userPresets_.GetCount();
}

// Wraps at both ends: with 12 presets, 12 becomes 0 and -1 becomes 11. Without presets the index
// is 0 and nothing is loaded. It takes no lock itself; PreviousPreset, NextPreset and
// SelectProgram hold presetLock_ around the call.
void CAudioPluginInternalsBase::LoadPresetAtIndex(int32_t index) {
  const int32_t total = PresetCount();
  if (index >= total) index = 0;
  else if (index < 0) index = total > 0 ? total - 1 : 0;
  presetIndex_ = index;
  const int32_t factoryCount = factoryPresets_->GetCount();
  if (index < factoryCount) {
    factoryPresets_->GetItem(index).Load();
    return;
  }
  if (index - factoryCount < userPresets_.GetCount())
    userPresets_.GetItem(index - factoryCount).Load();
}

void CAudioPluginInternalsBase::PreviousPreset() {
  Core::CAutoLock lock(presetLock_);
  LoadPresetAtIndex(presetIndex_ - 1);
}

void CAudioPluginInternalsBase::NextPreset() {
  Core::CAutoLock lock(presetLock_);
  LoadPresetAtIndex(presetIndex_ + 1);
}

void CAudioPluginInternalsBase::SelectProgram(int32_t bank, int32_t program) {
  if (bank < 0 || program < 0) return;
  int32_t index = -1;
  {
    // This hold ends before SelectPreset, so that its notification does not run under it.
    // RefreshUserPresets takes the same lock again inside the block, so presetLock_ must be
    // re-entrant.
    Core::CAutoLock lock(presetLock_);
    int32_t first = 0;
    int32_t end = factoryPresets_->GetCount();
    if (bank > 0) {
      // Rescanned first, so that bank and program numbers refer to the folder's present content.
      RefreshUserPresets();
      const int32_t sections = static_cast<int32_t>(userSectionStarts_.size());
      if (bank > sections) return;
      first = userSectionStarts_[bank - 1];
      // The last section runs to the end of the list. With starts 10, 13, 13 and 15 presets in
      // all, bank 1 covers 10 to 12, bank 2 is empty and bank 3 covers 13 and 14; bank 1 with
      // program 2 gives index 12.
      end = bank < sections ? userSectionStarts_[bank] : PresetCount();
    }
    if (program >= end - first) return;
    index = first + program;
  }
  SelectPreset(index);
  Core::CAutoLock lock(presetLock_);
  LoadPresetAtIndex(index);
}

void CAudioPluginInternalsBase::SelectPreset(int32_t index) {
  {
    Core::CAutoLock lock(presetLock_);
    presetIndex_ = index;
    const int32_t factoryCount = factoryPresets_->GetCount();
    if (index >= 0 && index < factoryCount) {
      presetName_ = factoryPresets_->GetItem(index).GetName();
      bank_.store(0, std::memory_order_relaxed);
    } else if (index >= factoryCount) {
      if (index - factoryCount < userPresets_.GetCount())
        presetName_ = userPresets_.GetItem(index - factoryCount).GetName();
      // The number of starts at or below the index is the bank: with starts 10, 13 and 13, index
      // 12 gives bank 1 and index 13 gives bank 3, passing over the empty bank 2.
      int32_t section = 0;
      const int32_t sections = static_cast<int32_t>(userSectionStarts_.size());
      while (section < sections && userSectionStarts_[section] <= index) ++section;
      bank_.store(section, std::memory_order_relaxed);
    }
  }
  programNameEvent_.Notify();
}

bool CAudioPluginInternalsBase::SavePresetFile(const char* path) {
  if (path == nullptr) return false;
  {
    Core::CAutoLock lock(presetLock_);
    System::CFilePath file(path);
    presetName_.Adopt(file.GetBaseName());
    presetFilePath_ = path;
  }
  Serialization::CXmlDataObject document("Preset");
  // A product that saves no state writes presets with an empty root.
  const bool complete = options_.saveState ? Serialize(document) : true;
  const bool saved = complete && document.SaveFile(path);
  // The file may lie in the user presets folder, so the list, the section starts and the default
  // are built again, whether or not the save worked.
  RefreshUserPresets();
  programNameEvent_.Notify();
  return saved;
}

// Unlike LoadPresetEntry, this does not call SelectPreset, so it does not itself set the index
// that PreviousPreset and NextPreset step from.
bool CAudioPluginInternalsBase::LoadPresetFile(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  Serialization::CXmlDataObject document("Preset");
  if (!document.LoadFile(path)) return false;
  return ApplyPresetDocument(document, path);
}

bool CAudioPluginInternalsBase::LoadPresetEntry(int32_t index, const char* path) {
  if (path == nullptr || *path == '\0') return false;
  Serialization::CXmlDataObject document("Preset");
  // A broken file leaves the current preset as it is.
  if (!document.LoadFile(path) || !HoldsState(document)) return false;
  // Comes after both checks because it replaces the index, name and bank at once;
  // ApplyPresetDocument then sets the path.
  SelectPreset(index);
  return ApplyPresetDocument(document, path);
}

bool CAudioPluginInternalsBase::ApplyPresetDocument(const Serialization::IReadDataStream& document,
                                                    const char* path) {
  // A document that holds no plug-in state changes nothing, not even the
  // current name and path.
  if (!DeSerialize(document)) return false;
  {
    Core::CAutoLock lock(presetLock_);
    presetFilePath_ = path;
  }
  programNameEvent_.Notify();
  return true;
}

bool CAudioPluginInternalsBase::SaveAsUserDefault() {
  const char* folder = config_.GetFilePaths().GetUserPresetsFolderPath();
  // Without a user presets folder the file would land in the working folder.
  if (folder == nullptr || *folder == '\0') return false;
  return SavePresetFile(EntryPath(folder, kDefaultPresetFile).GetString());
}

bool CAudioPluginInternalsBase::ResetToDefaults() {
  Core::CAutoLock lock(presetLock_);
  // The lock is held through Load, because a refresh on another thread could clear the list that
  // owns the preset.
  if (defaultPreset_ != nullptr) defaultPreset_->Load();
  else ResetToDefaultSettings();
  return true;
}

void CAudioPluginInternalsBase::ClearUserDefault() {
  const char* folder = config_.GetFilePaths().GetUserPresetsFolderPath();
  if (folder != nullptr && *folder != '\0') {
    const Core::CCharString path = EntryPath(folder, kDefaultPresetFile);
    // A missing file is no error.
    std::remove(path.GetString());
  }
  // The default is chosen anew here and falls to another preset named "Default", possibly a
  // factory one, or to none.
  RefreshUserPresets();
}

}  // namespace Vexlo::Audio::Plugin
