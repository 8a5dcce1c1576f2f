#pragma once

#include <string>
#include <vector>

#include "analysis/cascade_analysis.h"
#include "synthesis/filter_synthesis.h"

namespace kelvanor::testing {

// Parts that meet each target exactly, worked out from the textbook forms:
// high-pass sections on 10 nF capacitors (equal in a Sallen-Key section,
// Rg = 4 Q^2 Rf), low-pass ones on 10 kohm resistors (equal, Cf = 4 Q^2
// Cg); each follower's feedback the DC resistance its input sees.
CascadeParts IdealCascade(const std::vector<SectionTarget>& targets);

// A filter of the table of every family, order and kind at `cutoffHz`.
struct CascadeCase {
  std::string name;
  FilterShape shape;
  FilterKind kind = FilterKind::kLowPass;
  CascadeDesignParts design;
};
// Chebyshev with the ripples given.
std::vector<CascadeCase> EveryCascade(double cutoffHz,
                                      const std::vector<double>& ripplesDb);

}  // namespace kelvanor::testing
