#pragma once
// Starting and closing the platform services the game uses.
namespace zv {

// Starts the windows and events; false when the display can't be reached.
bool StartPlatformServices();
// Closes sounds, the screen, the windows and the rest, in that order. Safe to
// call more than once.
void ClosePlatformServices();

}  // namespace zv
