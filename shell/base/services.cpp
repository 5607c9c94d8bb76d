#include "shell/base/services.h"

#include "platform/gfx.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "shell/base/fatal.h"

namespace zv {

bool StartPlatformServices() {
  // A picture that a screen must make again and whose file fails then ends
  // the game like a failed first load.
  plat::SetTextureRemakeFailure([](const std::string& text) { FatalErrorExit(0, text); });
  return plat::StartPlatform();
}

void ClosePlatformServices() {
  plat::CloseSound();
  plat::CloseScreen();
  plat::CloseSecureRandom();
  plat::StopPlatform();
}

}  // namespace zv
