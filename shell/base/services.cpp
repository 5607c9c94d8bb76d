#include "shell/base/services.h"

#include "platform/gfx.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace zv {

bool StartPlatformServices() { return plat::StartPlatform(); }

void ClosePlatformServices() {
  plat::CloseSound();
  plat::CloseScreen();
  plat::CloseSecureRandom();
  plat::StopPlatform();
}

}  // namespace zv
