#pragma once
// The channel layouts a hosted Audio Unit can run with, derived once when
// its processor is built: from its element counts and its supported channel
// table or, without a table, from the stream formats of its buses.

#include <cstdint>

#include "Platform/AudioUnit/AudioComponent.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"

namespace Vexlo::Audio::AUHost {

struct AUElementCounts
{
    int32_t inputs = 1;
    int32_t outputs = 1;
};

// A failed read, or one that answers no bytes, counts as 1 element.
AUElementCounts ReadElementCounts(Platform::AudioUnit::AudioUnit unit);

// Replaces the description's configurations by the unit's (in bus
// combination order, using the first buses of each side), then recomputes
// its own channels and buses. No configuration when the unit has no table
// and not every bus's stream format can be read.
void DeriveIOConfigurations(Platform::AudioUnit::AudioUnit unit, const AUElementCounts& elements,
                            DSP::CProcessInfo& processInfo);

} // namespace Vexlo::Audio::AUHost
