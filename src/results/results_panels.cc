#include "results/results_panels.h"

namespace kelvanor {

void ShowResults(FilterOrder) {}

}  // namespace kelvanor
