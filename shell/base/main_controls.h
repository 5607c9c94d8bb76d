#pragma once
// The twelve controls the start-up creates, by the numbers the shell's
// dispatch and the slot game address them with.
#include <cstdint>

namespace zv {

enum MainControl : int32_t {
  kSpinControl = 1,  // captioned "Spin", or "Take" while a win is pending
  kInfoControl = 2,
  kGambleControl = 4,
  kMinigameControl = 5,
  kHighscoreControl = 6,
  kReturnControl = 7,  // high-score panel
  kQuitControl = 8,    // high-score panel
  kExtraWildControl = 9,
  kPaytableControl = 10,
  kBackControl = 11,  // paytable page
  kFunModeControl = 12,
  kBetFieldControl = 13,
};

// What the paytable page takes off the screen and Back shows again; Minigame
// goes too but comes back only while a draw is due.
inline constexpr MainControl kPaytableHiddenControls[] = {
    kFunModeControl, kSpinControl,      kPaytableControl,
    kInfoControl,    kExtraWildControl, kHighscoreControl};

}  // namespace zv
