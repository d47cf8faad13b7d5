/*
 * Fills a state of 624 words from a seed, regenerates it in one pass whenever it runs out, and
 * scrambles one stored word per draw.
 */
#include "Vexlo/Math/RandomGenerator.h"

#include <ctime>

namespace Vexlo::Math {

namespace {

constexpr uint64_t kWordMask = 0xFFFFFFFFu;
constexpr int kMiddleDistance = 397;
constexpr uint64_t kMatrixA = 0x9908B0DFu;
constexpr uint64_t kUpperMask = 0x80000000u;
constexpr uint64_t kLowerMask = 0x7FFFFFFFu;

// The double nearest to 1 / (2^32 - 1), i.e. 2^-32 + 2^-64: the largest
// output maps exactly onto 1.
constexpr double kUnitScale = 1.0 / 4294967295.0;

}  // namespace

CRandomGenerator::CRandomGenerator()
    : CRandomGenerator(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)) & kWordMask)) {}

CRandomGenerator::CRandomGenerator(uint32_t seed) { Seed(seed); }

void CRandomGenerator::Seed(uint32_t seed) {
  m_state[0] = seed;
  for (int i = 1; i < kStateSize; ++i) {
    const uint64_t previous = m_state[i - 1];
    // The product is formed in 64 bits and the mask keeps its low 32, so each word stays below
    // 2^32.
    m_state[i] = (1812433253u * (previous ^ (previous >> 30)) + static_cast<uint64_t>(i)) & kWordMask;
  }
  m_index = kStateSize;
}

void CRandomGenerator::Twist() {
  for (int i = 0; i < kStateSize; ++i) {
    const uint64_t y = (m_state[i] & kUpperMask) | (m_state[(i + 1) % kStateSize] & kLowerMask);
    // The pass works in place, so later words mix in ones already replaced: word 227 reads (227 +
    // 397) % 624 = 0, which is new by then.
    m_state[i] = m_state[(i + kMiddleDistance) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  m_index = 0;
}

uint64_t CRandomGenerator::GetNext() {
  if (m_index >= kStateSize) Twist();
  uint64_t y = m_state[m_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y & kWordMask;
}

double CRandomGenerator::GetUniform(double a, double b) {
  const double u = static_cast<double>(GetNext()) * kUnitScale;
  // With a = 6 and b = 2 the factor is -4, so u = 0.5 gives 4.
  return a + u * (b - a);
}

}  // namespace Vexlo::Math
