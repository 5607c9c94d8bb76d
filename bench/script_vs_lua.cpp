// The same expressions in the script interpreter and in Lua 5.4 (loops run
// inside each language, Lua on local variables); prints the time ratio
// (script / Lua) of each pair after the runs, one "name ratio" line each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include <lua.hpp>

#include "script/engine.h"
#include "script/registry.h"

namespace {

using namespace zv;

// One scope with the variables every expression uses, and one memory for it.
struct ScriptSetup {
  ScriptRecord* scope = nullptr;
  VariableMemory* memory = nullptr;
  ScriptSetup() {
    RegisterCoreBuiltins();
    RegisterHostBuiltins(nullptr);
    scope = CompileScript(-1, "i.i, x.f, y.f, p.i, q.i, State.i, Now.i, Start.i, n.i, k.i, z.f", kRunOnCompile, -1);
    memory = CopyScriptMemory(scope);
    SetVariableFromText(scope, "x", "1.25", memory);
    SetVariableFromText(scope, "y", "3.5", memory);
    SetVariableFromText(scope, "p", "123456", memory);
    SetVariableFromText(scope, "q", "987", memory);
    SetVariableFromText(scope, "State", "2", memory);
    SetVariableFromText(scope, "Now", "1150", memory);
    SetVariableFromText(scope, "Start", "1000", memory);
  }
  ScriptRecord* Compile(const char* source, int32_t want) {
    ScriptRecord* r = CompileScript(-1, source, kShareParentMap | kShareParentMemory | want, scope);
    if (!r) std::fprintf(stderr, "compile failed: %s\n", GetLastScriptError().c_str());
    return r;
  }
};

ScriptSetup& Setup() {
  static ScriptSetup s;
  return s;
}

struct LuaSetup {
  lua_State* L = luaL_newstate();
  LuaSetup() {
    luaL_openlibs(L);
    const char* prelude =
        "x, y, p, q, State, Now, Start = 1.25, 3.5, 123456, 987, 2, 1150, 1000\n"
        "function blend(a, b, f)\n"
        "  local al = math.floor(f * 255 + 0.5)\n"
        "  local out = 0\n"
        "  for shift = 0, 16, 8 do\n"
        "    local ca, cb = (a >> shift) & 255, (b >> shift) & 255\n"
        "    out = out | (((ca * (255 - al) + cb * al) // 255) << shift)\n"
        "  end\n"
        "  return out\n"
        "end\n"
        "function count() local i = 0 while i < 100000 do i = i + 1 end return i end\n"
        "function conditions()\n"
        "  local i, n = 0, 0\n"
        "  while i < 100000 do\n"
        "    if (i > 10 and i < 90000 and i ~= 500) or i == 5 or n < -3 then n = n + 1 else n = n - 1 end\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function mixed()\n"
        "  local i, z = 0, 0.0\n"
        "  while i < 100000 do z = z + i * 0.5 - i // 3 i = i + 1 end\n"
        "  return z\n"
        "end\n"
        "function branches()\n"
        "  local i, n, k = 0, 0, 0\n"
        "  while i < 100000 do\n"
        "    k = i % 8\n"
        "    if k == 0 then n = n + 3 elseif k == 1 then n = n + 5 elseif k == 2 then n = n - 2\n"
        "    elseif k == 3 then n = n + 7 elseif k == 4 then n = n - 1 elseif k == 5 then n = n + 4\n"
        "    elseif k == 6 then n = n - 6 else n = n + 1 end\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function floats() local x, y = x, y return (x * 1.5 + y / 2.0) * (x - y) + 0.5 end\n"
        "function text() return 'Punkte: ' .. tostring(p) .. ' / ' .. tostring(q * 0.01) end\n"
        "function drawing()\n"
        "  if State == 2 then\n"
        "    return blend(0x404040, 0xFFFFFF, math.min(math.max((Now - Start) / 300.0, 0.0), 1.0))\n"
        "  end\n"
        "  return 0xC0C0C0\n"
        "end\n";
    if (luaL_dostring(L, prelude) != LUA_OK) std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
  }
  ~LuaSetup() { lua_close(L); }
};

LuaSetup& Lua() {
  static LuaSetup s;
  return s;
}

void CallLua(benchmark::State& state, const char* fn) {
  lua_State* L = Lua().L;
  for (auto _ : state) {
    lua_getglobal(L, fn);
    lua_call(L, 0, 1);
    if (lua_isstring(L, -1) && !lua_isnumber(L, -1)) {
      size_t len;
      benchmark::DoNotOptimize(lua_tolstring(L, -1, &len));
    } else {
      benchmark::DoNotOptimize(lua_tonumber(L, -1));
    }
    lua_pop(L, 1);
  }
}

constexpr const char* kCount = "i = 0; While(i < 100000, i = i + 1)";
constexpr const char* kConditions =
    "i = 0; n = 0; While(i < 100000, If(i > 10 & i < 90000 & i != 500 | i == 5 | n < -3, n = n + 1, n = n - 1); "
    "i = i + 1)";
constexpr const char* kMixed = "i = 0; z = 0.0; While(i < 100000, z = z + i * 0.5 - i / 3; i = i + 1)";
constexpr const char* kBranches =
    "i = 0; n = 0; While(i < 100000, k = Mod(i, 8); "
    "If(k == 0, n = n + 3, If(k == 1, n = n + 5, If(k == 2, n = n - 2, If(k == 3, n = n + 7, "
    "If(k == 4, n = n - 1, If(k == 5, n = n + 4, If(k == 6, n = n - 6, n = n + 1))))))); i = i + 1)";
constexpr const char* kFloats = "(x * 1.5 + y / 2.0) * (x - y) + 0.5";
constexpr const char* kText = "'Punkte: ' + String(p) + ' / ' + String(q * 0.01)";
constexpr const char* kDrawing =
    "If(State == 2, Blend($404040, $FFFFFF, Limit(Float(Now - Start) / 300.0, 0.0, 1.0)), $C0C0C0)";

// A script whose loop runs inside the engine, evaluated once per iteration.
void RunScriptLoop(benchmark::State& state, const char* source) {
  ScriptRecord* r = Setup().Compile(source, 0);
  for (auto _ : state) EvalScriptNodeAny(r, Setup().memory);
}

void Script_CountingLoop(benchmark::State& state) { RunScriptLoop(state, kCount); }
void Lua_CountingLoop(benchmark::State& state) { CallLua(state, "count"); }

void Script_Conditions(benchmark::State& state) { RunScriptLoop(state, kConditions); }
void Lua_Conditions(benchmark::State& state) { CallLua(state, "conditions"); }

void Script_MixedArithmeticLoop(benchmark::State& state) { RunScriptLoop(state, kMixed); }
void Lua_MixedArithmeticLoop(benchmark::State& state) { CallLua(state, "mixed"); }

void Script_BranchChain(benchmark::State& state) { RunScriptLoop(state, kBranches); }
void Lua_BranchChain(benchmark::State& state) { CallLua(state, "branches"); }

void Script_FloatArithmetic(benchmark::State& state) {
  ScriptRecord* r = Setup().Compile(kFloats, kWantFloat);
  for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeFloat(r, Setup().memory));
}
void Lua_FloatArithmetic(benchmark::State& state) { CallLua(state, "floats"); }

void Script_TextBuilding(benchmark::State& state) {
  ScriptRecord* r = Setup().Compile(kText, kWantString);
  for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeText(r, Setup().memory));
}
void Lua_TextBuilding(benchmark::State& state) { CallLua(state, "text"); }

void Script_DrawingExpression(benchmark::State& state) {
  ScriptRecord* r = Setup().Compile(kDrawing, kWantInteger);
  for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeInt(r, Setup().memory));
}
void Lua_DrawingExpression(benchmark::State& state) { CallLua(state, "drawing"); }

BENCHMARK(Script_CountingLoop);
BENCHMARK(Lua_CountingLoop);
BENCHMARK(Script_Conditions);
BENCHMARK(Lua_Conditions);
BENCHMARK(Script_MixedArithmeticLoop);
BENCHMARK(Lua_MixedArithmeticLoop);
BENCHMARK(Script_BranchChain);
BENCHMARK(Lua_BranchChain);
BENCHMARK(Script_FloatArithmetic);
BENCHMARK(Lua_FloatArithmetic);
BENCHMARK(Script_TextBuilding);
BENCHMARK(Lua_TextBuilding);
BENCHMARK(Script_DrawingExpression);
BENCHMARK(Lua_DrawingExpression);

// Keeps each case's time per iteration so the ratios can be printed at the
// end: the fastest of its repetitions, the one least disturbed by other load.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
      auto [it, added] = perIteration_.try_emplace(r.run_name.function_name, r.GetAdjustedRealTime());
      if (!added && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const char* names[] = {"CountingLoop", "Conditions", "MixedArithmeticLoop", "BranchChain",
                           "FloatArithmetic", "TextBuilding", "DrawingExpression"};
    std::printf("\nratio\n");
    for (const char* n : names) {
      auto s = perIteration_.find(std::string("Script_") + n);
      auto l = perIteration_.find(std::string("Lua_") + n);
      if (s == perIteration_.end() || l == perIteration_.end() || l->second <= 0) continue;
      std::printf("%s %.3f\n", n, s->second / l->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
