/*
 * Turns a typed line into a reply or refuses it, and checks whether a reply can be taken as a
 * number.
 */
#include "console/reply_parser.h"

#include "console/value_of_text.h"

namespace kelvanor {
namespace {

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> FormReply(std::string_view typedLine) {
  const auto start = typedLine.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return std::string();
  std::string_view line = typedLine.substr(start);

  if (line.front() == '"') {
    const auto closing = line.find('"', 1);
    // An unclosed quote takes the rest of the line, trailing spaces included.
    if (closing == std::string_view::npos) return std::string(line.substr(1));
    if (!OnlyBlanks(line.substr(closing + 1))) return std::nullopt;
    return std::string(line.substr(1, closing - 1));
  }

  // Quotes protect a comma only when they open the line: x "a,b" is refused, "a,b" gives a,b.
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  const auto last = line.find_last_not_of(' ');
  return std::string(line.substr(0, last + 1));
}

bool IsNumberReply(std::string_view reply) {
  if (OnlyBlanks(reply)) return true;
  const NumberScan scan = ScanNumber(reply);
  return scan.hasNumber && scan.end == reply.size();
}

}  // namespace kelvanor
