/*
 * Turns the number at the start of a text into a double, from decimal, hexadecimal or octal
 * digits. ScanNumber picks the notation from the first non-blank character and hands one Reader to
 * the scanner for it. The Reader steps over blanks after each character, so the scanners never
 * meet one, and the position where they leave it becomes the end of the scan.
 */
#include "console/value_of_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace kelvanor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Reads the text character by character; blanks vanish wherever they stand.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { SkipBlanks(); }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' given at the end is no digit, sign, point or letter, so the scanning loops stop there
  // without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Advance() {
    ++pos_;
    SkipBlanks();
  }
  std::size_t position() const { return pos_; }
  // Expects a value obtained from position(), which already lies past any blanks, so nothing is
  // skipped again.
  void Rewind(std::size_t position) { pos_ = position; }

 private:
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// 99 exceeds both bases used here, so one comparison with the base rejects foreign characters as
// well as digits too large for it, such as 8 in octal.
int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (Upper(c) >= 'A' && Upper(c) <= 'F') return Upper(c) - 'A' + 10;
  return 99;
}

NumberScan ScanWholeNumber(Reader& reader, int base) {
  NumberScan scan;
  while (DigitValue(reader.Peek()) < base) {
    // &HFF gives 15, then 15 * 16 + 15 = 255. The sum is a double, so a long run of digits loses
    // precision instead of wrapping around.
    scan.value = scan.value * base + DigitValue(reader.Peek());
    scan.hasNumber = true;
    reader.Advance();
  }
  scan.end = reader.position();
  return scan;
}

// After & the letter H gives hexadecimal; O or nothing gives octal.
NumberScan ScanAmpersandNumber(Reader& reader) {
  reader.Advance();
  if (Upper(reader.Peek()) == 'H') {
    reader.Advance();
    return ScanWholeNumber(reader, 16);
  }
  if (Upper(reader.Peek()) == 'O') reader.Advance();
  return ScanWholeNumber(reader, 8);
}

// Reads "E", an optional sign and digits into `exponent`; leaves the reader
// where it was when no digit follows, since the E then ends the number.
bool ScanExponent(Reader& reader, std::string& exponent) {
  const std::size_t start = reader.position();
  reader.Advance();
  std::string digits;
  if (reader.Peek() == '+' || reader.Peek() == '-') {
    digits += reader.Peek();
    reader.Advance();
  }
  bool any = false;
  while (IsDigit(reader.Peek())) {
    digits += reader.Peek();
    any = true;
    reader.Advance();
  }
  if (!any) {
    reader.Rewind(start);
    return false;
  }
  exponent = digits;
  return true;
}

// The value of sign, mantissa and exponent texts, correctly rounded; out of
// range values become infinite or zero as their magnitude demands.
double ConvertDecimal(bool negative, const std::string& mantissa,
                      const std::string& exponent) {
  std::string number = mantissa;
  // The exponent arrives without its letter, so 1D3 becomes 1e3, a form that from_chars can read.
  if (!exponent.empty()) number += "e" + exponent;
  double magnitude = 0;
  auto [ptr, error] =
      std::from_chars(number.data(), number.data() + number.size(), magnitude,
                      std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    const bool overflow = !exponent.empty() && exponent[0] != '-' &&
                          mantissa.find_first_not_of("0.") != std::string::npos;
    magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -magnitude : magnitude;
}

NumberScan ScanDecimal(Reader& reader) {
  NumberScan scan;
  bool negative = false;
  if (reader.Peek() == '+' || reader.Peek() == '-') {
    negative = reader.Peek() == '-';
    reader.Advance();
  }
  std::string mantissa;
  bool seenPoint = false;
  // A second point ends the number: 1.2.3 gives 1.2. A lone sign or point leaves hasNumber false
  // and the value 0.
  while (IsDigit(reader.Peek()) || (reader.Peek() == '.' && !seenPoint)) {
    if (reader.Peek() == '.') seenPoint = true;
    scan.hasNumber |= IsDigit(reader.Peek());
    mantissa += reader.Peek();
    reader.Advance();
  }
  std::string exponent;
  if (scan.hasNumber &&
      (Upper(reader.Peek()) == 'E' || Upper(reader.Peek()) == 'D')) {
    ScanExponent(reader, exponent);
  }
  scan.end = reader.position();
  if (scan.hasNumber) scan.value = ConvertDecimal(negative, mantissa, exponent);
  return scan;
}

}  // namespace

NumberScan ScanNumber(std::string_view text) {
  Reader reader(text);
  if (reader.Peek() == '&') return ScanAmpersandNumber(reader);
  return ScanDecimal(reader);
}

double ValueOfText(std::string_view text) { return ScanNumber(text).value; }

}  // namespace kelvanor
