#pragma once
// Kernels that pay for a wider clone where the processor has AVX2: the same
// source compiled twice, chosen once when the module loads, with the same
// values lane by lane. ThreadSanitizer instruments the clones' resolver,
// which the loader runs before the sanitizer is set up: its builds take the
// baseline only.

// clang (the fuzzing build) clones no function templates: it builds the
// baseline too.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
#define VEXLO_VECTOR_CLONES
#else
#define VEXLO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
