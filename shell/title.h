#pragma once
// The loading window, the intro video and the title screen of the start-up.
#include <cstdint>

namespace zv {

inline constexpr int kLoadingWindow = 5;
inline constexpr int32_t kIntroVideo = 22;
inline constexpr const char* kIntroFile = "Intro.mpg";
// The menu event the loading window's Escape shortcut raises.
inline constexpr int kIntroEscapeEvent = 15;
// The intro is cut after this long.
inline constexpr uint32_t kIntroLimitMs = 22000;

// Runs them in order; the sounds are loaded here. Closes the loading window
// before it returns.
void RunLoadingAndTitle();

// Waits while the intro plays (until Escape or the time limit), stops it and
// reopens the loading window at its normal size. A close request ends the
// program.
void PlayIntroThenOpenLoadingWindow(int32_t start);

}  // namespace zv
