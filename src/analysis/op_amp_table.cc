/*
 * Turns the text of an op-amp table into parts that can be looked up by name. LoadOpAmpTable
 * checks the file's size, reads it whole and hands the text to ParseOpAmpTable, which walks it
 * line by line, matches the header and has PartOf convert each later line through a LineReader.
 * Fields stay views into the text until a part copies them into its own strings, so the text must
 * outlive the parse but not the table. The first fault ends the load, and no partial table is
 * returned.
 */
#include "analysis/op_amp_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace kelvanor {

namespace {

// Both the header to match and the field count to require. PartOf picks fields by literal index,
// so a column moved or added here needs its indexes changed too.
constexpr std::array<std::string_view, 13> kColumns = {
    "name",       "maker",      "use",     "gbw_MHz",      "slew_V/us",
    "en_nV/rtHz", "in_pA/rtHz", "cin_pF",  "supply_min_V", "supply_max_V",
    "rail_in",    "rail_out",   "packages"};
constexpr std::uintmax_t kLargestTableBytes = 1 << 20;

// The words of a line, split at the blanks of the classic locale, as views
// into the table's text: the table is read at every start, and a string
// stream or a string per word cost more than the rest of its reading.
std::vector<std::string_view> Fields(std::string_view line) {
  // The range from tab to carriage return takes in '\r', so a line ending in CRLF leaves no stray
  // character on its last field.
  const auto blank = [](char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
  };
  std::vector<std::string_view> fields;
  fields.reserve(kColumns.size());
  std::size_t end = 0;
  while (true) {
    std::size_t start = end;
    while (start < line.size() && blank(line[start])) ++start;
    if (start == line.size()) return fields;
    end = start;
    while (end < line.size() && !blank(line[end])) ++end;
    fields.push_back(line.substr(start, end - start));
  }
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // With both ends given, std::equal also compares lengths, so a name never matches its own
  // prefix.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return lower(x) == lower(y);
  });
}

// Where a fault lies: "opamps.txt line 7". Made only for a fault.
std::string Place(std::string_view fileName, int lineNumber) {
  return std::string(fileName) + " line " + std::to_string(lineNumber);
}

// Reads one line's fields, each fault placed at the line.
class LineReader {
 public:
  // `fields` must hold an entry for each column, since the accessors index it unchecked;
  // ParseOpAmpTable compares the count first.
  LineReader(std::vector<std::string_view> fields, std::string_view fileName,
             int lineNumber)
      : fields_(std::move(fields)),
        fileName_(fileName),
        lineNumber_(lineNumber) {}

  std::string Text(std::size_t column) const {
    return std::string(fields_[column]);
  }
  std::string_view View(std::size_t column) const { return fields_[column]; }

  // A positive finite figure times `unit`, or nothing after a fault.
  std::optional<double> Figure(std::size_t column, std::string_view what,
                               double unit) {
    const std::string_view text = fields_[column];
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "10MHz" is caught by the end
    // check. It also accepts "inf" and "nan", which the isfinite test turns away.
    if (error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value <= 0) {
      Fail("the " + std::string(what) + " \"" + std::string(text) +
           "\" is not a positive number");
      return std::nullopt;
    }
    // A gbw_MHz field of "10" with unit 1e6 becomes 1e7 Hz.
    return value * unit;
  }

  // As Figure, but "-" is a figure the data sheet does not print.
  std::optional<double> OptionalFigure(std::size_t column,
                                       std::string_view what, double unit) {
    if (fields_[column] == "-") return std::nullopt;
    return Figure(column, what, unit);
  }

  bool YesNo(std::size_t column, std::string_view what) {
    const std::string_view text = fields_[column];
    if (text != "yes" && text != "no") {
      Fail("the " + std::string(what) + " field \"" + std::string(text) +
           "\" is neither yes nor no");
    }
    return text == "yes";
  }

  void Fail(std::string reason) {
    // Only the first fault is kept, so later ones that merely follow from it cannot hide the
    // cause.
    if (!fault_) {
      fault_ = AnalysisFault{Place(fileName_, lineNumber_) + ": " +
                             std::move(reason)};
    }
  }
  const std::optional<AnalysisFault>& fault() const { return fault_; }

 private:
  std::vector<std::string_view> fields_;
  std::string_view fileName_;
  int lineNumber_;
  std::optional<AnalysisFault> fault_;
};

std::vector<std::string> Packages(std::string_view text) {
  std::vector<std::string> packages;
  // Empty pieces are skipped: "A,,B" gives two packages and "," gives none, which PartOf reports.
  // Without a further comma the piece runs to the end of the text, and `start` then passes the
  // size and ends the loop.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) packages.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return packages;
}

// Every column is read before the fault is looked at. The zeros put in for bad figures never leave
// here, because a fault is returned in place of the part.
std::variant<OpAmpPart, AnalysisFault> PartOf(LineReader line) {
  OpAmpPart part;
  part.name = line.Text(0);
  part.maker = line.Text(1);
  part.use = line.Text(2);
  part.gainBandwidthHz = line.Figure(3, "gain-bandwidth", 1e6).value_or(0);
  part.slewRateVoltsPerSecond = line.Figure(4, "slew rate", 1e6).value_or(0);
  part.voltageNoiseVoltsPerRootHz =
      line.OptionalFigure(5, "voltage noise", 1e-9);
  part.currentNoiseAmpsPerRootHz =
      line.OptionalFigure(6, "current noise", 1e-12);
  part.inputCapacitanceFarads =
      line.OptionalFigure(7, "input capacitance", 1e-12);
  part.supplyMinVolts = line.Figure(8, "lowest supply", 1).value_or(0);
  part.supplyMaxVolts = line.Figure(9, "highest supply", 1).value_or(0);
  part.railToRailInput = line.YesNo(10, "rail_in");
  part.railToRailOutput = line.YesNo(11, "rail_out");
  part.packages = Packages(line.View(12));
  // An unreadable highest supply counts as 0 and trips this test as well, but its own fault came
  // first and stands.
  if (part.supplyMinVolts > part.supplyMaxVolts) {
    line.Fail("the lowest supply is above the highest");
  }
  if (part.packages.empty()) line.Fail("no package is named");
  if (line.fault()) return *line.fault();
  return part;
}

}  // namespace

OpAmpTable::OpAmpTable(std::vector<OpAmpPart> parts)
    : parts_(std::move(parts)) {}

const OpAmpPart* OpAmpTable::Find(std::string_view name) const {
  const auto found = std::find_if(
      parts_.begin(), parts_.end(),
      [&](const OpAmpPart& part) { return SameIgnoringCase(part.name, name); });
  // The pointer leads into parts_, so it must not be used after the table is gone.
  return found == parts_.end() ? nullptr : &*found;
}

LoadedOpAmpTable ParseOpAmpTable(std::string_view text,
                                 std::string_view fileName) {
  std::vector<OpAmpPart> parts;
  bool headerSeen = false;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    // A last line without a newline gives npos, which min cuts to the text's size.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before the skip below, so faults give the line number an editor shows.
    ++lineNumber;
    // Comments are most of the table's text: they are not split.
    const std::size_t first = line.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::vector<std::string_view> fields = Fields(line);
    if (!headerSeen) {
      if (!std::equal(fields.begin(), fields.end(), kColumns.begin(),
                      kColumns.end())) {
        return AnalysisFault{Place(fileName, lineNumber) +
                             ": the header is not the columns " +
                             "of an op-amp table"};
      }
      headerSeen = true;
      continue;
    }
    if (fields.size() != kColumns.size()) {
      return AnalysisFault{Place(fileName, lineNumber) + ": " +
                           std::to_string(fields.size()) + " fields, not " +
                           std::to_string(kColumns.size())};
    }
    auto part = PartOf(LineReader(std::move(fields), fileName, lineNumber));
    if (auto* fault = std::get_if<AnalysisFault>(&part)) return *fault;
    OpAmpPart& made = std::get<OpAmpPart>(part);
    // The same comparison as in Find, so names differing only in case cannot both enter and leave
    // one unreachable.
    if (std::any_of(parts.begin(), parts.end(), [&](const OpAmpPart& known) {
          return SameIgnoringCase(known.name, made.name);
        })) {
      return AnalysisFault{Place(fileName, lineNumber) + ": " + made.name +
                           " comes twice"};
    }
    parts.push_back(std::move(made));
  }
  // Reached with an empty text, or one holding only comments and a header.
  if (parts.empty()) {
    return AnalysisFault{std::string(fileName) + ": no op-amp in the table"};
  }
  return OpAmpTable(std::move(parts));
}

LoadedOpAmpTable LoadOpAmpTable(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error) return AnalysisFault{name + ": " + error.message()};
  if (bytes > kLargestTableBytes) {
    return AnalysisFault{name + ": larger than an op-amp table can be"};
  }
  // Binary mode keeps the characters read equal to the size on disk; newline translation could
  // make the read fall short and fail.
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(bytes))) {
    return AnalysisFault{name + ": cannot be read"};
  }
  return ParseOpAmpTable(text, name);
}

}  // namespace kelvanor
