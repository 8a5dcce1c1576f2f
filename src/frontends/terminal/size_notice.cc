#include "frontends/terminal/size_notice.h"

#include <charconv>

namespace kelvanor {
namespace {

std::string Decimal(int value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

std::string Dimensions(TerminalSize size) {
  return Decimal(size.columns) + " x " + Decimal(size.rows);
}

// Words go on one line while they fit; a word wider than the terminal gets
// a line of its own and the terminal cuts it.
std::vector<std::string> WrapWords(const std::vector<std::string>& words,
                                   int width) {
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (!lines.empty() &&
        static_cast<int>(lines.back().size() + 1 + word.size()) <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

}  // namespace

bool Fits(TerminalSize size, TerminalSize needed) {
  return size.columns >= needed.columns && size.rows >= needed.rows;
}

std::vector<std::string> SizeNoticeLines(TerminalSize size,
                                         TerminalSize needed) {
  // A size is one word, so that its numbers stay on one line.
  return WrapWords(
      {"kelvanor", "needs", "a", "terminal", "of", "at", "least",
       Dimensions(needed) + ";", "this", "one", "is", Dimensions(size)},
      size.columns);
}

}  // namespace kelvanor
