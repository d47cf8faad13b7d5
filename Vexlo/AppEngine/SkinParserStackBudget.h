#pragma once
// How deep a parse may recurse. Templates, repeats and includes nest inside
// each other in ways no single count bounds (a chain of distinct templates,
// each calling the next, is as deep as the document is long), so the
// parser measures the stack itself and refuses to nest further once half of
// what was left when the parse began is used.

#include <cstdint>

namespace Vexlo::AppEngine {

class CSkinParserStackBudget {
 public:
  // Takes the caller's frame as the top and the thread's stack bounds for
  // the room left.
  void Start();
  // True once the calling frame lies below the allowed depth.
  bool IsExhausted() const;

 private:
  uintptr_t m_floor = 0;
};

}  // namespace Vexlo::AppEngine
