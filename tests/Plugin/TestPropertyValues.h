#pragma once
// Custom-property values that stand in for hosted plug-ins: created through
// the factory registry, they record the services they were given and the
// thread that destroyed them.

#include <atomic>
#include <string>

#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace PluginTesting {

namespace Plugin = Vexlo::Audio::Plugin;
namespace DSP = Vexlo::Audio::DSP;

// Which thread destroyed the test values; a thread marks itself as the
// audio thread.
struct CValueTracker {
  static thread_local bool onAudioThread;
  static std::atomic<int> created;
  static std::atomic<int> destroyed;
  static std::atomic<int> destroyedOnAudioThread;
};

// Offers IAudioInit, IMetadataConnect and IPreferencesConnect. Stores
// "content", "format" and, from a newer writer, "extra". A stored format
// above its own does not read (answers false) but is kept as it was read
// and written back unchanged, as a hosted plug-in keeps a chunk it cannot
// apply: it answers kKeepsUnreadContentMember.
class CTestPropertyValue : public Vexlo::DataModel::Objects::IDynamicPropertyValue,
                           public DSP::IAudioInit {
 public:
  static constexpr const char* kClassId = "{3C1C2F40-5E0B-4A7D-9D7F-2B3A4E5C6D70}";
  static constexpr int kFormat = 2;

  explicit CTestPropertyValue(int content = 0);
  CTestPropertyValue(const CTestPropertyValue& other);
  CTestPropertyValue& operator=(const CTestPropertyValue&) = delete;
  ~CTestPropertyValue() override;

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  Vexlo::DataModel::Objects::IDynamicPropertyValue* Clone() const override;
  // Same class, content and audio configuration.
  bool IsEqual(const Vexlo::DataModel::Objects::IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override;
  void Init(const DSP::CAudioInitSettings& settings) override;

  int content;
  int format = kFormat;
  std::string extra;
  DSP::CAudioInitSettings lastInit;
  int initCalls = 0;
  int metadataConnects = 0;
  int metadataDisconnects = 0;
  int preferencesConnects = 0;
  int preferencesDisconnects = 0;

 private:
  // The two connect interfaces share their operations' names, so each is a
  // member of its own that the value answers for.
  class CMetadataLink : public Plugin::IMetadataConnect {
   public:
    explicit CMetadataLink(CTestPropertyValue& owner) : owner_(owner) {}
    void Connect(const Vexlo::Runtime::INamedObjectsFactory&) override { ++owner_.metadataConnects; }
    void Disconnect() override { ++owner_.metadataDisconnects; }

   private:
    CTestPropertyValue& owner_;
  };
  class CPreferencesLink : public Plugin::IPreferencesConnect {
   public:
    explicit CPreferencesLink(CTestPropertyValue& owner) : owner_(owner) {}
    void Connect(const Vexlo::Runtime::INamedObjectsFactory&) override {
      ++owner_.preferencesConnects;
    }
    void Disconnect() override { ++owner_.preferencesDisconnects; }

   private:
    CTestPropertyValue& owner_;
  };

  CMetadataLink metadata_{*this};
  CPreferencesLink preferences_{*this};
};

// Offers only the sample-rate service; stores "content" and "rate".
class CTestRateValue : public Vexlo::DataModel::Objects::IDynamicPropertyValue,
                       public Plugin::ISampleRate {
 public:
  static constexpr const char* kClassId = "{8E2D4B61-7A3C-4F19-B5E8-0C6D2A9F4E13}";

  explicit CTestRateValue(double rate = 0.0);
  CTestRateValue(const CTestRateValue& other);
  ~CTestRateValue() override;

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  Vexlo::DataModel::Objects::IDynamicPropertyValue* Clone() const override {
    return new CTestRateValue(*this);
  }
  bool IsEqual(const Vexlo::DataModel::Objects::IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override;
  double GetSampleRate() const override { return rate; }
  void SetSampleRate(double value) override {
    rate = value;
    ++rateSets;
  }

  double rate;
  int rateSets = 0;
};

// Keeps the test values' registrations linked in.
bool AreTestValueFactoriesRegistered();

}  // namespace PluginTesting
