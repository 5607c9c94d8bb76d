// Shell operations whose owners have not written them yet. They do the least
// that lets the start-up and the loop run.
#include "platform/gfx.h"
#include "platform/window.h"
#include "shell/assets.h"
#include "shell/game_record.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/settings_window.h"
#include "shell/title.h"

namespace zv {


}  // namespace zv
