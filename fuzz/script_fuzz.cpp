// The script language: any text compiled as a standalone script and, when it
// compiles, run once, with every built-in of the core and the control layer.
#include "controls/controls.h"
#include "fuzz_support.h"
#include "script/engine.h"
#include "script/registry.h"

using namespace zv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetScriptEngine();
  RegisterCoreBuiltins();
  RegisterHostBuiltins(ControlScriptHost());
  const std::string source(reinterpret_cast<const char*>(data), size);
  try {
    if (ScriptRecord* r = CompileScript(-1, source, 0, -1)) {
      RunScript(r, nullptr, 0, 0);
      FreeScript(r);
    }
  } catch (const fuzz::FatalExit&) {
    // A control built-in ended the game with a box: a clean refusal.
  }
  return 0;
}
