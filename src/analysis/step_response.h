#pragma once

#include <optional>
#include <vector>

#include "analysis/transfer_function.h"

namespace kelvanor {

// The response of a transfer function to a unit step at t = 0, from rest.
struct StepResponse {
  // Sampled at equal steps from t = 0 until the slowest pole has died
  // away: the time in seconds and the output in units of the step.
  std::vector<double> timesS;
  std::vector<double> values;
  // The value the output settles at: the gain at DC (that of the followers
  // for a low-pass, 0 for a high-pass).
  double finalValue = 0;
  // How far the output swings beyond where it settles, in percent of the
  // step: above the final value for a low-pass (its overshoot), below zero
  // for a high-pass (its undershoot); 0 when it never does.
  double overshootPercent = 0;
  // The last time the output lies more than 1 % of the step from its final
  // value, in seconds; 0 when it never does.
  double settlingTimeS = 0;
};

// The step response, exact at every sample: the state equations of the
// stages in cascade, stepped with their matrix exponential (exact for a
// constant input), 32 samples to the period of the fastest pole; the peak
// and the settling time between samples from the cubic through the
// neighbouring values and slopes. Nothing when the transfer
// function has a pole that is not in the left half plane, or when the run
// would take more than a million samples (a pole far slower than the
// fastest).
std::optional<StepResponse> StepResponseOf(const TransferFunction& transfer);

}  // namespace kelvanor
