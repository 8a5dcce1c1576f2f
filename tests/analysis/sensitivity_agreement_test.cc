// The sensitivities against a real simulator: for designs of several orders
// and both kinds, ngspice runs each shaping part moved 0.01 % up and down;
// the cutoff it finds (-3 dB) and the f0 and Q of the part's section (where
// the section's phase is 90 degrees, 45 for a first order, and the gain
// there) give sensitivities that must agree with the analysis within 0.5 %.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/part_sensitivity.h"
#include "cascade_cutoff.h"
#include "cascade_fixtures.h"
#include "cascade_netlist.h"
#include "ngspice_run.h"

namespace kelvanor {
namespace {

using testing::CascadeCrossingHz;
using testing::CascadeElements;
using testing::CascadeOf;
using testing::NgspiceInstalled;
using testing::SimulatorDirectory;

constexpr double kMove = 1e-4;
// Half the width of each sweep, as a fraction of its centre. Moving a part by kMove shifts a
// frequency by about its sensitivity times 1e-4, so the crossing stays inside the sweep while that
// sensitivity is well below 10.
constexpr double kHalfWindow = 1e-3;

struct Row {
  double hertz;
  std::vector<double> values;
};

// Each line holds the frequency once, as wr_singlescale makes wrdata write it, then `columns`
// values. A file that cannot be opened gives no rows, which Crossing turns into NaN.
std::vector<Row> ReadRows(const std::filesystem::path& file, int columns) {
  std::vector<Row> rows;
  std::ifstream in(file);
  for (Row row; in >> row.hertz;) {
    row.values.resize(columns);
    for (double& value : row.values) in >> value;
    rows.push_back(row);
  }
  return rows;
}

// Where column `c` crosses `level`, linear between the two rows around it,
// and column `other` there.
std::pair<double, double> Crossing(const std::vector<Row>& rows, int c,
                                   double level, int other) {
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const double a = rows[k - 1].values[c] - level;
    const double b = rows[k].values[c] - level;
    // A row exactly on the level counts as below it. Past this test a and b lie on different
    // sides, so a - b below cannot be zero.
    if ((a <= 0) == (b <= 0)) continue;
    // With a = 1 and b = -3, t is 0.25: the crossing lies a quarter of the way from the earlier
    // row to the later one.
    const double t = a / (a - b);
    const auto along = [&](double x, double y) { return x + t * (y - x); };
    return {along(rows[k - 1].hertz, rows[k].hertz),
            along(rows[k - 1].values[other], rows[k].values[other])};
  }
  // NaN fails EXPECT_NEAR whatever the tolerance, so a sweep without a crossing cannot pass
  // unnoticed.
  return {NAN, NAN};
}

// Part `index` of the shaping parts, in the order the analysis lists them.
double& ShapingPart(CascadeParts& cascade, std::size_t index,
                    std::size_t& section) {
  for (section = 0; section < cascade.size(); ++section) {
    SectionParts& parts = cascade[section];
    const std::size_t r = ShapingResistorCount(parts.kind);
    const std::size_t c = ShapingCapacitorCount(parts.kind);
    if (index < r) return parts.resistorsOhms[index];
    if (index < r + c) return parts.capacitorsFarads[index - r];
    // Makes the index relative to the next section. If the first section has two resistors and two
    // capacitors, index 5 becomes 1, the second section's second resistor.
    index -= r + c;
  }
  return cascade.back().resistorsOhms[0];
}

std::string Netlist(const CascadeParts& cascade, std::size_t section,
                    double cutoffHz, double f0Hz, const std::string& stem) {
  const std::string out = "s" + std::to_string(cascade.size());
  const std::string to = "s" + std::to_string(section + 1);
  const std::string from = "s" + std::to_string(section);
  // 2001 points make 2000 steps across 0.2 % of the centre, so one step is a millionth of it:
  // 0.001 Hz around 1 kHz.
  const auto sweep = [](double hertz) {
    return "ac lin 2001 " + ShortestText(hertz * (1 - kHalfWindow)) + " " +
           ShortestText(hertz * (1 + kHalfWindow)) + "\n";
  };
  // SPICE takes the first line as the title. The 15 digits matter because the results of two runs
  // differ only by about one part in ten thousand. The cutoff is read at the last section's
  // output, while f0 and Q need the one section alone, hence the phase difference and the gain
  // ratio between its two nodes.
  return "kelvanor sensitivity\n" + CascadeElements(cascade, {}, true) +
         ".control\nset numdgt=15\nset wr_singlescale\n" + sweep(cutoffHz) +
         "let db = vdb(" + out + ")\nwrdata " + stem + ".cutoff db\n" +
         sweep(f0Hz) + "let ph = vp(" + to + ") - vp(" + from +
         ")\nlet m = vm(" + to + ") / vm(" + from + ")\nwrdata " + stem +
         ".section ph m\nquit\n.endc\n.end\n";
}

struct Measured {
  double cutoffHz;
  double f0Hz;
  double q;
};

TEST(SensitivityAgreement, PartsMovedInTheSimulatorMoveWhatTheAnalysisSays) {
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  const CascadeParts designs[] = {
      CascadeOf(true, 1e3, true, {1}),
      CascadeOf(false, 300, false, {0.5412, 1.3066}),
      CascadeOf(true, 5e3, true, {0.618, 1.618}),
      CascadeOf(false, 20e3, false, {0.5176, 0.7071, 1.9319}),
  };
  // What one netlist was made from. runs and netlists grow together, so an index into one fits the
  // other and is also the stem of the output files.
  struct Run {
    std::size_t design, part, section;
    std::vector<PartSensitivity> analysed;
  };
  std::vector<Run> runs;
  std::vector<std::string> netlists;
  for (std::size_t d = 0; d < std::size(designs); ++d) {
    CascadeParts design = designs[d];
    // Takes the sections off their nominal f0 and Q, so the cutoff and f0 used below are worked
    // out from the changed parts and not from the design's figures.
    for (SectionParts& section : design) section.resistorsOhms[0] *= 1.3;
    const double cutoff = CascadeCrossingHz(design);
    const auto sensitivities = std::get<std::vector<PartSensitivity>>(
        PartSensitivities(design, cutoff));
    for (std::size_t p = 0; p < sensitivities.size(); ++p) {
      // Up first, then down: the comparison at the end reads the runs in pairs and relies on this
      // order.
      for (double sign : {1.0, -1.0}) {
        CascadeParts moved = design;
        std::size_t section = 0;
        ShapingPart(moved, p, section) *= 1 + sign * kMove;
        // Both sweeps are centred on the unmoved design, so the up and down runs of a part share
        // the same frequencies.
        netlists.push_back(Netlist(moved, section, cutoff,
                                   SectionOf(design[section]).f0Hz,
                                   std::to_string(netlists.size())));
        runs.push_back({d, p, section, sensitivities});
      }
    }
  }
  SimulatorDirectory directory;
  directory.Simulate(netlists);
  const auto measure = [&](std::size_t i) {
    const std::string stem = (directory.path() / std::to_string(i)).string();
    const auto cutoff =
        Crossing(ReadRows(stem + ".cutoff", 1), 0, -10 * std::log10(2.0), 0);
    const std::size_t section = runs[i].section;
    const CascadeParts& design = designs[runs[i].design];
    const bool high = IsHighPass(design[section].kind);
    // The phase at f0 is pi / 2 for a second order and pi / 4 for a first, positive for a
    // high-pass and negative for a low-pass. For a second order of unity passband gain, the gain
    // at that point is Q.
    const double quarter = IsSecondOrder(design[section].kind) ? 2 : 4;
    // ngspice wraps each node's phase; the section's own lies within a turn.
    std::vector<Row> rows = ReadRows(stem + ".section", 2);
    for (Row& row : rows) {
      // Brings the difference into -pi to pi, so 5 rad becomes -1.283 rad, comparable with the
      // level searched for below.
      row.values[0] = std::remainder(row.values[0], 2 * std::numbers::pi);
    }
    const auto f0 =
        Crossing(rows, 0, (high ? 1 : -1) * std::numbers::pi / quarter, 1);
    return Measured{cutoff.first, f0.first, f0.second};
  };
  for (std::size_t i = 0; i < runs.size(); i += 2) {
    const Measured up = measure(i), down = measure(i + 1);
    const PartSensitivity& s = runs[i].analysed[runs[i].part];
    // The central difference relative to the mean, an estimate of d ln(y) / d ln(part). With 999.9
    // Hz up and 1000.1 Hz down it is -0.2 / (2e-4 x 1000) = -1.
    const auto simulated = [](double a, double b) {
      return (a - b) / (2 * kMove * (a + b) / 2);
    };
    // The fixed 1e-4 leaves room where the sensitivity is zero or nearly so and a purely relative
    // tolerance would vanish. For a sensitivity of -0.5 the tolerance is 0.0026.
    const auto within = [](double analysed) {
      return 0.005 * std::abs(analysed) + 1e-4;
    };
    const std::string what =
        "design " + std::to_string(runs[i].design) + " " + s.part;
    EXPECT_NEAR(s.cutoff, simulated(up.cutoffHz, down.cutoffHz),
                within(s.cutoff))
        << what;
    EXPECT_NEAR(s.f0, simulated(up.f0Hz, down.f0Hz), within(s.f0)) << what;
    if (s.q) {
      EXPECT_NEAR(*s.q, simulated(up.q, down.q), within(*s.q)) << what;
    }
  }
}

}  // namespace
}  // namespace kelvanor
