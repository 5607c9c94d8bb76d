#pragma once
// Handlers of the built-in functions. Each receives its own call record and
// evaluates its arguments itself, in the order and as often as it needs them.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "script/engine.h"
#include "script/node.h"
#include "script/slots.h"
#include "script/value.h"
#include "script/work.h"

namespace zv::builtins {

// Where a handler takes an argument's value from. A call asks the argument's
// own evaluator; the others read a number argument in place, exactly as its
// evaluator would, and are chosen when the code is emitted. A source may also
// be the argument's own evaluator when that is known then: it is called
// directly, so it can be inlined.
enum ArgSource : int { kFromCall = 0, kFromConstant = 1, kFromLocal = 2, kFromGlobal = 3 };
constexpr int kArgSourceCount = 4;

// A source that is the argument's evaluator itself, known when the code is
// emitted: Fn is that evaluator without its own charge, and Cost the units
// it would have charged, which the handler pays with its own.
template <auto F, size_t C>
struct Direct {
  static constexpr auto Fn = F;
  static constexpr size_t Cost = C;
};
template <typename T>
constexpr bool kIsDirect = false;
template <auto F, size_t C>
constexpr bool kIsDirect<Direct<F, C>> = true;

// Whether source S (a Direct or an ArgSource) is the ArgSource T.
template <auto S, ArgSource T>
constexpr bool IsSource() {
  if constexpr (std::is_same_v<decltype(S), ArgSource>) return S == T;
  else return false;
}

// Argument of a given value kind: 'i' int32, 'f' float, 's' text.
template <char L, auto S = kFromCall>
[[gnu::always_inline]] inline auto Get(const ScriptNode* n, int k) {
  if constexpr (kIsDirect<std::remove_cv_t<decltype(S)>>) {
    return decltype(S)::Fn(n->Arg(k));
  } else if constexpr (IsSource<S, kFromCall>()) {
    static_assert(L == 'i' || L == 'f', "texts are read with ArgText");
    if constexpr (L == 'i') return ArgInt(n, k);
    else return ArgFloat(n, k);
  } else if constexpr (IsSource<S, kFromConstant>()) {
    if constexpr (L == 'i') return n->Arg(k)->Payload.Int;
    else return n->Arg(k)->Payload.Float;
  } else {
    const VariableSlot* slot =
        ReadSlot<IsSource<S, kFromLocal>() ? kScopeLocal : kScopeGlobal>(n->Arg(k)->Payload.Slot);
    if constexpr (L == 'i') return slot ? static_cast<int32_t>(slot->Value) : 0;
    else return slot ? std::bit_cast<float>(slot->Value) : 0.0f;
  }
}

template <char L>
using ValueOf = std::conditional_t<L == 'i', int32_t, std::conditional_t<L == 'f', float, std::string>>;

// The records Get<L, S> reads in place (or inlines), which the handler pays
// for together with its own.
template <char L, auto S>
constexpr size_t InPlaceCost() {
  if constexpr (kIsDirect<std::remove_cv_t<decltype(S)>>) return decltype(S)::Cost;
  else return L != 's' && !IsSource<S, kFromCall>() ? 1 : 0;
}
template <char L, auto S>
constexpr size_t kInPlace = InPlaceCost<L, S>();

// What a handler pays on entry: its own record and those it reads in place.
// Work goes on after the budget is spent (every loop ends at its next pass),
// so the result is not needed here.
[[gnu::always_inline]] inline void Enter(size_t records = 1) { ChargeWork(records); }

inline bool Truth(int32_t v) { return v != 0; }
inline bool Truth(float v) { return v != 0.0f; }
template <char L, auto S = kFromCall>
[[gnu::always_inline]] inline bool ArgTruth(const ScriptNode* n, int k) {
  if constexpr (L == 's') {
    std::string made;
    return !ArgText(n, k, made).empty();
  } else {
    return Truth(Get<L, S>(n, k));
  }
}

// Evaluates argument k for its effects only.
template <char L>
[[gnu::always_inline]] inline void Drop(const ScriptNode* n, int k) {
  if constexpr (L == 's') {
    std::string made;
    ArgText(n, k, made);
  } else {
    Get<L>(n, k);
  }
}

// `made` holding `text` when it could be paid for, else holding nothing.
inline const std::string& Made(std::string& made, std::string&& text) {
  made = ChargeText(text.size()) ? std::move(text) : std::string();
  return made;
}

// Argument k's text held while other arguments are evaluated. Unless those
// cannot assign a variable (Fixed), a variable's text is copied first, so an
// assignment there cannot change it.
template <bool Fixed>
[[gnu::always_inline]] inline const std::string& HeldText(const ScriptNode* n, int k, std::string& made) {
  const std::string& t = ArgText(n, k, made);
  if constexpr (!Fixed) {
    if (&t != &made) {
      ChargeWork(t.size());
      made = t;
      return made;
    }
  }
  return t;
}

// ---- assignment ----------------------------------------------------------

// A text assignment: a text made for it moves into the variable, another's
// text is copied (and paid for). The result is the variable's own text.
// SV: kFromCall, or kFromConstant to copy a text constant in place.
template <int Scope, auto SV = kFromCall>
const std::string& SetText(const ScriptNode* n, std::string& made) {
  const std::string* value;
  if constexpr (IsSource<SV, kFromConstant>()) {
    Enter(2);
    value = n->Arg(2)->Payload.Text;
  } else {
    Enter();
    value = &ArgText(n, 2, made);
  }
  // Once stopped, no text is made, so none is stored: the variable keeps the
  // last text the budget paid for.
  if (detail::g_script.WorkLeft < 0) [[unlikely]] return EmptyText();
  const int32_t index = n->Arg(1)->Payload.Slot;
  // Growing the memory moves every slot, the one the value may be in too.
  if (value != &made && !SlotIsThere<Scope>(index)) value = &(made = *value);
  VariableSlot* slot = WriteSlot<Scope>(index);
  if (!slot) return EmptyText();
  if (value == &made) {
    slot->Text.swap(made);
  } else if (value != &slot->Text) {
    ChargeWork(value->size());
    slot->Text = *value;
  }
  return slot->Text;
}

// Var and Val are the variable's and the value's letters (numbers).
template <int Scope, char Var, char Val, auto SV = kFromCall>
ValueOf<Var> Set(const ScriptNode* n) {
  Enter(1 + kInPlace<Val, SV>);
  auto value = Get<Val, SV>(n, 2);
  VariableSlot* slot = WriteSlot<Scope>(n->Arg(1)->Payload.Slot);
  if constexpr (Var == 'i') {
    int32_t v;
    if constexpr (Val == 'f') v = RoundToInteger(value);
    else v = value;
    if (!slot) return v;
    slot->Value = static_cast<uint32_t>(v);
    return static_cast<int32_t>(slot->Value);
  } else {
    float v = static_cast<float>(value);
    if (!slot) return v;
    slot->Value = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(slot->Value);
  }
}

// ---- sequence, Get, conversions --------------------------------------------

inline int32_t Compound(const ScriptNode* n) {
  Enter();
  for (int k = 1; k <= n->Count(); ++k) {
    const ScriptNode* a = n->Arg(k);
    switch (a->Type) {
      case kTypeInteger: a->EvalInt(); break;
      case kTypeFloat: a->EvalFloat(); break;
      case kTypeString: Drop<'s'>(n, k); break;
      default: break;
    }
  }
  return 0;
}

// Scripts never read memory by address: every value gives the empty text.
inline const std::string& GetText(const ScriptNode* n, std::string&) {
  Enter();
  ArgInt(n, 1);
  return EmptyText();
}

// Text to number costs the text's length, number to text the length made.
inline int32_t IntegerOfText(const std::string& text) {
  ChargeWork(text.size());
  return TextToInteger(text);
}
inline float FloatOfText(const std::string& text) {
  ChargeWork(text.size());
  return TextToFloat(text);
}

inline int32_t IntegerOfInteger(const ScriptNode* n) { return Enter(), ArgInt(n, 1); }
inline int32_t IntegerOfFloat(const ScriptNode* n) { return Enter(), RoundToInteger(ArgFloat(n, 1)); }
inline int32_t IntegerOfText(const ScriptNode* n) {
  Enter();
  std::string made;
  return IntegerOfText(ArgText(n, 1, made));
}
inline float FloatOfInteger(const ScriptNode* n) { return Enter(), static_cast<float>(ArgInt(n, 1)); }
inline float FloatOfFloat(const ScriptNode* n) { return Enter(), ArgFloat(n, 1); }
inline float FloatOfText(const ScriptNode* n) {
  Enter();
  std::string made;
  return FloatOfText(ArgText(n, 1, made));
}
inline const std::string& TextOfInteger(const ScriptNode* n, std::string& made) {
  Enter();
  return Made(made, IntegerToText(ArgInt(n, 1)));
}
inline const std::string& TextOfFloat(const ScriptNode* n, std::string& made) {
  Enter();
  return Made(made, FloatToText(ArgFloat(n, 1)));
}
inline const std::string& TextOfText(const ScriptNode* n, std::string& made) {
  Enter();
  return ArgText(n, 1, made);
}

// ---- arithmetic ------------------------------------------------------------

enum class Op { Plus, Minus, Times, Divide, Power, Mod };

// a to the power b, correctly rounded: the double power of two floats is
// exact wherever the result fits a double, and its one rounding to float
// then goes to the nearest, ties to even. The special cases (0^0 = 1, a
// negative base with a fractional exponent = NaN) are the double function's.
inline float PowerOf(float a, float b) {
  return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

inline float FloatOp(Op op, float a, float b) {
  switch (op) {
    case Op::Plus: return a + b;
    case Op::Minus: return a - b;
    case Op::Times: return a * b;
    case Op::Divide: return a / b;
    case Op::Power: return PowerOf(a, b);
    case Op::Mod: return std::fmod(a, b);
  }
  return 0.0f;
}

inline int32_t IntOp(Op op, int32_t a, int32_t b) {
  switch (op) {
    case Op::Plus: return WrapAdd(a, b);
    case Op::Minus: return WrapSub(a, b);
    case Op::Times: return WrapMul(a, b);
    case Op::Divide: return SafeDiv(a, b);
    case Op::Power: return RoundToInteger(PowerOf(static_cast<float>(a), static_cast<float>(b)));
    case Op::Mod: return SafeMod(a, b);
  }
  return 0;
}

// Power evaluates b before a; so do the float forms of Mod.
constexpr bool SecondFirst(Op op, bool isFloat) { return op == Op::Power || (op == Op::Mod && isFloat); }

// Pay = false: the variant a parent inlines and pays for (see Direct).
template <Op O, char A, char B, auto SA = kFromCall, auto SB = kFromCall, bool Pay = true>
[[gnu::always_inline]] inline auto Arith(const ScriptNode* n) {
  constexpr bool isFloat = A == 'f' || B == 'f';
  if constexpr (Pay) Enter(1 + kInPlace<A, SA> + kInPlace<B, SB>);
  ValueOf<A> a;
  ValueOf<B> b;
  if constexpr (SecondFirst(O, isFloat)) {
    b = Get<B, SB>(n, 2);
    a = Get<A, SA>(n, 1);
  } else {
    a = Get<A, SA>(n, 1);
    b = Get<B, SB>(n, 2);
  }
  if constexpr (isFloat) return FloatOp(O, static_cast<float>(a), static_cast<float>(b));
  else return IntOp(O, a, b);
}

// Fixed: the second text cannot assign a variable (see HeldText).
template <bool Fixed = false>
const std::string& JoinTexts(const ScriptNode* n, std::string& made) {
  Enter();
  std::string first, second;
  const std::string& a = HeldText<Fixed>(n, 1, first);
  const std::string& b = ArgText(n, 2, second);
  if (!ChargeText(a.size() + b.size())) return made = std::string(), made;
  if (&a == &first) {
    made = std::move(first);  // a text made for this join grows in place
  } else {
    made.clear();
    made.reserve(a.size() + b.size());
    made += a;
  }
  made += b;
  return made;
}

inline int32_t NegateInteger(const ScriptNode* n) { return Enter(), WrapNeg(ArgInt(n, 1)); }
inline float NegateFloat(const ScriptNode* n) { return Enter(), -ArgFloat(n, 1); }

// ---- comparisons -------------------------------------------------------------

enum class Cmp { Equal, Unequal, Less, Greater, LessEqual, GreaterEqual };

template <typename T>
bool Compare(Cmp c, const T& a, const T& b) {
  switch (c) {
    case Cmp::Equal: return a == b;
    case Cmp::Unequal: return a != b;
    case Cmp::Less: return a < b;
    case Cmp::Greater: return a > b;
    case Cmp::LessEqual: return a <= b;
    case Cmp::GreaterEqual: return a >= b;
  }
  return false;
}

// The second operand takes the type of the first.
template <Cmp C, char A, char B, auto SA = kFromCall, auto SB = kFromCall, bool Pay = true>
[[gnu::always_inline]] inline int32_t Comparison(const ScriptNode* n) {
  if constexpr (Pay) Enter(1 + kInPlace<A, SA> + kInPlace<B, SB>);
  auto a = Get<A, SA>(n, 1);
  auto b = Get<B, SB>(n, 2);
  if constexpr (A == 'i' && B == 'f') return Compare<int32_t>(C, a, RoundToInteger(b)) ? 1 : 0;
  else if constexpr (A == 'f' && B == 'i') return Compare<float>(C, a, static_cast<float>(b)) ? 1 : 0;
  else return Compare(C, a, b) ? 1 : 0;
}

// Equal and Unequal of two texts pay for the bytes they compare.
template <Cmp C, bool Fixed = false>
int32_t CompareTexts(const ScriptNode* n) {
  Enter();
  std::string first, second;
  const std::string& a = HeldText<Fixed>(n, 1, first);
  const std::string& b = ArgText(n, 2, second);
  ChargeWork(std::min(a.size(), b.size()));
  return Compare(C, a, b) ? 1 : 0;
}

// ---- logic, conditionals, loops ----------------------------------------------

template <char A, char B, auto SB = kFromCall>
int32_t And(const ScriptNode* n) {
  Enter(1 + kInPlace<B, SB>);
  if (!ArgTruth<A>(n, 1)) return 0;
  return ArgTruth<B, SB>(n, 2) ? 1 : 0;
}
template <char A, char B, auto SB = kFromCall>
int32_t Or(const ScriptNode* n) {
  Enter(1 + kInPlace<B, SB>);
  if (ArgTruth<A>(n, 1)) return 1;
  return ArgTruth<B, SB>(n, 2) ? 1 : 0;
}
template <char A, char B>
int32_t XOr(const ScriptNode* n) {
  Enter();
  bool a = ArgTruth<A>(n, 1);
  bool b = ArgTruth<B>(n, 2);
  return a != b ? 1 : 0;
}
template <char A>
int32_t Not(const ScriptNode* n) {
  Enter();
  return ArgTruth<A>(n, 1) ? 0 : 1;
}

template <char R, char C, auto SC = kFromCall>
ValueOf<R> If(const ScriptNode* n) {
  Enter(1 + kInPlace<C, SC>);
  return ArgTruth<C, SC>(n, 1) ? Get<R>(n, 2) : Get<R>(n, 3);
}
// The branch's text is passed on as it is.
template <char C, auto SC = kFromCall>
const std::string& IfText(const ScriptNode* n, std::string& made) {
  Enter(1 + kInPlace<C, SC>);
  return ArgTruth<C, SC>(n, 1) ? ArgText(n, 2, made) : ArgText(n, 3, made);
}

// Counts one loop pass against the evaluation's budgets, with `units` of
// work; false once either is spent, which ends every loop of this evaluation
// and leaves a message.
[[gnu::always_inline]] inline bool LoopPass(size_t units) {
  ScriptEngine& e = Engine();
  if (--e.LoopBudget >= 0 && ChargeWork(units)) [[likely]]
    return true;
  if (!e.LoopAborted) {
    e.LoopAborted = true;
    e.LastError = LoopLimitMessage();
  }
  return false;
}

// A pass pays its own unit and the next test of the condition together.
template <char C, char B, auto SC = kFromCall>
int32_t While(const ScriptNode* n) {
  Enter(1 + kInPlace<C, SC>);
  while (ArgTruth<C, SC>(n, 1)) {
    if (!LoopPass(1 + kInPlace<C, SC>)) break;
    Drop<B>(n, 2);
  }
  return 0;
}

// ---- mathematics -------------------------------------------------------------

template <char A>
float Sin(const ScriptNode* n) { return Enter(), std::sin(static_cast<float>(Get<A>(n, 1))); }
template <char A>
float Cos(const ScriptNode* n) { return Enter(), std::cos(static_cast<float>(Get<A>(n, 1))); }
template <char A>
float Tan(const ScriptNode* n) { return Enter(), std::tan(static_cast<float>(Get<A>(n, 1))); }

inline int32_t AbsInteger(const ScriptNode* n) {
  Enter();
  int32_t v = ArgInt(n, 1);
  return v < 0 ? WrapNeg(v) : v;
}
inline float AbsFloat(const ScriptNode* n) { return Enter(), std::fabs(ArgFloat(n, 1)); }
inline int32_t SignInteger(const ScriptNode* n) {
  Enter();
  int32_t v = ArgInt(n, 1);
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}
inline float SignFloat(const ScriptNode* n) {
  Enter();
  float v = ArgFloat(n, 1);
  return v < 0.0f ? -1.0f : v > 0.0f ? 1.0f : 0.0f;
}

inline int32_t Max(const ScriptNode* n) {
  Enter();
  int32_t best = INT32_MIN;
  for (int k = 1; k <= n->Count(); ++k) {
    int32_t v = ArgInt(n, k);
    if (v > best) best = v;
  }
  return best;
}
inline int32_t Min(const ScriptNode* n) {
  Enter();
  int32_t best = INT32_MAX;
  for (int k = 1; k <= n->Count(); ++k) {
    int32_t v = ArgInt(n, k);
    if (v < best) best = v;
  }
  return best;
}

template <char L>
ValueOf<L> Limit(const ScriptNode* n) {
  Enter();
  auto v = Get<L>(n, 1);
  auto low = Get<L>(n, 2);
  auto high = Get<L>(n, 3);
  if (v < low) return low;
  if (v > high) return low > high ? low : high;
  return v;
}

// ---- texts and lists ----------------------------------------------------------

constexpr char kListStart = 2, kListEnd = 3, kItemSeparator = 30;

// S: kFromCall, or kFromLocal / kFromGlobal to read a variable's length in
// place. Pay = false: the variant a parent inlines and pays for.
template <auto S = kFromCall, bool Pay = true>
int32_t Length(const ScriptNode* n) {
  if constexpr (IsSource<S, kFromCall>()) {
    if constexpr (Pay) Enter();
    std::string made;
    return static_cast<int32_t>(ArgText(n, 1, made).size());
  } else {
    if constexpr (Pay) Enter(2);
    const VariableSlot* slot =
        ReadSlot<IsSource<S, kFromLocal>() ? kScopeLocal : kScopeGlobal>(n->Arg(1)->Payload.Slot);
    return slot ? static_cast<int32_t>(slot->Text.size()) : 0;
  }
}

// `text` is `made` itself or a text that outlives this call.
inline const std::string& Piece(const std::string& text, int32_t start, int64_t length, std::string& made) {
  if (start < 1) start = 1;
  if (length < 0) length = 0;
  const size_t from = static_cast<size_t>(start) - 1;
  if (from >= text.size()) return made = std::string(), made;
  const size_t count = std::min(text.size() - from, static_cast<size_t>(std::min<int64_t>(length, INT32_MAX)));
  if (!ChargeText(count)) return made = std::string(), made;
  if (&text == &made) {
    if (from != 0) std::memmove(made.data(), made.data() + from, count);
    made.resize(count);
  } else {
    made.resize(count);  // within the small-text buffer for most pieces
    std::memcpy(made.data(), text.data() + from, count);
  }
  return made;
}
inline const std::string& PartFrom(const ScriptNode* n, std::string& made) {
  Enter();
  int32_t start = ArgInt(n, 2);
  return Piece(ArgText(n, 1, made), start, INT64_MAX, made);
}
template <auto SS = kFromCall, auto SL = kFromCall>
const std::string& PartOfLength(const ScriptNode* n, std::string& made) {
  Enter(1 + kInPlace<'i', SS> + kInPlace<'i', SL>);
  int32_t length = Get<'i', SL>(n, 3);
  int32_t start = Get<'i', SS>(n, 2);
  return Piece(ArgText(n, 1, made), start, length, made);
}

inline const std::string& List(const ScriptNode* n, std::string& made) {
  Enter();
  std::string out(1, kListStart);
  std::string itemMade;
  for (int k = 1; k <= n->Count(); ++k) {
    if (k > 1) out += kItemSeparator;
    const std::string& item = ArgText(n, k, itemMade);
    if (out.size() + item.size() + 1 > kScriptTextLimit) {
      StopEvaluation(TextLimitMessage());
      return made = std::string(), made;
    }
    if (!ChargeWork(item.size() + 1)) return made = std::string(), made;
    out += item;
  }
  out += kListEnd;
  made = std::move(out);
  return made;
}

// Walks a list text as Count and Take do; returns the item count, and the
// bounds of item `index` when it is closed. Take stops at the end of its
// item (`toEnd` false); the bytes walked are paid for.
inline int32_t ScanList(const std::string& t, int32_t index, size_t* start, size_t* end, bool toEnd = true) {
  int32_t depth = 0, count = 0;
  bool haveStart = false, haveEnd = false;
  const size_t size = t.size();
  size_t i = 0;
  for (; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c > kItemSeparator || (c != kListStart && c != kListEnd && c != kItemSeparator)) [[likely]]
      continue;
    if (c == kListStart) {
      ++depth;
      if (depth == 1 && !(i + 1 < size && t[i + 1] == kListEnd)) {
        ++count;
        if (count == index) *start = i + 1, haveStart = true;
      }
    } else if (c == kListEnd) {
      --depth;
      if (depth == 0 && count == index) *end = i, haveEnd = true;
    } else if (depth == 1) {
      ++count;
      if (count == index) *start = i + 1, haveStart = true;
      else if (count == int64_t{index} + 1) *end = i, haveEnd = true;
    }
    if (haveEnd && !toEnd) break;
  }
  ChargeWork(i);
  if (!(haveStart && haveEnd)) *start = *end = std::string::npos;
  return count;
}

// A text argument read in place when S is kFromLocal or kFromGlobal (the
// caller pays for the record), else through its evaluator.
template <auto S>
[[gnu::always_inline]] inline const std::string& TextArg(const ScriptNode* n, int k, std::string& made) {
  if constexpr (IsSource<S, kFromLocal>() || IsSource<S, kFromGlobal>()) {
    const VariableSlot* slot =
        ReadSlot<IsSource<S, kFromLocal>() ? kScopeLocal : kScopeGlobal>(n->Arg(k)->Payload.Slot);
    return slot ? slot->Text : EmptyText();
  } else {
    return ArgText(n, k, made);
  }
}
template <auto S>
constexpr size_t kTextInPlace = IsSource<S, kFromLocal>() || IsSource<S, kFromGlobal>() ? 1 : 0;

template <auto S = kFromCall>
int32_t Count(const ScriptNode* n) {
  Enter(1 + kTextInPlace<S>);
  std::string made;
  size_t s = std::string::npos, e = std::string::npos;
  return ScanList(TextArg<S>(n, 1, made), 0, &s, &e);
}

// Fixed: the index cannot assign a variable (see HeldText).
// SL, SI: where the list and the index come from; a list is read in place
// only when Fixed.
template <bool Fixed = false, auto SL = kFromCall, auto SI = kFromCall>
const std::string& Take(const ScriptNode* n, std::string& made) {
  static_assert(Fixed || IsSource<SL, kFromCall>());
  Enter(1 + kTextInPlace<SL> + kInPlace<'i', SI>);
  const std::string& text = IsSource<SL, kFromCall>() ? HeldText<Fixed>(n, 1, made) : TextArg<SL>(n, 1, made);
  int32_t index = Get<'i', SI>(n, 2);
  size_t s = std::string::npos, e = std::string::npos;
  ScanList(text, index, &s, &e, false);
  if (s == std::string::npos || e < s) return made = std::string(), made;
  return Piece(text, static_cast<int32_t>(s + 1), static_cast<int64_t>(e - s), made);
}

// ---- colour -------------------------------------------------------------------

inline int32_t Blend(const ScriptNode* n) {
  Enter();
  float f = ArgFloat(n, 3);
  int32_t a = ArgInt(n, 1);
  int32_t b = ArgInt(n, 2);
  int32_t alpha = RoundToInteger(static_cast<double>(f * 255.0f));
  if (alpha == INT32_MIN) alpha = 0;  // NaN
  alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * (255 - alpha) + cb * alpha) / 255) << shift;
  }
  return out;
}

}  // namespace zv::builtins
