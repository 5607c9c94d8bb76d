// Source text to result text for every built-in group, the operators'
// precedence and the conversions at their edges.
#include "script_test_util.h"

namespace zv {
namespace {

using test::Eval;
using test::EvalCase;
using test::Globals;

// Runs short script texts through the engine and compares the text that comes back with the text
// wanted. The tables go through `Check` in order, and the globals declared in `SetUp` live on
// between the cases of a test, so an assignment in one case can be seen by a later one. The two
// tests at the end have no table of wanted results: they build each source twice, with bare
// operands and with operands inside conversion calls, and require both to agree. For that, `Fill`
// makes the source from a form and `RunIn` runs it against a scope that keeps its variables
// between runs.
class Builtins : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Runs before each test, so the tables can count on i = 3, f = 1.5 and t = 'x', while x, y and
    // n start at 0 and s starts empty. Changing a value here changes wanted results in several
    // tables.
    Globals("i.i = 3; f.f = 1.5; t.s = 'x'; x.i; y.i; n.i; s.s");
  }
  void Check(const EvalCase* begin, const EvalCase* end) {
    // The order of the table matters, since later cases may read what earlier ones assigned. A
    // failed case does not end the loop, and the source is printed with it because the values
    // alone would not tell which case it was.
    for (const EvalCase* c = begin; c != end; ++c) EXPECT_EQ(Eval(c->source), c->want) << c->source;
  }
  // Deduces the length from the array, so a table can grow without a count being kept beside it.
  template <size_t N>
  void Check(const EvalCase (&cases)[N]) {
    Check(cases, cases + N);
  }
  // Compiles and runs `source` in `scope`'s variables; a compile error as text.
  static std::string RunIn(ScriptRecord* scope, const std::string& source) {
    // Sharing both the map and the memory makes names resolve to the variables of `scope` and lets
    // assignments outlive this record, which is freed before returning. The result is held in a
    // string of its own by then.
    ScriptRecord* r = CompileScript(-1, source, kShareParentMap | kShareParentMemory, scope);
    if (!r) return "error: " + GetLastScriptError();
    std::string out = RunScript(r, nullptr, 0, 0);
    FreeScript(r);
    return out;
  }
  // `form` with every two-letter key replaced by its text.
  static std::string Fill(std::string form, std::initializer_list<std::pair<const char*, std::string>> keys) {
    // Searches from the start after each replacement, so a value must not contain its own key or
    // the loop would not end. A value holding a later key would have that replaced too. With %a =
    // 5, %o = + and %b = i, the form "%a %o %b" becomes "5 + i".
    for (const auto& [key, value] : keys)
      for (size_t at; (at = form.find(key)) != std::string::npos;) form.replace(at, 2, value);
    return form;
  }
};

// Several results fix a grouping that differs from C. Powers group from the left, so 2 ^ 3 ^ 2 is
// 8 ^ 2 = 64, and a sign binds tighter than a power, so -2 ^ 2 is 4. The operators & and | share
// one level: 1 | 0 & 0 is (1 | 0) & 0 = 0.
TEST_F(Builtins, LiteralsAndPrecedence) {
  // A sequence in parentheses yields its last value, so (1, 2) gives 2, but the same sequence as a
  // whole script gives 0. A hexadecimal literal fills all 32 bits, which makes $FFFFFFFF equal to
  // -1.
  EvalCase cases[] = {
      {"42", "42"}, {"$ff", "255"}, {"$FFFFFFFF", "-1"}, {"3.", "3"}, {"3.25", "3.25"},
      {"'it\\'s'", "it's"}, {"-2147483648", "-2147483648"}, {"-0.0", "0"},
      {"7 - 2 - 1", "4"}, {"2 + 3 * 4", "14"}, {"(2 + 3) * 4", "20"}, {"10 - 2 * 3", "4"},
      {"2 * 3 ^ 2", "18"}, {"2 ^ 3 ^ 2", "64"}, {"-2 ^ 2", "4"}, {"-i ^ 2", "9"},
      {"1 + 2 == 3", "1"}, {"1 < 2 & 2 < 3", "1"}, {"!0 & 0", "0"}, {"!(0 & 0)", "1"},
      {"0 & 0 | 1", "1"}, {"1 | 0 & 0", "0"}, {"3 - -2", "5"}, {"-(-5)", "5"},
      {"(1, 2)", "2"}, {"2 (3)", "3"}, {"1, 2", "0"}, {"1 // c\n + 2", "3"},
      {"1 + 2.5", "3.5"}, {"1.5 * 2", "3"}, {"1 / 2", "0"}, {"'a' + 'b'", "ab"},
      {"Plus(i, 1) == i + 1", "1"},
  };
  Check(cases);
}

TEST_F(Builtins, AssignmentAndSequence) {
  // z is declared as an integer in one case and as a float in the next, which works because a
  // declaration made inside a case does not reach the following one. An index without a variable
  // makes `Get` yield an empty text.
  EvalCase cases[] = {
      {"a.i = 5", "5"}, {"a.i = 5; a + 1", "0"}, {"a.i = 2.5", "2"}, {"a.i = 3.5", "4"},
      {"a.i = 2.7", "3"}, {"v.f = 7", "7"}, {"v.f = 0.1", "0.1000000015"}, {"w.s = 'hi'", "hi"},
      {"x = 8", "8"}, {"f = i", "3"}, {"s = t + t", "xx"}, {"Define(z, i) = 4", "4"},
      {"Set(z.f, 2.5)", "2.5"}, {"i = i + 1", "4"},
      {"Compound(1, 'x', 2.5)", "0"}, {"1; 'x'; 2.5", "0"},
      {"Get(0)", ""}, {"Get(12345)", ""}, {"Get(-1)", ""},
  };
  Check(cases);
}

// Texts are passed on without copies, yet every variable keeps its own: a
// text read before an assignment in a later argument is the text as it was.
TEST_F(Builtins, TextsBehaveAsCopies) {
  // These have to be globals, because the steps and the source of a case are evaluated as two
  // separate scripts.
  Globals("a.s; b.s; l.s");
  struct Case {
    const char* steps;  // run first, for their effects
    const char* source;
    const char* want;
  } cases[] = {
      {"a = 'old'; b = a; a = a + 'x'", "b + '/' + a", "old/oldx"},
      {"a = 'old'; b = a; b = b + 'y'", "a", "old"},
      {"a = 'ab'", "a + (a = 'cd')", "abcd"},
      {"a = 'ab'", "(a = 'x') + (a = 'y') + a", "xyy"},
      {"a = 'ab'", "a == (a = 'cd')", "0"},
      {"a = 'ab'", "a != (a = 'ab')", "0"},
      {"a = 'ab'; a = a", "a + a", "abab"},
      {"a = 'ab'; b = (a = a + 'c')", "b + a", "abcabc"},
      {"l = List('p', 'q')", "Take(l, (l = List('r', 's')) == l)", "p"},
      {"a = 'abc'", "Part(a, 2) + a", "bcabc"},
      {"a = 'abc'", "If(1, a, 'z') + (a = 'q')", "abcq"},
      {"a = 'abc'", "List(a, a = 'x', a) == List('abc', 'x', 'x')", "1"},
      {"t = t + t; t = t + t", "t", "xxxx"},
  };
  for (const Case& c : cases) {
    // Puts the variables into a known state, which each case has to do for itself since the
    // previous one left its own values. In the second case b = a and then b = b + 'y' must leave a
    // at 'old'.
    Eval(c.steps);
    // In a + (a = 'cd') the left operand was read as 'ab' before the assignment, so the result is
    // abcd and not cdcd.
    EXPECT_EQ(Eval(c.source), c.want) << c.steps << " / " << c.source;
  }
}

// Text converts up to the first character that does not fit, so '2.9' gives 2 by stopping at the
// point, while the float 2.5 gives 2 by rounding to even. Text too large for 32 bits wraps:
// 4294967297 is 2^32 + 1 and gives 1. A float out of range, or NaN, gives -2147483648.
TEST_F(Builtins, Conversions) {
  // Floats print with up to ten decimals and no trailing zeros. One third therefore has length 12,
  // a zero, a point and ten digits, and a tiny negative number prints as -0. 16777217 is 2^24 + 1,
  // which single precision cannot hold.
  EvalCase cases[] = {
      {"Integer('  -$1F')", "-31"}, {"Integer('%101')", "5"}, {"Integer('12abc')", "12"},
      {"Integer('2.9')", "2"}, {"Integer('abc')", "0"}, {"Integer('4294967297')", "1"},
      {"Integer(2.5)", "2"}, {"Integer(3.5)", "4"}, {"Integer(-2.5)", "-2"}, {"Integer(7)", "7"},
      {"Integer(10000000000.0)", "-2147483648"}, {"Integer(Float('nan'))", "-2147483648"},
      {"Float('2,5')", "2"}, {"Float('1e3')", "1000"}, {"Float('nan')", "NaN"}, {"Float('')", "0"},
      {"Float('-INFINITY')", "-Infinity"}, {"Float(3)", "3"}, {"Float(16777217)", "16777216"},
      {"String(2.5)", "2.5"}, {"String(0.1)", "0.1000000015"}, {"String(-0.00000000001)", "-0"},
      {"String(-7)", "-7"}, {"String(3.1415927)", "3.141592741"}, {"String(100.0)", "100"},
      {"String('a')", "a"}, {"Length(String(1.0 / 3))", "12"},
  };
  Check(cases);
}

// Two integers give an integer that wraps at 32 bits: 65536 * 65536 is 2^32 and leaves 0. One
// float operand makes the whole operation a float one. Division cuts toward zero and a remainder
// takes the sign of the dividend, so -7 / 2 is -3 and Mod(-7, 2) is -1.
TEST_F(Builtins, Arithmetic) {
  EvalCase cases[] = {
      {"Plus(2147483647, 1)", "-2147483648"}, {"Plus(1, 2.5)", "3.5"}, {"Plus(2.5, 1)", "3.5"},
      {"Plus('a', 'b')", "ab"}, {"Minus(3, 5)", "-2"}, {"Minus(-2147483647, 2)", "2147483647"},
      {"Minus(i)", "-3"}, {"-f", "-1.5"}, {"-(-2147483647 - 1)", "-2147483648"},
      {"Times(65536, 65536)", "0"}, {"Times(2.5, 2)", "5"}, {"Times(3, 0.5)", "1.5"},
      {"Divide(7, 2)", "3"}, {"Divide(-7, 2)", "-3"}, {"Divide(7.0, 2)", "3.5"},
      {"Divide(1.0, 0)", "+Infinity"}, {"Divide(-1, 0.0)", "-Infinity"}, {"0.0 / 0.0", "NaN"},
      // Integer division and remainder never trap.
      {"7 / 0", "0"}, {"Mod(7, 0)", "0"}, {"(-2147483647 - 1) / -1", "-2147483648"},
      {"Mod(-2147483647 - 1, -1)", "0"},
      {"Mod(-7, 2)", "-1"}, {"Mod(7, -2)", "1"}, {"Mod(7.5, 2)", "1.5"}, {"Mod(-7.5, 2.0)", "-1.5"},
      {"Mod(7, 2.5)", "2"}, {"Mod(1.0, 0.0)", "NaN"},
      {"Power(2, 10)", "1024"}, {"Power(2, -1)", "0"}, {"Power(2, 31)", "-2147483648"},
      {"Power(0, 0)", "1"}, {"Power(-8.0, 1.0 / 3)", "NaN"}, {"2 ^ 0.5", "1.4142135382"},
      {"Power(2.0, 3)", "8"}, {"Power(3, -2.0)", "0.1111111119"},
  };
  Check(cases);
}

// Exact integer powers beside the float grid: the power is rounded once, to
// the nearest float, a tie going to the even one. A power computed in single
// precision lands a step off on several of these.
TEST_F(Builtins, PowersAreRoundedOnceToTheNearestFloat) {
  // The numbers are kept as text because they are pasted into script source, where ".0" may be
  // appended to turn them into floats.
  struct Case {
    const char* base;
    const char* exponent;
    const char* want;
  } cases[] = {
      {"17", "6", "24137568"},        // 24137569, a tie between two floats: down to the even one
      {"21436", "2", "459502080"},    // 459502096, a tie 32 wide
      {"259", "3", "17373980"},       // 17373979, a tie: up to the even one
      {"-259", "3", "-17373980"},
      {"4097", "2", "16785408"},      // 16785409
      {"3", "15", "14348907"},        // below 2^24: exact
      {"3", "16", "43046720"},        // 43046721, not a tie
      {"7", "9", "40353608"},         // 40353607
      {"3", "17", "129140160"},       // 129140163
      {"2", "30", "1073741824"},
  };
  for (const Case& c : cases) {
    // Both operands as integers, as floats and mixed: one float power each.
    for (const char* form : {"Power(%b, %e)", "Power(%b.0, %e)", "Power(%b, %e.0)", "%b.0 ^ %e.0"}) {
      std::string source = form;
      // Each form holds each placeholder once, so a single replacement is enough. With base 17,
      // "%b.0" becomes "17.0".
      source.replace(source.find("%b"), 2, c.base);
      source.replace(source.find("%e"), 2, c.exponent);
      // One wanted text serves integer and float results alike, since a float without a fraction
      // prints without a point.
      EXPECT_EQ(Eval(source), c.want) << source;
    }
  }
}

// The second operand is converted to the type of the first, so swapping the sides can change the
// answer. Equal(1, 1.4) compares 1 with 1, Equal(1.4, 1) compares 1.4 with 1.0. In 2 > 1.5 the
// right side rounds to 2, which makes it false.
TEST_F(Builtins, ComparisonsAndLogic) {
  // The last three cases depend on their order. x must still be 0 after `And` and `Or` have
  // skipped their second argument; `XOr` needs both sides, so there the assignment runs and x
  // becomes 5.
  EvalCase cases[] = {
      {"Equal(1, 1.4)", "1"}, {"Equal(1.4, 1)", "0"}, {"Less(2, 2.5)", "0"}, {"Less(2, 2.6)", "1"},
      {"Equal('abc', 'abc')", "1"}, {"Equal('abc', 'ABC')", "0"}, {"Unequal('', '')", "0"},
      {"'ab' == 'abc'", "0"}, {"'ab' != 'abc'", "1"},
      {"1 != 2", "1"}, {"2 <= 2", "1"}, {"3 >= 4", "0"}, {"2 > 1.5", "0"}, {"2.0 > 1", "1"},
      {"1.5 < 1.6", "1"}, {"-1 < 0", "1"}, {"2 >= 2.5", "1"}, {"3 <= 2.5", "0"},
      {"Float('nan') == Float('nan')", "0"},
      {"And('a', 2.5)", "1"}, {"Or('', 0.0)", "0"}, {"XOr('', 1)", "1"}, {"XOr(2, 3)", "0"},
      {"And(1, '')", "0"}, {"Or(0.0, 'x')", "1"}, {"1 & 2.5", "1"}, {"0 | ''", "0"},
      {"Not(0)", "1"}, {"Not(3)", "0"}, {"Not(0.0)", "1"}, {"Not('')", "1"}, {"Not('x')", "0"},
      {"!2.5", "0"},
      // Only what is needed is evaluated.
      {"If(And(0, x = 5), -1, x)", "0"}, {"If(Or(1, x = 5), x, -1)", "0"},
      {"If(XOr(1, x = 5), -1, x)", "5"},
  };
  Check(cases);
}

// x + 10 * y giving 20 proves that `If` ran just the chosen branch: y became 2 and x stayed 0. The
// last loop starts from there, so y goes 2, 3, 5, 8 while x counts to 3.
TEST_F(Builtins, ConditionalsAndLoops) {
  EvalCase cases[] = {
      {"If(1, 'yes', 'no')", "yes"}, {"If('', 1, 2)", "2"}, {"If(0.5, 1.0, 2.5)", "1"},
      {"If('x', 1.5, 2.5)", "1.5"}, {"If(0, 'a', 'b')", "b"},
      {"If(0.0, x = 1, y = 2)", "2"}, {"x + 10 * y", "20"},
      {"While(0, x = 1)", "0"}, {"x", "0"},
      {"While(n < 10, n = n + 1)", "0"}, {"n", "10"},
      {"While(Length(s) < 3, s = s + 'a')", "0"}, {"s", "aaa"},
      {"While(f < 4.0, f = f * 2)", "0"}, {"f", "6"},
      {"While(x < 3, x = x + 1; y = y + x)", "0"}, {"y", "8"},
  };
  // Cases run in order and share the globals.
  Check(cases);
}

// When the bounds of `Limit` are swapped the lower one wins: Limit(5, 10, 0) gives 10. The
// smallest integer has no positive counterpart in 32 bits, so `Abs` returns it unchanged.
TEST_F(Builtins, Mathematics) {
  EvalCase cases[] = {
      {"Sin(0)", "0"}, {"Cos(0)", "1"}, {"Tan(0)", "0"}, {"Sin(0.5)", "0.4794255495"},
      {"Cos(3.1415927)", "-1"}, {"Abs(-3)", "3"}, {"Abs(-2.5)", "2.5"},
      {"Abs(-2147483647 - 1)", "-2147483648"}, {"Sign(-0.5)", "-1"}, {"Sign(0)", "0"},
      {"Sign(7)", "1"}, {"Sign(-0.0)", "0"}, {"Sign(2.5)", "1"},
      {"Max(3)", "3"}, {"Max(1, 7, 7, -2)", "7"}, {"Min(4, -9, 0)", "-9"}, {"Min(5)", "5"},
      {"Limit(5, 0, 10)", "5"}, {"Limit(-1, 0, 10)", "0"}, {"Limit(11, 0, 10)", "10"},
      {"Limit(5, 10, 0)", "10"}, {"Limit(2.5, 0.0, 1.0)", "1"}, {"Limit(0.5, 1.0, 0.0)", "1"},
  };
  Check(cases);
}

// Positions count from 1. A start below 1 is taken as 1 without shortening the count, so
// Part('abcdef', -5, 2) is ab, and a count past the end is cut off there.
TEST_F(Builtins, TextsAndLists) {
  // A list is itself a text with one character in front and one behind, so an empty list has
  // length 2. One empty item cannot be told from no item, which is why List('') counts 0 while
  // List('', '') counts 2. `Take` outside the items yields an empty text.
  EvalCase cases[] = {
      {"Length('')", "0"}, {"Length('abc')", "3"},
      {"Part('abcdef', 3)", "cdef"}, {"Part('abcdef', 0)", "abcdef"}, {"Part('abcdef', 7)", ""},
      {"Part('abcdef', 2, 3)", "bcd"}, {"Part('abcdef', 5, 10)", "ef"}, {"Part('abcdef', 2, -1)", ""},
      {"Part('abcdef', -5, 2)", "ab"},
      {"List() == Plus(Part(List(1), 1, 1), Part(List(1), 3, 1))", "1"},
      {"Length(List())", "2"}, {"List('') == List()", "1"},
      {"Take(List(1, 2.5, 'x'), 1)", "1"}, {"Take(List(1, 2.5, 'x'), 2)", "2.5"},
      {"Take(List(1, 2.5, 'x'), 3)", "x"},
      {"Count(List(1, 2, 3))", "3"}, {"Count(List())", "0"}, {"Count(List(''))", "0"},
      {"Count(List('', ''))", "2"}, {"Count('abc')", "0"},
      {"Count(List(List(1, 2), 3))", "2"}, {"Take(List(List(1, 2), 3), 1) == List(1, 2)", "1"},
      {"Take(List(List(1, 2), 3), 2)", "3"},
      {"Take(List('a', 'b'), 0)", ""}, {"Take(List('a', 'b'), 3)", ""},
      {"Take(List('a', '', 'c'), 2)", ""}, {"Take(Plus(List('a'), List('b')), 2)", "b"},
      {"Count(Plus(List('a'), List('b')))", "2"},
      {"Take(Part(List('a', 'b'), 1, 4), 1)", "a"}, {"Take(Part(List('a', 'b'), 1, 4), 2)", ""},
      {"Count(Part(List('a', 'b'), 1, 4))", "2"},
  };
  Check(cases);
}

// Each of the three bytes is mixed on its own and rounded. At 0.25 from $0000FF to $FF0000 the
// high byte reaches 63.75, so 64 or $40, and the low byte 191.25, so 191 or $BF.
TEST_F(Builtins, Blend) {
  EvalCase cases[] = {
      {"Blend(0, $FFFFFF, 0.5) == $808080", "1"},
      {"Blend($0000FF, $FF0000, 0.25) == $4000BF", "1"},
      {"Blend(123456, 654321, 0.0)", "123456"}, {"Blend(123456, 654321, 1.0)", "654321"},
      // Fractions outside 0..1 hold at the ends.
      {"Blend(123456, 654321, -2.0)", "123456"}, {"Blend(123456, 654321, 7.0)", "654321"},
      {"Blend(123456, 654321, Float('nan'))", "123456"},
  };
  Check(cases);
}

// Constants and variables read in place by their parent give exactly what
// their own evaluators give: every form is run as written and with each
// operand behind a conversion call, which is always evaluated.
TEST_F(Builtins, OperandsReadInPlaceGiveWhatTheirEvaluatorsGive) {
  // The l variables are operands, and the forms assign to ri, rf, c and the global x instead. Keep
  // it so: a form that changed an operand would give its second run other input than its first.
  ScriptRecord* scope = CompileScript(-1, "li.i, lz.i, lf.f, ri.i, rf.f, c.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  SetVariableFromText(scope, "li", "-7", nullptr);
  SetVariableFromText(scope, "lf", "2.5", nullptr);
  auto run = [&](const std::string& source) { return RunIn(scope, source); };
  struct Operand {
    const char* text;
    bool isFloat;
  } operands[] = {{"5", false},  {"0", false}, {"-2147483648", false}, {"li", false}, {"lz", false},
                  {"i", false},  {"-1", false}, {"2.5", true},         {"lf", true},  {"f", true}};
  // Picks the conversion that matches the operand's type, so the value stays the same and the
  // route to it is all that differs.
  auto wrapped = [](const Operand& o) {
    return std::string(o.isFloat ? "Float(" : "Integer(") + o.text + ")";
  };
  // Comparisons are run through the arithmetic forms as well, since their 0 or 1 is an ordinary
  // integer operand. The loop forms cap their passes at 3, because a condition made of constants
  // would otherwise hold forever.
  const char* ops[] = {"+", "-", "*", "/", "^", "==", "!=", "<", ">", "<=", ">="};
  // %a and %b are the operands, %o the operator.
  const char* forms[] = {
      "%a %o %b", "Mod(%a, %b)", "ri = %a %o %b", "rf = %a %o %b", "x = %a %o %b",
      "If(%a %o %b, 1, 2)", "And(1, %a %o %b)", "Or(0, %a %o %b)", "li + (%a %o %b)", "lf - %a %o %b",
      "(c = 0; While(%a %o %b & c < 3, c = c + 1)) + c",
      // Fused into a Mod, and that into a sum, in a loop and on main memory.
      "Mod(%a %o %b, 7)", "(ri = 4; ri = ri + Mod(%a %o %b, 7)) + ri", "(x = 9; x = x - Mod(%a %o %b, 5)) + x",
      "(c = 0; ri = 0; While(c < 3, ri = ri + Mod(%a %o %b, 5); c = c + 1)) + ri",
      "(x = 0; While(x < 3 & %a %o %b, x = x + 1)) + x",
  };
  auto fill = [](const std::string& form, const std::string& a, const std::string& o, const std::string& b) {
    return Fill(form, {{"%a", a}, {"%o", o}, {"%b", b}});
  };
  for (const char* form : forms)
    for (const char* op : ops)
      for (const Operand& a : operands)
        for (const Operand& b : operands) {
          const std::string plain = fill(form, a.text, op, b.text);
          const std::string called = fill(form, wrapped(a), op, wrapped(b));
          EXPECT_EQ(run(plain), run(called)) << plain;
        }
}

// The same for the text forms: texts and list indices read in place, and
// texts held without a copy, give what the plain calls give. %t and %u are
// texts, %n a number.
TEST_F(Builtins, TextsReadInPlaceGiveWhatTheirEvaluatorsGive) {
  // The g variables lie in the main memory and the l variables below in the scope's own, so both
  // kinds of access are covered.
  Globals("gt.s = List('a', 'bc', 'def'); gn.i = 2; gm.i");
  ScriptRecord* scope = CompileScript(-1, "lt.s, ln.i, rt.s, rn.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  SetVariableFromText(scope, "lt", "ab", nullptr);
  SetVariableFromText(scope, "ln", "3", nullptr);
  auto run = [&](const std::string& source) { return RunIn(scope, source); };
  const char* texts[] = {"'ab'", "''", "List('p', 'q', 'r')", "lt", "gt", "t", "s"};
  const char* numbers[] = {"2", "0", "-1", "ln", "gn", "i"};
  const char* forms[] = {
      "Length(%t)", "ln + Length(%t)", "(gm = 1; gm = gm + Length(%t)) + gm", "Count(%t)", "Take(%t, %n)", "Take(%t, 2)",
      "Take(%t, rn = %n)", "Part(%t, %n)", "Part(%t, %n, 2)", "Part(%t, 2, %n)", "%t == %u", "%t != %u",
      "%t + %u", "rt = %t", "If(%n, rt = %t, rt = %u) + rt", "%t + (rt = %u) + rt", "List(%t, %n, %u)",
      "(rn = 0; While(rn < 3, rt = rt + %t; rn = rn + 1)) + Length(rt)",
  };
  auto fill = [](const std::string& form, const std::string& t, const std::string& u, const std::string& n) {
    return Fill(form, {{"%t", t}, {"%u", u}, {"%n", n}});
  };
  // Adds the closing bracket itself, so the prefix has to end with the opening one.
  auto asCall = [](const char* prefix, const std::string& v) { return std::string(prefix) + v + ")"; };
  for (const char* form : forms)
    for (const char* t : texts)
      for (const char* u : {"'ab'", "lt", "gt"})
        for (const char* n : numbers) {
          // Some forms append to rt. With 'ab' the loop form gives 0 + Length('ababab') = 6 from
          // an empty rt, but a second run without the reset would start at six characters and give
          // 12.
          run("rt = ''");
          const std::string plain = fill(form, t, u, n);
          const std::string want = run(plain);
          run("rt = ''");
          EXPECT_EQ(want, run(fill(form, asCall("String(", t), asCall("String(", u), asCall("Integer(", n))))
              << plain;
        }
}

}  // namespace
}  // namespace zv
