#pragma once
// The process-wide configuration of the plug-in: its file locations and its
// default settings. Every plug-in instance of the process shares one; the
// first instance's package information places the files and the first
// instance's parameter layout shapes the default settings.

#include <utility>

#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::Plugin {

class IAudioPluginStaticSettings {
 public:
  using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

  // Only the first call has an effect: the default settings take the
  // parameter layout ("Bypass" first) and load "global.pref".
  virtual void Initialize(const ParamInfos& inputs, const ParamInfos& outputs) = 0;
  virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
  virtual const IAudioPluginDataPath& GetFilePaths() const = 0;
  virtual ~IAudioPluginStaticSettings() = default;
};

template <class TFilePaths>
class TAudioPluginConfig : public IAudioPluginStaticSettings {
 public:
  template <class... Args>
  explicit TAudioPluginConfig(Args&&... args)
      : filePaths_(std::forward<Args>(args)...), defaultSettings_(filePaths_) {}
  TAudioPluginConfig(const TAudioPluginConfig&) = delete;
  TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;

  // Instances may be created on different threads.
  void Initialize(const ParamInfos& inputs, const ParamInfos& outputs) override {
    Core::CAutoLock lock(lock_);
    if (initialized_) return;
    defaultSettings_.SetParameterInfos(inputs, outputs);
    defaultSettings_.Load();
    initialized_ = true;
  }
  CAudioPluginDefaultSettings& GetDefaultSettings() override { return defaultSettings_; }
  const IAudioPluginDataPath& GetFilePaths() const override { return filePaths_; }

 private:
  System::CCriticalSection lock_;
  bool initialized_ = false;
  TFilePaths filePaths_;
  CAudioPluginDefaultSettings defaultSettings_;
};

// Built on first use with the first caller's package information (may be
// null), destroyed at process exit.
IAudioPluginStaticSettings& GetAudioPluginConfig(const IPackageInfo* packageInfo);

}  // namespace Vexlo::Audio::Plugin
