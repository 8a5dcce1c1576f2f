// Shows one graphics screen through the terminal front end and waits for a
// key: a white line across the blue field and a label, as a schematic has
// them. Ends with status 0 when the key was Enter.
#include <iostream>

#include "console/screen_model.h"
#include "frontends/terminal/terminal_front_end.h"
#include "platform/stop_signal.h"

int main() {
  using namespace kelvanor;
  constexpr std::uint8_t kBlue = 1;
  constexpr std::uint8_t kWhite = 15;
  constexpr int kLineRow = 10;
  constexpr int kLineY = (kLineRow - 1) * kCellHeight + 2;

  ScreenModel screen;
  screen.SetMode(ScreenMode::kGraphics);
  screen.ClearGraphics(kBlue);
  for (int x = 0; x < kGraphicsWidth; ++x) screen.SetPixel(x, kLineY, kWhite);
  screen.SetGraphicsText(5, 3, {true, 'R', kWhite});
  screen.SetGraphicsText(5, 4, {true, '1', kWhite});

  InstallStopSignalHandlers();
  auto opened = OpenTerminalFrontEnd({}, Font8x16{});
  if (const auto* fault = std::get_if<FrontEndFault>(&opened)) {
    std::cerr << fault->message << '\n';
    return fault->exitStatus;
  }
  const auto& frontEnd = std::get<std::unique_ptr<FrontEnd>>(opened);
  return frontEnd->NextKey(screen).kind == KeyKind::kEnter ? 0 : 1;
}
