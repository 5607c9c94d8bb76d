// The settings file through a load and the normal end's write-back: the
// written file loads as the same settings, and writing those back again
// changes no byte.
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"
#include "shell/settings.h"

using namespace zv;

namespace {

// The eight settings of the game record.
auto Settings() {
  return std::make_tuple(Game.MusicVolume, Game.EffectsVolume, Game.IntroEnabled, Game.FunMode,
                         Game.Language, Game.HighScoreID, Game.GraphicsOption, Game.NickName);
}

// A fresh process's record: a file without an "Options" section leaves it so.
void ForgetSettings() {
  Game.MusicVolume = Game.EffectsVolume = Game.IntroEnabled = Game.FunMode = 0;
  Game.Language = Game.HighScoreID = Game.GraphicsOption = 0;
  Game.NickName.clear();
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  plat::ReadFile(path, bytes);
  return bytes;
}

[[noreturn]] void Fail(const char* what) { fuzz::Finding("settings roundtrip", what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = SettingsFolder(kSettingsTitle) + kSettingsFileName;
  fuzz::WriteBytes(path, data, size);
  ForgetSettings();
  if (!ReadSettingsFile()) return 0;
  const auto loaded = Settings();
  if (!WriteSettingsFileBack()) Fail("the first write-back failed");
  const std::vector<uint8_t> written = FileBytes(path);

  ForgetSettings();
  if (!ReadSettingsFile()) Fail("the written file does not open");
  if (Settings() != loaded) Fail("the written file loads as other settings");
  if (!WriteSettingsFileBack()) Fail("the second write-back failed");
  if (FileBytes(path) != written) Fail("writing the same settings again changed the file");
  return 0;
}
