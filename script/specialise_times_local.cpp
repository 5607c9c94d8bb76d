// Times with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownTimesLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Times, kLocalLeaves>(t); }

}  // namespace zv::specialise
