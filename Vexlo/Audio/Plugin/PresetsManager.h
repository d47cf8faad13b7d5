#pragma once
// The presets of one plug-in instance as its preset menus drive them: the
// factory presets (built into the DSP object, or the files of the factory
// presets folder) and the user's preset files, one index over both (factory
// first), the current preset's name, file and index, preset files saved and
// loaded, and the user's "Default.preset".

#include "Vexlo/Audio/Plugin/IPreset.h"
#include "Vexlo/Containers/Folder.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Audio::Plugin {

using PresetList = Containers::IVector<IPreset>;
// Items are positions in the list the tree belongs to.
using PresetFolder = Containers::IFolder<int>;

class IPresetsManager {
 public:
  virtual PresetList& GetFactoryPresets() = 0;
  virtual PresetFolder& GetFactoryPresetsFolder() = 0;
  // Entries stay valid until the next refresh.
  virtual PresetList& GetUserPresets() = 0;
  virtual PresetFolder& GetUserPresetsFolder() = 0;
  // Lists the user presets folder again; notifies nobody.
  virtual void RefreshUserPresets() = 0;
  // New[] copies that the caller frees.
  virtual char* GetCurrentPresetName() const = 0;
  // Empty when the current preset is not a file.
  virtual char* GetCurrentPresetFilePath() const = 0;
  // Both wrap around the factory and user presets together.
  virtual void PreviousPreset() = 0;
  virtual void NextPreset() = 0;
  // Notified on the calling thread, after the change.
  virtual Core::IEventProvider& GetPresetChangedEvent() const = 0;
  // False when the file could not be written; the current name and path
  // show the new file all the same.
  virtual bool SavePresetFile(const char* path) = 0;
  // False, changing nothing, for a file that does not parse or holds no
  // plug-in state.
  virtual bool LoadPresetFile(const char* path) = 0;
  virtual bool SaveAsUserDefault() = 0;
  // The user's default preset, else the factory "Default", else the
  // built-in defaults.
  virtual bool ResetToDefaults() = 0;
  virtual void ClearUserDefault() = 0;
  virtual ~IPresetsManager() = default;
};

}  // namespace Vexlo::Audio::Plugin
