#pragma once
// The settings file and the game defaults.
#include <cstdint>
#include <string>

namespace zv {

// Loads the settings and the statistics and sets the game's start values,
// the layout boxes and the frame pace. The first start (no settings file)
// asks for the nickname and creates the file. Returns 0.
int32_t LoadSettingsAndInitGame();

// The settings file's part of the load: every section named exactly "Options"
// in file order into the game record, so the last one decides. False when
// there is no file.
bool ReadSettingsFile();
// The settings file's part of the save: the game record's settings into the
// section the load decided by, or, without an exact "Options" section, into
// the first of that name in any case, or a new one. An absent file is not
// created. False when the file could not be written.
bool WriteSettingsFileBack();

// The fun mode the settings window's OK chose for the next start, or -1
// when none was chosen. The ending run keeps playing, and banking, in the
// mode it had; only the saved setting changes.
extern int32_t FunModeForNextStart;

// Banks unsettled winnings, closes the screen and the main window, writes the
// statistics and then the settings, and frees what the game held. Returns 0,
// or -1 when the statistics or the settings could not be written (the last
// good files then stay as they were).
int32_t SaveSettingsAndClose();

}  // namespace zv
