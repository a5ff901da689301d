// The real program in a real terminal (tmux), driven like a player: whatever way it ends,
// the terminal's settings afterwards are the ones it had before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gormelax {
namespace {

using namespace std::chrono_literals;

// How the game in this tree is driven. Adjust these when its screens change.
struct Step {
  std::string key;         // tmux send-keys -l text
  std::string then_shows;  // waited for before the next step; "" for none
};
struct Drive {
  // Text on screen once the game waits for keys after starting.
  std::string waiting_text;
  // From there to the game's own end, and text of the picture it ends on.
  std::vector<Step> ordinary_end;
  std::string ending_text;
  // Any key for "Hit any key to return to system".
  std::string any_key;
};
// The monitor-type prompt, the title (whose music player waits for a key), the game menu and
// its "4".
const Drive kDrive = {"Moniter Type: ",
                      {{"c", "Press Any Key To Begin"}, {" ", "GAME MENU"}, {"4", ""}},
                      "GAME MENU",
                      "x"};

std::string Slurp(const std::string& path) {
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int s = pclose(p);
    if (status) *status = s;
  }
  return out;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  for (auto end = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// One tmux server of its own running the game in a shell that records the terminal's
// settings (stty -g) before and after, and the exit status.
class GameInTmux {
 public:
  enum Mode { kScript, kInteractiveShell };
  explicit GameInTmux(int columns = 80, int rows = 25, Mode mode = kScript) {
    char dir[] = "/tmp/gormelax-e2e-XXXXXX";
    dir_ = mkdtemp(dir);
    socket_ = "gormelax-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count_);
    const std::string game = "XDG_STATE_HOME=" + dir_ + "/state " GORMELAX_BINARY_DIR "/gormelax";
    const std::string size = " -x " + std::to_string(columns) + " -y " + std::to_string(rows);
    if (mode == kScript) {
      const std::string script = "stty -g > " + dir_ + "/before; " + game + "; echo \\$? > " +
                                 dir_ + "/rc; stty -g > " + dir_ + "/after; exec sleep 600";
      Tmux("new-session -d" + size + " \"sh -c '" + script + "'\"");
    } else {
      Tmux("new-session -d" + size + " 'env PS1=$ bash --norc --noprofile -i'");
      Literal("stty -g > " + dir_ + "/before");
      Keys("Enter");
      WaitFor([&] { return !Before().empty(); });
      Literal(game);
      Keys("Enter");
    }
  }
  // After the game has ended in the interactive shell.
  void FinishInteractive() {
    Literal("stty -g > " + dir_ + "/after");
    Keys("Enter");
    WaitFor([&] { return !After().empty(); });
  }
  ~GameInTmux() {
    Tmux("kill-server");
    Shell("rm -rf '" + dir_ + "'");
  }

  std::string Tmux(const std::string& args) {
    return Shell("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string Screen() { return Tmux("capture-pane -p"); }
  bool Shows(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  void Keys(const std::string& tmux_keys) { Tmux("send-keys " + tmux_keys); }
  void Literal(const std::string& text) { Tmux("send-keys -l '" + text + "'"); }
  // The game: the only child of the pane's shell.
  pid_t GamePid() {
    const std::string shell = Tmux("display -p '#{pane_pid}'");
    pid_t pid = 0;
    WaitFor([&] {
      std::istringstream(Slurp("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                               std::to_string(std::stoi(shell)) + "/children")) >>
          pid;
      return pid > 0;
    });
    return pid;
  }
  // The title's music player: a process named MP under the game, 0 while there is none.
  pid_t PlayerPid() { return Under(GamePid(), "MP"); }
  // The state letter of a process ('T' stopped), '?' once it has gone.
  static char State(pid_t pid) {
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(") ");
    return paren == std::string::npos ? '?' : stat[paren + 2];
  }
  // How often the process's threads have been switched in so far: it has run since.
  static std::int64_t Switches(pid_t pid) {
    std::int64_t total = 0;
    std::istringstream status(Slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
      if (line.find("ctxt_switches:") != std::string::npos) {
        total += std::stoll(line.substr(line.find(':') + 1));
      }
    }
    return total;
  }
  // Bytes typed into the pane that no program has read yet.
  int UnreadInput() {
    const std::string tty = Tmux("display -p '#{pane_tty}'");
    const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    int unread = -1;
    if (fd >= 0) ioctl(fd, FIONREAD, &unread);
    if (fd >= 0) close(fd);
    return unread;
  }
  std::string PaneSettings() {
    return Shell("stty -g < " + Tmux("display -p '#{pane_tty}'").substr(0, 64));
  }
  // The exit status, once the program has ended; "" if it has not.
  std::string ExitStatus() {
    WaitFor([&] { return !Slurp(dir_ + "/after").empty(); });
    return Slurp(dir_ + "/rc");
  }
  std::string Before() { return Slurp(dir_ + "/before"); }
  std::string After() { return Slurp(dir_ + "/after"); }
  std::string Log() { return Slurp(dir_ + "/state/gormelax/stderr.log"); }

 private:
  // A process of this name among pid's descendants, 0 for none.
  static pid_t Under(pid_t pid, const std::string& name) {
    std::istringstream children(
        Slurp("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child; children >> child;) {
      if (Slurp("/proc/" + std::to_string(child) + "/comm") == name + "\n") return child;
      if (const pid_t found = Under(child, name)) return found;
    }
    return 0;
  }
  static inline int count_ = 0;
  std::string dir_;
  std::string socket_;
};

void Started(GameInTmux& game) {
  ASSERT_TRUE(game.Shows(kDrive.waiting_text)) << game.Screen() << game.Log();
}

void EndTheGamesWay(GameInTmux& game) {
  for (const Step& step : kDrive.ordinary_end) {
    game.Literal(step.key);
    if (!step.then_shows.empty()) {
      ASSERT_TRUE(game.Shows(step.then_shows)) << game.Screen();
    }
  }
}

void EndedWithSettingsRestored(GameInTmux& game, const std::string& status) {
  EXPECT_EQ(game.ExitStatus(), status + "\n") << game.Log();
  ASSERT_FALSE(game.Before().empty());
  EXPECT_EQ(game.After(), game.Before()) << "stty -g after the program ended";
}

// A row of the pane, as text.
std::string PaneRow(GameInTmux& game, int row) {
  std::istringstream lines(game.Screen());
  std::string line;
  for (int r = 1; r <= row && std::getline(lines, line);) ++r;
  return line;
}

TEST(TerminalEndToEnd, OrdinaryEndRestoresTheTerminalAndKeepsThePicture) {
  GameInTmux game(80, 26);
  Started(game);
  // The prompt at its rows and columns: the box from row 4 to 11 at column 20 (its frame in
  // columns 21 and 58), "Moniter Type: " at column 28, the choices at column 34. Byte
  // offsets: a box glyph is three bytes of UTF-8.
  EXPECT_EQ(PaneRow(game, 4).find("┌─"), 20u);
  EXPECT_EQ(PaneRow(game, 6).find("│      Moniter Type: "), 20u);
  EXPECT_EQ(PaneRow(game, 8).find("[C]olor"), 20u + 3 + 12);
  EXPECT_EQ(PaneRow(game, 9).find("[M]onochrome"), 20u + 3 + 12);
  EXPECT_EQ(PaneRow(game, 11).substr(0, 23), std::string(20, ' ') + "└");
  EndTheGamesWay(game);
  EndedWithSettingsRestored(game, "0");
  const std::string screen = game.Screen();
  EXPECT_NE(screen.find(kDrive.ending_text), std::string::npos) << "the last picture stays";
  EXPECT_EQ(game.Tmux("display -p '#{cursor_y} #{cursor_x}'"), "16 0\n")
      << "the cursor on the row below the menu's shadow, the last that shows a glyph";
  EXPECT_EQ(game.Log(), "") << "nothing on stderr";
}

TEST(TerminalEndToEnd, TheTitleWaitsWithItsMusicUntilAKey) {
  GameInTmux game;
  Started(game);
  game.Literal("c");
  ASSERT_TRUE(game.Shows("Press Any Key To Begin")) << game.Screen();
  std::this_thread::sleep_for(1500ms);
  EXPECT_NE(game.Screen().find("Press Any Key To Begin"), std::string::npos) << game.Screen();
  EXPECT_GT(game.PlayerPid(), 0) << "the music player plays";
  game.Literal(" ");
  ASSERT_TRUE(game.Shows("GAME MENU")) << game.Screen();
  EXPECT_TRUE(WaitFor([&] { return game.PlayerPid() == 0; })) << "the key ended the music";
  game.Literal("4");
  EndedWithSettingsRestored(game, "0");
}

// As from a PC's keyboard buffer, the player takes its one key and the next is the menu's.
TEST(TerminalEndToEnd, TheKeyAfterTheOneThatEndsTheTitleIsTheMenus) {
  const struct {
    const char* name;
    bool at_the_title;  // else typed ahead of it, with the monitor type
  } cases[] = {{"x2 in one write while the music plays", true},
               {"cx2 in one write at the monitor-type prompt", false}};
  for (const auto& c : cases) {
    GameInTmux game;
    Started(game);
    if (c.at_the_title) {
      game.Literal("c");
      ASSERT_TRUE(game.Shows("Press Any Key To Begin")) << c.name << game.Screen();
      ASSERT_TRUE(WaitFor([&] { return game.PlayerPid() > 0; })) << c.name;
      std::this_thread::sleep_for(500ms);  // the player waits for its key
      game.Literal("x2");
    } else {
      game.Literal("cx2");
    }
    EXPECT_TRUE(game.Shows("Lives:")) << c.name << ": the 2 restarts the game:\n" << game.Screen();
    game.Literal("q");
    ASSERT_TRUE(game.Shows("admit")) << c.name << game.Screen();
    game.Literal("1");
    EndedWithSettingsRestored(game, "0");
  }
}

TEST(TerminalEndToEnd, CtrlCBreaksAndTheTerminalComesBack) {
  GameInTmux game;
  Started(game);
  game.Keys("C-c");
  ASSERT_TRUE(game.Shows("Hit any key to return to system")) << game.Screen();
  std::this_thread::sleep_for(700ms);  // the report's pause swallows keys
  game.Literal(kDrive.any_key);
  EndedWithSettingsRestored(game, "1");
  EXPECT_NE(game.Screen().find("*Break*"), std::string::npos);
}

TEST(TerminalEndToEnd, SignalsFromOutsideRestoreTheTerminal) {
  const struct {
    const char* name;
    int signal;
  } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}};
  for (const auto& c : cases) {
    GameInTmux game;
    Started(game);
    ASSERT_EQ(kill(game.GamePid(), c.signal), 0) << c.name;
    // The shell reports death by signal as 128 + its number.
    EXPECT_EQ(game.ExitStatus(), std::to_string(128 + c.signal) + "\n") << c.name;
    EXPECT_EQ(game.After(), game.Before()) << c.name;
  }
}

// Suspending needs a shell with job control, as a player has; without one the stop is
// discarded (an orphaned process group) and the game just carries on.
TEST(TerminalEndToEnd, CtrlZSuspendsWithTheTerminalGivenBackAndFgRepaints) {
  GameInTmux game(80, 25, GameInTmux::kInteractiveShell);
  Started(game);
  const pid_t pid = game.GamePid();
  const std::string raw = game.PaneSettings();
  game.Keys("C-z");
  ASSERT_TRUE(game.Shows("Stopped")) << game.Screen();
  EXPECT_NE(Slurp("/proc/" + std::to_string(pid) + "/stat").find(") T "), std::string::npos)
      << "really stopped";
  EXPECT_EQ(game.Tmux("display -p '#{cursor_flag}'"), "1\n") << "the cursor shown again";
  game.Literal("fg");
  game.Keys("Enter");
  EXPECT_TRUE(WaitFor([&] { return game.PaneSettings() == raw; })) << "raw again";
  EXPECT_TRUE(WaitFor([&] { return game.Screen().find("Stopped") == std::string::npos; }))
      << "everything repainted:\n"
      << game.Screen();
  EXPECT_NE(game.Screen().find(kDrive.waiting_text), std::string::npos);
  EndTheGamesWay(game);
  game.FinishInteractive();
  EXPECT_EQ(game.After(), game.Before());
}

TEST(TerminalEndToEnd, TooSmallATerminalSaysSoUntilItGrows) {
  GameInTmux game;
  Started(game);
  game.Tmux("resize-window -x 70 -y 20");
  EXPECT_TRUE(game.Shows("GORMELAX needs a terminal of 80 x 25; this one is 70 x 20."))
      << game.Screen();
  game.Tmux("resize-window -x 90 -y 27");
  EXPECT_TRUE(game.Shows(kDrive.waiting_text)) << game.Screen();
  EXPECT_EQ(game.Screen().find("needs a terminal"), std::string::npos);
  EndTheGamesWay(game);
  EndedWithSettingsRestored(game, "0");
}

// The common 80 x 24: the notice at once, and nothing of the game acts until there is room.
TEST(TerminalEndToEnd, TooSmallFromTheStartHoldsTheGameUntilThereIsRoom) {
  GameInTmux game(80, 24);
  ASSERT_TRUE(game.Shows("GORMELAX needs a terminal of 80 x 25; this one is 80 x 24."))
      << game.Screen();
  game.Literal("c");
  // Once the game has answered a later change, the key has reached it.
  game.Tmux("resize-window -x 80 -y 23");
  ASSERT_TRUE(game.Shows("this one is 80 x 23.")) << game.Screen();
  ASSERT_TRUE(WaitFor([&] { return game.UnreadInput() == 0; })) << "the key was read, blind";
  game.Tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(game.Shows(kDrive.waiting_text)) << game.Screen();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(game.Screen().find("Press Any Key To Begin"), std::string::npos)
      << "the key typed blind was not taken:\n"
      << game.Screen();
  EndTheGamesWay(game);
  EndedWithSettingsRestored(game, "0");
}

TEST(TerminalEndToEnd, ABreakWhileTooSmallShowsItsReportUnderTheNotice) {
  GameInTmux game(60, 20);
  ASSERT_TRUE(game.Shows("GORMELAX needs a terminal of 80 x 25; this one is 60 x 20."))
      << game.Screen();
  game.Keys("C-c");
  ASSERT_TRUE(game.Shows("Hit any key to return to system")) << game.Screen();
  EXPECT_NE(PaneRow(game, 1).find("this one is 60 x 20."), std::string::npos) << game.Screen();
  EXPECT_NE(game.Screen().find("*Break*"), std::string::npos) << game.Screen();
  std::this_thread::sleep_for(700ms);  // the report's pause swallows keys
  game.Literal(kDrive.any_key);
  EndedWithSettingsRestored(game, "1");
}

// What the pane shows once the game has ended at its menu and the shell has written its
// prompt ("$").
TEST(TerminalEndToEnd, TheShellsPromptGoesUnderTheLastPictureWithoutScrollingIt) {
  GameInTmux game(80, 25, GameInTmux::kInteractiveShell);
  Started(game);
  EndTheGamesWay(game);
  ASSERT_TRUE(WaitFor([&] { return PaneRow(game, 17).starts_with("$"); })) << game.Screen();
  EXPECT_EQ(PaneRow(game, 5).find("╔"), 20u) << "the menu box where it was drawn";
  EXPECT_EQ(PaneRow(game, 16).find("▒"), 21u) << "its shadow, the last row with a glyph";
  game.FinishInteractive();
  EXPECT_EQ(game.After(), game.Before());
}

// The title's music player has a terminal of its own, so no shell stops it along with the game.
TEST(TerminalEndToEnd, CtrlZDuringTheTitleStopsItsMusicToo) {
  GameInTmux game(80, 25, GameInTmux::kInteractiveShell);
  Started(game);
  game.Literal("c");
  ASSERT_TRUE(game.Shows("Press Any Key To Begin")) << game.Screen();
  pid_t player = 0;
  ASSERT_TRUE(WaitFor([&] { return (player = game.PlayerPid()) > 0; }))
      << "the music player, under the game";
  const auto state = [&] { return GameInTmux::State(player); };
  game.Keys("C-z");
  ASSERT_TRUE(game.Shows("Stopped")) << game.Screen();
  EXPECT_TRUE(WaitFor([&] { return state() == 'T'; })) << "the music stopped with the game";
  game.Literal("fg");
  game.Keys("Enter");
  EXPECT_TRUE(WaitFor([&] { return state() != 'T'; })) << "and goes on with it";
  EXPECT_TRUE(game.Shows("Press Any Key To Begin")) << game.Screen();
  game.Literal(" ");
  ASSERT_TRUE(game.Shows("GAME MENU")) << game.Screen();
  game.Literal("4");
  game.FinishInteractive();
  EXPECT_EQ(game.After(), game.Before());
}

// Continued in the background (bg, or a SIGCONT from anywhere) the game stops again at the
// terminal, and its music stays stopped with it until fg.
TEST(TerminalEndToEnd, TheTitlesMusicGoesOnOnlyWithTheGameInTheForeground) {
  const struct {
    const char* name;
    bool by_bg;  // else kill -CONT from outside
  } cases[] = {{"bg", true}, {"kill -CONT", false}};
  for (const auto& c : cases) {
    GameInTmux game(80, 25, GameInTmux::kInteractiveShell);
    Started(game);
    game.Literal("c");
    ASSERT_TRUE(game.Shows("Press Any Key To Begin")) << c.name << game.Screen();
    const pid_t pid = game.GamePid();
    pid_t player = 0;
    ASSERT_TRUE(WaitFor([&] { return (player = game.PlayerPid()) > 0; })) << c.name;
    game.Keys("C-z");
    ASSERT_TRUE(game.Shows("Stopped")) << c.name << game.Screen();
    ASSERT_TRUE(WaitFor([&] { return GameInTmux::State(player) == 'T'; })) << c.name;
    const std::int64_t switches = GameInTmux::Switches(pid);
    if (c.by_bg) {
      game.Literal("bg");
      game.Keys("Enter");
    } else {
      ASSERT_EQ(kill(pid, SIGCONT), 0) << c.name;
    }
    // Once it has run and is stopped again, at the terminal.
    EXPECT_TRUE(WaitFor([&] {
      return GameInTmux::Switches(pid) > switches && GameInTmux::State(pid) == 'T';
    })) << c.name
        << ": the game stopped at the terminal";
    EXPECT_EQ(GameInTmux::State(player), 'T') << c.name << ": the music waits for the game";
    game.Literal("fg");
    game.Keys("Enter");
    EXPECT_TRUE(WaitFor([&] { return GameInTmux::State(player) != 'T'; }))
        << c.name << ": and goes on with it";
    EXPECT_TRUE(game.Shows("Press Any Key To Begin")) << c.name << game.Screen();
    game.Literal(" ");
    ASSERT_TRUE(game.Shows("GAME MENU")) << c.name << game.Screen();
    game.Literal("4");
    game.FinishInteractive();
    EXPECT_EQ(game.After(), game.Before()) << c.name;
  }
}

TEST(TerminalEndToEnd, RefusesToStartWithoutATerminal) {
  int status = 0;
  // Without a display too: with one, the game would open its window instead.
  EXPECT_EQ(
      Shell("env -u DISPLAY -u WAYLAND_DISPLAY " GORMELAX_BINARY_DIR "/gormelax < /dev/null 2>&1",
            &status),
      "gormelax: standard input and output must be a terminal\n");
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace gormelax
