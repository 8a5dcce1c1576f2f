#include "platform/window/window_front_end.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <string>

#include "platform/stop_signal.h"
#include "platform/window/cursor_blink.h"
#include "platform/window/frame_layout.h"
#include "platform/window/frame_pixels.h"
#include "platform/window/key_decoding.h"
#include "platform/window/sdl_speaker.h"
#include "platform/window/sharp_scaler.h"
#include "platform/window/window_icon.h"

namespace kelvanor {
namespace {

// The title names the one key that is not on any screen's prompt.
constexpr const char* kWindowTitle =
    "kelvanor - VORN high-pass filter - F2: response";
constexpr int kMinimumWindowWidth = kGraphicsWidth / 2;
constexpr int kMinimumWindowHeight = kGraphicsHeight / 2;

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPointer = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePointer = std::unique_ptr<SDL_Surface, SdlDeleter>;

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL's drivers for the displays that the environment names: a window on a
// desktop, never the whole console through KMS/DRM.
std::string DesktopVideoDrivers() {
  std::string drivers = Named("DISPLAY") ? "x11" : "";
  if (Named("WAYLAND_DISPLAY")) {
    drivers += drivers.empty() ? "wayland" : ",wayland";
  }
  return drivers;
}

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

int WindowScale(const WindowOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return 1;
  return DefaultWindowScale(desktop.w, desktop.h);
}

// Copies `region` of `picture` into the window's surface, converting to
// whatever pixel format the display has.
void CopyToSurface(const Frame& picture, const PixelRect& region,
                   SDL_Surface* surface) {
  if (region.empty()) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  const std::uint32_t* from =
      picture.pixels.data() +
      static_cast<std::size_t>(region.y) * picture.width + region.x;
  auto* to = static_cast<std::uint8_t*>(surface->pixels) +
             static_cast<std::ptrdiff_t>(region.y) * surface->pitch +
             static_cast<std::ptrdiff_t>(region.x) * bytesPerPixel;
  SDL_ConvertPixels(region.width, region.height, SDL_PIXELFORMAT_ARGB8888, from,
                    picture.width * 4, surface->format->format, to,
                    surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

// The window shows the screen through its surface: every picture is scaled
// on the CPU, and a blink of the cursor updates only the pixels of its cell,
// so that waiting for a key costs next to nothing on any display.
class WindowFrontEnd : public FrontEnd {
 public:
  WindowFrontEnd(std::unique_ptr<SdlVideo> video, WindowPointer window,
                 const Font8x16& font)
      : video_(std::move(video)), window_(std::move(window)), font_(font) {
    SDL_StartTextInput();
  }

  void Present(const ScreenModel& screen) override { RedrawIfNeeded(screen); }
  Key NextKey(const ScreenModel& screen) override;
  void Beep() override { speaker_.Beep(); }

 private:
  void Handle(const SDL_Event& event);
  void ToggleFullscreen();
  void RedrawIfNeeded(const ScreenModel& screen);
  void DrawWhole(const ScreenModel& screen, bool cursorShown);
  void DrawCursorCell(const ScreenModel& screen, bool cursorShown);

  std::unique_ptr<SdlVideo> video_;
  WindowPointer window_;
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
  bool outputChanged_ = true;
};

Key WindowFrontEnd::NextKey(const ScreenModel& screen) {
  blink_.Restart(SDL_GetTicks64());
  for (;;) {
    if (!pendingKeys_.empty()) {
      const Key key = pendingKeys_.front();
      pendingKeys_.pop_front();
      return key;
    }
    if (const int signal = PendingStopSignal()) return Key::Stop(signal);
    speaker_.CloseWhenSilent();
    RedrawIfNeeded(screen);
    // The timeout wakes the loop for the next blink and for a stop signal,
    // which does not interrupt SDL's wait.
    SDL_Event event;
    const auto timeoutMs =
        static_cast<int>(blink_.MsUntilToggle(SDL_GetTicks64()));
    if (SDL_WaitEventTimeout(&event, timeoutMs)) {
      do {
        Handle(event);
      } while (SDL_PollEvent(&event));
    }
  }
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

void WindowFrontEnd::DrawWhole(const ScreenModel& screen, bool cursorShown) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;
  plain_ = ComposeFrame(screen, font_);
  shown_ = plain_;
  const auto mark = CursorMarkOf(screen);
  if (cursorShown && mark) Fill(shown_, mark->underline, mark->colour);
  if (!scaler_ ||
      !scaler_->Fits(shown_.width, shown_.height, surface->w, surface->h)) {
    scaler_.emplace(shown_.width, shown_.height, surface->w, surface->h);
    output_ = Frame{surface->w, surface->h,
                    std::vector<std::uint32_t>(
                        static_cast<std::size_t>(surface->w) * surface->h)};
  }
  scaler_->Draw(shown_, scaler_->area(), output_);
  CopyToSurface(output_, {0, 0, output_.width, output_.height}, surface);
  SDL_UpdateWindowSurface(window_.get());
  drawnRevision_ = screen.revision();
  drawnCursor_ = cursorShown;
  outputChanged_ = false;
}

void WindowFrontEnd::DrawCursorCell(const ScreenModel& screen,
                                    bool cursorShown) {
  drawnCursor_ = cursorShown;
  const auto mark = CursorMarkOf(screen);
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!mark || surface == nullptr) return;
  if (!scaler_->Fits(shown_.width, shown_.height, surface->w, surface->h)) {
    DrawWhole(screen, cursorShown);
    return;
  }
  CopyRect(plain_, shown_, mark->cell);
  if (cursorShown) Fill(shown_, mark->underline, mark->colour);
  const PixelRect region = scaler_->RegionOf(mark->cell);
  scaler_->Draw(shown_, region, output_);
  CopyToSurface(output_, region, surface);
  const SDL_Rect rect{region.x, region.y, region.width, region.height};
  SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
}

}  // namespace

bool DisplayNamed() { return !DesktopVideoDrivers().empty(); }

std::variant<std::unique_ptr<FrontEnd>, WindowError> OpenWindowFrontEnd(
    const WindowOptions& options, const Font8x16& font) {
  if (!DisplayNamed() && !Named("SDL_VIDEODRIVER")) {
    return WindowError{"neither DISPLAY nor WAYLAND_DISPLAY names a display"};
  }
  auto video = std::make_unique<SdlVideo>();
  if (!video->started()) return WindowError{SDL_GetError()};
  const int scale = WindowScale(options);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowPointer window(SDL_CreateWindow(
      kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
      kGraphicsWidth * scale, kGraphicsHeight * scale, flags));
  if (!window) return WindowError{SDL_GetError()};
  SetIcon(window.get());
  SDL_SetWindowMinimumSize(window.get(), kMinimumWindowWidth,
                           kMinimumWindowHeight);
  return std::make_unique<WindowFrontEnd>(std::move(video), std::move(window),
                                          font);
}

}  // namespace kelvanor
