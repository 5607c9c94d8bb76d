#pragma once
// The settings window (window 6) and the credits.
#include <cstdint>

namespace zv {

inline constexpr int kSettingsWindow = 6;

void OpenSettingsWindow();
// A widget event of the settings window (the OK button).
void HandleSettingsWidget(int32_t widget);
// The close box of the settings window.
void HandleSettingsClose();
void ShowCredits();

}  // namespace zv
