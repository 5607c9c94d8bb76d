// Compiling, scopes, memories, binding, the host accessors and the guards.
#include <bit>

#include "script_test_util.h"

namespace zv {
namespace {

using test::Cp;
using test::Eval;
using test::Globals;

// Drives the engine through the calls a host program uses and then looks into its records, maps
// and memories. A typical test compiles a scope that declares variables, compiles further scripts
// that share, copy or link that scope's map and memory as the flags say, and runs them against the
// scope's memory or a copy made with `CopyScriptMemory`. The map turns names into slot indices and
// the memory holds the values, so one compiled script can serve many memories with the same
// layout. A failed compile returns null and leaves its message in `GetLastScriptError`.
class Engine_ : public test::ScriptTest {};

int32_t IntAt(const VariableMemory* m, int i) { return static_cast<int32_t>(m->Slots[static_cast<size_t>(i)].Value); }
// A slot keeps a float as its bit pattern, so the bits have to be reinterpreted; converting the
// number would give a different value.
float FloatAt(const VariableMemory* m, int i) { return std::bit_cast<float>(m->Slots[static_cast<size_t>(i)].Value); }
const std::string& TextAt(const VariableMemory* m, int i) { return m->Slots[static_cast<size_t>(i)].Text; }

// A number names one script at a time. Compiling under 5 again replaces the old record, which is
// why the table still holds one script and the pointer in `first` must not be used after that.
TEST_F(Engine_, NumberedScripts) {
  ScriptRecord* first = CompileScript(5, "1", 0, -1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Number, 5);
  EXPECT_EQ(GetScriptRecord(5), first);
  EXPECT_EQ(RunScript(5, nullptr, 0, 0), "1");
  ScriptRecord* second = CompileScript(5, "2", 0, -1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetScriptRecord(5), second);
  EXPECT_EQ(Engine().Scripts.size(), 1u);
  EXPECT_EQ(RunScript(5, nullptr, 0, 0), "2");
  // A failed compile leaves the number empty.
  EXPECT_EQ(CompileScript(5, "1 +", 0, -1), nullptr);
  EXPECT_EQ(GetScriptRecord(5), nullptr);
  EXPECT_EQ(RunScript(5, nullptr, 0, 0), "");
  EXPECT_TRUE(Engine().Scripts.empty());

  // Out of range: nothing happens, the last message stays.
  EXPECT_EQ(CompileScript(-1, "y", 0, -1), nullptr);
  // The failed compile of the undeclared y provides a message, so that the two rejected numbers
  // below can be shown to leave it alone. A compile that succeeds clears it.
  const std::string message = GetLastScriptError();
  EXPECT_EQ(CompileScript(0x12345, "1", 0, -1), nullptr);
  EXPECT_EQ(CompileScript(-2, "1", 0, -1), nullptr);
  EXPECT_EQ(GetLastScriptError(), message);
  EXPECT_NE(CompileScript(-1, "1", 0, -1), nullptr);
  EXPECT_EQ(GetLastScriptError(), "");
}

// Passing -1 asks the engine to choose the number. Those start at 0x10000, above the small numbers
// a caller picks, so the two kinds do not collide.
TEST_F(Engine_, HandlesAreChecked) {
  ScriptRecord* r = CompileScript(-1, "'v'", 0, -1);
  ASSERT_NE(r, nullptr);
  EXPECT_GE(r->Number, 0x10000);
  EXPECT_EQ(GetScriptRecord(r->Number), r);
  EXPECT_EQ(RunScript(r->Number, nullptr, 0, 0), "v");
  // Copied first, because the record that holds the number is gone after `FreeScript`.
  const int32_t handle = r->Number;
  FreeScript(r);
  EXPECT_EQ(GetScriptRecord(handle), nullptr);
  EXPECT_EQ(RunScript(handle, nullptr, 0, 0), "");
  // 70000 lies above 0x10000, so it looks like a number the engine could have given out, yet no
  // script has it.
  EXPECT_EQ(GetScriptRecord(70000), nullptr);
  EXPECT_EQ(GetScriptRecord(9), nullptr);  // beyond the table
  EXPECT_EQ(RunScript(-1, nullptr, 0, 0), "");
  FreeScript(handle);  // already gone: nothing happens
  FreeScript(12);
}

TEST_F(Engine_, FreeAfterRunLeavesGlobalsAndNoScript) {
  ScriptRecord* r = CompileScript(-1, "a.i = 3", kFreeAfterRun | kRunOnCompile | kShareMainMap | kShareMainMemory, -1);
  // With these flags the script has run and been freed before the call returns. The pointer tells
  // success from failure and nothing more; it must not be dereferenced.
  EXPECT_NE(r, nullptr);
  EXPECT_EQ(RunScript(r, nullptr, 0, 0), "");  // names no script
  EXPECT_TRUE(Engine().Scripts.empty());
  // The variable outlives its script because it was declared in the shared main map and stored in
  // the main memory, where later scripts find it.
  ASSERT_EQ(Engine().MainMap->Entries.count("a"), 1u);
  EXPECT_EQ(Engine().MainMap->Entries["a"].Index, 0);
  EXPECT_EQ(IntAt(Engine().MainMemory.get(), 0), 3);
  EXPECT_EQ(Eval("a * 2"), "6");
}

// The error comes at the last declaration, A.f, after B, C and D have entered the shared map.
TEST_F(Engine_, DeclarationsBeforeAnErrorStayInASharedMap) {
  ScriptRecord* scope = CompileScript(-1, "A.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(CompileScript(-1, "B.f, C.s, D.i; A.f", kShareParentMap | kShareParentMemory | kRunOnCompile, scope),
            nullptr);
  EXPECT_EQ(GetLastScriptError(),
            "Semantischer Fehler: Die Variable \"A\" wurde bereits mit einem anderen Typen (Integer) definiert.");
  EXPECT_EQ(scope->OwnMap->Count(), 4);
  // The memory has to grow along with the map even though the compile fails. Otherwise a later
  // script could look up D and get index 3 in a memory of one slot.
  EXPECT_EQ(scope->Memory->Size(), 4);
  EXPECT_EQ(scope->Memory->Slots[3].Type, kTypeInteger);
}

// A control type with X, Y, Text; two controls with their own memories.
TEST_F(Engine_, ControlTypeScopeAndBinding) {
  // Indices follow the order of declaration: X is 0, Y is 1 and Text is 2. The parameter lists
  // below rely on this order.
  ScriptRecord* scope = CompileScript(-1, "X.i, Y.i, Text.s", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->Memory->Size(), 3);
  // Extends the scope in place, giving Disable index 3 and Time index 4. The script itself is not
  // needed afterwards and frees itself.
  ASSERT_NE(CompileScript(-1, "Disable.i, Time.i",
                          kFreeAfterRun | kRunOnCompile | kShareParentMemory | kShareParentMap, scope),
            nullptr);
  EXPECT_EQ(GetVariableIndex(scope, "Time", nullptr), 4);
  // An unknown name also gives 0, which is the index of the first variable, so the result alone
  // does not show whether a name exists.
  EXPECT_EQ(GetVariableIndex(scope, "Nope", nullptr), 0);
  // Compiled once and evaluated below with each control's memory. That works because both memories
  // are copies of the scope's and keep its slot order.
  ScriptRecord* attribute = CompileScript(-1, "X + 10", kShareParentMap | kShareParentMemory | kWantInteger, scope);
  ASSERT_NE(attribute, nullptr);

  auto makeControl = [&](const char* params) {
    VariableMemory* mem = CopyScriptMemory(scope);
    ScriptRecord* list = CompileScript(-1, params, kShareParentMap | kShareParentMemory, scope);
    EXPECT_NE(list, nullptr) << GetLastScriptError();
    // The 1 makes the run bind instead of evaluate to a text: the values of the list go into
    // consecutive slots of `mem`, starting at the index in the last argument. The list can be
    // freed afterwards, as the values now lie in the memory.
    EXPECT_EQ(RunScript(list, mem, 1, 0), "");
    FreeScript(list);
    return mem;
  };
  VariableMemory* spin = makeControl("100, 200, 'Spin'");
  VariableMemory* quit = makeControl("5, 6, 'Quit'");
  EXPECT_EQ(EvalScriptNodeInt(attribute, spin), 110);
  EXPECT_EQ(EvalScriptNodeInt(attribute, quit), 15);
  EXPECT_EQ(TextAt(spin, 2), "Spin");
  EXPECT_EQ(TextAt(quit, 2), "Quit");
  EXPECT_EQ(IntAt(scope->Memory.get(), 0), 0);  // the type's own memory is untouched

  // The host writes one control's variable only.
  EXPECT_EQ(SetVariableFromText(scope, "Text", "Take", spin), 1);
  EXPECT_EQ(TextAt(spin, 2), "Take");
  EXPECT_EQ(TextAt(quit, 2), "Quit");
  EXPECT_EQ(SetVariableFromText(scope, "Y", "$10", quit), 1);
  EXPECT_EQ(IntAt(quit, 1), 16);
  // Text that is no number still counts as a successful write and stores 0. The return value says
  // whether the variable was found, not whether the text made sense.
  EXPECT_EQ(SetVariableFromText(scope, "Y", "abc", quit), 1);
  EXPECT_EQ(IntAt(quit, 1), 0);
  EXPECT_EQ(SetVariableFromText(scope, "X", " 2", quit), 1);
  EXPECT_EQ(IntAt(quit, 0), 2);
  // Writing to an unknown name returns 0 and does not declare it, so the map keeps its five
  // entries.
  EXPECT_EQ(SetVariableFromText(scope, "State", "2", quit), 0);
  EXPECT_EQ(scope->OwnMap->Count(), 5);

  const size_t owned = Engine().OwnedMemories.size();
  FreeScriptMemory(spin);
  EXPECT_EQ(Engine().OwnedMemories.size(), owned - 1);
}

// A value must have exactly the type of its slot; even an integer for a float slot is refused. The
// message counts parameters from 1.
TEST_F(Engine_, BindingStopsAtTheFirstMismatch) {
  ScriptRecord* scope = CompileScript(-1, "A.i, B.f, C.s", kRunOnCompile, -1);
  ScriptRecord* ints = CompileScript(-1, "P.i, Q.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  ASSERT_NE(ints, nullptr);
  struct Case {
    ScriptRecord* scope;
    const char* params;
    // Slot at which the binding starts. With 2, the single value 'x' goes straight to C, the text
    // variable.
    int32_t first;
    const char* error;  // null: the binding succeeds
  } cases[] = {
      {scope, "10, 2.5, 'x'", 0, nullptr},
      {ints, "10, 'x'", 0, "Der 2. Parameter wurde mit einem anderen Typen (Integer) definiert!"},
      {scope, "1.5", 0, "Der 1. Parameter wurde mit einem anderen Typen (Integer) definiert!"},
      {scope, "1, 2", 0, "Der 2. Parameter wurde mit einem anderen Typen (Float) definiert!"},
      {scope, "1, 2.0, 3", 0, "Der 3. Parameter wurde mit einem anderen Typen (String) definiert!"},
      {scope, "'x'", 2, nullptr},
  };
  for (const auto& c : cases) {
    Engine().LastError = "unchanged";
    VariableMemory* mem = CopyScriptMemory(c.scope);
    ScriptRecord* list = CompileScript(-1, c.params, kShareParentMap | kShareParentMemory, c.scope);
    ASSERT_NE(list, nullptr) << c.params;
    // Set again after compiling, because a successful compile clears the message. Without this the
    // cases that expect "unchanged" would find an empty text.
    Engine().LastError = "unchanged";
    EXPECT_EQ(RunScript(list, mem, 1, c.first), "");
    EXPECT_EQ(GetLastScriptError(), c.error ? c.error : "unchanged") << c.params;
    FreeScript(list);
    if (!c.error && c.first == 0) {
      EXPECT_EQ(IntAt(mem, 0), 10);
      EXPECT_EQ(FloatAt(mem, 1), 2.5f);
      EXPECT_EQ(TextAt(mem, 2), "x");
    }
    if (c.scope == ints) {
      // Nothing is rolled back on a mismatch: values ahead of the faulty one stay in the memory.
      EXPECT_EQ(IntAt(mem, 0), 10);  // bound before the mismatch
    }
    if (c.first == 2) {
      EXPECT_EQ(TextAt(mem, 2), "x");
    }
  }
}

// Binding looks at the outermost node of the list. If that is a call, its arguments are bound and
// not its result, so 1+2 stores 1 and 2 in A and B instead of 3 in A. A call without arguments
// binds nothing, and a lone constant goes into the first slot.
TEST_F(Engine_, BindingOneValueOrOneCall) {
  ScriptRecord* scope = CompileScript(-1, "A.i, B.i, C.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  struct Case { const char* params; int32_t a, b, c; } cases[] = {
      {"7", 7, 0, 0}, {"1+2", 1, 2, 0}, {"4, 5, 6, 7", 4, 5, 6}, {"Max(8, 9)", 8, 9, 0}, {"Time()", 0, 0, 0},
  };
  for (const auto& c : cases) {
    VariableMemory* mem = CopyScriptMemory(scope);
    ScriptRecord* list = CompileScript(-1, c.params, kShareParentMap | kShareParentMemory, scope);
    ASSERT_NE(list, nullptr);
    RunScript(list, mem, 1, 0);
    EXPECT_EQ(IntAt(mem, 0), c.a) << c.params;
    EXPECT_EQ(IntAt(mem, 1), c.b) << c.params;
    EXPECT_EQ(IntAt(mem, 2), c.c) << c.params;
    EXPECT_EQ(mem->Size(), 3);  // values beyond the memory are dropped
  }
}

TEST_F(Engine_, RunResultsAsText) {
  test::EvalCase cases[] = {{"1/2", "0"}, {"1.5*2", "3"}, {"'a'+'b'", "ab"}, {"-7", "-7"}};
  for (const auto& c : cases) EXPECT_EQ(Eval(c.source), c.want) << c.source;
  ScriptRecord* r = CompileScript(-1, "2.5", 0, -1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(RunScript(r, nullptr, 0, 0), "2.5");
  // The engine also keeps the text of the latest run, beside returning it.
  EXPECT_EQ(Engine().ResultText, "2.5");
  // Entry points never read a result through the wrong type.
  EXPECT_EQ(EvalScriptNodeInt(r, nullptr), 2);
  EXPECT_EQ(EvalScriptNodeText(r, nullptr), "2.5");
  ScriptRecord* t = CompileScript(-1, "'12'", 0, -1);
  EXPECT_EQ(EvalScriptNodeFloat(t, nullptr), 12.0f);
  EXPECT_EQ(EvalScriptNodeInt(CompiledAndFreed(), nullptr), 0);
  EXPECT_EQ(EvalScriptNodeText(nullptr, nullptr), "");
}

// If several types are asked for, integer comes before text: 3.5 with both flags gives 4, where
// text alone would keep 3.5.
TEST_F(Engine_, WantedTypes) {
  struct Case { const char* source; int32_t flags; const char* want; } cases[] = {
      {"2.5", kWantInteger, "2"}, {"'7x'", kWantInteger, "7"}, {"3", kWantFloat, "3"},
      {"'1e2'", kWantFloat, "100"}, {"1 + 2.5", kWantString, "3.5"}, {"4", kWantString, "4"},
      {"3.5", kWantInteger | kWantString, "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.source, c.flags), c.want) << c.source;
  ScriptRecord* r = CompileScript(-1, "2.5", kWantInteger, -1);
  // The conversion is part of the compiled code, so the root already has the wanted type before
  // the script is run.
  EXPECT_EQ(r->Code->Root()->Type, kTypeInteger);
}

TEST_F(Engine_, ScopesAndHiding) {
  Globals("a.i = 1; g.i = 5");
  // Without a share flag the declaration goes into the scope's own map, so this a hides the global
  // one and leaves its value at 1.
  ScriptRecord* scope = CompileScript(-1, "a.i = 2", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  ScriptRecord* local = CompileScript(-1, "a", kShareParentMap | kShareParentMemory, scope);
  ScriptRecord* global = CompileScript(-1, "a", 0, -1);
  ASSERT_NE(local, nullptr);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(RunScript(local, nullptr, 0, 0), "2");
  EXPECT_EQ(RunScript(global, nullptr, 0, 0), "1");
  // A global assigned from a local script lands in the main memory.
  ScriptRecord* set = CompileScript(-1, "g = a * 10", kShareParentMap | kShareParentMemory, scope);
  // Both names are resolved separately: a is found in the scope as 2, g in the main map, so the
  // global g becomes 20.
  ASSERT_NE(set, nullptr);
  RunScript(set, nullptr, 0, 0);
  EXPECT_EQ(Eval("g"), "20");
  // Copies of the main map and memory.
  ScriptRecord* copy = CompileScript(-1, "a = 9", kCopyMainMap | kCopyMainMemory, -1);
  ASSERT_NE(copy, nullptr);
  RunScript(copy, nullptr, 0, 0);
  EXPECT_EQ(Eval("a"), "1");
  EXPECT_EQ(IntAt(copy->Memory.get(), 0), 9);
}

TEST_F(Engine_, FreeingRespectsSharedMapsAndMemories) {
  ScriptRecord* scope = CompileScript(-1, "A.i = 4", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  // Baselines for the checks below. A sharing script must not change these counts, neither when
  // compiled nor when freed, and a copying one raises each by one until it is freed.
  const size_t maps = Engine().OwnedMaps.size(), memories = Engine().OwnedMemories.size();
  ScriptRecord* shared = CompileScript(-1, "A + 1", kShareParentMap | kShareParentMemory, scope);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(Engine().OwnedMaps.size(), maps);
  EXPECT_EQ(Engine().OwnedMemories.size(), memories);
  FreeScript(shared);
  EXPECT_EQ(Engine().OwnedMaps.size(), maps);
  EXPECT_EQ(Engine().OwnedMemories.size(), memories);
  EXPECT_EQ(scope->OwnMap->Count(), 1);

  ScriptRecord* copied = CompileScript(-1, "A = 8", kCopyParentMap | kCopyParentMemory, scope);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(Engine().OwnedMaps.size(), maps + 1);
  EXPECT_EQ(Engine().OwnedMemories.size(), memories + 1);
  RunScript(copied, nullptr, 0, 0);
  EXPECT_EQ(IntAt(copied->Memory.get(), 0), 8);
  EXPECT_EQ(IntAt(scope->Memory.get(), 0), 4);
  FreeScript(copied);
  EXPECT_EQ(Engine().OwnedMaps.size(), maps);
  EXPECT_EQ(Engine().OwnedMemories.size(), memories);

  // A child that shares its parent's memory keeps it usable after the parent is gone.
  ScriptRecord* child = CompileScript(-1, "A + 1", kShareParentMap | kShareParentMemory, scope);
  // The scope goes first, while the child still needs A = 4 from the shared memory; 4 + 1 gives
  // the 5 expected.
  FreeScript(scope);
  EXPECT_EQ(RunScript(child, nullptr, 0, 0), "5");
}

TEST_F(Engine_, LinkSlotsReachTheParentMemory) {
  ScriptRecord* outer = CompileScript(-1, "v.i, u.s", kRunOnCompile, -1);
  ASSERT_NE(outer, nullptr);
  // Linking gives the item's map one slot for each variable of the outer scope, here v at 0 and u
  // at 1, ahead of its own w.
  ScriptRecord* item = CompileScript(-1, "w.i", kRunOnCompile | kLinkParentMap, outer);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(GetVariableIndex(item, "w", nullptr), 2);  // after the two link slots
  ScriptRecord* sum = CompileScript(-1, "v + w", kShareParentMap | kShareParentMemory | kWantInteger, item);
  ScriptRecord* assign = CompileScript(-1, "v = 9; u = u + '!'", kShareParentMap | kShareParentMemory, item);
  ASSERT_NE(sum, nullptr);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(assign->Code->Root()->Arg(1)->Kind, kNodeCall);

  VariableMemory* outerMem = CopyScriptMemory(outer);
  VariableMemory* itemMem = CopyScriptMemory(item);
  // Arguments are the memory and slot holding the link, then the memory and slot it leads to. Each
  // copied item memory needs this before v and u can reach an outer memory.
  SetLinkSlot(itemMem, 0, outerMem, 0);
  SetLinkSlot(itemMem, 1, outerMem, 1);
  SetVariableFromText(outer, "v", "7", outerMem);
  SetVariableFromText(item, "w", "3", itemMem);
  EXPECT_EQ(EvalScriptNodeInt(sum, itemMem), 10);
  // Writes pass through the link as well: v and u change in `outerMem`, not in the item's own
  // slots.
  EvalScriptNodeAny(assign, itemMem);
  EXPECT_EQ(IntAt(outerMem, 0), 9);
  EXPECT_EQ(TextAt(outerMem, 1), "!");

  // The link survives the parent memory growing.
  SetFloatVariable(outer, "z", 1.0f, outerMem);
  // Growing step by step may move the slots to another place, so a link that kept a slot's address
  // would break here. The sum is now 9 + 3 = 12, as v was set to 9 above.
  for (int i = 0; i < 100; ++i) outerMem->Reserve(outerMem->Size() + 1);
  EXPECT_EQ(EvalScriptNodeInt(sum, itemMem), 12);

  // A freed memory reads as empty and takes no writes.
  FreeScriptMemory(outerMem);
  // With its memory gone v counts as 0, which leaves w = 3. In the fresh copy below w is 0 too, so
  // the sum is 0.
  EXPECT_EQ(EvalScriptNodeInt(sum, itemMem), 3);
  EvalScriptNodeAny(assign, itemMem);
  // An unset link reads as empty too.
  VariableMemory* fresh = CopyScriptMemory(item);
  EXPECT_EQ(EvalScriptNodeInt(sum, fresh), 0);
}

TEST_F(Engine_, FloatGlobals) {
  // Creates the variable in the main map if the name is new; the second call finds the same entry
  // and overwrites it. `SetVariableFromText` differs here, returning 0 for an unknown name.
  EXPECT_EQ(SetFloatVariable(-1, "Pi", 3.1415927f, nullptr), 1);
  EXPECT_EQ(Engine().MainMap->Entries["Pi"].Index, 0);
  EXPECT_EQ(Eval("Pi * 2"), "6.283185482");
  EXPECT_EQ(SetFloatVariable(-1, "Pi", 3.0f, nullptr), 1);
  EXPECT_EQ(Eval("Pi"), "3");
  EXPECT_EQ(Engine().MainMap->Count(), 1);
  Globals("n.i; t.s");
  // An existing variable keeps its type. The call returns 0 and leaves a message instead of
  // converting, even for an integer.
  EXPECT_EQ(SetFloatVariable(-1, "n", 1.0f, nullptr), 0);
  EXPECT_EQ(GetLastScriptError(), "Die Variable \"n\" wurde bereits mit einem anderen Typen (Integer) definiert.");
  EXPECT_EQ(SetFloatVariable(-1, "t", 1.0f, nullptr), 0);
  EXPECT_EQ(GetLastScriptError(), "Die Variable \"t\" wurde bereits mit einem anderen Typen (String) definiert.");
  EXPECT_EQ(SetVariableFromText(-1, "t", "abc", nullptr), 1);
  EXPECT_EQ(Eval("t"), "abc");
  EXPECT_EQ(SetVariableFromText(-1, "missing", "1", nullptr), 0);
  EXPECT_EQ(FindVariableSlot(-1, "missing", nullptr), nullptr);
}

TEST_F(Engine_, EndlessLoopsAreStopped) {
  SetScriptLoopLimit(1000);
  Globals("i.i; j.i");
  ScriptRecord* endless = CompileScript(-1, "While(1, i = i + 1)", 0, -1);
  ASSERT_NE(endless, nullptr);
  EXPECT_EQ(RunScript(endless, nullptr, 0, 0), "0");
  EXPECT_EQ(GetLastScriptError(), Cp("Laufzeitfehler: Die Schleife wurde nach 1000 Durchläufen abgebrochen."));
  EXPECT_TRUE(Engine().LoopAborted);
  // One pass costs one unit of the budget, so the body ran 1000 times. The assignments made before
  // the stop remain.
  EXPECT_EQ(Eval("i"), "1000");
  // Nested loops share the budget of one evaluation.
  EXPECT_EQ(Eval("i = 0; While(1, j = 0; While(1, j = j + 1); i = i + 1)"), "0");
  EXPECT_EQ(Eval("i"), "1");
  // The next evaluation starts with a full budget.
  Engine().LastError.clear();
  // Exactly 1000 passes are within the limit, because the condition turns false by itself before
  // another pass is needed. The 0 is the value of the sequence, so i is read separately.
  EXPECT_EQ(Eval("i = 0; While(i < 1000, i = i + 1); i"), "0");
  EXPECT_EQ(Eval("i"), "1000");
  EXPECT_FALSE(Engine().LoopAborted);
  EXPECT_EQ(GetLastScriptError(), "");
}

}  // namespace
}  // namespace zv
