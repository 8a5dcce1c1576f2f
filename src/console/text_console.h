#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/font.h"
#include "console/front_end.h"
#include "console/key.h"
#include "console/screen_model.h"

namespace kelvanor {

// The one console of the program: every screen is written and every reply
// read through it. It acts on the screen model and reaches the user only
// through the attached front end.
class TextConsole {
 public:
  TextConsole();

  // Starts afresh: a blank light-grey-on-black text screen, cursor at row 1,
  // column 1, reading from `frontEnd` (not owned; may be null until used).
  void Reset(FrontEnd* frontEnd);
  // The glyphs for text on the graphics screen (not owned).
  void SetFont(const Font8x16* font) { font_ = font; }

  const ScreenModel& screen() const { return screen_; }
  ScreenModel& screen() { return screen_; }
  std::uint8_t foreground() const { return foreground_; }
  std::uint8_t background() const { return background_; }

  void SetTextColours(int foreground, int background);
  void ClearText();
  void PrintAt(int row, int column, std::string_view text);
  void LineEnd();
  void EnterTextMode();
  // The switch to the graphics screen: every pixel black, no text, colour 15,
  // cursor at row 1, column 1.
  void EnterGraphicsScreen();
  void Beep();
  std::string ReadReply(int row, int column, std::string_view prompt);
  double ReadNumberReply(int row, int column, std::string_view prompt);
  // Writes the report of an unrecoverable error, waits for one key and ends
  // the program with kExitFatalError. `place` says where the error arose.
  [[noreturn]] void ReportFatalError(std::string_view message,
                                     std::string_view place);

 private:
  // Writes text from the cursor rightwards, without a line end; nothing is
  // written past column 80.
  void WriteAtCursor(std::string_view text);
  void PutCell(int row, int column, std::uint8_t character);
  // Reads one line at the cursor, echoing it, until Enter.
  std::string EditLine();
  // Writes `text` over the `shown` echo of the line.
  void EchoLine(int row, int startColumn, const std::string& text,
                const std::string& shown);
  // Waits for a key, the screen shown meanwhile; ends the program when the
  // keyboard is gone, a signal arrived or the window was closed.
  Key WaitForKey();
  std::string ReadAcceptedReply(int row, int column, std::string_view prompt,
                                bool numberOnly);

  ScreenModel screen_;
  FrontEnd* frontEnd_ = nullptr;
  const Font8x16* font_ = nullptr;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
};

// The program-wide console.
TextConsole& Console();

}  // namespace kelvanor
