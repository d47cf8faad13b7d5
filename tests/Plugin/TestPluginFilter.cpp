/*
 * Builds a filter from a layout of counts and records what it is handed in atomics that a test can
 * read from another thread. Describe turns the counts into input and output descriptions and sizes
 * the output storage to match. Values arrive by two routes, SetInputs and the variations of a
 * block, and both end in Record, so the recorded masks and parameters show whichever came last.
 * Outputs go the other way: a setter stores the value and then raises its dirty flag.
 */
#include "Plugin/TestPluginFilter.h"

#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Serialization/DataStream.h"

namespace PluginTesting {

namespace Objects = Vexlo::DataModel::Objects;

bool CTestInternalState::Serialize(Vexlo::Serialization::IWriteDataStream& stream) const {
  return stream.WriteDouble("gain", gain);
}

// The attempt is counted whether or not it succeeds. A missing gain is accepted only from an
// incremental stream, and is an error otherwise.
bool CTestInternalState::DeSerialize(const Vexlo::Serialization::IReadDataStream& stream) {
  ++reads;
  return stream.ReadDouble("gain", gain) || stream.IsIncremental();
}

CTestPluginFilter::CTestPluginFilter(const CTestFilterLayout& layout)
    : layout_(layout),
      productInfo_("Test Maker", "Test Filter", "1.0", "", "", 14),
      processInfo_(layout.inputs, layout.outputs),
      outputValues_(layout.outputParams),
      privateValues_(layout.privateOutputs) {
  Describe();
}

// Used by Clone. The call counters, recorded values, internal state and sync object are not named
// here, so the copy starts with fresh ones. IFilter is a virtual base, which the most derived
// class has to initialize itself.
CTestPluginFilter::CTestPluginFilter(const CTestPluginFilter& other)
    : IFilter(), CBaseCoreDSPFilter(other),
      layout_(other.layout_),
      productInfo_(other.productInfo_),
      processInfo_(other.processInfo_),
      outputValues_(other.outputValues_),
      privateValues_(other.privateValues_) {
  outputStrings_.texts = other.outputStrings_.texts;
  // Only the number of flags is taken over, not which of them are dirty.
  stringsDirty_.GetVector().SetSize(other.stringsDirty_.GetCount());
  outputCurves_.curves = other.outputCurves_.curves;
  curvesDirty_.GetVector().SetSize(other.curvesDirty_.GetCount());
}

CTestPluginFilter::~CTestPluginFilter() = default;

void CTestPluginFilter::Describe() {
  auto axis = [](double value) {
    return Objects::CParamInfo(2, "axis", "", "", nullptr, -100.0, 100.0, value);
  };
  inputParamInfos.GetVector().SetSize(layout_.params);
  for (int i = 0; i < layout_.params; ++i) {
    // Appended, not "P" + ...: g++ 12 at -O3 misreads the temporary's copy
    // as overlapping (-Wrestrict).
    std::string name = "P";
    name += std::to_string(i);
    // Parameter 0 becomes "P0" with default 1, parameter 1 "P1" with default 2. From the eleventh
    // parameter on, the default would exceed the upper bound of 10.
    inputParamInfos.GetVector()[i].SetFrom(
        Objects::CParamInfo(2, name.c_str(), "", "", nullptr, 0.0, 10.0, i + 1.0));
  }
  inputStringInfos.GetVector().SetSize(layout_.strings);
  for (int i = 0; i < layout_.strings; ++i) {
    std::string text = "s";
    text += std::to_string(i);
    inputStringInfos.GetVector()[i].SetDefaultValue(text.c_str());
  }
  inputCurveInfos.GetVector().SetSize(layout_.curves);
  for (int i = 0; i < layout_.curves; ++i) inputCurveInfos.GetVector()[i].SetYInfo(axis(i + 1.0));
  inputSurfaceInfos.GetVector().SetSize(layout_.surfaces);
  for (int i = 0; i < layout_.surfaces; ++i)
    inputSurfaceInfos.GetVector()[i].SetZInfo(axis(i + 1.0));
  inputCustomPropertyInfos.GetVector().SetSize(layout_.customProperties);
  for (int i = 0; i < layout_.customProperties; ++i)
    inputCustomPropertyInfos.GetVector()[i].SetName(("prop" + std::to_string(i)).c_str());

  outputParamInfos.GetVector().SetSize(layout_.outputParams);
  for (int i = 0; i < layout_.outputParams; ++i) {
    const std::string name = "Out" + std::to_string(i);
    outputParamInfos.GetVector()[i].SetFrom(
        Objects::CParamInfo(2, name.c_str(), "", "", nullptr, 0.0, 1.0, 0.0));
  }
  privateOutputParamInfos.GetVector().SetSize(layout_.privateOutputs);
  for (int i = 0; i < layout_.privateOutputs; ++i)
    privateOutputParamInfos.GetVector()[i].SetFrom(
        Objects::CParamInfo(2, "Private", "", "", nullptr, 0.0, 100.0, 5.0));

  outputStringInfos.GetVector().SetSize(layout_.outputStrings);
  // Texts, curves and their flags need the same counts as the descriptions, because the setters
  // and GetValue index them without a range check.
  outputStrings_.texts.assign(layout_.outputStrings, "");
  stringsDirty_.GetVector().SetSize(layout_.outputStrings);
  outputCurveInfos.GetVector().SetSize(layout_.outputCurves);
  outputCurves_.curves.assign(layout_.outputCurves, Vexlo::Math::CConstantFunction(0.0));
  curvesDirty_.GetVector().SetSize(layout_.outputCurves);
}

// The index must be below the layout's outputStrings and the text must not be null. Replacing a
// text can invalidate a pointer that GetValue returned for it before.
void CTestPluginFilter::SetOutputString(int index, const char* text) {
  outputStrings_.texts[index] = text;
  stringsDirty_.GetVector()[index].SetDirty();
}

void CTestPluginFilter::SetOutputCurve(int index, double value) {
  outputCurves_.curves[index].SetValue(value);
  curvesDirty_.GetVector()[index].SetDirty();
}

void CTestPluginFilter::OnInitialize(const DSP::CProcessSetup&, double sampleRate) {
  initializeCalls.fetch_add(1);
  lastSampleRate.store(sampleRate);
  sync_.SetSampleRate(sampleRate);
}

void CTestPluginFilter::SetInputs(const DSP::IConstFilterProperties& properties) {
  setInputsCalls.fetch_add(1);
  Record(properties);
}

// Condenses the dirty flags of each input kind into one mask: with entries 0 and 2 dirty it is 1 +
// 4 = 5. Entries from 32 on are left out, since the mask has 32 bits and a wider shift is
// undefined. Parameter values are stored whether dirty or not, up to kMaxRecorded, and slots
// beyond the count keep their former value. Each store is atomic on its own, so a concurrent
// reader may see a mixture of two calls.
void CTestPluginFilter::Record(const DSP::IConstFilterProperties& properties) {
  for (int32_t kind = 0; kind < DSP::kInputKindCount; ++kind) {
    uint32_t mask = 0;
    const auto& flags = properties.GetDirtyFlags(kind);
    for (int i = 0; i < flags.GetCount() && i < 32; ++i)
      if (flags.GetItem(i).IsDirty()) mask |= 1u << i;
    lastChanged[kind].store(mask);
  }
  const auto& values = properties.GetParamsValues();
  for (int i = 0; i < values.GetCount() && i < kMaxRecorded; ++i)
    lastParams[i].store(values.GetValue(i));
}

void CTestPluginFilter::DoProcess(const DSP::CProcessContext& context) {
  blocks.fetch_add(1);
  if (context.variations != nullptr) {
    blocksWithVariations.fetch_add(1);
    const auto& end = context.variations->GetEndValues();
    uint32_t mask = 0;
    const auto& flags = end.GetDirtyFlags(DSP::kInputParams);
    for (int i = 0; i < flags.GetCount() && i < 32; ++i)
      if (flags.GetItem(i).IsDirty()) mask |= 1u << i;
    // Kept apart from lastChanged, which the next SetInputs overwrites. A block without variations
    // leaves this mask as it was.
    lastVariationParams.store(mask);
    Record(end);
  }
  // A block may come without inputs or outputs; it is still counted, but nothing is copied.
  if (context.inputs != nullptr && context.outputs != nullptr)
    DSP::CopyStreamSets(*context.inputs, *context.outputs, context.sampleCount);
}

}  // namespace PluginTesting
