#include "analysis/step_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace kelvanor {

namespace {

constexpr int kSamplesPerPeriod = 32;
constexpr int kMaxSamples = 1'000'000;
// The run lasts until the slowest pole's envelope is down to 1e-5.
constexpr double kEnvelopeNepers = 11.5;
constexpr double kSettlingBand = 0.01;

// A square matrix in rows, of the small sizes a cascade's state needs.
class Matrix {
 public:
  explicit Matrix(int size) : size_(size), cells_(size * size, 0.0) {}
  int Size() const { return size_; }
  double& operator()(int row, int column) {
    return cells_[row * size_ + column];
  }
  double operator()(int row, int column) const {
    return cells_[row * size_ + column];
  }
  Matrix operator*(const Matrix& other) const {
    Matrix product(size_);
    for (int i = 0; i < size_; ++i) {
      for (int k = 0; k < size_; ++k) {
        const double a = (*this)(i, k);
        if (a == 0) continue;
        for (int j = 0; j < size_; ++j) product(i, j) += a * other(k, j);
      }
    }
    return product;
  }
  double RowSumNorm() const {
    double largest = 0;
    for (int i = 0; i < size_; ++i) {
      double sum = 0;
      for (int j = 0; j < size_; ++j) sum += std::fabs((*this)(i, j));
      largest = std::max(largest, sum);
    }
    return largest;
  }

 private:
  int size_;
  std::vector<double> cells_;
};

// x' = A x + B u, y = C x + D u in the normalised time of the transfer
// function (t wref).
struct StateSpace {
  Matrix a{0};
  std::vector<double> b;
  std::vector<double> c;
  double d = 0;
};

// The stages one after the other, each in controllable canonical form:
// its input drives the last state of its chain, its output (the numerator
// over the monic denominator, with the through gain of a stage whose
// numerator has the denominator's degree) drives the next stage.
StateSpace CascadeStateSpace(const TransferFunction& transfer) {
  int size = 0;
  for (const Stage& stage : transfer.stages) size += stage.denominator.degree;
  StateSpace system{Matrix(size), std::vector<double>(size, 0.0),
                    std::vector<double>(size, 0.0), 1};
  // What feeds the stage being added: C x + D u of the stages so far.
  std::vector<double> feedC(size, 0.0);
  double feedD = 1;
  int at = 0;
  for (const Stage& stage : transfer.stages) {
    const Polynomial& den = stage.denominator;
    const int m = den.degree;
    const double lead = den[m];
    const int last = at + m - 1;
    for (int i = 0; i + 1 < m; ++i) system.a(at + i, at + i + 1) = 1;
    for (int i = 0; i < m; ++i) system.a(last, at + i) = -den[i] / lead;
    for (int j = 0; j < size; ++j) system.a(last, j) += feedC[j];
    system.b[last] += feedD;
    // The stage's output: numerator gain / lead times p^k.
    const double gain = stage.numeratorGain / lead;
    std::vector<double> stageC(m, 0.0);
    double through = 0;
    if (stage.numeratorPower == m) {
      through = gain;
      for (int i = 0; i < m; ++i) stageC[i] = -gain * den[i] / lead;
    } else {
      stageC[stage.numeratorPower] = gain;
    }
    // out = stageC x_stage + through (feedC x + feedD u)
    std::vector<double> nextC(size, 0.0);
    for (int j = 0; j < size; ++j) nextC[j] = through * feedC[j];
    for (int i = 0; i < m; ++i) nextC[at + i] += stageC[i];
    feedC = std::move(nextC);
    feedD *= through;
    at += m;
  }
  system.c = std::move(feedC);
  system.d = feedD;
  return system;
}

// exp([[A h, B h], [0, 0]]) by scaling and squaring a Taylor series: the
// step's transition matrix and, in its last column, what a constant input
// adds over one step.
Matrix StepExponential(const StateSpace& system, double step) {
  const int n = system.a.Size();
  Matrix m(n + 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) m(i, j) = system.a(i, j) * step;
    m(i, n) = system.b[i] * step;
  }
  int squarings = 0;
  const double norm = m.RowSumNorm();
  if (norm > 0.5)
    squarings = static_cast<int>(std::ceil(std::log2(norm / 0.5)));
  const double scale = std::ldexp(1.0, -squarings);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) m(i, j) *= scale;
  }
  Matrix sum(n + 1);
  Matrix term(n + 1);
  for (int i = 0; i <= n; ++i) sum(i, i) = term(i, i) = 1;
  for (int k = 1; k <= 20; ++k) {
    term = term * m;
    for (int i = 0; i <= n; ++i) {
      for (int j = 0; j <= n; ++j) {
        term(i, j) /= k;
        sum(i, j) += term(i, j);
      }
    }
  }
  for (int i = 0; i < squarings; ++i) sum = sum * sum;
  return sum;
}

// Where each row of the cascade's matrices ends: a stage's states follow
// its own and those of the stages before it only, so every entry to the
// right of its stage's block is zero in A and, exactly, in every power of
// it and so in the step's transition matrix.
std::vector<int> RowEnds(const TransferFunction& transfer) {
  std::vector<int> ends;
  for (const Stage& stage : transfer.stages) {
    const int end = static_cast<int>(ends.size()) + stage.denominator.degree;
    ends.resize(end, end);
  }
  return ends;
}

struct Timing {
  double stepUnits = 0;  // normalised time
  int samples = 0;
};

std::optional<Timing> TimingOf(const TransferFunction& transfer) {
  double fastest = 0;
  double slowestDecay = HUGE_VAL;
  std::array<std::complex<double>, 3> poles{};
  for (const Stage& stage : transfer.stages) {
    const int count = ComplexRoots(stage.denominator, poles);
    for (int k = 0; k < count; ++k) {
      if (!(poles[k].real() < 0)) return std::nullopt;
      fastest = std::max(fastest, std::abs(poles[k]));
      slowestDecay = std::min(slowestDecay, -poles[k].real());
    }
  }
  if (fastest == 0) return std::nullopt;
  const double step = 2 * std::numbers::pi / fastest / kSamplesPerPeriod;
  const double samples = std::ceil(kEnvelopeNepers / slowestDecay / step);
  if (!(samples < kMaxSamples)) return std::nullopt;
  return Timing{step, static_cast<int>(samples) + 1};
}

// The output between two samples as the cubic through their values and
// slopes (Hermite): within a few parts in a million of the exact response
// at 32 samples a period.
struct Interval {
  double y0 = 0;
  double y1 = 0;
  double d0 = 0;  // slopes times the sample step
  double d1 = 0;
  double At(double s) const {
    const double s2 = s * s;
    const double s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * d0 +
           (-2 * s3 + 3 * s2) * y1 + (s3 - s2) * d1;
  }
  // The largest value of `sign` times the cubic on [0, 1].
  double Extreme(double sign) const {
    double best = std::max(sign * y0, sign * y1);
    // p'(s) = a s^2 + b s + c
    const double a = 6 * y0 + 3 * d0 - 6 * y1 + 3 * d1;
    const double b = -6 * y0 - 4 * d0 + 6 * y1 - 2 * d1;
    const double c = d0;
    const auto consider = [&](double root) {
      if (root > 0 && root < 1) best = std::max(best, sign * At(root));
    };
    if (a == 0) {
      if (b != 0) consider(-c / b);
    } else {
      const double discriminant = b * b - 4 * a * c;
      if (discriminant >= 0) {
        consider((-b + std::sqrt(discriminant)) / (2 * a));
        consider((-b - std::sqrt(discriminant)) / (2 * a));
      }
    }
    return best;
  }
  // Where the cubic crosses `level` between a start on one side of it and
  // an end on the other: bisection.
  double Crossing(double level) const {
    double lo = 0;
    double hi = 1;
    const bool startsAbove = y0 > level;
    for (int i = 0; i < 60; ++i) {
      const double middle = (lo + hi) / 2;
      ((At(middle) > level) == startsAbove ? lo : hi) = middle;
    }
    return (lo + hi) / 2;
  }
};

class SampledRun {
 public:
  SampledRun(const StateSpace& system, const std::vector<double>& states,
             const std::vector<double>& values, double stepUnits)
      : system_(system), states_(states), values_(values), step_(stepUnits) {}

  // The slope of the output at sample k (the input 1 from t = 0 on).
  double Slope(std::size_t k) const {
    const int n = system_.a.Size();
    const double* x = &states_[k * n];
    double slope = 0;
    for (int i = 0; i < n; ++i) {
      double dx = system_.b[i];
      for (int j = 0; j < n; ++j) dx += system_.a(i, j) * x[j];
      slope += system_.c[i] * dx;
    }
    return slope;
  }
  Interval Between(std::size_t k) const {
    return {values_[k], values_[k + 1], Slope(k) * step_, Slope(k + 1) * step_};
  }
  // The largest of `sign` times the output near sample k.
  double ExtremeNear(std::size_t k, double sign) const {
    double best = sign * values_[k];
    if (k > 0) best = std::max(best, Between(k - 1).Extreme(sign));
    if (k + 1 < values_.size()) best = std::max(best, Between(k).Extreme(sign));
    return best;
  }

 private:
  const StateSpace& system_;
  const std::vector<double>& states_;
  const std::vector<double>& values_;
  double step_;
};

void Measure(StepResponse& response, const SampledRun& run, bool highPass) {
  const auto& v = response.values;
  if (highPass) {
    const auto lowest = std::min_element(v.begin(), v.end());
    const double depth =
        run.ExtremeNear(static_cast<std::size_t>(lowest - v.begin()), -1);
    response.overshootPercent = std::max(0.0, depth) * 100;
  } else {
    const auto highest = std::max_element(v.begin(), v.end());
    const double peak =
        run.ExtremeNear(static_cast<std::size_t>(highest - v.begin()), 1);
    response.overshootPercent = std::max(0.0, peak - response.finalValue) * 100;
  }
  response.settlingTimeS = 0;
  for (std::size_t i = v.size(); i-- > 0;) {
    const double off = v[i] - response.finalValue;
    if (std::fabs(off) <= kSettlingBand) continue;
    if (i + 1 == v.size()) {
      response.settlingTimeS = response.timesS[i];
      break;
    }
    const double level =
        response.finalValue + (off > 0 ? kSettlingBand : -kSettlingBand);
    const double fraction = run.Between(i).Crossing(level);
    response.settlingTimeS =
        response.timesS[i] +
        fraction * (response.timesS[i + 1] - response.timesS[i]);
    break;
  }
}

}  // namespace

std::optional<StepResponse> StepResponseOf(const TransferFunction& transfer) {
  if (transfer.stages.empty()) return std::nullopt;
  const std::optional<Timing> timing = TimingOf(transfer);
  if (!timing) return std::nullopt;
  const StateSpace system = CascadeStateSpace(transfer);
  const int n = system.a.Size();
  const Matrix exponential = StepExponential(system, timing->stepUnits);
  const std::vector<int> rowEnds = RowEnds(transfer);

  StepResponse response;
  bool highPass = true;
  double dcGain = 1;
  for (const Stage& stage : transfer.stages) {
    highPass = highPass && stage.numeratorPower > 0;
    dcGain *= stage.numeratorPower > 0 ? 0 : stage.numeratorGain;
  }
  response.finalValue = dcGain;
  response.timesS.resize(timing->samples);
  response.values.resize(timing->samples);
  std::vector<double> states(static_cast<std::size_t>(timing->samples) * n);
  std::vector<double> state(n, 0.0);
  std::vector<double> next(n, 0.0);
  const double secondsPerUnit = 1 / transfer.referenceRadPerS;
  for (int k = 0; k < timing->samples; ++k) {
    double y = system.d;
    for (int j = 0; j < n; ++j) y += system.c[j] * state[j];
    response.timesS[k] = k * timing->stepUnits * secondsPerUnit;
    response.values[k] = y;
    std::copy(state.begin(), state.end(), states.begin() + k * n);
    for (int i = 0; i < n; ++i) {
      double sum = exponential(i, n);
      for (int j = 0; j < rowEnds[i]; ++j) sum += exponential(i, j) * state[j];
      next[i] = sum;
    }
    std::swap(state, next);
  }
  Measure(response,
          SampledRun(system, states, response.values, timing->stepUnits),
          highPass);
  return response;
}

}  // namespace kelvanor
