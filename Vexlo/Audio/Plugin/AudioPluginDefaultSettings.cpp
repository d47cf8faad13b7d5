/*
 * Keeps the shared preferences in memory and moves them to and from an XML document.
 * SetParameterInfos must come before Load: it sizes both CC lists and copies the descriptions from
 * which ResetSettings computes defaults, and loading then lays the file's values over those
 * defaults. Save and Load wrap Serialize and DeSerialize, which must agree on their keys. The skin
 * path, the input data and the output data each sit behind their own lock, and no method here
 * takes two of them at once; the refresh rates and the channel are atomics.
 */
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"

#include <algorithm>
#include <memory>

#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/VectorSerializer.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::Plugin {

namespace {

using Text = std::unique_ptr<char[]>;
constexpr const char* kItemName = "item";
constexpr int32_t kControllers = 128;
constexpr int32_t kChannels = 16;

char* Duplicate(const Core::CCharString& text) { return text.Duplicate(); }

}  // namespace

// paths is kept by reference and read again by Load, Save and GetDefaultSkinFile, so it must
// outlive this object; TAudioPluginConfig ensures that by declaring its file paths before these
// settings.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath& paths,
                                                         const char* dataFolder)
    : paths_(paths) {
  if (dataFolder != nullptr) {
    dataFolder_ = dataFolder;
  } else {
    const Text own(GetPluginDataFolderPath());
    dataFolder_ = own.get();
  }
  skinFile_ = paths_.GetDefaultSkinFilePath();
}

CAudioPluginDefaultSettings::~CAudioPluginDefaultSettings() = default;

void CAudioPluginDefaultSettings::CopyInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& from, ParamInfos& to) {
  to.GetVector().SetSize(from.GetCount());
  for (int i = 0; i < from.GetCount(); ++i) to.GetVector()[i].SetFrom(from.GetItem(i));
}

// Replaces all current assignments with computed defaults, so calling it after Load would discard
// what the file held. It raises no event.
void CAudioPluginDefaultSettings::SetParameterInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) {
  {
    Core::CAutoLock lock(inputLock_);
    CopyInfos(inputs, inputInfos_);
    inputSettings_.GetVector().SetSize(inputs.GetCount());
    ResetSettings(inputSettings_, inputInfos_, true);
  }
  Core::CAutoLock lock(outputLock_);
  CopyInfos(outputs, outputInfos_);
  outputSettings_.GetVector().SetSize(outputs.GetCount());
  ResetSettings(outputSettings_, outputInfos_, false);
}

// Inputs of a small plug-in listen on every channel, controller i for
// parameter i; larger layouts, and every output, count through the
// controllers of channel 1, then channel 2, and so on. Outputs start at
// controller 1.
void CAudioPluginDefaultSettings::ResetSettings(Settings& settings, const ParamInfos& infos,
                                                bool inputs) const {
  // Callers hold the lock that guards infos. Taking the smaller count leaves surplus records of a
  // longer list untouched.
  const int count = std::min(settings.GetCount(), infos.GetCount());
  // With 128 inputs or fewer, parameter i gets controller i on channel 0, meaning every channel.
  // With 129, input 127 gets channel 1, controller 127, and input 128 gets channel 2, controller
  // 0.
  const bool counting = !inputs || count > kControllers;
  int32_t channel = counting ? 1 : 0;
  int32_t number = inputs ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    IMIDICCSetting& setting = settings.GetItem(i);
    const DataModel::Objects::IConstParamInfo& info = infos.GetItem(i);
    setting.SetChannel(counting ? channel : 0);
    setting.SetMIDIEnabled(false);
    setting.SetAutomationEnabled(inputs);
    setting.SetNumber(counting ? number : i);
    setting.SetMin(info.GetMinValue());
    setting.SetMax(info.GetMaxValue());
    // Outputs start at controller 1, so output 126 takes controller 127 and output 127 moves on to
    // channel 2, controller 0. After channel 16 the count returns to channel 1, so very large
    // layouts share controllers.
    if (++number == kControllers) {
      number = 0;
      channel = channel == kChannels ? 1 : channel + 1;
    }
  }
}

void CAudioPluginDefaultSettings::ResetInputCCSettings(Settings& settings) const {
  // The lock guards inputInfos_; when Load passes inputSettings_ itself, it also covers the
  // records being written.
  Core::CAutoLock lock(inputLock_);
  ResetSettings(settings, inputInfos_, true);
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(Settings& settings) const {
  Core::CAutoLock lock(outputLock_);
  ResetSettings(settings, outputInfos_, false);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path) {
  Core::CAutoLock lock(skinLock_);
  skinFile_ = path;
}

char* CAudioPluginDefaultSettings::GetSkinFile() const {
  Core::CAutoLock lock(skinLock_);
  // The copy is made under the lock, so a concurrent SetSkinFile cannot change the text halfway
  // through.
  return Duplicate(skinFile_);
}

char* CAudioPluginDefaultSettings::GetDefaultSkinFile() const {
  return Duplicate(Core::CCharString(paths_.GetDefaultSkinFilePath()));
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const ConstSettings& settings) {
  Core::CAutoLock lock(inputLock_);
  CopyMIDICCSettings(settings, inputSettings_);
  // Handlers run with inputLock_ still held, so other threads that read or change the input
  // records wait until the handlers return.
  inputChanged_.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const ConstSettings& settings) {
  Core::CAutoLock lock(outputLock_);
  CopyMIDICCSettings(settings, outputSettings_);
  outputChanged_.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(Settings& settings) const {
  Core::CAutoLock lock(inputLock_);
  CopyMIDICCSettings(inputSettings_, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Settings& settings) const {
  Core::CAutoLock lock(outputLock_);
  CopyMIDICCSettings(outputSettings_, settings);
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate) {
  // exchange stores the new rate and yields the old one in a single step, so when two threads set
  // the same new rate only one of them notifies.
  if (outputRefreshRate_.exchange(rate) == rate) return;
  refreshRateChanged_.Notify();
}

void CAudioPluginDefaultSettings::Load() {
  const char* file = paths_.GetGlobalPreferencesFilePath();
  if (file == nullptr || *file == '\0') return;
  {
    Core::CAutoLock lock(skinLock_);
    skinFile_ = paths_.GetDefaultSkinFilePath();
  }
  ResetInputCCSettings(inputSettings_);
  ResetOutputCCSettings(outputSettings_);
  outputRefreshRate_ = defaultOutputRefreshRate_.load();
  // A missing or broken file leaves the defaults; what a partial file holds
  // is kept all the same.
  Serialization::CXmlDataObject document("GlobalSettings");
  if (document.LoadFile(file)) DeSerialize(document);
}

bool CAudioPluginDefaultSettings::Save() {
  const char* file = paths_.GetGlobalPreferencesFilePath();
  if (file == nullptr || *file == '\0') return false;
  Serialization::CXmlDataObject document("GlobalSettings");
  const bool written = Serialize(document);
  // SaveFile comes first in the expression, so the document is saved even when a value failed to
  // serialise; the result is then false.
  return document.SaveFile(file) && written;
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const {
  // Further down, each write stands before "&& written", so one failure does not keep the later
  // values from being written.
  bool written = stream.WriteInt("version", kVersion);
  {
    Core::CAutoLock lock(skinLock_);
    System::CFilePath skin(skinFile_.GetString());
    // Inside the data folder the path is kept relative, so that moving the
    // plug-in keeps its skin.
    if (dataFolder_.GetLength() > 0) skin.MakeRelative(dataFolder_.GetString());
    written = stream.WriteString("skinFile", skin.GetPath()) && written;
  }
  {
    Core::CAutoLock lock(inputLock_);
    written = stream.WriteObject("inputCCSettings",
                                 Serialization::TVectorSerializer(inputSettings_.GetVector(),
                                                                  kItemName)) &&
              written;
  }
  {
    Core::CAutoLock lock(outputLock_);
    written = stream.WriteObject("outputCCSettings",
                                 Serialization::TVectorSerializer(outputSettings_.GetVector(),
                                                                  kItemName)) &&
              written;
  }
  written = stream.WriteDouble("outputRefreshRate", outputRefreshRate_.load()) && written;
  written = stream.WriteInt("programChangeChannel", programChangeChannel_.load()) && written;
  return written;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  // Starting at 0 makes a complete stream without a version count as older than version 3.
  int32_t version = 0;
  bool read = stream.ReadInt("version", version);
  char* skinText = nullptr;
  if (stream.ReadString("skinFile", skinText)) {
    // Undoes the relative form that Serialize writes. The path is worked out first, and the lock
    // is taken only to store it.
    System::CFilePath skin(skinText, true);
    if (dataFolder_.GetLength() > 0) skin.MakeAbsolute(dataFolder_.GetString());
    Core::CAutoLock lock(skinLock_);
    skinFile_ = skin.GetPath();
  } else {
    read = false;
  }
  {
    Core::CAutoLock lock(inputLock_);
    Serialization::TVectorDeSerializer inputs(inputSettings_.GetVector(), kItemName);
    read = stream.ReadObject("inputCCSettings", inputs) && read;
  }
  {
    Core::CAutoLock lock(outputLock_);
    Serialization::TVectorDeSerializer outputs(outputSettings_.GetVector(), kItemName);
    read = stream.ReadObject("outputCCSettings", outputs) && read;
  }
  // A version 2 file gets the default rate and channel -1 (off), version 3 has its rate read, and
  // version 4 has both read. An incremental stream is asked for both whatever its version.
  if (version > 2 || incremental) {
    double rate = outputRefreshRate_.load();
    read = stream.ReadDouble("outputRefreshRate", rate) && read;
    outputRefreshRate_ = rate;
  } else {
    outputRefreshRate_ = defaultOutputRefreshRate_.load();
  }
  if (version > 3 || incremental) {
    int32_t channel = programChangeChannel_.load();
    read = stream.ReadInt("programChangeChannel", channel) && read;
    programChangeChannel_ = channel;
  } else {
    programChangeChannel_ = -1;
  }
  // A complete stream succeeds only if every read it needed did; an incremental one may leave
  // values out, so it always succeeds. Values already read stay in place either way.
  return read || incremental;
}

}  // namespace Vexlo::Audio::Plugin
