#pragma once
// A DSP object for the plug-in internals: inputs and outputs of every kind
// in counts the test chooses, input parameter i named "P<i>" over 0..10 with
// default i + 1, string i defaulting to "s<i>", curve and surface i to the
// constant i + 1. Audio passes through. What the internals hand over is
// recorded without allocating, so that the block path can be counted.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/DSP/OutputDataSync.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Core/Dirty.h"
#include "Vexlo/Math/Constants.h"

namespace PluginTesting {

namespace DSP = Vexlo::Audio::DSP;

struct CTestFilterLayout {
  int params = 2;
  int strings = 1;
  int curves = 1;
  int surfaces = 1;
  int customProperties = 1;
  int outputParams = 2;
  int privateOutputs = 1;
  int outputStrings = 1;
  int outputCurves = 1;
  bool internalState = false;
  bool ownSync = false;
  int inputs = 2;
  int outputs = 2;
  // Not owned; must outlive the filter and its clones.
  const DSP::ILegacyPresets* legacyPresets = nullptr;
};

// An internal state of one number, stored as "gain".
class CTestInternalState : public Vexlo::Serialization::ISerializable {
 public:
  bool Serialize(Vexlo::Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) override;
  double gain = 1.0;
  int reads = 0;
};

class CTestPluginFilter : public DSP::CBaseCoreDSPFilter {
 public:
  static constexpr int kMaxRecorded = 8;

  explicit CTestPluginFilter(const CTestFilterLayout& layout = {});
  CTestPluginFilter(const CTestPluginFilter& other);
  ~CTestPluginFilter() override;

  DSP::IFilter* Clone() const override { return new CTestPluginFilter(*this); }
  const DSP::IConstFilterProductInfo& GetProductInfo() const override { return productInfo_; }
  const DSP::IProcessInfo& GetProcessInfo() const override { return processInfo_; }
  void SetInputs(const DSP::IConstFilterProperties& properties) override;
  Vexlo::Serialization::ISerializable* GetInternalState() override {
    return layout_.internalState ? &internalState_ : nullptr;
  }
  DSP::IOutputDataSync* GetOutputDataSync() override { return layout_.ownSync ? &sync_ : nullptr; }
  void UpdateOutputParams() override { updateOutputParamsCalls.fetch_add(1); }
  void UpdateOutputObjects() override { updateOutputObjectsCalls.fetch_add(1); }
  void Uninitialize() override { uninitializeCalls.fetch_add(1); }
  const DSP::ILegacyPresets& GetLegacyPresets() const override {
    return layout_.legacyPresets != nullptr ? *layout_.legacyPresets
                                            : DSP::CBaseCoreDSPFilter::GetLegacyPresets();
  }
  // Output parameter i reads the value from the next refresh on.
  void SetOutputParam(int index, double value) { outputValues_.SetValue(index, value); }

  const ParamValues& GetOutputParamValues() const override { return outputValues_; }
  const ParamValues& GetPrivateOutputParamValues() const override { return privateValues_; }
  const StringValues& GetOutputStringValues() const override { return outputStrings_; }
  DirtyFlags& GetOutputStringsDirty() override { return stringsDirty_; }
  const CurveValues& GetOutputCurveValues() const override { return outputCurves_; }
  DirtyFlags& GetOutputCurvesDirty() override { return curvesDirty_; }

  // Test side: outputs the next publication carries.
  void SetOutputString(int index, const char* text);
  void SetOutputCurve(int index, double value);
  void SetPrivateOutput(int index, double value) { privateValues_.SetValue(index, value); }
  // Reported to the bypass manager from the next block on.
  void SetLatency(int32_t samples) { latency = samples; }

  CTestInternalState& InternalState() { return internalState_; }

  // What the internals handed over. Masks have bit i for entry i.
  std::atomic<int> setInputsCalls{0};
  std::atomic<uint32_t> lastChanged[DSP::kInputKindCount] = {};
  std::array<std::atomic<double>, kMaxRecorded> lastParams{};
  std::atomic<int> blocks{0};
  std::atomic<int> blocksWithVariations{0};
  std::atomic<uint32_t> lastVariationParams{0};
  std::atomic<int> updateOutputParamsCalls{0};
  std::atomic<int> updateOutputObjectsCalls{0};
  std::atomic<int> uninitializeCalls{0};
  std::atomic<int> initializeCalls{0};
  std::atomic<double> lastSampleRate{0.0};

 protected:
  void OnInitialize(const DSP::CProcessSetup& setup, double sampleRate) override;
  void DoProcess(const DSP::CProcessContext& context) override;

 private:
  class CStrings : public Vexlo::Containers::IConstValueVector<const char*> {
   public:
    int GetCount() const override { return static_cast<int>(texts.size()); }
    const char* GetValue(int index) const override { return texts[index].c_str(); }
    std::vector<std::string> texts;
  };
  class CCurves : public Vexlo::Containers::IConstValueVector<const Vexlo::Math::IFunction&> {
   public:
    int GetCount() const override { return static_cast<int>(curves.size()); }
    const Vexlo::Math::IFunction& GetValue(int index) const override { return curves[index]; }
    std::vector<Vexlo::Math::CConstantFunction> curves;
  };
  using Flags = Vexlo::CoreUtilities::TDynamicCollection<Vexlo::Core::CDirty, Vexlo::Core::IDirty>;

  void Describe();
  void Record(const DSP::IConstFilterProperties& properties);

  CTestFilterLayout layout_;
  DSP::CFilterProductInfo productInfo_;
  DSP::CProcessInfo processInfo_;
  CTestInternalState internalState_;
  DSP::COutputDataSync sync_;
  DSP::CParamsValues outputValues_;
  DSP::CParamsValues privateValues_;
  CStrings outputStrings_;
  Flags stringsDirty_;
  CCurves outputCurves_;
  Flags curvesDirty_;
};

}  // namespace PluginTesting
