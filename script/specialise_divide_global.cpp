// Divide with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownDivideGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Divide, kGlobalLeaves>(t); }

}  // namespace zv::specialise
