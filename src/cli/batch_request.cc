/*
 * Turns the text fields of one batch line into a typed request, or into the first fault met.
 * ReadBatchRequest fills a CascadeRequest with the command's options, ReadShape lays the line's
 * own fields over it, and ReadFilter then decides whether the result is a classic circuit or stays
 * a cascade. The shape has to be read first, as both that choice and the check of the cutoff
 * depend on it. A line with two bad fields reports only the one read first.
 */
#include "cli/batch_request.h"

#include "cli/filter_fields.h"

namespace kelvanor {
namespace {

// A field's value by `reader`, into `value`.
template <typename Value, typename Reader>
std::optional<BatchLineFault> ReadRequired(std::string_view name,
                                           const std::string& text,
                                           Reader reader, Value& value) {
  auto read = reader(text);
  if (const auto* fault = std::get_if<FieldFault>(&read)) {
    return BatchLineFault{DescribeFieldFault(name, text, *fault)};
  }
  // Taken by position, so a reader's first alternative has to be the value. On a fault `value` is
  // left untouched.
  value = static_cast<Value>(std::get<0>(read));
  return std::nullopt;
}

// The same, `value` left as it is (the option's) when the field is empty.
template <typename Value, typename Reader>
std::optional<BatchLineFault> ReadField(std::string_view name,
                                        const std::string& text, Reader reader,
                                        Value& value) {
  if (text.empty()) return std::nullopt;
  return ReadRequired(name, text, reader, value);
}

// The request of a classic circuit when `cascade`'s shape and kind are one,
// else `cascade` with its cutoff.
std::variant<std::variant<DesignRequest, CascadeRequest>, BatchLineFault>
ReadFilter(const BatchFields& fields, const CascadeRequest& cascade,
           const LowestCutoffs& lowest) {
  // A classic request has its own type for the order, so the field is read a second time, by
  // ReadOrder. Only the tolerance is carried over from `cascade`.
  if (IsClassicFilter(cascade.shape, cascade.kind)) {
    DesignRequest request;
    request.tolerancePercent = cascade.tolerancePercent;
    if (auto fault =
            ReadRequired("order", fields.order, &ReadOrder, request.order)) {
      return *fault;
    }
    // Has to follow the order, which the lambda passes to ReadCutoffHz for the check against
    // `lowest`.
    if (auto fault = ReadRequired(
            "cutoff", fields.cutoff,
            [&](std::string_view text) {
              return ReadCutoffHz(text, request.order, lowest);
            },
            request.cutoffHz)) {
      return *fault;
    }
    return request;
  }
  CascadeRequest request = cascade;
  if (auto fault = ReadRequired("cutoff", fields.cutoff, &ReadCascadeCutoffHz,
                                request.cutoffHz)) {
    return *fault;
  }
  return request;
}

// The line's order, kind, family, ripple and tolerance into `cascade`,
// which holds the options' kind and family.
std::optional<BatchLineFault> ReadShape(const BatchFields& fields,
                                        const BatchArguments& batch,
                                        CascadeRequest& cascade) {
  if (auto fault = ReadRequired("order", fields.order, &ReadCascadeOrder,
                                cascade.shape.order)) {
    return fault;
  }
  if (auto fault = ReadField("kind", fields.kind, &ReadKind, cascade.kind)) {
    return fault;
  }
  if (auto fault = ReadField("family", fields.family, &ReadFamily,
                             cascade.shape.family)) {
    return fault;
  }
  // Judged after the family field, which may override the option. The ripple field goes before
  // --ripple, and that before the default: with --ripple 0.5 an empty field gives 0.5 and a field
  // of 2 gives 2. A Butterworth line ignores --ripple but is refused for a ripple field of its
  // own.
  if (cascade.shape.family == FilterFamily::kChebyshev) {
    double decibels = batch.rippleDb.value_or(kDefaultRippleDb);
    if (auto fault =
            ReadField("ripple", fields.ripple, &ReadRippleDb, decibels)) {
      return fault;
    }
    cascade.shape.rippleDb = decibels;
  } else if (!fields.ripple.empty()) {
    return BatchLineFault{DescribeFieldFault(
        "ripple", fields.ripple,
        FieldFault{"is the passband ripple of a Chebyshev filter",
                   "give family chebyshev with it, or no ripple"})};
  }
  return ReadField("tolerance", fields.tolerance, &ReadTolerancePercent,
                   cascade.tolerancePercent);
}

}  // namespace

std::variant<BatchRequest, BatchLineFault> ReadBatchRequest(
    const BatchFields& fields, const BatchArguments& batch,
    const LowestCutoffs& lowest) {
  CascadeRequest cascade;
  cascade.kind = batch.kind;
  cascade.shape.family = batch.family;
  if (auto fault = ReadShape(fields, batch, cascade)) return *fault;
  BatchRequest request;
  request.fit = batch.fit.mode;
  if (auto fault = ReadField("fit", fields.fit, &ReadFitMode, request.fit)) {
    return *fault;
  }
  auto filter = ReadFilter(fields, cascade, lowest);
  if (auto* fault = std::get_if<BatchLineFault>(&filter)) return *fault;
  request.filter = std::get<0>(std::move(filter));
  // Can be tested only here, once ReadFilter has settled whether the line is a cascade. The text
  // blames the option when the fit field is empty, and the field otherwise.
  if (request.fit == FitMode::kNearest &&
      std::holds_alternative<CascadeRequest>(request.filter)) {
    return BatchLineFault{
        (fields.fit.empty() ? "--fit nearest " : "fit 'nearest' ") +
        std::string(kNearestIsClassicOnly) +
        (fields.fit.empty() ? "; give fit best on this line" : "; give best")};
  }
  // The name is passed on as text and not looked up here; only the conflict with --gbw is caught.
  // An empty field leaves request.opAmp unset, which makes OpAmpOf fall back to the options.
  if (!fields.opAmp.empty()) {
    if (batch.gainBandwidthGiven) {
      return BatchLineFault{DescribeFieldFault(
          "opamp", fields.opAmp,
          FieldFault{"is a part of the op-amp table, and --gbw is for one "
                     "outside it",
                     "give the opamp column or --gbw, not both"})};
    }
    request.opAmp = fields.opAmp;
  }
  return request;
}

}  // namespace kelvanor
