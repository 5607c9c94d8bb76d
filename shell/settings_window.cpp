/*
 * Shows a small form filled from the game record and takes its values back on OK. Opening stores
 * the widget numbers, the OK handler reads through them, and closing zeroes them. OK also puts the
 * game into its quit state, so the ordinary shutdown writes the choices, while the close box drops
 * them.
 */
#include "shell/settings_window.h"

#include "platform/msgbox.h"
#include "platform/widgets.h"
#include "platform/window.h"
#include "shell/base/game_record.h"
#include "shell/settings.h"
#include "slot/slot_game.h"

namespace zv {
namespace {

SettingsWidgetNumbers g_widgets;

constexpr int kMainWindow = 0;

// Also runs before each opening, when there may be no window. Zeroed numbers keep later widget
// events from matching the OK button.
void CloseSettingsWindow() {
  plat::CloseAppWindow(kSettingsWindow);
  g_widgets = SettingsWidgetNumbers{};
}

}  // namespace

const char* const kCreditsText =
    "Zorvane v2.5 - a game by the Kel-Brask team\r\n"
    "Graphic design: the Kel-Brask art desk\r\n"
    "Music and sound effects: the Kel-Brask sound lab\r\n"
    "Planet pictures: rendered by the Kel-Brask team";

const SettingsWidgetNumbers& SettingsWidgets() { return g_widgets; }

void OpenSettingsWindow() {
  // Opening it again replaces the open one.
  CloseSettingsWindow();
  int x = 0, y = 0;
  uint32_t flags = plat::WindowCloseBox;
  if (!plat::CentredOver(kMainWindow, 240, 200, x, y)) flags |= plat::WindowCentered;
  if (!plat::OpenAppWindow(kSettingsWindow, x, y, 240, 200, "Settings", flags)) return;
  const int w = kSettingsWindow;
  plat::CreateLabelWidget(w, 15, 8, 100, 25, "Lautst\xE4rke Musik");
  g_widgets.musicSlider = plat::CreateSliderWidget(w, 15, 37, 100, 25, 0, 100);
  plat::CreateLabelWidget(w, 15, 71, 100, 25, "Lautst\xE4rke Effekte");
  g_widgets.effectsSlider = plat::CreateSliderWidget(w, 15, 111, 100, 25, 0, 100);
  g_widgets.introBox = plat::CreateCheckBoxWidget(w, 15, 150, 40, 25, "Intro");
  g_widgets.funBox = plat::CreateCheckBoxWidget(w, 15, 170, 80, 25, "Fun Modus");
  g_widgets.okButton = plat::CreateButtonWidget(w, 150, 170, 30, 20, "OK");
  plat::CreateLabelWidget(w, 150, 90, 100, 25, "Language:");
  g_widgets.germanOption = plat::CreateOptionWidget(w, 150, 110, 80, 25, "German");
  g_widgets.englishOption = plat::CreateOptionWidget(w, 150, 130, 80, 25, "English");

  plat::SetWidgetState(g_widgets.musicSlider, Game.MusicVolume);
  plat::SetWidgetState(g_widgets.effectsSlider, Game.EffectsVolume);
  plat::SetWidgetState(g_widgets.introBox, Game.IntroEnabled);
  plat::SetWidgetState(g_widgets.funBox, Game.FunMode);
  // Language 0 ticks German; any other value ticks English, and OK then stores it as 1.
  if (Game.Language == 0) {
    plat::SetWidgetState(g_widgets.germanOption, 1);
    plat::SetWidgetState(g_widgets.englishOption, 0);
  } else {
    plat::SetWidgetState(g_widgets.germanOption, 0);
    plat::SetWidgetState(g_widgets.englishOption, 1);
  }
  plat::ShowAppWindow(kSettingsWindow, true);  // in front of the main window
}

void HandleSettingsWidget(int32_t widget) {
  // The test for 0 matters while the window is closed: okButton is 0 then, so a widget number of 0
  // would pass as OK.
  if (widget == 0 || widget != g_widgets.okButton) return;
  plat::MessageBox("Info", "the game restarts to complete the procedure.");
  Game.MusicVolume = plat::GetWidgetState(g_widgets.musicSlider);
  Game.EffectsVolume = plat::GetWidgetState(g_widgets.effectsSlider);
  Game.IntroEnabled = plat::GetWidgetState(g_widgets.introBox);
  // Kept out of Game.FunMode, because the shutdown still has to bank unsettled winnings in the
  // mode this run was played in.
  FunModeForNextStart = plat::GetWidgetState(g_widgets.funBox);
  Game.Language = plat::GetWidgetState(g_widgets.germanOption) == 1 ? 0 : 1;
  // Must follow the last GetWidgetState, since closing zeroes the numbers used to read the
  // widgets.
  CloseSettingsWindow();
  // The normal shutdown saves the settings; they take effect at the next start.
  GameState = kStateQuit;
}

void HandleSettingsClose() {
  plat::MessageBox("Info", "Settings not saved!");
  CloseSettingsWindow();
}

void ShowCredits() {
  if (GameState != kStateIdle) return;
  ShowSlotNotice(kCreditsText);
}

}  // namespace zv
