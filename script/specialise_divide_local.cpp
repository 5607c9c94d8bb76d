// Divide with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownDivideLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Divide, kLocalLeaves>(t); }

}  // namespace zv::specialise
