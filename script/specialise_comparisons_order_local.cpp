// Greater, LessEqual, GreaterEqual with local operands read in place, as conditions.
#include "script/specialise.h"

namespace zv::specialise {

void AddKnownComparisonsOrderLocal(KnownArgTable& t) {
  AddComparisonLeafUses<b::Cmp::Greater, kLocalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::LessEqual, kLocalLeaves>(t);
  AddComparisonLeafUses<b::Cmp::GreaterEqual, kLocalLeaves>(t);
}

}  // namespace zv::specialise
