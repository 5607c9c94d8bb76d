// The high-score service's answers: the reply's header split and signatures,
// the submission's verdict, the list parsed into rows, the player's row
// found and the panel's texts made from them.
#include "fuzz_support.h"
#include "highscore/highscore.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"

using namespace zv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const std::string body = RemoveUtf8Signatures(HttpAnswerBody(answer));
  if (body == " OK" && body.size() != 3) __builtin_trap();
  ParseHighscoreList(body);
  if (Highscore.HighscoreRows.size() > kMaxHighscoreRows) __builtin_trap();
  // The player is one of the rows or none, and the window may stand anywhere.
  Game.NickName = Highscore.HighscoreRows.empty() ? std::string() : Highscore.HighscoreRows[size % Highscore.HighscoreRows.size()].PlayerName;
  Game.HighscoreOwnRow = size > 0 ? static_cast<int32_t>(data[0]) * 4 - 8 : 0;
  FindOwnRow();
  for (int entry = 0; entry < 2; ++entry) {
    Game.HighscoreNameEntry = entry;
    HighscorePanelLines();
  }
  Game.HighscoreNameEntry = 0;
  return 0;
}
