/*
 * Registers a tick command with a timer provider for the object's lifetime; each tick runs the
 * given run loop once.
 */
#include "Vexlo/Audio/AUHost/AURunLoopTimer.h"

namespace Vexlo::Audio::AUHost {

CAURunLoopTimer::CAURunLoopTimer(System::ITimerProvider& timers, Platform::AudioUnit::AURunLoopRef loop)
    : timers_(timers), loop_(loop)
{
    timers_.AddTimer(kPeriodMs, &tick_);
}

CAURunLoopTimer::~CAURunLoopTimer()
{
    timers_.RemoveTimer(&tick_, false);
}

void CAURunLoopTimer::Tick()
{
    Platform::AudioUnit::AURunLoopRunOnce(loop_);
}

} // namespace Vexlo::Audio::AUHost
