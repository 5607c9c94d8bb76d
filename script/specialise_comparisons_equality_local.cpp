// Equal, Unequal, Less with local operands read in place, as conditions.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownComparisonsEqualityLocal(KnownArgTable& t) {
  AddComparisonLeafUses<b::Cmp::Equal, kLocalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::Unequal, kLocalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::Less, kLocalLeaves>(t);
}

}  // namespace zv::specialise
