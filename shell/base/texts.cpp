#include "shell/base/texts.h"

namespace zv {

UiTextTable UiTexts;

namespace {

// Kept byte for byte: the blanks at either end are part of how the caption
// and the result texts are put together.
const UiTextTable kGerman = {
    "zu wenig Spielpunkte zum spielen!",
    "W\xE4hlen Sie 3 Wildpositionen.",
    " - Punkte:",
    " - Einsatz: ",
    " - Gewinn: ",
    " - Freispiele:",
    "Punktespeicher:",
    "Punkte:",
    "Fun Punkte:",
    "Einsatz:",
    "Level aufstieg!",
    "Respin",
    "Random Wild",
    "Expanding Wild",
    "Gewinne werden verdoppelt (x2)",
    "Ende der Freispiele",
    "Du hast ",
    "gewonnen",
    "Freispiele gewonnen",
    "1 Freispiel gewonnen",
};

const UiTextTable kEnglish = {
    "not enough points to play!",
    "choose 3 joker positions.",
    " - Points:",
    " - Bid: ",
    " - Profit: ",
    " - Free Games:",
    "point Memory:",
    "Points:",
    "Fun Points:",
    "bet:",
    "Level up!",
    "Respin",
    "Random Wild",
    "Expanding Wild",
    "Winnings are doubled",
    "end of Free games",
    "you have ",
    " won",
    "Free games won",
    "1 Free game won",
};

}  // namespace

void ChooseUiTexts(int32_t language) { UiTexts = language == 0 ? kGerman : kEnglish; }

}  // namespace zv
