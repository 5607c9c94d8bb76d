// Live controls: made from a type with a parameter text, addressed by number
// (0..0xFFFF) or by a checked handle, shown, hidden, disabled and captioned.
#include <bit>

#include "controls/controls.h"
#include "controls/layer.h"
#include "script/value.h"

namespace zv {

namespace {

// Creates controls, frees them, and finds them by number for the calls that change or read them.
// CreateControl puts the new instance into the holder on top of ParentStack, gives it its own copy
// of the type's memory, runs the parameter text on that copy and then fires the Visible event.
// Freeing works from the bottom up and clears the layer's pointers to a control before the
// instance goes. An unknown number is no error: setters do nothing, getters give 0 or an empty
// text.
ControlHolder* TopHolder() {
  ControlLayerRecord& L = ControlLayer;
  if (L.ParentStack.empty()) {
    // No design file yet: a root holder of its own keeps the walks sound.
    L.ChildHolders.push_back(std::make_unique<ControlHolder>());
    L.RootHolder = L.ChildHolders.back().get();
    L.ParentStack.push_back(L.RootHolder);
  }
  return L.ParentStack.back();
}

void ForgetReferences(ControlInstance* c) {
  ControlLayerRecord& L = ControlLayer;
  if (L.EditControl == c) L.EditControl = nullptr;
  if (L.CurrentControl == c) L.CurrentControl = nullptr;
  if (L.CapturedControl == c) {
    L.CapturedControl = nullptr;
    L.CapturedIndex = -1;
  }
  // The entries stay in the queue with their number, so the event is still delivered after its
  // control is gone.
  for (ControlEventEntry& e : L.EventQueue)
    if (e.Control == c) e.Control = nullptr;
}

void FreeInstance(ControlInstance* c) {
  ControlLayerRecord& L = ControlLayer;
  // What lies below goes first. Each call takes its control out of the list, so the front is a new
  // one every time until the list is empty.
  for (ControlHolder* h : {c->ChildHolder, c->ItemHolder}) {
    if (!h) continue;
    while (!h->Controls.empty()) FreeInstance(h->Controls.front().get());
  }
  FreeScriptMemory(c->Memory);
  L.ControlTable.Remove(c->Number, c);
  ForgetReferences(c);
  // Removing the list entry destroys the instance, so everything that reads c has to come before
  // it.
  ControlHolder* parent = c->ParentHolder;
  if (parent)
    parent->Controls.remove_if([c](const std::unique_ptr<ControlInstance>& p) { return p.get() == c; });
}

// With own 1 the value is stored on this control; the recursion passes 0, so those below keep
// their own. A control disabled by itself gets no event from above: enabling its parent does not
// make it look enabled.
void ApplyDisabled(ControlInstance* c, int32_t disabled, int32_t own) {
  if (own == 1) c->OwnDisabled = disabled;
  if (own == 1 || c->OwnDisabled == 0)
    FireControlEvent(c, disabled ? c->Type->Disable : c->Type->Enable, 0);
  for (ControlHolder* h : {c->ChildHolder, c->ItemHolder}) {
    if (!h) continue;
    for (auto& child : h->Controls) ApplyDisabled(child.get(), disabled, 0);
  }
}

}  // namespace

ControlInstance* ControlById(int32_t number) { return ControlLayer.ControlTable.Find(number); }

ControlHolder* HolderById(int32_t holder) { return holder == -1 ? ControlLayer.RootHolder : nullptr; }

void FreeControl(int32_t number) {
  if (ControlInstance* c = ControlById(number)) FreeInstance(c);
}

int32_t CreateControl(int32_t number, const std::string& typeName, const std::string& params) {
  ControlLayerRecord& L = ControlLayer;
  auto typeIt = L.ControlTypes.find(typeName);
  if (typeIt == L.ControlTypes.end()) return 0;
  // The number -1 asks for a handle and so skips the range check.
  if (number != -1 && !plat::IsObjectNumber(number)) return 0;
  ControlType* type = typeIt->second.get();
  ControlHolder* holder = TopHolder();
  holder->Controls.push_back(std::make_unique<ControlInstance>());
  ControlInstance* c = holder->Controls.back().get();
  if (number == -1) {
    c->Number = L.ControlTable.PutUnnumbered(c);
    if (c->Number == 0) {  // every handle in use
      holder->Controls.pop_back();
      return 0;
    }
  } else {
    // Has to come before Put: at this point the number still leads to the old control, not to the
    // new one.
    FreeControl(number);
    L.ControlTable.Put(number, c);
    c->Number = number;
  }
  c->ParentHolder = holder;
  c->Type = type;
  ScriptRecord* list = params.empty() ? nullptr : CompileScript(-1, params, kShareParentMap | kShareParentMemory, type->Scope);
  // A text that does not compile binds nothing: the control gets the type's values.
  c->Memory = CopyScriptMemory(type->Scope);
  if (c->Memory) {
    c->MemoryHold = c->Memory->shared_from_this();
  } else {
    // An empty memory takes the place of a missing one, since AdvanceEffect and others use
    // c->Memory without a null check.
    c->MemoryHold = std::make_shared<VariableMemory>();
    c->Memory = c->MemoryHold.get();
  }
  // The text was compiled in the type's scope but runs on this control's memory, which gives the
  // control values of its own.
  if (list) {
    RunScript(list, c->Memory, 1, 0);
    FreeScript(list);
  }
  // Kind 1 gets a holder for children, kind 2 one for items, other kinds neither. The layer's
  // lists own the holders; the control only points to them.
  if (type->ContentKind == 1) {
    L.ChildHolders.push_back(std::make_unique<ControlHolder>());
    c->ChildHolder = L.ChildHolders.back().get();
  } else if (type->ContentKind == 2) {
    L.ItemHolders.push_back(std::make_unique<ControlHolder>());
    c->ItemHolder = L.ItemHolders.back().get();
  }
  // One word per area, since HitTest stops at the shorter of the two lists.
  c->AreaWords.assign(type->EventAreas.size(), 0);
  FireControlEvent(c, type->Visible, 0);
  return c->Number;
}

int32_t SetControlState(int32_t number, int32_t value) {
  ControlInstance* c = ControlById(number);
  if (!c) return 0;
  c->State = value;
  // Setting 0 fires Visible even if the control was shown already; other values fire nothing.
  if (value == 0) FireControlEvent(c, c->Type->Visible, 0);
  return 0;
}

int32_t GetControlState(int32_t number) {
  ControlInstance* c = ControlById(number);
  return c ? c->State : 0;
}

int32_t SetControlDisabled(int32_t number, int32_t disabled, int32_t own) {
  if (number == -1) {
    if (ControlLayer.RootHolder)
      for (auto& c : ControlLayer.RootHolder->Controls) ApplyDisabled(c.get(), disabled, own);
    return 0;
  }
  if (ControlInstance* c = ControlById(number)) ApplyDisabled(c, disabled, own);
  return 0;
}

int32_t SetControlVariable(int32_t number, const std::string& name, const std::string& text) {
  ControlInstance* c = ControlById(number);
  if (!c) return 0;
  SetVariableFromText(c->Type->Scope, name, text, c->Memory);
  // Items have memories of their own, so the text is written to each of them as well.
  if (c->ItemHolder)
    for (auto& item : c->ItemHolder->Controls) SetVariableFromText(item->Type->Scope, name, text, item->Memory);
  return 0;
}

std::string GetControlVariable(int32_t number, const std::string& name) {
  ControlInstance* c = ControlById(number);
  if (!c || !c->Memory) return {};
  VariableSlot* slot = FindVariableSlot(c->Type->Scope, name, c->Memory);
  if (!slot) return {};
  // The lookup just made leaves the variable's type here, so no other lookup may come between.
  // Numbers are kept as 32 raw bits and read back by that type.
  switch (Engine().LastLookupType) {
    case kTypeInteger: return IntegerToText(static_cast<int32_t>(slot->Value));
    case kTypeFloat: return FloatToText(std::bit_cast<float>(slot->Value));
    default: return slot->Text;
  }
}

int32_t GetControlDisabled(int32_t number) {
  ControlInstance* c = ControlById(number);
  return c ? c->OwnDisabled : 0;
}

bool ControlExists(int32_t number) { return ControlById(number) != nullptr; }

void QueueControlEvent(int32_t number) { ControlLayer.Injected.push_back(number); }

void ResetControls() {
  ControlLayerRecord& L = ControlLayer;
  // Memories are given back while the instances still exist; the assignment below destroys them.
  for (auto& h : L.ChildHolders)
    for (auto& c : h->Controls) FreeScriptMemory(c->Memory);
  // Assigned in place, so the global references stay valid across a reset.
  L = ControlLayerRecord();
  Input = InputRecord();
}

}  // namespace zv
