#pragma once
// The tables of specialised evaluators, filled by several files so that
// they compile in parallel (each file instantiates its share of the
// variants). Internal to specialise*.cpp.
#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "script/builtins.h"
#include "script/compiler.h"

namespace zv::specialise {

namespace b = builtins;
using b::kArgSourceCount;
using b::kFromCall;
using b::kFromConstant;
using b::kFromGlobal;
using b::kFromLocal;

inline uintptr_t Key(ScriptEvaluator e) { return std::bit_cast<uintptr_t>(e); }

// Source pairs numbered first * kArgSourceCount + second.
constexpr b::ArgSource Source(size_t i) { return static_cast<b::ArgSource>(i); }
constexpr auto kAllPairs = std::make_index_sequence<kArgSourceCount * kArgSourceCount>();

// First step: the variants of one handler by the sources of two of its
// arguments (0: the argument does not choose).
struct Family {
  int first = 0, second = 0;
  std::array<ScriptEvaluator, kArgSourceCount * kArgSourceCount> variants{};
};
using FamilyTable = std::unordered_map<uintptr_t, Family>;

// Second step: a handler whose argument is one of the in-place variants gets
// a variant that runs that argument's evaluator inlined. Keyed by handler,
// argument number and the argument's evaluator; the variant is chosen by the
// source of the handler's other argument. A source without a variant of its
// own takes the one for a call, which suits any record.
using ArgKey = std::pair<uintptr_t, std::pair<int, uintptr_t>>;
struct ArgKeyHash {
  size_t operator()(const ArgKey& k) const {
    return std::hash<uintptr_t>()(k.first) * 31u + std::hash<uintptr_t>()(k.second.second) * 7u +
           static_cast<size_t>(k.second.first);
  }
};
using KnownArgVariants = std::array<ScriptEvaluator, kArgSourceCount>;
using KnownArgTable = std::unordered_map<ArgKey, KnownArgVariants, ArgKeyHash>;

inline KnownArgVariants Alike(ScriptEvaluator variant) { return {variant, variant, variant, variant}; }

inline void AddKnown(KnownArgTable& t, ScriptEvaluator handler, int arg, ScriptEvaluator child,
                     const KnownArgVariants& variants) {
  t[{Key(handler), {arg, Key(child)}}] = variants;
}

// visit.template operator()<A, B>() for the four pairs of number letters.
template <typename Visit>
void ForNumberPairs(Visit&& visit) {
  visit.template operator()<'i', 'i'>();
  visit.template operator()<'i', 'f'>();
  visit.template operator()<'f', 'i'>();
  visit.template operator()<'f', 'f'>();
}

// The operands read in place by the leaf variants: constants with locals, or
// with main-memory variables.
enum LeafGroup { kLocalLeaves, kGlobalLeaves };

// Both operands of a leaf variant are read in place: the record and its two
// arguments.
constexpr size_t kLeafPairCost = 3;

// visit.template operator()<evaluator, its inlined form, result letter>()
// for each leaf variant of O on A and B in group G.
template <b::Op O, char A, char B, LeafGroup G, typename Visit>
void ArithLeaves(Visit& visit) {
  constexpr char R = A == 'i' && B == 'i' ? 'i' : 'f';
  constexpr auto V = G == kLocalLeaves ? kFromLocal : kFromGlobal;
  auto leaf = [&visit]<auto SA, auto SB>() {
    visit.template operator()<&b::Arith<O, A, B, SA, SB>,
                              b::Direct<&b::Arith<O, A, B, SA, SB, false>, kLeafPairCost>{}, R>();
  };
  leaf.template operator()<V, kFromConstant>();
  leaf.template operator()<kFromConstant, V>();
  leaf.template operator()<V, V>();
}
template <b::Cmp C, char A, char B, LeafGroup G, typename Visit>
void ComparisonLeaves(Visit& visit) {
  constexpr auto V = G == kLocalLeaves ? kFromLocal : kFromGlobal;
  auto leaf = [&visit]<auto SA, auto SB>() {
    visit.template operator()<&b::Comparison<C, A, B, SA, SB>,
                              b::Direct<&b::Comparison<C, A, B, SA, SB, false>, kLeafPairCost>{}, 'i'>();
  };
  leaf.template operator()<V, kFromConstant>();
  leaf.template operator()<kFromConstant, V>();
  leaf.template operator()<V, V>();
}

// Plus, Minus, Times and Divide (and Mod, with Over1) whose argument K is the
// known F (of letter R, inlined as D), by the source of the other argument.
template <b::Op O, char Other, int K, auto F, auto D, char R>
void AddArithOver(KnownArgTable& t) {
  if constexpr (K == 2) {
    AddKnown(t, &b::Arith<O, Other, R>, 2, F,
             KnownArgVariants{&b::Arith<O, Other, R, kFromCall, D>, &b::Arith<O, Other, R, kFromConstant, D>,
                              &b::Arith<O, Other, R, kFromLocal, D>, &b::Arith<O, Other, R, kFromGlobal, D>});
  } else {
    AddKnown(t, &b::Arith<O, R, Other>, 1, F,
             KnownArgVariants{&b::Arith<O, R, Other, D, kFromCall>, &b::Arith<O, R, Other, D, kFromConstant>,
                              &b::Arith<O, R, Other, D, kFromLocal>, &b::Arith<O, R, Other, D, kFromGlobal>});
  }
}

// What a known number F of letter R (inlined as D) is fused into:
// assignments of it, the four basic operations with it as second operand,
// and Mod with it as first (Mod(i * k, 7)).
template <auto F, auto D, char R>
void AddUsesOf(KnownArgTable& t) {
  AddKnown(t, &b::Set<kScopeLocal, 'i', R>, 2, F, Alike(&b::Set<kScopeLocal, 'i', R, D>));
  AddKnown(t, &b::Set<kScopeLocal, 'f', R>, 2, F, Alike(&b::Set<kScopeLocal, 'f', R, D>));
  AddKnown(t, &b::Set<kScopeGlobal, 'i', R>, 2, F, Alike(&b::Set<kScopeGlobal, 'i', R, D>));
  AddKnown(t, &b::Set<kScopeGlobal, 'f', R>, 2, F, Alike(&b::Set<kScopeGlobal, 'f', R, D>));
  AddArithOver<b::Op::Plus, 'i', 2, F, D, R>(t);
  AddArithOver<b::Op::Plus, 'f', 2, F, D, R>(t);
  AddArithOver<b::Op::Minus, 'i', 2, F, D, R>(t);
  AddArithOver<b::Op::Minus, 'f', 2, F, D, R>(t);
  AddArithOver<b::Op::Times, 'i', 2, F, D, R>(t);
  AddArithOver<b::Op::Times, 'f', 2, F, D, R>(t);
  AddArithOver<b::Op::Divide, 'i', 2, F, D, R>(t);
  AddArithOver<b::Op::Divide, 'f', 2, F, D, R>(t);
  AddArithOver<b::Op::Mod, 'i', 1, F, D, R>(t);
}

// Mod of a known product F and a constant, itself fused into assignments,
// sums and differences: n = n + Mod(i * k, 7).
template <auto F, auto D, char R>
void AddModOfUses(KnownArgTable& t) {
  if constexpr (R == 'i') {
    constexpr auto M = &b::Arith<b::Op::Mod, 'i', 'i', D, kFromConstant>;
    constexpr size_t cost = std::remove_cv_t<decltype(D)>::Cost + 2;
    constexpr b::Direct<&b::Arith<b::Op::Mod, 'i', 'i', D, kFromConstant, false>, cost> MD{};
    AddKnown(t, &b::Set<kScopeLocal, 'i', 'i'>, 2, M, Alike(&b::Set<kScopeLocal, 'i', 'i', MD>));
    AddKnown(t, &b::Set<kScopeGlobal, 'i', 'i'>, 2, M, Alike(&b::Set<kScopeGlobal, 'i', 'i', MD>));
    AddArithOver<b::Op::Plus, 'i', 2, M, MD, 'i'>(t);
    AddArithOver<b::Op::Minus, 'i', 2, M, MD, 'i'>(t);
  }
}

// Loop and branch conditions, and the second operand of And and Or.
template <auto F, auto D>
void AddConditionUsesOf(KnownArgTable& t) {
  AddKnown(t, &b::While<'i', 'i'>, 1, F, Alike(&b::While<'i', 'i', D>));
  AddKnown(t, &b::While<'i', 'f'>, 1, F, Alike(&b::While<'i', 'f', D>));
  AddKnown(t, &b::While<'i', 's'>, 1, F, Alike(&b::While<'i', 's', D>));
  AddKnown(t, &b::If<'i', 'i'>, 1, F, Alike(&b::If<'i', 'i', D>));
  AddKnown(t, &b::If<'f', 'i'>, 1, F, Alike(&b::If<'f', 'i', D>));
  AddKnown(t, &b::IfText<'i'>, 1, F, Alike(&b::IfText<'i', D>));
  AddKnown(t, &b::And<'i', 'i'>, 2, F, Alike(&b::And<'i', 'i', D>));
  AddKnown(t, &b::Or<'i', 'i'>, 2, F, Alike(&b::Or<'i', 'i', D>));
}

// The uses of every leaf variant of one operation (or comparison) in one
// group; each instantiation lives in a file of its own.
template <b::Op O, LeafGroup G>
void AddArithLeafUses(KnownArgTable& t) {
  auto uses = [&t]<auto F, auto D, char R>() {
    AddUsesOf<F, D, R>(t);
    if constexpr (O == b::Op::Times) AddModOfUses<F, D, R>(t);
  };
  ForNumberPairs([&uses]<char A, char B>() { ArithLeaves<O, A, B, G>(uses); });
}
template <b::Cmp C, LeafGroup G>
void AddComparisonLeafUses(KnownArgTable& t) {
  auto uses = [&t]<auto F, auto D, char R>() { AddConditionUsesOf<F, D>(t); };
  ForNumberPairs([&uses]<char A, char B>() { ComparisonLeaves<C, A, B, G>(uses); });
}

// The fillers, one per file.
void AddFamilies(FamilyTable& t);
void AddArithFamilies(FamilyTable& t);
void AddComparisonFamilies(FamilyTable& t);
void AddTextUses(KnownArgTable& t);
void AddKnownPlusLocal(KnownArgTable& t);
void AddKnownPlusGlobal(KnownArgTable& t);
void AddKnownMinusLocal(KnownArgTable& t);
void AddKnownMinusGlobal(KnownArgTable& t);
void AddKnownTimesLocal(KnownArgTable& t);
void AddKnownTimesGlobal(KnownArgTable& t);
void AddKnownDivideLocal(KnownArgTable& t);
void AddKnownDivideGlobal(KnownArgTable& t);
void AddKnownPowerLocal(KnownArgTable& t);
void AddKnownPowerGlobal(KnownArgTable& t);
void AddKnownModLocal(KnownArgTable& t);
void AddKnownModGlobal(KnownArgTable& t);
void AddKnownComparisonsEqualityLocal(KnownArgTable& t);
void AddKnownComparisonsEqualityGlobal(KnownArgTable& t);
void AddKnownComparisonsOrderLocal(KnownArgTable& t);
void AddKnownComparisonsOrderGlobal(KnownArgTable& t);

}  // namespace zv::specialise
