// Minus with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownMinusLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Minus, kLocalLeaves>(t); }

}  // namespace zv::specialise
