/*
 * Turns the checked token tree into one block of evaluable records and picks the function that
 * evaluates each of them. FlattenScript allocates the block, then Emitter walks the tree depth
 * first, placing a record, its argument pointers and then the arguments themselves. The three
 * selectors below map a type, and a scope where needed, to an evaluator. CodeSize must already
 * count every record, because it serves both as the limit while emitting and as the check at the
 * end.
 */
#include <bit>
#include <new>

#include "script/builtins.h"
#include "script/compiler.h"
#include "script/registry.h"
#include "script/slots.h"
#include "script/work.h"

namespace zv {

namespace {

int32_t IntConstant(const ScriptNode* n) { return ChargeWork(1), n->Payload.Int; }
float FloatConstant(const ScriptNode* n) { return ChargeWork(1), n->Payload.Float; }
// Returns the string owned by the script's Texts and leaves the scratch string alone. Callers
// compare addresses to tell a borrowed text from a made one.
const std::string& TextConstant(const ScriptNode* n, std::string&) { return ChargeWork(1), *n->Payload.Text; }

template <int Scope>
int32_t IntVariable(const ScriptNode* n) {
  ChargeWork(1);
  const VariableSlot* s = ReadSlot<Scope>(n->Payload.Slot);
  return s ? static_cast<int32_t>(s->Value) : 0;
}
template <int Scope>
float FloatVariable(const ScriptNode* n) {
  ChargeWork(1);
  const VariableSlot* s = ReadSlot<Scope>(n->Payload.Slot);
  // Value holds the float's bits, so 1.0f is stored as 0x3F800000 and has to be reinterpreted, not
  // converted.
  return s ? std::bit_cast<float>(s->Value) : 0.0f;
}
template <int Scope>
const std::string& TextVariable(const ScriptNode* n, std::string&) {
  ChargeWork(1);
  const VariableSlot* s = ReadSlot<Scope>(n->Payload.Slot);
  // The reference points into the slot itself and goes stale when the memory grows.
  return s ? s->Text : EmptyText();
}

// The conversions the semantic pass inserts are the conversion built-ins.
namespace b = builtins;
int32_t IntegerFromFloat(const ScriptNode* n) { return b::IntegerOfFloat(n); }
int32_t IntegerFromText(const ScriptNode* n) { return b::IntegerOfText(n); }
float FloatFromInteger(const ScriptNode* n) { return b::FloatOfInteger(n); }
float FloatFromText(const ScriptNode* n) { return b::FloatOfText(n); }
const std::string& TextFromInteger(const ScriptNode* n, std::string& made) { return b::TextOfInteger(n, made); }
const std::string& TextFromFloat(const ScriptNode* n, std::string& made) { return b::TextOfFloat(n, made); }

struct Emitter {
  CompileState& state;
  std::byte* base;
  int32_t cursor = 0;

  // `assigns`: whether evaluating the record may assign a variable.
  const ScriptNode* Emit(const TokenNode* t, bool* assigns) {
    *assigns = false;
    const int32_t n = t->Kind == kNodeCall ? static_cast<int32_t>(t->Children.size()) : 0;
    const int32_t size = kNodeRecordSize + kNodeArgSize * n;
    // Both the record and its argument array are covered here, so the array needs no check of its
    // own.
    if (cursor + size > state.CodeSize) return nullptr;  // sizes disagree: refuse rather than overrun
    auto* rec = new (base + cursor) ScriptNode{};
    // Advanced before the arguments are emitted, which puts a parent ahead of its children and the
    // root at offset 0.
    cursor += size;
    rec->Kind = static_cast<uint8_t>(t->Kind);
    rec->Type = static_cast<uint8_t>(t->Type);
    rec->Evaluator = t->Evaluator;
    switch (t->Kind) {
      case kNodeInteger: rec->Payload.Int = static_cast<int32_t>(t->Value); break;
      case kNodeFloat: rec->Payload.Float = std::bit_cast<float>(static_cast<uint32_t>(t->Value)); break;
      case kNodeText: {
        // Each text has its own allocation, so the pointer in the record survives a reallocation
        // of Texts.
        auto& text = state.Code->Texts.emplace_back(std::make_unique<std::string>(t->Text));
        rec->Payload.Text = text.get();
        break;
      }
      case kNodeIdentifier: rec->Payload.Slot = static_cast<int32_t>(t->Value); break;
      case kNodeCall: {
        rec->Payload.ArgCount = n;
        auto** args = reinterpret_cast<const ScriptNode**>(rec + 1);
        bool laterAssigns = false;
        for (int32_t k = 0; k < n; ++k) {
          bool argAssigns = false;
          args[k] = Emit(t->Children[static_cast<size_t>(k)], &argAssigns);
          if (!args[k]) return nullptr;
          // Argument 0 is left out, since nothing is evaluated before it. Argument flags of true,
          // false give false here, while false, true give true.
          if (k > 0) laterAssigns = laterAssigns || argAssigns;
          *assigns = *assigns || argAssigns;
        }
        *assigns = *assigns || MayAssign(t->Text);
        // Runs once the argument pointers are filled in, so the choice can depend on the finished
        // argument records.
        rec->Evaluator = SpecialisedEvaluator(rec, laterAssigns);
        break;
      }
      default:
        return nullptr;
    }
    return rec;
  }
};

}  // namespace

ScriptEvaluator ConstantEvaluator(int32_t type) {
  switch (type) {
    case kTypeInteger: return ScriptEvaluator(&IntConstant);
    case kTypeFloat: return ScriptEvaluator(&FloatConstant);
    default: return ScriptEvaluator(&TextConstant);
  }
}

ScriptEvaluator VariableEvaluator(int32_t scope, int32_t type) {
  switch (scope) {
    case kScopeGlobal:
      if (type == kTypeInteger) return ScriptEvaluator(&IntVariable<kScopeGlobal>);
      if (type == kTypeFloat) return ScriptEvaluator(&FloatVariable<kScopeGlobal>);
      return ScriptEvaluator(&TextVariable<kScopeGlobal>);
    case kScopeLink:
      if (type == kTypeInteger) return ScriptEvaluator(&IntVariable<kScopeLink>);
      if (type == kTypeFloat) return ScriptEvaluator(&FloatVariable<kScopeLink>);
      return ScriptEvaluator(&TextVariable<kScopeLink>);
    default:
      if (type == kTypeInteger) return ScriptEvaluator(&IntVariable<kScopeLocal>);
      if (type == kTypeFloat) return ScriptEvaluator(&FloatVariable<kScopeLocal>);
      return ScriptEvaluator(&TextVariable<kScopeLocal>);
  }
}

// `from` must differ from `to`: integer to integer would fall through to the text conversion.
ScriptEvaluator ConversionHandler(int32_t from, int32_t to) {
  switch (to) {
    case kTypeInteger: return from == kTypeFloat ? ScriptEvaluator(&IntegerFromFloat) : ScriptEvaluator(&IntegerFromText);
    case kTypeFloat: return from == kTypeInteger ? ScriptEvaluator(&FloatFromInteger) : ScriptEvaluator(&FloatFromText);
    default: return from == kTypeInteger ? ScriptEvaluator(&TextFromInteger) : ScriptEvaluator(&TextFromFloat);
  }
}

bool FlattenScript(CompileState& state) {
  // Comes before the allocation because an inserted conversion needs a record too.
  if (state.WantedType != 0) state.Root = InsertConversion(state, state.Root, state.WantedType);
  auto code = std::make_unique<ScriptCode>();
  code->Block.reset(new (std::nothrow) std::byte[static_cast<size_t>(state.CodeSize)]());
  if (!code->Block) return false;
  code->Size = state.CodeSize;
  // Emit stores text constants through state.Code, so it has to be set first.
  state.Code = std::move(code);
  Emitter e{state, state.Code->Block.get()};
  bool assigns = false;
  // A block filled only in part is refused as well, and the unfinished code is dropped.
  if (!e.Emit(state.Root, &assigns) || e.cursor != state.CodeSize) {
    state.Code.reset();
    return false;
  }
  return true;
}

}  // namespace zv
