#pragma once
// Shared by the wait events: deadlines are taken on the monotonic clock, so
// that a wall-clock step (NTP, the user changing the time) neither stalls a
// timed wait for the size of the step nor ends it early.

#include <pthread.h>
#include <time.h>

namespace Vexlo::System::WaitDeadline {

// The absolute time ms (>= 0) milliseconds after now.
timespec After(const timespec& now, int ms);

// Initialises a condition variable whose timed waits run on the monotonic
// clock. Answers whether initialisation succeeded.
bool InitCondition(pthread_cond_t& condition);

// With mutex held: waits on condition until state is true, for ever when ms
// is negative, else until ms milliseconds have passed. Wake-ups that find the
// state still false wait again. Answers the state at the end.
bool WaitForState(pthread_cond_t& condition, pthread_mutex_t& mutex,
                  const bool& state, int ms);

}  // namespace Vexlo::System::WaitDeadline
