#include "notation/request_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "notation/engineering_number.h"
#include "notation/single_precision.h"

namespace kelvanor {
namespace {

constexpr std::string_view kHertzForm =
    "give hertz as 1000, 1e3, 4.7k, 2.2M, 2.2meg, 500m (milli) or 1kHz";
constexpr std::string_view kCutoffRangeForm =
    "give a cutoff above 0 Hz and at most 36 MHz";
constexpr std::string_view kOrderForm = "give 1, 2 or 3";
constexpr std::string_view kToleranceForm = "give 1, 5 or 10 (percent)";
constexpr std::string_view kPercentForm =
    "give a percentage of 0 or more and below 100";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

FieldFault NotationRefusal(NotationFault fault, std::string_view form) {
  return {std::string(DescribeNotationFault(fault)), std::string(form)};
}

std::variant<double, FieldFault> ReadNumber(std::string_view text,
                                            std::string_view unit,
                                            std::string_view form) {
  auto parsed = ParseEngineeringNumber(text, unit);
  if (const auto* fault = std::get_if<NotationFault>(&parsed)) {
    return NotationRefusal(*fault, form);
  }
  return std::get<double>(parsed);
}

std::string ShortestText(float value) {
  std::array<char, 32> text{};
  const auto written =
      std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), written.ptr);
}

std::string_view OrderName(FilterOrder order) {
  switch (order) {
    case FilterOrder::kFirst:
      return "first";
    case FilterOrder::kSecond:
      return "second";
    case FilterOrder::kThird:
      break;
  }
  return "third";
}

FieldFault CutoffRefusal(CutoffCheck check, FilterOrder order, float lowestHz) {
  switch (check) {
    case CutoffCheck::kNegative:
      return {"is negative", std::string(kCutoffRangeForm)};
    case CutoffCheck::kZero:
      return {"is not above 0", std::string(kCutoffRangeForm)};
    case CutoffCheck::kTooHigh:
      return {"is beyond the design range", std::string(kCutoffRangeForm)};
    case CutoffCheck::kTooLow:
    case CutoffCheck::kAccepted:
      break;
  }
  return {"is below what the capacitor series can serve for a " +
              std::string(OrderName(order)) + "-order filter",
          "give " + ShortestText(lowestHz) + " Hz or more"};
}

}  // namespace

std::string DescribeFieldFault(std::string_view fieldName,
                               std::string_view text, const FieldFault& fault) {
  std::string line(fieldName);
  line += " '";
  line += text;
  line += "' ";
  line += fault.problem;
  line += "; ";
  line += fault.acceptedForm;
  return line;
}

std::variant<FilterOrder, FieldFault> ReadOrder(std::string_view text) {
  text = Trimmed(text);
  for (FilterOrder order : kFilterOrders) {
    if (text.size() == 1 && text[0] == '0' + static_cast<int>(order)) {
      return order;
    }
  }
  return FieldFault{"is not an order", std::string(kOrderForm)};
}

LowestCutoffs::LowestCutoffs(const ValueFiles& files) {
  for (FilterOrder order : kFilterOrders) {
    lowestHz_[static_cast<int>(order) - 1] = LowestCutoffHz(order, files);
  }
}

std::optional<float> LowestCutoffs::Of(FilterOrder order) const {
  return lowestHz_[static_cast<int>(order) - 1];
}

std::variant<float, FieldFault> ReadCutoffHz(std::string_view text,
                                             FilterOrder order,
                                             const LowestCutoffs& lowest) {
  auto number = ReadNumber(text, "Hz", kHertzForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const float cutoffHz = NarrowToSingle(std::get<double>(number));
  const CutoffCheck check = CheckCutoff(cutoffHz, lowest.Of(order));
  if (check == CutoffCheck::kAccepted) return cutoffHz;
  return CutoffRefusal(check, order, lowest.Of(order).value_or(0));
}

std::variant<float, FieldFault> ReadTolerancePercent(std::string_view text) {
  const FieldFault refusal{"is not a tolerance of the resistor series",
                           std::string(kToleranceForm)};
  auto number = ReadNumber(text, "%", kToleranceForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const double percent = std::get<double>(number);
  if (percent != 1 && percent != 5 && percent != 10) return refusal;
  return static_cast<float>(percent);
}

std::variant<double, FieldFault> ReadPositiveHz(std::string_view text) {
  auto number = ReadNumber(text, "Hz", kHertzForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  if (!(std::get<double>(number) > 0)) {
    return FieldFault{"is not above 0", "give a frequency above 0 Hz"};
  }
  return number;
}

std::variant<double, FieldFault> ReadPercent(std::string_view text) {
  auto number = ReadNumber(text, "%", kPercentForm);
  if (auto* fault = std::get_if<FieldFault>(&number)) return std::move(*fault);
  const double percent = std::get<double>(number);
  if (percent < 0 || percent >= 100) {
    return FieldFault{"is not a percentage", std::string(kPercentForm)};
  }
  return number;
}

std::variant<std::uint64_t, FieldFault> ReadCount(std::string_view text,
                                                  std::uint64_t largest) {
  text = Trimmed(text);
  const FieldFault refusal{
      "is not a whole number in range",
      "give a whole number from 0 to " + std::to_string(largest)};
  std::uint64_t count = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() ||
      end != text.data() + text.size() || count > largest) {
    return refusal;
  }
  return count;
}

}  // namespace kelvanor
