// The control layer's built-ins and the clock. They ask the host; without one
// they answer 0 and change nothing.
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "script/host.h"
#include "script/registry.h"
#include "script/work.h"

namespace zv {

namespace {

ScriptHost* Host() { return Registry().Host; }

// A host question without arguments; 0 without a host.
int32_t Ask(int32_t (ScriptHost::*question)()) {
  ScriptHost* host = Host();
  return host ? (host->*question)() : 0;
}

float TextWidth(const ScriptNode* n) {
  ChargeWork(1);
  std::string made;
  std::string text = ArgText(n, 2, made);  // kept while the id is evaluated
  int32_t id = ArgInt(n, 1);
  ChargeWork(text.size());  // measured character by character
  ScriptHost* host = Host();
  return host ? host->TextWidth(id, text) : 0.0f;
}

int32_t GetCursor(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::EditCursor); }

// The cursor goes to the character boundary nearest to x; ties keep the
// shorter prefix.
int32_t SetCursor(const ScriptNode* n) {
  ChargeWork(1);
  int32_t id = ArgInt(n, 1);
  std::string made;
  std::string text = ArgText(n, 2, made);  // kept while x is evaluated
  int32_t x = ArgInt(n, 3);
  ScriptHost* host = Host();
  if (!host) return 0;
  float best = std::numeric_limits<float>::infinity();
  int32_t cursor = 0;
  bool found = false;
  for (size_t k = 0; k <= text.size(); ++k) {
    if (!ChargeWork(k)) break;  // every prefix is a new text
    float d = std::fabs(static_cast<float>(x) - host->TextWidth(id, text.substr(0, k)));
    if (d < best) {
      best = d;
      cursor = static_cast<int32_t>(k);
      found = true;
    }
  }
  if (found) host->SetEditCursor(cursor);
  return 0;
}

int32_t IsEdit(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::IsEdit); }

int32_t StartEdit(const ScriptNode* n) {
  ChargeWork(1);
  std::string made;
  const std::string& name = ArgText(n, 1, made);
  if (ScriptHost* host = Host()) host->StartEdit(name);
  return 0;
}

int32_t StopEdit(const ScriptNode*) {
  ChargeWork(1);
  if (ScriptHost* host = Host()) host->StopEdit();
  return 0;
}

int32_t MouseX(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::MouseX); }
int32_t MouseY(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::MouseY); }
int32_t MouseWheel(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::MouseWheel); }
int32_t CountItems(const ScriptNode*) { return ChargeWork(1), Ask(&ScriptHost::CountItems); }
int32_t Time(const ScriptNode*) { return ChargeWork(1), static_cast<int32_t>(plat::Ticks()); }

}  // namespace

ScriptHost* CurrentScriptHost() { return Host(); }

void RegisterHostBuiltins(ScriptHost* host) {
  BuiltinRegistry& r = Registry();
  r.Host = host;
  if (r.HostRegistered) return;
  r.HostRegistered = true;
  RegisterBuiltin("TextWidth", ScriptEvaluator(&TextWidth), "fis");
  RegisterBuiltin("GetCursor", ScriptEvaluator(&GetCursor), "i");
  RegisterBuiltin("SetCursor", ScriptEvaluator(&SetCursor), "iisi");
  RegisterBuiltin("IsEdit", ScriptEvaluator(&IsEdit), "i");
  RegisterBuiltin("StartEdit", ScriptEvaluator(&StartEdit), "is");
  RegisterBuiltin("StopEdit", ScriptEvaluator(&StopEdit), "i");
  RegisterBuiltin("MouseX", ScriptEvaluator(&MouseX), "i");
  RegisterBuiltin("MouseY", ScriptEvaluator(&MouseY), "i");
  RegisterBuiltin("MouseWheel", ScriptEvaluator(&MouseWheel), "i");
  RegisterBuiltin("CountItems", ScriptEvaluator(&CountItems), "i");
  RegisterBuiltin("Time", ScriptEvaluator(&Time), "i");
}

}  // namespace zv
