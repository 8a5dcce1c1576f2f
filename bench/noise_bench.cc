#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "analysis/cascade_noise.h"
#include "analysis/part_sensitivity.h"

namespace kelvanor::bench {
namespace {

constexpr double kCutoffHz = 1000;

// A 10th-order Butterworth low-pass at 1 kHz: five Sallen-Key sections with
// equal 10 kohm resistors (Cf / Cg = 4 Q^2), each follower's feedback
// resistor the 20 kohm its input sees at DC.
CascadeParts TenthOrderLowPass() {
  CascadeParts cascade;
  for (int k = 0; k < 5; ++k) {
    const double q = 1 / (2 * std::cos(std::numbers::pi * (2 * k + 1) / 20));
    const double r = 10e3;
    const double cg = 1 / (2 * std::numbers::pi * kCutoffHz * r * 2 * q);
    cascade.push_back(
        {SectionKind::kSallenKeyLowPass, {r, r}, {4 * q * q * cg, cg}, 2 * r});
  }
  return cascade;
}

// An op-amp with the figures of a common audio part: 10 MHz, 5 nV/rtHz,
// 0.7 pA/rtHz, 5 pF.
const StageOpAmp kOpAmp{SinglePoleOpAmp{10e6, 1e5, 5e-12}, 5e-9, 0.7e-12};

constexpr const char* kLabel = "10th-order low-pass, 1 kHz";

// The output noise density at 200 frequencies, 10 Hz to 100 kHz.
void BM_NoiseDensities(benchmark::State& state) {
  const CascadeNoise noise =
      std::get<CascadeNoise>(CascadeNoise::Of(TenthOrderLowPass(), kOpAmp));
  for (auto _ : state) {
    for (int k = 0; k < 200; ++k) {
      benchmark::DoNotOptimize(
          noise.OutputDensity(10 * std::pow(1e4, k / 199.0)));
    }
  }
  state.SetLabel(std::string(kLabel) + ", 200 frequencies");
}
BENCHMARK(BM_NoiseDensities);

// The integrated noise, 10 Hz to 100 kHz, with every part's share.
void BM_NoiseIntegral(benchmark::State& state) {
  const CascadeNoise noise =
      std::get<CascadeNoise>(CascadeNoise::Of(TenthOrderLowPass(), kOpAmp));
  for (auto _ : state) {
    auto integral = noise.Integrate(10, 100e3);
    benchmark::DoNotOptimize(integral);
  }
  state.SetLabel(std::string(kLabel) + ", 10 Hz to 100 kHz");
}
BENCHMARK(BM_NoiseIntegral);

// The sensitivities of all 20 shaping parts.
void BM_PartSensitivities(benchmark::State& state) {
  const CascadeParts cascade = TenthOrderLowPass();
  for (auto _ : state) {
    auto sensitivities = PartSensitivities(cascade, kCutoffHz);
    benchmark::DoNotOptimize(sensitivities);
  }
  state.SetLabel(std::string(kLabel) + ", 20 parts");
}
BENCHMARK(BM_PartSensitivities);

}  // namespace
}  // namespace kelvanor::bench
