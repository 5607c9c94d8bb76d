/*
 * Gives the script tests their fixture, a fake host and helpers that turn a script into text to
 * compare. The fixture registers the built-ins, puts the one shared fake host back to its defaults
 * and resets the engine before each test. Eval compiles, runs and frees a script, and host
 * built-ins called by it read and write the fields of that fake host, which the tests set and
 * inspect directly.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "script/engine.h"
#include "script/host.h"
#include "script/registry.h"

namespace zv::test {

// Messages hold 8-bit text; the tests are written in UTF-8.
inline std::string Cp(const std::string& utf8) { return plat::Utf8ToCp1252(utf8); }

class FakeScriptHost : public ScriptHost {
 public:
  float TextWidth(int32_t typefaceId, const std::string& text) override {
    lastTypeface = typefaceId;
    // The width counts bytes, not characters: 'abc' at a charWidth of 2.5 measures 7.5.
    return static_cast<float>(text.size()) * charWidth;
  }
  int32_t EditCursor() override { return cursor; }
  void SetEditCursor(int32_t c) override { cursor = c; }
  int32_t IsEdit() override { return editing ? 1 : 0; }
  void StartEdit(const std::string& variable) override {
    editing = true;
    editVariable = variable;
    cursor = 0;
  }
  void StopEdit() override { editing = false; }
  int32_t MouseX() override { return mouseX; }
  int32_t MouseY() override { return mouseY; }
  int32_t MouseWheel() override { return wheel; }
  int32_t CountItems() override { return items; }

  float charWidth = 10.0f;
  int32_t lastTypeface = -1;
  int32_t cursor = 0;
  bool editing = false;
  std::string editVariable;
  int32_t mouseX = 0, mouseY = 0, wheel = 0, items = 0;
};

inline FakeScriptHost& TestHost() {
  static FakeScriptHost host;
  return host;
}

// A fresh engine with every built-in registered.
class ScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreBuiltins();
    // Assigning to the object keeps its address, so a pointer registered earlier still points at
    // the host.
    TestHost() = FakeScriptHost();
    RegisterHostBuiltins(&TestHost());
    ResetScriptEngine();
    // An endless loop ends after this many passes: While(1, i = i + 1) leaves i at 1000000.
    SetScriptLoopLimit(1000000);
  }
  void TearDown() override { ResetScriptEngine(); }
};

// Compiles and runs a standalone script: its value as text, or "error: " and
// the compile message.
inline std::string Eval(const std::string& source, int32_t flags = 0) {
  ScriptRecord* r = CompileScript(-1, source, flags, -1);
  if (!r) return "error: " + GetLastScriptError();
  std::string out = RunScript(r, nullptr, 0, 0);
  FreeScript(r);
  return out;
}

inline std::string Error(const std::string& source) {
  ScriptRecord* r = CompileScript(-1, source, 0, -1);
  if (r) {
    FreeScript(r);
    // This marker cannot be confused with a failure whose message is empty, as "()" produces.
    return "(compiled)";
  }
  return GetLastScriptError();
}

struct EvalCase {
  const char* source;
  const char* want;
};

}  // namespace zv::test

namespace zv::test {

// Declares (and initialises) main-program globals, as the resources' variables do.
inline void Globals(const std::string& declarations) {
  ScriptRecord* r = CompileScript(-1, declarations,
                                  kFreeAfterRun | kRunOnCompile | kShareMainMap | kShareMainMemory, -1);
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_NE(r, nullptr) << GetLastScriptError();
}

}  // namespace zv::test
