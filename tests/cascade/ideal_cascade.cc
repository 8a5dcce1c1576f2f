/*
 * Works out exact parts for filter sections and builds from them the table of filters that the
 * cascade tests loop over. EveryCascade lists the shapes, has SectionTargets turn each into
 * targets for both kinds, and passes these to IdealCascade. Parts keep the order of their targets,
 * so one index serves both lists.
 */
#include "ideal_cascade.h"

#include <numbers>

namespace kelvanor::testing {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

SectionParts IdealSectionOf(const SectionTarget& target) {
  const double w0 = kTwoPi * target.f0Hz;
  // First-order targets may lack a Q, and their branches do not use it. The Sallen-Key branches
  // divide by it, so their targets must carry a nonzero one.
  const double q = target.q.value_or(0);
  switch (target.kind) {
    case SectionKind::kFirstOrderHighPass: {
      const double r = 1 / (w0 * 10e-9);
      return {target.kind, {r, 0}, {10e-9, 0}, r};
    }
    case SectionKind::kFirstOrderLowPass:
      return {target.kind, {10e3, 0}, {1 / (w0 * 10e3), 0}, 10e3};
    case SectionKind::kSallenKeyHighPass: {
      // From w0 = 1 / (C sqrt(Rf Rg)) with Rg = 4 Q^2 Rf. For 1000 Hz and Q = 0.7071, Rf is about
      // 11.25 kohm and Rg 22.5 kohm.
      const double rf = 1 / (w0 * 10e-9 * 2 * q);
      const double rg = 4 * q * q * rf;
      return {target.kind, {rf, rg}, {10e-9, 10e-9}, rg};
    }
    case SectionKind::kSallenKeyLowPass: {
      // The same with the roles swapped: 1000 Hz and Q = 0.7071 give Cg of about 11.25 nF and Cf
      // of 22.5 nF. At DC both resistors are in series, hence 20 kohm of feedback.
      const double cg = 1 / (w0 * 10e3 * 2 * q);
      return {target.kind, {10e3, 10e3}, {4 * q * q * cg, cg}, 20e3};
    }
  }
  return {};
}

}  // namespace

CascadeParts IdealCascade(const std::vector<SectionTarget>& targets) {
  CascadeParts parts;
  for (const SectionTarget& target : targets) {
    parts.push_back(IdealSectionOf(target));
  }
  return parts;
}

std::vector<CascadeCase> EveryCascade(double cutoffHz,
                                      const std::vector<double>& ripplesDb) {
  std::vector<FilterShape> shapes;
  for (int order = 1; order <= 10; ++order) {
    shapes.push_back({FilterFamily::kButterworth, order, std::nullopt});
    shapes.push_back({FilterFamily::kBessel, order, std::nullopt});
    for (double ripple : ripplesDb) {
      shapes.push_back({FilterFamily::kChebyshev, order, ripple});
    }
    // Linkwitz-Riley filters enter at even orders only.
    if (order % 2 == 0) {
      shapes.push_back({FilterFamily::kLinkwitzRiley, order, std::nullopt});
    }
  }
  std::vector<CascadeCase> cases;
  for (const FilterShape& shape : shapes) {
    for (FilterKind kind : {FilterKind::kHighPass, FilterKind::kLowPass}) {
      const auto targets = std::get<std::vector<SectionTarget>>(
          SectionTargets(shape, kind, cutoffHz));
      const CascadeParts parts = IdealCascade(targets);
      std::string name = std::string(FamilyName(shape.family)) + "-" +
                         std::to_string(shape.order) + "-" +
                         std::string(KindName(kind));
      if (shape.rippleDb) name += "-" + std::to_string(*shape.rippleDb) + "dB";
      // The same parts serve as the ideal and the chosen ones; tests that need a board off its
      // ideal values alter the chosen copy.
      cases.push_back({name, shape, kind,
                       CascadeDesignParts{cutoffHz, CutoffPowerRatio(shape),
                                          shape.rippleDb.has_value(), 1,
                                          targets, parts, parts}});
    }
  }
  return cases;
}

}  // namespace kelvanor::testing
