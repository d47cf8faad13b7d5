/*
 * Turns the host transport into the VstTimeInfo record that a plug-in reads, with flags telling
 * which values are valid. FillTimeInfo copies the raw transport values, then derives transport
 * flags and SMPTE fields; FillDefaults must come after the copying, because it judges the tempo
 * and time signature already stored in the record. AdvanceTimeInfo later moves the same record
 * along.
 */
#include "Vexlo/Audio/VSTHost/VSTTimeInfo.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "Vexlo/Audio/DSP/IFilter.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

constexpr double kFallbackTempo = 100.0;

double MonotonicNanoseconds()
{
    // The monotonic clock does not jump when the wall clock is set.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void SetFlag(int32_t& flags, int32_t flag, bool set)
{
    flags = set ? (flags | flag) : (flags & ~flag);
}

void FillTransportFlags(VstTimeInfo& info, const DSP::ITransportInfo& transport)
{
    const int32_t state = (transport.IsPlaying() ? kVstTransportPlaying : 0) |
                          (transport.IsRecording() ? kVstTransportRecording : 0);
    const int32_t stateFlags = kVstTransportPlaying | kVstTransportRecording;
    // Compared before the old bits are overwritten. Going from playing to playing and recording
    // counts as a change; a following block in the same state clears the flag again.
    const bool changed = (info.flags & stateFlags) != state;
    info.flags = (info.flags & ~stateFlags) | state;
    SetFlag(info.flags, kVstTransportChanged, changed);

    const bool cycle = transport.IsCycleActive();
    if (cycle) {
        info.cycleStartPos = transport.GetCycleStart();
        info.cycleEndPos = transport.GetCycleEnd();
    }
    // Without a cycle the old positions stay in info, and the cleared flags mark them as not to be
    // used.
    SetFlag(info.flags, kVstTransportCycleActive, cycle);
    SetFlag(info.flags, kVstCyclePosValid, cycle);
}

void FillSmpte(VstTimeInfo& info, const DSP::ITransportInfo& transport)
{
    const double subframes = transport.GetSmpteOffset() * 80.0;
    // An offset of 1.5 gives 120 subframes. The checks come before the cast because converting a
    // NaN, an infinity or a value outside int32_t is undefined.
    info.smpteOffset = std::isfinite(subframes) && std::fabs(subframes) < 2e9 ? static_cast<int32_t>(subframes) : 0;
    const int code = transport.GetSmpteFrameRate();
    // Code 0 still gets a rate from the table but is not marked valid.
    const bool valid = code >= 1 && code <= 10;
    info.smpteFrameRate = ToVSTSmpteFrameRate(code);
    SetFlag(info.flags, kVstSmpteValid, valid);
}

// Tempo and time signature, with their fallbacks; the clock and the
// positions that are always given.
void FillDefaults(VstTimeInfo& info)
{
    info.nanoSeconds = MonotonicNanoseconds();
    info.flags |= kVstNanosValid;
    const bool tempoKnown = info.tempo != 0.0;
    if (!tempoKnown)
        info.tempo = kFallbackTempo;
    SetFlag(info.flags, kVstTempoValid, tempoKnown);
    const bool signatureKnown = info.timeSigNumerator != 0 && info.timeSigDenominator != 0;
    if (!signatureKnown) {
        info.timeSigNumerator = 4;
        info.timeSigDenominator = 4;
    }
    SetFlag(info.flags, kVstTimeSigValid, signatureKnown);
    info.flags |= kVstPpqPosValid | kVstBarsValid;
}

} // namespace

int ToVSTSmpteFrameRate(int transportCode)
{
    static constexpr int kTable[11] = {kVstSmpte24fps,    kVstSmpte24fps,  kVstSmpte25fps,    kVstSmpte2997fps,
                                       kVstSmpte2997dfps, kVstSmpte30fps,  kVstSmpte30dfps,   kVstSmpte239fps,
                                       kVstSmpte249fps,   kVstSmpte599fps, kVstSmpte60fps};
    return transportCode >= 0 && transportCode <= 10 ? kTable[transportCode] : kTable[0];
}

void FillTimeInfo(VstTimeInfo& info, const DSP::ITransportInfo* transport, double sampleRate)
{
    if (!transport) {
        // Clearing also drops the previous playing and recording bits, so a transport that is
        // playing in the next block is reported as changed.
        std::memset(&info, 0, sizeof(info));
        info.sampleRate = sampleRate;
        FillDefaults(info);
        return;
    }
    info.sampleRate = sampleRate;
    info.samplePos = static_cast<double>(transport->GetSamplePosition());
    info.tempo = transport->GetTempo();
    info.timeSigNumerator = transport->GetTimeSigNumerator();
    info.timeSigDenominator = transport->GetTimeSigDenominator();
    info.ppqPos = transport->GetPpqPosition();
    info.barStartPos = transport->GetBarStartPosition();
    FillTransportFlags(info, *transport);
    FillSmpte(info, *transport);
    FillDefaults(info);
}

void AdvanceTimeInfo(VstTimeInfo& info, int frames)
{
    info.samplePos += frames;
    // At 48000 Hz and 120 BPM, 24000 frames last half a second and move ppqPos by 1. A fallback
    // tempo is not marked valid, so it leaves ppqPos where it is.
    if ((info.flags & kVstTempoValid) && info.sampleRate > 0.0)
        info.ppqPos += frames / info.sampleRate * info.tempo / 60.0;
}

} // namespace Vexlo::Audio::VSTHost
