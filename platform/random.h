#pragma once
// The ordinary pseudo-random generator and the system's secure generator.
#include <cstdint>
#include <functional>
#include <optional>

namespace plat {

// Ordinary generator, 0..32767 like the C library's rand().
int32_t Random();
void SeedRandom(uint32_t seed);
// Seeds the ordinary generator from the clock and the system's entropy, so
// every start draws its own numbers (a new settings file its own id).
void SeedRandomFromSystem();

// Opens the secure generator; false when the system has none.
bool OpenSecureRandom();
void CloseSecureRandom();
// One 32-bit draw; 0 when the generator is not open.
uint32_t SecureRandom();

// Seams: a null function restores the real generator. A scripted secure
// source is used whether or not the generator is open.
void SetRandomSource(std::function<int32_t()> source);
void SetSecureRandomSource(std::function<uint32_t()> source);
// Seam: a pinned seed is what SeedRandomFromSystem uses, so a test or a
// benchmark that runs the start-up stays reproducible. nullopt unpins.
void PinRandomSeed(std::optional<uint32_t> seed);

}  // namespace plat
