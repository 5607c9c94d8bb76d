// Plus with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownPlusGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Plus, kGlobalLeaves>(t); }

}  // namespace zv::specialise
