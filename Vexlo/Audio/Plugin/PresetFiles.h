#pragma once
// The entries of the preset lists: preset files of the factory and user
// folders, and the legacy presets a DSP object carries built in.

#include <memory>
#include <vector>

#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::Plugin {

class CAudioPluginInternalsBase;

// One "*.preset" file, named after its file without the extension.
class CXMLPresetFile : public IPreset {
 public:
  CXMLPresetFile(CAudioPluginInternalsBase* owner, int index, const char* path);
  const char* GetName() override { return name_.GetString(); }
  // Selects the entry's index on its owner, then loads the file there.
  void Load() override;
  const char* GetPath() const { return path_.GetPath(); }
  int GetIndex() const { return index_; }

 private:
  System::CFilePath path_;
  Core::CCharString name_;
  int index_ = -1;
  CAudioPluginInternalsBase* owner_ = nullptr;
};

// Entries are held by pointer, so an entry handed out stays where it is
// while the list grows during a scan.
class CXMLPresetFiles : public PresetList {
 public:
  int GetCount() const override { return static_cast<int>(items_.size()); }
  const IPreset& GetItem(int index) const override { return *items_[index]; }
  IPreset& GetItem(int index) override { return *items_[index]; }
  CXMLPresetFile& At(int index) { return *items_[index]; }
  void Add(std::unique_ptr<CXMLPresetFile> item) { items_.push_back(std::move(item)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<CXMLPresetFile>> items_;
};

// Legacy preset i of the owner's DSP object.
class CAudioPluginLegacyPreset : public IPreset {
 public:
  CAudioPluginLegacyPreset(CAudioPluginInternalsBase* owner, int index)
      : owner_(owner), index_(index) {}
  // Empty without an owner or past the DSP object's count.
  const char* GetName() override;
  // Type 0 sets every parameter after "Bypass" from the preset's values;
  // type 1 draws a random value for every parameter whose value is not 0.
  void Load() override;

 private:
  CAudioPluginInternalsBase* owner_;
  int index_;
};

class CAudioPluginLegacyPresets : public PresetList {
 public:
  CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner, int count);
  int GetCount() const override { return static_cast<int>(items_.size()); }
  const IPreset& GetItem(int index) const override { return *items_[index]; }
  IPreset& GetItem(int index) override { return *items_[index]; }

 private:
  std::vector<std::unique_ptr<CAudioPluginLegacyPreset>> items_;
};

}  // namespace Vexlo::Audio::Plugin
