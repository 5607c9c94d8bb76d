// Evaluators specialised by where their number arguments come from. The
// record keeps its place, size and arguments; only the function it points to
// changes, to one that reads constant and variable arguments in place instead
// of calling their evaluators. Results and evaluation order stay the same.
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "script/builtins.h"
#include "script/compiler.h"

namespace zv {

namespace {

namespace b = builtins;
using b::kArgSourceCount;
using b::kFromCall;
using b::kFromConstant;
using b::kFromLocal;
using b::kFromGlobal;

// The variants of one handler by the sources of two of its arguments (0: the
// argument does not choose).
struct Family {
  int first = 0, second = 0;
  std::array<ScriptEvaluator, kArgSourceCount * kArgSourceCount> variants{};
};

uintptr_t Key(ScriptEvaluator e) { return std::bit_cast<uintptr_t>(e); }

constexpr b::ArgSource Source(size_t i) { return static_cast<b::ArgSource>(i); }

using FamilyTable = std::unordered_map<uintptr_t, Family>;

template <b::Op O, char A, char B, size_t... I>
void AddArith(FamilyTable& t, std::index_sequence<I...>) {
  Family f{1, 2, {ScriptEvaluator(&b::Arith<O, A, B, Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Arith<O, A, B>))] = f;
}
template <b::Cmp C, char A, char B, size_t... I>
void AddComparison(FamilyTable& t, std::index_sequence<I...>) {
  Family f{1, 2, {ScriptEvaluator(&b::Comparison<C, A, B, Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Comparison<C, A, B>))] = f;
}
// Set chooses by its value (argument 2) alone.
template <int Scope, char Var, char Val, size_t... I>
void AddSet(FamilyTable& t, std::index_sequence<I...>) {
  Family f{0, 2, {ScriptEvaluator(&b::Set<Scope, Var, Val, Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Set<Scope, Var, Val>))] = f;
}

constexpr auto kAllPairs = std::make_index_sequence<kArgSourceCount * kArgSourceCount>();

// visit.template operator()<A, B>() for the four pairs of number letters.
template <typename Visit>
void ForNumberPairs(Visit&& visit) {
  visit.template operator()<'i', 'i'>();
  visit.template operator()<'i', 'f'>();
  visit.template operator()<'f', 'i'>();
  visit.template operator()<'f', 'f'>();
}

template <b::Op O>
void AddArithOp(FamilyTable& t) {
  ForNumberPairs([&t]<char A, char B>() { AddArith<O, A, B>(t, kAllPairs); });
}
template <b::Cmp C>
void AddComparisonOp(FamilyTable& t) {
  ForNumberPairs([&t]<char A, char B>() { AddComparison<C, A, B>(t, kAllPairs); });
}
template <int Scope>
void AddSetScope(FamilyTable& t) {
  ForNumberPairs([&t]<char Var, char Val>() { AddSet<Scope, Var, Val>(t, kAllPairs); });
}

const FamilyTable& Families() {
  static const FamilyTable table = [] {
    FamilyTable t;
    AddArithOp<b::Op::Plus>(t);
    AddArithOp<b::Op::Minus>(t);
    AddArithOp<b::Op::Times>(t);
    AddArithOp<b::Op::Divide>(t);
    AddArithOp<b::Op::Power>(t);
    AddArithOp<b::Op::Mod>(t);
    AddComparisonOp<b::Cmp::Equal>(t);
    AddComparisonOp<b::Cmp::Unequal>(t);
    AddComparisonOp<b::Cmp::Less>(t);
    AddComparisonOp<b::Cmp::Greater>(t);
    AddComparisonOp<b::Cmp::LessEqual>(t);
    AddComparisonOp<b::Cmp::GreaterEqual>(t);
    AddSetScope<kScopeLocal>(t);
    AddSetScope<kScopeGlobal>(t);
    AddSetScope<kScopeLink>(t);
    return t;
  }();
  return table;
}

// Second step: a handler whose argument is one of the in-place variants
// above gets a variant that calls that argument's evaluator directly. Only
// the pairs that loops and conditions are made of are listed.
using ArgKey = std::pair<uintptr_t, std::pair<int, uintptr_t>>;  // handler, argument, its evaluator
struct ArgKeyHash {
  size_t operator()(const ArgKey& k) const {
    return std::hash<uintptr_t>()(k.first) * 31u + std::hash<uintptr_t>()(k.second.second) * 7u +
           static_cast<size_t>(k.second.first);
  }
};
// The variant by the source of the handler's other argument; a source that
// has no variant of its own takes the one for a call, which suits any record.
using KnownArgVariants = std::array<ScriptEvaluator, kArgSourceCount>;
using KnownArgTable = std::unordered_map<ArgKey, KnownArgVariants, ArgKeyHash>;

KnownArgVariants Alike(ScriptEvaluator variant) { return {variant, variant, variant, variant}; }

// Plus, Minus, Times and Divide whose argument 2 is the known F (of letter
// R, inlined as D) and whose argument 1 is a call, a constant or a local.
template <b::Op O, char A, auto F, auto D, char R, typename Add>
void AddArithOver(Add& add) {
  add(&b::Arith<O, A, R>, 2, F,
      KnownArgVariants{&b::Arith<O, A, R, kFromCall, D>, &b::Arith<O, A, R, kFromConstant, D>,
                       &b::Arith<O, A, R, kFromLocal, D>, &b::Arith<O, A, R, kFromCall, D>});
}
template <auto F, auto D, char R, typename Add>
void AddArithOverAll(Add& add) {
  AddArithOver<b::Op::Plus, 'i', F, D, R>(add);
  AddArithOver<b::Op::Plus, 'f', F, D, R>(add);
  AddArithOver<b::Op::Minus, 'i', F, D, R>(add);
  AddArithOver<b::Op::Minus, 'f', F, D, R>(add);
  AddArithOver<b::Op::Times, 'i', F, D, R>(add);
  AddArithOver<b::Op::Times, 'f', F, D, R>(add);
  AddArithOver<b::Op::Divide, 'i', F, D, R>(add);
  AddArithOver<b::Op::Divide, 'f', F, D, R>(add);
}

// Both operands of these variants are read in place: the record and its two
// arguments.
constexpr size_t kLeafPairCost = 3;

// The in-place variants whose operands are constants or locals:
// visit.template operator()<evaluator, its inlined form, result letter>()
// for each.
template <b::Op O, char A, char B, auto SA, auto SB, char R, typename Visit>
void ArithLeaf(Visit& visit) {
  visit.template operator()<&b::Arith<O, A, B, SA, SB>,
                            b::Direct<&b::Arith<O, A, B, SA, SB, false>, kLeafPairCost>{}, R>();
}
template <b::Op O, char A, char B, typename Visit>
void ArithLeaves(Visit& visit) {
  constexpr char R = A == 'i' && B == 'i' ? 'i' : 'f';
  ArithLeaf<O, A, B, kFromLocal, kFromConstant, R>(visit);
  ArithLeaf<O, A, B, kFromConstant, kFromLocal, R>(visit);
  ArithLeaf<O, A, B, kFromLocal, kFromLocal, R>(visit);
}
template <b::Op O, typename Visit>
void ArithLeavesOf(Visit& visit) {
  ForNumberPairs([&visit]<char A, char B>() { ArithLeaves<O, A, B>(visit); });
}
template <b::Cmp C, char A, char B, auto SA, auto SB, typename Visit>
void ComparisonLeaf(Visit& visit) {
  visit.template operator()<&b::Comparison<C, A, B, SA, SB>,
                            b::Direct<&b::Comparison<C, A, B, SA, SB, false>, kLeafPairCost>{}, 'i'>();
}
template <b::Cmp C, char A, char B, typename Visit>
void ComparisonLeaves(Visit& visit) {
  ComparisonLeaf<C, A, B, kFromLocal, kFromConstant>(visit);
  ComparisonLeaf<C, A, B, kFromConstant, kFromLocal>(visit);
  ComparisonLeaf<C, A, B, kFromLocal, kFromLocal>(visit);
}
template <b::Cmp C, typename Visit>
void ComparisonLeavesOf(Visit& visit) {
  ForNumberPairs([&visit]<char A, char B>() { ComparisonLeaves<C, A, B>(visit); });
}

const KnownArgTable& KnownArgs() {
  static const KnownArgTable table = [] {
    KnownArgTable t;
    auto add = [&t](ScriptEvaluator handler, int arg, ScriptEvaluator child, const KnownArgVariants& variants) {
      t[{Key(handler), {arg, Key(child)}}] = variants;
    };
    // Assignments of a computed number, and sums, differences, products and
    // quotients with a computed second operand.
    auto set = [&add]<auto F, auto D, char R>() {
      add(&b::Set<kScopeLocal, 'i', R>, 2, F, Alike(&b::Set<kScopeLocal, 'i', R, D>));
      add(&b::Set<kScopeLocal, 'f', R>, 2, F, Alike(&b::Set<kScopeLocal, 'f', R, D>));
      add(&b::Set<kScopeGlobal, 'i', R>, 2, F, Alike(&b::Set<kScopeGlobal, 'i', R, D>));
      add(&b::Set<kScopeGlobal, 'f', R>, 2, F, Alike(&b::Set<kScopeGlobal, 'f', R, D>));
      AddArithOverAll<F, D, R>(add);
    };
    ArithLeavesOf<b::Op::Plus>(set);
    ArithLeavesOf<b::Op::Minus>(set);
    ArithLeavesOf<b::Op::Times>(set);
    ArithLeavesOf<b::Op::Divide>(set);
    ArithLeavesOf<b::Op::Power>(set);
    ArithLeavesOf<b::Op::Mod>(set);
    // Loop and branch conditions, and the second operand of And and Or.
    auto condition = [&add]<auto F, auto D, char R>() {
      add(&b::While<'i', 'i'>, 1, F, Alike(&b::While<'i', 'i', D>));
      add(&b::While<'i', 'f'>, 1, F, Alike(&b::While<'i', 'f', D>));
      add(&b::While<'i', 's'>, 1, F, Alike(&b::While<'i', 's', D>));
      add(&b::If<'i', 'i'>, 1, F, Alike(&b::If<'i', 'i', D>));
      add(&b::If<'f', 'i'>, 1, F, Alike(&b::If<'f', 'i', D>));
      add(&b::IfText<'i'>, 1, F, Alike(&b::IfText<'i', D>));
      add(&b::And<'i', 'i'>, 2, F, Alike(&b::And<'i', 'i', D>));
      add(&b::Or<'i', 'i'>, 2, F, Alike(&b::Or<'i', 'i', D>));
    };
    ComparisonLeavesOf<b::Cmp::Equal>(condition);
    ComparisonLeavesOf<b::Cmp::Unequal>(condition);
    ComparisonLeavesOf<b::Cmp::Less>(condition);
    ComparisonLeavesOf<b::Cmp::Greater>(condition);
    ComparisonLeavesOf<b::Cmp::LessEqual>(condition);
    ComparisonLeavesOf<b::Cmp::GreaterEqual>(condition);
    return t;
  }();
  return table;
}

int SourceOf(const ScriptNode* a) {
  if (a->Kind == kNodeInteger || a->Kind == kNodeFloat) return kFromConstant;
  if (a->Kind == kNodeIdentifier && (a->Type == kTypeInteger || a->Type == kTypeFloat)) {
    if (Key(a->Evaluator) == Key(VariableEvaluator(kScopeLocal, a->Type))) return kFromLocal;
    if (Key(a->Evaluator) == Key(VariableEvaluator(kScopeGlobal, a->Type))) return kFromGlobal;
  }
  return kFromCall;
}

}  // namespace

ScriptEvaluator SpecialisedEvaluator(const ScriptNode* call, bool laterAssigns) {
  if (!laterAssigns) {
    static const std::unordered_map<uintptr_t, ScriptEvaluator> fixed = {
        {Key(&b::JoinTexts<>), &b::JoinTexts<true>},
        {Key(&b::CompareTexts<b::Cmp::Equal>), &b::CompareTexts<b::Cmp::Equal, true>},
        {Key(&b::CompareTexts<b::Cmp::Unequal>), &b::CompareTexts<b::Cmp::Unequal, true>},
        {Key(&b::Take<>), &b::Take<true>},
    };
    if (auto it = fixed.find(Key(call->Evaluator)); it != fixed.end()) return it->second;
  }
  const KnownArgTable& known = KnownArgs();
  for (int k = 1; k <= call->Count() && k <= 2; ++k) {
    auto it = known.find({Key(call->Evaluator), {k, Key(call->Arg(k)->Evaluator)}});
    if (it == known.end()) continue;
    const int other = call->Count() >= 2 ? SourceOf(call->Arg(3 - k)) : kFromCall;
    return it->second[static_cast<size_t>(other)];
  }
  const FamilyTable& t = Families();
  auto it = t.find(Key(call->Evaluator));
  if (it == t.end()) return call->Evaluator;
  const Family& f = it->second;
  const int first = f.first ? SourceOf(call->Arg(f.first)) : 0;
  const int second = f.second ? SourceOf(call->Arg(f.second)) : 0;
  return f.variants[static_cast<size_t>(first * kArgSourceCount + second)];
}

}  // namespace zv
