// Mod with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownModLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Mod, kLocalLeaves>(t); }

}  // namespace zv::specialise
