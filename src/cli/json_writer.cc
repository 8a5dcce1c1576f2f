#include "cli/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "charset/utf8.h"

namespace kelvanor {
namespace {

// nlohmann's limits for writing a number without an exponent: the decimal
// point at most 15 digits after the first one, or at most 3 zeros between
// it and the first digit (0.0001 but 1e-05).
constexpr int kMostIntegerDigits = 15;
constexpr int kMostLeadingZeros = 3;

// The shortest digits that read back to `value`, as std::to_chars finds
// them: value = d1.d2d3... x 10^exponent.
struct ShortestDigits {
  bool negative = false;
  std::array<char, 17> digits{};
  int count = 0;
  int exponent = 0;  // of the first digit
  // As std::to_chars wrote them: "-8.2e-08", the exponent signed and of
  // two digits at least, as JSON's exponent form is written here too.
  std::array<char, 32> scientific{};
  std::size_t scientificSize = 0;
};

ShortestDigits DigitsOf(double value) {
  ShortestDigits shortest;
  std::array<char, 32>& text = shortest.scientific;
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value,
                                  std::chars_format::scientific)
                        .ptr;
  shortest.scientificSize = static_cast<std::size_t>(end - text.data());
  const char* at = text.data();
  if (*at == '-') {
    shortest.negative = true;
    ++at;
  }
  for (; *at != 'e'; ++at) {
    if (*at != '.') shortest.digits[shortest.count++] = *at;
  }
  ++at;  // 'e'
  const bool negativeExponent = *at == '-';
  // Two or three digits, read by hand: from_chars costs as much again.
  for (++at; at != end; ++at) {
    shortest.exponent = shortest.exponent * 10 + (*at - '0');
  }
  if (negativeExponent) shortest.exponent = -shortest.exponent;
  return shortest;
}

template <typename Integer>
void AppendDecimal(Integer value, std::string& out) {
  std::array<char, 24> digits{};
  out.append(
      digits.data(),
      std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

// A number's text without an exponent, at most 24 characters
// ("-0.00012345678901234567").
class NumberText {
 public:
  void Add(std::string_view part) {
    std::copy(part.begin(), part.end(), chars_.data() + size_);
    size_ += part.size();
  }
  void AddZeros(int count) {
    std::fill_n(chars_.data() + size_, count, '0');
    size_ += static_cast<std::size_t>(count);
  }
  std::string_view View() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 32> chars_{};
  std::size_t size_ = 0;
};

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5',
                                             '6', '7', '8', '9', 'a', 'b',
                                             'c', 'd', 'e', 'f'};

void AppendControl(char c, std::string& out) {
  switch (c) {
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      out += "\\u00";
      out += kHexDigits[static_cast<unsigned char>(c) >> 4];
      out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
  }
}

// The bytes a JSON string holds as they stand: printable ASCII but the
// quote and the backslash. A table, since every key and text of a batch
// line passes through it.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x80; ++byte) plain[byte] = true;
  plain['"'] = false;
  plain['\\'] = false;
  return plain;
}();

bool IsPlain(char c) { return kPlainBytes[static_cast<unsigned char>(c)]; }

}  // namespace

void AppendJsonNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const ShortestDigits shortest = DigitsOf(value);
  const std::string_view digits(shortest.digits.data(), shortest.count);
  // Digits before the point; 0 or less: zeros between the point and them.
  const int point = shortest.exponent + 1;
  // The text is put together on the stack and appended once: a batch
  // writes some hundred numbers a line.
  NumberText text;
  if (shortest.negative) text.Add("-");
  if (point >= shortest.count && point <= kMostIntegerDigits) {
    text.Add(digits);
    text.AddZeros(point - shortest.count);
    text.Add(".0");
  } else if (point > 0 && point <= kMostIntegerDigits) {
    text.Add(digits.substr(0, point));
    text.Add(".");
    text.Add(digits.substr(point));
  } else if (point <= 0 && -point <= kMostLeadingZeros) {
    text.Add("0.");
    text.AddZeros(-point);
    text.Add(digits);
  } else {
    out.append(shortest.scientific.data(), shortest.scientificSize);
    return;
  }
  out.append(text.View());
}

void AppendJsonString(std::string_view text, std::string& out) {
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t plainEnd = at;
    while (plainEnd < text.size() && IsPlain(text[plainEnd])) ++plainEnd;
    out.append(text.substr(at, plainEnd - at));
    at = plainEnd;
    if (at == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte < 0x20) {
        AppendControl(text[at], out);
      } else {
        out += '\\';
        out += text[at];
      }
      ++at;
      continue;
    }
    const Utf8Step step = DecodeUtf8(text.substr(at));
    if (step.status == Utf8Status::kCharacter) {
      out.append(text.substr(at, step.length));
      at += step.length;
    } else {
      // An unfinished character at the end is one replacement, as a broken
      // byte is.
      AppendUtf8(U'\uFFFD', out);
      at = step.status == Utf8Status::kInvalid ? at + 1 : text.size();
    }
  }
  out += '"';
}

JsonWriter::JsonWriter(std::string& out, int indentBlanks)
    : out_(out), indentBlanks_(indentBlanks) {}

void JsonWriter::NewLine(std::size_t depth) {
  if (indentBlanks_ == kCompact) return;
  out_ += '\n';
  out_.append(depth * static_cast<std::size_t>(indentBlanks_), ' ');
}

void JsonWriter::StartItem() {
  if (open_.empty()) return;
  if (open_.back().items++ > 0) out_ += ',';
  NewLine(open_.size());
}

void JsonWriter::StartValue() {
  if (afterKey_) {
    afterKey_ = false;
  } else {
    StartItem();
  }
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  StartItem();
  const std::string_view separator = indentBlanks_ == kCompact ? ":" : ": ";
  // A short plain key, as every key of the program's documents is, is
  // put together on the stack and appended once: a batch line has some
  // hundred and fifty.
  constexpr std::size_t kShortKey = 40;
  if (name.size() <= kShortKey &&
      std::all_of(name.begin(), name.end(), IsPlain)) {
    std::array<char, kShortKey + 4> text{};
    text[0] = '"';
    std::copy(name.begin(), name.end(), text.begin() + 1);
    text[name.size() + 1] = '"';
    std::copy(separator.begin(), separator.end(),
              text.begin() + static_cast<std::ptrdiff_t>(name.size()) + 2);
    out_.append(text.data(), name.size() + 2 + separator.size());
  } else {
    AppendJsonString(name, out_);
    out_ += separator;
  }
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::BeginObject() {
  StartValue();
  out_ += '{';
  open_.push_back({0, '}'});
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  StartValue();
  out_ += '[';
  open_.push_back({0, ']'});
  return *this;
}

JsonWriter& JsonWriter::End() {
  const Level closed = open_.back();
  open_.pop_back();
  if (closed.items > 0) NewLine(open_.size());
  out_ += closed.closing;
  return *this;
}

JsonWriter& JsonWriter::Number(double value) {
  StartValue();
  AppendJsonNumber(value, out_);
  return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
  StartValue();
  AppendDecimal(value, out_);
  return *this;
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t value) {
  StartValue();
  AppendDecimal(value, out_);
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  StartValue();
  AppendJsonString(text, out_);
  return *this;
}

JsonWriter& JsonWriter::Null() {
  StartValue();
  out_ += "null";
  return *this;
}

}  // namespace kelvanor
