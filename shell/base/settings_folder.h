#pragma once
// Where the per-user files live, and the ordinary generator's ranged draw:
// what the settings, the statistics and the high score all read.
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

}  // namespace zv
