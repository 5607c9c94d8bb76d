#pragma once
// The settings file and the game defaults.
#include <cstdint>

namespace zv {

// Loads the settings and the statistics and sets the game's start values,
// the layout boxes and the frame pace. Returns 0.
int32_t LoadSettingsAndInitGame();
// Closes the screen and the main window, then writes the statistics and the
// settings. Returns 0.
int32_t SaveSettingsAndClose();

}  // namespace zv
