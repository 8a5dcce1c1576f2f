// A typed line in, a reply or a refusal out: the line is typed through the
// line editor as keys (so its length limit applies), then formed into a
// reply and checked as a number reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/line_editor.h"
#include "console/reply_parser.h"

namespace {

// The first byte of each pair picks an editing key, the second is typed.
kelvanor::Key KeyOf(std::uint8_t selector, std::uint8_t character) {
  using kelvanor::Key;
  using kelvanor::KeyKind;
  switch (selector % 16) {
    case 0:
      return Key::Of(KeyKind::kBackspace);
    case 1:
      return Key::Of(KeyKind::kDelete);
    case 2:
      return Key::Of(KeyKind::kLeft);
    case 3:
      return Key::Of(KeyKind::kRight);
    case 4:
      return Key::Of(KeyKind::kHome);
    case 5:
      return Key::Of(KeyKind::kEnd);
    case 6:
      return Key::Of(KeyKind::kEscape);
    default:
      return Key::Character(character);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  kelvanor::LineEditor editor;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    editor.Apply(KeyOf(data[i], data[i + 1]));
    if (editor.text().size() > kelvanor::LineEditor::kMaxLength ||
        editor.cursor() > editor.text().size()) {
      std::abort();
    }
  }
  const auto reply = kelvanor::FormReply(editor.text());
  if (reply) {
    if (reply->size() > editor.text().size()) std::abort();
    kelvanor::IsNumberReply(*reply);
  }
  // The raw bytes as one line, too: no editing in between.
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (const auto raw = kelvanor::FormReply(line)) {
    kelvanor::IsNumberReply(*raw);
  }
  return 0;
}
