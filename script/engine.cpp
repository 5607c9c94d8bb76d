/*
 * Compiles, runs and frees scripts, and gives the host access to their variables. CompileScript
 * picks a name map and a memory from the flags, then sends the source through the tokenizer,
 * parser, checker and emitter. The run and eval functions resolve the record, call
 * StartEvaluation, evaluate the root and close with FinishEvaluation. Evaluators read slots
 * through the raw views in g_script, so StartEvaluation has to come before any of them is called.
 * Maps and memories are shared pointers, held by the engine's owned lists and by each script that
 * uses them.
 */
#include "script/engine.h"

#include <algorithm>
#include <bit>

#include "script/compiler.h"
#include "script/registry.h"

namespace zv {

namespace detail {
ScriptState g_script;
}

namespace {

detail::SlotView ViewOf(VariableMemory* memory) {
  if (!memory) return {};
  return {memory->Slots.data(), memory->Size()};
}

// At the start of an evaluation and after a reset, when every memory named
// is alive.
void RefreshSlotViews() {
  ScriptEngine& e = Engine();
  detail::g_script.CurrentSlots = ViewOf(e.CurrentMemory);
  detail::g_script.MainSlots = ViewOf(e.MainMemory.get());
}

// CurrentMemory is set before the views are refreshed, because the refresh reads it. Nothing of an
// earlier evaluation is kept: both budgets start full and the abort flag is cleared.
void StartEvaluation(ScriptEngine& e, VariableMemory* memory) {
  e.CurrentMemory = memory;
  RefreshSlotViews();
  e.LoopBudget = e.LoopLimit;
  e.LoopAborted = false;
  detail::g_script.WorkLeft = kScriptWorkBudget;
}

void FinishEvaluation(ScriptEngine& e) {
  // WorkLeft is negative once spent, so it is clamped to keep the peak within the budget. With
  // 16777116 units left of 16777216, the work used is 100. A stopped evaluation counts as the
  // whole budget, whichever guard ended it.
  e.WorkPeak = std::max(e.WorkPeak, kScriptWorkBudget - std::max<int64_t>(detail::g_script.WorkLeft, 0));
}

VariableMemory* MemoryFor(ScriptRecord* record, VariableMemory* memory) {
  return memory ? memory : record->Memory.get();
}

std::shared_ptr<VariableMemory> NewMemory(int32_t slots) {
  auto m = std::make_shared<VariableMemory>();
  m->Reserve(slots);
  // The engine's own reference keeps the memory alive until RemoveOwned or a reset drops it.
  Engine().OwnedMemories.push_back(m);
  return m;
}

std::shared_ptr<VariableMemory> NewMemoryCopy(const VariableMemory* from) {
  auto m = std::make_shared<VariableMemory>();
  // Link slots are copied as links, so the copy refers to the same target memories as the
  // original.
  if (from) m->Slots = from->Slots;
  Engine().OwnedMemories.push_back(m);
  return m;
}

std::shared_ptr<VariableMap> NewMap(const VariableMap* from) {
  // A copied map is independent: names defined later in one do not appear in the other.
  auto m = from ? std::make_shared<VariableMap>(*from) : std::make_shared<VariableMap>();
  Engine().OwnedMaps.push_back(m);
  return m;
}

template <typename T>
void RemoveOwned(std::vector<std::shared_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
  // Drops only the engine's reference. The object lives on while a script still shares it, and an
  // item not in the list is ignored.
  if (it != list.end()) list.erase(it);
}

// A root of another type than asked for is converted by the usual rules, so an
// evaluator is never called through the wrong result type.
int32_t RootAsInt(const ScriptNode* root) {
  // Declared outside the switch because the text evaluator may return a reference to it.
  std::string made;
  switch (root->Type) {
    case kTypeInteger: return root->EvalInt();
    case kTypeFloat: return RoundToInteger(root->EvalFloat());
    case kTypeString: return TextToInteger(root->EvalText(made));
    default: return 0;
  }
}
float RootAsFloat(const ScriptNode* root) {
  std::string made;
  switch (root->Type) {
    case kTypeInteger: return static_cast<float>(root->EvalInt());
    case kTypeFloat: return root->EvalFloat();
    case kTypeString: return TextToFloat(root->EvalText(made));
    default: return 0.0f;
  }
}
// Into `out`, which no evaluator can refer to.
void RootAsText(const ScriptNode* root, std::string& out) {
  switch (root->Type) {
    case kTypeInteger: out = IntegerToText(root->EvalInt()); return;
    case kTypeFloat: out = FloatToText(root->EvalFloat()); return;
    case kTypeString: {
      std::string made;
      const std::string& text = root->EvalText(made);
      // A text built in the scratch string can be taken over without a copy. Any other reference
      // belongs to a slot or a constant, which must keep its content.
      if (&text == &made) out.swap(made);
      else out = text;
      return;
    }
    default: out.clear(); return;
  }
}

// Map and memory the variable accessors work on.
struct Target {
  VariableMap* map = nullptr;
  // Used only for its entry count when a new variable gets its index.
  VariableMap* linkMap = nullptr;
  VariableMemory* memory = nullptr;
};

Target TargetFor(ScriptRef script, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  // Without a script the memory argument is ignored and the main memory is used.
  if (script.IsNone()) return {e.MainMap.get(), nullptr, e.MainMemory.get()};
  ScriptRecord* r = script.Resolve();
  // All three pointers stay null, which the accessors test before they use the target.
  if (!r) return {};
  return {r->OwnMap.get(), r->LinkMap.get(), memory ? memory : r->Memory.get()};
}

}  // namespace

ScriptRecord* ScriptRef::Resolve() const {
  ScriptEngine& e = Engine();
  if (record_) {
    // The pointer serves only as a lookup key, so a record that was freed is never dereferenced
    // here.
    auto it = e.Scripts.find(record_);
    return it == e.Scripts.end() ? nullptr : record_;
  }
  return GetScriptRecord(handle_);
}

ScriptRecord* CompiledAndFreed() { return &Engine().CompiledAndFreed; }

void ResetScriptEngine() {
  ScriptEngine fresh;
  fresh.LoopLimit = Engine().LoopLimit;
  Engine() = std::move(fresh);
  // The old slots were destroyed by the assignment, so the views have to be renewed before
  // anything reads them. CurrentMemory is null in a fresh engine, which gives an empty view.
  RefreshSlotViews();
}

void VariableMemory::Grow(int32_t n) {
  // May move the slots: every slot pointer or reference taken earlier, including one from
  // DefineVariable, is invalid afterwards.
  Slots.resize(static_cast<size_t>(n));
  // Only this memory is looked at: the current one may be gone since the
  // last evaluation.
  ScriptEngine& e = Engine();
  if (this == e.CurrentMemory) detail::g_script.CurrentSlots = ViewOf(this);
  if (this == e.MainMemory.get()) detail::g_script.MainSlots = ViewOf(this);
}

void SetScriptLoopLimit(int64_t passes) { Engine().LoopLimit = passes; }

std::string LoopLimitMessage() {
  return "Laufzeitfehler: Die Schleife wurde nach " + std::to_string(Engine().LoopLimit) +
         " Durchl\xE4ufen abgebrochen.";
}

std::string WorkLimitMessage() {
  return "Laufzeitfehler: Die Auswertung wurde nach " + std::to_string(kScriptWorkBudget) +
         " Arbeitsschritten abgebrochen.";
}

std::string TextLimitMessage() {
  return "Laufzeitfehler: Der Text wurde nach " + std::to_string(kScriptTextLimit) + " Bytes abgebrochen.";
}

bool WorkSpent() {
  StopEvaluation(WorkLimitMessage());
  return false;
}

void StopEvaluation(const std::string& message) {
  ScriptEngine& e = Engine();
  // A stop by the loop guard also spends the work budget. A value that is already negative is
  // kept.
  if (detail::g_script.WorkLeft >= 0) detail::g_script.WorkLeft = -1;
  if (e.LoopAborted) return;
  e.LoopAborted = true;
  e.LastError = message;
}

ScriptRecord* GetScriptRecord(int32_t handle) {
  return Engine().ScriptTable.Find(handle);
}

ScriptRecord* CompileScript(int32_t number, const std::string& source, int32_t flags, ScriptRef parentRef) {
  ScriptEngine& e = Engine();
  // -1 asks for a handle chosen by the table; any other number has to be a valid object number.
  if (number != -1 && !plat::IsObjectNumber(number)) return nullptr;
  auto owned = std::make_unique<ScriptRecord>();
  ScriptRecord* record = owned.get();
  if (number == -1) {
    record->Number = e.ScriptTable.PutUnnumbered(record);
    if (record->Number == 0) return nullptr;  // every handle in use
  } else {
    // Has to come before Put, or the lookup by number would find the new record instead of the old
    // one.
    FreeScript(number);
    e.ScriptTable.Put(number, record);
    record->Number = number;
  }
  // The parent is looked up after an older script of this number is gone.
  ScriptRecord* parent = parentRef.IsNone() ? nullptr : parentRef.Resolve();
  // From here the engine owns the record, and the failure path below can release it through
  // FreeScript.
  e.Scripts.emplace(record, std::move(owned));

  record->Flags = flags;
  if (parent) record->LinkMap = parent->LinkMap;

  // The first match wins, and parent flags count only when there is a parent. Flags 0x101 use the
  // parent's map if one is given, otherwise the main map. A shared map leaves OwnsMap false, so
  // freeing this script does not take it off the owned list.
  if (parent && (flags & kShareParentMap)) {
    record->OwnMap = parent->OwnMap;
  } else if (parent && (flags & kCopyParentMap)) {
    record->OwnMap = NewMap(parent->OwnMap.get());
    record->OwnsMap = true;
  } else if (flags & kShareMainMap) {
    record->OwnMap = e.MainMap;
  } else if (flags & kCopyMainMap) {
    record->OwnMap = NewMap(e.MainMap.get());
    record->OwnsMap = true;
  } else {
    record->OwnMap = NewMap(nullptr);
    record->OwnsMap = true;
  }

  // Chosen in the same order as the map but independently of it, so a script can share names with
  // its parent and still keep its own values.
  if (parent && (flags & kShareParentMemory)) {
    record->Memory = parent->Memory;
  } else if (parent && (flags & kCopyParentMemory)) {
    record->Memory = NewMemoryCopy(parent->Memory.get());
    record->OwnsMemory = true;
  } else if (flags & kShareMainMemory) {
    record->Memory = e.MainMemory;
  } else if (flags & kCopyMainMemory) {
    record->Memory = NewMemoryCopy(e.MainMemory.get());
    record->OwnsMemory = true;
  } else {
    // The map in use may already hold indices, so the new memory starts as large as the one that
    // belongs to that map. Its values start empty.
    int32_t slots = 0;
    if (parent && (flags & (kShareParentMap | kCopyParentMap | kLinkParentMap)))
      slots = parent->Memory ? parent->Memory->Size() : 0;
    else if (flags & (kShareMainMap | kCopyMainMap))
      slots = e.MainMemory->Size();
    record->Memory = NewMemory(slots);
    record->OwnsMemory = true;
  }

  // Replaces the link map inherited above with the parent's own map.
  if (parent && (flags & kLinkParentMap)) record->LinkMap = parent->OwnMap;

  CompileState state;
  state.Source = source;
  state.Script = record;
  // Integer goes before float and float before string, so flags with 0x30000 set ask for an
  // integer.
  state.WantedType = (flags & kWantInteger) ? kTypeInteger
                     : (flags & kWantFloat) ? kTypeFloat
                     : (flags & kWantString) ? kTypeString
                                              : kTypeNone;
  // Each pass needs the result of the one before, and the chain stops at the first failure.
  bool ok = TokenizeScript(state) && ParseTokens(state) && CheckScript(state) && FlattenScript(state);
  // Assigned on success as well, so a message from an earlier call does not linger.
  e.LastError = state.Error;
  if (!ok) {
    FreeScript(record);
    return nullptr;
  }
  record->Code = std::move(state.Code);
  if (flags & kRunOnCompile) {
    RunScript(record, nullptr, 0, 0);
    e.LastError.clear();  // the run's text is dropped, and so is what it reported
  }
  if (flags & kFreeAfterRun) {
    FreeScript(record);
    // The record is gone by now, so its pointer must not be handed out.
    return CompiledAndFreed();
  }
  return record;
}

std::string RunScript(ScriptRef script, VariableMemory* memory, int32_t bind, int32_t firstSlot) {
  ScriptEngine& e = Engine();
  ScriptRecord* record = script.Resolve();
  if (!record || !record->Code) return std::string();
  StartEvaluation(e, MemoryFor(record, memory));
  e.ResultText.clear();
  const ScriptNode* root = record->Code->Root();
  // Without binding, the root's value is returned as text. With binding, values go into slots and
  // the returned text is empty.
  if (bind == 0) {
    RootAsText(root, e.ResultText);
    FinishEvaluation(e);
    return e.ResultText;
  }
  const ScriptNode* const* values = &root;
  int32_t count = 1;
  // For a call at the root, its arguments are bound one by one and the call itself is not
  // evaluated. Three arguments with firstSlot 2 fill slots 2, 3 and 4.
  if (root->Kind == kNodeCall) {
    // The argument pointers lie directly behind the record, where the emitter put them.
    values = reinterpret_cast<const ScriptNode* const*>(root + 1);
    count = root->Payload.ArgCount;
  }
  for (int32_t k = 1; k <= count; ++k) {
    VariableMemory* mem = e.CurrentMemory;
    // Computed in 64 bits so a large firstSlot cannot overflow before the range check.
    const int64_t index = static_cast<int64_t>(firstSlot) + k - 1;
    // Binding does not add slots: it ends quietly at the end of the memory, and values already
    // bound stay.
    if (!mem || index < 0 || index >= mem->Size()) break;
    const ScriptNode* value = values[k - 1];
    const int32_t type = mem->Slots[static_cast<size_t>(index)].Type;
    if (type != value->Type) {
      // A slot without one of the three value types ends the binding with no message.
      if (type >= kTypeInteger && type <= kTypeString)
        e.LastError = "Der " + std::to_string(k) + ". Parameter wurde mit einem anderen Typen (" +
                      ValueTypeName(type) + ") definiert!";
      break;
    }
    // Evaluating may grow the memory, so the slot is looked up afterwards.
    switch (type) {
      case kTypeInteger: {
        int32_t v = value->EvalInt();
        mem->Slots[static_cast<size_t>(index)].Value = static_cast<uint32_t>(v);
        break;
      }
      case kTypeFloat: {
        float v = value->EvalFloat();
        mem->Slots[static_cast<size_t>(index)].Value = std::bit_cast<uint32_t>(v);
        break;
      }
      default: {
        std::string made;
        const std::string& v = value->EvalText(made);
        std::string& to = mem->Slots[static_cast<size_t>(index)].Text;
        if (&v == &made) to.swap(made);
        else to = v;
        break;
      }
    }
  }
  FinishEvaluation(e);
  return std::string();
}

void EvalScriptNodeAny(ScriptRecord* record, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  // Resolve comes first so that Code is not read through a pointer to a freed record.
  if (!ScriptRef(record).Resolve() || !record->Code) return;
  StartEvaluation(e, MemoryFor(record, memory));
  const ScriptNode* root = record->Code->Root();
  switch (root->Type) {
    case kTypeInteger: root->EvalInt(); break;
    case kTypeFloat: root->EvalFloat(); break;
    case kTypeString: {
      std::string made;
      root->EvalText(made);
      break;
    }
    default: break;
  }
  FinishEvaluation(e);
}

float EvalScriptNodeFloat(ScriptRecord* record, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  if (!ScriptRef(record).Resolve() || !record->Code) return 0.0f;
  StartEvaluation(e, MemoryFor(record, memory));
  // Evaluated before FinishEvaluation, which reads the work that is left.
  const float value = RootAsFloat(record->Code->Root());
  FinishEvaluation(e);
  return value;
}

int32_t EvalScriptNodeInt(ScriptRecord* record, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  if (!ScriptRef(record).Resolve() || !record->Code) return 0;
  StartEvaluation(e, MemoryFor(record, memory));
  const int32_t value = RootAsInt(record->Code->Root());
  FinishEvaluation(e);
  return value;
}

std::string EvalScriptNodeText(ScriptRecord* record, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  if (!ScriptRef(record).Resolve() || !record->Code) return std::string();
  StartEvaluation(e, MemoryFor(record, memory));
  RootAsText(record->Code->Root(), e.ResultText);
  FinishEvaluation(e);
  return e.ResultText;
}

VariableMemory* CopyScriptMemory(ScriptRef script) {
  ScriptRecord* record = script.Resolve();
  if (!record) return nullptr;
  // The raw pointer stays valid through the entry in OwnedMemories, until FreeScriptMemory or a
  // reset removes it.
  return NewMemoryCopy(record->Memory.get()).get();
}

void FreeScriptMemory(VariableMemory* memory) {
  if (memory) RemoveOwned(Engine().OwnedMemories, memory);
}

void FreeScript(ScriptRef script) {
  ScriptEngine& e = Engine();
  ScriptRecord* record = script.Resolve();
  if (!record) return;
  record->Code.reset();
  if (record->OwnMap && record->OwnsMap) RemoveOwned(e.OwnedMaps, record->OwnMap.get());
  if (record->Memory && record->OwnsMemory) RemoveOwned(e.OwnedMemories, record->Memory.get());
  // Number is read from the record, so this has to happen before the erase below destroys it.
  e.ScriptTable.Remove(record->Number, record);
  e.Scripts.erase(record);
}

std::string GetLastScriptError() { return Engine().LastError; }

VariableSlot* DefineVariable(ScriptRef script, const std::string& name, int32_t type, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  Target t = TargetFor(script, memory);
  if (!t.map || !t.memory || type < kTypeInteger || type > kTypeString) return nullptr;
  auto it = t.map->Entries.find(name);
  if (it != t.map->Entries.end()) {
    // Defining a name again with the same type is allowed and returns its existing slot, with the
    // value untouched.
    if (it->second.Type != type) {
      e.LastError = "Die Variable \"" + name + "\" wurde bereits mit einem anderen Typen (" +
                    ValueTypeName(it->second.Type) + ") definiert.";
      return nullptr;
    }
    // The map can know more names than this memory has slots, for instance when the map is shared
    // and the memory is not.
    t.memory->Reserve(it->second.Index + 1);
    VariableSlot& slot = t.memory->Slots[static_cast<size_t>(it->second.Index)];
    slot.Type = type;
    return &slot;
  }
  VariableEntry entry;
  entry.Type = type;
  // Own variables are numbered after those of the link map. With 3 linked and 2 own entries, the
  // next one gets index 5.
  entry.Index = t.map->Count() + (t.linkMap ? t.linkMap->Count() : 0);
  t.map->Entries.emplace(name, entry);
  t.memory->Reserve(entry.Index + 1);
  VariableSlot& slot = t.memory->Slots[static_cast<size_t>(entry.Index)];
  slot.Type = type;
  return &slot;
}

VariableSlot* FindVariableSlot(ScriptRef script, const std::string& name, VariableMemory* memory) {
  ScriptEngine& e = Engine();
  Target t = TargetFor(script, memory);
  if (!t.map || !t.memory) return nullptr;
  // Only the script's own map is searched, not its link map.
  auto it = t.map->Entries.find(name);
  if (it == t.map->Entries.end()) return nullptr;
  e.LastLookupType = it->second.Type;
  t.memory->Reserve(it->second.Index + 1);
  return &t.memory->Slots[static_cast<size_t>(it->second.Index)];
}

int32_t GetVariableIndex(ScriptRef script, const std::string& name, VariableMemory* memory) {
  Target t = TargetFor(script, memory);
  if (!t.map) return 0;
  auto it = t.map->Entries.find(name);
  // An unknown name gives 0, which is also the index of the first variable.
  return it == t.map->Entries.end() ? 0 : it->second.Index;
}

int32_t SetVariableFromText(ScriptRef script, const std::string& name, const std::string& text,
                            VariableMemory* memory) {
  VariableSlot* slot = FindVariableSlot(script, name, memory);
  if (!slot) return 0;
  // Set by the lookup just above from the map's entry, so it is valid only after a slot was found.
  switch (Engine().LastLookupType) {
    case kTypeInteger: slot->Value = static_cast<uint32_t>(TextToInteger(text)); break;
    case kTypeFloat: slot->Value = std::bit_cast<uint32_t>(TextToFloat(text)); break;
    default: slot->Text = text; break;
  }
  return 1;
}

int32_t SetFloatVariable(ScriptRef script, const std::string& name, float value, VariableMemory* memory) {
  // Creates the variable if it is missing, whereas SetVariableFromText returns 0 for an unknown
  // name.
  VariableSlot* slot = DefineVariable(script, name, kTypeFloat, memory);
  if (!slot) return 0;
  slot->Value = std::bit_cast<uint32_t>(value);
  return 1;
}

void SetLinkSlot(VariableMemory* memory, int32_t index, VariableMemory* target, int32_t targetIndex) {
  if (!memory || index < 0) return;
  memory->Reserve(index + 1);
  VariableSlot& slot = memory->Slots[static_cast<size_t>(index)];
  // A null target clears the link. The slot's own type, value and text are left as they were.
  slot.LinkMemory = target ? target->weak_from_this() : std::weak_ptr<VariableMemory>();
  slot.LinkIndex = targetIndex;
}

}  // namespace zv
