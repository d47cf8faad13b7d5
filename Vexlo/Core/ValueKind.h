#pragma once

#include <cstring>

namespace Vexlo::Core {

// How the values that cross threads are copied and freed, one policy per
// kind: objects (T a constant reference to an interface with Clone) and C
// texts. A copy belongs to whoever receives it; Free is how it goes.
template <class T>
struct TValueKind;

template <class X>
struct TValueKind<const X&> {
  using Copy = X*;

  // Null stands for "no value" and copies to null.
  static X* MakeCopy(const X* object) { return object != nullptr ? object->Clone() : nullptr; }
  static X* MakeCopy(const X& object) { return object.Clone(); }
  static void Free(const X* copy) { delete copy; }
  // The value a stored pointer stands for; not for null.
  static const X& ValueOf(const X* stored) { return *stored; }
};

template <>
struct TValueKind<const char*> {
  using Copy = char*;

  // A new array of the text and its terminating zero; null stays null.
  static char* MakeCopy(const char* text) {
    if (text == nullptr)
      return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
  }
  static void Free(const char* copy) { delete[] copy; }
  static const char* ValueOf(const char* stored) { return stored; }
  // Null equals only null: "no text" is not the empty text.
  static bool IsEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
      return a == b;
    return std::strcmp(a, b) == 0;
  }
};

}  // namespace Vexlo::Core
