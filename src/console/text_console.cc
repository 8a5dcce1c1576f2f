/*
 * Writes text into the screen model at the cursor and reads replies through the attached front
 * end. A reply runs through ReadAcceptedReply, which prompts, lets EditLine gather and echo keys,
 * and repeats until the line is accepted. EditLine takes its keys from WaitForKey, which turns the
 * end of input, a stop signal or a closed window into a thrown ProgramEnd. Reset must have
 * attached a front end before a reply or key is awaited; ReportFatalError alone copes without one.
 */
#include "console/text_console.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "console/line_editor.h"
#include "console/program_end.h"
#include "console/reply_parser.h"
#include "console/value_of_text.h"
#include "graphics/glyph.h"

namespace kelvanor {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kGraphicsBlankColour = 0;

// The last row of the scrolling area: 24 on the text screen, 29 on the
// graphics screen; the row below it never scrolls.
int LastScrollingRow(const ScreenModel& screen) { return screen.rows() - 1; }

}  // namespace

TextConsole::TextConsole() { Reset(nullptr); }

// The font set by SetFont stays in place.
void TextConsole::Reset(FrontEnd* frontEnd) {
  frontEnd_ = frontEnd;
  screen_ = ScreenModel();
  foreground_ = 7;
  background_ = 0;
}

void TextConsole::SetTextColours(int foreground, int background) {
  // Keeping the low four bits wraps the number: 17 becomes 1 and -1 becomes 15.
  foreground_ = static_cast<std::uint8_t>(foreground & 15);
  background_ = static_cast<std::uint8_t>(background & 15);
}

void TextConsole::ClearText() {
  screen_.FillText(1, kTextRows - 1, {kBlank, foreground_, background_});
  screen_.SetCursor(1, 1);
}

void TextConsole::PrintAt(int row, int column, std::string_view text) {
  WriteAt(row, column, text);
  LineEnd();
}

void TextConsole::WriteAt(int row, int column, std::string_view text) {
  screen_.SetCursor(row, column);
  WriteAtCursor(text);
}

void TextConsole::LineEnd() {
  const int last = LastScrollingRow(screen_);
  if (screen_.cursorRow() < last) {
    screen_.SetCursor(screen_.cursorRow() + 1, 1);
    return;
  }
  if (screen_.mode() == ScreenMode::kText) {
    screen_.ScrollTextUp(1, last, {kBlank, foreground_, background_});
  } else {
    screen_.ScrollGraphicsUp(1, last, kGraphicsBlankColour);
  }
  screen_.SetCursor(last, 1);
}

void TextConsole::EnterTextMode() {
  if (screen_.mode() == ScreenMode::kText) return;
  screen_.SetMode(ScreenMode::kText);
  // Row 25 is cleared here too, unlike in ClearText. Only the cells turn light grey: the colours
  // for following text stay as they were, so after the graphics screen they are still white on
  // black until SetTextColours is called.
  screen_.FillText(1, kTextRows, TextCell{kBlank, 7, 0});
  screen_.SetCursor(1, 1);
}

// There is no early return as in EnterTextMode: calling this with the graphics screen already up
// clears it again.
Painter TextConsole::EnterGraphicsScreen() {
  screen_.SetMode(ScreenMode::kGraphics);
  screen_.ClearGraphics(0);
  screen_.SetCursor(1, 1);
  SetTextColours(15, 0);
  return Painter(screen_.MutableFramebuffer());
}

void TextConsole::ShowScreen(const ScreenModel& drawn) {
  screen_.Restore(drawn);
}

void TextConsole::Beep() {
  if (frontEnd_ != nullptr) frontEnd_->Beep();
}

void TextConsole::WriteAtCursor(std::string_view text) {
  int column = screen_.cursorColumn();
  for (char c : text) {
    if (column > kTextColumns) break;
    PutCell(screen_.cursorRow(), column++, static_cast<std::uint8_t>(c));
  }
  // Column 81 records that the line is full. "abcd" written from column 79 puts a and b in columns
  // 79 and 80, drops the rest and leaves the cursor at 81, where further text is dropped as well.
  screen_.SetCursor(screen_.cursorRow(), std::min(column, kTextColumns + 1));
}

void TextConsole::PutCell(int row, int column, std::uint8_t character) {
  if (screen_.mode() == ScreenMode::kText) {
    screen_.SetText(row, column, {character, foreground_, background_});
    return;
  }
  // A character on the graphics screen fills its whole cell: the glyph in
  // the current colour, every other pixel black.
  static const Font8x16 kBlankFont;
  // Row 3, column 5 starts at pixel x 32, y 32. Taking the framebuffer for writing stamps every
  // row as changed, so each call here is costly for a front end, even for one cell.
  DrawGlyph(screen_.MutableFramebuffer(), (column - 1) * kCellWidth,
            (row - 1) * kCellHeight, font_ ? *font_ : kBlankFont, character,
            foreground_, kGraphicsBlankColour);
  // The mark must follow the glyph, since a front end without pixels shows the character from it.
  screen_.SetGraphicsText(row, column, {true, character, foreground_});
}

Key TextConsole::WaitForKey() {
  if (frontEnd_ == nullptr) throw std::logic_error("console has no front end");
  const Key key = frontEnd_->NextKey(screen_);
  // The ending cases need no break because EndProgram does not return. Signal 15 gives exit status
  // 128 + 15 = 143.
  switch (key.kind) {
    case KeyKind::kEndOfInput:
      EndProgram(kExitEndOfInput, "kelvanor: the keyboard input has ended");
    case KeyKind::kStop:
      EndProgram(kExitSignalBase + key.signal);
    case KeyKind::kCloseWindow:
      EndProgram(kExitQuit);
    default:
      return key;
  }
}

void TextConsole::EchoLine(int row, int startColumn, const std::string& text,
                           const std::string& shown) {
  // A cell that both echoes hold is written only when its character changed:
  // a long paste would otherwise redraw the whole visible line, and on the
  // graphics screen every pixel of it, for each key.
  const std::size_t length = std::max(text.size(), shown.size());
  for (std::size_t i = 0; i < length; ++i) {
    const int column = startColumn + static_cast<int>(i);
    if (column > kTextColumns) break;
    const bool inBoth = i < text.size() && i < shown.size();
    if (inBoth && text[i] == shown[i]) continue;
    // Past the end of `text` the old echo is blanked. When "abc" becomes "ac", a is skipped, c is
    // written over b, and the third cell is cleared.
    PutCell(row, column,
            i < text.size() ? static_cast<std::uint8_t>(text[i]) : kBlank);
  }
}

void TextConsole::WaitForAnyKey() { WaitForKey(); }

void TextConsole::ShowAside(const FunctionKeyAction& action) {
  // Copied before the cursor is hidden, so that Restore also brings back the visible cursor. If
  // the action throws, as when the program ends, nothing is put back.
  const ScreenModel kept = screen_;
  const std::uint8_t foreground = foreground_;
  const std::uint8_t background = background_;
  screen_.SetCursorVisible(false);
  action();
  screen_.Restore(kept);
  SetTextColours(foreground, background);
}

std::string TextConsole::EditLine(const FunctionKeyAction& onF2,
                                  const FunctionKeyAction& onF3) {
  const int row = screen_.cursorRow();
  const int startColumn = screen_.cursorColumn();
  LineEditor editor;
  // The echo as last drawn; it must be updated after each EchoLine, which writes only the
  // differences from it.
  std::string shown;
  screen_.SetCursorVisible(true);
  for (;;) {
    const int cursorColumn = startColumn + static_cast<int>(editor.cursor());
    // A line may hold 255 characters, but the echo stops at column 80. Beyond that the cursor
    // rests on column 80 while editing goes on unseen.
    screen_.SetCursor(row, std::min(cursorColumn, kTextColumns));
    const Key key = WaitForKey();
    // Without an action the key falls through to the editor, which ignores it.
    if (key.kind == KeyKind::kF2 && onF2) {
      ShowAside(onF2);
      continue;
    }
    // Unlike F2, no screen is kept: the action's screen stays, and only the colours, the cursor's
    // visibility and the echo are set again. The row and start column remain those from before the
    // action.
    if (key.kind == KeyKind::kF3 && onF3) {
      const std::uint8_t foreground = foreground_;
      const std::uint8_t background = background_;
      onF3();
      SetTextColours(foreground, background);
      screen_.SetCursorVisible(true);
      // The screen the action left holds whatever echo it was drawn with.
      const int width = kTextColumns + 1 - startColumn;
      EchoLine(
          row, startColumn, editor.text(),
          std::string(static_cast<std::size_t>(std::max(width, 0)), '\xFF'));
      shown = editor.text();
      continue;
    }
    const bool done = editor.Apply(key);
    EchoLine(row, startColumn, editor.text(), shown);
    shown = editor.text();
    if (done) break;
  }
  screen_.SetCursorVisible(false);
  // The line end that follows the reply starts from the end of the echo.
  const int endColumn = startColumn + static_cast<int>(editor.text().size());
  screen_.SetCursor(row, std::min(endColumn, kTextColumns + 1));
  return editor.text();
}

std::string TextConsole::ReadAcceptedReply(int row, int column,
                                           std::string_view prompt,
                                           bool numberOnly,
                                           const FunctionKeyAction& onF2,
                                           const FunctionKeyAction& onF3) {
  screen_.SetCursor(row, column);
  WriteAtCursor(prompt);
  // EditLine takes its start from the cursor, so each new attempt is read wherever the repeated
  // prompt ended.
  for (;;) {
    const std::string line = EditLine(onF2, onF3);
    LineEnd();
    auto reply = FormReply(line);
    // A blank line passes even when a number is wanted, because IsNumberReply accepts it.
    if (reply && (!numberOnly || IsNumberReply(*reply))) return *reply;
    // The refused line has already been ended, so this one skips a row before the message. The
    // repeated prompt then starts at column 1, whatever `column` was.
    LineEnd();
    WriteAtCursor("Redo from start");
    LineEnd();
    WriteAtCursor(prompt);
  }
}

std::string TextConsole::ReadReply(int row, int column, std::string_view prompt,
                                   const FunctionKeyAction& onF2,
                                   const FunctionKeyAction& onF3) {
  return ReadAcceptedReply(row, column, prompt, false, onF2, onF3);
}

double TextConsole::ReadNumberReply(int row, int column,
                                    std::string_view prompt) {
  // With no actions given, F2 and F3 do nothing while a number is typed.
  return ValueOfText(ReadAcceptedReply(row, column, prompt, true, {}, {}));
}

std::string FatalReportText(std::string_view message, std::string_view place) {
  return std::string(message) + " in module KELVANOR at address " +
         std::string(place);
}

void TextConsole::ReportFatalError(std::string_view message,
                                   std::string_view place) {
  // A cursor already at column 1 stays on its row, so no extra row is used.
  if (screen_.cursorColumn() != 1) LineEnd();
  const std::string report = FatalReportText(message, place);
  WriteAtCursor(report);
  LineEnd();
  WriteAtCursor("Hit any key to return to system");
  int exitStatus = kExitFatalError;
  // The front end is asked directly because WaitForKey would end the program with a message of its
  // own and lose the report. End of input or a closed window leaves the fatal status; with no
  // front end the wait is skipped.
  if (frontEnd_ != nullptr) {
    // A stop signal ends the wait like a key, but the exit status still
    // says that the program was stopped; the report is kept all the same.
    const Key key = frontEnd_->NextKey(screen_);
    if (key.kind == KeyKind::kStop) exitStatus = kExitSignalBase + key.signal;
  }
  EndProgram(exitStatus, "kelvanor: " + report);
}

}  // namespace kelvanor
