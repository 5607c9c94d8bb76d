#pragma once
// The compile steps and their working record. Internal to the script engine;
// tests use it to look at tokens and trees.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "script/engine.h"

namespace zv {

struct TokenNode {
  int32_t Kind = 0;
  ScriptEvaluator Evaluator;
  int64_t Value = 0;
  std::string Text;
  int32_t Type = 0;
  int32_t ArgCount = 0;
  int32_t Priority = 0;
  std::vector<TokenNode*> Children;
  int32_t Scope = 0;
};

// Two-character operator codes.
constexpr int64_t kOpUnequal = 0x213D, kOpEqual = 0x3D3D, kOpLessEqual = 0x3C3D, kOpGreaterEqual = 0x3E3D;

struct CompileState {
  std::string Source;
  ScriptRecord* Script = nullptr;
  std::deque<TokenNode> Tokens;  // stable addresses
  std::vector<TokenNode*> Operators, Operands;
  TokenNode* Root = nullptr;
  int32_t CodeSize = 0;
  int32_t WantedType = 0;
  std::unique_ptr<ScriptCode> Code;
  std::string Error;
};

// Deepest tree the later steps walk; they recurse once per level.
constexpr int32_t kMaxNestingDepth = 1000;

int32_t TokenizeScript(CompileState& state);
TokenNode* ParseTokens(CompileState& state);
int32_t ReduceOperators(CompileState& state, int32_t minimum);
int32_t CheckScript(CompileState& state);
TokenNode* InsertConversion(CompileState& state, TokenNode* node, int32_t type);
// Builds the code block into state.Code; false when it could not be made.
bool FlattenScript(CompileState& state);

// The leaf evaluators and the six conversion handlers.
ScriptEvaluator ConstantEvaluator(int32_t type);
ScriptEvaluator VariableEvaluator(int32_t scope, int32_t type);
ScriptEvaluator ConversionHandler(int32_t from, int32_t to);
// The evaluator an emitted call record runs: its handler, or a variant of it
// that reads its constant and variable arguments in place, or that holds its
// first text without a copy when no later argument may assign a variable
// (laterAssigns false).
ScriptEvaluator SpecialisedEvaluator(const ScriptNode* call, bool laterAssigns);

}  // namespace zv
