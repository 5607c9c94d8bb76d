#include "platform/random.h"

#include <cstdio>

namespace plat {
namespace {
std::function<int32_t()> g_random;
std::function<uint32_t()> g_secure;
uint32_t g_state = 1;
FILE* g_urandom = nullptr;
}  // namespace

// The C library's classic linear congruential generator: small, portable and
// reproducible from a seed.
int32_t Random() {
  if (g_random) return g_random();
  g_state = g_state * 1103515245u + 12345u;
  return static_cast<int32_t>((g_state >> 16) & 0x7FFF);
}

void SeedRandom(uint32_t seed) { g_state = seed; }

bool OpenSecureRandom() {
  if (!g_urandom) g_urandom = std::fopen("/dev/urandom", "rb");
  return g_urandom != nullptr;
}

void CloseSecureRandom() {
  if (g_urandom) std::fclose(g_urandom);
  g_urandom = nullptr;
}

uint32_t SecureRandom() {
  if (g_secure) return g_secure();
  uint32_t v = 0;
  if (!g_urandom || std::fread(&v, sizeof v, 1, g_urandom) != 1) return 0;
  return v;
}

void SetRandomSource(std::function<int32_t()> source) { g_random = std::move(source); }
void SetSecureRandomSource(std::function<uint32_t()> source) { g_secure = std::move(source); }

}  // namespace plat
