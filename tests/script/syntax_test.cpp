// Lexer, parser and semantic pass: token streams, tree shapes and every
// compile message.
#include <bit>

#include "script/compiler.h"
#include "script_test_util.h"

namespace zv {
namespace {

using test::Cp;
using test::Error;
using test::Eval;

class Syntax : public test::ScriptTest {};

std::string Describe(const TokenNode& t) {
  switch (t.Kind) {
    // The cast shows the value as a signed 32-bit number, so $FFFFFFFF prints as -1 and 2147483648
    // as -2147483648.
    case kNodeInteger: return "i:" + std::to_string(static_cast<int32_t>(t.Value));
    // A float token keeps its bit pattern in the low 32 bits of Value, so it has to be
    // reinterpreted and not converted.
    case kNodeFloat: return "f:" + FloatToText(std::bit_cast<float>(static_cast<uint32_t>(t.Value)));
    case kNodeText: return "s:" + t.Text;
    case kNodeIdentifier: return "id:" + t.Text;
    // The number is the operator's code. One character stands for itself, and two are packed with
    // the first in the higher byte: "<=" is 60 * 256 + 61 = 15421.
    case kNodeOperator: return "op:" + t.Text + "=" + std::to_string(t.Value);
    case kNodePunctuation: return "p:" + t.Text;
    default: return "?";
  }
}

std::string Tokens(const std::string& source) {
  CompileState state;
  state.Source = source;
  // A lexer failure returns the message in place of the tokens, so a table entry can expect
  // either.
  if (!TokenizeScript(state)) return "error: " + state.Error;
  std::string out;
  for (const TokenNode& t : state.Tokens) out += (out.empty() ? "" : " ") + Describe(t);
  return out;
}

TEST_F(Syntax, Tokens) {
  // Only <=, >=, == and != join into one token; =<, += and && come out as two. Numbers have no
  // exponent, so 1.5e3 is 1.5 followed by the name e3, and a leading point is an operator. In a
  // text the backslash yields the next character as it is, so \n becomes a plain n. A $ without
  // hex digits reads as 0, and an open block comment runs to the end of the source.
  test::EvalCase cases[] = {
      {"$ff $FFFFFFFF $", "i:255 i:-1 i:0"},
      {"$g", "i:0 id:g"},
      {"3. 3.25 03", "f:3 f:3.25 i:3"},
      {"4294967295 2147483648", "i:-1 i:-2147483648"},
      {".5", "op:.=46 i:5"},
      {"1.5e3", "f:1.5 id:e3"},
      {"a<=b", "id:a op:<==15421 id:b"},
      {"a=<b", "id:a op:==61 op:<=60 id:b"},
      {"!= == >=", "op:!==8509 op:===15677 op:>==15933"},
      {"+= &&", "op:+=43 op:==61 op:&=38 op:&=38"},
      {"f(x, y)", "id:f p:( id:x p:, id:y p:)"},
      {"'it\\'s' 'C:\\\\x' 'a\\nb'", "s:it's s:C:\\x s:anb"},
      {"'two\nlines'", "s:two\nlines"},
      {"_a1 B_2", "id:_a1 id:B_2"},
      {"1 /* open", "i:1"},
      {"1 // rest\n2", "i:1 i:2"},
      {"1 /* a */ 2 / 3", "i:1 i:2 op:/=47 i:3"},
      {"1 // to the end", "i:1"},
      {"^ ; | *", "op:^=94 op:;=59 op:|=124 op:*=42"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.source), c.want) << c.source;
  // A zero byte ends the text.
  EXPECT_EQ(Tokens(std::string("1\0#", 3)), "i:1");
}

// The tree before the semantic pass: operators by their text, calls by name.
std::string Tree(const TokenNode* t) {
  std::string s;
  // Leaves return at once. Operators and calls go on to the common form below, so a call without
  // arguments still prints its parentheses, as in f().
  switch (t->Kind) {
    case kNodeInteger: return std::to_string(static_cast<int32_t>(t->Value));
    case kNodeFloat: return FloatToText(std::bit_cast<float>(static_cast<uint32_t>(t->Value)));
    case kNodeText: return "'" + t->Text + "'";
    case kNodeIdentifier: return t->Text;
    default: break;
  }
  s = t->Text + "(";
  for (size_t i = 0; i < t->Children.size(); ++i) s += (i ? "," : "") + Tree(t->Children[i]);
  return s + ")";
}

// Stops before the semantic pass, so the sources may use names that are declared nowhere.
std::string Parse(const std::string& source) {
  CompileState state;
  state.Source = source;
  if (!TokenizeScript(state)) return "error: " + state.Error;
  TokenNode* root = ParseTokens(state);
  if (!root) return "error: " + state.Error;
  return Tree(root);
}

TEST_F(Syntax, TreeShapes) {
  // Binary operators group from the left, even ^ and =, so 2^3^2 is (2^3)^2. The signs & and |
  // share one level: a | b & c takes the | first. Unary minus binds tighter than ^, and = binds
  // weaker than &. A comma outside a call separates like a semicolon, and nested sequences merge
  // into one node. A list in parentheses after an operator hands over all its values, so x + (a,
  // b) has three children.
  test::EvalCase cases[] = {
      {"a-b-c", "-(-(a,b),c)"},
      {"2^3^2", "^(^(2,3),2)"},
      {"a=b=c", "=(=(a,b),c)"},
      {"a + b * c ^ d", "+(a,*(b,^(c,d)))"},
      {"a * b + c", "+(*(a,b),c)"},
      {"(a + b) * c", "*(+(a,b),c)"},
      {"a < b == c", "==(<(a,b),c)"},
      {"a & b | c", "|(&(a,b),c)"},
      {"a | b & c", "&(|(a,b),c)"},
      {"!a & b", "&(!(a),b)"},
      {"!a == b", "==(!(a),b)"},
      {"-a^2", "^(-(a),2)"},
      {"a = b + 1 & c", "=(a,&(+(b,1),c))"},
      {"x.i = 5", "=(.(x,i),5)"},
      {"a; b; c", ";(a,b,c)"},
      {"a, b, c", ";(a,b,c)"},
      {"a; (b; c)", ";(a,b,c)"},
      {"a = 1; b = 2", ";(=(a,1),=(b,2))"},
      {"f()", "f()"},
      {"f(x)", "f(x)"},
      {"f(x, y+1)", "f(x,+(y,1))"},
      {"f(g(1), h(2, 3))", "f(g(1),h(2,3))"},
      {"f(a; b)", "f(;(a,b))"},
      {"f(1) * 2", "*(f(1),2)"},
      {"(a, b)", "b"},
      {"2 (3)", "3"},
      {"x + (a, b)", "+(x,a,b)"},
      {"3 - -2", "-(3,-(2))"},
      {"-(-5)", "-(-(5))"},
      {"1 ! 2", "!(1,2)"},
      {"((1))", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.source), c.want) << c.source;
}

TEST_F(Syntax, CompileMessages) {
  // Each source fails in one of three stages, and the first failure ends the compile. The lexer
  // reads the whole text before the parser starts, so Mod(7 % 2) reports the character. In 1 && 1
  // the second & has no left operand. An assignment with the wrong type names SetLocal because the
  // = has become that call by then. A wrong number of arguments has its own message, apart from a
  // wrong type: Abs(1, 2) against Abs('x'). The entry "()" fails with an empty message.
  struct Case { const char* source; const char* want; } cases[] = {
      // Lexer.
      {"", "Lexikalischer Fehler: Kein Code gefunden."},
      {"  // nothing", "Lexikalischer Fehler: Kein Code gefunden."},
      {"/* only */", "Lexikalischer Fehler: Kein Code gefunden."},
      {"'abc", "Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette"},
      {"'ab\\", "Lexikalischer Fehler: Nicht abgeschlossene Zeichenkette"},
      {"a # b", "Lexikalischer Fehler: Ungültiges Zeichen \"#\""},
      {"\"x\"", "Lexikalischer Fehler: Ungültiges Zeichen \"\"\""},
      {"a[1]", "Lexikalischer Fehler: Ungültiges Zeichen \"[\""},
      {"1 ? 2 : 3", "Lexikalischer Fehler: Ungültiges Zeichen \"?\""},
      {"Mod(7 % 2)", "Lexikalischer Fehler: Ungültiges Zeichen \"%\""},
      {"a \\ b", "Lexikalischer Fehler: Ungültiges Zeichen \"\\\""},
      {"1 ~ 2", "Lexikalischer Fehler: Ungültiges Zeichen \"~\""},
      // Parser.
      {"a b", "Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"1.5e3", "Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"f(1) 2", "Syntaktischer Fehler: Es wird ein Operator erwartet."},
      {"* 2", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '*' erwartet."},
      {"2 * * 3", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '*' erwartet."},
      {".5", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '.' erwartet."},
      {"+5", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '+' erwartet."},
      {"2+=3", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '=' erwartet."},
      {"1 && 1", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '&' erwartet."},
      {"1 < = 2", "Syntaktischer Fehler: Es wird ein Parameter zum Operator '=' erwartet."},
      {"a.i = 1;", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \";\""},
      {"1 +", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"+\""},
      {"- - 5", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"-\""},
      {"!!a", "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"!\""},
      {"f(1,)", "Syntaktischer Fehler: Fehlender Parameter zur Funktion: \"f\""},
      {"(1", "Syntaktischer Fehler: Eine oder mehrere runde Klammern wurde nicht geschlossen."},
      {"f(1", "Syntaktischer Fehler: Eine oder mehrere runde Klammern wurde nicht geschlossen."},
      {"1)", "Syntaktischer Fehler: Zu viele geschlossene Klammern."},
      {"()", ""},
      // Semantic pass.
      {"y", "Semantischer Fehler: Die Variable \"y\" ist nicht definiert."},
      {"Time", "Semantischer Fehler: Die Variable \"Time\" ist nicht definiert."},
      {"Foo(1)", "Semantischer Fehler: Die Funktion \"Foo()\" ist nicht definiert."},
      {"plus(1, 2)", "Semantischer Fehler: Die Funktion \"plus()\" ist nicht definiert."},
      {"Abs(1, 2)", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Abs()\"."},
      {"Abs('x')", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Abs()\"."},
      {"-'x'", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Minus()\"."},
      {"'n' + 1", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Plus()\"."},
      {"Plus('a', 1)", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Plus()\"."},
      {"1 + (1, 2)", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Plus()\"."},
      {"1 ! 2", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Not()\"."},
      {"Less('a', 'b')", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Less()\"."},
      {"1 < 'b'", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Less()\"."},
      {"If(1, 2, 2.5)", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"If()\"."},
      {"Compound()", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Compound()\"."},
      {"Max()", "Semantischer Fehler: Falsche Parameter-Anzahl für die Funktion \"Max()\"."},
      {"Max(1, 2.5)", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"Max()\"."},
      {"Set()", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"5 = 1", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"a.i; b.i; a = b = 1", "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden."},
      {"t.s = 5", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"SetLocal()\"."},
      {"n.i = 'x'", "Semantischer Fehler: Falscher Parameter-Typ für die Funktion \"SetLocal()\"."},
      {"x.i; x.f", "Semantischer Fehler: Die Variable \"x\" wurde bereits mit einem anderen Typen (Integer) definiert."},
      {"x.s; x.i", "Semantischer Fehler: Die Variable \"x\" wurde bereits mit einem anderen Typen (String) definiert."},
      {"x.q", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"x.I", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"x.5", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"Define()", "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind möglich."},
      {"(1 + 2).i", "Semantischer Fehler: Nur Variablen können deklariert werden."},
      {"x.i.f", "Semantischer Fehler: Nur Variablen können deklariert werden."},
      {"x.i; y", "Semantischer Fehler: Die Variable \"y\" ist nicht definiert."},
  };
  // The expected texts are written in UTF-8 but the messages hold 8-bit text, so the umlauts match
  // only after the conversion.
  for (const auto& c : cases) EXPECT_EQ(Error(c.source), Cp(c.want)) << c.source;
  // Bytes above 127 and control bytes are named as they stand.
  EXPECT_EQ(Error(Cp("a Ä")), Cp("Lexikalischer Fehler: Ungültiges Zeichen \"Ä\""));
  EXPECT_EQ(Error("1\x01"), Cp("Lexikalischer Fehler: Ungültiges Zeichen \"\x01\""));
}

TEST_F(Syntax, AcceptedForms) {
  // These sources are compiled but not run. Declaring a variable again is accepted as long as the
  // type stays the same. Define(x, i) is the call form of x.i, and Set that of the = sign. The
  // repeated last parameter of Max may be left out, so one argument is enough, while List takes
  // none at all or a mix of types.
  const char* sources[] = {
      "x.i; x.i", "List()", "Max(3)", "Compound(1)", "Min(1, 2, 3, 4, 5)", "Time()", "a.i, b.f, c.s",
      "a.s, b.i", "Plus(1, 2)", "Define(x, i) = 4", "Set(x.i, 4)", "List(1, 2.5, 'x', List())",
  };
  for (const char* s : sources) EXPECT_EQ(Error(s), "(compiled)") << s;
}

TEST_F(Syntax, NestingDepthIsBounded) {
  std::string deep, chain = "1";
  // The innermost operand is a declaration because a minus before a literal is folded into the
  // constant, which would leave less depth to measure.
  for (int i = 0; i < 5000; ++i) deep += "-(";
  deep += "x.i";
  for (int i = 0; i < 5000; ++i) deep += ")";
  // The chain has no parentheses, yet it is just as deep: additions group from the left, so 1+1+1
  // becomes +(+(1,1),1) and each further term adds a level.
  for (int i = 0; i < 5000; ++i) chain += "+1";
  const std::string message = "Semantischer Fehler: Der Ausdruck ist zu tief verschachtelt.";
  EXPECT_EQ(Error(deep), message);
  EXPECT_EQ(Error(chain), message);
  // Parentheses alone make no depth.
  EXPECT_EQ(Eval(std::string(5000, '(') + "7" + std::string(5000, ')')), "7");
  // The deepest accepted tree still evaluates.
  std::string fine = "1";
  // A thousand additions to the first 1 give 1001, so the bound lies above this depth and below
  // the 5000 levels refused before.
  for (int i = 0; i < 1000; ++i) fine += "+1";
  EXPECT_EQ(Eval(fine), "1001");
}

TEST_F(Syntax, CodeLayout) {
  ScriptRecord* c = CompileScript(-1, "42", 0, -1);
  ASSERT_NE(c, nullptr);
  const ScriptNode* root = c->Code->Root();
  // A literal is a single record without argument entries, so the code is exactly one record long.
  EXPECT_EQ(c->Code->Size, kNodeRecordSize);
  EXPECT_EQ(root->Kind, kNodeInteger);
  EXPECT_EQ(root->Type, kTypeInteger);
  EXPECT_EQ(root->Payload.Int, 42);

  // a at slot 3 of the parent scope.
  ScriptRecord* scope = CompileScript(-1, "p.i, q.i, r.i, a.i", kRunOnCompile, -1);
  ASSERT_NE(scope, nullptr);
  // Sharing the parent's map lets the name a resolve to the slot it has in scope. Without it the
  // compile would fail with an undefined variable.
  ScriptRecord* sum = CompileScript(-1, "a + 1", kShareParentMap | kShareParentMemory, scope);
  ASSERT_NE(sum, nullptr);
  root = sum->Code->Root();
  // Three records, for the call, the variable and the literal, and one argument entry for each of
  // the two operands.
  EXPECT_EQ(sum->Code->Size, 3 * kNodeRecordSize + 2 * kNodeArgSize);
  EXPECT_EQ(root->Kind, kNodeCall);
  EXPECT_EQ(root->Count(), 2);
  // Pre-order: the arguments follow their call record.
  auto* base = reinterpret_cast<const std::byte*>(root);
  // Arg counts from 1. The first argument's record begins right after the call's own record and
  // its two argument entries.
  EXPECT_EQ(reinterpret_cast<const std::byte*>(root->Arg(1)), base + kNodeRecordSize + 2 * kNodeArgSize);
  EXPECT_EQ(root->Arg(1)->Kind, kNodeIdentifier);
  EXPECT_EQ(root->Arg(1)->Payload.Slot, 3);
  EXPECT_EQ(root->Arg(2)->Kind, kNodeInteger);
  EXPECT_EQ(root->Arg(2)->Payload.Int, 1);

  // The wanted type wraps the root in a conversion.
  ScriptRecord* text = CompileScript(-1, "1 + 2.5", kWantString, -1);
  ASSERT_NE(text, nullptr);
  root = text->Code->Root();
  EXPECT_EQ(root->Type, kTypeString);
  EXPECT_EQ(root->Count(), 1);
  // The sum of an integer and a float is a float, by the overload Plus:fif. The conversion to text
  // then takes that float as its only argument.
  EXPECT_EQ(root->Arg(1)->Type, kTypeFloat);
  EXPECT_EQ(root->Arg(1)->Count(), 2);
  // Four records: the conversion, the sum and the two literals. The conversion has one argument
  // entry and the sum two, which makes three.
  EXPECT_EQ(text->Code->Size, 4 * kNodeRecordSize + 3 * kNodeArgSize);
  EXPECT_EQ(RunScript(text, nullptr, 0, 0), "3.5");

  // Unary minus of a literal is folded into the constant.
  ScriptRecord* neg = CompileScript(-1, "-(2)", 0, -1);
  ASSERT_NE(neg, nullptr);
  // The root is the literal itself, so neither the minus nor the parentheses leave a call in the
  // code.
  EXPECT_EQ(neg->Code->Root()->Kind, kNodeInteger);
  EXPECT_EQ(neg->Code->Root()->Payload.Int, -2);
}

}  // namespace
}  // namespace zv
