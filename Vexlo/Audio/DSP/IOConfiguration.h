#pragma once
// Channel layouts of audio processors: the description of each input and
// output channel, and the grouping of the channels into buses.

#include "Vexlo/Audio/DSP/BusInfo.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::DSP {

class IInputInfo : public virtual DataModel::IConstObjectInfo {};
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
 public:
  explicit CInputInfo(const char* name = "In", const char* description = nullptr)
      : CObjectInfo(name, description) {}
  CInputInfo(const CInputInfo& other) : IConstObjectInfo(), IObjectInfo(), IInputInfo(), CObjectInfo(other) {}
  CInputInfo& operator=(const CInputInfo& other) {
    if (&other != this) CopyFrom(other);
    return *this;
  }
};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
 public:
  explicit COutputInfo(const char* name = "Out", const char* description = nullptr)
      : CObjectInfo(name, description) {}
  COutputInfo(const COutputInfo& other) : IConstObjectInfo(), IObjectInfo(), IOutputInfo(), CObjectInfo(other) {}
  COutputInfo& operator=(const COutputInfo& other) {
    if (&other != this) CopyFrom(other);
    return *this;
  }
};

class IIOConfiguration : public virtual DataModel::IConstObjectInfo {
 public:
  virtual const Containers::IConstVector<IInputInfo>& GetInputs() const = 0;
  virtual const Containers::IConstVector<IOutputInfo>& GetOutputs() const = 0;
  virtual const Containers::IConstVector<IBusInfo>& GetInputBuses() const = 0;
  virtual const Containers::IConstVector<IBusInfo>& GetOutputBuses() const = 0;
};

// Buses follow each other: each bus's first channel is the sum of the
// channel counts before it. A direction with channels and no bus list gets
// one bus over all its channels.
class CIOConfiguration : public DataModel::CObjectInfo, public virtual IIOConfiguration {
 public:
  using Inputs = CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo>;
  using Outputs = CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo>;
  using Buses = CoreUtilities::TDynamicCollection<CBusInfo, IBusInfo>;

  // No name, no channels, no buses.
  CIOConfiguration();
  // Channel i takes the name and description of inputInfos[i] /
  // outputInfos[i] when given ("In" / "Out" otherwise); one bus "Input" and
  // one bus "Output" cover all channels of their direction.
  CIOConfiguration(int inputs, int outputs, const char* name,
                   const CInputInfo* inputInfos = nullptr,
                   const COutputInfo* outputInfos = nullptr);
  // As above with explicit buses: bus i takes name, description and channel
  // count of inputBuses[i] / outputBuses[i] (arrays at least as long as the
  // counts) and its first channel from the buses before it.
  CIOConfiguration(int inputs, int outputs, const char* name, const CInputInfo* inputInfos,
                   const COutputInfo* outputInfos, int inputBusCount, int outputBusCount,
                   const CBusInfo* inputBuses = nullptr, const CBusInfo* outputBuses = nullptr);
  CIOConfiguration(const CIOConfiguration& other);
  CIOConfiguration& operator=(const CIOConfiguration& other);

  // Description, channels and buses (buses keep their first channels).
  void Assign(const IIOConfiguration& other);

  const Containers::IConstVector<IInputInfo>& GetInputs() const override { return inputs_; }
  const Containers::IConstVector<IOutputInfo>& GetOutputs() const override { return outputs_; }
  const Containers::IConstVector<IBusInfo>& GetInputBuses() const override { return inputBuses_; }
  const Containers::IConstVector<IBusInfo>& GetOutputBuses() const override {
    return outputBuses_;
  }

  // For the hosting adapters, which fill and resize their configurations.
  Inputs& GetInputsCollection() { return inputs_; }
  Outputs& GetOutputsCollection() { return outputs_; }
  Buses& GetInputBusesCollection() { return inputBuses_; }
  Buses& GetOutputBusesCollection() { return outputBuses_; }

 private:
  void SetChannels(int inputs, int outputs, const CInputInfo* inputInfos,
                   const COutputInfo* outputInfos);
  void AddDefaultBuses();

  Inputs inputs_;
  Outputs outputs_;
  Buses inputBuses_;
  Buses outputBuses_;
};

// The number of buses of a direction: the bus list's count, or 1 for a
// direction with channels and no list.
int GetInputBusesCount(const IIOConfiguration& configuration);
int GetOutputBusesCount(const IIOConfiguration& configuration);

}  // namespace Vexlo::Audio::DSP
