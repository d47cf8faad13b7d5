#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vexlo::CoreUtilities {

// Equality and hash of zero-terminated texts by content, for hash maps keyed
// by C texts. Content comparison is exact: letter case matters. A null text
// counts as the empty text, so that a caller's null never dereferences.
struct CCharEquals {
  bool operator()(const char* a, const char* b) const {
    return std::strcmp(a ? a : "", b ? b : "") == 0;
  }
};

// 64-bit FNV-1a over the bytes of the text (without the terminating zero).
struct CCharHash {
  static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;

  std::size_t operator()(const char* text) const {
    std::uint64_t hash = kOffsetBasis;
    if (text != nullptr) {
      for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        hash = (hash ^ *p) * kPrime;
      }
    }
    return static_cast<std::size_t>(hash);
  }
};

}  // namespace Vexlo::CoreUtilities
