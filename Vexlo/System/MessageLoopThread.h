#pragma once
// The process-wide message loop, shared through TSingletonInstance: created
// and started by the first acquiring holder, stopped and deleted with the
// last one.

#include "Vexlo/Core/Singleton.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/MessageLoop.h"

namespace Vexlo::System {

class CMessageLoopThread : public CMessageLoop {};

using CMessageLoopThreadInstance = Core::TSingletonInstance<CMessageLoopThread, CCriticalSection>;

}  // namespace Vexlo::System

namespace Vexlo::Core {

// Holders get a loop that already runs.
template <>
inline System::CMessageLoopThread*
TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>::Create() {
  auto* loop = new System::CMessageLoopThread();
  loop->Start();
  return loop;
}

}  // namespace Vexlo::Core
