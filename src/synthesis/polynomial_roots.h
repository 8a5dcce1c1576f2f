#pragma once

#include <complex>
#include <span>
#include <vector>

namespace kelvanor {

// Every complex root of a real polynomial, coefficients from the constant
// term up, the leading one nonzero and the degree 1 or more: the Aberth
// iteration in long double, each root then polished by Newton steps on the
// polynomial itself. The roots come in no particular order; for well
// separated roots (the filter families' poles) they are exact to a few units
// in the last place of a double.
std::vector<std::complex<double>> PolynomialRoots(
    std::span<const double> coefficients);

}  // namespace kelvanor
