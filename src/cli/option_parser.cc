/*
 * Turns a command's arguments into the texts of its option slots and words the refusals. Options
 * and the operand are registered first; Parse then joins each option to its value, reads the
 * common case directly and leaves the rest to CLI11. Both routes fill the same slots, and the
 * checks for empty values and for operands after "--" follow either one. Values stay text here. An
 * empty result from Parse means success, while a filled one holds the help text or a fault.
 */
#include "cli/option_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace kelvanor {
namespace {

// How the option is written: "give --cutoff FREQ, for example --cutoff 4.7k".
std::string Form(const OptionSlot& slot) {
  return "give " + slot.name + " " + slot.typeName + ", for example " +
         slot.name + " " + slot.example;
}

}  // namespace

OptionParser::OptionParser(const std::string& name, std::string description,
                           std::string footer)
    : title_("kelvanor " + name),
      description_(std::move(description)),
      footer_(std::move(footer)),
      prefix_("kelvanor " + name + ": "),
      helpHint_("see 'kelvanor " + name + " --help' for the options") {}

OptionParser::~OptionParser() = default;

// The reference returned is to the slot that Parse fills later. A caller that keeps it while
// adding more options relies on slots_ not moving its elements.
OptionSlot& OptionParser::Add(std::string name, std::string typeName,
                              std::string example, std::string description) {
  return slots_.emplace_back(OptionSlot{std::move(name),
                                        std::move(typeName),
                                        std::move(example),
                                        std::move(description),
                                        {},
                                        false});
}

// Keeps the address of the text, which must therefore live until Parse has run. There is room for
// one operand: a second call replaces the first.
void OptionParser::AddOperand(std::string name, std::string& text,
                              std::string description) {
  operandName_ = std::move(name);
  operandDescription_ = std::move(description);
  operand_ = &text;
}

// Joins "--cutoff" and "4.7k" into "--cutoff=4.7k", which also keeps a value with a single leading
// dash, such as "-3", from being read as an option. An argument starting with "--" is not taken as
// a value, so the option before it stays bare.
std::vector<std::string> ForCli11(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& valued) {
  std::vector<std::string> joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool takesValue =
        std::find(valued.begin(), valued.end(), arguments[i]) != valued.end();
    const bool valueFollows =
        i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
    if (takesValue && valueFollows) {
      joined.push_back(arguments[i] + "=" + arguments[i + 1]);
      ++i;
    } else {
      joined.push_back(arguments[i]);
    }
  }
  // CLI11 takes a vector of arguments last first, hence the reversal: "--a 1 x" comes back as "x",
  // "--a=1".
  return {joined.rbegin(), joined.rend()};
}

// Accepts only known options in the form --name=value, each given once and with a value; anything
// else, --help included, returns false. A repeated option must be left to CLI11, which keeps the
// last one, because the arguments arrive here in reverse. An empty list succeeds and leaves the
// slots as they were.
bool OptionParser::ReadPlainOptions(const std::vector<std::string>& joined) {
  std::vector<std::pair<OptionSlot*, std::string_view>> read;
  for (const std::string& argument : joined) {
    const std::size_t equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string::npos ||
        equals + 1 == argument.size()) {
      return false;
    }
    // Split at the first equals sign, so a value may hold others: "--a=b=c" gives "b=c".
    const std::string_view name(argument.data(), equals);
    const auto slot =
        std::find_if(slots_.begin(), slots_.end(),
                     [&](const auto& s) { return s.name == name; });
    if (slot == slots_.end() ||
        std::any_of(read.begin(), read.end(),
                    [&](const auto& r) { return r.first == &*slot; })) {
      return false;
    }
    read.emplace_back(&*slot, std::string_view(argument).substr(equals + 1));
  }
  // The slots are written only once every argument has passed, so a false return leaves them
  // untouched for CLI11.
  for (const auto& [slot, text] : read) {
    slot->text = text;
    slot->given = true;
  }
  return true;
}

std::optional<std::variant<HelpRequested, UsageFault>>
OptionParser::ParseWithCli11(std::vector<std::string> reversed) {
  CLI::App app(description_, title_);
  app.footer(footer_);
  app.set_help_flag("-h,--help", "show this help and exit");
  // Unknown arguments are left for Parse to name in its own words.
  app.allow_extras();
  app.get_formatter()->column_width(24);
  std::vector<CLI::Option*> options;
  for (OptionSlot& slot : slots_) {
    // A value is optional to CLI11, so that a missing one is ours to word.
    options.push_back(
        app.add_option(slot.name, slot.text, slot.description)
            ->type_name(slot.typeName)
            ->expected(0, 1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));
  }
  if (operand_ != nullptr) {
    app.add_option(operandName_, *operand_, operandDescription_)->type_name("");
  }
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so its handler has to stand before the general one.
    return HelpRequested{app.help()};
  } catch (const CLI::ParseError& error) {
    // Its words may hold the argument as typed.
    return Fault(EchoedText(error.what()));
  }
  // The options were created in the order of slots_, which lets one iterator keep step with the
  // loop.
  auto option = options.begin();
  for (OptionSlot& slot : slots_) slot.given = (*option++)->count() > 0;
  // The first leftover decides the message. A lone "-" counts as an operand, hence the check on
  // the length.
  for (const std::string& extra : app.remaining()) {
    if (extra.size() > 1 && extra[0] == '-') {
      return Fault("unrecognized option '" + EchoedText(extra) + "'; " +
                   helpHint_);
    }
    return Fault("extra operand '" + EchoedText(extra) + "'; " + helpHint_);
  }
  return std::nullopt;
}

std::optional<std::variant<HelpRequested, UsageFault>> OptionParser::Parse(
    const std::vector<std::string>& arguments) {
  std::vector<std::string> valued;
  for (const OptionSlot& slot : slots_) valued.push_back(slot.name);
  // "--" ends the options: what follows it is an operand, whatever it
  // looks like.
  const auto separator = std::find(arguments.begin(), arguments.end(), "--");
  // Without a "--" the search gives the end, and stepping past that would be invalid, so the range
  // is left empty instead.
  const std::vector<std::string> operands(
      separator == arguments.end() ? separator : separator + 1,
      arguments.end());
  std::vector<std::string> reversed =
      ForCli11({arguments.begin(), separator}, valued);
  if (!ReadPlainOptions(reversed)) {
    if (auto end = ParseWithCli11(std::move(reversed))) return end;
  }
  // Catches an option written without its value, as in "--cutoff" at the end of the line. Only the
  // CLI11 route can leave one, since the direct reading turns empty values away.
  for (const OptionSlot& slot : slots_) {
    if (slot.Given() && slot.text.empty()) {
      return Fault(slot.name + " needs a value; " + Form(slot));
    }
  }
  // An operand found before the "--" already fills the text, so another one after it is refused.
  for (const std::string& operand : operands) {
    if (operand_ == nullptr || !operand_->empty()) {
      return Fault("extra operand '" + EchoedText(operand) + "'; " + helpHint_);
    }
    *operand_ = operand;
  }
  return std::nullopt;
}

// Puts the command's name in front, so each refusal made here must pass through this method once.
UsageFault OptionParser::Fault(const std::string& message) const {
  return {prefix_ + message};
}

UsageFault OptionParser::Missing(const OptionSlot& slot) const {
  return Fault(slot.name + " is missing; " + Form(slot));
}

// Quotes the slot's text as it was typed, so the slot must still hold it when the fault is worded.
UsageFault OptionParser::Refused(const OptionSlot& slot,
                                 const FieldFault& fault) const {
  return Fault(DescribeFieldFault(slot.name, slot.text, fault));
}

}  // namespace kelvanor
