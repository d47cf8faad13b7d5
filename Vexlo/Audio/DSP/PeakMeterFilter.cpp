/*
 * Follows the peak and the held peak of each input channel and publishes them as decibel readings.
 * Changed inputs set the ballistics and clear clip flags or maxima; processing a block advances
 * the follower states; UpdateOutputParams later turns those states into output values, reusing
 * readings where it can. Two meters can also be measured in one pass, and one meter can be
 * compared with another or take over its states.
 */
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/FilterSettings.h"
#include "Vexlo/Audio/DSP/PeakMeterInfo.h"

namespace Vexlo::Audio::DSP::Filters {

CPeakMeter::CPeakMeter(const CPeakMeterDescription& description)
    : processInfo(description.channelCount, 0),
      peakFollower(std::max(description.channelCount, 0)),
      holdFollower(std::max(description.channelCount, 0)),
      minLevel(description.minLevel),
      maxLevel(description.maxLevel),
      maxPeakLevel(description.maxPeakLevel),
      values(std::max(description.channelCount, 0) * kPeakMeterOutputsPerChannel),
      readLevels(static_cast<size_t>(std::max(description.channelCount, 0)))
{
    SetInputParamInfos(GetPeakMeterInputInfos());
    // Only one of the two lists is filled, and the value getters look at which one it is to decide
    // where the readings appear.
    auto& outputs = description.privateOutputs ? privateOutputParamInfos.GetVector()
                                               : outputParamInfos.GetVector();
    // Taking the count from the values keeps infos and values the same length and in the same
    // order: all outputs of channel 0, then all of channel 1.
    const int32_t count = values.GetCount();
    outputs.SetSize(count, true);
    for (int32_t i = 0; i < count; ++i)
        DescribePeakMeterOutput(outputs[i], i, description.channelCount, minLevel, maxLevel,
                                maxPeakLevel);
}

const IConstFilterProductInfo& CPeakMeter::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterMakerName, "Peak Meter", "1.0", kFilterCopyright,
                                         "Peak Level Meter", kFilterCategoryFramework, "");
    return info;
}

// Worked out on each call from both followers, so the result can change with the inputs and the
// sample rate.
int32_t CPeakMeter::GetTailSize() const
{
    return PeakMeterTailSize(peakFollower, holdFollower, minLevel, maxLevel, sampleRate);
}

void CPeakMeter::OnInputParamsChanged(const Containers::IConstValueVector<double>& inputs)
{
    // A shorter set than the meter's inputs is not read past.
    if (!HasSampleRate() || inputs.GetCount() < kPeakMeterInputCount)
        return;
    SetPeakBallistics(peakFollower, inputs.GetValue(kPeakMeterAttack),
                      inputs.GetValue(kPeakMeterHold), inputs.GetValue(kPeakMeterRelease),
                      sampleRate);
    SetHoldBallistics(holdFollower, inputs.GetValue(kPeakMeterMeterHold),
                      inputs.GetValue(kPeakMeterHoldResetSpeed), sampleRate);

    // The switch acts on a change in either direction, not on its position: 0 to 1 clears the
    // flags, staying at 1 does nothing, and 1 to 0 clears them again. Exactly 0.5 counts as off.
    const bool clipReset = inputs.GetValue(kPeakMeterClipReset) > 0.5;
    if (clipReset != clipResetState) {
        clipResetState = clipReset;
        for (int i = 0; i < peakFollower.states.GetSize(); ++i)
            peakFollower.states[i].clipped = false;
    }
    // Follows the same rule with its own remembered position, and leaves the current levels as
    // they are.
    const bool maxReset = inputs.GetValue(kPeakMeterMaxPeakReset) > 0.5;
    if (maxReset != maxResetState) {
        maxResetState = maxReset;
        for (int i = 0; i < peakFollower.states.GetSize(); ++i)
            peakFollower.states[i].maxValue = 0.0;
    }
}

// The remembered switch positions are kept, so unchanged inputs arriving afterwards do not count
// as a switch being moved.
void CPeakMeter::OnReset()
{
    peakFollower.Rest();
    holdFollower.Rest();
}

void CPeakMeter::DoProcess(const CProcessContext& context)
{
    if (!context.inputs || !context.outputs || context.inputs->GetCount() < inputCount)
        return;
    // The block is measured with the settings in force before it.
    if (context.variations)
        SetInputs(context.variations->GetStartValues());

    const double floor = SilenceFloor(minLevel);
    // Limited by both counts, so that neither the block's inputs nor the follower states are read
    // past their end.
    const int32_t channels = std::min(inputCount, peakFollower.states.GetSize());
    MeasureChannels(peakFollower, holdFollower, *context.inputs, channels, context.sampleCount,
                    floor);

    if (context.variations)
        SetInputs(context.variations->GetEndValues());
}

// Gives the number of channels to measure, or -1 when the block cannot join a shared pass.
// Variations rule it out because that pass has no step for applying their start and end values. 0
// is a valid answer.
int32_t CPeakMeter::PlainChannels(const CProcessContext& context) const
{
    if (!context.inputs || !context.outputs || context.inputs->GetCount() < inputCount || context.variations)
        return -1;
    return std::min(inputCount, peakFollower.states.GetSize());
}

void CPeakMeter::ProcessTogether(CPeakMeter& first, const CProcessContext& firstContext, CPeakMeter& second,
                                 const CProcessContext& secondContext)
{
    const int32_t firstChannels = first.PlainChannels(firstContext);
    const int32_t secondChannels = second.PlainChannels(secondContext);
    // The shared pass takes one sample count and two distinct meters. Anything else, such as
    // blocks of 512 and 256 samples, goes through the ordinary path, first meter first.
    if (&first == &second || firstChannels < 0 || secondChannels < 0 ||
        firstContext.sampleCount != secondContext.sampleCount) {
        first.Process(firstContext);
        second.Process(secondContext);
        return;
    }
    // What Process does before DoProcess.
    for (auto [meter, context] : {std::pair{&first, &firstContext}, std::pair{&second, &secondContext}}) {
        // This path never enters Process, so a change to the preparation there has to be repeated
        // here.
        meter->silentSampleCount = 0;
        meter->PreProcess(context->inputs, context->outputs, context->sampleCount, context->variations);
    }
    // Each meter keeps its own silence floor, since their minimum levels may differ.
    MeasureChannelsTogether(first.peakFollower, first.holdFollower, *firstContext.inputs, firstChannels,
                            SilenceFloor(first.minLevel), second.peakFollower, second.holdFollower,
                            *secondContext.inputs, secondChannels, SilenceFloor(second.minLevel),
                            firstContext.sampleCount);
}

void CPeakMeter::UpdateOutputParams()
{
    // Capped first and floored last, so that an inverted range reads its
    // minimum.
    const auto reading = [this](double level, double top) {
        // With a range of -60 to 0, a level of 5 dB reads 0 and one of -70 dB reads -60. With a
        // minimum of 0 and a top of -10, every level reads 0.
        return std::max(std::min(LevelToDecibels(level, minLevel), top), minLevel);
    };
    // The readings are worked out again only for levels they were not
    // worked out from: a channel at rest keeps them, a channel that reads
    // as the one before it (a signal spread over channels) takes that one's.
    const int channels = std::min(peakFollower.states.GetSize(), static_cast<int>(readLevels.size()));
    for (int i = 0; i < channels; ++i) {
        const CPeakMaxState& peak = peakFollower.states[i];
        const CPeakState& hold = holdFollower.states[i];
        CReadLevels& read = readLevels[static_cast<size_t>(i)];
        if (SameLevels(read, peak, hold))
            continue;
        const int first = i * kPeakMeterOutputsPerChannel;
        // Relies on the ascending order of the loop: the channel before has already been brought
        // up to date, so its values belong to its remembered levels. With the same signal on two
        // channels, the second copies the first and skips the decibel conversion.
        if (i > 0 && SameLevels(readLevels[static_cast<size_t>(i) - 1], peak, hold)) {
            for (int k = 0; k < kPeakMeterOutputsPerChannel; ++k)
                values.SetValue(first + k, values.GetValue(first - kPeakMeterOutputsPerChannel + k));
        } else {
            values.SetValue(first + kPeakMeterPeak, reading(peak.level, maxLevel));
            values.SetValue(first + kPeakMeterPeakHold, reading(hold.level, maxLevel));
            values.SetValue(first + kPeakMeterPeakMax, reading(peak.maxValue, maxPeakLevel));
            values.SetValue(first + kPeakMeterClipped, peak.clipped ? 1.0 : 0.0);
        }
        // Remembers the levels behind the values just written. The final true marks the entry as
        // filled; SameLevels reports no match for an entry without it.
        read = {peak.level, hold.level, peak.maxValue, peak.clipped, true};
    }
}

bool CPeakMeter::SameLevels(const CReadLevels& read, const CPeakMaxState& peak, const CPeakState& hold)
{
    // Compares bits, not numbers: a NaN matches the same NaN and so is not worked out again on
    // each call, while 0.0 and -0.0 count as different.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return read.read && same(read.level, peak.level) && same(read.hold, hold.level) &&
           same(read.maxValue, peak.maxValue) && read.clipped == peak.clipped;
}

const IFilter::ParamValues& CPeakMeter::GetOutputParamValues() const
{
    // A meter without channels fills neither list, so both getters then fall back to the base
    // class.
    return outputParamInfos.GetCount() > 0 ? values : CBaseCoreDSPFilter::GetOutputParamValues();
}

const IFilter::ParamValues& CPeakMeter::GetPrivateOutputParamValues() const
{
    return privateOutputParamInfos.GetCount() > 0 ? values
                                                  : CBaseCoreDSPFilter::GetPrivateOutputParamValues();
}

namespace {

// The number of states is part of the comparison, which lets MeasuresLike index both meters with
// one counter.
template <class State>
bool SameBallistics(const CPeakFollower<State>& a, const CPeakFollower<State>& b)
{
    return a.fallCoefficient == b.fallCoefficient && a.attackCoefficient == b.attackCoefficient &&
           a.holdSamples == b.holdSamples && a.fallSamples == b.fallSamples && a.states.GetSize() == b.states.GetSize();
}

// Covers the fields that both kinds of state have; maxValue belongs to the peak states alone and
// is compared by the caller.
bool SameState(const CPeakState& a, const CPeakState& b)
{
    return a.holdCounter == b.holdCounter && a.level == b.level && a.clipped == b.clipped;
}

} // namespace

// True when both meters, given the same blocks and inputs from now on, would keep equal states.
// The switch positions matter because the same next input could otherwise clear one meter and not
// the other. The minimum level counts as it sets the silence floor; the upper limits are left out,
// as they shape only the readings.
bool CPeakMeter::MeasuresLike(const CPeakMeter& other) const
{
    if (inputCount != other.inputCount || minLevel != other.minLevel || clipResetState != other.clipResetState ||
        maxResetState != other.maxResetState || !SameBallistics(peakFollower, other.peakFollower) ||
        !SameBallistics(holdFollower, other.holdFollower))
        return false;
    for (int i = 0; i < peakFollower.states.GetSize(); ++i) {
        const CPeakMaxState& a = peakFollower.states[i];
        const CPeakMaxState& b = other.peakFollower.states[i];
        if (!SameState(a, b) || a.maxValue != b.maxValue || !SameState(holdFollower.states[i], other.holdFollower.states[i]))
            return false;
    }
    return true;
}

// Copies states only; settings, switch positions and remembered readings stay, so the next
// UpdateOutputParams notices the new levels by itself. With different channel counts the smaller
// one applies: taking from 2 channels into 6 leaves the last 4 untouched.
void CPeakMeter::TakeStatesOf(const CPeakMeter& other)
{
    const int peaks = std::min(peakFollower.states.GetSize(), other.peakFollower.states.GetSize());
    for (int i = 0; i < peaks; ++i)
        peakFollower.states[i] = other.peakFollower.states[i];
    const int holds = std::min(holdFollower.states.GetSize(), other.holdFollower.states.GetSize());
    for (int i = 0; i < holds; ++i)
        holdFollower.states[i] = other.holdFollower.states[i];
}

} // namespace Vexlo::Audio::DSP::Filters
