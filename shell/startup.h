#pragma once

namespace zv {

// The program's entry: start-up, main loop, shutdown. Always returns 0.
int RunGame();

}  // namespace zv
