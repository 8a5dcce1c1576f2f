// Any bytes as a key script, typed into a whole session of the screens
// with the shipped data: the session must end by the end of its keys or by
// the quit, never by anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "analysis/op_amp_table.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "graphics/font.h"
#include "shell/main_loop.h"
#include "values/value_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const kelvanor::ValueFiles files =
      kelvanor::ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  static const kelvanor::LoadedOpAmpTable opAmps =
      kelvanor::LoadOpAmpTable(std::filesystem::path(KELVANOR_DATA_BUILD_DIR) /
                               std::string(kelvanor::kOpAmpTableFile));
  static const kelvanor::Font8x16 font{};
  auto keys = kelvanor::KeyScript::Of(
      std::string(reinterpret_cast<const char*>(data), size));
  if (!keys) return 0;
  kelvanor::HeadlessFrontEnd frontEnd;
  frontEnd.Press(std::move(*keys));
  kelvanor::TextConsole console;
  console.Reset(&frontEnd);
  console.SetFont(&font);
  try {
    kelvanor::RunProgram(console, files, opAmps);
  } catch (const kelvanor::ProgramEnd& end) {
    if (end.exitStatus != kelvanor::kExitQuit &&
        end.exitStatus != kelvanor::kExitEndOfInput) {
      std::abort();
    }
  }
  return 0;
}
