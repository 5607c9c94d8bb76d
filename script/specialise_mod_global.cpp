// Mod with main-memory operands read in place, and what it is fused into.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownModGlobal(KnownArgTable& t) { AddArithLeafUses<b::Op::Mod, kGlobalLeaves>(t); }

}  // namespace zv::specialise
