#pragma once
// The table of built-in functions: name -> overloads in registration order.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/node.h"

namespace zv {

class ScriptHost;

struct BuiltinOverload {
  ScriptEvaluator Handler;
  bool HasHandler = false;
  std::string Signature;  // result letter, then one letter per parameter
  bool Core = false;      // registered by RegisterCoreBuiltins
};

struct BuiltinRegistry {
  std::unordered_map<std::string, std::vector<BuiltinOverload>> Names;
  std::vector<std::string> Order;  // names by first registration
  int32_t OverloadCount = 0;
  // (name, signature) of every registration, in registration order.
  std::vector<std::pair<std::string, std::string>> Sequence;
  // Whom the second batch asks (see RegisterHostBuiltins), null for nobody.
  ScriptHost* Host = nullptr;
  bool RegisteringCore = false;  // while RegisterCoreBuiltins runs
  bool CoreRegistered = false;
  bool HostRegistered = false;
};

BuiltinRegistry& Registry();
int32_t RegisterBuiltin(const std::string& name, ScriptEvaluator handler, const std::string& signature);
// The overloads of a name, or null.
const std::vector<BuiltinOverload>* FindBuiltin(const std::string& name);
// Whether a call of this built-in may assign a variable: the assignments, and
// every built-in outside the core (the host answers those).
bool MayAssign(const std::string& name);

// The first batch: everything but the control layer's built-ins. Registers
// only once however often it is called.
void RegisterCoreBuiltins();
// The second batch (TextWidth .. Time); the host answers them. Registers only
// once; a later call only replaces the host.
void RegisterHostBuiltins(ScriptHost* host);

}  // namespace zv
