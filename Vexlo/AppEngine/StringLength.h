#pragma once

#include <cstring>

#include "Vexlo/AppEngine/SkinModelKinds.h"

namespace Vexlo::AppEngine {

// Gives the byte length of a string object's current value, for the
// ".length" sub-object of a registered string. The string is not owned.
class CStringLength {
 public:
  explicit CStringLength(const StringKind::R* string) : m_string(string) {}

  int GetLength() const {
    const char* text = m_string ? m_string->GetValue() : nullptr;
    return text ? static_cast<int>(std::strlen(text)) : 0;
  }

 private:
  const StringKind::R* m_string;
};

}  // namespace Vexlo::AppEngine
