#include "cli/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "charset/utf8.h"

namespace kelvanor {
namespace {

// nlohmann's layout, which the documents have always had: the exponent
// form for a magnitude below 1e-4 (1e-05) or from 1e15 on (1e+15), the
// plain form with ".0" for an integral value (1000.0) between. std::to_chars
// writes both: the shortest digits that read back, the exponent signed and
// of two digits at least. A magnitude compared against the bounds tells the
// form of its shortest digits, since rounding keeps the order.
constexpr double kSmallestPlain = 1e-4;
constexpr double kLargestPlain = 1e15;

template <typename Integer>
void AppendDecimal(Integer value, std::string& out) {
  std::array<char, 24> digits{};
  out.append(
      digits.data(),
      std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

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
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 ||
                     (magnitude >= kSmallestPlain && magnitude < kLargestPlain);
  std::array<char, 32> digits{};
  const char* end =
      std::to_chars(
          digits.data(), digits.data() + digits.size(), value,
          plain ? std::chars_format::fixed : std::chars_format::scientific)
          .ptr;
  const std::string_view text(digits.data(),
                              static_cast<std::size_t>(end - digits.data()));
  out += text;
  if (plain && text.find('.') == std::string_view::npos) out += ".0";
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
