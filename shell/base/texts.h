#pragma once
// The interface texts in the player's language (8-bit Windows-1252), chosen
// once at start-up and never changed afterwards.
#include <cstdint>
#include <string>

namespace zv {

struct UiTextTable {
  std::string UiNotEnoughPoints;
  std::string UiChooseWildPositions;
  std::string UiCaptionPointsLabel;
  std::string UiCaptionBetLabel;
  std::string UiCaptionWinLabel;
  std::string UiFreeGamesLabel;
  std::string UiPointMemoryLabel;
  std::string UiPointsLabel;
  std::string UiFunPointsLabel;
  std::string UiBetLabel;
  std::string UiLevelUp;
  std::string UiFeatureRespin;
  std::string UiFeatureRandomWild;
  std::string UiFeatureExpandingWild;
  std::string UiFeatureDoubleWins;
  std::string UiFreeGamesEnd;
  std::string UiYouHave;
  std::string UiWon;
  std::string UiFreeGamesWon;
  std::string UiOneFreeGameWon;
};

extern UiTextTable UiTexts;

// Language 0 gives the German texts, any other value the English ones.
void ChooseUiTexts(int32_t language);

}  // namespace zv
