// High-score operations that are not written yet.
#include "highscore/highscore.h"

namespace zv {

std::string HighscoreServiceUrl;
std::string TokenSalt;
std::vector<HighscoreRow> HighscoreRows;

void CreateHighscoreRows() { HighscoreRows.clear(); }
void ShowHighscoreList() {}
void ConfirmHighscoreName() {}

}  // namespace zv
