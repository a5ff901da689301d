// The window's costs: CPU per presentation of one changed cell and of a whole new screen at
// three window sizes, beside the window as it was drawn before (a whole-window stretch at
// every presentation) and the terminal renderer's for the same changes; then the real program in a
// window on Xvfb: its CPU while it waits at the game menu, during play, and its peak memory.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/pixels/screen_picture.h"
#include "host/terminal/renderer.h"
#include "host/window/picture_placement.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"
#include "host/window/xvfb_server.h"

namespace gormelax {
namespace {

using namespace std::chrono_literals;

std::int64_t CpuNs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return std::int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

// Two grids that differ in one cell, and two that differ in every cell.
struct Frames {
  Grid a{}, b{};
};
Frames OneCell() {
  Frames f;
  for (auto& row : f.a) {
    for (Cell& cell : row) cell = {'.', 0x17};
  }
  f.b = f.a;
  f.b[11][39] = {'X', 0x1E};
  return f;
}
Frames FullScreen() {
  Frames f;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      f.a[r][c] = {static_cast<std::uint8_t>('A' + (r + c) % 26),
                   static_cast<std::uint8_t>(1 + (r + c) % 15)};
      f.b[r][c] = {static_cast<std::uint8_t>(0xB0 + (r * c) % 48),
                   static_cast<std::uint8_t>(0x10 + c % 15)};
    }
  }
  return f;
}

// CPU microseconds per presentation, the two frames in turn.
double PerPresentUs(const Frames& frames, const std::function<void(const Grid&)>& present) {
  constexpr int kPresents = 400;
  present(frames.a);
  const std::int64_t before = CpuNs();
  for (int i = 0; i < kPresents; ++i) present(i % 2 ? frames.a : frames.b);
  return static_cast<double>(CpuNs() - before) / kPresents / 1000.0;
}

// The window as it was drawn before its sharp scaling: SDL's software renderer stretching the
// 720 x 400 texture over the window, nearest-neighbour, at every presentation.
class OldWindow {
 public:
  OldWindow(int width, int height) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("GORMELAX (before)", 0, 0, width, height, SDL_WINDOW_RESIZABLE);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING,
                                 pixels::kPictureWidth, pixels::kPictureHeight);
  }
  ~OldWindow() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void Present(const Grid& grid) {
    const pixels::Area area = picture_.Draw(grid, {}, {});
    if (area.empty()) return;
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_UpdateTexture(texture_, &rect, picture_.pixels() + area.y * pixels::kPictureWidth + area.x,
                      pixels::ScreenPicture::kPitchBytes);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Placement place = PlacePicture(width, height, false, /*whole_factors=*/true);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  pixels::ScreenPicture picture_{pixels::PixelOrder::kBgra};
};

void FrameCosts(const std::string& display) {
  if (display.empty()) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  } else {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
  }
  for (const auto& [width, height] : {std::pair{720, 540}, {1440, 1080}, {640, 360}}) {
    double one = 0, full = 0, old_one = 0, old_full = 0;
    std::string drawing;
    {
      WindowHost host(WindowHost::Options{.mute = true, .log_stderr = false});
      SDL_SetWindowSize(host.window(), width, height);
      KeyBuffer keys;
      host.PollKeys(keys);  // the window takes its new size
      drawing = host.drawing();
      const auto present = [&](const Grid& g) { host.Present(g, {}); };
      one = PerPresentUs(OneCell(), present);
      full = PerPresentUs(FullScreen(), present);
    }
    {
      OldWindow old(width, height);
      const auto present = [&](const Grid& g) { old.Present(g); };
      old_one = PerPresentUs(OneCell(), present);
      old_full = PerPresentUs(FullScreen(), present);
    }
    std::printf(
        "  window %4dx%-4d (%s video, drawn by %s): one cell %.0f us (before %.0f us, %.2fx), "
        "full screen %.0f us (before %.0f us, %.2fx)\n",
        width, height, display.empty() ? "dummy" : "Xvfb", drawing.c_str(), one, old_one,
        one / old_one, full, old_full, full / old_full);
  }
}

double Percent(std::int64_t cpu_ns, std::chrono::nanoseconds wall) {
  return 100.0 * static_cast<double>(cpu_ns) / static_cast<double>(wall.count());
}

// Wake-ups a second, and CPU, of a window whose game only waits for a key: polled as the
// console did before it told the host so, beside waiting for keys as it does now; a still
// menu and one with SHIELD OFF blinking.
void IdleWakeUps(const std::string& display) {
  if (display.empty()) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  } else {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
  }
  constexpr auto kStretch = 2s;
  for (const bool blinking : {false, true}) {
    WindowHost host(WindowHost::Options{.mute = true, .log_stderr = false});
    Grid grid{};
    grid[0][0] = {'M', 0x1F};
    if (blinking) grid[12][30] = {'S', 0x8C};
    host.Present(grid, {});
    const auto wakes = [&] { return host.waits().count + host.waits().endless; };
    KeyBuffer keys;
    int before = wakes();
    std::int64_t cpu = CpuNs();
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kStretch) host.PollKeys(keys);
    auto wall = std::chrono::steady_clock::now() - start;
    const double polled = (wakes() - before) / std::chrono::duration<double>(wall).count();
    const double polled_cpu = Percent(CpuNs() - cpu, wall);
    before = wakes();
    cpu = CpuNs();
    start = std::chrono::steady_clock::now();
    std::thread key([&] {
      std::this_thread::sleep_for(kStretch);
      testing::Press(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "2");
    });
    while (keys.empty()) host.WaitForKeys(keys);
    key.join();
    wall = std::chrono::steady_clock::now() - start;
    const double waited = (wakes() - before) / std::chrono::duration<double>(wall).count();
    const double waited_cpu = Percent(CpuNs() - cpu, wall);
    std::printf(
        "  idle menu%s (%s video): %.1f wake-ups a second polled, %.1f waiting for keys; CPU "
        "%.3f %% polled, %.3f %% waiting (%.2fx)\n",
        blinking ? " with SHIELD OFF blinking" : "", display.empty() ? "dummy" : "Xvfb", polled,
        waited, polled_cpu, waited_cpu, polled_cpu > 0 ? waited_cpu / polled_cpu : 0.0);
  }
}

// The terminal host's renderer for the same changes, the bytes thrown away.
void TerminalCosts() {
  TerminalTraits traits;
  traits.colours = ColourMode::kTrueColour;
  Renderer renderer(traits);
  renderer.SetTerminalSize(25, 80);
  std::string out;
  renderer.Clear(out);
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const auto render = [&](const Grid& g) {
    out.clear();
    renderer.Render(g, {}, true, out);
    (void)!write(null_fd, out.data(), out.size());
  };
  const double one = PerPresentUs(OneCell(), render);
  const double full = PerPresentUs(FullScreen(), render);
  close(null_fd);
  std::printf(
      "  terminal renderer (24-bit, into /dev/null): one cell %.1f us, full screen %.0f us\n", one,
      full);
}

// CPU time of all a process's threads so far (a renderer may draw on threads of its own).
std::int64_t ProcessCpuNs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  std::int64_t ticks = 0;
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::stoll(field);
  }
  return ticks * (1000000000 / sysconf(_SC_CLK_TCK));
}

// The real program in a window on the display, driven with xdotool.
class WindowedGame {
 public:
  explicit WindowedGame(const std::string& display) : display_(display) {
    pid_ = fork();
    if (pid_ == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("XDG_STATE_HOME", "/tmp", 1);
      execl(GORMELAX_BINARY_DIR "/gormelax", "gormelax", "--window", static_cast<char*>(nullptr));
      _exit(127);
    }
    window_ = Xdotool("search --sync --name '^GORMELAX$'");
    window_ = window_.substr(0, window_.find('\n'));
  }
  ~WindowedGame() {
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return !window_.empty(); }
  void Key(const std::string& key) { Xdotool("key --window " + window_ + " " + key); }
  std::int64_t CpuNs() const { return ProcessCpuNs(pid_); }
  // How often the game's main thread has gone to sleep and been woken so far.
  long Wakeups() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                         "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    }
    return -1;
  }
  long PeakResidentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }
  bool Finish() {
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return pid_ = -1, true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string Xdotool(const std::string& args) {
    const std::string command =
        "DISPLAY=" + display_ + " timeout 30 xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
      pclose(p);
    }
    return out;
  }
  std::string display_;
  pid_t pid_ = -1;
  std::string window_;
};

void TheProgram(const testing::XvfbServer& x) {
  const std::string& display = x.display();
  WindowedGame game(display);
  if (!game.ok()) {
    std::printf("  the window did not open\n");
    return;
  }
  // The title lasts under a second; its music player takes the space.
  game.Key("c");
  std::this_thread::sleep_for(2s);
  game.Key("space");
  std::this_thread::sleep_for(2s);
  std::int64_t before = game.CpuNs();
  const long wakeups_before = game.Wakeups();
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(5s);
  const auto menu_wall = std::chrono::steady_clock::now() - start;
  std::printf(
      "  waiting at the game menu for 5 s: %.3f %% of one core (goal below 1 %%), the game's "
      "thread woken %.1f times a second\n",
      Percent(game.CpuNs() - before, menu_wall),
      (game.Wakeups() - wakeups_before) / std::chrono::duration<double>(menu_wall).count());
  game.Key("1");
  std::this_thread::sleep_for(500ms);
  const char* keys[] = {"KP_6", "KP_6", "KP_6", "space", "KP_4", "KP_4", "space", "KP_8", "KP_8"};
  before = game.CpuNs();
  const std::int64_t server_before = ProcessCpuNs(x.pid());
  start = std::chrono::steady_clock::now();
  for (int i = 0; std::chrono::steady_clock::now() - start < 10s; ++i) {
    game.Key(keys[i % 9]);
    std::this_thread::sleep_for(400ms);
  }
  const auto wall = std::chrono::steady_clock::now() - start;
  const double percent = Percent(game.CpuNs() - before, wall);
  const double server = Percent(ProcessCpuNs(x.pid()) - server_before, wall);
  const long peak_kib = game.PeakResidentKib();
  game.Key("q");
  std::this_thread::sleep_for(300ms);
  game.Key("1");
  if (!game.Finish()) std::fprintf(stderr, "the game did not end\n");
  std::printf(
      "  10 s of play: %.3f %% of one core, the X server %.3f %% (xdotool's keys included), peak "
      "resident memory %.1f MiB\n",
      percent, server, peak_kib / 1024.0);
}

}  // namespace
}  // namespace gormelax

int main() {
  std::printf("window: the cost of a presentation, and the real program on Xvfb\n");
  gormelax::testing::XvfbServer x;
  if (!x.ok()) std::printf("  (Xvfb is not installed: frame costs on SDL's dummy video only)\n");
  gormelax::TerminalCosts();
  gormelax::FrameCosts("");
  if (x.ok()) gormelax::FrameCosts(x.display());
  gormelax::IdleWakeUps(x.ok() ? x.display() : "");
  if (x.ok() && gormelax::testing::HaveXdotool()) {
    gormelax::TheProgram(x);
  }
  return 0;
}
