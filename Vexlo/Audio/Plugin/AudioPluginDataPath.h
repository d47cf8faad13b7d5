#pragma once
// Where a plug-in finds everything it reads and writes: its read-only
// factory content in the data folder beside the plug-in module ("<module
// name> data"), and per-user folders under the user's preferences and
// documents folders, created when the locations are built.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::Plugin {

class IPackageInfo;

// Every path is owned by the object, never null ("" when unset), and fixed
// for the object's life. Folder paths end in '/'.
class IAudioPluginDataPath {
 public:
  virtual const char* GetModelFilePath() const = 0;
  virtual const char* GetSharedModelFilePath() const = 0;
  virtual const char* GetGlobalModelFilePath() const = 0;
  virtual const char* GetManualFilePath() const = 0;
  virtual const char* GetAboutFilePath() const = 0;
  virtual const char* GetDefaultSkinFilePath() const = 0;
  virtual const char* GetFactoryPresetsFolderPath() const = 0;
  virtual const char* GetFactorySkinsFolderPath() const = 0;
  virtual const char* GetLegalFolderPath() const = 0;
  virtual const char* GetGlobalPreferencesFilePath() const = 0;
  virtual const char* GetUserPreferencesFolderPath() const = 0;
  virtual const char* GetUserDataFolderPath() const = 0;
  virtual const char* GetUserPresetsFolderPath() const = 0;
  virtual const char* GetUserSkinsFolderPath() const = 0;
  virtual ~IAudioPluginDataPath() = default;
};

// The fields behind the getters, empty until a derived class fills them.
class CAudioPluginFilePathsBase : public IAudioPluginDataPath {
 public:
  const char* GetModelFilePath() const override { return modelFile.GetString(); }
  const char* GetSharedModelFilePath() const override { return sharedModelFile.GetString(); }
  const char* GetGlobalModelFilePath() const override { return globalModelFile.GetString(); }
  const char* GetManualFilePath() const override { return manualFile.GetString(); }
  const char* GetAboutFilePath() const override { return aboutFile.GetString(); }
  const char* GetDefaultSkinFilePath() const override { return defaultSkinFile.GetString(); }
  const char* GetFactoryPresetsFolderPath() const override {
    return factoryPresetsFolder.GetString();
  }
  const char* GetFactorySkinsFolderPath() const override { return factorySkinsFolder.GetString(); }
  const char* GetLegalFolderPath() const override { return legalFolder.GetString(); }
  const char* GetGlobalPreferencesFilePath() const override {
    return globalPreferencesFile.GetString();
  }
  const char* GetUserPreferencesFolderPath() const override {
    return userPreferencesFolder.GetString();
  }
  const char* GetUserDataFolderPath() const override { return userDataFolder.GetString(); }
  const char* GetUserPresetsFolderPath() const override { return userPresetsFolder.GetString(); }
  const char* GetUserSkinsFolderPath() const override { return userSkinsFolder.GetString(); }

 protected:
  Core::CCharString modelFile;
  Core::CCharString sharedModelFile;
  Core::CCharString globalModelFile;
  Core::CCharString manualFile;
  Core::CCharString aboutFile;
  Core::CCharString defaultSkinFile;
  Core::CCharString factorySkinsFolder;
  Core::CCharString factoryPresetsFolder;
  Core::CCharString legalFolder;
  Core::CCharString globalPreferencesFile;
  Core::CCharString userPreferencesFolder;
  Core::CCharString userDataFolder;
  Core::CCharString userPresetsFolder;
  Core::CCharString userSkinsFolder;
};

// Fills the paths once, from the plug-in module's location and the package
// information (may be null): the vendor folder is the package's vendor
// name, or the default vendor folder name; the per-user data folder is
// Documents/vendor/package/plug-in folder when the package is named, else
// Documents/vendor/module name.
class CAudioPluginDllFilePaths : public CAudioPluginFilePathsBase {
 public:
  // Without a module path, the module that holds this code.
  explicit CAudioPluginDllFilePaths(const IPackageInfo* packageInfo,
                                    const char* modulePath = nullptr);
};

// Each answers a new[] text that the caller frees.

// The folder of the module, then the module name followed by " data".
char* GetPluginDataFolderPath();
char* MakePluginDataFolderPath(const char* modulePath);
// The file name of the module without the text from its last '.' on.
char* GetModuleName(const char* modulePath);
// base, sub (left out when null or empty) and last, each level created
// (owner-only, an existing folder is fine, failures are ignored). Without a
// base nothing is created and the answer is empty.
char* MakeFolderPath(const char* base, const char* sub, const char* last);
// The user's preferences folder / vendor / module name.
char* GetModulePreferencesFolderPath(const char* vendorName, const char* modulePath = nullptr);
// The user's documents folder / vendor / name.
char* GetDocumentsFolderPath(const char* vendorName, const char* name);
// The user's documents folder / vendor / module name.
char* GetModuleDocumentsFolderPath(const char* vendorName, const char* modulePath = nullptr);

}  // namespace Vexlo::Audio::Plugin
