#include "frontends/terminal/terminal_front_end.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/program_end.h"
#include "frontends/terminal/cell_look.h"
#include "frontends/terminal/input_wait.h"
#include "frontends/terminal/leave_sequence.h"
#include "frontends/terminal/size_notice.h"
#include "frontends/terminal/symbol_screen.h"
#include "frontends/terminal/terminal_charset.h"
#include "frontends/terminal/terminal_colours.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_pixels.h"
#include "frontends/terminal/terminal_refusal.h"
#include "platform/stop_signal.h"
#include "platform/terminal_restore.h"

namespace kelvanor {
namespace {

// How long the next byte may take after an Esc before the Esc is the key:
// short enough that Esc on its own answers at once.
constexpr int kEscapeDelayMilliseconds = 50;
// How long a sequence, a character or a paste that has begun may take to
// end. Its bytes may come as slowly as a congested link brings them; one
// that has not ended by then never will, and is given up so that the keys
// typed next count.
constexpr std::chrono::milliseconds kSequenceLimit{1000};
constexpr std::size_t kReadBytes = 4096;

constexpr short kDefaultPair = 0;

// How long the terminal may take to answer the queries before the first
// picture is shown as symbols; an answer that comes later still brings the
// picture.
constexpr int kAnswerMilliseconds = 250;

// Writes the program's own sequences after the library has written its
// output, so that the two never interleave. A stop signal ends a write that
// the terminal holds up (output paused with Ctrl-S).
void WriteToTerminal(std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR && PendingStopSignal() == 0) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string CursorMove(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) +
         "H";
}

bool EnvironmentAsksForUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text.find("utf-8") != std::string::npos ||
           text.find("utf8") != std::string::npos;
  }
  return false;
}

// The keys of line input as the terminal's description names them, where
// it sends escape sequences for them.
std::vector<KeySequence> TerminfoKeys() {
  constexpr std::pair<const char*, KeyKind> kNames[] = {
      {"kent", KeyKind::kEnter}, {"kdch1", KeyKind::kDelete},
      {"kcub1", KeyKind::kLeft}, {"kcuf1", KeyKind::kRight},
      {"khome", KeyKind::kHome}, {"kend", KeyKind::kEnd},
      {"ka1", KeyKind::kHome},   {"kc1", KeyKind::kEnd},
      {"kfnd", KeyKind::kHome},  {"kslt", KeyKind::kEnd},
      {"kf2", KeyKind::kF2},     {"kf3", KeyKind::kF3},
  };
  std::vector<KeySequence> keys;
  for (const auto& [name, key] : kNames) {
    const char* bytes = tigetstr(name);
    if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1) ||
        bytes[0] != '\x1b') {
      continue;
    }
    keys.push_back({bytes, key});
  }
  return keys;
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  explicit TerminalFrontEnd(TerminalGraphics graphics);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  Key NextKey(const ScreenModel& screen) override;
  void Beep() override;

 private:
  void StartCurses();
  void Present(const ScreenModel& screen);
  // Draws what changed unless keys wait to be read: a burst of keys (a
  // paste) is then shown once, after its last key.
  void PresentUnlessInputWaits(const ScreenModel& screen);
  // Reads what the keyboard has and decodes it; false at the end of input.
  bool ReadInput();
  void TakeEvents();
  // How long to wait for the next byte: nothing for as long as it takes.
  std::optional<int> InputTimeoutMilliseconds();
  void Draw(const ScreenModel& screen);
  void DrawSymbolScreen(const ScreenModel& screen, TerminalSize size);
  void DrawPicture(const ScreenModel& screen, const PixelLayout& layout);
  void RemovePicture();
  // Before the first picture: the terminal's answers to the queries, for at
  // most kAnswerMilliseconds; keys typed meanwhile are kept.
  void AwaitAnswers();
  void DrawCells(const SymbolLayout& layout, const SymbolScreen& shown);
  void DrawCell(int y, int x, const ShownCell& shown);
  void PlaceCursor(const ScreenModel& screen, const SymbolLayout& layout,
                   const SymbolScreen& shown);
  void Resize();
  void ShowSizeNotice(TerminalSize size, TerminalSize needed);
  short PairOf(short foreground, short background);

  SCREEN* terminal_ = nullptr;
  int colourCount_ = 0;
  std::map<std::pair<short, short>, short> pairs_;
  std::optional<std::uint64_t> shownRevision_;
  TerminalCharset charset_;
  TerminalInputDecoder decoder_;
  std::vector<TerminalEvent> events_;
  std::deque<Key> keys_;
  TerminalPixels pixels_;
  bool pictureShown_ = false;
  std::chrono::steady_clock::time_point queriesSent_;
  // When the sequence the decoder has begun was first seen unfinished.
  std::optional<std::chrono::steady_clock::time_point> sequenceBegan_;
};

// Without a terminal for the keyboard there is nothing to read keys from,
// so the front end stays idle and reports the end of input.
TerminalFrontEnd::TerminalFrontEnd(TerminalGraphics graphics)
    : pixels_(graphics, environ, ColoursWanted(std::getenv("NO_COLOR"))) {
  if (isatty(STDIN_FILENO) == 1) StartCurses();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (terminal_ == nullptr) return;
  WriteToTerminal(kInputModesOff);
  endwin();
  ForgetTerminalForRestore();
  delscreen(terminal_);
}

void TerminalFrontEnd::StartCurses() {
  // Only the character type: numbers are formatted and read the same
  // whatever the user's locale. A locale that asks for UTF-8 but is not
  // installed still means a UTF-8 terminal.
  if (std::setlocale(LC_CTYPE, "") == nullptr && EnvironmentAsksForUtf8()) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  charset_ = TerminalCharset::OfLocale();
  termios modesBefore{};
  const bool modesRead = tcgetattr(STDOUT_FILENO, &modesBefore) == 0;
  // The library takes SIGINT, SIGTERM and SIGWINCH for itself where they
  // have no handler; the program's own must be the ones that run, and from
  // before the library reads the size, so that no change of it is lost.
  InstallStopSignalHandlers();
  InstallSizeChangeHandler();
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot use this terminal; is TERM set to its type?");
  }
  WriteToTerminal(kInputModesOn);
  if (modesRead) {
    KeepTerminalForRestore(STDOUT_FILENO, modesBefore, LeaveSequence());
  }
  cbreak();
  noecho();
  // Enter comes as a carriage return, told apart from a line feed, so that
  // a pasted CR LF is one line end.
  nonl();
  // Keys are read and decoded here, not by the library, which must not look
  // at the input either: its check for typed keys would cut a redraw short.
  typeahead(-1);
  decoder_ = TerminalInputDecoder(charset_.input(), TerminfoKeys());
  curs_set(0);
  if (has_colors() && ColoursWanted(std::getenv("NO_COLOR"))) {
    start_color();
    colourCount_ = COLORS;
  }
  WriteToTerminal(pixels_.Queries());
  queriesSent_ = std::chrono::steady_clock::now();
}

void TerminalFrontEnd::Present(const ScreenModel& screen) {
  if (terminal_ == nullptr || shownRevision_ == screen.revision()) return;
  Draw(screen);
}

// The look for waiting input costs a system call, so it is made only when
// there is something new to show.
void TerminalFrontEnd::PresentUnlessInputWaits(const ScreenModel& screen) {
  if (shownRevision_ == screen.revision() ||
      WaitForInput(STDIN_FILENO, 0) == InputWait::kReady) {
    return;
  }
  Draw(screen);
}

Key TerminalFrontEnd::NextKey(const ScreenModel& screen) {
  if (terminal_ == nullptr) return Key::Of(KeyKind::kEndOfInput);
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (const int signal = PendingStopSignal()) return Key::Stop(signal);
    PresentUnlessInputWaits(screen);
    if (TakeSizeChange()) {
      Resize();
      Present(screen);
      continue;
    }
    switch (WaitForInput(STDIN_FILENO, InputTimeoutMilliseconds())) {
      case InputWait::kReady:
        if (!ReadInput()) return Key::Of(KeyKind::kEndOfInput);
        break;
      case InputWait::kTimedOut:
        decoder_.Pause(events_);
        sequenceBegan_.reset();
        TakeEvents();
        break;
      case InputWait::kInterrupted:
        break;
    }
  }
}

std::optional<int> TerminalFrontEnd::InputTimeoutMilliseconds() {
  switch (decoder_.Awaited()) {
    case InputAwaited::kNothing:
      sequenceBegan_.reset();
      return std::nullopt;
    case InputAwaited::kEscapeFollow:
      return kEscapeDelayMilliseconds;
    case InputAwaited::kSequenceRest:
      break;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!sequenceBegan_) sequenceBegan_ = now;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      *sequenceBegan_ + kSequenceLimit - now);
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Only a read of nothing, or an error other than an interruption, is the
// end of the input: the terminal is gone.
bool TerminalFrontEnd::ReadInput() {
  char bytes[kReadBytes];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count == 0) return false;
  if (count < 0) return errno == EINTR || errno == EAGAIN;
  decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)),
                events_);
  TakeEvents();
  return true;
}

void TerminalFrontEnd::TakeEvents() {
  for (const TerminalEvent& event : events_) {
    if (const Key* key = std::get_if<Key>(&event)) {
      keys_.push_back(*key);
    } else if (pixels_.Learn(event)) {
      shownRevision_.reset();
    }
  }
  events_.clear();
}

void TerminalFrontEnd::AwaitAnswers() {
  const auto deadline =
      queriesSent_ + std::chrono::milliseconds(kAnswerMilliseconds);
  while (!pixels_.settled() && PendingStopSignal() == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    if (WaitForInput(STDIN_FILENO, static_cast<int>(left.count())) ==
            InputWait::kReady &&
        !ReadInput()) {
      return;
    }
  }
}

// The library is told the new size, which the next present draws in; the
// terminal is asked again what pictures it takes now.
void TerminalFrontEnd::Resize() {
  RemovePicture();
  WriteToTerminal(pixels_.ResizeQueries());
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 &&
      size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  shownRevision_.reset();
}

void TerminalFrontEnd::Beep() {
  if (terminal_ != nullptr) beep();
}

void TerminalFrontEnd::Draw(const ScreenModel& screen) {
  const TerminalSize size{getmaxx(stdscr), getmaxy(stdscr)};
  if (screen.mode() == ScreenMode::kGraphics) {
    AwaitAnswers();
    winsize reported{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported);
    if (const auto layout =
            pixels_.Layout(size, {reported.ws_xpixel, reported.ws_ypixel})) {
      DrawPicture(screen, *layout);
      shownRevision_ = screen.revision();
      return;
    }
  }
  RemovePicture();
  DrawSymbolScreen(screen, size);
  shownRevision_ = screen.revision();
}

void TerminalFrontEnd::DrawSymbolScreen(const ScreenModel& screen,
                                        TerminalSize size) {
  werase(stdscr);
  if (const auto layout = LayoutSymbols(screen, size)) {
    const SymbolScreen shown = DrawSymbols(screen, *layout);
    DrawCells(*layout, shown);
    PlaceCursor(screen, *layout, shown);
  } else {
    ShowSizeNotice(size, {kTextColumns, screen.rows()});
  }
  wrefresh(stdscr);
}

// The library draws the blanks under the picture and places the cursor; the
// picture follows, and the cursor is put back where the library left it.
void TerminalFrontEnd::DrawPicture(const ScreenModel& screen,
                                   const PixelLayout& layout) {
  werase(stdscr);
  if (screen.cursorVisible()) {
    const CellPosition cursor =
        CellOverScreenCell(layout, screen.cursorRow(),
                           std::min(screen.cursorColumn(), kTextColumns));
    wmove(stdscr, cursor.row, cursor.column);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wrefresh(stdscr);
  WriteToTerminal(pixels_.Picture(screen.framebuffer().pixels, layout) +
                  CursorMove(getcury(curscr), getcurx(curscr)));
  pictureShown_ = true;
}

// Text drawn where a picture was must not stand over it or beside parts of
// it: the pictures go, and the library redraws the whole screen.
void TerminalFrontEnd::RemovePicture() {
  if (!pictureShown_) return;
  WriteToTerminal(pixels_.Removal());
  clearok(curscr, TRUE);
  pictureShown_ = false;
}

void TerminalFrontEnd::DrawCells(const SymbolLayout& layout,
                                 const SymbolScreen& shown) {
  for (int row = 0; row < layout.rows; ++row) {
    const std::span<const CellLook> cells(
        shown.cells.data() + row * layout.columns,
        static_cast<std::size_t>(layout.columns));
    const std::vector<ShownCell> glyphs = charset_.ShowRow(cells);
    for (int column = 0; column < layout.columns; ++column) {
      DrawCell(layout.top + row, layout.left + column, glyphs[column]);
    }
  }
}

void TerminalFrontEnd::DrawCell(int y, int x, const ShownCell& shown) {
  const TerminalColours colours =
      TerminalColoursOf(shown.foreground, shown.background, colourCount_);
  attr_t attributes = (colours.bold ? A_BOLD : A_NORMAL) |
                      (colours.reverse ? A_REVERSE : A_NORMAL);
  wchar_t text[CCHARW_MAX + 1] = {static_cast<wchar_t>(shown.glyph.character)};
  if (shown.glyph.kind == ShownGlyph::Kind::kLineDrawing) {
    // The library's form of the line-drawing character for this terminal,
    // with the attribute that selects the set.
    attr_t lineAttributes = 0;
    short unusedPair = 0;
    getcchar(NCURSES_WACS(shown.glyph.lineDrawing), text, &lineAttributes,
             &unusedPair, nullptr);
    attributes |= lineAttributes & A_ALTCHARSET;
  }
  cchar_t cell;
  setcchar(&cell, text, attributes,
           PairOf(colours.foreground, colours.background), nullptr);
  // Adding a character to the bottom-right cell fails, since the cursor
  // cannot move on from it; inserting it there leaves the cursor alone.
  if (y == getmaxy(stdscr) - 1 && x == getmaxx(stdscr) - 1) {
    mvwins_wch(stdscr, y, x, &cell);
  } else {
    mvwadd_wch(stdscr, y, x, &cell);
  }
}

void TerminalFrontEnd::PlaceCursor(const ScreenModel& screen,
                                   const SymbolLayout& layout,
                                   const SymbolScreen& shown) {
  if (!screen.cursorVisible()) {
    curs_set(0);
    return;
  }
  wmove(stdscr, layout.top + shown.cursorRow,
        layout.left + std::min(shown.cursorColumn, layout.columns - 1));
  curs_set(1);
}

void TerminalFrontEnd::ShowSizeNotice(TerminalSize size, TerminalSize needed) {
  curs_set(0);
  const auto lines = SizeNoticeLines(size, needed);
  for (int row = 0; row < std::min(size.rows, static_cast<int>(lines.size()));
       ++row) {
    mvwaddnstr(stdscr, row, 0, lines[row].c_str(), size.columns);
  }
}

// Pairs are made as colours are first used, because a terminal of eight
// colours may offer fewer pairs than there are combinations; should they
// run out, the terminal's default pair is the fallback.
short TerminalFrontEnd::PairOf(short foreground, short background) {
  if (colourCount_ == 0) return kDefaultPair;
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs_.find(key); found != pairs_.end()) {
    return found->second;
  }
  const int next = static_cast<int>(pairs_.size()) + 1;
  if (next >= COLOR_PAIRS) return kDefaultPair;
  const auto pair = static_cast<short>(next);
  init_pair(pair, foreground, background);
  pairs_.emplace(key, pair);
  return pair;
}

}  // namespace

// A terminal that cannot show the program is refused before it is touched.
OpenedFrontEnd OpenTerminalFrontEnd(const TerminalOptions& options,
                                    const Font8x16&) {
  if (auto refusal = TerminalRefusal(FactsOfThisTerminal())) {
    return FrontEndFault{std::move(*refusal)};
  }
  return std::make_unique<TerminalFrontEnd>(options.graphics);
}

}  // namespace kelvanor
