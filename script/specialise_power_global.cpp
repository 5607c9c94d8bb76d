// Power with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownPowerGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Power, kGlobalLeaves>(t); }

}  // namespace zv::specialise
