#pragma once
// A plug-in instance over factory and user presets folders of its own, with
// its own default settings, built on first use so that a test lays out its
// files first.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestFilePaths.h"

namespace PluginTesting {

inline constexpr const char* kStateDocument = "<Preset version=\"4\" progName=\"Stored\"/>";

inline std::string Text(char* owned) {
  const std::unique_ptr<char[]> text(owned);
  return text ? text.get() : "";
}

inline std::vector<std::string> Names(Plugin::PresetList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetItem(i).GetName());
  return names;
}

// An instance over its own factory and user presets folders.
class PresetsFixture {
 public:
  explicit PresetsFixture(const std::string& name, const Plugin::CPluginOptions& pluginOptions = {},
                          const DSP::ILegacyPresets* legacy = nullptr)
      : root_(NewScratchFolder(name)), config_(root_) {
    factory = root_ + "/data/Presets/";
    user = root_ + "/user/Presets/";
    std::filesystem::create_directories(factory);
    std::filesystem::create_directories(user);
    options_.config = &config_;
    options_.options = pluginOptions;
    options_.layout.legacyPresets = legacy;
  }

  // The instance is built on first use, after the test laid out its files.
  CPluginHarness& Harness() {
    if (!harness_) {
      harness_ = std::make_unique<CPluginHarness>(options_);
      Presets().GetPresetChangedEvent().AddListener(changes);
    }
    return *harness_;
  }
  Plugin::CAudioPluginInternalsBase& Presets() { return Harness().Internals(); }
  // Before the first Harness call.
  CHarnessOptions& Options() { return options_; }
  Plugin::CAudioPluginDefaultSettings& DefaultSettings() { return config_.GetDefaultSettings(); }
  double Param(int index) { return Harness().InputParams().GetItem(index).GetValue(); }
  void SetParam(int index, double value) { Harness().InputParams().GetItem(index).SetValue(value); }
  CTestFilePaths& Paths() { return const_cast<CTestFilePaths&>(
      static_cast<const CTestFilePaths&>(config_.GetFilePaths())); }

  std::string factory;
  std::string user;
  CCountingCommand changes;

 private:
  std::string root_;
  CTestConfig config_;
  CHarnessOptions options_;
  std::unique_ptr<CPluginHarness> harness_;
};

inline void WritePresets(const std::string& folder, const std::vector<std::string>& names) {
  for (const auto& name : names) WriteTextFile(folder + name, kStateDocument);
}

}  // namespace PluginTesting
