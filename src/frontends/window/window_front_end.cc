#include "frontends/window/window_front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frontends/window/cursor_blink.h"
#include "frontends/window/display_named.h"
#include "frontends/window/frame_layout.h"
#include "frontends/window/frame_pixels.h"
#include "frontends/window/key_decoding.h"
#include "frontends/window/sdl_speaker.h"
#include "frontends/window/sharp_scaler.h"
#include "frontends/window/window_icon.h"
#include "frontends/window/x11_picture.h"
#include "frontends/window/x11_shutdown.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

// The title names the keys that are not on any screen's prompt.
constexpr const char* kWindowTitle =
    "kelvanor - VORN high-pass filter - F2: response - F3: best-fit parts";
constexpr int kMinimumWindowWidth = kGraphicsWidth / 2;
constexpr int kMinimumWindowHeight = kGraphicsHeight / 2;

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPointer = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePointer = std::unique_ptr<SDL_Surface, SdlDeleter>;

// Keeps SDL's video subsystem up for as long as the window lives.
class SdlVideo {
 public:
  SdlVideo() {
    // The program's own handlers report stop signals; SDL's would turn
    // them into a quit event, which means a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, DesktopVideoDrivers().c_str());
    // The display's own framebuffer where there is one (X11 shared
    // memory): it updates a blinking cursor's cell alone, where a texture
    // framebuffer redraws the whole window, on the CPU without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A TrueColor visual shows the surface's colours as they are; through
    // the colour map that SDL gives a DirectColor one, a display of fewer
    // than 24 bits shows them wrong (16-bit blue 0000AA as 0800B2). SDL
    // reads this choice from the environment only; one the user made
    // stands.
    SDL_setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
    TakeX11ErrorsFirst();
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

WindowInputEvent InputEventOf(const SDL_Event& event) {
  WindowInputEvent input;
  switch (event.type) {
    case SDL_KEYDOWN:
      input.kind = WindowInputEvent::Kind::kKeyDown;
      input.keycode = event.key.keysym.sym;
      input.modifiers = event.key.keysym.mod;
      break;
    case SDL_TEXTINPUT:
      input.kind = WindowInputEvent::Kind::kTextInput;
      input.text = event.text.text;
      break;
    case SDL_QUIT:
      input.kind = WindowInputEvent::Kind::kQuit;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        input.kind = WindowInputEvent::Kind::kQuit;
      }
      break;
    default:
      break;
  }
  return input;
}

// For the title bar and the task switcher (_NET_WM_ICON on X11). A window
// without its icon still works, so a failure here is not reported.
void SetIcon(SDL_Window* window) {
  const WindowIcon& icon = kWindowIcon;
  SurfacePointer surface(SDL_CreateRGBSurfaceWithFormat(
      0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  SDL_ConvertPixels(icon.width, icon.height, SDL_PIXELFORMAT_ARGB8888,
                    icon.argbPixels.data(), icon.width * 4,
                    SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
  SDL_SetWindowIcon(window, surface.get());
}

WindowSize FirstWindowSize(const WindowOptions& options) {
  if (options.scale > 0) {
    return {kGraphicsWidth * options.scale, kGraphicsHeight * options.scale};
  }
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
    return {kGraphicsWidth, kGraphicsHeight};
  }
  return DefaultWindowSize(desktop.w, desktop.h);
}

// Copies `region` of `picture` into the window's surface. SDL converts from
// the picture's own format to whatever the display has: 24, 32 or 16 bits.
void CopyToSurface(const Frame& picture, const PixelRect& region,
                   SDL_Surface* surface) {
  if (region.empty()) return;
  // SDL only reads the pixels of a source surface, whatever its constness.
  auto* pixels = const_cast<std::uint32_t*>(picture.pixels.data());
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, picture.width, picture.height, 32, picture.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (source == nullptr) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_Rect from{region.x, region.y, region.width, region.height};
  SDL_Rect to = from;
  SDL_BlitSurface(source, &from, surface, &to);
  SDL_FreeSurface(source);
}

// The window shows the screen through its surface: every picture is scaled
// on the CPU, and a blink of the cursor updates only the pixels of its cell,
// so that waiting for a key costs next to nothing on any display.
class WindowFrontEnd : public FrontEnd {
 public:
  // `x11Picture` shows the pictures where SDL has no surface for the
  // window; null, the window's surface does.
  WindowFrontEnd(std::unique_ptr<SdlVideo> video, WindowPointer window,
                 std::unique_ptr<X11Picture> x11Picture, const Font8x16& font)
      : video_(std::move(video)),
        window_(std::move(window)),
        x11Picture_(std::move(x11Picture)),
        font_(font) {
    SDL_StartTextInput();
  }
  ~WindowFrontEnd() override { IgnoreX11ErrorsWhileShuttingDown(); }
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  Key NextKey(const ScreenModel& screen) override;
  void Beep() override { speaker_.Beep(); }

 private:
  bool HandleWaitingEvents();
  void Handle(const SDL_Event& event);
  void ToggleFullscreen();
  void RedrawIfNeeded(const ScreenModel& screen);
  // The size of what the window shows, nothing while it cannot be drawn.
  std::optional<WindowSize> OutputSize();
  void ShowOutput(const PixelRect& region);
  // The rows of the picture that changed since it was last drawn, the
  // cursor's old and new rows among them; nothing when all must be drawn.
  std::optional<PixelRect> ChangedRows(const ScreenModel& screen) const;
  void DrawWhole(const ScreenModel& screen, bool cursorShown);
  void DrawCursorCell(const ScreenModel& screen, bool cursorShown);

  std::unique_ptr<SdlVideo> video_;
  WindowPointer window_;
  std::unique_ptr<X11Picture> x11Picture_;
  const Font8x16& font_;
  SdlSpeaker speaker_;
  CursorBlink blink_;
  std::deque<Key> pendingKeys_;
  // The screen without and with the cursor, and the window's picture.
  Frame plain_;
  Frame shown_;
  Frame output_;
  std::optional<SharpScaler> scaler_;
  // What the window shows, so that nothing is drawn twice.
  std::optional<std::uint64_t> drawnRevision_;
  bool drawnCursor_ = false;
  int drawnCursorRow_ = 1;
  bool outputChanged_ = true;
};

Key WindowFrontEnd::NextKey(const ScreenModel& screen) {
  blink_.Restart(SDL_GetTicks64());
  for (;;) {
    if (const int signal = PendingStopSignal()) return Key::Stop(signal);
    if (!pendingKeys_.empty()) {
      const Key key = pendingKeys_.front();
      pendingKeys_.pop_front();
      return key;
    }
    // Events that came while the last keys were taken are handled before
    // anything is drawn: a burst of keys is drawn once, after its last key.
    if (HandleWaitingEvents()) continue;
    speaker_.CloseWhenSilent();
    RedrawIfNeeded(screen);
    // The timeout wakes the loop for the next blink and for a stop signal,
    // which does not interrupt SDL's wait.
    SDL_Event event;
    const auto timeoutMs =
        static_cast<int>(blink_.MsUntilToggle(SDL_GetTicks64()));
    if (SDL_WaitEventTimeout(&event, timeoutMs)) Handle(event);
  }
}

bool WindowFrontEnd::HandleWaitingEvents() {
  bool handled = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
    handled = true;
  }
  return handled;
}

void WindowFrontEnd::Handle(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) outputChanged_ = true;
  const DecodedInput decoded = DecodeWindowInput(InputEventOf(event));
  pendingKeys_.insert(pendingKeys_.end(), decoded.keys.begin(),
                      decoded.keys.end());
  if (decoded.toggleFullscreen) ToggleFullscreen();
}

void WindowFrontEnd::ToggleFullscreen() {
  const bool fullscreen =
      (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(),
                          fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  outputChanged_ = true;
}

void WindowFrontEnd::RedrawIfNeeded(const ScreenModel& screen) {
  const bool cursorShown =
      screen.cursorVisible() && blink_.ShownAt(SDL_GetTicks64());
  if (outputChanged_ || drawnRevision_ != screen.revision()) {
    DrawWhole(screen, cursorShown);
  } else if (drawnCursor_ != cursorShown) {
    DrawCursorCell(screen, cursorShown);
  }
}

// A window larger than its display (a server without a window manager
// lets any size through) is brought back to the display's size and drawn
// only then, before SDL makes a surface of that size: the pictures never
// cost more than the display's pixels.
std::optional<WindowSize> WindowFrontEnd::OutputSize() {
  WindowSize size;
  SDL_GetWindowSize(window_.get(), &size.width, &size.height);
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_.get()),
                           &display) == 0 &&
      (size.width > display.w || size.height > display.h)) {
    SDL_SetWindowSize(window_.get(), std::min(size.width, display.w),
                      std::min(size.height, display.h));
    return std::nullopt;
  }
  if (x11Picture_) return size;
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return std::nullopt;
  return WindowSize{surface->w, surface->h};
}

void WindowFrontEnd::ShowOutput(const PixelRect& region) {
  if (x11Picture_) {
    x11Picture_->Show(output_, region);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;
  CopyToSurface(output_, region, surface);
  const SDL_Rect rect{region.x, region.y, region.width, region.height};
  SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
}

std::optional<PixelRect> WindowFrontEnd::ChangedRows(
    const ScreenModel& screen) const {
  if (!drawnRevision_) return std::nullopt;
  int first = std::min(drawnCursorRow_, screen.cursorRow());
  int last = std::max(drawnCursorRow_, screen.cursorRow());
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.RowRevision(row) <= *drawnRevision_) continue;
    first = std::min(first, row);
    last = std::max(last, row);
  }
  first = std::clamp(first, 1, screen.rows());
  last = std::clamp(last, first, screen.rows());
  return PixelRect{0, (first - 1) * kCellHeight, kGraphicsWidth,
                   (last - first + 1) * kCellHeight};
}

// Only the rows that changed are scaled and shown again, so that a key
// typed into a large window costs the pixels of its row, not the window's.
void WindowFrontEnd::DrawWhole(const ScreenModel& screen, bool cursorShown) {
  const auto size = OutputSize();
  if (!size) return;
  std::optional<PixelRect> changed = ChangedRows(screen);
  plain_ = ComposeFrame(screen, font_);
  shown_ = plain_;
  const auto mark = CursorMarkOf(screen);
  if (cursorShown && mark) Fill(shown_, mark->underline, mark->colour);
  if (outputChanged_ || !scaler_ ||
      !scaler_->Fits(shown_.width, shown_.height, size->width, size->height)) {
    changed.reset();
  }
  if (!changed) {
    scaler_.emplace(shown_.width, shown_.height, size->width, size->height);
    output_ = Frame{size->width, size->height,
                    std::vector<std::uint32_t>(
                        static_cast<std::size_t>(size->width) * size->height)};
  }
  const PixelRect region =
      changed ? scaler_->RegionOf(*changed) : scaler_->area();
  scaler_->Draw(shown_, region, output_);
  ShowOutput(changed ? region : PixelRect{0, 0, output_.width, output_.height});
  drawnRevision_ = screen.revision();
  drawnCursor_ = cursorShown;
  drawnCursorRow_ = screen.cursorRow();
  outputChanged_ = false;
}

void WindowFrontEnd::DrawCursorCell(const ScreenModel& screen,
                                    bool cursorShown) {
  drawnCursor_ = cursorShown;
  const auto mark = CursorMarkOf(screen);
  const auto size = OutputSize();
  if (!mark || !size) return;
  if (!scaler_->Fits(shown_.width, shown_.height, size->width, size->height)) {
    DrawWhole(screen, cursorShown);
    return;
  }
  CopyRect(plain_, shown_, mark->cell);
  if (cursorShown) Fill(shown_, mark->underline, mark->colour);
  const PixelRect region = scaler_->RegionOf(mark->cell);
  scaler_->Draw(shown_, region, output_);
  ShowOutput(region);
}

FrontEndFault CannotOpen(const std::string& reason) {
  return {"kelvanor: cannot open a window: " + reason};
}

}  // namespace

OpenedFrontEnd OpenWindowFrontEnd(const WindowOptions& options,
                                  const Font8x16& font) {
  if (!DisplayNamed() && !VariableSet("SDL_VIDEODRIVER")) {
    return CannotOpen("neither DISPLAY nor WAYLAND_DISPLAY names a display");
  }
  auto video = std::make_unique<SdlVideo>();
  if (!video->started()) return CannotOpen(SDL_GetError());
  const WindowSize size = FirstWindowSize(options);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowPointer window(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.width,
                                        size.height, flags));
  if (!window) return CannotOpen(SDL_GetError());
  SetIcon(window.get());
  // SDL draws on displays of 15 bits and more; it has no surface for an
  // 8-bit one, where the window would stay one flat colour, so Xlib draws
  // there.
  std::unique_ptr<X11Picture> x11Picture;
  if (SDL_GetWindowSurface(window.get()) == nullptr) {
    x11Picture = MakeX11Picture(window.get());
    if (!x11Picture) {
      return CannotOpen(
          std::string("this display's colours cannot be drawn (") +
          SDL_GetError() + "); a display of 16 or 24 bits is needed");
    }
  }
  SDL_SetWindowMinimumSize(window.get(),
                           std::min(kMinimumWindowWidth, size.width),
                           std::min(kMinimumWindowHeight, size.height));
  return std::make_unique<WindowFrontEnd>(std::move(video), std::move(window),
                                          std::move(x11Picture), font);
}

}  // namespace kelvanor
