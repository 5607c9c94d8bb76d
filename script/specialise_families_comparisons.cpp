// First step: the variants of each comparison handler by where its number
// arguments come from.
#include "script/specialise.h"

namespace zv::specialise {

namespace {

template <b::Cmp C, char A, char B, size_t... I>
void AddComparison(FamilyTable& t, std::index_sequence<I...>) {
  Family f{1, 2, {ScriptEvaluator(&b::Comparison<C, A, B, Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Comparison<C, A, B>))] = f;
}
template <b::Cmp C>
void AddComparisonOp(FamilyTable& t) {
  ForNumberPairs([&t]<char A, char B>() { AddComparison<C, A, B>(t, kAllPairs); });
}

}  // namespace

void AddComparisonFamilies(FamilyTable& t) {
  AddComparisonOp<b::Cmp::Equal>(t);
  AddComparisonOp<b::Cmp::Unequal>(t);
  AddComparisonOp<b::Cmp::Less>(t);
  AddComparisonOp<b::Cmp::Greater>(t);
  AddComparisonOp<b::Cmp::LessEqual>(t);
  AddComparisonOp<b::Cmp::GreaterEqual>(t);
}

}  // namespace zv::specialise
