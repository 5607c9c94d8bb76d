#pragma once
// The online high score as the shell and the slot game call it.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The service's script URL and the integrity token's salt; set at start-up.
extern std::string HighscoreServiceUrl;
extern std::string TokenSalt;

struct HighscoreRow {
  std::string PlayerName;
  int32_t PlayerPoints = 0;
};
extern std::vector<HighscoreRow> HighscoreRows;

// Creates the (empty) row list.
void CreateHighscoreRows();
// The Highscore control: fetch and show the list.
void ShowHighscoreList();
// The typed name confirmed (Return control or key).
void ConfirmHighscoreName();

}  // namespace zv
