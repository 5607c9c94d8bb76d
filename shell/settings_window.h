#pragma once
// The settings window (window 6) and the credits.
#include <cstdint>

namespace zv {

inline constexpr int kSettingsWindow = 6;

void OpenSettingsWindow();

// The numbers of the open settings window's widgets; 0 while it is closed.
struct SettingsWidgetNumbers {
  int musicSlider = 0;
  int effectsSlider = 0;
  int introBox = 0;
  int funBox = 0;
  int okButton = 0;
  int germanOption = 0;
  int englishOption = 0;
};
const SettingsWidgetNumbers& SettingsWidgets();

// A widget event of the settings window (the OK button).
void HandleSettingsWidget(int32_t widget);
// The close box of the settings window.
void HandleSettingsClose();
// A floating text with the credits, only while the game is idle (state 1).
void ShowCredits();
// Four lines separated by CR LF.
extern const char* const kCreditsText;

}  // namespace zv
