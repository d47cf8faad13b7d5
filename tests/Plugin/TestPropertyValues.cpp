/*
 * Implements two property values that the factory registry can create by class id and that callers
 * query for services through GetMember. Constructors and destructors report to CValueTracker, so
 * created minus destroyed is the number of values alive. GetMember with the class id also serves
 * as the type check in IsEqual. Reading and writing use the same entry names, and a read that
 * finds its entry missing fails unless the stream is incremental.
 */
#include "Plugin/TestPropertyValues.h"

#include <cstring>
#include <memory>

#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Runtime/TypeInfo.h"
#include "Vexlo/Serialization/DataStream.h"

using Vexlo::DataModel::Objects::IDynamicPropertyValue;

// Register runs as the initializer of this static member, so the class enters the registry during
// static initialization, without an explicit call.
template <>
bool Vexlo::Runtime::TStaticFactory<PluginTesting::CTestPropertyValue,
                                    IDynamicPropertyValue>::registered =
    Vexlo::Runtime::TStaticFactory<PluginTesting::CTestPropertyValue,
                                   IDynamicPropertyValue>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<PluginTesting::CTestRateValue, IDynamicPropertyValue>::registered =
    Vexlo::Runtime::TStaticFactory<PluginTesting::CTestRateValue, IDynamicPropertyValue>::Register();

namespace PluginTesting {

namespace {

// Compares the characters, not the addresses, so equal keys from different places match. A null
// key matches nothing.
bool Is(const char* key, const char* id) { return key != nullptr && std::strcmp(key, id) == 0; }

template <class I>
bool IsService(const char* key) {
  return Is(key, Vexlo::Runtime::TTypeInfo<I>::kTypeId);
}

// The flag is thread-local, so it tells whether the thread running the destructor has marked
// itself. Such a destruction counts in both totals.
void NoteDestroyed() {
  CValueTracker::destroyed.fetch_add(1);
  if (CValueTracker::onAudioThread) CValueTracker::destroyedOnAudioThread.fetch_add(1);
}

}  // namespace

thread_local bool CValueTracker::onAudioThread = false;
std::atomic<int> CValueTracker::created{0};
std::atomic<int> CValueTracker::destroyed{0};
std::atomic<int> CValueTracker::destroyedOnAudioThread{0};

CTestPropertyValue::CTestPropertyValue(int content) : content(content) {
  CValueTracker::created.fetch_add(1);
}

// The two links are left out on purpose of the initializers: their default initializers bind them
// to this object, whereas copied links would count connections on the original. The call counters
// start again at zero.
CTestPropertyValue::CTestPropertyValue(const CTestPropertyValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), IAudioInit(),
      content(other.content),
      format(other.format),
      extra(other.extra),
      lastInit(other.lastInit) {
  CValueTracker::created.fetch_add(1);
}

CTestPropertyValue::~CTestPropertyValue() { NoteDestroyed(); }

// The caller gets an untyped pointer and must cast it to the type it asked for. With several bases
// the address of an interface can differ from that of the object, so each service is cast before
// it is returned.
void* CTestPropertyValue::GetMember(const char* key) {
  if (Is(key, kClassId) || Is(key, Vexlo::DataModel::Objects::kKeepsUnreadContentMember)) return this;
  if (IsService<DSP::IAudioInit>(key)) return static_cast<DSP::IAudioInit*>(this);
  if (IsService<Plugin::IMetadataConnect>(key))
    return static_cast<Plugin::IMetadataConnect*>(&metadata_);
  if (IsService<Plugin::IPreferencesConnect>(key))
    return static_cast<Plugin::IPreferencesConnect*>(&preferences_);
  return nullptr;
}

const void* CTestPropertyValue::GetMember(const char* key) const {
  // Casting const away is harmless here because the lookup changes nothing.
  return const_cast<CTestPropertyValue*>(this)->GetMember(key);
}

IDynamicPropertyValue* CTestPropertyValue::Clone() const { return new CTestPropertyValue(*this); }

// A value of another class answers null for this class id and is therefore unequal. The format and
// the call counters are not compared.
bool CTestPropertyValue::IsEqual(const IDynamicPropertyValue& other) const {
  const auto* value = static_cast<const CTestPropertyValue*>(other.GetMember(kClassId));
  return value != nullptr && value->content == content && value->extra == extra &&
         value->lastInit.sampleRate == lastInit.sampleRate &&
         value->lastInit.maxBlockSize == lastInit.maxBlockSize;
}

bool CTestPropertyValue::Serialize(Vexlo::Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteInt("content", content);
  // The write stands before "&& written", so it still runs after an earlier failure; the result is
  // true only if all writes succeeded.
  written = stream.WriteInt("format", format) && written;
  if (!extra.empty()) written = stream.WriteString("extra", extra.c_str()) && written;
  return written;
}

bool CTestPropertyValue::DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) {
  bool read = stream.ReadInt("content", content);
  // An entry without a format counts as the current one. With content 7 and format 3 stored, 3 is
  // above kFormat, so a stream that is not incremental yields false, yet a later Serialize writes
  // 7 and 3 again.
  int32_t stored = kFormat;
  stream.ReadInt("format", stored);
  format = stored;
  char* text = nullptr;
  if (stream.ReadString("extra", text)) {
    const std::unique_ptr<char[]> owned(text);
    extra = text;
  }
  // A newer format is kept as read, but does not count as understood.
  if (format > kFormat) read = false;
  return read || stream.IsIncremental();
}

// The settings take part in IsEqual, so two values with the same content differ once they are
// initialized with different sample rates or block sizes.
void CTestPropertyValue::Init(const DSP::CAudioInitSettings& settings) {
  lastInit = settings;
  ++initCalls;
}

CTestRateValue::CTestRateValue(double rate) : rate(rate) { CValueTracker::created.fetch_add(1); }

CTestRateValue::CTestRateValue(const CTestRateValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), ISampleRate(), rate(other.rate) {
  CValueTracker::created.fetch_add(1);
}

CTestRateValue::~CTestRateValue() { NoteDestroyed(); }

void* CTestRateValue::GetMember(const char* key) {
  if (Is(key, kClassId)) return this;
  if (IsService<Plugin::ISampleRate>(key)) return static_cast<Plugin::ISampleRate*>(this);
  return nullptr;
}

const void* CTestRateValue::GetMember(const char* key) const {
  return const_cast<CTestRateValue*>(this)->GetMember(key);
}

// The rates are compared exactly, without a tolerance.
bool CTestRateValue::IsEqual(const IDynamicPropertyValue& other) const {
  const auto* value = static_cast<const CTestRateValue*>(other.GetMember(kClassId));
  return value != nullptr && value->rate == rate;
}

bool CTestRateValue::Serialize(Vexlo::Serialization::IWriteDataStream& stream) const {
  return stream.WriteDouble("rate", rate);
}

bool CTestRateValue::DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) {
  return stream.ReadDouble("rate", rate) || stream.IsIncremental();
}

// Reads flags that are set during static initialization. A call from another file's static
// initializer may come before that and see false.
bool AreTestValueFactoriesRegistered() {
  return Vexlo::Runtime::TStaticFactory<CTestPropertyValue, IDynamicPropertyValue>::registered &&
         Vexlo::Runtime::TStaticFactory<CTestRateValue, IDynamicPropertyValue>::registered;
}

}  // namespace PluginTesting
