/*
 * Holds one MIDI CC record, saves and loads it, and copies lists of such records. Setters go
 * through Store, which notifies only on a real change, while DeSerialize writes the members
 * directly and notifies at most once at the end. Curve and type are kept as indexes but stored as
 * names from the two tables, so both tables are part of the stored format. Reading accepts older
 * records with fewer keys and incremental streams that mention only some values.
 */
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::Plugin {

namespace {

// The index is the curve code, so order matters as much as spelling: moving an entry changes what
// a code means, and renaming one makes stored records fall back to linear.
constexpr const char* kCurveNames[] = {"Log3", "Log2",   "Log1",   "Log0", "Square Root",
                                       "Log",  "Linear", "Exp",    "Square", "Exp0",
                                       "Exp1", "Exp2",   "Exp3"};
constexpr const char* kTypeNames[] = {"CC", "NoteOnOff", "Note"};
constexpr int32_t kCurveCount = sizeof kCurveNames / sizeof kCurveNames[0];
constexpr int32_t kTypeCount = sizeof kTypeNames / sizeof kTypeNames[0];
// Written into each record; DeSerialize chooses the keys to read by it.
constexpr int32_t kVersion = 3;

template <size_t N>
int32_t FindName(const char* const (&names)[N], const char* text) {
  // A missing text is treated as not found, since strcmp must not be given null.
  if (text == nullptr) return -1;
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], text) == 0) return static_cast<int32_t>(i);
  return -1;
}

// A stored name's index in its table: -1 when absent, -2 when unknown.
template <size_t N>
int32_t ReadName(const Serialization::IReadDataStream& stream, const char* key,
                 const char* const (&names)[N]) {
  char* text = nullptr;
  if (!stream.ReadString(key, text)) return -1;
  // The buffer from ReadString belongs to the caller; the pointer frees it on return.
  const std::unique_ptr<char[]> owned(text);
  const int32_t index = FindName(names, text);
  return index >= 0 ? index : -2;
}

}  // namespace

const char* GetMIDICCCurveName(int32_t curve) {
  return curve >= 0 && curve < kCurveCount ? kCurveNames[curve] : nullptr;
}

const char* GetMIDICCTypeName(int32_t type) {
  return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

// The argument is also remembered as the automation state to use for records that do not store
// one.
CMIDICCSetting::CMIDICCSetting(bool automationEnabled)
    : automationEnabled_(automationEnabled), defaultAutomation_(automationEnabled) {}

// The interface does not tell the automation default, so it is false here, even when automation
// itself is enabled in the source.
CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
    : channel_(other.GetChannel()),
      number_(other.GetNumber()),
      midiEnabled_(other.IsMIDIEnabled()),
      automationEnabled_(other.IsAutomationEnabled()),
      defaultAutomation_(false),
      min_(other.GetMin()),
      max_(other.GetMax()),
      curve_(other.GetCurve()),
      type_(other.GetType()) {}

// Listeners are not copied: changed_ starts out fresh.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : ISerialize(), IDeSerialize(), IMIDICCSetting(), ISerializable(),
      automationEnabled_(other.automationEnabled_),
      defaultAutomation_(other.defaultAutomation_) {
  CopyValues(other);
}

// Assignment replaces the values without notifying, unlike the setters.
CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other) {
  if (&other != this) CopyValues(other);
  return *this;
}

void CMIDICCSetting::CopyValues(const CMIDICCSetting& other) {
  channel_ = other.channel_;
  number_ = other.number_;
  midiEnabled_ = other.midiEnabled_;
  automationEnabled_ = other.automationEnabled_;
  defaultAutomation_ = other.defaultAutomation_;
  min_ = other.min_;
  max_ = other.max_;
  curve_ = other.curve_;
  type_ = other.type_;
}

// The automation default is left out because it is no part of the record, only a fallback for
// reading.
bool CMIDICCSetting::SameValues(const CMIDICCSetting& other) const {
  return channel_ == other.channel_ && number_ == other.number_ &&
         midiEnabled_ == other.midiEnabled_ && automationEnabled_ == other.automationEnabled_ &&
         min_ == other.min_ && max_ == other.max_ && type_ == other.type_ &&
         curve_ == other.curve_;
}

template <class T>
void CMIDICCSetting::Store(T& member, T value) {
  if (member == value) return;
  member = value;
  changed_.Notify();
}

void CMIDICCSetting::SetMIDIEnabled(bool enabled) { Store(midiEnabled_, enabled); }
void CMIDICCSetting::SetType(int32_t type) { Store(type_, type); }
void CMIDICCSetting::SetChannel(int32_t channel) { Store(channel_, channel); }
void CMIDICCSetting::SetNumber(int32_t number) { Store(number_, number); }
void CMIDICCSetting::SetAutomationEnabled(bool enabled) { Store(automationEnabled_, enabled); }
void CMIDICCSetting::SetCurve(int32_t curve) { Store(curve_, curve); }
void CMIDICCSetting::SetMin(double value) { Store(min_, value); }
void CMIDICCSetting::SetMax(double value) { Store(max_, value); }

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const {
  // Each later write stands before "&& written", so it runs even after an earlier one failed; the
  // answer is true only when all succeeded.
  bool written = stream.WriteInt("channel", channel_);
  written = stream.WriteInt("version", kVersion) && written;
  written = stream.WriteInt("number", number_) && written;
  written = stream.WriteBool("midiEnabled", midiEnabled_) && written;
  written = stream.WriteBool("automationEnabled", automationEnabled_) && written;
  const char* curve = GetMIDICCCurveName(curve_);
  // A code outside the table has no name: the key is left out and the answer becomes false, but
  // the other values are still written.
  written = (curve != nullptr && stream.WriteString("curve", curve)) && written;
  written = stream.WriteDouble("min", min_) && written;
  written = stream.WriteDouble("max", max_) && written;
  const char* type = GetMIDICCTypeName(type_);
  written = (type != nullptr && stream.WriteString("type", type)) && written;
  return written;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream) {
  // Kept to find out at the end whether anything changed; the copy has no listeners of its own.
  const CMIDICCSetting before(*this);
  const bool incremental = stream.IsIncremental();
  int32_t version = 0;
  stream.ReadInt("version", version);
  bool read = stream.ReadInt("channel", channel_);
  read = stream.ReadInt("number", number_) && read;
  // Records up to version 2 have a single "enabled" flag for MIDI, and automation takes the
  // constructor's default. An incremental stream is read by the current keys whatever version it
  // gives.
  if (version <= 2 && !incremental) {
    read = stream.ReadBool("enabled", midiEnabled_) && read;
    automationEnabled_ = defaultAutomation_;
  } else {
    read = stream.ReadBool("midiEnabled", midiEnabled_) && read;
    read = stream.ReadBool("automationEnabled", automationEnabled_) && read;
  }
  // An unknown name (-2) sets linear even in an incremental stream; only an absent one (-1) is
  // tolerated there.
  const int32_t curve = ReadName(stream, "curve", kCurveNames);
  if (curve >= 0) {
    curve_ = curve;
  } else {
    // An undo snapshot that does not mention the curve keeps it; anything
    // else that cannot be matched falls back to linear.
    if (!(incremental && curve == -1)) curve_ = kLinearCurve;
    read = false;
  }
  read = stream.ReadDouble("min", min_) && read;
  read = stream.ReadDouble("max", max_) && read;
  // Version 1 records carry no type, so the present one stays and the answer is not affected. A
  // version 2 record is read with "enabled" and "type", a version 3 record with both flags and
  // "type".
  if (version > 1 || incremental) {
    const int32_t type = ReadName(stream, "type", kTypeNames);
    if (type >= 0) type_ = type;
    else read = false;
  }
  // Compared with the snapshot, so a record equal to the present values notifies nobody, and one
  // that changes five values notifies once.
  if (!SameValues(before)) changed_.Notify();
  // Missing values are normal in an incremental stream, so it answers true in any case. A false
  // answer undoes nothing: what could be read stays applied.
  return read || incremental;
}

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination) {
  // Pairs records by index up to the shorter list: with 5 sources and 3 destinations the last 2
  // are ignored, and surplus destinations keep their values.
  const int count = std::min(source.GetCount(), destination.GetCount());
  for (int i = 0; i < count; ++i) {
    const IMIDICCSetting& from = source.GetItem(i);
    IMIDICCSetting& to = destination.GetItem(i);
    // Goes through the setters so that listeners hear of it; a CMIDICCSetting may notify up to
    // eight times per record, with the copy still incomplete until the last.
    to.SetType(from.GetType());
    to.SetChannel(from.GetChannel());
    to.SetMIDIEnabled(from.IsMIDIEnabled());
    to.SetAutomationEnabled(from.IsAutomationEnabled());
    to.SetNumber(from.GetNumber());
    to.SetCurve(from.GetCurve());
    to.SetMax(from.GetMax());
    to.SetMin(from.GetMin());
  }
}

}  // namespace Vexlo::Audio::Plugin
