// The game in a window of its own: the PC's text screen as 9 x 16 cells in the PC's colours,
// scaled crisply, with the speaker and the title's command as in the terminal. SDL's video is
// loaded only when this host is made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/audio/speaker.h"
#include "host/command/game_directories.h"
#include "host/command/stderr_log.h"
#include "host/pixels/screen_picture.h"
#include "host/pixels/sharp_scale.h"
#include "host/window/picture_placement.h"
#include "host/window/sdl_keys.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace gormelax {

struct SdlVideo;

// No window can be opened: no display (X11 or Wayland), or no SDL. The message is one line.
class WindowUnavailable : public std::runtime_error {
 public:
  explicit WindowUnavailable(const std::string& why)
      : std::runtime_error("cannot open a window: " + why) {}
};

class WindowHost : public Host {
 public:
  // Once the picture has stood still for this many idle polls, a poll waits longer for an
  // event; one still wakes it at once. As in the terminal host.
  static constexpr int kStillPollsBeforeLongWait = 25;
  static constexpr std::int64_t kStillWaitUs = 50000;

  struct Options {
    bool square_pixels = false;  // 720 x 400 as it is, not stretched to 4:3
    bool integer_scale = false;  // whole factors only
    bool mute = false;           // the speaker stays silent
    bool log_stderr = true;      // stderr to the log file while the window is open
    // For tests: time passes only when the program waits, as on the headless host, and the
    // time of day is noon at time 0.
    bool virtual_time = false;
  };

  // Opens the window, or throws WindowUnavailable.
  explicit WindowHost(const Options& options);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  std::int64_t NowUs() override;
  void SleepUntilUs(std::int64_t deadline_us) override;
  void SleepUntilKeyOrUs(std::int64_t deadline_us) override;
  TimeOfDay LocalTime() override;
  void PollKeys(KeyBuffer& keys) override;
  void WaitForKeys(KeyBuffer& keys) override;
  bool TakeBreak() override;
  void Present(const Grid& grid, const CursorState& cursor) override;
  void QueueNote(const Note& note) override;
  void SilenceSpeaker() override { speaker_.Silence(); }
  CommandStatus RunCommand(const std::string& command, Grid& grid, CursorState& cursor,
                           KeyBuffer& typed_ahead) override;

  // For tests and the screenshot: the window as it was last shown, its size and its pixels as
  // 0xRRGGBB, row after row.
  struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
  };
  Shot ReadBack();
  const SdlVideo& sdl() const { return *sdl_; }
  // Called on every presentation, for tests that type keys when the screen shows something.
  std::function<void(const Grid&, const CursorState&)> on_present;
  bool fullscreen() const { return fullscreen_; }
  // For tests: the waits for an event asked of SDL so far, and whether the sound card is held.
  struct Waits {
    int pumps = 0;    // looks at the events, waiting or not
    int count = 0;    // waits with a timeout
    int endless = 0;  // waits with none, until an event
    int last_ms = 0;
    int longest_ms = 0;
  };
  const Waits& waits() const { return waits_; }
  bool holds_sound_card() const { return speaker_.active(); }
  SDL_Window* window() const { return window_; }
  // How the window is drawn: "surface" (the window's own pixels, no OpenGL) or the name of
  // the SDL renderer taken where the window has no surface SDL can draw into.
  const std::string& drawing() const { return drawing_; }

 private:
  std::int64_t MonotonicUs() const;
  std::int64_t ClockUs() const;
  void OpenWindow();
  void CloseWindow();
  void PollVirtual(KeyBuffer& keys);
  void Deliver(KeyBuffer& keys);
  void Pump(std::int64_t timeout_us);
  void Sleep(std::int64_t deadline_us, bool wake_on_key);
  void Handle(const SDL_Event& event);
  void TakeRenderer(const std::string& why);
  void Draw();
  bool Layout();
  void SetIcon();
  void Show();
  void CheckClosed();

  Options options_;
  std::optional<StderrLog> log_;
  const SdlVideo* sdl_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the window's size, with a renderer
  SDL_Surface* surface_ = nullptr;  // the window's own, without
  std::string drawing_;
  Speaker speaker_;
  GameDirectories directories_ = FindGameDirectories(RunningExecutable());
  pixels::ScreenPicture picture_{pixels::PixelOrder::kBgra};
  SdlKeys key_reader_;
  KeyBuffer keys_;
  // While a command runs the break is its Ctrl+C, not the game's.
  bool running_command_ = false;
  bool command_break_ = false;
  static constexpr std::int64_t kEndRequestEveryUs = 100000;
  std::int64_t next_end_request_us_ = 0;
  bool presented_ = false;
  // The window's pixels: the scaled picture on black, as large as the drawable area.
  std::vector<pixels::Pixel> frame_;
  int frame_width_ = 0, frame_height_ = 0;
  Placement place_;
  std::optional<pixels::SharpScale> scale_;
  pixels::Area dirty_;        // of the frame, not yet shown
  bool needs_layout_ = true;  // the drawable area may have changed
  bool needs_show_ = true;    // all of the frame to be shown again
  bool drew_since_poll_ = false;
  bool fullscreen_ = false;
  bool closed_ = false;
  bool break_pending_ = false;
  int breaks_ = 0;
  Waits waits_;
  int idle_polls_ = 0;
  int still_polls_ = 0;
  std::int64_t virtual_now_us_ = 0;
  pixels::BlinkPhase phase_;
  std::int64_t phase_at_us_ = 0;  // the picture shows the blink as at this time, or later
  Grid grid_{};
  CursorState cursor_{};
};

}  // namespace gormelax
