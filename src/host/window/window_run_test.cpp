// A whole game in the window, its keys pushed as SDL events when the screen shows what a
// player waits for, beside the same game on the headless host with the same keys: the two
// end on the same picture.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "console/console.h"
#include "frontend/game.h"
#include "frontend/program.h"
#include "host/headless/headless_host.h"
#include "host/window/window_host.h"
#include "host/window/window_test_support.h"

namespace gormelax {
namespace {

struct Step {
  const char* when;             // the screen shows this...
  int after;                    // ...and has been presented this many times more
  std::string key;              // the console's key
  std::function<void()> press;  // the same key as SDL gives it
};

using testing::Press;

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"Moniter Type:", 0, "c", [] { Press(SDL_SCANCODE_C, SDLK_c, KMOD_NONE, "c"); }},
      {"Press Any Key To Begin", 0, "x", [] { Press(SDL_SCANCODE_X, SDLK_x, KMOD_NONE, "x"); }},
      {"GAME MENU", 0, "2", [] { Press(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "2"); }},
      // The keypad, with Num Lock off and on.
      {"Lives:", 5, "6", [] { Press(SDL_SCANCODE_KP_6, SDLK_KP_6); }},
      {"Lives:", 5, "6", [] { Press(SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM, "6"); }},
      {"Lives:", 5, " ", [] { Press(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " "); }},
      {"Lives:", 5, "4", [] { Press(SDL_SCANCODE_KP_4, SDLK_KP_4); }},
      {"Lives:", 20, "8", [] { Press(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8"); }},
      {"Lives:", 10, "q", [] { Press(SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, "q"); }},
      {"You have decided to admit", 0, "1", [] { Press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, "1"); }},
  };
  return steps;
}

bool Shows(const Grid& grid, const char* text) {
  for (int row = 1; row <= kRows; ++row) {
    if (TextOf(grid, row, 1, kColumns).find(text) != std::string::npos) return true;
  }
  return false;
}

// Types each step's key once the screen has shown what it waits for.
class Script {
 public:
  explicit Script(std::function<void(const Step&)> type) : type_(std::move(type)) {}
  void OnPresent(const Grid& grid) {
    // A run that stops going anywhere ends the test instead of hanging it.
    if (++presents_ > 2'000'000) throw std::runtime_error("the script stalled");
    if (next_ >= Steps().size()) return;
    const Step& step = Steps()[next_];
    if (!Shows(grid, step.when) || waited_++ < step.after) return;
    waited_ = 0;
    ++next_;
    type_(step);
  }
  std::size_t done() const { return next_; }

 private:
  std::function<void(const Step&)> type_;
  std::size_t next_ = 0;
  int waited_ = 0;
  long presents_ = 0;
};

std::string Picture(const Grid& grid) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += TextOf(grid, row, 1, kColumns) + "\n";
  return out;
}

TEST(WindowRun, AGameInTheWindowEndsOnThePictureTheHeadlessHostGives) {
  HeadlessHost headless;
  Script headless_script([&](const Step& step) { headless.Type({step.key}); });
  headless.on_present = [&](const Grid& grid, const CursorState&) {
    headless_script.OnPresent(grid);
  };
  Console headless_console(headless);
  Game headless_game(headless_console);
  ASSERT_EQ(RunProgram(headless_game), 0);
  ASSERT_EQ(headless_script.done(), Steps().size());

  WindowHost window(testing::TestWindow());
  Script window_script([](const Step& step) { step.press(); });
  window.on_present = [&](const Grid& grid, const CursorState&) { window_script.OnPresent(grid); };
  Console window_console(window);
  Game window_game(window_console);
  EXPECT_EQ(RunProgram(window_game), 0);
  EXPECT_EQ(window_script.done(), Steps().size());
  ::unsetenv("SDL_AUDIODRIVER");

  EXPECT_EQ(Picture(window_console.grid()), Picture(headless.grid()));
  EXPECT_TRUE(window_console.grid() == headless.grid()) << "the colours differ";
  EXPECT_EQ(window.NowUs(), headless.NowUs());
}

// As from a PC's keyboard buffer, the title's music player takes its one key and the next
// is the menu's: x and 2 typed in one go while the music plays start a round.
TEST(WindowRun, TheKeyAfterTheOneThatEndsTheTitleIsTheMenus) {
  WindowHost window(testing::TestWindow());
  enum { kMonitor, kTitle, kMenu, kRound, kAdmit, kDone } at = kMonitor;
  int title_presents = 0, menu_presents = 0;
  bool round = false;
  window.on_present = [&](const Grid& grid, const CursorState&) {
    if (at == kMonitor && Shows(grid, "Moniter Type:")) {
      at = kTitle;
      Press(SDL_SCANCODE_C, SDLK_c, KMOD_NONE, "c");
    } else if (at == kTitle && Shows(grid, "Press Any Key To Begin") && ++title_presents > 25) {
      // Both before the window looks at its events again, while the player waits for its key.
      at = kMenu;
      Press(SDL_SCANCODE_X, SDLK_x, KMOD_NONE, "x");
      Press(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "2");
    } else if (at == kMenu && Shows(grid, "Lives:")) {
      round = true;
      at = kRound;
      Press(SDL_SCANCODE_Q, SDLK_q, KMOD_NONE, "q");
    } else if (at == kMenu && Shows(grid, "GAME MENU") && ++menu_presents > 200) {
      // The 2 was lost: the menu waits for a key still; leave by its last line.
      at = kDone;
      Press(SDL_SCANCODE_4, SDLK_4, KMOD_NONE, "4");
    } else if (at == kRound && Shows(grid, "You have decided to admit")) {
      at = kAdmit;
      Press(SDL_SCANCODE_1, SDLK_1, KMOD_NONE, "1");
    }
  };
  Console console(window);
  Game game(console);
  EXPECT_EQ(RunProgram(game), 0);
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(round) << "the 2 did not start a round:\n" << Picture(console.grid());
  EXPECT_EQ(at, kAdmit);
}

// After a break the status is 1 however the program ends, the window closed included.
TEST(WindowRun, ClosingTheWindowDuringTheBreakReportStillEndsWithStatus1) {
  WindowHost window(testing::TestWindow());
  bool broke = false, closed = false;
  window.on_present = [&](const Grid& grid, const CursorState&) {
    if (!broke && Shows(grid, "Moniter Type:")) {
      broke = true;
      Press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
    } else if (broke && !closed && Shows(grid, "*Break*")) {
      closed = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  Console console(window);
  Game game(console);
  EXPECT_EQ(RunProgram(game), 1);
  EXPECT_TRUE(closed);
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace gormelax
