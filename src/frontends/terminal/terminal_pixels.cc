#include "frontends/terminal/terminal_pixels.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace kelvanor {
namespace {

// A sixel picture of the screen's 16 colours needs fewer registers than
// this, but chafa numbers them up to it.
constexpr int kSixelRegisters = 256;

std::string Decimal(int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

bool InsideMultiplexer() {
  const char* term = std::getenv("TERM");
  const std::string_view type = term == nullptr ? "" : term;
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
         type.starts_with("screen") || type.starts_with("tmux");
}

}  // namespace

TerminalPixels::TerminalPixels(TerminalGraphics choice, char** environment)
    : choice_(choice), environment_(environment) {
  const LibraryKnowledge library = LibraryKnowledgeOf(environment);
  knowledge_.libraryKnowsSixel = library.sixel;
  knowledge_.libraryKnowsKitty = library.kitty;
  knowledge_.insideMultiplexer = InsideMultiplexer();
}

TerminalPixels::~TerminalPixels() = default;

std::string TerminalPixels::Queries() const {
  if (choice_ == TerminalGraphics::kSymbols) return "";
  return QueryText(knowledge_.libraryKnowsKitty &&
                   !knowledge_.insideMultiplexer);
}

bool TerminalPixels::Learn(const TerminalEvent& event) {
  const PixelProtocol before = Protocol();
  const TerminalKnowledge earlier = knowledge_;
  if (!knowledge_.Learn(event)) return false;
  return Protocol() != before || knowledge_.sixelArea != earlier.sixelArea ||
         knowledge_.textAreaPixels != earlier.textAreaPixels ||
         knowledge_.cellPixels != earlier.cellPixels;
}

bool TerminalPixels::settled() const {
  return choice_ == TerminalGraphics::kSymbols ||
         knowledge_.deviceAttributes.has_value();
}

PixelProtocol TerminalPixels::Protocol() const {
  return ChoosePixelProtocol(choice_, knowledge_);
}

std::optional<PixelLayout> TerminalPixels::Layout(
    TerminalSize cells, PixelSize reportedPixels) const {
  const PixelProtocol protocol = Protocol();
  if (protocol == PixelProtocol::kNone) return std::nullopt;
  const std::optional<PixelSize> limit =
      protocol == PixelProtocol::kSixel ? knowledge_.sixelArea : std::nullopt;
  return LayoutPixels(cells, TextAreaPixels(cells, reportedPixels, knowledge_),
                      limit);
}

std::string TerminalPixels::Picture(std::span<const std::uint8_t> framebuffer,
                                    const PixelLayout& layout) {
  const PixelProtocol protocol = Protocol();
  if (encoder_ == nullptr || encoderProtocol_ != protocol) {
    encoder_ = std::make_unique<PixelEncoder>(protocol, environment_);
    encoderProtocol_ = protocol;
  }
  std::string sequences;
  // A terminal of few sixel colour registers (xterm as a VT340 may have 16)
  // is asked for more (XTSMGRAPHICS).
  if (protocol == PixelProtocol::kSixel && !registersSet_ &&
      knowledge_.colourRegisters.value_or(kSixelRegisters) < kSixelRegisters) {
    sequences += "\x1b[?1;3;" + Decimal(kSixelRegisters) + "S";
    registersSet_ = true;
  }
  sequences +=
      "\x1b[" + Decimal(layout.top + 1) + ";" + Decimal(layout.left + 1) + "H";
  return sequences + encoder_->Encode(framebuffer, layout);
}

std::string TerminalPixels::Removal() const {
  return encoderProtocol_ == PixelProtocol::kKitty ? "\x1b_Ga=d\x1b\\" : "";
}

}  // namespace kelvanor
