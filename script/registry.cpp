/*
 * Holds the table of built-ins by name and fills it with the core set. RegisterCoreBuiltins passes
 * its entries, directly or through the template helpers below, to RegisterBuiltin, which appends
 * them as overloads of their name. While compiling, CheckCall fetches the overloads with
 * FindBuiltin and takes the first whose signature fits the arguments, so order matters wherever
 * two signatures could accept the same call. The table is shared state reached through Registry(),
 * and its RegisteringCore flag decides what MayAssign later answers.
 */
#include "script/registry.h"

#include "script/builtins.h"

namespace zv {

namespace b = builtins;

BuiltinRegistry& Registry() {
  // Made at the first registration, whenever that comes.
  BuiltinRegistry*& registry = detail::g_script.Builtins;
  // A lookup can come before the first registration; it also creates the table and simply finds it
  // empty.
  if (!registry) registry = new BuiltinRegistry();
  return *registry;
}

// Appends and does not replace: a second registration with the same name and signature is kept but
// loses to the earlier one, because the search stops at the first fit. Order gets the name once,
// while Sequence and OverloadCount record repeats as well. The result is 0 in every case.
int32_t RegisterBuiltin(const std::string& name, ScriptEvaluator handler, const std::string& signature) {
  BuiltinRegistry& r = Registry();
  auto [it, added] = r.Names.try_emplace(name);
  if (added) r.Order.push_back(name);
  BuiltinOverload& o = it->second.emplace_back();
  o.Signature = signature;
  o.Core = r.RegisteringCore;
  // Without a valid result letter the overload is still listed, but has no handler, and CheckCall
  // passes over it.
  if (!signature.empty() && (signature[0] == 'i' || signature[0] == 'f' || signature[0] == 's')) {
    o.Handler = handler;
    o.HasHandler = handler.Int != nullptr;
  }
  ++r.OverloadCount;
  r.Sequence.emplace_back(name, signature);
  return 0;
}

// The vector returned is the live one in the table. A later registration under the same name may
// move its elements, so don't keep references to single overloads across registrations.
const std::vector<BuiltinOverload>* FindBuiltin(const std::string& name) {
  const BuiltinRegistry& r = Registry();
  auto it = r.Names.find(name);
  return it == r.Names.end() ? nullptr : &it->second;
}

// Answers for the call itself, not for its arguments: a While whose body assigns still gives false
// here, and the SetLocal inside it has to be asked separately. Plain "Set" needs no mention, since
// CheckCall has renamed it by the time a call is accepted. An unknown name counts as assigning,
// the cautious answer.
bool MayAssign(const std::string& name) {
  if (name == "SetLocal" || name == "SetGlobal" || name == "SetLink") return true;
  const std::vector<BuiltinOverload>* overloads = FindBuiltin(name);
  return !overloads || overloads->empty() || !overloads->front().Core;
}

namespace {

struct Registration {
  const char* name;
  ScriptEvaluator handler;
  const char* signature;
};

// The first parameter letter is the variable's type and also the result type; the second is the
// value's. Numbers may cross between integer and float, but text goes only into text variables: no
// signature here pairs 's' with 'i' or 'f'.
template <int Scope>
void RegisterSet(const char* name) {
  RegisterBuiltin(name, ScriptEvaluator(&b::Set<Scope, 'i', 'i'>), "iii");
  RegisterBuiltin(name, ScriptEvaluator(&b::Set<Scope, 'i', 'f'>), "iif");
  RegisterBuiltin(name, ScriptEvaluator(&b::Set<Scope, 'f', 'i'>), "ffi");
  RegisterBuiltin(name, ScriptEvaluator(&b::Set<Scope, 'f', 'f'>), "fff");
  RegisterBuiltin(name, ScriptEvaluator(&b::SetText<Scope>), "sss");
}

// The result is an integer only if both operands are; one float operand is enough to make it a
// float, as in "fif" for integer with float.
template <b::Op O>
void RegisterArith(const char* name) {
  RegisterBuiltin(name, ScriptEvaluator(&b::Arith<O, 'i', 'i'>), "iii");
  RegisterBuiltin(name, ScriptEvaluator(&b::Arith<O, 'i', 'f'>), "fif");
  RegisterBuiltin(name, ScriptEvaluator(&b::Arith<O, 'f', 'i'>), "ffi");
  RegisterBuiltin(name, ScriptEvaluator(&b::Arith<O, 'f', 'f'>), "fff");
}

// The result letter is 'i' whatever the operands are. Texts are not covered here; Equal and
// Unequal get their "iss" overload separately.
template <b::Cmp C>
void RegisterComparison(const char* name) {
  RegisterBuiltin(name, ScriptEvaluator(&b::Comparison<C, 'i', 'i'>), "iii");
  RegisterBuiltin(name, ScriptEvaluator(&b::Comparison<C, 'i', 'f'>), "iif");
  RegisterBuiltin(name, ScriptEvaluator(&b::Comparison<C, 'f', 'i'>), "ifi");
  RegisterBuiltin(name, ScriptEvaluator(&b::Comparison<C, 'f', 'f'>), "iff");
}

// The nine operand pairs of And, Or, XOr and While, in registration order.
template <template <char, char> class F>
void RegisterPairs(const char* name) {
  RegisterBuiltin(name, ScriptEvaluator(F<'i', 'i'>::fn), "iii");
  RegisterBuiltin(name, ScriptEvaluator(F<'i', 'f'>::fn), "iif");
  RegisterBuiltin(name, ScriptEvaluator(F<'f', 'i'>::fn), "ifi");
  RegisterBuiltin(name, ScriptEvaluator(F<'f', 'f'>::fn), "iff");
  RegisterBuiltin(name, ScriptEvaluator(F<'i', 's'>::fn), "iis");
  RegisterBuiltin(name, ScriptEvaluator(F<'f', 's'>::fn), "ifs");
  RegisterBuiltin(name, ScriptEvaluator(F<'s', 'i'>::fn), "isi");
  RegisterBuiltin(name, ScriptEvaluator(F<'s', 'f'>::fn), "isf");
  RegisterBuiltin(name, ScriptEvaluator(F<'s', 's'>::fn), "iss");
}
// A template template parameter accepts class templates but not function templates, so these
// wrappers carry the handlers' addresses into RegisterPairs.
template <char A, char B> struct AndFn { static constexpr IntEvaluator fn = &b::And<A, B>; };
template <char A, char B> struct OrFn { static constexpr IntEvaluator fn = &b::Or<A, B>; };
template <char A, char B> struct XOrFn { static constexpr IntEvaluator fn = &b::XOr<A, B>; };

}  // namespace

void RegisterCoreBuiltins() {
  BuiltinRegistry& r = Registry();
  if (r.CoreRegistered) return;
  r.CoreRegistered = true;
  // Overloads added while this is set are marked Core. It has to be cleared at the end, or
  // built-ins registered later would pass as core and MayAssign would deny that they can assign.
  r.RegisteringCore = true;

  // This entry has no handler and can never be chosen. It keeps the name known, so that the lookup
  // for '=' succeeds before CheckCall swaps in SetLocal, SetGlobal or SetLink.
  RegisterBuiltin("Set", ScriptEvaluator(), "");
  RegisterSet<kScopeGlobal>("SetGlobal");
  RegisterSet<kScopeLocal>("SetLocal");
  RegisterSet<kScopeLink>("SetLink");
  // '*' takes an argument of any type unconverted, and the final '_' repeats the letter before it,
  // so one statement or many will fit.
  RegisterBuiltin("Compound", ScriptEvaluator(&b::Compound), "i**_");
  RegisterBuiltin("Get", ScriptEvaluator(&b::GetText), "si");
  RegisterBuiltin("Integer", ScriptEvaluator(&b::IntegerOfInteger), "ii");
  RegisterBuiltin("Integer", ScriptEvaluator(&b::IntegerOfFloat), "if");
  RegisterBuiltin("Integer", ScriptEvaluator(&b::IntegerOfText), "is");
  RegisterBuiltin("Float", ScriptEvaluator(&b::FloatOfInteger), "fi");
  RegisterBuiltin("Float", ScriptEvaluator(&b::FloatOfFloat), "ff");
  RegisterBuiltin("Float", ScriptEvaluator(&b::FloatOfText), "fs");
  RegisterBuiltin("String", ScriptEvaluator(&b::TextOfInteger), "si");
  RegisterBuiltin("String", ScriptEvaluator(&b::TextOfFloat), "sf");
  RegisterBuiltin("String", ScriptEvaluator(&b::TextOfText), "ss");
  RegisterArith<b::Op::Plus>("Plus");
  RegisterArith<b::Op::Minus>("Minus");
  RegisterArith<b::Op::Times>("Times");
  RegisterArith<b::Op::Divide>("Divide");
  // One-operand forms share the name with the subtraction and are told apart by argument count.
  // They serve computed operands; a negated literal is folded into a constant by CheckCall.
  RegisterBuiltin("Minus", ScriptEvaluator(&b::NegateInteger), "ii");
  RegisterBuiltin("Minus", ScriptEvaluator(&b::NegateFloat), "ff");
  RegisterArith<b::Op::Power>("Power");
  RegisterArith<b::Op::Mod>("Mod");
  RegisterComparison<b::Cmp::Equal>("Equal");
  RegisterComparison<b::Cmp::Unequal>("Unequal");
  RegisterComparison<b::Cmp::Less>("Less");
  RegisterComparison<b::Cmp::Greater>("Greater");
  RegisterComparison<b::Cmp::LessEqual>("LessEqual");
  RegisterComparison<b::Cmp::GreaterEqual>("GreaterEqual");
  RegisterPairs<AndFn>("And");
  RegisterPairs<OrFn>("Or");
  RegisterPairs<XOrFn>("XOr");
  RegisterBuiltin("Not", ScriptEvaluator(&b::Not<'i'>), "ii");
  RegisterBuiltin("Not", ScriptEvaluator(&b::Not<'f'>), "if");
  RegisterBuiltin("Not", ScriptEvaluator(&b::Not<'s'>), "is");
  // The letters are result, condition, then the two branches. Both branches must have the result's
  // type: an integer branch beside a float one fits none of these and is reported as a type error.
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'i', 'i'>), "iiii");
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'f', 'i'>), "fiff");
  RegisterBuiltin("If", ScriptEvaluator(&b::IfText<'i'>), "siss");
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'i', 'f'>), "ifii");
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'f', 'f'>), "ffff");
  RegisterBuiltin("If", ScriptEvaluator(&b::IfText<'f'>), "sfss");
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'i', 's'>), "isii");
  RegisterBuiltin("If", ScriptEvaluator(&b::If<'f', 's'>), "fsff");
  RegisterBuiltin("If", ScriptEvaluator(&b::IfText<'s'>), "ssss");
  RegisterBuiltin("Sin", ScriptEvaluator(&b::Sin<'i'>), "fi");
  RegisterBuiltin("Sin", ScriptEvaluator(&b::Sin<'f'>), "ff");
  RegisterBuiltin("Cos", ScriptEvaluator(&b::Cos<'i'>), "fi");
  RegisterBuiltin("Cos", ScriptEvaluator(&b::Cos<'f'>), "ff");
  RegisterBuiltin("Tan", ScriptEvaluator(&b::Tan<'i'>), "fi");
  RegisterBuiltin("Tan", ScriptEvaluator(&b::Tan<'f'>), "ff");
  RegisterBuiltin("Abs", ScriptEvaluator(&b::AbsInteger), "ii");
  RegisterBuiltin("Abs", ScriptEvaluator(&b::AbsFloat), "ff");
  RegisterBuiltin("Sign", ScriptEvaluator(&b::SignInteger), "ii");
  RegisterBuiltin("Sign", ScriptEvaluator(&b::SignFloat), "ff");
  RegisterBuiltin("Max", ScriptEvaluator(&b::Max), "iii_");
  RegisterBuiltin("Min", ScriptEvaluator(&b::Min), "iii_");
  RegisterBuiltin("Limit", ScriptEvaluator(&b::Limit<'f'>), "ffff");
  RegisterBuiltin("Limit", ScriptEvaluator(&b::Limit<'i'>), "iiii");
  // Both sides must already be text: `"a"+1` matches neither this nor the arithmetic overloads, so
  // the script has to convert with String first.
  RegisterBuiltin("Plus", ScriptEvaluator(&b::JoinTexts<>), "sss");
  RegisterBuiltin("Equal", ScriptEvaluator(&b::CompareTexts<b::Cmp::Equal>), "iss");
  RegisterBuiltin("Unequal", ScriptEvaluator(&b::CompareTexts<b::Cmp::Unequal>), "iss");
  RegisterBuiltin("Length", ScriptEvaluator(&b::Length<>), "is");
  RegisterBuiltin("Part", ScriptEvaluator(&b::PartFrom), "ssi");
  RegisterBuiltin("Part", ScriptEvaluator(&b::PartOfLength<>), "ssii");
  // The capital 'S' accepts any type and has it converted to text; with '_' the list may even be
  // empty.
  RegisterBuiltin("List", ScriptEvaluator(&b::List), "sS_");
  RegisterBuiltin("Count", ScriptEvaluator(&b::Count<>), "is");
  RegisterBuiltin("Take", ScriptEvaluator(&b::Take<>), "ssi");
  // Written out rather than passed to RegisterPairs, with the text pairs in different places. No
  // two of these signatures fit the same call, so the choice of overload is unaffected, but the
  // order shows in Sequence.
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'i', 'i'>), "iii");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'i', 'f'>), "iif");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'i', 's'>), "iis");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'f', 'i'>), "ifi");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'f', 'f'>), "iff");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'f', 's'>), "ifs");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'s', 'i'>), "isi");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'s', 'f'>), "isf");
  RegisterBuiltin("While", ScriptEvaluator(&b::While<'s', 's'>), "iss");
  RegisterBuiltin("Blend", ScriptEvaluator(&b::Blend), "iiif");
  r.RegisteringCore = false;
}

}  // namespace zv
