/*
 * Supplies milliseconds, sleeps and local date and time from the system, or from a replacement
 * function where one is set. Ticks and SleepUntilTicks count from the one steady start that
 * ClockStart fixes on its first call, so changes to the system's date do not disturb them. The
 * replacements are globals without a lock.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace plat {
namespace {
std::function<uint32_t()> g_clock;
std::function<void(uint32_t)> g_sleep;
std::function<LocalTime()> g_now;

std::chrono::steady_clock::time_point ClockStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

uint32_t RealTicks() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count returns to 0 after about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - ClockStart()).count());
}
}  // namespace

uint32_t Ticks() { return g_clock ? g_clock() : RealTicks(); }

void SleepMs(uint32_t ms) {
  if (g_sleep) {
    g_sleep(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepUntilTicks(uint32_t ticks) {
  if (g_clock || g_sleep) {
    uint32_t now = Ticks();
    // The signed difference stays right across the wrap: from 4294967290 to 5 it is 11. A reading
    // already passed gives zero or less and no sleep.
    if (static_cast<int32_t>(ticks - now) > 0) SleepMs(ticks - now);
    return;
  }
  std::this_thread::sleep_until(ClockStart() + std::chrono::milliseconds(ticks));
}

LocalTime Now() {
  if (g_now) return g_now();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // std::tm counts years from 1900 and months from 0.
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string DateText() {
  LocalTime t = Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.year, t.month, t.day);
  return buf;
}

std::string TimeText() {
  LocalTime t = Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

void SetClockSource(std::function<uint32_t()> ticks) { g_clock = std::move(ticks); }
void SetSleepHook(std::function<void(uint32_t)> sleep) { g_sleep = std::move(sleep); }
void SetLocalTimeSource(std::function<LocalTime()> now) { g_now = std::move(now); }

}  // namespace plat
