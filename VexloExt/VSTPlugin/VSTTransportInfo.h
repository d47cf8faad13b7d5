#pragma once
// The host's transport for one block, asked of the host only when the DSP
// object first reads it, and at most once per block. A long block that runs
// in parts sees each part's position.

#include <cstdint>

#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/DSP/IFilter.h"

namespace VexloExt::VSTPlugin {

class CVSTEffectBase;

class CVSTTransportInfo : public Vexlo::Audio::DSP::ITransportInfo {
 public:
  // What the effect asks the host for.
  static constexpr int32_t kRequest =
      Platform::VST2::kVstPpqPosValid | Platform::VST2::kVstTempoValid |
      Platform::VST2::kVstBarsValid | Platform::VST2::kVstCyclePosValid |
      Platform::VST2::kVstTimeSigValid | Platform::VST2::kVstSmpteValid |
      Platform::VST2::kVstClockValid;

  explicit CVSTTransportInfo(CVSTEffectBase& effect) : effect_(effect) {}
  ~CVSTTransportInfo() override = default;

  // Samples from the start of the host's block to the part being run.
  void SetOffset(int32_t samples) { offset_ = samples; }

  double GetTempo() const override;
  int32_t GetTimeSigNumerator() const override;
  int32_t GetTimeSigDenominator() const override;
  bool IsPlaying() const override;
  bool IsCycleActive() const override;
  bool IsRecording() const override;
  int64_t GetSamplePosition() const override;
  double GetTimeInSeconds() const override;
  double GetPpqPosition() const override;
  double GetBarStartPosition() const override;
  double GetCycleStart() const override;
  double GetCycleEnd() const override;
  int32_t GetSmpteFrameRate() const override;
  double GetSmpteOffset() const override;

 private:
  const Platform::VST2::VstTimeInfo* Fetch() const;
  // The host's information when it marks the flag valid, else null.
  const Platform::VST2::VstTimeInfo* Valid(int32_t flag) const;

  CVSTEffectBase& effect_;
  int32_t offset_ = 0;
  mutable bool fetched_ = false;
  mutable const Platform::VST2::VstTimeInfo* info_ = nullptr;
};

// The host's SMPTE frame-rate code as the framework's: 0 none, 1 24 fps,
// 2 25, 3 29.97, 4 29.97 drop, 5 30, 6 30 drop, 7 23.976, 8 24.976,
// 9 59.94, 10 60.
int32_t MapSmpteFrameRate(int32_t hostCode);

}  // namespace VexloExt::VSTPlugin
