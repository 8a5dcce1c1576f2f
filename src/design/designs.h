#pragma once

namespace kelvanor {

// Each computes the ideal parts of its order from the cutoff frequency and
// has them rounded to standard values.
void DesignFirstOrder();
void DesignSecondOrder();
void DesignThirdOrder();

}  // namespace kelvanor
