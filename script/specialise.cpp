// Evaluators specialised by where their arguments come from. The record
// keeps its place, size and arguments; only the function it points to
// changes, to one that reads constant and variable arguments in place instead
// of calling their evaluators, or runs a known argument's evaluator inlined.
// Results, evaluation order and the work charged stay the same.
//
// The tables are filled by the specialise_*.cpp files, which compile in
// parallel; the variants listed are those that loops and conditions are made
// of.
#include "script/specialise.h"

namespace zv {

namespace specialise {

// The length of a variable's text as a number operand.
void AddTextUses(KnownArgTable& t) {
  AddUsesOf<&b::Length<kFromLocal>, b::Direct<&b::Length<kFromLocal, false>, 2>{}, 'i'>(t);
  AddUsesOf<&b::Length<kFromGlobal>, b::Direct<&b::Length<kFromGlobal, false>, 2>{}, 'i'>(t);
}

namespace {

const FamilyTable& Families() {
  static const FamilyTable table = [] {
    FamilyTable t;
    AddFamilies(t);
    return t;
  }();
  return table;
}

const KnownArgTable& KnownArgs() {
  static const KnownArgTable table = [] {
    KnownArgTable t;
    for (auto fill : {AddKnownPlusLocal, AddKnownPlusGlobal, AddKnownMinusLocal, AddKnownMinusGlobal,
                      AddKnownTimesLocal, AddKnownTimesGlobal, AddKnownDivideLocal, AddKnownDivideGlobal,
                      AddKnownPowerLocal, AddKnownPowerGlobal, AddKnownModLocal, AddKnownModGlobal,
                      AddKnownComparisonsEqualityLocal, AddKnownComparisonsEqualityGlobal,
                      AddKnownComparisonsOrderLocal, AddKnownComparisonsOrderGlobal, AddTextUses})
      fill(t);
    return t;
  }();
  return table;
}

int SourceOf(const ScriptNode* a) {
  if (a->Kind == kNodeInteger || a->Kind == kNodeFloat || a->Kind == kNodeText) return kFromConstant;
  if (a->Kind == kNodeIdentifier) {
    if (Key(a->Evaluator) == Key(VariableEvaluator(kScopeLocal, a->Type))) return kFromLocal;
    if (Key(a->Evaluator) == Key(VariableEvaluator(kScopeGlobal, a->Type))) return kFromGlobal;
  }
  return kFromCall;
}

// The variant of `handler` for the call's arguments: a known argument's
// fused form first, else by where the arguments come from.
ScriptEvaluator ByArguments(const ScriptNode* call, ScriptEvaluator handler) {
  const KnownArgTable& known = KnownArgs();
  for (int k = 1; k <= call->Count() && k <= 2; ++k) {
    auto it = known.find({Key(handler), {k, Key(call->Arg(k)->Evaluator)}});
    if (it == known.end()) continue;
    const int other = call->Count() >= 2 ? SourceOf(call->Arg(3 - k)) : kFromCall;
    return it->second[static_cast<size_t>(other)];
  }
  const FamilyTable& t = Families();
  auto it = t.find(Key(handler));
  if (it == t.end()) return handler;
  const Family& f = it->second;
  const int first = f.first ? SourceOf(call->Arg(f.first)) : 0;
  const int second = f.second ? SourceOf(call->Arg(f.second)) : 0;
  return f.variants[static_cast<size_t>(first * kArgSourceCount + second)];
}

}  // namespace

}  // namespace specialise

ScriptEvaluator SpecialisedEvaluator(const ScriptNode* call, bool laterAssigns) {
  using namespace specialise;
  if (!laterAssigns) {
    static const std::unordered_map<uintptr_t, ScriptEvaluator> fixed = {
        {Key(&b::JoinTexts<>), &b::JoinTexts<true>},
        {Key(&b::CompareTexts<b::Cmp::Equal>), &b::CompareTexts<b::Cmp::Equal, true>},
        {Key(&b::CompareTexts<b::Cmp::Unequal>), &b::CompareTexts<b::Cmp::Unequal, true>},
        {Key(&b::Take<>), &b::Take<true>},
    };
    if (auto it = fixed.find(Key(call->Evaluator)); it != fixed.end()) return ByArguments(call, it->second);
  }
  return ByArguments(call, call->Evaluator);
}

}  // namespace zv
