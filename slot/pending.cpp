// Slot operations the loop calls that are not written yet.
#include "platform/input.h"
#include "shell/game_record.h"
#include "slot/frame.h"
#include "slot/keyboard.h"

namespace zv {


}  // namespace zv
