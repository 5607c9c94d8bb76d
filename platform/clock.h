#pragma once
// Millisecond clock, precise sleep and local date/time texts.
// Tests replace the clock through SetClockSource.
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Milliseconds of the system tick (wraps like a 32-bit tick count).
uint32_t Ticks();
void SleepMs(uint32_t ms);
// Sleeps until Ticks() reaches the given reading (waking just after it, not up
// to a millisecond late as a relative sleep from a rounded reading would).
void SleepUntilTicks(uint32_t ticks);

// Local date "%yyyy/%mm/%dd" and time "%hh:%ii:%ss".
std::string DateText();
std::string TimeText();

struct LocalTime {
  int year, month, day, hour, minute, second;
};
LocalTime Now();

// Seams: a null function restores the real source.
void SetClockSource(std::function<uint32_t()> ticks);
void SetSleepHook(std::function<void(uint32_t)> sleep);
void SetLocalTimeSource(std::function<LocalTime()> now);

}  // namespace plat
