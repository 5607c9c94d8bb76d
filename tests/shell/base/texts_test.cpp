/*
 * Checks the table of interface texts that ChooseUiTexts fills for a language number. The table is
 * one global, UiTexts, so each test picks its language first and a later call replaces what an
 * earlier one put there.
 */
#include <gtest/gtest.h>

#include "shell/base/texts.h"

namespace zv {
namespace {

TEST(UiTexts, LanguageZeroIsGermanAndEveryOtherValueEnglish) {
  struct Case {
    int32_t language;
    const char* caption_bet;
    const char* caption_win;
  };
  const Case cases[] = {
      {0, " - Einsatz: ", " - Gewinn: "},
      {1, " - Bid: ", " - Profit: "},
      {2, " - Bid: ", " - Profit: "},
      {-1, " - Bid: ", " - Profit: "},
  };
  for (const Case& c : cases) {
    ChooseUiTexts(c.language);
    EXPECT_EQ(UiTexts.UiCaptionBetLabel, c.caption_bet) << c.language;
    EXPECT_EQ(UiTexts.UiCaptionWinLabel, c.caption_win) << c.language;
  }
}

// These texts are joined with others, so a blank lost or added at an end would show on screen.
// Where it sits differs by language: English "won" brings its own leading blank, the German word
// has none.
TEST(UiTexts, BlanksAtTheEndsAreKept) {
  ChooseUiTexts(0);
  EXPECT_EQ(UiTexts.UiCaptionPointsLabel, " - Punkte:");
  EXPECT_EQ(UiTexts.UiFreeGamesLabel, " - Freispiele:");
  EXPECT_EQ(UiTexts.UiYouHave, "Du hast ");
  EXPECT_EQ(UiTexts.UiWon, "gewonnen");
  ChooseUiTexts(1);
  EXPECT_EQ(UiTexts.UiCaptionPointsLabel, " - Points:");
  EXPECT_EQ(UiTexts.UiYouHave, "you have ");
  EXPECT_EQ(UiTexts.UiWon, " won");
}

TEST(UiTexts, GermanUmlautIsOneWindows1252Byte) {
  ChooseUiTexts(0);
  // The escape ends at the h, which is no hex digit. As one byte the umlaut gives 28 in all; in
  // UTF-8 it would take two and make 29.
  EXPECT_EQ(UiTexts.UiChooseWildPositions, "W\xE4hlen Sie 3 Wildpositionen.");
  EXPECT_EQ(UiTexts.UiChooseWildPositions.size(), 28u);
}

TEST(UiTexts, FeatureNamesAreTheSameInBothLanguages) {
  ChooseUiTexts(0);
  // A copy, not a reference: the next ChooseUiTexts overwrites UiTexts, and a reference would
  // compare English with itself.
  const UiTextTable german = UiTexts;
  ChooseUiTexts(1);
  EXPECT_EQ(german.UiFeatureRespin, UiTexts.UiFeatureRespin);
  EXPECT_EQ(german.UiFeatureRandomWild, UiTexts.UiFeatureRandomWild);
  EXPECT_EQ(german.UiFeatureExpandingWild, UiTexts.UiFeatureExpandingWild);
  // The exception among the feature names: this one is translated.
  EXPECT_NE(german.UiFeatureDoubleWins, UiTexts.UiFeatureDoubleWins);
}

}  // namespace
}  // namespace zv
