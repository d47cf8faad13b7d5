/*
 * Answers the DSP object's transport questions from the time record the host supplies. Each getter
 * goes through Fetch, which asks the host on first use and keeps the pointer, or through Valid,
 * which also demands the flag that vouches for the field. Without a record or its flag the answer
 * is zero or false. The sample, seconds and beat positions also add the offset of the part being
 * run, so SetOffset has to be called before each part.
 */
#include "VexloExt/VSTPlugin/VSTTransportInfo.h"

#include <cmath>

#include "VexloExt/VSTPlugin/VSTEffectBase.h"

namespace VexloExt::VSTPlugin {

namespace VST2 = Platform::VST2;

// The host's code is an index into the table, and codes outside it give 0. Code 3 gives 5, which
// is 30 fps, and code 4 gives 4, which is 29.97 drop.
int32_t MapSmpteFrameRate(int32_t hostCode) {
  static constexpr int32_t kCodes[] = {1, 2, 3, 5, 4, 6, 1, 1, 0, 0, 7, 8, 9, 10};
  if (hostCode < 0 || hostCode >= static_cast<int32_t>(std::size(kCodes))) return 0;
  return kCodes[hostCode];
}

// The cached fields are mutable because the getters are const. The pointer is the host's own
// record, not a copy, so this object is meant to live no longer than the call it was made for.
const VST2::VstTimeInfo* CVSTTransportInfo::Fetch() const {
  if (!fetched_) {
    // Marked fetched even when the host answers nothing: it is asked once.
    fetched_ = true;
    info_ = effect_.getTimeInfo(kRequest);
  }
  return info_;
}

const VST2::VstTimeInfo* CVSTTransportInfo::Valid(int32_t flag) const {
  const VST2::VstTimeInfo* info = Fetch();
  return info != nullptr && (info->flags & flag) != 0 ? info : nullptr;
}

double CVSTTransportInfo::GetTempo() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstTempoValid);
  return info != nullptr ? info->tempo : 0.0;
}

int32_t CVSTTransportInfo::GetTimeSigNumerator() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstTimeSigValid);
  return info != nullptr ? info->timeSigNumerator : 0;
}

int32_t CVSTTransportInfo::GetTimeSigDenominator() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstTimeSigValid);
  return info != nullptr ? info->timeSigDenominator : 0;
}

// The playing, cycle and recording bits are the state itself and not marks of a valid field, so
// these three getters test them directly on the fetched record.
bool CVSTTransportInfo::IsPlaying() const {
  const VST2::VstTimeInfo* info = Fetch();
  return info != nullptr && (info->flags & VST2::kVstTransportPlaying) != 0;
}

bool CVSTTransportInfo::IsCycleActive() const {
  const VST2::VstTimeInfo* info = Fetch();
  return info != nullptr && (info->flags & VST2::kVstTransportCycleActive) != 0;
}

bool CVSTTransportInfo::IsRecording() const {
  const VST2::VstTimeInfo* info = Fetch();
  return info != nullptr && (info->flags & VST2::kVstTransportRecording) != 0;
}

// With the host at sample 1000 and a part at offset 512 the answer is 1512.
int64_t CVSTTransportInfo::GetSamplePosition() const {
  const VST2::VstTimeInfo* info = Fetch();
  if (info == nullptr) return 0;
  // llround rounds halves away from zero.
  return static_cast<int64_t>(std::llround(info->samplePos + offset_));
}

double CVSTTransportInfo::GetTimeInSeconds() const {
  const VST2::VstTimeInfo* info = Fetch();
  // A rate of zero is treated as no time at all, which avoids the division below.
  if (info == nullptr || info->sampleRate == 0.0) return 0.0;
  return (info->samplePos + offset_) / info->sampleRate;
}

double CVSTTransportInfo::GetPpqPosition() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstPpqPosValid);
  if (info == nullptr) return 0.0;
  // At 48000 Hz and 120 beats per minute, an offset of 24000 samples is half a second and adds one
  // beat. Without a valid tempo the offset cannot be turned into beats, and the position of the
  // block's start is returned as it is.
  double position = info->ppqPos;
  // A later part of a long block lies that many beats further on.
  if (offset_ != 0 && (info->flags & VST2::kVstTempoValid) != 0 && info->sampleRate != 0.0)
    position += offset_ / info->sampleRate * info->tempo / 60.0;
  return position;
}

// The host's value for its block, not moved by the part's offset; the cycle points below are
// passed on in the same way.
double CVSTTransportInfo::GetBarStartPosition() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstBarsValid);
  return info != nullptr ? info->barStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleStart() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstCyclePosValid);
  return info != nullptr ? info->cycleStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleEnd() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstCyclePosValid);
  return info != nullptr ? info->cycleEndPos : 0.0;
}

int32_t CVSTTransportInfo::GetSmpteFrameRate() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstSmpteValid);
  return info != nullptr ? MapSmpteFrameRate(info->smpteFrameRate) : 0;
}

// The result is in frames: an offset of 200 gives 2.5.
double CVSTTransportInfo::GetSmpteOffset() const {
  const VST2::VstTimeInfo* info = Valid(VST2::kVstSmpteValid);
  // Subframes of 1/80 frame.
  return info != nullptr ? info->smpteOffset * 0.0125 : 0.0;
}

}  // namespace VexloExt::VSTPlugin
