// First step: the variants of each arithmetic, comparison and assignment
// handler by where its number arguments come from.
#include "script/specialise.h"

namespace zv::specialise {

namespace {

constexpr b::ArgSource Source(size_t i) { return static_cast<b::ArgSource>(i); }
constexpr auto kAllPairs = std::make_index_sequence<kArgSourceCount * kArgSourceCount>();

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

// Take whose index cannot assign reads its list in place; Part reads its
// start and length in place.
template <size_t... I>
void AddListTexts(FamilyTable& t, std::index_sequence<I...>) {
  Family take{1, 2, {ScriptEvaluator(&b::Take<true, Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  for (size_t k = 0; k < kArgSourceCount; ++k)  // a list from a constant is read by its evaluator
    take.variants[kFromConstant * kArgSourceCount + k] = take.variants[kFromCall * kArgSourceCount + k];
  t[Key(&b::Take<true>)] = take;
  Family part{2, 3, {ScriptEvaluator(&b::PartOfLength<Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  t[Key(&b::PartOfLength<>)] = part;
}

}  // namespace

void AddFamilies(FamilyTable& t) {
  AddListTexts(t, kAllPairs);
  Family count{1, 0, {}};
  count.variants.fill(&b::Count<>);
  count.variants[kFromLocal * kArgSourceCount] = &b::Count<kFromLocal>;
  count.variants[kFromGlobal * kArgSourceCount] = &b::Count<kFromGlobal>;
  t[Key(&b::Count<>)] = count;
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
  // Text constants are assigned in place.
  auto setText = [&t]<int Scope>() {
    Family f{0, 2, {}};
    f.variants.fill(&b::SetText<Scope>);
    f.variants[kFromConstant] = &b::SetText<Scope, kFromConstant>;
    t[Key(&b::SetText<Scope>)] = f;
  };
  setText.template operator()<kScopeLocal>();
  setText.template operator()<kScopeGlobal>();
  setText.template operator()<kScopeLink>();
  // Length of a variable reads the variable's text in place.
  Family length{1, 0, {}};
  length.variants.fill(&b::Length<>);
  length.variants[kFromLocal * kArgSourceCount] = &b::Length<kFromLocal>;
  length.variants[kFromGlobal * kArgSourceCount] = &b::Length<kFromGlobal>;
  t[Key(&b::Length<>)] = length;
}

}  // namespace zv::specialise
