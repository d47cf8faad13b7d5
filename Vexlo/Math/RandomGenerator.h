#pragma once
// A Mersenne Twister (MT19937) generator of 32-bit values and of uniform
// doubles. Each user owns its own generator and draws from it on its own
// thread; nothing is shared or locked.

#include <cstdint>

namespace Vexlo::Math {

class CRandomGenerator {
 public:
  static constexpr int kStateSize = 624;

  // Seeded with the current calendar time in whole seconds: generators made
  // within the same second give the same sequence.
  CRandomGenerator();
  // A fixed seed, for users (and tests) that need a repeatable sequence.
  explicit CRandomGenerator(uint32_t seed);

  // The next 32-bit output; the upper half of the result is always zero.
  uint64_t GetNext();
  // Uniform between a and b, both ends reachable; a may exceed b.
  double GetUniform(double a, double b);

 private:
  void Seed(uint32_t seed);
  void Twist();

  // Each word is kept below 2^32 in its 64-bit slot.
  uint64_t m_state[kStateSize];
  // The next word to temper; kStateSize means the state must twist first.
  int32_t m_index;
};

}  // namespace Vexlo::Math
