#pragma once
// What the VST 2 and VST 3 values share: a plug-in found by its file and an
// identifier inside it (a VST 2 unique ID, a VST 3 class ID), the stored
// name, and the saved state kept while the plug-in is missing, so that a
// session saved again on a machine without the plug-in loses nothing.
//
// TId is the identifier, compared with == and copied by value.

#include <memory>

#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/StoredPluginPath.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::Audio::PluginHost {

// Hands a state record from one holder to another through memory.
bool CopyStateRecord(const Serialization::ISerialize& from, Serialization::IDeSerialize& to);

template <class TId>
class TFilePluginPropertyValue : public CAudioPluginPropertyValue {
 public:
  TFilePluginPropertyValue& operator=(const TFilePluginPropertyValue&) = delete;
  ~TFilePluginPropertyValue() override = default;

  const Core::CCharString& GetPath() const { return path_; }
  const Core::CCharString& GetStoredName() const { return name_; }
  const TId& GetIdentifier() const { return identifier_; }
  bool HasSavedState() const { return savedState_ != nullptr; }

  Core::CCharString GetPluginName() const override {
    if (Plugin::IAudioPlugin* plugin = GetPlugin()) return Core::CCharString(plugin->GetProductInfo().GetName());
    if (name_.GetLength() > 0) return name_;
    return PluginFileBaseName(path_.GetString());
  }

  bool IsEqual(const DataModel::Objects::IDynamicPropertyValue& other) const override {
    if (!CAudioPluginPropertyValue::IsEqual(other)) return false;
    const auto* value = static_cast<const TFilePluginPropertyValue*>(
        static_cast<const CAudioPluginPropertyValue*>(other.GetMember(GetTypeId())));
    return value != nullptr && value->identifier_ == identifier_ && value->path_ == path_;
  }

  // Loads the plug-in of that identifier from the file; true when one is
  // loaded afterwards. A plug-in that does not load leaves the value missing
  // with its state kept.
  bool LoadPlugin(const char* path, const TId& requested) {
    Plugin::IAudioPlugin* adapter = CreateAdapter(path, requested);
    const TId identifier = adapter != nullptr ? AdapterIdentifier(*adapter, requested) : requested;
    if (adapter != nullptr && !(identifier == identifier_)) savedState_.reset();
    if (!(identifier == identifier_)) name_.Clear();
    InstallPlugin(adapter, path, identifier);
    return GetPlugin() != nullptr;
  }

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    stream.WriteObject("ioMap", GetIOMap());
    stream.WriteString("type", FormatType());
    stream.WriteString("path", ToStoredPluginPath(path_.GetString(), PluginsFolder().GetString()).GetString());
    WriteIdentifier(stream, identifier_);
    const Plugin::IAudioPlugin* plugin = GetPlugin();
    const bool saved = plugin != nullptr || savedState_ != nullptr;
    stream.WriteBool("savedState", saved);
    if (plugin != nullptr)
      stream.WriteObject(StateKey(identifier_).GetString(), *plugin);
    else if (savedState_ != nullptr)
      stream.WriteObject(StateKey(identifier_).GetString(), *savedState_);
    stream.WriteString("pluginName", GetPluginName().GetString());
    return true;
  }

  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    const bool incremental = stream.IsIncremental();
    bool mapChanged = ReadIOMap(stream);
    char* text = nullptr;
    if (stream.ReadString("type", text)) delete[] text;

    TId identifier = incremental ? identifier_ : TId{};
    text = nullptr;
    const bool pathRead = stream.ReadString("path", text);
    const std::unique_ptr<char[]> storedPath(text);
    const bool identifierRead = ReadIdentifier(stream, identifier);
    Core::CCharString candidate(path_);
    if (pathRead)
      candidate = FromStoredPluginPath(storedPath.get(), PluginsFolder().GetString(), FileExtension());
    if ((pathRead || identifierRead) && (candidate != path_ || !(identifier == identifier_))) {
      LoadPlugin(candidate.GetString(), identifier);
      mapChanged = false;
    }
    bool complete = pathRead && (identifierRead || !CompletenessNeedsIdentifier());

    bool readState = incremental;
    if (!stream.ReadBool("savedState", readState)) complete = false;
    if (readState) {
      Serialization::IDeSerialize* target = GetPlugin();
      if (target == nullptr) target = savedState_.get();
      if (target != nullptr && !stream.ReadObject(StateKey(identifier_).GetString(), *target) &&
          !stream.ReadObject("plugin", *target))
        complete = false;
    }

    text = nullptr;
    if (stream.ReadString("pluginName", text)) {
      name_.Adopt(text);
    } else if (!incremental) {
      name_.Clear();
    }
    if (mapChanged && GetAudioInit().sampleRate > 0.0) SetupPlugin(false);
    return complete || incremental;
  }

 protected:
  TFilePluginPropertyValue() = default;
  TFilePluginPropertyValue(const TFilePluginPropertyValue& other)
      : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
        IDynamicPropertyValue(), IAudioPluginPropertyValue(), CAudioPluginPropertyValue(other),
        path_(other.path_), name_(other.name_), identifier_(other.identifier_) {}

  // Call from the member's copy constructor, where the format is known.
  void CopySavedState(const TFilePluginPropertyValue& other) {
    if (other.savedState_ != nullptr) savedState_.reset(NewStateData(other.savedState_.get()));
  }

  virtual const char* FormatType() const = 0;
  // Without the dot.
  virtual const char* FileExtension() const = 0;
  virtual Core::CCharString PluginsFolder() const = 0;
  virtual void WriteIdentifier(Serialization::IWriteDataStream& stream, const TId& identifier) const = 0;
  // True when the identifier was present (and taken).
  virtual bool ReadIdentifier(const Serialization::IReadDataStream& stream, TId& identifier) const = 0;
  virtual bool CompletenessNeedsIdentifier() const = 0;
  virtual Core::CCharString StateKey(const TId& identifier) const = 0;
  // The format's loader; null when nothing loads.
  virtual Plugin::IAudioPlugin* CreateAdapter(const char* path, const TId& identifier) const = 0;
  // The identifier the value takes with a loaded adapter.
  virtual TId AdapterIdentifier(Plugin::IAudioPlugin& adapter, const TId& requested) const = 0;
  // An empty state record of the format, or a copy of one.
  virtual Serialization::ISerializable* NewStateData(const Serialization::ISerializable* copyOf) const = 0;

  // Holds the adapter (or none) with its file and identifier. Without an
  // adapter the value keeps a saved state, the state of a plug-in of the
  // same identifier loaded until now included.
  void InstallPlugin(Plugin::IAudioPlugin* adapter, const char* path, const TId& identifier) {
    if (adapter == nullptr) {
      if (savedState_ == nullptr) savedState_.reset(NewStateData(nullptr));
      if (GetPlugin() != nullptr && identifier == identifier_) CopyStateRecord(*GetPlugin(), *savedState_);
    }
    path_ = path != nullptr ? path : "";
    identifier_ = identifier;
    HoldPlugin(nullptr);
    if (adapter == nullptr) return;
    name_ = adapter->GetProductInfo().GetName();
    HoldPlugin(adapter);
    if (GetAudioInit().sampleRate > 0.0) SetupPlugin(true);
    if (savedState_ != nullptr) {
      CopyStateRecord(*savedState_, *adapter);
      savedState_.reset();
    }
  }

 private:
  Core::CCharString path_;
  Core::CCharString name_;
  TId identifier_{};
  std::unique_ptr<Serialization::ISerializable> savedState_;
};

}  // namespace Vexlo::Audio::PluginHost
