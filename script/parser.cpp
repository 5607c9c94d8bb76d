/*
 * Turns the token list into a tree by operator precedence, using one stack of operands and one of
 * operators still waiting for their right-hand side. ParseTokens pushes tokens and, when an
 * operator, comma or closing parenthesis arrives, has ReduceOperators build nodes from whatever
 * binds tightly enough. Nesting is folded into the priority: a level of parentheses adds 100, so
 * inner operators outrank outer ones without a marker on the stack. The nodes are the tokens
 * themselves, linked by pointer, so state.Tokens must keep its elements in place while the tree is
 * used.
 */
#include "script/compiler.h"

namespace zv {

namespace {

// Levels stay below 10, leaving room for the 10 added to a unary sign, the 50 of a call and the
// 100 per parenthesis level. In `x.i = 5` the dot (9) is reduced before the assignment (2).
int32_t Precedence(int64_t code) {
  switch (code) {
    case ';': return 1;
    case '=': return 2;
    case '&': case '|': return 3;
    case '!': return 4;
    case kOpUnequal: case kOpEqual: case kOpLessEqual: case kOpGreaterEqual: case '<': case '>': return 5;
    case '+': case '-': return 6;
    case '*': case '/': return 7;
    case '^': return 8;
    case '.': return 9;
    default: return 0;
  }
}

TokenNode* Pop(std::vector<TokenNode*>& stack) {
  if (stack.empty()) return nullptr;
  TokenNode* t = stack.back();
  stack.pop_back();
  return t;
}

int32_t TopPriority(const CompileState& state) {
  return state.Operators.empty() ? -1 : state.Operators.back()->Priority;
}

void AddToTopArgCount(CompileState& state, int32_t n) {
  if (!state.Operators.empty()) state.Operators.back()->ArgCount += n;
}

}  // namespace

// Operands come off the stack last first, so the children are filled from the back to restore
// source order. On failure the stacks stay half reduced, and parsing cannot go on from there.
int32_t ReduceOperators(CompileState& state, int32_t minimum) {
  while (!state.Operators.empty() && TopPriority(state) >= minimum) {
    TokenNode* op = Pop(state.Operators);
    std::vector<TokenNode*> children(static_cast<size_t>(op->ArgCount > 0 ? op->ArgCount : 0));
    for (size_t i = children.size(); i-- > 0;) {
      TokenNode* operand = Pop(state.Operands);
      if (!operand) {
        if (op->Kind == kNodeCall)
          state.Error = "Syntaktischer Fehler: Fehlender Parameter zur Funktion: \"" + op->Text + "\"";
        else
          state.Error = "Syntaktischer Fehler: Fehlender Parameter zum Operator: \"" + op->Text + "\"";
        return 0;
      }
      children[i] = operand;
    }
    op->Children.insert(op->Children.begin(), children.begin(), children.end());
    state.Operands.push_back(op);
  }
  return 1;
}

TokenNode* ParseTokens(CompileState& state) {
  bool expectOperator = false;
  int32_t depth = 0;
  TokenNode* previous = nullptr;
  for (size_t index = 0; index < state.Tokens.size(); ++index) {
    TokenNode* t = &state.Tokens[index];
    switch (t->Kind) {
      case kNodeInteger: case kNodeFloat: case kNodeText: case kNodeIdentifier:
        if (expectOperator) {
          state.Error = "Syntaktischer Fehler: Es wird ein Operator erwartet.";
          return nullptr;
        }
        state.Operands.push_back(t);
        expectOperator = true;
        break;
      case kNodeOperator: {
      operator_token:
        t->Priority = Precedence(t->Value) + 100 * depth;
        t->ArgCount = 2;
        const bool unaryCandidate = t->Value == '-' || t->Value == '!';
        if (unaryCandidate) {
          // At the start, after an operator, or after '(' or ',' the sign takes one operand and
          // outranks the binary operators of its depth: `-a^b` gives (-a)^b, since 16 beats 8.
          if (!previous || previous->Kind == kNodeOperator ||
              (previous->Kind == kNodePunctuation && (previous->Value == '(' || previous->Value == ','))) {
            t->ArgCount = 1;
            t->Priority += 10;
          }
        } else if (t->Value != ';' && !expectOperator) {
          state.Error = "Syntaktischer Fehler: Es wird ein Parameter zum Operator '" + t->Text + "' erwartet.";
          return nullptr;
        }
        expectOperator = false;
        // Equal priorities are reduced too, so `a-b-c` is (a-b)-c. A ';' asks for one level more,
        // so an earlier ';' survives and takes another argument: `a;b;c` becomes one node with
        // three children.
        if (!ReduceOperators(state, t->Value == ';' ? t->Priority + 1 : t->Priority)) return nullptr;
        if (t->Value == ';' && !state.Operators.empty() && state.Operators.back()->Kind == kNodeOperator &&
            state.Operators.back()->Value == ';') {
          AddToTopArgCount(state, 1);
        } else {
          state.Operators.push_back(t);
        }
        break;
      }
      case kNodePunctuation:
        if (t->Value == '(') {
          if (previous && previous->Kind == kNodeIdentifier && !state.Operands.empty() &&
              state.Operands.back() == previous) {
            Pop(state.Operands);
            previous->Kind = kNodeCall;
            // The call uses the outer depth, so it waits below its arguments, yet goes before an
            // outer operator: in `f(1,2)+3` its 50 beats the 6 of '+'.
            previous->Priority = 100 * depth + 50;
            // Commas count the later arguments; the first has none, so it is counted here unless
            // the list is empty.
            if (index + 1 < state.Tokens.size() &&
                !(state.Tokens[index + 1].Kind == kNodePunctuation && state.Tokens[index + 1].Value == ')'))
              previous->ArgCount = 1;
            state.Operators.push_back(previous);
          }
          ++depth;
          expectOperator = false;
        } else if (t->Value == ',') {
          if (depth == 0) {
            t->Kind = kNodeOperator;
            t->Text = ";";
            t->Value = ';';
            goto operator_token;
          }
          if (!ReduceOperators(state, 100 * depth)) return nullptr;
          AddToTopArgCount(state, 1);
          expectOperator = false;
        } else {  // ')'
          if (!ReduceOperators(state, 100 * depth)) return nullptr;
          if (--depth < 0) {
            state.Error = "Syntaktischer Fehler: Zu viele geschlossene Klammern.";
            return nullptr;
          }
          expectOperator = true;
        }
        break;
      default:
        break;
    }
    previous = t;
  }
  if (!ReduceOperators(state, 0)) return nullptr;
  if (depth > 0) {
    state.Error = "Syntaktischer Fehler: Eine oder mehrere runde Klammern wurde nicht geschlossen.";
    return nullptr;
  }
  // Empty input leaves no operand: the result is null and state.Error stays untouched.
  state.Root = Pop(state.Operands);
  return state.Root;
}

}  // namespace zv
