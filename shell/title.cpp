/*
 * Runs what the player sees before the main window exists: an optional intro video, then a title
 * picture with music. Both use the loading window, which is stretched to the monitor for the video
 * and reopened at its small size for the title. Escape ends either part early. A close request
 * ends the program during the intro but is ignored during the title.
 */
#include "shell/title.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/assets.h"
#include "shell/base/fatal.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"
#include "slot/slot_game.h"

namespace zv {
namespace {

constexpr int kLoadingWidth = 400;
constexpr int kLoadingHeight = 200;
constexpr int32_t kTitleGraphic = 104;
constexpr int32_t kTitleMusic = 0;

void OpenLoadingWindow() {
  if (!plat::OpenAppWindow(kLoadingWindow, 0, 0, kLoadingWidth, kLoadingHeight, "Zorvane",
                           plat::WindowCentered | plat::WindowBorderless))
    FatalErrorExitTitled("Can't open Loading Window");
}

// The intro plays once: later starts skip it until the player ticks it again.
void SwitchIntroOff() {
  // Cleared in the record as well as the file, because the shutdown writes the record's settings
  // back and would otherwise restore the old value.
  Game.IntroEnabled = 0;
  plat::PreferencesFile f;
  if (!f.Open(SettingsFolder(kSettingsTitle) + kSettingsFileName)) return;
  // Every "Options" section: the settings load lets the last one win.
  f.StartSectionScan();
  while (f.AdvanceSection()) {
    if (f.SectionName() != "Options") continue;
    f.SelectScannedSection();
    f.WriteText("Intro", "0");
  }
  f.Close();
}

// Only starts the video; the caller checks whether one is valid before waiting on it. The intro is
// switched off even when nothing could be loaded.
void StartIntro() {
  if (plat::FileSize(kIntroFile) != -1 && plat::LoadVideoFile(kIntroVideo, kIntroFile)) {
    int w = plat::MonitorWidth();
    int h = plat::MonitorHeight();
    plat::MoveAppWindow(kLoadingWindow, 0, 0, w, h);
    plat::ResizeVideoArea(kIntroVideo, 0, 0, w, h);
    plat::PlayVideoInWindow(kIntroVideo, kLoadingWindow);
  }
  SwitchIntroOff();
}

void DrawTitleScreen() {
  if (!plat::OpenScreen(kLoadingWindow, kLoadingWidth, kLoadingHeight))
    FatalErrorExitTitled("Can't open Loading Window");
  LoadFonts();
  LoadGraphicOrDie(kTitleGraphic, "Gfx/titelscreen.png", "Error Loading Gfx/titelscreen.png");
  // With an inner area of 400 by 200 the name lands at 400 * 0.3 - 10 = 110 across and 200 * 0.3 +
  // 20 = 80 down.
  const float w = static_cast<float>(plat::GetWindowInnerWidth(kLoadingWindow));
  const float h = static_cast<float>(plat::GetWindowInnerHeight(kLoadingWindow));
  plat::BeginScene();
  DrawSprite(kTitleGraphic, 0, 0, 255);
  DrawText(11, w * 0.3f - 10, h * 0.3f + 20, "Zorvane", 255, 0xFFFFFF, 1.0f, -65535.0f);
  DrawText(7, 170, 180, "ESC - SKIP", 255, 0xFFFFFF, 0.7f, -65535.0f);
  plat::PresentScreen();
  plat::EndScene();
  // The main screen loads them again for itself.
  for (int32_t font = 7; font <= 11; ++font) FreeFont(font);
}

// Needs the sounds loaded. Without a valid title sound it returns at once, and the title closes
// straight away.
void PlayTitleMusic() {
  if (!plat::IsSoundValid(kTitleMusic)) return;
  const int32_t channel =
      plat::PlaySoundChannel(kTitleMusic, plat::SoundOnce | plat::SoundNewChannel, Game.MusicVolume);
  SetSlotMusicChannel(channel);
  do {
    plat::SleepMs(10);
    plat::ReadKeyboardState();
    if (plat::IsKeyDown(plat::KeyEscape)) plat::StopSoundChannel(kTitleMusic, channel);
    plat::PollWindowEvent();  // close requests included: the title runs to its end
  } while (plat::GetSoundStatus(kTitleMusic, channel) == 1);
}

}  // namespace

void PlayIntroThenOpenLoadingWindow(int32_t start) {
  for (;;) {
    plat::UpdateVideos();
    if (plat::PollWindowEvent() == plat::EventClose) {
      plat::StopVideoPlayback(kIntroVideo);
      CommonEnd();
    }
    if (plat::EventObject() == kIntroEscapeEvent) break;
    // The cast back to unsigned restores large tick counts: 3000000000 arrives as -1294967296 and
    // becomes 3000000000 again.
    if (plat::Ticks() - static_cast<uint32_t>(start) > kIntroLimitMs) break;
    plat::SleepMs(10);
  }
  plat::StopVideoPlayback(kIntroVideo);
  plat::CloseAppWindow(kLoadingWindow);
  OpenLoadingWindow();
}

void RunLoadingAndTitle() {
  OpenLoadingWindow();
  plat::AddWindowShortcut(kLoadingWindow, 27, kIntroEscapeEvent);
  if (Game.IntroEnabled == 1) StartIntro();
  if (plat::IsVideoValid(kIntroVideo))
    PlayIntroThenOpenLoadingWindow(static_cast<int32_t>(plat::Ticks()));

  // Drawn before the sounds load, so the picture is already up while that takes place.
  DrawTitleScreen();
  LoadSounds();
  PlayTitleMusic();

  // The screen's renderer belongs to the loading window: it goes first.
  plat::CloseScreen();
  plat::CloseAppWindow(kLoadingWindow);
}

}  // namespace zv
