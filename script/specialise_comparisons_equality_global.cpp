// Equal, Unequal, Less with main-memory operands read in place, as conditions.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownComparisonsEqualityGlobal(KnownArgTable& t) {
  AddComparisonLeafUses<b::Cmp::Equal, kGlobalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::Unequal, kGlobalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::Less, kGlobalLeaves>(t);
}

}  // namespace zv::specialise
