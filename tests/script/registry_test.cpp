/*
 * Compares the registry of built-ins with a fixed list of names and signatures, then checks which
 * overloads carry a handler. The list is split into pairs and matched with the registry's own
 * sequence, so a built-in that is added, dropped or moved shows up as a difference and needs the
 * list and the counts changed with it. The tests work on the same registry that the rest of the
 * program uses, so a test that registers something has to take it out again.
 */
#include <sstream>

#include "script_test_util.h"

namespace zv {
namespace {

class Registry_ : public test::ScriptTest {};

// Every registration, in order, as "Name:signature".
const char* kRegistrations =
    "Set: SetGlobal:iii SetGlobal:iif SetGlobal:ffi SetGlobal:fff SetGlobal:sss "
    "SetLocal:iii SetLocal:iif SetLocal:ffi SetLocal:fff SetLocal:sss "
    "SetLink:iii SetLink:iif SetLink:ffi SetLink:fff SetLink:sss "
    "Compound:i**_ Get:si Integer:ii Integer:if Integer:is Float:fi Float:ff Float:fs "
    "String:si String:sf String:ss Plus:iii Plus:fif Plus:ffi Plus:fff "
    "Minus:iii Minus:fif Minus:ffi Minus:fff Times:iii Times:fif Times:ffi Times:fff "
    "Divide:iii Divide:fif Divide:ffi Divide:fff Minus:ii Minus:ff "
    "Power:iii Power:fif Power:ffi Power:fff Mod:iii Mod:fif Mod:ffi Mod:fff "
    "Equal:iii Equal:iif Equal:ifi Equal:iff Unequal:iii Unequal:iif Unequal:ifi Unequal:iff "
    "Less:iii Less:iif Less:ifi Less:iff Greater:iii Greater:iif Greater:ifi Greater:iff "
    "LessEqual:iii LessEqual:iif LessEqual:ifi LessEqual:iff "
    "GreaterEqual:iii GreaterEqual:iif GreaterEqual:ifi GreaterEqual:iff "
    "And:iii And:iif And:ifi And:iff And:iis And:ifs And:isi And:isf And:iss "
    "Or:iii Or:iif Or:ifi Or:iff Or:iis Or:ifs Or:isi Or:isf Or:iss "
    "XOr:iii XOr:iif XOr:ifi XOr:iff XOr:iis XOr:ifs XOr:isi XOr:isf XOr:iss "
    "Not:ii Not:if Not:is "
    "If:iiii If:fiff If:siss If:ifii If:ffff If:sfss If:isii If:fsff If:ssss "
    "Sin:fi Sin:ff Cos:fi Cos:ff Tan:fi Tan:ff Abs:ii Abs:ff Sign:ii Sign:ff "
    "Max:iii_ Min:iii_ Limit:ffff Limit:iiii Plus:sss Equal:iss Unequal:iss "
    "Length:is Part:ssi Part:ssii List:sS_ Count:is Take:ssi "
    "While:iii While:iif While:iis While:ifi While:iff While:ifs While:isi While:isf While:iss "
    "Blend:iiif TextWidth:fis GetCursor:i SetCursor:iisi IsEdit:i StartEdit:is StopEdit:i "
    "MouseX:i MouseY:i MouseWheel:i CountItems:i Time:i";

TEST_F(Registry_, HoldsEveryRegistrationInOrder) {
  const BuiltinRegistry& r = Registry();
  // Extraction splits at white space, which is why each joined literal except the last ends in a
  // blank. Without it two entries would run together.
  std::istringstream in(kRegistrations);
  std::vector<std::pair<std::string, std::string>> want;
  for (std::string item; in >> item;) {
    size_t colon = item.find(':');
    // The signature is what follows the colon: "Abs:ii" gives "Abs" and "ii". For "Set:" the colon
    // is the last character, so substr returns an empty signature.
    want.emplace_back(item.substr(0, colon), item.substr(colon + 1));
  }
  EXPECT_EQ(r.Sequence, want);
  EXPECT_EQ(r.OverloadCount, 160);
  // Names are fewer than overloads because a name counts once, at its first registration. Minus
  // stands at two places in the sequence, with two operands and with one, but has a single entry
  // here.
  EXPECT_EQ(r.Order.size(), 52u);
  EXPECT_EQ(r.Names.size(), 52u);
  EXPECT_EQ(r.Order.front(), "Set");
  EXPECT_EQ(r.Order.back(), "Time");
  // Calling the batches again registers nothing twice.
  RegisterCoreBuiltins();
  RegisterHostBuiltins(&test::TestHost());
  EXPECT_EQ(r.OverloadCount, 160);
}

TEST_F(Registry_, OnlySetHasNoHandler) {
  for (const auto& [name, overloads] : Registry().Names)
    for (const BuiltinOverload& o : overloads) {
      if (name == "Set") {
        EXPECT_EQ(o.Signature, "");
        EXPECT_FALSE(o.HasHandler);
      } else {
        EXPECT_TRUE(o.HasHandler) << name << " " << o.Signature;
      }
    }
}

TEST_F(Registry_, HandlerNeedsALowerCaseResultLetter) {
  // A private registry entry: the name is not one the language uses.
  RegisterBuiltin("ZzProbe", ScriptEvaluator(static_cast<IntEvaluator>([](const ScriptNode*) { return 1; })), "Ii");
  const auto* probe = FindBuiltin("ZzProbe");
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->front().HasHandler);
  // Lookup respects case: only "Plus" is registered.
  EXPECT_EQ(FindBuiltin("plus"), nullptr);
  // Undo, so other tests see the registry as built.
  auto& r = Registry();
  // All four records of the registration have to go, or the sequence and the count of 160 no
  // longer match in a later test. Removing the last element is right only because ZzProbe was
  // registered last.
  r.Names.erase("ZzProbe");
  r.Order.pop_back();
  r.Sequence.pop_back();
  --r.OverloadCount;
}

}  // namespace
}  // namespace zv
