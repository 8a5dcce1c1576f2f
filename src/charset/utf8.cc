#include "charset/utf8.h"

#include <utf8.h>

namespace kelvanor {

// utf8cpp reports a broken sequence by throwing, and leaves the position
// where it was; a sequence cut off by the end of the bytes gets its own
// exception, so that a caller reading a stream can wait for the rest.
Utf8Step DecodeUtf8(std::string_view bytes) {
  auto position = bytes.begin();
  try {
    const auto character = utf8::next(position, bytes.end());
    return {Utf8Status::kCharacter, static_cast<char32_t>(character),
            static_cast<std::size_t>(position - bytes.begin())};
  } catch (const utf8::not_enough_room&) {
    return {Utf8Status::kIncomplete, 0, 0};
  } catch (const utf8::exception&) {
    return {Utf8Status::kInvalid, 0, 1};
  }
}

Utf8Step DecodeUtf8(std::span<const std::uint8_t> bytes) {
  return DecodeUtf8(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool AppendUtf8(char32_t character, std::string& out) {
  std::string encoded;
  try {
    utf8::append(character, std::back_inserter(encoded));
  } catch (const utf8::invalid_code_point&) {
    return false;
  }
  out += encoded;
  return true;
}

std::string Utf8Of(char32_t character) {
  std::string out;
  if (!AppendUtf8(character, out)) AppendUtf8(U'\uFFFD', out);
  return out;
}

}  // namespace kelvanor
