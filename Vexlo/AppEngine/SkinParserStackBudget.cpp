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

}  // namespace

void CSkinParserStackBudget::Start() {
  const uintptr_t top = CurrentFrame();
  uintptr_t budget = kFallbackBudget;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    void* lowest = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &lowest, &size) == 0 && lowest) {
      const uintptr_t bottom = reinterpret_cast<uintptr_t>(lowest);
      // The stack grows downwards on every platform we build for.
      if (top > bottom) budget = (top - bottom) / 2;
    }
    pthread_attr_destroy(&attributes);
  }
  m_floor = top > budget ? top - budget : 0;
}

bool CSkinParserStackBudget::IsExhausted() const { return CurrentFrame() < m_floor; }

}  // namespace Vexlo::AppEngine
