#pragma once
// Bounded draws from the two generators of the platform: the secure one
// (reel travel, the gamble, the prize draw) and the ordinary one (effects,
// the level-3 wild). Both include their upper bound.
#include <cstdint>

namespace zv {

// 0..limit inclusive from the system's cryptographic generator; 0 when
// limit < 1.
int32_t SecureRandomUpTo(int32_t limit);

// 0..limit inclusive from the ordinary pseudo-random generator; 0 when
// limit < 1.
int32_t RandomUpTo(int32_t limit);

}  // namespace zv
