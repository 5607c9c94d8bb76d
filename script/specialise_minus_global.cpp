// Minus with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownMinusGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Minus, kGlobalLeaves>(t); }

}  // namespace zv::specialise
