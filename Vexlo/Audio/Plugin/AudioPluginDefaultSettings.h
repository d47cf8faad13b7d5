#pragma once
// The preferences shared by every instance of the plug-in in a user account
// ("global.pref" in the per-user preferences folder): the skin to show, the
// default MIDI CC assignment of every input and output parameter, the output
// refresh rate and the MIDI channel of program changes. One object per
// process; instances copy the CC assignments into their own controller and
// follow them while their use-default flags are set.

#include <atomic>
#include <cstdint>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::Plugin {

class IAudioPluginDataPath;

class IAudioPluginDefaultSettings {
 public:
  using Settings = Containers::IVector<IMIDICCSetting>;
  using ConstSettings = Containers::IConstVector<IMIDICCSetting>;

  // Computed defaults first, then "global.pref" over them when it reads.
  virtual void Load() = 0;
  // Writes "global.pref"; true when the file was written.
  virtual bool Save() = 0;
  virtual void SetSkinFile(const char* path) = 0;
  // Copy the given records over the stored ones, then notify.
  virtual void SetInputCCSettings(const ConstSettings& settings) = 0;
  virtual void SetOutputCCSettings(const ConstSettings& settings) = 0;
  // Notifies when the rate changes.
  virtual void SetOutputRefreshRate(double rate) = 0;
  // -1 off, 0 every channel, 1 to 16 one channel.
  virtual void SetProgramChangeChannel(int32_t channel) = 0;
  // A new[] copy the caller frees.
  virtual char* GetSkinFile() const = 0;
  // Copy the stored records over the caller's.
  virtual void GetInputCCSettings(Settings& settings) const = 0;
  virtual void GetOutputCCSettings(Settings& settings) const = 0;
  // Refreshes per second.
  virtual double GetOutputRefreshRate() const = 0;
  virtual int32_t GetProgramChangeChannel() const = 0;
  // A new[] copy of the factory default skin the caller frees.
  virtual char* GetDefaultSkinFile() const = 0;
  // The computed default assignments into the caller's records.
  virtual void ResetInputCCSettings(Settings& settings) const = 0;
  virtual void ResetOutputCCSettings(Settings& settings) const = 0;
  virtual double GetDefaultOutputRefreshRate() const = 0;
  virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() const = 0;
  virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() const = 0;
  // For the user interface; nothing here notifies it.
  virtual Core::IEventProvider& GetSettingsChangedEvent() const = 0;
  virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() const = 0;
  virtual ~IAudioPluginDefaultSettings() = default;
};

// The skin file and each list of CC records have a lock of their own, taken
// around every read and write; the events notify on the changing thread,
// the CC events under their lock.
class CAudioPluginDefaultSettings : public Serialization::ISerializable,
                                    public IAudioPluginDefaultSettings {
 public:
  static constexpr int32_t kVersion = 4;
  static constexpr double kDefaultRefreshRate = 50.0;

  // The locations are not owned. Without a data folder, the plug-in's own.
  explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths,
                                       const char* dataFolder = nullptr);
  CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
  CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
  ~CAudioPluginDefaultSettings() override;

  void Load() override;
  bool Save() override;
  void SetSkinFile(const char* path) override;
  void SetInputCCSettings(const ConstSettings& settings) override;
  void SetOutputCCSettings(const ConstSettings& settings) override;
  void SetOutputRefreshRate(double rate) override;
  void SetProgramChangeChannel(int32_t channel) override { programChangeChannel_ = channel; }
  char* GetSkinFile() const override;
  void GetInputCCSettings(Settings& settings) const override;
  void GetOutputCCSettings(Settings& settings) const override;
  double GetOutputRefreshRate() const override { return outputRefreshRate_; }
  int32_t GetProgramChangeChannel() const override { return programChangeChannel_; }
  char* GetDefaultSkinFile() const override;
  void ResetInputCCSettings(Settings& settings) const override;
  void ResetOutputCCSettings(Settings& settings) const override;
  double GetDefaultOutputRefreshRate() const override { return defaultOutputRefreshRate_; }
  Core::IEventProvider& GetInputCCSettingsChangedEvent() const override { return inputChanged_; }
  Core::IEventProvider& GetOutputCCSettingsChangedEvent() const override {
    return outputChanged_;
  }
  Core::IEventProvider& GetSettingsChangedEvent() const override { return settingsChanged_; }
  Core::IEventProvider& GetOutputRefreshRateChangedEvent() const override {
    return refreshRateChanged_;
  }

  // "version", "skinFile" (relative to the data folder when inside it),
  // "inputCCSettings" and "outputCCSettings" ("itemCount", "item0"...),
  // "outputRefreshRate", "programChangeChannel".
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // The CC lists keep their length; the refresh rate is read from version 3
  // on, the program change channel from version 4 on.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Each instance tells the rate its product defaults to; no event.
  void SetDefaultOutputRefreshRate(double rate) { defaultOutputRefreshRate_ = rate; }
  // The parameter layout ("Bypass" first): copies the descriptions and gives
  // every record its computed default.
  void SetParameterInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                         const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

  const CMIDICCSettings& GetInputRecords() const { return inputSettings_; }
  const CMIDICCSettings& GetOutputRecords() const { return outputSettings_; }

 private:
  using ParamInfos = DSP::CBaseCoreDSPFilter::ParamInfoCollection;

  void ResetSettings(Settings& settings, const ParamInfos& infos, bool inputs) const;
  static void CopyInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& from,
                        ParamInfos& to);

  CMIDICCSettings inputSettings_;
  CMIDICCSettings outputSettings_;
  Core::CCharString skinFile_;
  const IAudioPluginDataPath& paths_;
  std::atomic<int32_t> programChangeChannel_{-1};
  mutable System::CMTEventProvider inputChanged_;
  mutable System::CMTEventProvider outputChanged_;
  mutable System::CMTEventProvider settingsChanged_;
  mutable System::CMTEventProvider refreshRateChanged_;
  ParamInfos inputInfos_;
  ParamInfos outputInfos_;
  mutable System::CCriticalSection inputLock_;
  mutable System::CCriticalSection outputLock_;
  mutable System::CCriticalSection skinLock_;
  Core::CCharString dataFolder_;
  std::atomic<double> outputRefreshRate_{kDefaultRefreshRate};
  std::atomic<double> defaultOutputRefreshRate_{kDefaultRefreshRate};
};

}  // namespace Vexlo::Audio::Plugin
