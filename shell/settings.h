#pragma once
// The settings file and the game defaults.
#include <cstdint>
#include <string>

namespace zv {

// The title folder under the maker's folder; no other title is used.
inline constexpr const char* kSettingsTitle = "Zorvane v2.5";
inline constexpr const char* kSettingsFileName = "Settings.dat";

// The per-user settings folder for `title` (application-data folder, maker,
// title), each missing level created; ends in a separator. "" when the folder
// is not there afterwards, so callers fall back to the working folder.
std::string SettingsFolder(const std::string& title);

// A whole number from `min` to `max` inclusive from the ordinary generator.
int32_t RandomInRange(int32_t max, int32_t min);

// Loads the settings and the statistics and sets the game's start values,
// the layout boxes and the frame pace. The first start (no settings file)
// asks for the nickname and creates the file. Returns 0.
int32_t LoadSettingsAndInitGame();

// Anything the player has won but not yet taken (a running gamble, a pending
// win with its unshown lines, running count-ups) goes into the points.
void SettleWinningsForShutdown();

// Banks unsettled winnings, closes the screen and the main window, writes the
// statistics and then the settings, and frees what the game held. Returns 0,
// or -1 when the statistics or the settings could not be written (the last
// good files then stay as they were).
int32_t SaveSettingsAndClose();

}  // namespace zv
