#include "host/window/window_host.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/errors.h"
#include "host/command/pseudo_terminal_command.h"
#include "host/pixels/icon_picture.h"
#include "host/window/sdl_video.h"
#include "host/window/window_icon.h"

namespace gormelax {
namespace {

void LogToStderr(void*, int, SDL_LogPriority, const char* message) {
  std::fprintf(stderr, "SDL: %s\n", message);
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Whether the environment names a display at all.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

WindowHost::WindowHost(const Options& options) : options_(options) {
  if (options_.log_stderr) log_.emplace();
  sdl_ = LoadSdlVideo();
  try {
    OpenWindow();
  } catch (...) {
    CloseWindow();
    throw;
  }
}

WindowHost::~WindowHost() {
  CloseWindow();
}

void WindowHost::OpenWindow() {
  if (sdl_ == nullptr) throw WindowUnavailable("SDL 2 is not installed (libSDL2-2.0.so.0)");
  // The game has its own break key; SDL must not take Ctrl+C from the terminal.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own pixels, handed to the display as they are (X's shared memory), not
  // through an OpenGL texture SDL would make for them.
  sdl_->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A desktop's displays only: SDL would fall back to drawing off the screen, or take over a
  // text console. SDL_VIDEODRIVER in the environment still picks any (the tests' "dummy").
  sdl_->SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  sdl_->LogSetOutputFunction(LogToStderr, nullptr);
  if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (!DisplayNamed()) throw WindowUnavailable("no X11 or Wayland display (DISPLAY is not set)");
    throw WindowUnavailable(
        "no X11 or Wayland display to be reached (SDL: " + OneLine(sdl_->GetError()) + ")");
  }
  video_ = true;
  SDL_Rect desktop{0, 0, 1024, 768};
  if (sdl_->GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 1024, 768};
  const int scale = WindowScale(desktop.w, desktop.h, options_.square_pixels);
  window_ = sdl_->CreateWindow("GORMELAX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               pixels::kPictureWidth * scale,
                               PictureShapeHeight(options_.square_pixels) * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw WindowUnavailable(OneLine(sdl_->GetError()));
  const WindowSize smallest = MinimumWindowSize(options_.square_pixels);
  sdl_->SetWindowMinimumSize(window_, smallest.width, smallest.height);
  SetIcon();
  // The picture is scaled here, so the window's own pixels are all it takes (X's shared
  // memory): no OpenGL loaded, which costs tens of MiB where a processor draws it. A display
  // SDL has no surface for (30-bit colour) gets whichever renderer works there.
  surface_ = sdl_->GetWindowSurface(window_);
  if (surface_ != nullptr) {
    drawing_ = "surface";
    std::fprintf(stderr, "gormelax: the window draws into its own pixels (%s, %s)\n",
                 sdl_->GetCurrentVideoDriver(), sdl_->GetPixelFormatName(surface_->format->format));
  } else {
    TakeRenderer(OneLine(sdl_->GetError()));
  }
  sdl_->StartTextInput();
  Draw();
}

void WindowHost::TakeRenderer(const std::string& why) {
  renderer_ = sdl_->CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    throw WindowUnavailable(OneLine(sdl_->GetError()) + "; no surface either: " + why);
  }
  SDL_RendererInfo info{};
  sdl_->GetRendererInfo(renderer_, &info);
  drawing_ = info.name;
  std::fprintf(stderr, "gormelax: the window draws through SDL's %s renderer: %s\n", info.name,
               why.c_str());
}

void WindowHost::SetIcon() {
  std::vector<pixels::Pixel> icon =
      pixels::IconPicture(kWindowIcon.cells, kWindowIcon.rows, kWindowIcon.columns,
                          pixels::kIconSize, pixels::PixelOrder::kRgba);
  SDL_Surface* surface = sdl_->CreateRGBSurfaceWithFormatFrom(
      icon.data(), pixels::kIconSize, pixels::kIconSize, 32,
      pixels::kIconSize * static_cast<int>(sizeof(pixels::Pixel)), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;  // a window without its icon still plays
  sdl_->SetWindowIcon(window_, surface);
  sdl_->FreeSurface(surface);
}

void WindowHost::CloseWindow() {
  if (sdl_ == nullptr) return;
  if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_->DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_->DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  if (video_) sdl_->QuitSubSystem(SDL_INIT_VIDEO);
  video_ = false;
}

std::int64_t WindowHost::MonotonicUs() const {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1000000 + ts.tv_nsec / 1000;
}

std::int64_t WindowHost::ClockUs() const {
  return options_.virtual_time ? virtual_now_us_ : MonotonicUs();
}

std::int64_t WindowHost::NowUs() {
  return ClockUs();
}

TimeOfDay WindowHost::LocalTime() {
  if (options_.virtual_time) {
    const auto hundredths =
        static_cast<std::int64_t>(std::floor((12 * 3600.0 + virtual_now_us_ / 1e6) * 100.0 + 1e-6));
    return {static_cast<int>(hundredths / 360000 % 24), static_cast<int>(hundredths / 6000 % 60),
            static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 10000000)};
}

void WindowHost::Present(const Grid& grid, const CursorState& cursor) {
  grid_ = grid;
  cursor_ = cursor;
  presented_ = true;
  Draw();
  if (on_present) on_present(grid_, cursor_);
}

// Scales the cells that changed into the frame and shows what changed.
void WindowHost::Draw() {
  phase_ = pixels::BlinkPhaseAt(std::max(ClockUs(), phase_at_us_));
  const pixels::Area area = picture_.Draw(grid_, cursor_, phase_);
  if (!area.empty()) drew_since_poll_ = true;
  const bool redrawn = needs_layout_ && Layout();
  if (!scale_) return;  // nowhere to draw (a window of no size)
  const pixels::Area changed = redrawn ? pixels::Area{} : scale_->Covering(area);
  if (!changed.empty()) {
    scale_->Draw(picture_.pixels(), pixels::kPictureWidth,
                 frame_.data() + place_.y * frame_width_ + place_.x, frame_width_, changed);
    const pixels::Area at{changed.x + place_.x, changed.y + place_.y, changed.width,
                          changed.height};
    if (dirty_.empty()) {
      dirty_ = at;
    } else {
      const int right = std::max(dirty_.x + dirty_.width, at.x + at.width);
      const int bottom = std::max(dirty_.y + dirty_.height, at.y + at.height);
      dirty_.x = std::min(dirty_.x, at.x);
      dirty_.y = std::min(dirty_.y, at.y);
      dirty_ = {dirty_.x, dirty_.y, right - dirty_.x, bottom - dirty_.y};
    }
  }
  if (needs_show_ || !dirty_.empty()) Show();
}

// Measures the drawable area (pixels, which HiDPI makes more than the window's points) and,
// when it changed, places and scales the whole picture anew (and says so).
bool WindowHost::Layout() {
  needs_layout_ = false;
  needs_show_ = true;
  int width = 0, height = 0;
  if (surface_ != nullptr) {
    surface_ = sdl_->GetWindowSurface(window_);  // a new one after each resize
    if (surface_ == nullptr) return false;
    width = surface_->w, height = surface_->h;
  } else {
    sdl_->GetRendererOutputSize(renderer_, &width, &height);
  }
  if (width <= 0 || height <= 0) return false;
  if (scale_ && width == frame_width_ && height == frame_height_) return false;
  frame_width_ = width, frame_height_ = height;
  place_ = PlacePicture(width, height, options_.square_pixels, options_.integer_scale);
  scale_.emplace(pixels::kPictureWidth, pixels::kPictureHeight, place_.width, place_.height);
  frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                pixels::PixelOfRgb(0, pixels::PixelOrder::kBgra));
  picture_.Invalidate();
  picture_.Draw(grid_, cursor_, phase_);
  scale_->Draw(picture_.pixels(), pixels::kPictureWidth,
               frame_.data() + place_.y * frame_width_ + place_.x, frame_width_,
               {0, 0, place_.width, place_.height});
  dirty_ = {};
  if (renderer_ != nullptr) {
    if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
    texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
    if (texture_ == nullptr) throw WindowUnavailable(OneLine(sdl_->GetError()));
  }
  return true;
}

// Hands what changed of the frame to the window: all of it after a resize or an exposure.
void WindowHost::Show() {
  const SDL_Rect rect = needs_show_ ? SDL_Rect{0, 0, frame_width_, frame_height_}
                                    : SDL_Rect{dirty_.x, dirty_.y, dirty_.width, dirty_.height};
  needs_show_ = false;
  dirty_ = {};
  const pixels::Pixel* from = frame_.data() + rect.y * frame_width_ + rect.x;
  const int pitch = frame_width_ * static_cast<int>(sizeof(pixels::Pixel));
  if (surface_ != nullptr) {
    auto* to = static_cast<std::uint8_t*>(surface_->pixels) + rect.y * surface_->pitch +
               rect.x * surface_->format->BytesPerPixel;
    const Uint32 format = surface_->format->format;
    if (format == SDL_PIXELFORMAT_BGRA32 ||
        (SDL_BYTEORDER == SDL_LIL_ENDIAN && format == SDL_PIXELFORMAT_XRGB8888)) {
      // The frame's own layout (X's usual 24-bit visual): row by row as it is.
      for (int y = 0; y < rect.h; ++y) {
        std::memcpy(to + y * surface_->pitch, from + y * frame_width_,
                    static_cast<std::size_t>(rect.w) * sizeof(pixels::Pixel));
      }
    } else {
      sdl_->ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_BGRA32, from, pitch, format, to,
                          surface_->pitch);
    }
    sdl_->UpdateWindowSurfaceRects(window_, &rect, 1);
  } else if (texture_ != nullptr) {
    sdl_->UpdateTexture(texture_, &rect, from, pitch);
    sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->RenderPresent(renderer_);
  }
}

WindowHost::Shot WindowHost::ReadBack() {
  Shot shot;
  shot.width = frame_width_, shot.height = frame_height_;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  if (surface_ != nullptr) {
    sdl_->ConvertPixels(shot.width, shot.height, surface_->format->format, surface_->pixels,
                        surface_->pitch, SDL_PIXELFORMAT_RGB888, shot.rgb.data(), shot.width * 4);
  } else if (texture_ != nullptr) {
    // A renderer's back buffer is undefined after a presentation: drawn again to be read.
    sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot.rgb.data(),
                           shot.width * 4);
    sdl_->RenderPresent(renderer_);
  }
  for (std::uint32_t& p : shot.rgb) p &= 0xFFFFFF;
  return shot;
}

// Waits up to timeout_us (negative: with no timeout) for an event, and no longer than the
// picture's next blink; then handles every event there is.
void WindowHost::Pump(std::int64_t timeout_us) {
  ++waits_.pumps;
  if (options_.virtual_time) timeout_us = 0;
  const std::int64_t now = ClockUs();
  constexpr std::int64_t kNever = INT64_MAX;
  std::int64_t wait_us = timeout_us < 0 ? kNever : timeout_us;
  std::optional<std::int64_t> change;
  if (presented_) {
    const std::int64_t shown = std::max(now, phase_at_us_);
    change = picture_.NextChangeUs(shown);
    if (change) wait_us = std::min(wait_us, *change - now);
  }
  // A silent speaker lets go of the sound card on time, so no audio thread runs at a menu.
  if (const auto close = speaker_.idle_close_at_us()) {
    wait_us = std::min(wait_us, *close - Speaker::NowUs());
  }
  SDL_Event event;
  const std::int64_t longest_us = std::int64_t{INT32_MAX} * 1000 - 999;
  const int wait_ms =
      wait_us > 0 ? static_cast<int>((std::min(wait_us, longest_us) + 999) / 1000) : 0;
  if (wait_us == kNever) {
    ++waits_.endless;
    if (sdl_->WaitEventTimeout(&event, -1) == 1) Handle(event);
  } else if (wait_ms > 0) {
    ++waits_.count;
    waits_.last_ms = wait_ms;
    waits_.longest_ms = std::max(waits_.longest_ms, wait_ms);
    if (sdl_->WaitEventTimeout(&event, wait_ms) == 1) {
      Handle(event);
    } else if (change && wait_us == *change - now) {
      // SDL counts whole milliseconds and may end the wait a little before the blink's
      // change; it is shown all the same, not waited for again.
      phase_at_us_ = *change;
    }
  }
  while (sdl_->PollEvent(&event) == 1) Handle(event);
  speaker_.CloseIfIdle(Speaker::NowUs());
  if (presented_) Draw();
}

void WindowHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      needs_layout_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's pixels are lost: a new one, drawn whole.
      frame_width_ = 0;
      needs_layout_ = true;
      break;
    default: {
      const SdlKeys::Taken taken = key_reader_.Take(event, keys_);
      if (taken.toggle_fullscreen) {
        fullscreen_ = !fullscreen_;
        sdl_->SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        needs_show_ = true;
      }
      if (taken.break_key && running_command_) {
        command_break_ = true;
      } else if (taken.break_key) {
        break_pending_ = true;
        ++breaks_;
      }
    }
  }
}

// Closing the window ends the program as the game's own end does.
void WindowHost::CheckClosed() {
  if (closed_) throw ProgramEnd(0);
}

void WindowHost::Deliver(KeyBuffer& keys) {
  for (std::string& key : keys_) keys.Push(std::move(key));
  keys_.clear();
}

void WindowHost::PollKeys(KeyBuffer& keys) {
  if (options_.virtual_time) {
    PollVirtual(keys);
    return;
  }
  // The game's key loops poll without pause; once polls keep finding nothing, each one waits
  // for an event, which still answers a key the moment it comes.
  still_polls_ = drew_since_poll_ ? 0 : still_polls_ + 1;
  drew_since_poll_ = false;
  const bool idle = idle_polls_ >= kIdlePollsBeforeWait && keys_.empty();
  const bool still = idle && still_polls_ >= kStillPollsBeforeLongWait;
  Pump(still ? kStillWaitUs : idle ? kIdleWaitUs : 0);
  CheckClosed();
  if (keys_.empty() && !break_pending_) {
    ++idle_polls_;
    return;
  }
  idle_polls_ = 0;
  still_polls_ = 0;
  Deliver(keys);
}

// The game only waits for a key: sleep on the window's events with no timeout but the
// picture's own (the blink, the cursor, letting go of the sound card).
void WindowHost::WaitForKeys(KeyBuffer& keys) {
  if (options_.virtual_time) {
    PollVirtual(keys);
    return;
  }
  drew_since_poll_ = false;
  while (keys_.empty() && !break_pending_) {
    Pump(-1);
    CheckClosed();
  }
  idle_polls_ = 0;
  still_polls_ = 0;
  Deliver(keys);
}

// The headless host's way with idle polls, so that the same keys give the same run.
void WindowHost::PollVirtual(KeyBuffer& keys) {
  Pump(0);
  CheckClosed();
  Deliver(keys);
  if (!keys.empty() || break_pending_) {
    idle_polls_ = 0;
    return;
  }
  if (++idle_polls_ >= kIdlePollsBeforeWait) {
    virtual_now_us_ += kIdleWaitUs;
    Pump(0);
    CheckClosed();
    Deliver(keys);
  }
}

// Cut short only by a break that comes during the sleep; one already waiting is the
// caller's to take.
void WindowHost::SleepUntilUs(std::int64_t deadline_us) {
  Sleep(deadline_us, false);
}

void WindowHost::SleepUntilKeyOrUs(std::int64_t deadline_us) {
  Sleep(deadline_us, true);
}

// Cut short by a break that comes during the sleep and, when asked, by any key.
void WindowHost::Sleep(std::int64_t deadline_us, bool wake_on_key) {
  idle_polls_ = 0;
  const int breaks_before = breaks_;
  if (options_.virtual_time) {
    Pump(0);
    CheckClosed();
    const bool woken = breaks_ != breaks_before || (wake_on_key && !keys_.empty());
    if (!woken) virtual_now_us_ = std::max(virtual_now_us_, deadline_us);
    if (presented_) Draw();
    return;
  }
  for (std::int64_t now = NowUs(); breaks_ == breaks_before && now < deadline_us; now = NowUs()) {
    if (wake_on_key && !keys_.empty()) return;
    Pump(deadline_us - now);
    CheckClosed();
  }
}

bool WindowHost::TakeBreak() {
  const bool pressed = break_pending_;
  break_pending_ = false;
  return pressed;
}

void WindowHost::QueueNote(const Note& note) {
  if (options_.mute || options_.virtual_time) return;
  speaker_.Play(note);
}

// The command runs in a terminal of its own whose output lands in the grid, as in the
// terminal host. It takes its keys from the game's buffer one at a time, as the window's
// events bring them there; what it leaves is the game's.
CommandStatus WindowHost::RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                                     KeyBuffer& typed_ahead) {
  CommandIo io;
  io.present = [this](const Grid& g, const CursorState& c) { Present(g, c); };
  io.helpers = directories_.helpers;
  io.data = directories_.data;
  // Keys not yet in the buffer join it first, so its bound holds for both.
  const auto to_buffer = [this, &typed_ahead] {
    for (; !keys_.empty() && !typed_ahead.full(); keys_.pop_front()) {
      typed_ahead.Push(std::move(keys_.front()));
    }
  };
  to_buffer();
  io.keys = &typed_ahead;
  io.take_keys = [this, to_buffer](bool, bool) {
    CommandIo::Taken taken;
    to_buffer();
    Pump(0);
    to_buffer();
    taken.break_key = command_break_;
    command_break_ = false;
    // Closing the window ends the command as a Ctrl+C would, and the program after it. Said
    // again until it ends: a command only just starting may not be there to hear it.
    if (closed_ && MonotonicUs() >= next_end_request_us_) {
      taken.break_key = true;
      next_end_request_us_ = MonotonicUs() + kEndRequestEveryUs;
    }
    return taken;
  };
  // SDL's events come by no descriptor the runner could wait on: it looks for them as often
  // as it shows a command's output.
  io.wait_us = [] { return std::int64_t{kPresentEveryMs} * 1000; };
  // A sound card without a mixer serves one program at a time.
  speaker_.Close();
  running_command_ = true;
  command_break_ = false;
  next_end_request_us_ = 0;
  const CommandStatus status = RunInPseudoTerminal(command, grid, cursor, io);
  running_command_ = false;
  to_buffer();
  idle_polls_ = 0;
  return status;
}

}  // namespace gormelax
