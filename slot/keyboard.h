#pragma once
// The game keys, read once per frame; every key acts on its release.

namespace zv {

void HandleKeyboard();

}  // namespace zv
