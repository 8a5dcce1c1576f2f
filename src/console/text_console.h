#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/front_end.h"
#include "console/key.h"
#include "console/screen_model.h"
#include "graphics/font.h"
#include "graphics/painter.h"

namespace kelvanor {

// What a function key does while a reply is read: it shows a screen of its
// own on the console and returns when the user is done with it.
using FunctionKeyAction = std::function<void()>;

// The console of a session: every screen is written and every reply read
// through it. It owns its screen model and reaches the user only through the
// attached front end; the program makes one and hands it to every screen.
class TextConsole {
 public:
  TextConsole();

  // Starts afresh: a blank light-grey-on-black text screen, cursor at row 1,
  // column 1, reading from `frontEnd` (not owned; may be null until used).
  void Reset(FrontEnd* frontEnd);
  // The glyphs for text on the graphics screen (not owned).
  void SetFont(const Font8x16* font) { font_ = font; }
  // Null until SetFont; text on the graphics screen is then drawn blank.
  const Font8x16* font() const { return font_; }

  const ScreenModel& screen() const { return screen_; }
  ScreenModel& screen() { return screen_; }
  std::uint8_t foreground() const { return foreground_; }
  std::uint8_t background() const { return background_; }

  // The colours of every following text and cleared cell: PC palette
  // indices, taken modulo 16. On the graphics screen text is drawn in the
  // foreground colour on black whatever the background.
  void SetTextColours(int foreground, int background);
  // Blanks rows 1 to 24 of the text screen in the current colours (row 25
  // keeps what it holds) and puts the cursor at row 1, column 1.
  void ClearText();
  // Writes `text` (code page 437 bytes) from row `row`, column `column`
  // (both from 1) rightwards over what stood there, then ends the line:
  // nothing is written past column 80, and the line end may scroll (see
  // LineEnd). Leaves the cursor at column 1 of the next row.
  void PrintAt(int row, int column, std::string_view text);
  // As PrintAt without the line end: the cursor stays right of the text
  // (column 81 at most), so nothing scrolls, whatever the row.
  void WriteAt(int row, int column, std::string_view text);
  // Moves the cursor to column 1 of the next row. On the last row of the
  // scrolling area (24 of the text screen, 29 of the graphics screen) it
  // scrolls that area up one row instead; from the row below the area it
  // scrolls too and leaves the cursor on the area's last row.
  void LineEnd();
  // Switches to the text screen, blank in light grey on black with the
  // cursor at row 1, column 1; nothing when the text screen is up already.
  void EnterTextMode();
  // The switch to the graphics screen: every pixel black, no text, white
  // text colour on black, cursor at row 1, column 1. Returns a painter for
  // its framebuffer with a white pen, to be dropped before the next wait
  // for a key (the screen counts its drawing as done when it hands it out).
  Painter EnterGraphicsScreen();
  // Shows `drawn`, a screen that another console drew (with the same font),
  // in place of this one's, as it is.
  void ShowScreen(const ScreenModel& drawn);
  // Sounds the front end's bell (nothing without a front end).
  void Beep();
  // Writes `prompt` at row, column (no line end), then reads a line typed at
  // the cursor until Enter, echoing it in the current colours, and ends the
  // line. A line that the reply rules refuse (FormReply: a comma outside
  // double quotes, text after a closing quote) is answered with a line end,
  // "Redo from start" and its line end, and `prompt` again at the cursor,
  // then read anew. Returns the accepted reply. Ends the program (throws
  // ProgramEnd) when the input ends, a stop signal arrives or the window is
  // closed.
  // While the line is read, F2 runs `onF2` when one is given (and is
  // ignored otherwise); the console keeps the screen, its colours and the
  // line typed so far, and puts them back when the action returns. F3 runs
  // `onF3` in place: the screen it leaves stays, with the console's colours
  // and the line typed so far written again over it.
  std::string ReadReply(int row, int column, std::string_view prompt,
                        const FunctionKeyAction& onF2 = {},
                        const FunctionKeyAction& onF3 = {});
  // As ReadReply, but only a reply that IsNumberReply accepts is taken;
  // returns its value by the number rule (ValueOfText).
  double ReadNumberReply(int row, int column, std::string_view prompt);
  // Presents the screen and waits for any key. Ends the program (throws
  // ProgramEnd) when the input ends, a stop signal arrives or the window is
  // closed.
  void WaitForAnyKey();
  // Writes "<message> in module KELVANOR at address <place>" on a line of
  // its own, then "Hit any key to return to system", waits for one key and
  // ends the program (throws ProgramEnd) with kExitFatalError, or 128 + n
  // when signal n ends the wait. The report also goes to standard error.
  [[noreturn]] void ReportFatalError(std::string_view message,
                                     std::string_view place);

 private:
  // Writes text from the cursor rightwards, without a line end; nothing is
  // written past column 80.
  void WriteAtCursor(std::string_view text);
  void PutCell(int row, int column, std::uint8_t character);
  // Reads one line at the cursor, echoing it, until Enter.
  std::string EditLine(const FunctionKeyAction& onF2,
                       const FunctionKeyAction& onF3);
  // Runs `action` and puts the screen and the colours back as they were.
  void ShowAside(const FunctionKeyAction& action);
  // Writes `text` over the `shown` echo of the line.
  void EchoLine(int row, int startColumn, const std::string& text,
                const std::string& shown);
  // Waits for a key, the screen shown meanwhile; ends the program when the
  // keyboard is gone, a signal arrived or the window was closed.
  Key WaitForKey();
  std::string ReadAcceptedReply(int row, int column, std::string_view prompt,
                                bool numberOnly, const FunctionKeyAction& onF2,
                                const FunctionKeyAction& onF3);

  ScreenModel screen_;
  FrontEnd* frontEnd_ = nullptr;
  const Font8x16* font_ = nullptr;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
};

// The first line of the fatal report: "<message> in module KELVANOR at
// address <place>", as ReportFatalError writes it.
std::string FatalReportText(std::string_view message, std::string_view place);

}  // namespace kelvanor
