// Power with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownPowerLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Power, kLocalLeaves>(t); }

}  // namespace zv::specialise
