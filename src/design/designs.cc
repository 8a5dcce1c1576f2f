#include "design/designs.h"

namespace kelvanor {

void DesignFirstOrder() {}
void DesignSecondOrder() {}
void DesignThirdOrder() {}

}  // namespace kelvanor
