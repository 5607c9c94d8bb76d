// Greater, LessEqual, GreaterEqual with main-memory operands read in place, as conditions.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownComparisonsOrderGlobal(KnownArgTable& t) {
  AddComparisonLeafUses<b::Cmp::Greater, kGlobalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::LessEqual, kGlobalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::GreaterEqual, kGlobalLeaves>(t);
}

}  // namespace zv::specialise
