/*
 * Ends the start-up early: any message box comes before CommonEnd, which closes the platform
 * services and does not return.
 */
#include "shell/base/fatal.h"

#include <cstdlib>

#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/base/services.h"

namespace zv {

void CommonEnd() {
  ClosePlatformServices();
  std::exit(0);
}

void CommonEndIfAsked() {
  if (plat::EndRequested()) CommonEnd();
}

// Zero is the failure here, so -1 or any other nonzero result passes as success.
void FatalErrorExit(int32_t result, const std::string& text) {
  if (result != 0) return;
  plat::MessageBox("Fehler", text);
  CommonEnd();
}

void FatalErrorExitTitled(const std::string& text) {
  plat::MessageBox("Zorvane", text);
  CommonEnd();
}

void FatalErrorExitTitledIf(const std::optional<std::string>& refusal) {
  if (refusal) FatalErrorExitTitled(*refusal);
}

}  // namespace zv
