/*
 * Supplies the entry functions through which the wrapper builds a plug-in, all fed from one
 * configuration that a test can change. A test edits EditionConfig, then creates an instance;
 * CreateFilter makes the product information and a filter from the values of that moment. The
 * filter leaves the sound to its base class and notes in atomics what each block brought, which
 * the test reads through LastFilter. ResetEditionConfig brings the shared state back to its
 * defaults, so that one test's settings do not reach the next.
 */
#include "VSTPlugin/TestEdition.h"

#include <memory>

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/Plugin/PluginGUI.h"
#include "PluginsFilters/ProductEntryFunctions.h"
#include "VSTPlugin/TestEditionGUI.h"

namespace VSTPluginTesting {

namespace {

CTestEditionConfig config;
// A plain pointer that does not keep the filter alive: use it only while the instance that owns
// the filter exists.
std::atomic<CTestEditionFilter*> lastFilter{nullptr};
// Replaced by each CreateFilter call, which ends the life of the object that earlier
// GetProductInfo calls returned.
std::unique_ptr<DSP::CFilterProductInfo> productInfo;

DSP::CProcessInfo MakeTable(const CTestEditionConfig& config) {
  std::vector<DSP::CIOConfiguration> configurations;
  for (const auto& [inputs, outputs] : config.configurations)
    configurations.emplace_back(inputs, outputs, "");
  return DSP::CProcessInfo(static_cast<int>(configurations.size()), configurations.data(),
                           config.defaultConfiguration);
}

}  // namespace

CTestEditionConfig& EditionConfig() { return config; }

void ResetEditionConfig() {
  config = CTestEditionConfig();
  lastFilter.store(nullptr);
}

CTestEditionFilter* LastFilter() { return lastFilter.load(); }

// hasTable_ has to stay declared before table_, because members are initialised in that order and
// the choice of table reads the flag.
CTestEditionFilter::CTestEditionFilter(const CTestEditionConfig& config)
    : CTestPluginFilter(config.layout),
      hasTable_(!config.configurations.empty()),
      table_(hasTable_ ? MakeTable(config) : DSP::CProcessInfo()) {
  // A layout without output parameters has nothing to rename, so the name is then ignored.
  if (config.outputName != nullptr && outputParamInfos.GetCount() > 0)
    outputParamInfos.GetVector()[0].SetName(config.outputName);
  tailSize = config.tail;
}

// The recording atomics are left out and start at their defaults: a clone has zero counts, emits
// nothing and does not read the transport.
CTestEditionFilter::CTestEditionFilter(const CTestEditionFilter& other)
    : IFilter(), CTestPluginFilter(other), hasTable_(other.hasTable_), table_(other.table_) {}

const DSP::IProcessInfo& CTestEditionFilter::GetProcessInfo() const {
  return hasTable_ ? table_ : CTestPluginFilter::GetProcessInfo();
}

bool CTestEditionFilter::ProcessSilentInput(const DSP::CProcessContext& context) {
  silentBlocks.fetch_add(1);
  return CTestPluginFilter::ProcessSilentInput(context);
}

// Runs once per part of a split block, after the base class has processed it. Counts and times are
// therefore relative to the part.
void CTestEditionFilter::DoProcess(const DSP::CProcessContext& context) {
  CTestPluginFilter::DoProcess(context);
  if (context.sampleCount > largestBlock.load()) largestBlock.store(context.sampleCount);
  const int count = context.midiInput != nullptr ? context.midiInput->GetCount() : 0;
  lastMIDICount.store(count);
  totalMIDIEvents.fetch_add(count);
  for (int i = 0; i < count; ++i) {
    const int slot = midiTimesRecorded.load();
    // Once the eight slots are full, later times are dropped, while totalMIDIEvents has already
    // counted them.
    if (slot >= kRecordedTimes) break;
    midiTimes[static_cast<size_t>(slot)].store(context.midiInput->GetItem(i).GetTime());
    // Raised after the time is stored, so a reader that sees the new count also finds its slot
    // filled.
    midiTimesRecorded.store(slot + 1);
  }
  if (context.transportInfo != nullptr && readTransport.load()) {
    transportBlocks.fetch_add(1);
    // Several reads of one block ask the host once.
    lastTempo.store(context.transportInfo->GetTempo());
    context.transportInfo->GetPpqPosition();
    context.transportInfo->IsPlaying();
  }
  const double time = emitTime.load();
  // A negative time, the default, switches emitting off.
  if (time >= 0.0 && context.midiOutput != nullptr) {
    Vexlo::Audio::MIDI::CMIDIEvent event;
    event.GetData()[0] = 0x90;
    event.GetData()[1] = 60;
    event.GetData()[2] = 100;
    event.SetLength(3);
    event.SetTime(time);
    context.midiOutput->AddEvent(event);
  }
}

}  // namespace VSTPluginTesting

namespace PluginsFilters {

using VSTPluginTesting::config;

Vexlo::Audio::DSP::IFilter* CreateFilter() {
  // Made before the noFilter exit, so the product information exists even when no filter is
  // returned. In that case lastFilter keeps its earlier value.
  VSTPluginTesting::productInfo = std::make_unique<Vexlo::Audio::DSP::CFilterProductInfo>(
      config.vendor, config.productName, config.version, "", "", config.category,
      config.shortName);
  if (config.noFilter) return nullptr;
  auto* filter = new VSTPluginTesting::CTestEditionFilter(config);
  VSTPluginTesting::lastFilter.store(filter);
  return filter;
}

// The module built with VEXLO_TEST_EDITION_GUI always has the interface.
Vexlo::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI() {
#ifdef VEXLO_TEST_EDITION_GUI
  return new VSTPluginTesting::CTestEditionGUI();
#else
  return config.withGUI ? new VSTPluginTesting::CTestEditionGUI() : nullptr;
#endif
}

double GetDefaultOutputRefreshRate() { return 50.0; }

const Vexlo::Audio::Plugin::IPackageInfo* GetPackageInfo() {
  // Static, so the returned pointer stays valid after the call.
  static const Vexlo::Audio::Plugin::CPackageInfo package("Test Vendor", "Test Package", "");
  return &package;
}

// Made by CreateFilter, which the wrapper calls first.
const Vexlo::Audio::DSP::IConstFilterProductInfo* GetProductInfo() {
  return VSTPluginTesting::productInfo.get();
}

Vexlo::Audio::Plugin::CPluginOptions GetPluginOptions() { return config.options; }

int32_t GetUniqueID() { return config.uniqueID; }

}  // namespace PluginsFilters
