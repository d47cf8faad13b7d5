#pragma once
// What an audio processor supports: its I/O configurations and the default
// one. The description is itself a configuration (a single layout, or the
// largest input and output counts among its configurations), used when no
// configuration is selected.

#include "Vexlo/Audio/DSP/IOConfiguration.h"

namespace Vexlo::Audio::DSP {

class IProcessInfo : public virtual IIOConfiguration {
 public:
  virtual const Containers::IConstVector<IIOConfiguration>& GetConfigurations() const = 0;
  // -1: none.
  virtual int GetDefaultConfigurationIndex() const = 0;
};

class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
 public:
  using Configurations = CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration>;

  CProcessInfo();
  // A single layout named "Main".
  CProcessInfo(int inputs, int outputs, const CInputInfo* inputInfos = nullptr,
               const COutputInfo* outputInfos = nullptr);
  // A table of configurations; the description's own channels are the
  // largest counts among them, its own bus lists stay empty.
  CProcessInfo(int count, const CIOConfiguration* configurations, int defaultIndex);
  CProcessInfo(const CProcessInfo& other);
  CProcessInfo& operator=(const CProcessInfo& other);

  const Containers::IConstVector<IIOConfiguration>& GetConfigurations() const override {
    return configurations_;
  }
  int GetDefaultConfigurationIndex() const override { return defaultConfigurationIndex_; }

  // For the hosting adapters, which fill the configurations themselves and
  // then call UpdateMaxChannels and SelectBusLayouts.
  Configurations& GetConfigurationsCollection() { return configurations_; }
  void SetDefaultConfigurationIndex(int index) { defaultConfigurationIndex_ = index; }

  // Own inputs and outputs resized to the largest counts among the
  // configurations.
  void UpdateMaxChannels();
  // Own bus lists become copies of the configurations' richest ones: most
  // buses, then most channels, the first of equals winning.
  void SelectBusLayouts();

 private:
  Configurations configurations_;
  int defaultConfigurationIndex_ = -1;
};

// The largest bus list count among the description's own and its
// configurations' (an empty list counts 0).
int GetMaxInputBusesCount(const IProcessInfo& processInfo);
int GetMaxOutputBusesCount(const IProcessInfo& processInfo);

// The configuration closest to a requested layout: the fewest extra channels
// among those with at least the requested ones, then the closest bus counts
// (a configuration short of the requested buses never replaces one that is
// not, and the first of equals wins). Negative channel
// counts ask for the description's own; a bus count of 0 leaves that
// direction's buses free. -1 when no configuration covers the request.
int FindIOConfiguration(const IProcessInfo& processInfo, int inputs, int outputs,
                        int inputBuses, int outputBuses);

}  // namespace Vexlo::Audio::DSP
