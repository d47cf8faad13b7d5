#include "Vexlo/AppEngine/SkinParserStackBudget.h"

#include <pthread.h>

namespace Vexlo::AppEngine {

namespace {

// Used when the thread's stack cannot be asked for: small enough for any
// thread a host would run a user interface on.
constexpr uintptr_t kFallbackBudget = 256 * 1024;

[[gnu::noinline]] uintptr_t CurrentFrame() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// The lowest address of the calling thread's stack, or 0 when the thread
// cannot tell. Asked once per thread: for the main thread the system reads
// it from the process's memory map, which costs more than a parse.
uintptr_t StackBottom() {
  thread_local const uintptr_t bottom = [] {
    uintptr_t lowest = 0;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* address = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attributes, &address, &size) == 0) lowest = reinterpret_cast<uintptr_t>(address);
      pthread_attr_destroy(&attributes);
    }
    return lowest;
  }();
  return bottom;
}

}  // namespace

void CSkinParserStackBudget::Start() {
  const uintptr_t top = CurrentFrame();
  const uintptr_t bottom = StackBottom();
  // The stack grows downwards on every platform we build for.
  const uintptr_t budget = bottom && top > bottom ? (top - bottom) / 2 : kFallbackBudget;
  m_floor = top > budget ? top - budget : 0;
}

bool CSkinParserStackBudget::IsExhausted() const { return CurrentFrame() < m_floor; }

}  // namespace Vexlo::AppEngine
