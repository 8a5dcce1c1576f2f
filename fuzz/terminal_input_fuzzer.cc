// Any bytes as a terminal's input. Besides finding crashes it checks that
// the decoding does not depend on how reads cut the bytes: the whole input
// fed at once and fed in pieces gives the same keys and answers, and only
// keys of line input come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "frontends/terminal/terminal_input.h"

namespace {

using kelvanor::InputCharset;
using kelvanor::Key;
using kelvanor::KeyKind;
using kelvanor::TerminalEvent;
using kelvanor::TerminalInputDecoder;

InputCharset Latin1() {
  InputCharset charset{false, {}};
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    charset.upperHalf[byte - 0x80] = static_cast<char32_t>(byte);
  }
  return charset;
}

bool IsLineInputKey(const TerminalEvent& event) {
  const Key* key = std::get_if<Key>(&event);
  return key == nullptr ||
         (key->kind != KeyKind::kEndOfInput && key->kind != KeyKind::kStop &&
          key->kind != KeyKind::kCloseWindow);
}

}  // namespace

// The first byte picks the charset and the length of the pieces.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  const InputCharset charset = (data[0] & 1) ? Latin1() : InputCharset{};
  const std::size_t piece = 1 + (data[0] >> 1);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1),
                               size - 1);

  TerminalInputDecoder whole(charset);
  std::vector<TerminalEvent> wholeEvents;
  whole.Feed(bytes, wholeEvents);

  TerminalInputDecoder pieces(charset);
  std::vector<TerminalEvent> pieceEvents;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    pieces.Feed(bytes.substr(at, piece), pieceEvents);
  }
  if (pieceEvents != wholeEvents || whole.Awaited() != pieces.Awaited()) {
    std::abort();
  }
  whole.Pause(wholeEvents);
  if (whole.Awaited() != kelvanor::InputAwaited::kNothing) std::abort();
  for (const TerminalEvent& event : wholeEvents) {
    if (!IsLineInputKey(event)) std::abort();
  }
  return 0;
}
