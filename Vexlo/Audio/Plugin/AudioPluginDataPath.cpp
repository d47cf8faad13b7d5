/*
 * Builds the plug-in's locations as text, joining names onto the module's own path for factory
 * content and onto the folders the platform names for the user. The helpers hand paths around as
 * owned buffers, held here in Text so that each is freed on return. CAudioPluginDllFilePaths runs
 * them once in its constructor and stores the results in the base class's strings. Factory paths
 * are only composed, while the preferences and documents branches also create folders on disk,
 * parents before children.
 */
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"

#include <cstring>
#include <memory>

#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/Plugin/PluginSettings.h"
#include "Vexlo/System/CodeModulePath.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"
#include "Vexlo/System/StandardFolders.h"

namespace Vexlo::Audio::Plugin {

namespace {

using Text = std::unique_ptr<char[]>;

// The module that holds this code when none is named.
Core::CCharString ModulePathOrOwn(const char* modulePath) {
  if (modulePath != nullptr) return Core::CCharString(modulePath);
  // The CModulePath is a temporary, so its path is copied before the statement ends.
  return Core::CCharString(System::CModulePath().GetPath());
}

// path + name, normalised, ending in '/'.
Core::CCharString FolderIn(const char* path, const char* name) {
  System::CFilePath folder(path);
  folder.Append(name);
  folder.Normalize();
  folder.EnsureTrailingSlash();
  return Core::CCharString(folder.GetPath());
}

// Unlike FolderIn, this adds no trailing slash and does not call Normalize; the constructor also
// uses it for the Model and About folders, as bases to join onto.
Core::CCharString FileIn(const char* path, const char* name) {
  System::CFilePath file(path);
  file.Append(name);
  return Core::CCharString(file.GetPath());
}

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

char* GetModuleName(const char* modulePath) {
  return System::CFilePath(modulePath != nullptr ? modulePath : "").GetBaseName();
}

char* MakePluginDataFolderPath(const char* modulePath) {
  const System::CFilePath module(modulePath != nullptr ? modulePath : "");
  System::CFilePath folder(module.GetFolder(), true);
  // A module inside a bundle (Name.vst/Contents/MacOS/Name) keeps its data
  // in the bundle's Resources; a plain module keeps it beside itself.
  System::CFilePath contents(folder);
  // Both levels must match before the bundle rule applies. For /X/Name.vst/Contents/MacOS/Name
  // they are MacOS and Contents; contents then stands at Contents, so the result is
  // /X/Name.vst/Contents/Resources/Name data.
  const Text binaries(contents.GetLastComponent());
  contents.GoToParent();
  const Text above(contents.GetLastComponent());
  if (binaries != nullptr && above != nullptr && std::strcmp(binaries.get(), "MacOS") == 0 &&
      std::strcmp(above.get(), "Contents") == 0) {
    contents.Append("Resources");
    folder = contents;
  }
  const Text name(module.GetBaseName());
  Core::CCharString last(name.get());
  last.AppendText(" data");
  folder.Append(last.GetString());
  return folder.Detach();
}

char* GetPluginDataFolderPath() {
  return MakePluginDataFolderPath(System::CModulePath().GetPath());
}

// With base /U/Documents, sub V and last P this creates /U/Documents, then /U/Documents/V, then
// /U/Documents/V/P, so a parent is attempted before its child. A null last counts as empty text.
char* MakeFolderPath(const char* base, const char* sub, const char* last) {
  // A platform that names no user folder gets nothing created.
  if (IsEmpty(base)) return System::CFilePath().Detach();
  System::CFilePath path(base);
  System::CreateFolder(path.GetPath());
  if (!IsEmpty(sub)) {
    path.Append(sub);
    System::CreateFolder(path.GetPath());
  }
  path.Append(last != nullptr ? last : "");
  System::CreateFolder(path.GetPath());
  return path.Detach();
}

char* GetModulePreferencesFolderPath(const char* vendorName, const char* modulePath) {
  const Text preferences(System::GetUserPreferencesFolder());
  const Text name(GetModuleName(ModulePathOrOwn(modulePath).GetString()));
  return MakeFolderPath(preferences.get(), vendorName, name.get());
}

char* GetDocumentsFolderPath(const char* vendorName, const char* name) {
  const Text documents(System::GetUserDocumentsFolder());
  return MakeFolderPath(documents.get(), vendorName, name);
}

char* GetModuleDocumentsFolderPath(const char* vendorName, const char* modulePath) {
  const Text name(GetModuleName(ModulePathOrOwn(modulePath).GetString()));
  return GetDocumentsFolderPath(vendorName, name.get());
}

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* packageInfo,
                                                   const char* modulePath) {
  const Core::CCharString module = ModulePathOrOwn(modulePath);
  const Text dataText(MakePluginDataFolderPath(module.GetString()));
  const char* data = dataText.get();

  const char* vendor = kDefaultVendorFolderName;
  if (packageInfo != nullptr && !IsEmpty(packageInfo->GetVendorName()))
    vendor = packageInfo->GetVendorName();
  const Text prefs(GetModulePreferencesFolderPath(vendor, module.GetString()));

  // Factory content is only read: nothing is created here.
  const Core::CCharString modelFolder = FileIn(data, "Model");
  modelFile = FileIn(modelFolder.GetString(), "model.model");
  sharedModelFile = FileIn(modelFolder.GetString(), "shared.model");
  globalModelFile = FileIn(modelFolder.GetString(), "global.model");
  manualFile = FileIn(data, "manual.pdf");
  aboutFile = FileIn(FileIn(data, "About").GetString(), "about.xml");
  factorySkinsFolder = FolderIn(data, "Skins");
  defaultSkinFile = FileIn(factorySkinsFolder.GetString(), "default.xml");
  factoryPresetsFolder = FolderIn(data, "Presets");
  legalFolder = FolderIn(data, "Legal");

  const char* packageName = packageInfo != nullptr ? packageInfo->GetPackageName() : "";
  const char* pluginFolder = packageInfo != nullptr ? packageInfo->GetPluginFolderName() : "";
  // The module name stands in for a missing package name. pluginFolder is joined on below in
  // either case; a null packageInfo makes it empty, which gives Documents/vendor/module name.
  const Text base(!IsEmpty(packageName)
                      ? GetDocumentsFolderPath(vendor, packageName)
                      : GetModuleDocumentsFolderPath(vendor, module.GetString()));
  // Without a documents folder base is empty, and the three user paths stay "" instead of turning
  // into relative ones.
  if (!IsEmpty(base.get())) {
    userDataFolder = FolderIn(base.get(), pluginFolder);
    System::CreateFolder(userDataFolder.GetString());
    userSkinsFolder = FolderIn(userDataFolder.GetString(), "Skins");
    System::CreateFolder(userSkinsFolder.GetString());
    userPresetsFolder = FolderIn(userDataFolder.GetString(), "Presets");
    System::CreateFolder(userPresetsFolder.GetString());
  }

  // An empty globalPreferencesFile tells CAudioPluginDefaultSettings that there is nowhere to load
  // from or save to: its Load returns at once and its Save returns false.
  if (!IsEmpty(prefs.get())) {
    globalPreferencesFile = FileIn(prefs.get(), "global.pref");
    userPreferencesFolder = FolderIn(prefs.get(), "");
  }
}

}  // namespace Vexlo::Audio::Plugin
