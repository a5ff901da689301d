/*
 * Tests the command line at two levels: ParseCommandLine and ChooseHost are called directly, then
 * the built program is run as a child process. RunGame gives the child a fresh pseudo-terminal and
 * two pipes, and returns in a Ran what reached each of them, the exit status, and whether the
 * terminal's settings survived. The program test compares these with its table: which stream the
 * answer is on, how it begins, and that nothing else was written. It needs the binary in
 * GORMELAX_BINARY_DIR and a system with pseudo-terminals and /dev/full.
 */
#include "frontend/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

// POSIX leaves it to the program to declare this; RunGame copies it to build the child's
// environment.
extern char** environ;

namespace gormelax {
namespace {

using Action = CommandLine::Action;

// The rows name only the fields they set; GCC 12 warns of the others, which have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  // Fields a row leaves out have CommandLine's defaults and are compared as well: a row that names
  // only mute also expects window to be false.
  CommandLine want;
};

// What getopt_long says, then where to look.
std::string Refusal(const std::string& said) {
  // The whole text on standard error, both newlines included, since the rows compare it for
  // equality.
  return "gormelax: " + said + "\nTry 'gormelax --help' for more information.\n";
}

// The expectations follow GNU getopt_long, which accepts unambiguous abbreviations and moves
// operands behind the options. That is why "slug --help" wants the help, while "--mute slug" is
// refused for its operand.
TEST(CommandLineTest, ReadsTheOptionsAsGetoptLongDoes) {
  constexpr Action kRefuse = Action::kRefuse;
  // The first decisive thing read wins: "-wxh" wants x refused although h follows, and "--version
  // --help" wants the version. An option that needs a value takes the next argument whatever it
  // looks like, so "--replay --help" names a file called --help. An exact name beats longer ones
  // that begin with it: --replay is accepted, but --repl could also be --replay-speed.
  const ParseCase cases[] = {
      {"nothing plays in the terminal", {}, {}},
      {"the window", {"--window"}, {.window = true}},
      {"the window, short", {"-w"}, {.window = true}},
      {"square pixels are the window's",
       {"--square-pixels"},
       {.window = true, .square_pixels = true}},
      {"whole factors are the window's",
       {"--integer-scale"},
       {.window = true, .integer_scale = true}},
      {"mute, short", {"-m"}, {.mute = true}},
      {"short options together", {"-mw"}, {.window = true, .mute = true}},
      {"every option at once",
       {"--mute", "--window", "--square-pixels", "--integer-scale"},
       {.window = true, .square_pixels = true, .integer_scale = true, .mute = true}},
      {"an option twice", {"--mute", "-m"}, {.mute = true}},
      {"abbreviations",
       {"--win", "--sq", "--int", "--mu"},
       {.window = true, .square_pixels = true, .integer_scale = true, .mute = true}},
      {"a recording", {"--record", "game.rec"}, {.record_path = "game.rec"}},
      {"a recording after =", {"--rec=game.rec"}, {.record_path = "game.rec"}},
      {"a replay checked",
       {"--replay=game.rec", "--check"},
       {.replay_path = "game.rec", .check = true}},
      {"a replay's speed, whole",
       {"--replay", "a", "--replay-speed", "4"},
       {.replay_path = "a", .replay_speed = 4}},
      {"a replay's speed, fractional",
       {"--replay-speed=.25", "--replay", "a"},
       {.replay_path = "a", .replay_speed = 0.25}},
      {"a replay's file may look like an option",
       {"--replay", "--help"},
       {.replay_path = "--help"}},
      {"help", {"--help"}, {.action = Action::kHelp}},
      {"help, short", {"-h"}, {.action = Action::kHelp}},
      {"help, abbreviated", {"--he"}, {.action = Action::kHelp}},
      {"version", {"--version"}, {.action = Action::kVersion}},
      {"version, short", {"-V"}, {.action = Action::kVersion}},
      {"the first of help and version", {"--version", "--help"}, {.action = Action::kVersion}},
      {"help in a cluster", {"-wh"}, {.action = Action::kHelp}},
      {"help ends the reading", {"--help", "--no-such"}, {.action = Action::kHelp}},
      {"options come before operands", {"slug", "--help"}, {.action = Action::kHelp}},
      {"an unknown option",
       {"--no-such"},
       {.action = kRefuse, .refusal = Refusal("unrecognized option '--no-such'")}},
      {"a refusal before help",
       {"--no-such", "--help"},
       {.action = kRefuse, .refusal = Refusal("unrecognized option '--no-such'")}},
      {"an unknown short option",
       {"-x"},
       {.action = kRefuse, .refusal = Refusal("invalid option -- 'x'")}},
      {"an unknown short option in a cluster",
       {"-wxh"},
       {.action = kRefuse, .refusal = Refusal("invalid option -- 'x'")}},
      {"an ambiguous abbreviation",
       {"--re", "x"},
       {.action = kRefuse,
        .refusal = Refusal(
            "option '--re' is ambiguous; possibilities: '--record' '--replay' '--replay-speed'")}},
      {"an exact name is not ambiguous",
       {"--replay", "a", "--repl", "b"},
       {.action = kRefuse,
        .refusal =
            Refusal("option '--repl' is ambiguous; possibilities: '--replay' '--replay-speed'")}},
      {"an option with a value",
       {"--window=yes"},
       {.action = kRefuse, .refusal = Refusal("option '--window' doesn't allow an argument")}},
      {"an abbreviation with a value",
       {"--mu=1"},
       {.action = kRefuse, .refusal = Refusal("option '--mute' doesn't allow an argument")}},
      {"an unknown option after an operand",
       {"slug", "--bogus=1"},
       {.action = kRefuse, .refusal = Refusal("unrecognized option '--bogus=1'")}},
      {"an abbreviation without its file",
       {"--rec"},
       {.action = kRefuse, .refusal = Refusal("option '--record' requires an argument")}},
      {"a recording without its file",
       {"--record"},
       {.action = kRefuse, .refusal = Refusal("option '--record' requires an argument")}},
      {"an empty file name",
       {"--record="},
       {.action = kRefuse, .refusal = Refusal("option '--record' needs a file name")}},
      {"a speed of nought",
       {"--replay", "a", "--replay-speed", "0"},
       {.action = kRefuse,
        .refusal = Refusal("invalid replay speed: '0' (a positive number is wanted)")}},
      {"a negative speed",
       {"--replay-speed=-2"},
       {.action = kRefuse,
        .refusal = Refusal("invalid replay speed: '-2' (a positive number is wanted)")}},
      {"a speed in words",
       {"--replay-speed", "fast"},
       {.action = kRefuse,
        .refusal = Refusal("invalid replay speed: 'fast' (a positive number is wanted)")}},
      {"a speed that is not a number",
       {"--replay-speed", "inf"},
       {.action = kRefuse,
        .refusal = Refusal("invalid replay speed: 'inf' (a positive number is wanted)")}},
      {"a speed with two points",
       {"--replay-speed", "1.2.3"},
       {.action = kRefuse,
        .refusal = Refusal("invalid replay speed: '1.2.3' (a positive number is wanted)")}},
      {"a check without a replay",
       {"--check", "--record", "a"},
       {.action = kRefuse, .refusal = Refusal("option '--check' needs '--replay FILE'")}},
      {"a stray argument",
       {"--mute", "slug"},
       {.action = kRefuse, .refusal = Refusal("extra operand 'slug'")}},
      {"-- ends the options",
       {"-m", "--", "--help"},
       {.action = kRefuse, .refusal = Refusal("extra operand '--help'")}},
      {"-- alone", {"--window", "--"}, {.window = true}},
      {"a lone dash", {"-"}, {.action = kRefuse, .refusal = Refusal("extra operand '-'")}},
      {"an empty argument", {""}, {.action = kRefuse, .refusal = Refusal("extra operand ''")}},
      {"control characters shown, not sent",
       {"\x1b[2J\x7f\n"},
       {.action = kRefuse, .refusal = Refusal("extra operand '\\x1b[2J\\x7f\\x0a'")}},
      {"control characters in getopt's words",
       {"--\x1b[2J"},
       {.action = kRefuse, .refusal = Refusal("unrecognized option '--\\x1b[2J'")}},
      {"control characters in a short option",
       {"-\x07"},
       {.action = kRefuse, .refusal = Refusal("invalid option -- '\\x07'")}},
      {"UTF-8 kept as typed",
       {"schnecke-ß"},
       {.action = kRefuse, .refusal = Refusal("extra operand 'schnecke-ß'")}},
  };
  for (const ParseCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.want.action) << c.name;
    // Compared for every row, so rows that play or ask for help also expect an empty refusal.
    EXPECT_EQ(line.refusal, c.want.refusal) << c.name;
    // After help, version or a refusal the options do not matter, and some may have been read
    // already: "-wh" meets w before h. Only the action and the message count there.
    if (c.want.action != Action::kPlay) continue;
    EXPECT_EQ(line.window, c.want.window) << c.name;
    EXPECT_EQ(line.square_pixels, c.want.square_pixels) << c.name;
    EXPECT_EQ(line.integer_scale, c.want.integer_scale) << c.name;
    EXPECT_EQ(line.mute, c.want.mute) << c.name;
    EXPECT_EQ(line.record_path, c.want.record_path) << c.name;
    EXPECT_EQ(line.replay_path, c.want.replay_path) << c.name;
    // Exact comparison is sound here, as 4 and 0.25 have exact binary values.
    EXPECT_EQ(line.replay_speed, c.want.replay_speed) << c.name;
    EXPECT_EQ(line.check, c.want.check) << c.name;
  }
}

// getopt keeps its place between calls: every reading starts afresh, halfway or not.
TEST(CommandLineTest, EachReadingStartsAfresh) {
  // The reading ends at --help with -x still unread. A place kept from this call would make the
  // next one start in the middle of its own arguments.
  EXPECT_EQ(ParseCommandLine({"-w", "--help", "-x"}).action, Action::kHelp);
  EXPECT_EQ(ParseCommandLine({"-wm"}).mute, true);
  // This reading ends in a refusal; the next must neither repeat the refusal nor skip its -m.
  EXPECT_EQ(ParseCommandLine({"-x"}).refusal, Refusal("invalid option -- 'x'"));
  EXPECT_EQ(ParseCommandLine({"-m"}).action, Action::kPlay);
}

TEST(CommandLineTest, WholeFactorsOnlyAreTheWindows) {
  const CommandLine line = ParseCommandLine({"--integer-scale"});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_TRUE(line.integer_scale);
  // The option brings the window with it, but the window does not bring the option, as the last
  // line checks.
  EXPECT_TRUE(line.window);
  EXPECT_FALSE(ParseCommandLine({"--window"}).integer_scale);
}

// The display matters only without a terminal: with one, the game stays there unless the window is
// asked for. With neither, the terminal is still the answer, so that its refusal to start gives
// the reason.
TEST(CommandLineTest, TheWindowWhenAskedOrWhenThereIsNoTerminalButADisplay) {
  struct Case {
    const char* name;
    bool window;
    bool has_terminal;
    bool has_display;
    HostKind want;
  } const cases[] = {
      {"a terminal", false, true, false, HostKind::kTerminal},
      {"a terminal on a desktop", false, true, true, HostKind::kTerminal},
      {"started from the desktop", false, false, true, HostKind::kWindow},
      {"nowhere to play: the terminal says why", false, false, false, HostKind::kTerminal},
      {"asked for", true, true, false, HostKind::kWindow},
      {"asked for from the desktop", true, false, true, HostKind::kWindow},
  };
  for (const Case& c : cases) {
    CommandLine line;
    line.window = c.window;
    EXPECT_EQ(ChooseHost(line, c.has_terminal, c.has_display), c.want) << c.name;
  }
}

// --- The real program, run with and without a terminal. ---

// How the answer begins when the game is to open its window and there is no display to open
// it on; the rest names the display.
constexpr const char* kNoWindow = "gormelax: cannot open a window: no X11 or Wayland display";
// Both messages are matched as beginnings of the answer; a separate check makes sure that the
// answer is a single line.
constexpr const char* kNoTerminal = "gormelax: standard input and output must be a terminal";

// What one run left behind. If the pseudo-terminal or the pipes cannot be made, RunGame returns
// this with its defaults, and the status of -1 and modes_kept of false then fail any row.
struct Ran {
  std::string out;       // standard output, when it is not the terminal
  std::string err;       // standard error, when it is not the terminal
  std::string terminal;  // what reached the terminal
  int status = -1;
  bool modes_kept = false;  // the terminal's settings afterwards are the ones before
};

// Where the child's three standard streams lead. Standard error is the terminal with kTerminal
// alone, and a pipe otherwise. With kFullDisk, output goes to /dev/full, where every write fails
// for lack of space.
enum class Where {
  kNoTerminal,
  kTerminal,
  kFullDisk,
  kOutputToFile,   // gormelax >file: input from the terminal, output (and errors) elsewhere
  kInputFromFile,  // gormelax <file: output to the terminal, errors elsewhere
};

// Compares the four flag words and the control characters, which hold such settings as echo and
// line mode; line speeds are left out.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Everything there is to read from a descriptor that does not block.
void Drain(int fd, std::string& to) {
  char buffer[4096];
  // Ends on -1 as well as on 0: an empty descriptor that does not block answers -1. On a blocking
  // one the last read would wait for more.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) to.append(buffer, n);
}

// The game in a session of its own whose controlling terminal is a fresh pseudo-terminal:
// with Where::kTerminal on its standard input, output and error too, otherwise only there to
// show that it is left alone. `environment` is added to ours, less any display and TERM.
Ran RunGame(const std::vector<std::string>& arguments, Where where,
            const std::vector<std::string>& environment) {
  Ran ran;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return ran;
  // Taken before the fork, so these are settings the child cannot have touched.
  termios before{};
  ::tcgetattr(slave, &before);
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return ran;

  const std::string binary = GORMELAX_BINARY_DIR "/gormelax";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // The three are dropped so that a row starts without a display even when the tests run on a
    // desktop; a row that wants one adds it below. TERM is then set to one fixed value, so the
    // result does not depend on the terminal in use.
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "TERM") env.push_back(entry);
  }
  env.push_back("TERM=xterm-256color");
  env.insert(env.end(), environment.begin(), environment.end());
  // The array holds pointers into binary and arguments, not copies, so both must outlive the
  // execve call. The casts are there because execve takes pointers to non-const char.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // Done only once env is complete: another push_back could move the strings and leave these
  // pointers dangling.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Arguments and environment are ready before the fork, so the child makes nothing but system
  // calls until execve replaces it. Status 127 means that execve failed.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    // By now the child leads its own session, which TIOCSCTTY requires, and has the
    // pseudo-terminal as its controlling terminal in every case. These two flags decide only
    // whether standard input and output lead there as well.
    const bool in_tty = where == Where::kTerminal || where == Where::kOutputToFile;
    const bool out_tty = where == Where::kTerminal || where == Where::kInputFromFile;
    const int in = in_tty ? slave : ::open("/dev/null", O_RDONLY);
    const int to = out_tty                     ? slave
                   : where == Where::kFullDisk ? ::open("/dev/full", O_WRONLY)
                                               : out[1];
    ::dup2(in, 0);
    ::dup2(to, 1);
    ::dup2(where == Where::kTerminal ? slave : err[1], 2);
    ::closefrom(3);
    ::execve(binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The run should take a moment; a game that started instead is stopped after a while.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Entry i of fds belongs to entry i of to. A pipe that has ended gets descriptor -1, which poll
  // passes over and the loop takes as finished.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* to[2] = {&ran.out, &ran.err};
  // The parent has closed its writing ends and the child keeps none beyond its standard streams,
  // so each pipe ends when the child is done with it. The 100 ms limit on poll lets the deadline
  // be checked while the child is silent.
  while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < give_up) {
    ::poll(fds, 2, 100);
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not only POLLIN: a closed pipe may report POLLHUP alone, and
      // only the read that returns 0 gets it closed here.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        to[i]->append(buffer, n);
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  if (std::chrono::steady_clock::now() >= give_up) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal, such as the SIGKILL above, has no exit status and counts as -1,
  // which no row expects.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // After an ordinary end both are -1 already; only a run that was given up can leave a pipe open.
  for (int fd : {fds[0].fd, fds[1].fd}) {
    if (fd >= 0) ::close(fd);
  }
  // The parent has kept its own slave descriptor open, so the settings can still be read after the
  // child has gone.
  termios after{};
  ::tcgetattr(slave, &after);
  ran.modes_kept = SameModes(before, after);
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  // The slave is still open here, so a blocking read would wait for more output instead of ending;
  // hence the O_NONBLOCK just before.
  Drain(master, ran.terminal);
  ::close(master);
  ::close(slave);
  return ran;
}

// The text up to the first newline, or all of it when there is none. The terminal turns "\n" into
// "\r\n" on output, so a carriage return at the end is dropped and one expected answer serves
// pipes and terminal alike.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Rows: where it runs, its arguments and environment, the first line of its answer (on
// standard output after success, on standard error after a failure) and its exit status.
TEST(CommandLineTest, TheProgramAnswersWithoutTouchingTheTerminal) {
  const std::string version = "gormelax " GORMELAX_VERSION;
  const std::string usage = "Usage: gormelax [OPTION]...";
  const std::string unknown = "gormelax: unrecognized option '--no-such'";
  const std::string full = "gormelax: cannot write: No space left on device";
  const std::string stray = "gormelax: extra operand 'slug'";
  // The doubled backslash makes this the four visible characters \x1b and not the escape byte
  // itself.
  const std::string escaped = "gormelax: extra operand '\\x1b[2J'";
  const std::string try_help = "Try 'gormelax --help' for more information.";
  using Args = std::vector<std::string>;
  constexpr Where kNone = Where::kNoTerminal, kTty = Where::kTerminal;
  // A row with a display set but no server behind it wants kNoWindow: the failure to open a window
  // shows that the window was chosen. The same run without a display wants kNoTerminal.
  struct Case {
    const char* name;
    Where where;
    Args arguments;
    Args environment;
    std::string answer;
    int status;
  } const cases[] = {
      {"help", kNone, {"--help"}, {}, usage, 0},
      {"version", kNone, {"--version"}, {}, version, 0},
      {"help on a terminal", kTty, {"--help"}, {}, usage, 0},
      {"version on a terminal", kTty, {"--version"}, {}, version, 0},
      {"help after options", kNone, {"--mute", "--window", "--help"}, {}, usage, 0},
      {"help, short", kNone, {"-h"}, {}, usage, 0},
      {"version, short and abbreviated", kTty, {"-V", "--vers"}, {}, version, 0},
      {"help after the end of the options",
       kNone,
       {"--", "--help"},
       {},
       "gormelax: extra operand '--help'",
       2},
      {"an unknown short option", kTty, {"-mx"}, {}, "gormelax: invalid option -- 'x'", 2},
      {"an ambiguous option",
       kNone,
       {"--re"},
       {},
       "gormelax: option '--re' is ambiguous; possibilities: '--record' '--replay' "
       "'--replay-speed'",
       2},
      {"help on a full disk", Where::kFullDisk, {"--help"}, {}, full, 1},
      {"an unknown option", kNone, {"--no-such"}, {}, unknown, 2},
      {"an unknown option on a terminal", kTty, {"--no-such"}, {}, unknown, 2},
      {"an unknown option before help", kNone, {"--no-such", "--help"}, {}, unknown, 2},
      {"a stray argument", kNone, {"slug"}, {}, stray, 2},
      {"control characters on a terminal", kTty, {"\x1b[2J"}, {}, escaped, 2},
      {"no terminal and no display", kNone, {}, {}, kNoTerminal, 1},
      {"muted, no terminal", kNone, {"--mute"}, {}, kNoTerminal, 1},
      {"an empty DISPLAY is none", kNone, {}, {"DISPLAY="}, kNoTerminal, 1},
      {"no terminal but X", kNone, {}, {"DISPLAY=:9371"}, kNoWindow, 1},
      {"no terminal but Wayland", kNone, {}, {"WAYLAND_DISPLAY=gormelax-none"}, kNoWindow, 1},
      {"the window asked for on a terminal", kTty, {"--window"}, {}, kNoWindow, 1},
      {"square pixels on a terminal", kTty, {"--square-pixels"}, {}, kNoWindow, 1},
      // Input or output redirected leaves no terminal to play in: on a desktop the window.
      {"output to a file on a desktop", Where::kOutputToFile, {}, {"DISPLAY=:9371"}, kNoWindow, 1},
      {"output to a file on Wayland",
       Where::kOutputToFile,
       {},
       {"WAYLAND_DISPLAY=gormelax-none"},
       kNoWindow,
       1},
      {"input from a file on a desktop",
       Where::kInputFromFile,
       {},
       {"DISPLAY=:9371"},
       kNoWindow,
       1},
      {"output to a file, no display", Where::kOutputToFile, {}, {}, kNoTerminal, 1},
      {"input from a file, no display", Where::kInputFromFile, {}, {}, kNoTerminal, 1},
      {"the window, short", kTty, {"-w"}, {}, kNoWindow, 1},
  };
  // The process id keeps test runs at the same time apart. Passed as XDG_STATE_HOME, the directory
  // also keeps the program away from the user's own state files.
  const std::filesystem::path state = std::filesystem::temp_directory_path() /
                                      ("gormelax-command-line-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    Args environment = c.environment;
    environment.push_back("XDG_STATE_HOME=" + state.string());
    const Ran ran = RunGame(c.arguments, c.where, environment);
    EXPECT_EQ(ran.status, c.status) << c.name;
    EXPECT_TRUE(ran.modes_kept) << c.name;
    // Here output and errors arrive mixed on the one terminal, so they are checked together and
    // the checks by stream below are skipped.
    if (c.where == Where::kTerminal) {
      // The answer and not a byte of terminal control.
      EXPECT_EQ(FirstLine(ran.terminal).rfind(c.answer, 0), 0u) << c.name << ": " << ran.terminal;
      EXPECT_EQ(ran.terminal.find('\x1b'), std::string::npos) << c.name;
      if (c.status == 2) {
        // A refusal is exactly two lines, each ended by "\r\n" as the terminal writes it.
        EXPECT_EQ(ran.terminal, c.answer + "\r\n" + try_help + "\r\n") << c.name;
      } else if (c.status != 0) {
        EXPECT_EQ(ran.terminal, FirstLine(ran.terminal) + "\r\n") << c.name << ": one line";
      }
      continue;
    }
    // Holds for kInputFromFile too, where standard output is the terminal: its rows all fail, and
    // their message belongs on standard error.
    EXPECT_EQ(ran.terminal, "") << c.name;
    if (c.status == 0) {
      EXPECT_EQ(FirstLine(ran.out), c.answer) << c.name;
      EXPECT_EQ(ran.err, "") << c.name;
    } else {
      // Only the beginning is compared, because kNoWindow is followed by the name of the display.
      EXPECT_EQ(ran.err.rfind(c.answer, 0), 0u) << c.name << ": " << ran.err;
      if (c.status == 2) {
        EXPECT_EQ(ran.err, c.answer + "\n" + try_help + "\n") << c.name;
      } else {
        EXPECT_EQ(ran.err, FirstLine(ran.err) + "\n") << c.name << ": one line";
      }
      EXPECT_EQ(ran.out, "") << c.name;
    }
  }
  // Does nothing, and reports no error, if no run created the directory.
  std::filesystem::remove_all(state);
}

TEST(CommandLineTest, TheHelpNamesEveryOption) {
  EXPECT_EQ(UsageText().back(), '\n');
  for (const char* option :
       {"-w, --window ", "    --square-pixels ", "    --integer-scale ", "-m, --mute ",
        "    --record FILE ", "    --replay FILE ", "    --replay-speed N ", "    --check ",
        "-h, --help ", "-V, --version "}) {
    // The newline and two blanks in front require the option to begin a line of the list, not
    // merely to be mentioned in the text. The blank that ends each entry keeps a longer option
    // from matching.
    EXPECT_NE(UsageText().find("\n  " + std::string(option)), std::string::npos) << option;
  }
  for (const char* line :
       {"gormelax " GORMELAX_VERSION "\n", "\nCopyright (C) 2026 The GORMELAX developers.\n",
        "\nLicense MIT: <https://opensource.org/license/mit>.\n"}) {
    EXPECT_NE(VersionText().find(line), std::string::npos) << line;
  }
  // The loop finds the version line anywhere; this requires it to come first.
  EXPECT_EQ(VersionText().rfind("gormelax " GORMELAX_VERSION "\n", 0), 0u);
}

}  // namespace
}  // namespace gormelax
