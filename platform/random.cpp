#include "platform/random.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace plat {
namespace {
std::function<int32_t()> g_random;
std::function<uint32_t()> g_secure;
uint32_t g_state = 1;
std::optional<uint32_t> g_pinnedSeed;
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

void SeedRandomFromSystem() {
  if (g_pinnedSeed) {
    SeedRandom(*g_pinnedSeed);
    return;
  }
  uint32_t entropy = 0;
  if (::getrandom(&entropy, sizeof entropy, GRND_NONBLOCK) != sizeof entropy) entropy = 0;
  // The clock and the process id still tell two starts apart without entropy.
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t mix = static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
  mix ^= static_cast<uint64_t>(::getpid()) << 32;
  mix ^= entropy;
  // splitmix64's finaliser spreads every input bit over the seed.
  mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ull;
  mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBull;
  mix ^= mix >> 31;
  SeedRandom(static_cast<uint32_t>(mix ^ (mix >> 32)));
}

void PinRandomSeed(std::optional<uint32_t> seed) { g_pinnedSeed = seed; }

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
