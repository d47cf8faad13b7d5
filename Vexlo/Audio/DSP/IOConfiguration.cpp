/*
 * Builds and copies the channel layout of a processor. The constructors size the channel lists
 * first, then fill the bus lists, and add default buses last, because a default bus depends on
 * both counts. Copying from any implementation of the interface runs through Assign, which takes
 * over the lists as the source has them. The two free functions apply the same one-bus rule to
 * configurations whose bus list is empty.
 */
#include "Vexlo/Audio/DSP/IOConfiguration.h"

#include <algorithm>

namespace Vexlo::Audio::DSP {

namespace {

template <class Collection, class Other>
void AssignInfos(Collection& to, const Other& from) {
  to.GetVector().SetSize(from.GetCount());
  for (int i = 0; i < from.GetCount(); ++i) to.GetVector()[i].CopyFrom(from.GetItem(i));
}

// First channels come over from the source and are not recomputed here, unlike in SetBuses.
void AssignBuses(CIOConfiguration::Buses& to, const Containers::IConstVector<IBusInfo>& from) {
  to.GetVector().SetSize(from.GetCount());
  for (int i = 0; i < from.GetCount(); ++i) to.GetVector()[i].SetFrom(from.GetItem(i));
}

// A negative count gives an empty list. Without an array the buses are only sized, and they still
// count as an explicit list, so AddDefaultBuses leaves them alone.
void SetBuses(CIOConfiguration::Buses& buses, int count, const CBusInfo* given) {
  count = std::max(count, 0);
  buses.GetVector().SetSize(count);
  if (!given) return;
  int firstChannel = 0;
  for (int i = 0; i < count; ++i) {
    CBusInfo& bus = buses.GetVector()[i];
    bus.SetFrom(given[i]);
    // Overrides any first channel the given bus carried: buses of 2, 1 and 2 channels start at 0,
    // 2 and 3.
    bus.SetFirstChannel(firstChannel);
    firstChannel += bus.GetChannelCount();
  }
}

}  // namespace

CIOConfiguration::CIOConfiguration() = default;

CIOConfiguration::CIOConfiguration(int inputs, int outputs, const char* name,
                                   const CInputInfo* inputInfos, const COutputInfo* outputInfos)
    : CObjectInfo(name) {
  SetChannels(inputs, outputs, inputInfos, outputInfos);
  AddDefaultBuses();
}

CIOConfiguration::CIOConfiguration(int inputs, int outputs, const char* name,
                                   const CInputInfo* inputInfos, const COutputInfo* outputInfos,
                                   int inputBusCount, int outputBusCount,
                                   const CBusInfo* inputBuses, const CBusInfo* outputBuses)
    : CObjectInfo(name) {
  SetChannels(inputs, outputs, inputInfos, outputInfos);
  SetBuses(inputBuses_, inputBusCount, inputBuses);
  SetBuses(outputBuses_, outputBusCount, outputBuses);
  // Acts only on a direction whose bus count was 0 or less.
  AddDefaultBuses();
}

CIOConfiguration::CIOConfiguration(const CIOConfiguration& other)
    : IConstObjectInfo(), IObjectInfo(), IIOConfiguration(), CObjectInfo(other) {
  Assign(other);
}

CIOConfiguration& CIOConfiguration::operator=(const CIOConfiguration& other) {
  Assign(other);
  return *this;
}

void CIOConfiguration::Assign(const IIOConfiguration& other) {
  // Copying onto itself would resize and refill the very lists being read.
  if (&other == static_cast<const IIOConfiguration*>(this)) return;
  CopyFrom(other);
  AssignInfos(inputs_, other.GetInputs());
  AssignInfos(outputs_, other.GetOutputs());
  AssignBuses(inputBuses_, other.GetInputBuses());
  AssignBuses(outputBuses_, other.GetOutputBuses());
}

// A negative count means no channels. A given array must have an entry for each channel, as the
// loops read one per channel.
void CIOConfiguration::SetChannels(int inputs, int outputs, const CInputInfo* inputInfos,
                                   const COutputInfo* outputInfos) {
  inputs_.GetVector().SetSize(std::max(inputs, 0));
  outputs_.GetVector().SetSize(std::max(outputs, 0));
  if (inputInfos)
    for (int i = 0; i < inputs_.GetCount(); ++i) inputs_.GetVector()[i].CopyFrom(inputInfos[i]);
  if (outputInfos)
    for (int i = 0; i < outputs_.GetCount(); ++i) outputs_.GetVector()[i].CopyFrom(outputInfos[i]);
}

// Must run after the channel lists are sized. With 2 inputs, 0 outputs and no buses it adds one
// input bus over both channels and no output bus.
void CIOConfiguration::AddDefaultBuses() {
  if (inputBuses_.GetCount() == 0 && inputs_.GetCount() > 0) {
    inputBuses_.GetVector().SetSize(1);
    inputBuses_.GetVector()[0].SetFrom(CBusInfo("Input", 0, inputs_.GetCount()));
  }
  if (outputBuses_.GetCount() == 0 && outputs_.GetCount() > 0) {
    outputBuses_.GetVector().SetSize(1);
    outputBuses_.GetVector()[0].SetFrom(CBusInfo("Output", 0, outputs_.GetCount()));
  }
}

// Default buses are added only by the constructors, so a configuration filled through its
// collections can have channels and an empty bus list; 2 channels without a list count as 1 bus.
int GetInputBusesCount(const IIOConfiguration& configuration) {
  const int buses = configuration.GetInputBuses().GetCount();
  if (buses > 0) return buses;
  return configuration.GetInputs().GetCount() > 0 ? 1 : 0;
}

int GetOutputBusesCount(const IIOConfiguration& configuration) {
  const int buses = configuration.GetOutputBuses().GetCount();
  if (buses > 0) return buses;
  return configuration.GetOutputs().GetCount() > 0 ? 1 : 0;
}

}  // namespace Vexlo::Audio::DSP
