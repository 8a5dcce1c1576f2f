#pragma once

#include <cstdint>
#include <optional>

namespace kelvanor {

// The PC character set (code page 437) in its standard Unicode mapping. Bytes
// 0 to 31 and 127 map to the graphic symbols the PC screen shows for them.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code-page-437 byte that shows the given Unicode character, if any.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

// The byte that typing the given character enters into a reply: nothing for
// control characters, which edit rather than type, or for characters the
// PC character set lacks.
std::optional<std::uint8_t> TypedCp437Byte(char32_t codePoint);

}  // namespace kelvanor
