// Scripts written to hurt: made-up slot indices, extreme arguments and
// evaluations that would run for minutes or fill the memory.
#include <string>

#include "hostile_scripts.h"
#include "script_test_util.h"

namespace zv {
namespace {

using test::Cp;
using test::Error;
using test::Eval;
using test::Globals;

class HostileScripts : public test::ScriptTest {};

TEST_F(HostileScripts, DirectAssignmentsTakeOnlyVariables) {
  Globals("g.i; h.s");
  const char* notVariables[] = {
      "SetLocal(1.5, 2.0)", "SetGlobal(2000000000, 1)", "SetLink(3, 1)", "SetLocal('a', 'b')",
      "SetGlobal(g + 1, 1)", "SetLocal()",
  };
  const int32_t mainSlots = Engine().MainMemory->Size();
  for (const char* source : notVariables)
    EXPECT_EQ(Error(source), Cp("Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden.")) << source;
  EXPECT_EQ(Engine().MainMemory->Size(), mainSlots);

  // A variable is written in its own scope whatever name the call used.
  EXPECT_EQ(Eval("SetLocal(g, 5)"), "5");
  EXPECT_EQ(Eval("g"), "5");
  EXPECT_EQ(Eval("SetLink(h, 'x'); h"), "0");
  EXPECT_EQ(Eval("h"), "x");
  EXPECT_EQ(Eval("(a.f; SetGlobal(a, 2.5)) + a"), "2.5");
  EXPECT_EQ(Engine().MainMemory->Size(), mainSlots);
  EXPECT_EQ(Error("n.i; SetGlobal(n, 'x')"),
            Cp("Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"SetLocal()\"."));
}

TEST_F(HostileScripts, ListIndicesAtTheIntegerEdges) {
  for (const char* index : {"2147483647", "-2147483648", "2147483646"})
    EXPECT_EQ(Eval(std::string("Take(List('a', 'b'), ") + index + ")"), "") << index;
}

TEST_F(HostileScripts, SuccessfulCompilesLeaveNoMessage) {
  Globals("i.i");
  ScriptRecord* r = CompileScript(-1, "While(1, i = i + 1)", kRunOnCompile, -1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetLastScriptError(), "");
  EXPECT_EQ(Eval("i"), "1000000");
  Engine().LastError = "old";
  ASSERT_NE(CompileScript(-1, "While(i < 10, i = i + 1)", 0, -1), nullptr);
  EXPECT_EQ(GetLastScriptError(), "");
}

// Every stop ends the evaluation at the same point on every machine: the
// lengths below follow from the budget alone.
TEST_F(HostileScripts, EvaluationsStopWhenTheirWorkIsSpent) {
  const std::string work = Cp("Laufzeitfehler: Die Auswertung wurde nach 16777216 Arbeitsschritten abgebrochen.");
  const std::string text = Cp("Laufzeitfehler: Der Text wurde nach 1048576 Bytes abgebrochen.");
  struct Case {
    const char* source;
    const std::string& message;
  } cases[] = {
      // Growing a text by one byte a pass costs the square of its length.
      {"(s.s = ''; While(1, s = s + 'x')) + Length(s)", work},
      {"s.s = 'x'; While(1, s = s + s)", text},
      {"s.s = 'x'; While(1, s = List(s, s, s))", text},
      {"s.s = 'x'; While(Length(s) < 1000000, s = s + s); c.s; While(1, c = s)", work},
      {"s.s = 'x'; While(Length(s) < 100000, s = s + s); SetCursor(1, s, 5)", work},
      {"s.s = 'x'; While(Length(s) < 1000000, s = s + s); s + s", text},
  };
  auto stopsWith = [](const std::string& source, const std::string& message) {
    Engine().LastError.clear();
    ScriptRecord* r = CompileScript(-1, source, 0, -1);
    ASSERT_NE(r, nullptr) << source << ": " << GetLastScriptError();
    RunScript(r, nullptr, 0, 0);
    EXPECT_EQ(GetLastScriptError(), message) << source;
    FreeScript(r);
  };
  for (const Case& c : cases) stopsWith(c.source, c.message);
  // Work a loop pass does is paid for however it is done: wide calls, deep
  // or long bodies, long texts converted or scanned.
  for (const test::HostileScript& h : test::HostileScripts()) {
    SCOPED_TRACE(h.name);
    stopsWith(h.source, work);
  }
  Engine().LastError.clear();
  Globals("g.s");
  EXPECT_EQ(Eval("While(1, g = g + 'x')"), "0");
  EXPECT_EQ(GetLastScriptError(), work);
  EXPECT_EQ(Eval("Length(g)"), "5786");
  // The next evaluation starts with a full budget and makes its texts again.
  Engine().LastError.clear();
  EXPECT_EQ(Eval("(t.s = 'ab') + t"), "abab");
  EXPECT_EQ(GetLastScriptError(), "");
}

}  // namespace
}  // namespace zv
