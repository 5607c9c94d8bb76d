// The same expressions in the script interpreter and in Lua 5.4 (loops run
// inside each language, Lua on local variables); prints the time ratio
// (script / Lua) of each pair after the runs, one "name ratio" line each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include <lua.hpp>

#include "script/engine.h"
#include "script/registry.h"

namespace {

using namespace zv;

// One scope with the variables every expression uses, and one memory for it.
struct ScriptSetup {
  ScriptRecord* scope = nullptr;
  // A copy of the scope's memory, handed to each evaluation; values stay in it from one case to
  // the next.
  VariableMemory* memory = nullptr;
  ScriptSetup() {
    RegisterCoreBuiltins();
    RegisterHostBuiltins(nullptr);
    // The suffix gives the type: .i whole number, .f floating point, .s text. A case can use just
    // the names declared here or in the main-memory script below; the list of ListLoop lives in
    // the text variable l.
    scope = CompileScript(-1, "i.i, x.f, y.f, p.i, q.i, State.i, Now.i, Start.i, n.i, k.i, z.f, t.s, l.s",
                          kRunOnCompile, -1);
    // Main-memory variables, as the design file's resources declare them.
    CompileScript(-1, "gi.i; gn.i", kFreeAfterRun | kRunOnCompile | kShareMainMap | kShareMainMemory, -1);
    // Copied after the scope has run, so that the declared variables exist in it. The values set
    // next must equal those in the first line of the Lua prelude, or the pairs compute different
    // results.
    memory = CopyScriptMemory(scope);
    SetVariableFromText(scope, "x", "1.25", memory);
    SetVariableFromText(scope, "y", "3.5", memory);
    SetVariableFromText(scope, "p", "123456", memory);
    SetVariableFromText(scope, "q", "987", memory);
    SetVariableFromText(scope, "State", "2", memory);
    SetVariableFromText(scope, "Now", "1150", memory);
    SetVariableFromText(scope, "Start", "1000", memory);
  }
  // The two share flags make the source resolve its names in the scope's variables instead of new
  // ones of its own. `want` adds the result type, or 0 for none. Returns null after printing the
  // engine's message when the source does not compile.
  ScriptRecord* Compile(const char* source, int32_t want) {
    ScriptRecord* r = CompileScript(-1, source, kShareParentMap | kShareParentMemory | want, scope);
    if (!r) std::fprintf(stderr, "compile failed: %s\n", GetLastScriptError().c_str());
    return r;
  }
};

// Built on first use, so registering the cases before main does not start the engine.
ScriptSetup& Setup() {
  static ScriptSetup s;
  return s;
}

struct LuaSetup {
  lua_State* L = luaL_newstate();
  LuaSetup() {
    luaL_openlibs(L);
    // Each parameterless function mirrors one script below and must be changed together with it.
    // Running the chunk once defines the functions and globals that later calls look up by name.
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
        "function textchain()\n"
        "  local i, n, t = 0, 0, ''\n"
        "  while i < 100000 do\n"
        "    local k = i % 4\n"
        "    if k == 0 then t = 'alpha' elseif k == 1 then t = 'be' elseif k == 2 then t = 'gamma ray'\n"
        "    else t = 'd' end\n"
        "    n = n + #t\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function listloop()\n"
        "  local l, i, n = {'alpha', 'beta', 'gamma', 'delta'}, 0, 0\n"
        "  while i < 100000 do\n"
        "    n = n + #l + #l[i % 4 + 1] + #string.sub(l[2], 2, 3)\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function globalloop()\n"
        "  local i, n = 0, 0\n"
        "  while i < 100000 do\n"
        "    n = n + (i * 3) % 7 - 2\n"
        "    if n > 1000 then n = n - 1000 end\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function nestedmod()\n"
        "  local i, n = 0, 0\n"
        "  while i < 300 do\n"
        "    local k = 0\n"
        "    while k < 300 do n = n + (i * k) % 7 k = k + 1 end\n"
        "    i = i + 1\n"
        "  end\n"
        "  return n\n"
        "end\n"
        "function growingtext()\n"
        "  local t, i = '', 0\n"
        "  while i < 1000 do t = t .. tostring(i) i = i + 1 end\n"
        "  return #t\n"
        "end\n"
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

// Calls a prelude function that takes nothing and leaves one result. lua_call is unprotected, so
// the function must exist and must not raise an error.
void CallLua(benchmark::State& state, const char* fn) {
  lua_State* L = Lua().L;
  for (auto _ : state) {
    lua_getglobal(L, fn);
    lua_call(L, 0, 1);
    // lua_isstring also accepts numbers, hence the second test: just real texts such as that of
    // text() take this branch.
    if (lua_isstring(L, -1) && !lua_isnumber(L, -1)) {
      size_t len;
      benchmark::DoNotOptimize(lua_tolstring(L, -1, &len));
    } else {
      benchmark::DoNotOptimize(lua_tonumber(L, -1));
    }
    // Without the pop the Lua stack would grow by one value per iteration.
    lua_pop(L, 1);
  }
}

// The scripts with loops reset their counters first, because the variables keep their values
// between evaluations; otherwise the second evaluation would find i at 100000 and do nothing.
constexpr const char* kCount = "i = 0; While(i < 100000, i = i + 1)";
// & binds tighter than |, which the Lua twin spells out with parentheses. The last condition does
// take effect: n falls to -4 at i = 3, so i = 4 raises it to -3.
constexpr const char* kConditions =
    "i = 0; n = 0; While(i < 100000, If(i > 10 & i < 90000 & i != 500 | i == 5 | n < -3, n = n + 1, n = n - 1); "
    "i = i + 1)";
// i / 3 divides whole numbers, so Lua needs // here: i = 7 adds 3.5 and takes off 2.
constexpr const char* kMixed = "i = 0; z = 0.0; While(i < 100000, z = z + i * 0.5 - i / 3; i = i + 1)";
// Remainder 0 is settled by the first test, 6 and 7 need all seven. Eight passes add 3 + 5 - 2 + 7
// - 1 + 4 - 6 + 1 = 11, so n ends at 12500 * 11 = 137500.
constexpr const char* kBranches =
    "i = 0; n = 0; While(i < 100000, k = Mod(i, 8); "
    "If(k == 0, n = n + 3, If(k == 1, n = n + 5, If(k == 2, n = n - 2, If(k == 3, n = n + 7, "
    "If(k == 4, n = n - 1, If(k == 5, n = n + 4, If(k == 6, n = n - 6, n = n + 1))))))); i = i + 1)";
// With x = 1.25 and y = 3.5 this is 3.625 * -2.25 + 0.5 = -7.65625.
constexpr const char* kFloats = "(x * 1.5 + y / 2.0) * (x - y) + 0.5";
constexpr const char* kText = "'Punkte: ' + String(p) + ' / ' + String(q * 0.01)";
// (1150 - 1000) / 300 gives a blend factor of 0.5. In the Lua twin that is a weight of 128 of 255,
// so each channel becomes (64 * 127 + 255 * 128) // 255 = 159, or 0x9F9F9F.
constexpr const char* kDrawing =
    "If(State == 2, Blend($404040, $FFFFFF, Limit(Float(Now - Start) / 300.0, 0.0, 1.0)), $C0C0C0)";

// The five cases below were written where the engine was slower than Lua:
// texts (constants, Length, lists) and main-memory variables.
constexpr const char* kTextChain =
    "i = 0; n = 0; While(i < 100000, k = Mod(i, 4); "
    "If(k == 0, t = 'alpha', If(k == 1, t = 'be', If(k == 2, t = 'gamma ray', t = 'd'))); "
    "n = n + Length(t); i = i + 1)";
// Take counts from 1, hence the + 1 after Mod. Part takes a start and a length, so 2, 2 matches
// Lua's string.sub from 2 to 3. Four passes add 4 * (4 + 2) + 5 + 4 + 5 + 5 = 43.
constexpr const char* kListLoop =
    "l = List('alpha', 'beta', 'gamma', 'delta'); i = 0; n = 0; "
    "While(i < 100000, n = n + Count(l) + Length(Take(l, Mod(i, 4) + 1)) + Length(Part(Take(l, 2), 2, 2)); "
    "i = i + 1)";
// gi and gn are the main-memory variables, while the Lua twin uses locals. A pass adds between -2
// and 4, and the subtraction keeps gn from passing 1000.
constexpr const char* kGlobalLoop =
    "gi = 0; gn = 0; While(gi < 100000, gn = gn + Mod(gi * 3, 7) - 2; If(gn > 1000, gn = gn - 1000, 0); "
    "gi = gi + 1)";
// k starts again at 0 in each outer pass, which makes 300 * 300 = 90000 inner passes.
constexpr const char* kNestedMod =
    "i = 0; n = 0; While(i < 300, k = 0; While(k < 300, n = n + Mod(i * k, 7); k = k + 1); i = i + 1)";
// The text grows to 10 + 180 + 2700 = 2890 characters, from the numbers of one, two and three
// digits.
constexpr const char* kGrowingText = "t = ''; i = 0; While(i < 1000, t = t + String(i); i = i + 1)";

// One case: the script, the expression that gives its value afterwards (the
// script itself when none), and the Lua function that computes the same.
struct Case {
  const char* name;
  const char* script;
  // Serves twice: as the compile flag for the result type and, in Script, to choose the evaluation
  // function that is timed. Cases with 0 run for their variables and need a `value` expression.
  int32_t want;
  const char* value;
  const char* lua;
};
// The names tie the two halves of a pair together in the ratios, so they must be unique.
const Case kCases[] = {
    {"CountingLoop", kCount, 0, "i", "count"},
    {"Conditions", kConditions, 0, "n", "conditions"},
    {"MixedArithmeticLoop", kMixed, 0, "z", "mixed"},
    {"BranchChain", kBranches, 0, "n", "branches"},
    {"FloatArithmetic", kFloats, kWantFloat, nullptr, "floats"},
    {"TextBuilding", kText, kWantString, nullptr, "text"},
    {"DrawingExpression", kDrawing, kWantInteger, nullptr, "drawing"},
    {"TextIfChain", kTextChain, 0, "n", "textchain"},
    {"ListLoop", kListLoop, 0, "n", "listloop"},
    {"GlobalLoop", kGlobalLoop, 0, "gn", "globalloop"},
    {"NestedMod", kNestedMod, 0, "n", "nestedmod"},
    {"GrowingText", kGrowingText, 0, "Length(t)", "growingtext"},
};

std::string LuaValue(const char* fn) {
  lua_State* L = Lua().L;
  lua_getglobal(L, fn);
  lua_call(L, 0, 1);
  // Copied before the pop, after which Lua may free the text. The function must return a number or
  // a text; for anything else lua_tostring gives null.
  std::string out = lua_tostring(L, -1);
  lua_pop(L, 1);
  return out;
}

// Word by word; numbers may differ in the last places, where the script
// computes in single precision and Lua in double.
bool SameValue(const std::string& a, const std::string& b) {
  std::istringstream sa(a), sb(b);
  std::string wa, wb;
  while (true) {
    // Both sides are read before comparing, so a text with extra words at its end counts as
    // different.
    const bool moreA = static_cast<bool>(sa >> wa), moreB = static_cast<bool>(sb >> wb);
    if (moreA != moreB) return false;
    if (!moreA) return true;
    if (wa == wb) continue;
    char* endA;
    char* endB;
    const double x = std::strtod(wa.c_str(), &endA), y = std::strtod(wb.c_str(), &endB);
    // A character left at either end pointer means the word is not wholly a number, so differing
    // words fail. The tolerance is relative: 137500 and 137510 pass, as 10 is below 13.751. Two
    // zeros pass too, since nothing is divided.
    if (*endA || *endB || std::fabs(x - y) > 1e-4 * std::max(std::fabs(x), std::fabs(y))) return false;
  }
}

// Compiles, checks the result against Lua once and then times evaluation alone; compiling stays
// outside the loop.
void Script(benchmark::State& state, const Case& c) {
  ScriptRecord* r = Setup().Compile(c.script, c.want);
  if (!r) {
    state.SkipWithError("does not compile");
    return;
  }
  // This untimed run also leaves its variables in the shared memory, where the `value` expression
  // reads them next.
  std::string value = RunScript(r, Setup().memory, 0, 0);
  if (c.value) {
    ScriptRecord* v = Setup().Compile(c.value, kWantString);
    value = RunScript(v, Setup().memory, 0, 0);
    FreeScript(v);
  }
  const std::string lua = LuaValue(c.lua);
  // Stops before any timing, so a pair that computes different things gives no misleading ratio.
  if (!SameValue(value, lua)) {
    state.SkipWithError(("script gives " + value + ", Lua " + lua).c_str());
    return;
  }
  VariableMemory* memory = Setup().memory;
  // The typed functions return the result in its own type, so a number is not turned into text
  // within the timed loop.
  switch (c.want) {
    case kWantFloat:
      for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeFloat(r, memory));
      break;
    case kWantString:
      for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeText(r, memory));
      break;
    case kWantInteger:
      for (auto _ : state) benchmark::DoNotOptimize(EvalScriptNodeInt(r, memory));
      break;
    default:
      for (auto _ : state) EvalScriptNodeAny(r, memory);
  }
}

// Runs while globals are initialised, before main starts the benchmarks. PrintRatios looks the
// times up under these same two prefixes.
const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("Script_") + c.name).c_str(), Script, c);
    benchmark::RegisterBenchmark((std::string("Lua_") + c.name).c_str(), CallLua, c.lua);
  }
  return true;
}();

// Keeps each case's time per iteration so the ratios can be printed at the
// end: the fastest of its repetitions, the one least disturbed by other load.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Leaves out aggregates such as mean and median, which repetitions add, and runs without a
      // single iteration.
      if (r.run_type != Run::RT_Iteration || r.iterations <= 0) continue;
      // The first repetition inserts its time, later ones replace it only when faster: 5.2, 4.9,
      // 5.0 keeps 4.9.
      auto [it, added] = perIteration_.try_emplace(r.run_name.function_name, r.GetAdjustedRealTime());
      if (!added && r.GetAdjustedRealTime() < it->second) it->second = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nratio\n");
    for (const Case& c : kCases) {
      const std::string n = c.name;
      auto s = perIteration_.find(std::string("Script_") + n);
      auto l = perIteration_.find(std::string("Lua_") + n);
      // A filter on the command line may have run just one half of a pair; such a case is left
      // out, and so is one that would divide by zero.
      if (s == perIteration_.end() || l == perIteration_.end() || l->second <= 0) continue;
      // Both halves use the same default time unit, so it cancels out. Above 1 the script is
      // slower: 3.0 against 1.5 prints 2.000.
      std::printf("%s %.3f\n", n.c_str(), s->second / l->second);
    }
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  // Removes the library's own flags from argv, so whatever remains is unknown and ends the program
  // with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Has to follow the runs, since the reporter collects the times while they are reported.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
