#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/circuit_parts.h"
#include "analysis/op_amp_model.h"
#include "analysis/transfer_function.h"

namespace kelvanor {

struct ResponsePoint {
  double magnitudeDb = 0;
  // Unwrapped: a high-pass of order n starts near +90 n degrees at low
  // frequencies and falls towards 0 (and below it with op-amp poles).
  double phaseDegrees = 0;
};

// The response of one circuit or cascade, computed once; the queries are
// cheap.
class CircuitResponse {
 public:
  explicit CircuitResponse(const TransferFunction& transfer);

  // The magnitude (against the unity gain of the followers) and phase at a
  // positive finite frequency; nothing at any other.
  std::optional<ResponsePoint> At(double frequencyHz) const;
  // The group delay -d(phase)/d(omega) in seconds at a positive finite
  // frequency, from the poles in closed form; nothing at any other.
  std::optional<double> GroupDelaySeconds(double frequencyHz) const;
  // The -3 dB points (see MinusThreeDbEdges), to better than 1e-12
  // relative.
  const PassbandEdges& Edges() const { return edges_; }
  const TransferFunction& Transfer() const { return transfer_; }

 private:
  struct StagePoles {
    std::array<std::complex<double>, 3> poles{};
    int count = 0;
  };
  TransferFunction transfer_;
  std::vector<StagePoles> poles_;
  PassbandEdges edges_;
};

// The circuit of `parts` with ideal op-amps (`opAmp` nothing) or with the
// single-pole op-amp given, its input capacitance at every follower. A
// fault when a part or the op-amp's gain is not a positive finite number,
// its input capacitance is not 0 or more, or the response cannot be
// computed from them; `which` names the parts in the reason ("ideal",
// "chosen").
std::variant<CircuitResponse, AnalysisFault> AnalyseCircuit(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    std::string_view which);

// The same for a cascade, its parts as CheckCascade passes them.
std::variant<CircuitResponse, AnalysisFault> AnalyseCascade(
    const CascadeParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    std::string_view which);

// One section of a circuit with ideal op-amps: the first-order section
// (its corner, no Q) or the Sallen-Key section (natural frequency and Q).
struct Section {
  double f0Hz = 0;
  std::optional<double> q;
  bool operator==(const Section&) const = default;
};
// The sections of parts that CheckParts passes, in the order the signal
// meets them.
std::vector<Section> CircuitSections(const CircuitParts& parts);

}  // namespace kelvanor
