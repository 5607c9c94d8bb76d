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

ScriptHost* g_host = nullptr;

float TextWidth(const ScriptNode* n) {
  ChargeWork(1);
  std::string made;
  std::string text = ArgText(n, 2, made);  // kept while the id is evaluated
  int32_t id = ArgInt(n, 1);
  ChargeWork(text.size());  // measured character by character
  return g_host ? g_host->TextWidth(id, text) : 0.0f;
}

int32_t GetCursor(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->EditCursor() : 0; }

// The cursor goes to the character boundary nearest to x; ties keep the
// shorter prefix.
int32_t SetCursor(const ScriptNode* n) {
  ChargeWork(1);
  int32_t id = ArgInt(n, 1);
  std::string made;
  std::string text = ArgText(n, 2, made);  // kept while x is evaluated
  int32_t x = ArgInt(n, 3);
  if (!g_host) return 0;
  float best = std::numeric_limits<float>::infinity();
  int32_t cursor = 0;
  bool found = false;
  for (size_t k = 0; k <= text.size(); ++k) {
    if (!ChargeWork(k)) break;  // every prefix is a new text
    float d = std::fabs(static_cast<float>(x) - g_host->TextWidth(id, text.substr(0, k)));
    if (d < best) {
      best = d;
      cursor = static_cast<int32_t>(k);
      found = true;
    }
  }
  if (found) g_host->SetEditCursor(cursor);
  return 0;
}

int32_t IsEdit(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->IsEdit() : 0; }

int32_t StartEdit(const ScriptNode* n) {
  ChargeWork(1);
  std::string made;
  const std::string& name = ArgText(n, 1, made);
  if (g_host) g_host->StartEdit(name);
  return 0;
}

int32_t StopEdit(const ScriptNode*) {
  ChargeWork(1);
  if (g_host) g_host->StopEdit();
  return 0;
}

int32_t MouseX(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->MouseX() : 0; }
int32_t MouseY(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->MouseY() : 0; }
int32_t MouseWheel(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->MouseWheel() : 0; }
int32_t CountItems(const ScriptNode*) { return ChargeWork(1), g_host ? g_host->CountItems() : 0; }
int32_t Time(const ScriptNode*) { return ChargeWork(1), static_cast<int32_t>(plat::Ticks()); }

}  // namespace

ScriptHost* CurrentScriptHost() { return g_host; }

void RegisterHostBuiltins(ScriptHost* host) {
  g_host = host;
  static bool done = false;
  if (done) return;
  done = true;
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
