// Any file bytes as a console font: the loader must accept or refuse them
// with a message, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "graphics/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto result = kelvanor::ParsePsfFont(std::span(data, size));
  if (const auto* error = std::get_if<kelvanor::FontFault>(&result)) {
    if (error->message.empty()) std::abort();
  }
  return 0;
}
