#pragma once
// Slot access for the evaluators and the assignment handlers. Every index is
// checked: a slot outside its memory reads as empty, and a write grows the
// memory to hold it. A link slot whose memory is gone reads as empty and takes
// no writes.
#include "script/engine.h"

namespace zv {

inline VariableSlot* LinkTarget(VariableMemory* mem, int32_t index) {
  if (!mem || index < 0 || index >= mem->Size()) return nullptr;
  VariableSlot& link = mem->Slots[static_cast<size_t>(index)];
  VariableMemory* target = link.LinkMemory.lock().get();  // kept alive by its owner
  if (!target || link.LinkIndex < 0 || link.LinkIndex >= target->Size()) return nullptr;
  return &target->Slots[static_cast<size_t>(link.LinkIndex)];
}

template <int Scope>
[[gnu::always_inline]] inline const VariableSlot* ReadSlot(int32_t index) {
  if constexpr (Scope == kScopeLink) {
    return LinkTarget(Engine().CurrentMemory, index);
  } else {
    const detail::SlotView& v = Scope == kScopeGlobal ? detail::g_script.MainSlots : detail::g_script.CurrentSlots;
    if (index < 0 || index >= v.Size) return nullptr;
    return &v.Slots[static_cast<size_t>(index)];
  }
}

// A write to this slot leaves every slot where it is.
template <int Scope>
[[gnu::always_inline]] inline bool SlotIsThere(int32_t index) {
  if constexpr (Scope == kScopeLink) {
    return true;
  } else {
    const detail::SlotView& v = Scope == kScopeGlobal ? detail::g_script.MainSlots : detail::g_script.CurrentSlots;
    return index >= 0 && index < v.Size;
  }
}

template <int Scope>
[[gnu::always_inline]] inline VariableSlot* WriteSlot(int32_t index) {
  ScriptEngine& e = Engine();
  if constexpr (Scope == kScopeLink) {
    return LinkTarget(e.CurrentMemory, index);
  } else {
    const detail::SlotView& v = Scope == kScopeGlobal ? detail::g_script.MainSlots : detail::g_script.CurrentSlots;
    if (index >= 0 && index < v.Size) [[likely]] return &v.Slots[static_cast<size_t>(index)];
    VariableMemory* mem = Scope == kScopeGlobal ? e.MainMemory.get() : e.CurrentMemory;
    if (!mem || index < 0) return nullptr;
    mem->Reserve(index + 1);
    return &mem->Slots[static_cast<size_t>(index)];
  }
}

}  // namespace zv
