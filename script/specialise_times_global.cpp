// Times with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownTimesGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Times, kGlobalLeaves>(t); }

}  // namespace zv::specialise
