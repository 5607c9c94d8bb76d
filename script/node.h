#pragma once
// Compiled code: one block of records in pre-order, each carrying the
// function that computes its value. Call records are followed by references to
// their argument records; a handler evaluates its arguments itself, lazily.
#include <cstdint>
#include <string>

namespace zv {

struct ScriptNode;
using IntEvaluator = int32_t (*)(const ScriptNode*);
using FloatEvaluator = float (*)(const ScriptNode*);
// A text evaluator returns its text without copying it: a constant's or a
// variable's own text, or one it made into `made` (the caller's, which is
// never the place of a variable). The reference is good until the next
// evaluation that may assign a variable.
using TextEvaluator = const std::string& (*)(const ScriptNode*, std::string& made);

// Which member is valid follows the record's Type (or an overload's result letter).
union ScriptEvaluator {
  IntEvaluator Int;
  FloatEvaluator Float;
  TextEvaluator Text;
  constexpr ScriptEvaluator() : Int(nullptr) {}
  constexpr ScriptEvaluator(IntEvaluator f) : Int(f) {}
  constexpr ScriptEvaluator(FloatEvaluator f) : Float(f) {}
  constexpr ScriptEvaluator(TextEvaluator f) : Text(f) {}
};

enum NodeKind : int32_t {
  kNodeInteger = 1,
  kNodeFloat = 2,
  kNodeText = 3,
  kNodeOperator = 4,
  kNodePunctuation = 5,
  kNodeIdentifier = 6,  // a variable once resolved
  kNodeCall = 8,
};

struct ScriptNode {
  uint8_t Kind;
  uint8_t Type;
  ScriptEvaluator Evaluator;
  union {
    int32_t Int;          // integer constant
    float Float;          // float constant
    const std::string* Text;  // text constant, owned by the block
    int32_t Slot;         // variable
    int32_t ArgCount;     // call
  } Payload;

  // Argument k, 1-based. The references follow the record in the block.
  const ScriptNode* Arg(int k) const {
    return reinterpret_cast<const ScriptNode* const*>(this + 1)[k - 1];
  }
  int32_t Count() const { return Payload.ArgCount; }

  int32_t EvalInt() const { return Evaluator.Int(this); }
  float EvalFloat() const { return Evaluator.Float(this); }
  const std::string& EvalText(std::string& made) const { return Evaluator.Text(this, made); }
};

// Record sizes in the block; the semantic pass sums these.
constexpr int32_t kNodeRecordSize = static_cast<int32_t>(sizeof(ScriptNode));
constexpr int32_t kNodeArgSize = static_cast<int32_t>(sizeof(const ScriptNode*));
static_assert(sizeof(ScriptNode) % alignof(const ScriptNode*) == 0, "argument references must stay aligned");

inline int32_t ArgInt(const ScriptNode* n, int k) { return n->Arg(k)->EvalInt(); }
inline float ArgFloat(const ScriptNode* n, int k) { return n->Arg(k)->EvalFloat(); }
inline const std::string& ArgText(const ScriptNode* n, int k, std::string& made) {
  return n->Arg(k)->EvalText(made);
}
// The empty text a text evaluator returns when it has nothing.
inline const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace zv
