#pragma once
// A small edition for the wrapper's tests: the product's entry functions
// over the plug-in tests' DSP object, configured by the test before it
// creates an instance. The filter records what a block hands it (MIDI,
// transport, silence, part sizes) without allocating and can emit one MIDI
// event per block.

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "Plugin/TestPluginFilter.h"
#include "Vexlo/Audio/Plugin/PluginOptions.h"

namespace VSTPluginTesting {

namespace DSP = Vexlo::Audio::DSP;

struct CTestEditionConfig {
  PluginTesting::CTestFilterLayout layout;
  int32_t category = 10;
  const char* vendor = "Test Vendor";
  const char* productName = "Test Edition Product";
  const char* version = "1.74";
  const char* shortName = "Test Edition";
  // (inputs, outputs) per configuration; empty: the layout's one.
  std::vector<std::pair<int, int>> configurations;
  int defaultConfiguration = -1;
  int32_t uniqueID = 0x54455354;
  bool noFilter = false;
  // Renames output parameter 0.
  const char* outputName = nullptr;
  int32_t tail = 0;
  // The instance gets the test user interface, and so an editor.
  bool withGUI = false;
  Vexlo::Audio::Plugin::CPluginOptions options;
};

// Applies to the instances created from now on.
CTestEditionConfig& EditionConfig();
void ResetEditionConfig();

class CTestEditionFilter : public PluginTesting::CTestPluginFilter {
 public:
  static constexpr int kRecordedTimes = 8;

  explicit CTestEditionFilter(const CTestEditionConfig& config);
  CTestEditionFilter(const CTestEditionFilter& other);
  DSP::IFilter* Clone() const override { return new CTestEditionFilter(*this); }
  const DSP::IProcessInfo& GetProcessInfo() const override;
  bool ProcessSilentInput(const DSP::CProcessContext& context) override;
  void SetTail(int32_t samples) { tailSize = samples; }

  // Emitted at this time in every block while set (status 0x90, note 60).
  std::atomic<double> emitTime{-1.0};
  std::atomic<bool> readTransport{false};

  std::atomic<int> silentBlocks{0};
  std::atomic<int> largestBlock{0};
  std::atomic<int> lastMIDICount{0};
  std::atomic<int> totalMIDIEvents{0};
  std::array<std::atomic<double>, kRecordedTimes> midiTimes{};
  std::atomic<int> midiTimesRecorded{0};
  std::atomic<int> transportBlocks{0};
  std::atomic<double> lastTempo{0.0};

 protected:
  void DoProcess(const DSP::CProcessContext& context) override;

 private:
  bool hasTable_ = false;
  DSP::CProcessInfo table_;
};

// The filter of the instance created last; owned by that instance.
CTestEditionFilter* LastFilter();

}  // namespace VSTPluginTesting
