// First step: the variants of each assignment and text handler by where its
// arguments come from (the arithmetic and comparison ones have files of their
// own).
#include "script/specialise.h"

namespace zv::specialise {

namespace {

// Set chooses by its value (argument 2) alone.
template <int Scope, char Var, char Val, size_t... I>
void AddSet(FamilyTable& t, std::index_sequence<I...>) {
  Family f{0, 2, {ScriptEvaluator(&b::Set<Scope, Var, Val, Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Set<Scope, Var, Val>))] = f;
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
  AddArithFamilies(t);
  AddComparisonFamilies(t);
  AddListTexts(t, kAllPairs);
  Family count{1, 0, {}};
  count.variants.fill(&b::Count<>);
  count.variants[kFromLocal * kArgSourceCount] = &b::Count<kFromLocal>;
  count.variants[kFromGlobal * kArgSourceCount] = &b::Count<kFromGlobal>;
  t[Key(&b::Count<>)] = count;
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
