#include "platform/terminal/terminal_front_end.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "console/program_end.h"
#include "platform/stop_signal.h"
#include "platform/terminal/cell_look.h"
#include "platform/terminal/leave_sequence.h"
#include "platform/terminal/pending_input.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_refusal.h"
#include "platform/terminal_restore.h"

namespace kelvanor {
namespace {

// A key wait returns this often to look for a stop signal that arrived
// while the read was not interrupted by it.
constexpr int kKeyWaitMilliseconds = 100;
// Long enough for the rest of an arrow key's escape sequence, short enough
// that Esc on its own answers at once.
constexpr int kEscapeDelayMilliseconds = 25;
// A read that finds nothing although the input is ready means the input has
// ended; it must happen this often in a row, so that a key that arrives
// between the read and the check is not taken for the end.
constexpr int kClosedInputReadsForEnd = 3;

constexpr short kDefaultPair = 0;

class TerminalFrontEnd final : public FrontEnd {
 public:
  TerminalFrontEnd();
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  Key NextKey(const ScreenModel& screen) override;
  void Beep() override;

 private:
  void StartCurses();
  void Present(const ScreenModel& screen);
  void PresentUnlessInputWaits(const ScreenModel& screen);
  void Draw(const ScreenModel& screen);
  void DrawCells(const ScreenModel& screen);
  void DrawCell(int row, int column, const CellLook& look);
  void PlaceCursor(const ScreenModel& screen);
  void ShowSizeNotice(TerminalSize size, TerminalSize needed);
  short PairOf(short foreground, short background);

  SCREEN* terminal_ = nullptr;
  int colourCount_ = 0;
  std::map<std::pair<short, short>, short> pairs_;
  std::optional<std::uint64_t> shownRevision_;
};

// A terminal that cannot show the program is refused before it is
// touched. Without a terminal for the keyboard there is nothing to read keys
// from, so the front end stays idle and reports the end of input.
TerminalFrontEnd::TerminalFrontEnd() {
  if (auto refusal = TerminalRefusal(FactsOfThisTerminal())) {
    EndProgram(kExitFatalError, std::move(*refusal));
  }
  if (isatty(STDIN_FILENO) == 1) StartCurses();
}

TerminalFrontEnd::~TerminalFrontEnd() {
  if (terminal_ == nullptr) return;
  endwin();
  ForgetTerminalForRestore();
  delscreen(terminal_);
}

void TerminalFrontEnd::StartCurses() {
  // Only the character type: numbers are formatted and read the same
  // whatever the user's locale. The PC characters reach the terminal as
  // Unicode, so a locale without UTF-8 falls back to C.UTF-8.
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  termios modesBefore{};
  const bool modesRead = tcgetattr(STDOUT_FILENO, &modesBefore) == 0;
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot use this terminal; is TERM set to its type?");
  }
  if (modesRead) {
    KeepTerminalForRestore(STDOUT_FILENO, modesBefore, LeaveSequence());
  }
  // The library takes SIGINT and SIGTERM for itself where they had no
  // handler; the program's own must be the ones that run. SIGWINCH stays
  // with the library, which turns it into KEY_RESIZE.
  InstallStopSignalHandlers();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMilliseconds);
  wtimeout(stdscr, kKeyWaitMilliseconds);
  curs_set(0);
  if (has_colors() && ColoursWanted(std::getenv("NO_COLOR"))) {
    start_color();
    colourCount_ = COLORS;
  }
}

void TerminalFrontEnd::Present(const ScreenModel& screen) {
  if (terminal_ == nullptr || shownRevision_ == screen.revision()) return;
  Draw(screen);
}

// The look for waiting input costs a system call, so it is made only when
// there is something new to show.
void TerminalFrontEnd::PresentUnlessInputWaits(const ScreenModel& screen) {
  if (shownRevision_ == screen.revision() || InputWaiting(STDIN_FILENO)) return;
  Draw(screen);
}

Key TerminalFrontEnd::NextKey(const ScreenModel& screen) {
  if (terminal_ == nullptr) return Key::Of(KeyKind::kEndOfInput);
  int closedInputReads = 0;
  for (;;) {
    if (const int signal = PendingStopSignal()) return Key::Stop(signal);
    PresentUnlessInputWaits(screen);
    wint_t code = 0;
    const int status = wget_wch(stdscr, &code);
    if (status == ERR) {
      // Input reported waiting right after a read that got nothing means
      // the input is closed.
      closedInputReads = InputWaiting(STDIN_FILENO) ? closedInputReads + 1 : 0;
      if (closedInputReads == kClosedInputReadsForEnd) {
        return Key::Of(KeyKind::kEndOfInput);
      }
      continue;
    }
    closedInputReads = 0;
    const bool functionKey = status == KEY_CODE_YES;
    if (functionKey && code == KEY_RESIZE) {
      shownRevision_.reset();
      Present(screen);
      continue;
    }
    if (auto key = DecodeTerminalInput({functionKey, code})) return *key;
  }
}

void TerminalFrontEnd::Beep() {
  if (terminal_ != nullptr) beep();
}

void TerminalFrontEnd::Draw(const ScreenModel& screen) {
  const TerminalSize size{getmaxx(stdscr), getmaxy(stdscr)};
  const TerminalSize needed{kTextColumns, screen.rows()};
  werase(stdscr);
  if (Fits(size, needed)) {
    DrawCells(screen);
    PlaceCursor(screen);
  } else {
    ShowSizeNotice(size, needed);
  }
  wrefresh(stdscr);
  shownRevision_ = screen.revision();
}

void TerminalFrontEnd::DrawCells(const ScreenModel& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      DrawCell(row, column, LookOfCell(screen, row, column));
    }
  }
}

void TerminalFrontEnd::DrawCell(int row, int column, const CellLook& look) {
  const TerminalColours colours =
      TerminalColoursOf(look.foreground, look.background, colourCount_);
  const attr_t attributes = (colours.bold ? A_BOLD : A_NORMAL) |
                            (colours.reverse ? A_REVERSE : A_NORMAL);
  const wchar_t text[] = {static_cast<wchar_t>(look.character), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes,
           PairOf(colours.foreground, colours.background), nullptr);
  const int y = row - 1;
  const int x = column - 1;
  // Adding a character to the bottom-right cell fails, since the cursor
  // cannot move on from it; inserting it there leaves the cursor alone.
  if (y == getmaxy(stdscr) - 1 && x == getmaxx(stdscr) - 1) {
    mvwins_wch(stdscr, y, x, &cell);
  } else {
    mvwadd_wch(stdscr, y, x, &cell);
  }
}

void TerminalFrontEnd::PlaceCursor(const ScreenModel& screen) {
  if (!screen.cursorVisible()) {
    curs_set(0);
    return;
  }
  wmove(stdscr, screen.cursorRow() - 1,
        std::min(screen.cursorColumn(), kTextColumns) - 1);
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

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd() {
  return std::make_unique<TerminalFrontEnd>();
}

}  // namespace kelvanor
