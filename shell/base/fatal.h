#pragma once
// The fatal exits of the start-up: a box, then the process ends with exit
// code 0 without saving anything.
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Check-or-die for the game's own files: a nonzero result returns at once;
// 0 shows `text` under "Fehler" and ends the process.
void FatalErrorExit(int32_t result, const std::string& text);
// Shows `text` under "Zorvane" and ends the process.
[[noreturn]] void FatalErrorExitTitled(const std::string& text);
// The same for a loader's refusal; no refusal returns at once.
void FatalErrorExitTitledIf(const std::optional<std::string>& refusal);
// The common end: closes the platform services and exits with code 0.
[[noreturn]] void CommonEnd();
// Before the main loop: once the process was asked to end (a TERM that
// closed a box), the start-up goes no further and takes the common end. In
// the loop the main window's close brings the normal shutdown instead.
void CommonEndIfAsked();

}  // namespace zv
