/*
 * Checks the tree built by ParseTokens and prepares it for code generation. CheckScript walks it
 * from the root through CheckNode, children before parents, giving nodes their type and evaluator:
 * variables are resolved by name, and operators become calls matched against the registry's
 * overloads. Along the way CodeSize adds up the bytes the compiled block will need, so a step that
 * adds or removes a node must keep that sum right. The first error sets state.Error and ends the
 * walk with 0.
 */
#include <bit>

#include "script/compiler.h"
#include "script/registry.h"

namespace zv {

namespace {

// These names are looked up in the registry, so they must match the registered spelling. "Define"
// is the exception: CheckCall handles it before the lookup.
const char* OperatorName(int64_t code) {
  switch (code) {
    case ';': return "Compound";
    case '=': return "Set";
    case '&': return "And";
    case '|': return "Or";
    case '!': return "Not";
    case kOpUnequal: return "Unequal";
    case kOpEqual: return "Equal";
    case kOpLessEqual: return "LessEqual";
    case kOpGreaterEqual: return "GreaterEqual";
    case '<': return "Less";
    case '>': return "Greater";
    case '+': return "Plus";
    case '-': return "Minus";
    case '*': return "Times";
    case '/': return "Divide";
    case '^': return "Power";
    case '.': return "Define";
    default: return "";
  }
}

// '?' occurs in no signature here, so a node without a value type fits only '*' or a capital
// letter.
char TypeLetter(int32_t type) {
  switch (type) {
    case kTypeInteger: return 'i';
    case kTypeFloat: return 'f';
    case kTypeString: return 's';
    default: return '?';
  }
}

int32_t LetterType(char c) {
  switch (c) {
    case 'i': case 'I': return kTypeInteger;
    case 'f': case 'F': return kTypeFloat;
    case 's': case 'S': return kTypeString;
    default: return kTypeNone;
  }
}

void MakeConstant(CompileState& state, TokenNode* node) {
  node->Type = node->Kind;  // kinds 1..3 match the value types
  node->Evaluator = ConstantEvaluator(node->Type);
  state.CodeSize += kNodeRecordSize;
}

// The script's own map comes first, then the main map, then the link map, so an own variable hides
// a global of the same name. Value becomes the index within the memory that Scope selects.
// CodeSize is left to the callers, because a declaration also ends up here.
int32_t ResolveVariable(CompileState& state, TokenNode* node) {
  ScriptRecord* script = state.Script;
  struct Candidate { VariableMap* map; int32_t scope; } maps[] = {
      {script->OwnMap.get(), kScopeLocal},
      {Engine().MainMap.get(), kScopeGlobal},
      {script->LinkMap.get(), kScopeLink},
  };
  for (const auto& c : maps) {
    if (!c.map) continue;
    auto it = c.map->Entries.find(node->Text);
    if (it == c.map->Entries.end()) continue;
    node->Kind = kNodeIdentifier;
    node->Value = it->second.Index;
    node->Type = it->second.Type;
    node->Scope = c.scope;
    node->Evaluator = VariableEvaluator(c.scope, node->Type);
    node->Children.clear();
    node->ArgCount = 0;
    return 1;
  }
  state.Error = "Semantischer Fehler: Die Variable \"" + node->Text + "\" ist nicht definiert.";
  return 0;
}

// For `x.i` the children are x and i, both still unresolved, so the type letter is read as plain
// text and never looked up as a variable. Because the variable is defined during the check, later
// parts of the same script can already use it: `x.i = 5; x + 1`.
int32_t DeclareVariable(CompileState& state, TokenNode* node) {
  const std::string typeText = node->Children.empty() ? std::string() : node->Children.back()->Text;
  int32_t type = typeText == "i" ? kTypeInteger : typeText == "f" ? kTypeFloat : typeText == "s" ? kTypeString : 0;
  if (!type) {
    state.Error = "Semantischer Fehler: Nur die Typen Integer(i), Float(f) und String(s) sind m\xF6glich.";
    return 0;
  }
  TokenNode* target = node->Children.front();
  if (target->Kind != kNodeIdentifier) {
    state.Error = "Semantischer Fehler: Nur Variablen k\xF6nnen deklariert werden.";
    return 0;
  }
  if (!DefineVariable(state.Script, target->Text, type, nullptr)) {
    state.Error = "Semantischer Fehler: " + Engine().LastError;
    return 0;
  }
  // The declaration becomes the variable it declares.
  node->Text = target->Text;
  return ResolveVariable(state, node);
}

int32_t CheckNode(CompileState& state, TokenNode* node, int32_t depth);

int32_t CheckCall(CompileState& state, TokenNode* node, int32_t depth) {
  if (node->Kind == kNodeOperator) {
    node->Text = OperatorName(node->Value);
    node->Kind = kNodeCall;
  }
  // Handled before the children are checked, since checking would reject the new name as
  // undefined. The node ends up as a plain variable and needs one record without arguments.
  if (node->Text == "Define") {
    if (!DeclareVariable(state, node)) return 0;
    state.CodeSize += kNodeRecordSize;
    return 1;
  }
  const std::vector<BuiltinOverload>* overloads = FindBuiltin(node->Text);
  if (!overloads) {
    state.Error = "Semantischer Fehler: Die Funktion \"" + node->Text + "()\" ist nicht definiert.";
    return 0;
  }
  // A negated literal becomes a constant in place. This happens before the child is checked, so
  // the child never adds to CodeSize.
  if (node->Text == "Minus" && node->Children.size() == 1 &&
      (node->Children[0]->Kind == kNodeInteger || node->Children[0]->Kind == kNodeFloat)) {
    TokenNode* child = node->Children[0];
    node->Kind = child->Kind;
    if (child->Kind == kNodeInteger) {
      node->Value = WrapNeg(static_cast<int32_t>(child->Value));
    } else {
      // A float constant travels as its bit pattern in the low 32 bits of Value: 2.5 is 0x40200000
      // and becomes 0xC0200000.
      float f = std::bit_cast<float>(static_cast<uint32_t>(child->Value));
      node->Value = std::bit_cast<uint32_t>(-f);
    }
    node->Text.clear();
    node->Children.clear();
    node->ArgCount = 0;
    MakeConstant(state, node);
    return 1;
  }
  // Overloads are chosen by argument type, so the arguments need theirs first. Going left to right
  // lets a declaration take effect for the arguments after it.
  for (TokenNode* child : node->Children)
    if (!CheckNode(state, child, depth + 1)) return 0;
  const int32_t argc = static_cast<int32_t>(node->Children.size());
  // The assignments are checked alike whichever name the script used, and
  // the variable's own scope picks the handler.
  if (node->Text == "Set" || node->Text == "SetLocal" || node->Text == "SetGlobal" || node->Text == "SetLink") {
    // A declaration has turned into an identifier by now, so `x.i = 5` passes this test.
    if (argc == 0 || node->Children[0]->Kind != kNodeIdentifier) {
      state.Error = "Semantischer Fehler: Nur Variablen kann ein Wert zugewiesen werden.";
      return 0;
    }
    switch (node->Children[0]->Scope) {
      case kScopeGlobal: node->Text = "SetGlobal"; break;
      case kScopeLink: node->Text = "SetLink"; break;
      default: node->Text = "SetLocal"; break;
    }
    overloads = FindBuiltin(node->Text);
    if (!overloads) {
      state.Error = "Semantischer Fehler: Die Funktion \"" + node->Text + "()\" ist nicht definiert.";
      return 0;
    }
  }
  // Remembers that some overload had the right argument count, which decides between the two error
  // messages at the end.
  bool mismatch = false;
  for (const BuiltinOverload& o : *overloads) {
    if (o.Signature.empty() || !o.HasHandler) continue;
    std::string letters = o.Signature.substr(1);
    // '_' stretches or shrinks the list to the arguments given, down to one fewer than the letters
    // before it. For "i**_" the letters are "**_": four arguments give "****", one gives "*", none
    // is refused.
    if (!letters.empty() && letters.back() == '_' && argc >= static_cast<int32_t>(letters.size()) - 2) {
      letters.pop_back();
      if (letters.empty()) continue;
      char last = letters.back();
      letters.resize(static_cast<size_t>(argc), last);
    }
    if (static_cast<int32_t>(letters.size()) != argc) continue;
    bool fits = true;
    for (int32_t k = 0; k < argc && fits; ++k) {
      char l = letters[static_cast<size_t>(k)];
      if (l == '*' || l == 'I' || l == 'F' || l == 'S') continue;
      fits = l == TypeLetter(node->Children[static_cast<size_t>(k)]->Type);
    }
    if (!fits) {
      mismatch = true;
      continue;
    }
    // Conversions wait until the whole overload fits, because InsertConversion adds nodes and code
    // size that a failed attempt could not take back.
    for (int32_t k = 0; k < argc; ++k) {
      char l = letters[static_cast<size_t>(k)];
      if (l == 'I' || l == 'F' || l == 'S')
        node->Children[static_cast<size_t>(k)] = InsertConversion(state, node->Children[static_cast<size_t>(k)], LetterType(l));
    }
    node->Evaluator = o.Handler;
    node->Type = LetterType(o.Signature[0]);
    node->ArgCount = argc;
    // The arguments have already added their own records; the call adds one record plus a
    // reference for each argument.
    state.CodeSize += kNodeRecordSize + kNodeArgSize * argc;
    return 1;
  }
  if (mismatch)
    state.Error = "Semantischer Fehler: Falscher Parameter-Typ f\xFCr die Funktion \"" + node->Text + "()\".";
  else
    state.Error = "Semantischer Fehler: Falsche Parameter-Anzahl f\xFCr die Funktion \"" + node->Text + "()\".";
  return 0;
}

int32_t CheckNode(CompileState& state, TokenNode* node, int32_t depth) {
  // Bounds the recursion, so a deeply nested script ends in an error rather than exhausting the
  // stack.
  if (depth > kMaxNestingDepth) {
    state.Error = "Semantischer Fehler: Der Ausdruck ist zu tief verschachtelt.";
    return 0;
  }
  switch (node->Kind) {
    case kNodeIdentifier:
      if (!ResolveVariable(state, node)) return 0;
      state.CodeSize += kNodeRecordSize;
      return 1;
    case kNodeInteger: case kNodeFloat: case kNodeText:
      MakeConstant(state, node);
      return 1;
    case kNodeOperator: case kNodeCall:
      return CheckCall(state, node, depth);
    default:
      return 1;
  }
}

}  // namespace

int32_t CheckScript(CompileState& state) {
  // An empty script has no root and fails here without an error text being set.
  if (!state.Root) return 0;
  return CheckNode(state, state.Root, 0);
}

// Returns the node itself if it already has the type, otherwise a one-argument call wrapped around
// it, which the caller must store in its place. The wrapper never passes through CheckNode, so
// type, evaluator and code size are set here.
TokenNode* InsertConversion(CompileState& state, TokenNode* node, int32_t type) {
  if (node->Type == type) return node;
  // The tree already points into Tokens, so growing it must not move existing elements.
  TokenNode& c = state.Tokens.emplace_back();
  c.Kind = kNodeCall;
  c.Text = ValueTypeName(type);
  c.ArgCount = 1;
  c.Children.push_back(node);
  c.Type = type;
  c.Evaluator = ConversionHandler(node->Type, type);
  state.CodeSize += kNodeRecordSize + kNodeArgSize;
  return &c;
}

}  // namespace zv
