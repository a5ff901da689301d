// Key to screen in the window beside the terminal, measured the same way: the same round (level
// 0, no droppings), the same keys at the same uneven moments, each timed from the moment the
// key exists for the host (written to the pseudo-terminal; made by the X server's XTest, as a
// keyboard makes it) to the moment the moved cannon can be read back from what the host has
// shown (the terminal's bytes through libvterm; the X server's pixels of the window).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "host/terminal/emulated_terminal.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
#include "host/window/xvfb_server.h"

namespace gormelax {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSamples = 150;

// A round at level 0 without droppings and with lives that do not run out, on the host.
[[noreturn]] void PlayRound(Host& host) {
  Console console(host);
  Game game(console);
  game.state.Colours = kColourScheme;
  game.state.Lives = 1e6f;
  game.state.LevelDroppingsInitiated = 1000;
  game.state.LevelBlockadeInitiated = 1000;
  try {
    game.Run(Screen::kRound);
  } catch (...) {
  }
  _exit(0);
}

// What one host shows and how a key reaches it.
struct Side {
  std::function<int()> cannon;  // the cannon's column as shown now, 0 when not found
  std::function<void(char)> type;
  // Waits up to the deadline for what is shown to change, reading it meanwhile.
  std::function<void(Clock::time_point)> wait;
};

struct Figures {
  double min_ms = 0, median_ms = 0, p95_ms = 0;
  int samples = 0, lost = 0;
};

Figures Measure(Side& side) {
  Figures f;
  for (auto until = Clock::now() + std::chrono::seconds(10);
       side.cannon() == 0 && Clock::now() < until;) {
    side.wait(Clock::now() + std::chrono::milliseconds(5));
  }
  std::mt19937 random(45);
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) {
    // Keys at uneven moments, so that they land anywhere in a beat.
    const auto pause_until = Clock::now() + std::chrono::milliseconds(40 + random() % 60);
    while (Clock::now() < pause_until) side.wait(pause_until);
    const int from = side.cannon();
    side.type(from > 40 ? '4' : '6');
    const auto typed = Clock::now();
    int now = from;
    while (Clock::now() < typed + std::chrono::milliseconds(500) && (now == from || now == 0)) {
      side.wait(typed + std::chrono::milliseconds(500));
      now = side.cannon();
    }
    if (now == from || now == 0) {
      ++f.lost;
      continue;
    }
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - typed).count());
  }
  std::sort(samples.begin(), samples.end());
  f.samples = static_cast<int>(samples.size());
  if (samples.empty()) return f;
  const auto at = [&](double q) {
    return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
  };
  f.min_ms = samples.front(), f.median_ms = at(0.5), f.p95_ms = at(0.95);
  return f;
}

Figures Terminal() {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    setenv("XDG_STATE_HOME", "/tmp", 1);
    TerminalHost host;
    PlayRound(host);
  }
  EmulatedTerminal screen(25, 80);
  Side side;
  side.cannon = [&] {
    for (int column = 1; column <= 80; ++column) {
      if (screen.At(20, column).glyph == U'╓') return column;
    }
    return 0;
  };
  side.type = [&](char key) { (void)!write(master, &key, 1); };
  side.wait = [&](Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) screen.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  };
  const Figures f = Measure(side);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return f;
}

// The X server's fake keyboard, XTest, loaded for the benchmark alone.
using FakeKey = int (*)(Display*, unsigned, Bool, unsigned long);

::Window FindWindow(Display* display, ::Window under, const char* name) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) && title != nullptr) {
      if (std::strcmp(title, name) == 0) found = children[i];
      XFree(title);
    }
    if (found == 0) found = FindWindow(display, children[i], name);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Each size: the window's width and height, and the figures there.
struct WindowFigures {
  int width, height;
  Figures figures;
};

std::vector<WindowFigures> Window(const std::string& display_name) {
  void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
  const auto fake_key =
      xtest != nullptr ? reinterpret_cast<FakeKey>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
  if (fake_key == nullptr) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display_name.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    WindowHost host(WindowHost::Options{.mute = true, .log_stderr = false});
    PlayRound(host);
  }
  Display* display = XOpenDisplay(display_name.c_str());
  // A read-back refused (the window not yet where it was put) is a reading of nothing.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  ::Window window = 0;
  for (int i = 0; i < 1000 && window == 0; ++i) {
    window = FindWindow(display, DefaultRootWindow(display), "GORMELAX");
    if (window == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<WindowFigures> figures;
  // As it opens on this desktop, and at twice the size, as it opens on a larger one.
  for (const auto& [width, height] : {std::pair{720, 540}, {1440, 1080}}) {
    if (window == 0) break;
    // All of it on the screen, where the X server can read it back.
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XMapRaised(display, window);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    // Text row 20 of 25, in the window's rows.
    const int top = attributes.height * 19 / 25 + 2, rows = attributes.height / 25 - 4;
    Side side;
    side.cannon = [&]() -> int {
      XImage* image = XGetImage(display, window, 0, top, static_cast<unsigned>(attributes.width),
                                static_cast<unsigned>(rows), AllPlanes, ZPixmap);
      if (image == nullptr) return 0;
      // The first lit pixel inside the field's two borders of two cells each.
      const int border = attributes.width * 2 / 80;
      int left = 0;
      for (int x = border; x < attributes.width - border && left == 0; ++x) {
        for (int y = 0; y < rows && left == 0; ++y) {
          if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0) left = x + 1;
        }
      }
      XDestroyImage(image);
      return left == 0 ? 0 : (left - 1) * 80 / attributes.width + 1;
    };
    side.type = [&](char key) {
      const unsigned code = XKeysymToKeycode(display, key == '4' ? XK_4 : XK_6);
      fake_key(display, code, True, 0);
      fake_key(display, code, False, 0);
      XFlush(display);
    };
    // The X server's pixels are read as often as a frame could change them.
    side.wait = [&](Clock::time_point until) {
      const auto next = Clock::now() + std::chrono::microseconds(250);
      std::this_thread::sleep_until(std::min(until, next));
    };
    figures.push_back({attributes.width, attributes.height, Measure(side)});
  }
  XCloseDisplay(display);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return figures;
}

void Print(const char* name, const Figures& f) {
  std::printf("  %-44s min %.2f / median %.2f / p95 %.2f ms (%d keys%s)\n", name, f.min_ms,
              f.median_ms, f.p95_ms, f.samples,
              f.lost ? (", " + std::to_string(f.lost) + " lost").c_str() : "");
}

}  // namespace
}  // namespace gormelax

int main() {
  std::printf(
      "key to screen, window beside terminal: from the key made to the moved cannon read back "
      "from what the host shows, %d keys each (goal: window median within 2 ms of the "
      "terminal's)\n",
      gormelax::kSamples);
  gormelax::testing::XvfbServer x;
  if (!x.ok()) {
    std::printf("  (Xvfb is not installed: no window to measure)\n");
    return 0;
  }
  std::fflush(stdout);  // not again from the children
  const gormelax::Figures terminal = gormelax::Terminal();
  const std::vector<gormelax::WindowFigures> windows = gormelax::Window(x.display());
  gormelax::Print("terminal (pseudo-terminal, libvterm):", terminal);
  if (windows.empty()) {
    std::printf("  (no XTest library or no window: the window is not measured)\n");
    return 0;
  }
  for (const gormelax::WindowFigures& w : windows) {
    const std::string name = "window " + std::to_string(w.width) + "x" + std::to_string(w.height) +
                             " (Xvfb, XTest keys, X's pixels):";
    gormelax::Print(name.c_str(), w.figures);
    std::printf("    median minus the terminal's: %.2f ms\n",
                w.figures.median_ms - terminal.median_ms);
  }
  return 0;
}
