/*
 * Writes a filter cascade as ngspice text, one stage after another between nodes s0, s1 and so on.
 * Each stage gives its passive parts, its noise sources and then its op-amp, which drives the
 * stage's output from node q, the non-inverting input plus the voltage noise. The part counters
 * live across stages, so names run on through the whole cascade.
 */
#include "cascade_netlist.h"

#include <cmath>
#include <numbers>

#include "analysis/cascade_noise.h"
#include "analysis/engineering_text.h"

namespace kelvanor::testing {

namespace {

// The resistor whose noise a controlled source scales into an op-amp's.
constexpr double kSourceOhms = 1000;

std::string Number(double value) { return ShortestText(value); }

// The scale from the open-circuit noise of kSourceOhms to `density`.
double ScaleTo(double density) {
  // The divisor is about 4.07 nV per root Hz for 1 kohm at 300 K, so a 5 nV density gives a factor
  // of 1.23. For a current density the same quotient is a transconductance, as the G sources need.
  return density / std::sqrt(4 * kBoltzmannJoulesPerKelvin *
                             kNoiseTemperatureKelvin * kSourceOhms);
}

struct Counters {
  int resistor = 0;
  int capacitor = 0;
};

std::string Part(char letter, int& counter, const std::string& from,
                 const std::string& to, double value) {
  return std::string(1, letter) + std::to_string(++counter) + " " + from + " " +
         to + " " + Number(value) + "\n";
}

std::string Section(const SectionParts& parts, int stage, Counters& counters,
                    const StageOpAmp& opAmp, bool unityFollower) {
  const std::string n = std::to_string(stage);
  const std::string in = "s" + std::to_string(stage - 1), out = "s" + n,
                    mid = "m" + n, plus = "p" + n, minus = "n" + n,
                    drive = "q" + n;
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  std::string text = "* stage " + n + "\n";
  auto& rs = counters.resistor;
  auto& cs = counters.capacitor;
  // One part a statement: the counters number them in signal order.
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass:
      text += Part('C', cs, in, plus, c[0]);
      text += Part('R', rs, plus, "0", r[0]);
      break;
    case SectionKind::kFirstOrderLowPass:
      text += Part('R', rs, in, plus, r[0]);
      text += Part('C', cs, plus, "0", c[0]);
      break;
    case SectionKind::kSallenKeyHighPass:
      text += Part('C', cs, in, mid, c[0]);
      text += Part('C', cs, mid, plus, c[1]);
      text += Part('R', rs, mid, out, r[0]);
      text += Part('R', rs, plus, "0", r[1]);
      break;
    case SectionKind::kSallenKeyLowPass:
      text += Part('R', rs, in, mid, r[0]);
      text += Part('R', rs, mid, plus, r[1]);
      text += Part('C', cs, mid, out, c[0]);
      text += Part('C', cs, plus, "0", c[1]);
      break;
  }
  const bool feedback = parts.feedbackOhms > 0;
  // Without a feedback resistor the inverting input is the output node itself, so the inverting
  // current source is left out too: it would feed a node that a voltage source holds.
  const std::string inverting = feedback ? minus : out;
  if (feedback) text += Part('R', rs, out, minus, parts.feedbackOhms);
  if (const double cin = InputCapacitanceFarads(opAmp.gain); cin > 0) {
    text += "CINIC" + n + " " + plus + " 0 " + Number(cin) + "\n";
  }
  // Each noise source gets a resistor of its own, which keeps the noises uncorrelated. The
  // resistor's node has no other load, so its full open-circuit noise controls the source.
  const std::string source = " " + Number(kSourceOhms) + "\n";
  text += "RVNIC" + n + " vn" + n + " 0" + source;
  text += "EVNIC" + n + " " + drive + " " + plus + " vn" + n + " 0 " +
          Number(ScaleTo(opAmp.voltageNoiseVoltsPerRootHz)) + "\n";
  text += "RIPIC" + n + " ip" + n + " 0" + source;
  // A G source drives its current from its first node to its second, here from ground into the
  // input.
  text += "GIPIC" + n + " 0 " + plus + " ip" + n + " 0 " +
          Number(ScaleTo(opAmp.currentNoiseAmpsPerRootHz)) + "\n";
  if (feedback) {
    text += "RIMIC" + n + " im" + n + " 0" + source;
    text += "GIMIC" + n + " 0 " + minus + " im" + n + " 0 " +
            Number(ScaleTo(opAmp.currentNoiseAmpsPerRootHz)) + "\n";
  }
  // The unity source applies to ideal op-amps alone; one with a gain model ignores the flag.
  if (!opAmp.gain && unityFollower) {
    text += "EIC" + n + " " + out + " 0 " + drive + " 0 1\n";
  } else if (!opAmp.gain) {
    text += "EIC" + n + " " + out + " 0 " + drive + " " + inverting + " 1e9\n";
  } else {
    // One siemens into a resistor of A0 ohms gives a DC gain of A0, and the capacitor sets the
    // pole at GBW / A0. With 10 MHz and A0 = 1e5 the pole is at 100 Hz and the capacitor 15.9 nF.
    const double a0 = opAmp.gain->openLoopGain;
    const double poleHz = opAmp.gain->gainBandwidthHz / a0;
    text += "GIC" + n + " 0 pole" + n + " " + drive + " " + inverting + " 1\n";
    text += "RPOLEIC" + n + " pole" + n + " 0 " + Number(a0) + "\n";
    text += "CPOLEIC" + n + " pole" + n + " 0 " +
            Number(1 / (2 * std::numbers::pi * poleHz * a0)) + "\n";
    // A buffer, so that the load on the output does not shift the pole.
    text += "EIC" + n + " " + out + " 0 pole" + n + " 0 1\n";
  }
  return text;
}

}  // namespace

std::string CascadeElements(const CascadeParts& cascade,
                            const StageOpAmp& opAmp, bool unityFollowers) {
  std::string text = "VSIG s0 0 AC 1\n";
  Counters counters;
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    text += Section(cascade[i], static_cast<int>(i + 1), counters, opAmp,
                    unityFollowers);
  }
  return text;
}

std::string NoiseNetlist(const CascadeParts& cascade, const StageOpAmp& opAmp,
                         double lowHz, double highHz,
                         const std::string& spectrumFile) {
  std::string text =
      "kelvanor cascade noise\n" + CascadeElements(cascade, opAmp);
  // The simulator takes Celsius: 300 K becomes 26.85, where its own default of 27 would make the
  // resistors slightly noisier.
  const double celsius = kNoiseTemperatureKelvin - 273.15;
  text +=
      ".options temp=" + Number(celsius) + " tnom=" + Number(celsius) + "\n";
  // The closing 1 is the points per summary; without it the contributions of the single devices
  // are not produced.
  text += ".noise v(s" + std::to_string(cascade.size()) + ") VSIG dec 1000 " +
          Number(lowHz) + " " + Number(highHz) + " 1\n";
  // The first noise plot holds the spectrum, the second the integrated totals.
  text += ".control\nrun\nsetplot noise1\nwrdata " + spectrumFile +
          " onoise_spectrum\nsetplot noise2\nprint all\nquit\n.endc\n.end\n";
  return text;
}

}  // namespace kelvanor::testing
