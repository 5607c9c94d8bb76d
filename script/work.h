#pragma once
// The work budget of one evaluation. Every record costs a unit when it is
// evaluated, whether through its own evaluator or read in place by its
// parent; a loop pass costs one more, and a text costs a unit per byte made,
// scanned or converted. Handlers charge before they do the work.
#include <cstddef>

#include "script/engine.h"

namespace zv {

// False once the budget is spent; the evaluation is then stopped.
[[gnu::always_inline]] inline bool ChargeWork(size_t units) {
  detail::g_script.WorkLeft -= static_cast<int64_t>(units);
  if (detail::g_script.WorkLeft >= 0) [[likely]] return true;
  return WorkSpent();
}

// A text of `size` bytes may be made: within the length limit and paid for.
inline bool ChargeText(size_t size) {
  if (size > kScriptTextLimit) [[unlikely]] {
    StopEvaluation(TextLimitMessage());
    return false;
  }
  return ChargeWork(size);
}

}  // namespace zv
