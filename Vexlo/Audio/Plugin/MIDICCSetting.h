#pragma once
// How one parameter follows, or sends, a MIDI control change: whether MIDI
// control is on, its channel and controller number, the kind of control, the
// response curve, the value range, and whether host automation is on.

#include <cstdint>

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::Plugin {

// Every setter notifies the changed event only when the value differs.
class IMIDICCSetting {
 public:
  virtual void SetMIDIEnabled(bool enabled) = 0;
  virtual bool IsMIDIEnabled() const = 0;
  // 0 "CC", 1 "NoteOnOff", 2 "Note"; only "CC" drives a parameter.
  virtual int32_t GetType() const = 0;
  virtual void SetType(int32_t type) = 0;
  // 0: every channel (inputs only), 1 to 16: that channel.
  virtual int32_t GetChannel() const = 0;
  virtual void SetChannel(int32_t channel) = 0;
  // Controller number, 0 to 127.
  virtual int32_t GetNumber() const = 0;
  virtual void SetNumber(int32_t number) = 0;
  virtual void SetAutomationEnabled(bool enabled) = 0;
  virtual bool IsAutomationEnabled() const = 0;
  // A response curve code (EParamValueCurve), 6 for linear.
  virtual int32_t GetCurve() const = 0;
  virtual void SetCurve(int32_t curve) = 0;
  // In parameter units; a minimum above the maximum inverts the direction.
  virtual double GetMin() const = 0;
  virtual void SetMin(double value) = 0;
  virtual double GetMax() const = 0;
  virtual void SetMax(double value) = 0;
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~IMIDICCSetting() = default;
};

// The stored names of the curve codes 0 to 12 and of the types 0 to 2;
// null outside. Stored names are matched exactly.
const char* GetMIDICCCurveName(int32_t curve);
const char* GetMIDICCTypeName(int32_t type);

class CMIDICCSetting : public IMIDICCSetting, public Serialization::ISerializable {
 public:
  static constexpr int32_t kLinearCurve = 6;
  static constexpr int32_t kTypeCC = 0;

  // The flag is the initial automation switch, and the one that records
  // older than version 3 (which stored no such switch) take.
  explicit CMIDICCSetting(bool automationEnabled = false);
  // The eight public values of another record.
  explicit CMIDICCSetting(const IMIDICCSetting& other);
  // Values only, the default automation flag included; never the listeners,
  // and nobody is notified.
  CMIDICCSetting(const CMIDICCSetting& other);
  CMIDICCSetting& operator=(const CMIDICCSetting& other);
  ~CMIDICCSetting() override = default;

  void SetMIDIEnabled(bool enabled) override;
  bool IsMIDIEnabled() const override { return midiEnabled_; }
  int32_t GetType() const override { return type_; }
  void SetType(int32_t type) override;
  int32_t GetChannel() const override { return channel_; }
  void SetChannel(int32_t channel) override;
  int32_t GetNumber() const override { return number_; }
  void SetNumber(int32_t number) override;
  void SetAutomationEnabled(bool enabled) override;
  bool IsAutomationEnabled() const override { return automationEnabled_; }
  int32_t GetCurve() const override { return curve_; }
  void SetCurve(int32_t curve) override;
  double GetMin() const override { return min_; }
  void SetMin(double value) override;
  double GetMax() const override { return max_; }
  void SetMax(double value) override;
  Core::IEventProvider& GetChangedEvent() const override { return changed_; }

  // "channel", "version" 3, "number", "midiEnabled", "automationEnabled",
  // "curve", "min", "max", "type"; false, with the name left out, for a
  // curve or type outside its table.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // Version 2 and older store one "enabled" switch; version 1 and older no
  // type. An unknown curve name leaves the linear curve, an unknown type
  // name the type as it was; both fail the read.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  bool GetDefaultAutomation() const { return defaultAutomation_; }

 private:
  template <class T>
  void Store(T& member, T value);
  void CopyValues(const CMIDICCSetting& other);
  bool SameValues(const CMIDICCSetting& other) const;

  int32_t channel_ = 0;
  int32_t number_ = 0;
  bool midiEnabled_ = false;
  bool automationEnabled_;
  bool defaultAutomation_;
  double min_ = 0.0;
  double max_ = 0.0;
  int32_t curve_ = kLinearCurve;
  int32_t type_ = kTypeCC;
  mutable System::CMTEventProvider changed_;
};

// The record of an input parameter: automation is on unless stored off.
class CInputMIDICCSetting : public CMIDICCSetting {
 public:
  CInputMIDICCSetting() : CMIDICCSetting(true) {}
};

using CMIDICCSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;
using CInputMIDICCSettings =
    CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting>;

// For each index below the shorter count, sets on the destination record,
// through its setters and so with their notifications: type, channel, MIDI
// enabled, automation enabled, number, curve, maximum, minimum.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source,
                        Containers::IVector<IMIDICCSetting>& destination);

}  // namespace Vexlo::Audio::Plugin
