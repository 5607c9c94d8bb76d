#pragma once
// The script engine: compiled scripts, variable scopes and memories, and the
// entry points that compile, run and evaluate scripts. One engine per process;
// everything runs on the caller's thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/numbered_table.h"
#include "script/node.h"
#include "script/value.h"

namespace zv {

struct VariableEntry {
  int32_t Type = 0;
  int32_t Index = 0;
};

// Name -> slot, compared exactly.
struct VariableMap {
  std::unordered_map<std::string, VariableEntry> Entries;
  int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
};

struct VariableMemory;

struct VariableSlot {
  int32_t Type = 0;
  uint32_t Value = 0;  // Integer value or Float bits
  std::string Text;
  // A link slot refers to slot LinkIndex of another memory. The reference is
  // weak: a freed memory reads as empty and takes no writes.
  std::weak_ptr<VariableMemory> LinkMemory;
  int32_t LinkIndex = 0;
};

struct VariableMemory : std::enable_shared_from_this<VariableMemory> {
  std::vector<VariableSlot> Slots;
  int32_t Size() const { return static_cast<int32_t>(Slots.size()); }
  // Grows (never shrinks) to hold at least n slots.
  void Reserve(int32_t n) {
    if (n > Size()) [[unlikely]] Grow(n);
  }
  // Out of line, and the only place the slots move (see SlotView).
  void Grow(int32_t n);
};

enum VariableScope : int32_t { kScopeLocal = 0, kScopeGlobal = 1, kScopeLink = 2 };

enum ScriptCompileFlags : int32_t {
  kShareMainMap = 0x1,
  kCopyMainMap = 0x2,
  kShareMainMemory = 0x10,
  kCopyMainMemory = 0x20,
  kShareParentMap = 0x100,
  kCopyParentMap = 0x200,
  kLinkParentMap = 0x400,
  kShareParentMemory = 0x1000,
  kCopyParentMemory = 0x2000,
  kWantInteger = 0x10000,
  kWantFloat = 0x20000,
  kWantString = 0x40000,
  kRunOnCompile = 0x100000,
  kFreeAfterRun = 0x400000,
};

// The code block of one script: the root record first, then pre-order.
struct ScriptCode {
  std::unique_ptr<std::byte[]> Block;  // placement-built records
  int32_t Size = 0;
  std::vector<std::unique_ptr<std::string>> Texts;  // text constants
  const ScriptNode* Root() const { return reinterpret_cast<const ScriptNode*>(Block.get()); }
};

struct ScriptRecord {
  int32_t Number = 0;  // 0..0xFFFF for numbered scripts, else a handle >= 0x10000
  int32_t Flags = 0;
  std::unique_ptr<ScriptCode> Code;
  std::shared_ptr<VariableMap> LinkMap;
  std::shared_ptr<VariableMap> OwnMap;
  std::shared_ptr<VariableMemory> Memory;
  bool OwnsMap = false;
  bool OwnsMemory = false;
};

// A script given by number (0..0xFFFF), by handle (>= 0x10000), or by record;
// -1 is no script (or, for the variable accessors, the main program's globals).
class ScriptRef {
 public:
  ScriptRef(int32_t handle) : handle_(handle) {}
  ScriptRef(ScriptRecord* record) : record_(record), handle_(record ? 0 : -1) {}
  bool IsNone() const { return !record_ && handle_ == -1; }
  // The live record, or null (a stale record pointer is not trusted).
  ScriptRecord* Resolve() const;

 private:
  ScriptRecord* record_ = nullptr;
  int32_t handle_ = -1;
};

struct ScriptEngine {
  std::unordered_map<const ScriptRecord*, std::unique_ptr<ScriptRecord>> Scripts;
  plat::NumberedTable<ScriptRecord> ScriptTable;
  std::string LastError;
  std::vector<std::shared_ptr<VariableMap>> OwnedMaps;
  std::vector<std::shared_ptr<VariableMemory>> OwnedMemories;
  std::shared_ptr<VariableMap> MainMap = std::make_shared<VariableMap>();
  std::shared_ptr<VariableMemory> MainMemory = std::make_shared<VariableMemory>();
  VariableMemory* CurrentMemory = nullptr;
  std::string ResultText;
  int32_t LastLookupType = 0;
  // Guard against scripts that never end: loop passes left in this evaluation.
  int64_t LoopBudget = 0;
  int64_t LoopLimit = 1000000;
  // Set when an evaluation is stopped (by either guard): every loop ends.
  bool LoopAborted = false;
  // Most work any evaluation has used so far (see ScriptState::WorkLeft).
  int64_t WorkPeak = 0;
  // What CompileScript returns for a FreeAfterRun compile; it names no script.
  ScriptRecord CompiledAndFreed;
};

struct BuiltinRegistry;

namespace detail {

// The slots of a memory as the evaluators read them, one load away.
struct SlotView {
  VariableSlot* Slots = nullptr;
  int32_t Size = 0;
};

// Everything the script library keeps, in one record. Its first fields are
// what every evaluator touches, at a fixed address; the engine and the
// built-ins live on the heap and are never freed, so nothing that outlives
// them at exit can find them gone.
struct ScriptState {
  // The current and the main memory's slots. Kept in step by
  // StartEvaluation, Grow and ResetScriptEngine, the only places these slots
  // change address.
  SlotView CurrentSlots;
  SlotView MainSlots;
  // Work left in the running evaluation, counted the same on every machine:
  // one unit per record evaluated and per loop pass, and one per byte of text
  // made, scanned or converted. Negative once spent.
  int64_t WorkLeft = 0;
  ScriptEngine* Engine = new ScriptEngine();
  // Registered once per process; a fresh engine keeps them.
  BuiltinRegistry* Builtins = nullptr;
};
extern ScriptState g_script;
}
inline ScriptEngine& Engine() { return *detail::g_script.Engine; }
// Drops every script, map and memory: a fresh engine with the same loop limit.
// The start-up's first step, and how tests start from a fresh engine.
void ResetScriptEngine();
// Loop passes one evaluation may make in all of its While loops together.
void SetScriptLoopLimit(int64_t passes);
// The message left when an evaluation hits the loop guard.
std::string LoopLimitMessage();

// Work one evaluation may do, and the longest text it may make. The budget
// holds the slowest scripts written to hurt to a tenth of a second (see the
// hostile_input benchmark).
constexpr int64_t kScriptWorkBudget = int64_t{1} << 24;
constexpr size_t kScriptTextLimit = size_t{1} << 20;
std::string WorkLimitMessage();
std::string TextLimitMessage();
// Stops the running evaluation: every loop ends, no more texts are made, and
// the first stop leaves its message.
void StopEvaluation(const std::string& message);
// Stops the evaluation with the budget's message; false.
[[gnu::cold, gnu::noinline]] bool WorkSpent();

// Returned by CompileScript for a successful FreeAfterRun compile: not null,
// but it names no script.
ScriptRecord* CompiledAndFreed();

ScriptRecord* CompileScript(int32_t number, const std::string& source, int32_t flags, ScriptRef parent);
// memory null: the script's own memory.
std::string RunScript(ScriptRef script, VariableMemory* memory, int32_t bind, int32_t firstSlot);
void EvalScriptNodeAny(ScriptRecord* record, VariableMemory* memory);
float EvalScriptNodeFloat(ScriptRecord* record, VariableMemory* memory);
int32_t EvalScriptNodeInt(ScriptRecord* record, VariableMemory* memory);
std::string EvalScriptNodeText(ScriptRecord* record, VariableMemory* memory);
VariableMemory* CopyScriptMemory(ScriptRef script);
void FreeScriptMemory(VariableMemory* memory);
void FreeScript(ScriptRef script);
std::string GetLastScriptError();
ScriptRecord* GetScriptRecord(int32_t handle);

// Variable tables shared by declarations and the host. Script -1 means the
// main program (MainMap, always MainMemory); memory null means the script's own.
VariableSlot* DefineVariable(ScriptRef script, const std::string& name, int32_t type, VariableMemory* memory);
VariableSlot* FindVariableSlot(ScriptRef script, const std::string& name, VariableMemory* memory);
int32_t GetVariableIndex(ScriptRef script, const std::string& name, VariableMemory* memory);

// Host accessors.
int32_t SetVariableFromText(ScriptRef script, const std::string& name, const std::string& text,
                            VariableMemory* memory);
int32_t SetFloatVariable(ScriptRef script, const std::string& name, float value, VariableMemory* memory);

// Points link slot `index` of `memory` at slot `targetIndex` of `target`.
void SetLinkSlot(VariableMemory* memory, int32_t index, VariableMemory* target, int32_t targetIndex);

}  // namespace zv
