#include "shell/startup.h"

namespace zv {

int RunGame() { return 0; }

}  // namespace zv
