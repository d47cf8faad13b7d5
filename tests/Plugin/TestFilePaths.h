#pragma once
// File locations of a test's own, under a fresh scratch folder: factory
// content in "<root>/data/" ("Presets/", "Model/"), per-user files in
// "<root>/user/" ("Presets/") and "<root>/prefs/". Only the folders a test
// creates exist. With a configuration of its own, a test never sees what
// another test saved in the process-wide per-user folders.

#include <filesystem>
#include <fstream>
#include <string>

#include "Plugin/ScratchHome.h"
#include "Vexlo/Audio/Plugin/AudioPluginConfig.h"

namespace PluginTesting {

class CTestFilePaths : public Vexlo::Audio::Plugin::CAudioPluginFilePathsBase {
 public:
  explicit CTestFilePaths(const std::string& root) {
    const std::string data = root + "/data/";
    modelFile = (data + "Model/model.model").c_str();
    sharedModelFile = (data + "Model/shared.model").c_str();
    globalModelFile = (data + "Model/global.model").c_str();
    factoryPresetsFolder = (data + "Presets/").c_str();
    userDataFolder = (root + "/user/").c_str();
    userPresetsFolder = (root + "/user/Presets/").c_str();
    userPreferencesFolder = (root + "/prefs/").c_str();
  }
  // For a platform that names no per-user folder.
  void ClearUserFolders() {
    userDataFolder = "";
    userPresetsFolder = "";
    userPreferencesFolder = "";
  }
};

using CTestConfig = Vexlo::Audio::Plugin::TAudioPluginConfig<CTestFilePaths>;

// A new empty folder under the scratch home for each call.
inline std::string NewScratchFolder(const std::string& name) {
  static int counter = 0;
  const std::string path = ScratchHome() + "/" + name + "-" + std::to_string(++counter);
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

inline void WriteTextFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

}  // namespace PluginTesting
