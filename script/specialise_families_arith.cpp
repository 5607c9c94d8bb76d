// First step: the variants of each arithmetic handler by where its number
// arguments come from.
#include "script/specialise.h"

namespace zv::specialise {

namespace {

template <b::Op O, char A, char B, size_t... I>
void AddArith(FamilyTable& t, std::index_sequence<I...>) {
  Family f{1, 2, {ScriptEvaluator(&b::Arith<O, A, B, Source(I / kArgSourceCount), Source(I % kArgSourceCount)>)...}};
  t[Key(ScriptEvaluator(&b::Arith<O, A, B>))] = f;
}
template <b::Op O>
void AddArithOp(FamilyTable& t) {
  ForNumberPairs([&t]<char A, char B>() { AddArith<O, A, B>(t, kAllPairs); });
}

}  // namespace

void AddArithFamilies(FamilyTable& t) {
  AddArithOp<b::Op::Plus>(t);
  AddArithOp<b::Op::Minus>(t);
  AddArithOp<b::Op::Times>(t);
  AddArithOp<b::Op::Divide>(t);
  AddArithOp<b::Op::Power>(t);
  AddArithOp<b::Op::Mod>(t);
}

}  // namespace zv::specialise
