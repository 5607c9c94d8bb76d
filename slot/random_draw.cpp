#include "slot/random_draw.h"

#include "platform/random.h"

namespace zv {

int32_t SecureRandomUpTo(int32_t limit) {
  if (limit < 1) return 0;
  const uint64_t span = static_cast<uint64_t>(limit) + 1;
  // Draws in the uneven tail above the last whole multiple of the span are
  // redrawn, so every value is equally likely.
  const uint64_t accept = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t v = plat::SecureRandom();
  while (v >= accept) v = plat::SecureRandom();
  return static_cast<int32_t>(v % span);
}

int32_t RandomUpTo(int32_t limit) {
  if (limit < 1) return 0;
  const uint32_t span = static_cast<uint32_t>(limit) + 1;
  // One draw gives 15 bits; wider bounds combine two.
  uint32_t v = static_cast<uint32_t>(plat::Random()) & 0x7FFF;
  if (span > 0x8000) v = (v << 15) | (static_cast<uint32_t>(plat::Random()) & 0x7FFF);
  return static_cast<int32_t>(v % span);
}

}  // namespace zv
