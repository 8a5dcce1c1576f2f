#pragma once

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "notation/request_fields.h"

namespace kelvanor {

// One option of a subcommand, its value kept as typed until every option
// has been seen, so that each is read and refused in our own words.
struct OptionSlot {
  std::string name;      // "--cutoff"
  std::string typeName;  // "FREQ"
  std::string example;   // "4.7k"
  std::string description;
  std::string text;
  bool given = false;
  bool Given() const { return given; }
};

// The options of one subcommand, parsed by CLI11 with messages of our own:
// one line that names the problem and the accepted form, after
// "kelvanor NAME: ". A command line of nothing but distinct options, each
// given as --name=value or --name value, is read without CLI11: its
// options cost a process that designs one filter more than the design.
class OptionParser {
 public:
  OptionParser(const std::string& name, std::string description,
               std::string footer);
  OptionParser(const OptionParser&) = delete;
  OptionParser& operator=(const OptionParser&) = delete;
  ~OptionParser();

  // An option taking one value; given twice, the last one counts.
  OptionSlot& Add(std::string name, std::string typeName, std::string example,
                  std::string description);
  // The one operand, stored in `text`.
  void AddOperand(std::string name, std::string& text, std::string description);

  // The help when asked for, the fault of a command line of the wrong shape
  // (an unrecognized option, an extra operand, an option without its
  // value), or nothing when every option can now be read.
  std::optional<std::variant<HelpRequested, UsageFault>> Parse(
      const std::vector<std::string>& arguments);

  UsageFault Fault(const std::string& message) const;
  UsageFault Missing(const OptionSlot& slot) const;
  UsageFault Refused(const OptionSlot& slot, const FieldFault& fault) const;

 private:
  // Each option's text from arguments as ForCli11 gives them, when every
  // one is "--name=value" of a different option with a value; false, and
  // nothing read, otherwise.
  bool ReadPlainOptions(const std::vector<std::string>& joined);
  // CLI11's parse: the help, a fault, or nothing when it has read them.
  std::optional<std::variant<HelpRequested, UsageFault>> ParseWithCli11(
      std::vector<std::string> reversed);

  std::string title_;
  std::string description_;
  std::string footer_;
  std::string prefix_;
  std::string helpHint_;
  std::list<OptionSlot> slots_;  // stable addresses for CLI11
  std::string operandName_;
  std::string operandDescription_;
  std::string* operand_ = nullptr;
};

// The arguments with each of the options `valued` (those that take a value)
// that is followed by a value starting with one dash or none given as one
// "--cutoff=-inf", so that CLI11 takes "-inf" or "-1k" as the value and not
// as short options; an option followed by "--..." keeps its value missing.
// Returned last first, as CLI11 takes them.
std::vector<std::string> ForCli11(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& valued);

// Reads a given option's text into `value` with `reader`, which returns the
// value or a FieldFault; the usage fault when it is refused.
template <typename Value, typename Reader>
std::optional<UsageFault> ReadGiven(const OptionParser& parser,
                                    const OptionSlot& slot, Value& value,
                                    Reader reader) {
  if (!slot.Given()) return std::nullopt;
  auto read = reader(slot.text);
  if (const auto* fault = std::get_if<FieldFault>(&read)) {
    return parser.Refused(slot, *fault);
  }
  value = static_cast<Value>(std::get<0>(read));
  return std::nullopt;
}

// The help or the fault that Parse gave, as the result of a subcommand's
// parse (which EndEarly then ends the command with).
template <typename Parsed>
std::variant<Parsed, HelpRequested, UsageFault> AsParseResult(
    const std::variant<HelpRequested, UsageFault>& end) {
  if (const auto* help = std::get_if<HelpRequested>(&end)) return *help;
  return std::get<UsageFault>(end);
}

}  // namespace kelvanor
