#include "shell/base/settings_folder.h"
#include "shell/settings.h"

#include <cstdio>
#include <optional>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/inputbox.h"
#include "platform/msgbox.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/fatal.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "shell/statistics.h"
#include "slot/slot_game.h"

namespace zv {

int32_t FunModeForNextStart = -1;

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kDefaultNickName = "Mustermann";

std::string SettingsFilePath() { return SettingsFolder(kSettingsTitle) + kSettingsFileName; }

int32_t ReadInt(const plat::PreferencesFile& f, const char* key, const std::string& def) {
  return static_cast<int32_t>(static_cast<uint32_t>(plat::ParseInteger64(f.ReadText(key, def))));
}

// Exactly "1" and "0" are themselves; anything else set means on.
int32_t ReadGraphicsOption(const plat::PreferencesFile& f) {
  std::string v = f.ReadText("Grafik", "0");
  return v == "0" ? 0 : 1;
}

void ReadOptionsSection(const plat::PreferencesFile& f) {
  Game.MusicVolume = ReadInt(f, "SoundMusik", "50");
  Game.EffectsVolume = ReadInt(f, "SoundSFX", "60");
  Game.IntroEnabled = ReadInt(f, "Intro", "1");
  Game.FunMode = ReadInt(f, "Funmodus", "0");
  Game.Language = ReadInt(f, "Lang", "0");
  Game.HighScoreID = ReadInt(f, "HighScoreID", plat::FormatInt(RandomInRange(999999999, 99999999)));
  Game.NickName = f.ReadText("NickName", "");
  Game.GraphicsOption = ReadGraphicsOption(f);
}

// The section the load takes its values from, so the write-back lands where
// the next load reads: the last one named exactly "Options". Without one, the
// name selects (without regard to case), or a new section is added.
void SelectLoadedSection(plat::PreferencesFile& f) {
  f.SelectSection(kOptions);
  f.StartSectionScan();
  while (f.AdvanceSection())
    if (f.SectionName() == kOptions) f.SelectScannedSection();
}

void WriteOptions(plat::PreferencesFile& f) {
  SelectLoadedSection(f);
  f.WriteText("SoundMusik", plat::FormatInt(Game.MusicVolume));
  f.WriteText("SoundSFX", plat::FormatInt(Game.EffectsVolume));
  f.WriteText("Intro", plat::FormatInt(Game.IntroEnabled));
  f.WriteText("Funmodus",
              plat::FormatInt(FunModeForNextStart >= 0 ? FunModeForNextStart : Game.FunMode));
  f.WriteText("Grafik", plat::FormatInt(Game.GraphicsOption));
  f.WriteText("Lang", plat::FormatInt(Game.Language));
  f.WriteText("NickName", Game.NickName);
  f.WriteText("HighScoreID", plat::FormatInt(Game.HighScoreID));
}

// Asks until the player gives a name. When no box can be shown at all, the
// offered default is taken: asking again could never succeed.
std::string AskNickName() {
  for (;;) {
    std::optional<std::string> answer = plat::ShowTextInputBox(
        "NickName", "Choose a Nickname for Highscore", kDefaultNickName);
    CommonEndIfAsked();
    if (!answer) {
      std::fprintf(stderr, "Zorvane: no nickname box can be shown; using \"%s\"\n",
                   kDefaultNickName);
      return kDefaultNickName;
    }
    if (!answer->empty()) return *answer;
  }
}

void FirstStart(const std::string& path) {
  plat::MessageBox("Error", "Settings not found! Load Defaults");
  CommonEndIfAsked();
  Game.NickName = AskNickName();
  Game.MusicVolume = 50;
  Game.EffectsVolume = 60;
  Game.IntroEnabled = 1;
  Game.FunMode = 0;
  Game.GraphicsOption = 1;
  Game.HighScoreID = RandomInRange(999999999, 99999999);
  // The first run plays in German, so the file says so too.
  Game.Language = 0;

  plat::PreferencesFile f;
  if (!f.Open(path) && !f.Create(path)) return;
  WriteOptions(f);
  if (!f.Close()) std::fprintf(stderr, "Zorvane: cannot write %s\n", path.c_str());
}

}  // namespace

bool ReadSettingsFile() {
  plat::PreferencesFile f;
  if (!f.Open(SettingsFilePath())) return false;
  f.StartSectionScan();
  while (f.AdvanceSection())
    if (f.SectionName() == kOptions) ReadOptionsSection(f);
  f.Close();
  return true;
}

bool WriteSettingsFileBack() {
  const std::string path = SettingsFilePath();
  plat::PreferencesFile f;
  if (!f.Open(path)) return true;
  WriteOptions(f);
  if (f.Close()) return true;
  std::fprintf(stderr, "Zorvane: cannot write %s\n", path.c_str());
  return false;
}

int32_t LoadSettingsAndInitGame() {
  FunModeForNextStart = -1;
  if (!ReadSettingsFile()) FirstStart(SettingsFilePath());

  LoadStatistics();

  plat::ListMonitors();
  Game.TargetFrameRate = plat::MonitorRefreshRate();

  ApplyGameRecordStartValues(Game);  // the 1280 x 768 screen among them
  SetLayoutBoxes();
  StartSlotGame(Game.ScreenWidth, Game.ScreenHeight);
  return 0;
}

int32_t SaveSettingsAndClose() {
  SettleSlotForShutdown();

  FreeFont(7);
  plat::CloseScreen();
  if (plat::AppWindowExists(0)) plat::CloseAppWindow(0);

  bool ok = SaveStatistics();
  ok = WriteSettingsFileBack() && ok;

  ResetSpriteLayer();
  plat::CloseSecureRandom();
  StatisticsBlockPointer.reset();
  return ok ? 0 : -1;
}

}  // namespace zv
