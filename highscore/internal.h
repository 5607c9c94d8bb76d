#pragma once
// Shared between the client and the panel only.

namespace zv::highscore_internal {

// True until the name entry has taken its first reading since it opened.
extern bool NameEntryStarting;

}  // namespace zv::highscore_internal
