// The band an op-amp must carry the swing to, as the op-amp report states it:
// a high-pass's is the noise band the report integrates over, whichever band
// that is, and the slew rates and the full-power warning follow it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/program_fixture.h"

namespace kelvanor::testing {
namespace {

using OpAmpBandTest = ProgramFixture;

bool WarnsOfFullPower(const nlohmann::json& opamp) {
  for (const auto& warning : opamp.at("warnings")) {
    if (warning.get<std::string>().find("full-power bandwidth") !=
        std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST_F(OpAmpBandTest, AHighPassCarriesTheSwingToTheTopOfItsNoiseBand) {
  // Cutoffs below, inside and above the default band (whose narrowing moves
  // it above the cutoff), and a band asked for.
  const std::string kDesigns[] = {
      "--order 2 --cutoff 1k --opamp TL072",
      "--order 2 --cutoff 300k --opamp OPA1612 --swing 5",
      "--order 6 --cutoff 2meg --opamp AD797 --family bessel",
      "--order 3 --cutoff 50k --opamp NE5532 --noise-band 20..400k",
  };
  for (const std::string& design : kDesigns) {
    ASSERT_EQ(Run("design --trials 0 --format json " + design), 0) << design;
    const auto json = nlohmann::json::parse(Stdout());
    const auto& opamp = json.at("opamp");
    const double bandTopHz = opamp.at("band_top_hz");
    EXPECT_EQ(bandTopHz, json.at("noise").at("band_hz").at(1).get<double>())
        << design;
    EXPECT_EQ(WarnsOfFullPower(opamp),
              opamp.at("full_power_bandwidth_hz").get<double>() < bandTopHz)
        << design;
    // Above the cutoff a high-pass passes the swing whole: no stage may ask
    // for less slew rate than a unity-gain sine at the band's top needs.
    for (const auto& stage : opamp.at("stages")) {
      const double sineSlew = 2 * 3.141592653589793 * bandTopHz *
                              opamp.at("swing_volts_peak").get<double>();
      EXPECT_GE(stage.at("required_slew_rate_v_per_s").get<double>(),
                0.9 * sineSlew)
          << design << " " << stage.at("name");
    }
  }
}

// Far above any circuit the noise densities overflow: the design fails and
// says so, where it once searched for ever or left the noise out.
TEST_F(OpAmpBandTest, ANoiseBandTheDensitiesOverflowInIsAFault) {
  const std::string kBand = " --noise-band 1..1e170 --trials 0";
  EXPECT_EQ(Run("design --order 3 --cutoff 1k" + kBand), 1);
  EXPECT_EQ(Stdout(), "");
  EXPECT_NE(Stderr().find("the noise over 1 to 1e+170 Hz cannot be computed"),
            std::string::npos)
      << Stderr();
  const std::string lines = (directory / "lines.csv").string();
  std::ofstream(lines) << "order,cutoff\n3,1k\n2,1k\n";
  EXPECT_EQ(Run("batch --format jsonl" + kBand + " " + lines), 1);
  EXPECT_EQ(Stdout(),
            "{\"line\":2,\"error\":\"the noise over 1 to 1e+170 Hz cannot be "
            "computed\"}\n{\"line\":3,\"error\":\"the noise over 1 to 1e+170 "
            "Hz cannot be computed\"}\n");
}

}  // namespace
}  // namespace kelvanor::testing
