#pragma once
// The host's transport in the form a VST 2 plug-in reads it.

#include "Platform/VST2/VSTRecords.h"

namespace Vexlo::Audio::DSP {
class ITransportInfo;
}

namespace Vexlo::Audio::VSTHost {

// Fills info for the block about to be processed. Without transport, or
// without tempo or time signature, the plug-in still gets a usable 100 BPM
// in 4/4, marked as not valid. The playing and recording flags of the
// previous block, still in info, decide kVstTransportChanged.
void FillTimeInfo(Platform::VST2::VstTimeInfo& info, const DSP::ITransportInfo* transport, double sampleRate);

// Moves info on by frames, for the next call of a block that is processed in
// several calls.
void AdvanceTimeInfo(Platform::VST2::VstTimeInfo& info, int frames);

// The VST 2 frame-rate code of a transport frame-rate code (0 none, 1 to 10).
int ToVSTSmpteFrameRate(int transportCode);

} // namespace Vexlo::Audio::VSTHost
