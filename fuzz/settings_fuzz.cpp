// The settings file: every key the game reads from it, the high-score
// service's settings, and the file as a write back would make it.
#include "fuzz_support.h"
#include "highscore/highscore.h"
#include "platform/prefs.h"
#include "shell/base/settings_folder.h"

using namespace zv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = SettingsFolder(kSettingsTitle) + kSettingsFileName;
  fuzz::WriteBytes(path, data, size);
  LoadHighscoreServiceSettings();

  plat::PreferencesFile f;
  if (!f.Open(path)) return 0;
  f.StartSectionScan();
  while (f.AdvanceSection()) {
    for (const char* key : {"SoundMusik", "SoundSFX", "Intro", "Funmodus", "Lang", "HighScoreID",
                            "Grafik", "NickName"})
      plat::ParseInteger64(f.ReadText(key, "0"));
    if (f.SectionName() == "Options") {
      f.SelectScannedSection();
      f.WriteText("NickName", f.ReadText("NickName", "") + "\r\n");
    }
  }
  f.SelectSection("Options");
  f.WriteText("HighScoreID", "123456789");
  // What Close would write; the disk write itself is no parsing.
  f.Serialize();
  return 0;
}
