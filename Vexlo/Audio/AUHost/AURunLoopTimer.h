#pragma once
// Drives a run loop of the Audio Unit layer (the main one unless told
// otherwise) from a timer provider, every 50 ms on the provider's thread,
// so that hosted units' parameter events reach their listeners there. The
// GUI thread's timer provider is the natural driver: listeners then run on
// the GUI thread, as the interface intends.

#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::Audio::AUHost {

class CAURunLoopTimer
{
public:
    static constexpr int kPeriodMs = 50;

    explicit CAURunLoopTimer(System::ITimerProvider& timers,
                             Platform::AudioUnit::AURunLoopRef loop = Platform::AudioUnit::AUGetMainRunLoop());
    CAURunLoopTimer(const CAURunLoopTimer&) = delete;
    CAURunLoopTimer& operator=(const CAURunLoopTimer&) = delete;
    ~CAURunLoopTimer();

private:
    void Tick();

    System::ITimerProvider& timers_;
    Platform::AudioUnit::AURunLoopRef loop_;
    Core::TCommand<CAURunLoopTimer> tick_{this, &CAURunLoopTimer::Tick};
};

} // namespace Vexlo::Audio::AUHost
