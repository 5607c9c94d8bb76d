#pragma once
// The game keys, read once per frame; every key acts on its release.

namespace zv {

void HandleKeyboard();

// The high-score panel's keys: the name entry (Backspace, typed letters,
// Return) and H opening the list. Empty until the panel exists.
void HighscoreNameEntryKeys();
void HighscoreListKey();

}  // namespace zv
