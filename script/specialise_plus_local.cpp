// Plus with local operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownPlusLocal(KnownArgTable& t) { AddArithLeafUses<b::Op::Plus, kLocalLeaves>(t); }

}  // namespace zv::specialise
