// A batch line's fields read as `kelvanor design` reads its options, the
// command's options filling the empty ones.
#include "cli/batch_request.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using enum BatchColumn;

// The columns of the lines that name the cascade's fields.
const BatchColumns kShapeColumns = {kOrder,  kCutoff, kKind, kFamily,
                                    kRipple, kFit,    kOpAmp};

// One line of a batch and what reading it must give: a request, or the fault that refuses it. The
// defaults stand for a file without a header and a command without options. A case that sets
// options must spell out its columns too, since the members are filled in order.
struct RequestCase {
  std::string line;
  std::variant<BatchRequest, BatchLineFault> result;
  BatchColumns columns = HeaderlessBatchColumns();
  std::function<void(BatchArguments&)> options = [](BatchArguments&) {};
};

// Shows a case by its line alone, so two cases with the same line but different options look alike
// in the output.
void PrintTo(const RequestCase& c, std::ostream* out) {
  *out << "'" << c.line << "'";
}

// The expected result for orders 1 to 3 as a Butterworth high-pass, the three circuits described
// by a DesignRequest.
BatchRequest Classic(FilterOrder order, float cutoffHz, float tolerance,
                     FitMode fit = FitMode::kBest) {
  return {DesignRequest{order, cutoffHz, tolerance}, fit, std::nullopt};
}

// The expected result for any other filter. The fit is fixed at kBest because nearest is refused
// outside the classic circuits, and the ripple stays absent unless the family is Chebyshev.
BatchRequest Cascade(int order, double cutoffHz, FilterKind kind,
                     FilterFamily family,
                     std::optional<double> rippleDb = std::nullopt,
                     float tolerance = 1) {
  return {CascadeRequest{{family, order, rippleDb}, kind, cutoffHz, tolerance},
          FitMode::kBest, std::nullopt};
}

// Takes the request by value, so it can wrap the result of Classic or Cascade and change nothing
// but the op-amp. The name is expected just as the line spells it, 'suggest' included.
BatchRequest WithOpAmp(BatchRequest request, std::string name) {
  request.opAmp = std::move(name);
  return request;
}

class ReadBatchRequestTest : public ::testing::TestWithParam<RequestCase> {};

// Runs a line through two steps: SplitBatchLine cuts it into fields by the columns, then
// ReadBatchRequest turns fields and options into a request or a fault. The whole variant is
// compared, so the text of a fault must match to the letter.
TEST_P(ReadBatchRequestTest, ReadsTheLineAsDesignReadsItsOptions) {
  const auto split = SplitBatchLine(GetParam().line, false, GetParam().columns);
  // The split has to succeed even for the refused lines: their faults are to come from reading the
  // fields, not from cutting the line.
  ASSERT_TRUE(std::holds_alternative<BatchFields>(split));
  // Each case starts from fresh options, so what one lambda changes cannot reach the next case.
  BatchArguments batch;
  GetParam().options(batch);
  // The lowest cutoffs come from the shipped value files, so the limit of 9.0857146e-05 Hz quoted
  // in a fault depends on those files.
  EXPECT_EQ(ReadBatchRequest(std::get<BatchFields>(split), batch,
                             LowestCutoffs(testing::ShippedValueFiles())),
            GetParam().result);
}

constexpr auto kHighPass = FilterKind::kHighPass;
constexpr auto kLowPass = FilterKind::kLowPass;
constexpr auto kButterworth = FilterFamily::kButterworth;
constexpr auto kChebyshev = FilterFamily::kChebyshev;

// A missing tolerance ('3, 1 kHz') and an empty one ('1,60,') both give 1, and the space before a
// field is dropped. 90u is 9e-5 Hz, a little under the limit in its message. The order decides the
// wording for 40M: order 1 is refused by the range of the classic circuits, order 4 by that of the
// cascades.
INSTANTIATE_TEST_SUITE_P(
    ClassicLines, ReadBatchRequestTest,
    ::testing::Values(
        RequestCase{"2,4.7k,5", Classic(FilterOrder::kSecond, 4700, 5)},
        RequestCase{"3, 1 kHz", Classic(FilterOrder::kThird, 1000, 1)},
        RequestCase{"1,60,", Classic(FilterOrder::kFirst, 60, 1)},
        RequestCase{"1,40M,10",
                    BatchLineFault{"cutoff '40M' is beyond the design "
                                   "range; give a cutoff above 0 Hz and at "
                                   "most 36 MHz"}},
        RequestCase{"3,90u,5",
                    BatchLineFault{"cutoff '90u' is below what the "
                                   "capacitor series can serve for a "
                                   "third-order filter; give 9.0857146e-05 "
                                   "Hz or more"}},
        RequestCase{"11,1k,5", BatchLineFault{"order '11' is not an order; "
                                              "give a whole number from 1 "
                                              "to 10"}},
        RequestCase{"2,1x,5",
                    BatchLineFault{"cutoff '1x' has an unknown suffix; give "
                                   "hertz as 1000, 1e3, 4.7k, 2.2M, 2.2meg, "
                                   "500m (milli) or 1kHz"}},
        RequestCase{"2,,5", BatchLineFault{"cutoff '' is empty; give hertz "
                                           "as 1000, 1e3, 4.7k, 2.2M, "
                                           "2.2meg, 500m (milli) or 1kHz"}},
        RequestCase{",1k", BatchLineFault{"order '' is not an order; give a "
                                          "whole number from 1 to 10"}},
        RequestCase{"2,1k,7",
                    BatchLineFault{"tolerance '7' is not a tolerance of the "
                                   "resistor series; give 1, 5 or 10 "
                                   "(percent)"}},
        // Beyond the three circuits, a cascade: its cutoff in double
        // precision, and the cascades' own limit.
        RequestCase{"4,1.1k,5",
                    Cascade(4, 1100, kHighPass, kButterworth, {}, 5)},
        RequestCase{"4,40M", BatchLineFault{"cutoff '40M' is above 36 MHz; "
                                            "give a cutoff up to 36meg"}}));

// Each line has seven fields, so its trailing commas count. The choice between a classic request
// and a cascade depends on the values after the options are filled in: '2,1k,,,,,' with the option
// kLowPass becomes a cascade although its order is 2, while highpass in the line keeps it classic.
// A Chebyshev filter gets a ripple of 1 dB when neither line nor option gives one.
INSTANTIATE_TEST_SUITE_P(
    ShapeColumns, ReadBatchRequestTest,
    ::testing::Values(
        RequestCase{"6,1k,lowpass,chebyshev,0.5,,",
                    Cascade(6, 1000, kLowPass, kChebyshev, 0.5), kShapeColumns},
        RequestCase{"6,1k,lowpass,chebyshev,,,",
                    Cascade(6, 1000, kLowPass, kChebyshev, 1), kShapeColumns},
        // The options fill the empty fields; a line's own field wins.
        RequestCase{"6,1k,lowpass,chebyshev,,,",
                    Cascade(6, 1000, kLowPass, kChebyshev, 0.25), kShapeColumns,
                    [](BatchArguments& b) { b.rippleDb = 0.25; }},
        RequestCase{"2,1k,,,,,", Cascade(2, 1000, kLowPass, kButterworth),
                    kShapeColumns,
                    [](BatchArguments& b) { b.kind = kLowPass; }},
        RequestCase{"2,1k,highpass,,,,", Classic(FilterOrder::kSecond, 1000, 1),
                    kShapeColumns,
                    [](BatchArguments& b) { b.kind = kLowPass; }},
        RequestCase{"2,1k,,butterworth,,,",
                    Classic(FilterOrder::kSecond, 1000, 1), kShapeColumns,
                    [](BatchArguments& b) { b.family = kChebyshev; }},
        RequestCase{"3,1k,,,,nearest,",
                    Classic(FilterOrder::kThird, 1000, 1, FitMode::kNearest),
                    kShapeColumns},
        RequestCase{"3,1k,,,,best,", Classic(FilterOrder::kThird, 1000, 1),
                    kShapeColumns,
                    [](BatchArguments& b) { b.fit.mode = FitMode::kNearest; }},
        RequestCase{"2,1k,,,,,TL072",
                    WithOpAmp(Classic(FilterOrder::kSecond, 1000, 1), "TL072"),
                    kShapeColumns},
        RequestCase{
            "8,1k,lowpass,,,,suggest",
            WithOpAmp(Cascade(8, 1000, kLowPass, kButterworth), "suggest"),
            kShapeColumns}));

// The wording tells where a value came from: nearest in the line is quoted as the field fit
// 'nearest', but nearest from the command as --fit nearest, with the advice to override it on this
// line. Ripple 0.5 is in range but lacks the Chebyshev family; 5 has the family but exceeds 3 dB.
// The last case sets only the flag gainBandwidthGiven, so the refusal rests on the option having
// been given, not on its value.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ReadBatchRequestTest,
    ::testing::Values(
        RequestCase{"2,1k,,butterworth,0.5,,",
                    BatchLineFault{"ripple '0.5' is the passband ripple of a "
                                   "Chebyshev filter; give family chebyshev "
                                   "with it, or no ripple"},
                    kShapeColumns},
        RequestCase{"2,1k,,chebyshev,5,,",
                    BatchLineFault{"ripple '5' is not a ripple from 0.01 to 3 "
                                   "dB; give decibels, for example 0.5"},
                    kShapeColumns},
        RequestCase{"3,1k,lowpass,,,nearest,",
                    BatchLineFault{"fit 'nearest' gives the screens' parts, "
                                   "which only the three classic circuits "
                                   "have (orders 1 to 3, Butterworth, "
                                   "high-pass); give best"},
                    kShapeColumns},
        RequestCase{"3,1k,lowpass,,,,",
                    BatchLineFault{"--fit nearest gives the screens' parts, "
                                   "which only the three classic circuits "
                                   "have (orders 1 to 3, Butterworth, "
                                   "high-pass); give fit best on this line"},
                    kShapeColumns,
                    [](BatchArguments& b) { b.fit.mode = FitMode::kNearest; }},
        RequestCase{"3,1k,,,,worst,",
                    BatchLineFault{"fit 'worst' is not a fit; give best or "
                                   "nearest"},
                    kShapeColumns},
        RequestCase{"3,1k,bandpass,,,,",
                    BatchLineFault{"kind 'bandpass' is not a kind; give "
                                   "highpass or lowpass"},
                    kShapeColumns},
        RequestCase{"3,1k,,elliptic,,,",
                    BatchLineFault{"family 'elliptic' is not a family; give "
                                   "butterworth, bessel, chebyshev or "
                                   "linkwitz-riley"},
                    kShapeColumns},
        RequestCase{"2,1k,,,,,TL072",
                    BatchLineFault{"opamp 'TL072' is a part of the op-amp "
                                   "table, and --gbw is for one outside it; "
                                   "give the opamp column or --gbw, not both"},
                    kShapeColumns,
                    [](BatchArguments& b) { b.gainBandwidthGiven = true; }}));

}  // namespace
}  // namespace kelvanor
