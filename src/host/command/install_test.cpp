// cmake --install lays the game out as Debian keeps games, and the installed game, started
// from anywhere, finds its player and its music from its own location.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/command/game_directories.h"
#include "host/command/pseudo_terminal_command.h"

namespace gormelax {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string Slurp(const fs::path& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// Standard output and error of a shell command, and its exit status.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  // When the shell cannot be started, status is left untouched, which is why callers set it to -1
  // beforehand.
  if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int s = ::pclose(p);
    // A command ended by a signal has no exit status; -1 keeps it from passing for a success.
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return out;
}

// Each row ends in a newline, so a phrase searched for in the text is found only when it stands
// within one row.
std::string GridText(const Grid& grid) {
  std::string text;
  for (const auto& row : grid) {
    for (const Cell& cell : row) text += static_cast<char>(cell.character);
    text += '\n';
  }
  return text;
}

// A running program whose file is `exe`: its pid, or 0.
pid_t ProcessOf(const fs::path& exe) {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", error)) {
    const std::string name = e.path().filename();
    // Only the all-digit entries are processes; this also passes over "self", which is the test's
    // own.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process that has just ended, or whose link may not be read, gives an empty path here
    // rather than an exception, and so does not match.
    if (fs::read_symlink(e.path() / "exe", error) == exe) return std::stoi(name);
  }
  return 0;
}

// Reads the environment the process was started with, in which entries are separated by zero
// bytes.
std::string EnvironmentValue(pid_t pid, const std::string& name) {
  std::istringstream environment(Slurp("/proc/" + std::to_string(pid) + "/environ"));
  for (std::string entry; std::getline(environment, entry, '\0');) {
    // The "=" is part of the match, so that asking for FOO does not find FOOBAR=1.
    if (entry.rfind(name + "=", 0) == 0) return entry.substr(name.size() + 1);
  }
  return "(unset)";
}

// Installs once for the whole suite into a temporary prefix named after the pid. The tests share
// that tree, so what one of them writes there is seen by the next until the suite's end removes
// it.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = fs::temp_directory_path() / ("gormelax-install-" + std::to_string(::getpid()));
    int status = -1;
    const std::string out = Shell(
        "cmake --install '" GORMELAX_BINARY_DIR "' --prefix '" + prefix_.string() + "' > /dev/null",
        &status);
    ASSERT_EQ(status, 0) << out;
  }
  static void TearDownTestSuite() { fs::remove_all(prefix_); }

  static inline fs::path prefix_;
};

TEST_F(InstallTest, EverythingLandsWhereDebianLooks) {
  for (const char* file :
       {"games/gormelax", "libexec/gormelax/MP", "share/games/gormelax/METALSYN.MOD",
        "share/man/man6/gormelax.6.gz", "share/applications/gormelax.desktop",
        "share/metainfo/org.gormelax.gormelax.metainfo.xml", "share/doc/gormelax/copyright",
        "share/doc/gormelax/changelog.gz", "share/doc/gormelax/GLYPHS-LICENCE",
        "share/icons/hicolor/256x256/apps/gormelax.png"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
  }
  // The icons: PNGs of 8-bit RGBA, as large as their folders say.
  for (const int size : {64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png = Slurp(prefix_ / "share/icons/hicolor" / name / "apps/gormelax.png");
    // A PNG stores width and height as four bytes, highest first: 256 is 00 00 01 00 and 64 is 00
    // 00 00 40.
    const std::string side{'\0', '\0', static_cast<char>(size >> 8),
                           static_cast<char>(size & 0xff)};
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    // After the 8-byte signature and a 4-byte chunk length come the name IHDR, the width, the
    // height, the bit depth (8) and the colour type (6, RGBA): 14 bytes from offset 12.
    EXPECT_EQ(png.substr(12, 14), "IHDR" + side + side + "\x08\x06") << name;
  }
  EXPECT_FALSE(fs::exists(prefix_ / "bin")) << "a game belongs in games/";
  // The install rules and the paths built into the finder have to agree, or the installed game
  // would not find its folders.
  const GameDirectories dirs = FindGameDirectories(prefix_ / "games" / "gormelax");
  EXPECT_EQ(fs::path(dirs.helpers), prefix_ / "libexec" / "gormelax");
  EXPECT_EQ(fs::path(dirs.data), prefix_ / "share" / "games" / "gormelax");
}

TEST_F(InstallTest, TheInstalledPlayerPlaysTheInstalledMusic) {
  const GameDirectories dirs = FindGameDirectories(prefix_ / "games" / "gormelax");
  Grid grid{};
  CursorState cursor{1, 1, true};
  CommandIo io;
  io.helpers = dirs.helpers;
  io.data = dirs.data;
  // MP ends at once, its input being empty.
  RunInPseudoTerminal(
      "command -v MP > where; SDL_AUDIODRIVER=dummy MP -q METALSYN.MOD < /dev/null; echo $?", grid,
      cursor, io);
  // echo writes MP's exit status where the cursor began; text printed by MP before it would stand
  // here instead.
  EXPECT_EQ(grid[0][0].character, '0');
  EXPECT_EQ(grid[0][1].character, ' ');
  // The command ran with the data folder as its working directory, so its file "where" was written
  // there.
  std::ifstream where(fs::path(dirs.data) / "where");
  std::string mp;
  std::getline(where, mp);
  EXPECT_EQ(fs::path(mp), fs::path(dirs.helpers) / "MP");
  // The other tests use the same installed tree, so the extra file must go.
  fs::remove(fs::path(dirs.data) / "where");
}

// The whole game, muted, from the root directory: the title's command finds the installed MP
// and starts it beside the music, with the sound driver that plays nothing; the menu's buzz
// for a wrong key never even loads the sound library.
TEST_F(InstallTest, TheInstalledGameFindsItsPlayerFromAnywhere) {
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  const fs::path mp = prefix_ / "libexec" / "gormelax" / "MP";
  // Counts the prompts answered. A prompt stays on the grid over many calls of present, and the
  // count makes sure each is answered once.
  int step = 0;
  pid_t game_pid = 0;
  bool sound_loaded = false;
  fs::path mp_directory;
  std::string mp_driver;
  CommandIo io;
  io.input_fd = keys[0];
  // This callback plays the user: the runner calls it after output and at least every
  // kPresentEveryMs, it looks for the next prompt and writes the key into the pipe that the runner
  // reads. It runs on the test's own thread, inside RunInPseudoTerminal, so the captured variables
  // need no lock.
  io.present = [&](const Grid& grid, const CursorState&) {
    const std::string text = GridText(grid);
    const auto press = [&](const std::string& key) {
      ASSERT_EQ(::write(keys[1], key.data(), key.size()), static_cast<ssize_t>(key.size()));
      ++step;
    };
    if (step == 0 && text.find("Moniter Type:") != std::string::npos) {
      press("c");
    } else if (step == 1 && text.find("Press Any Key To Begin") != std::string::npos) {
      // The title may be drawn before MP is running. No key is sent until the process is found, so
      // a later call tries again, and its folder and environment are read while it still exists.
      if (const pid_t pid = ProcessOf(mp)) {
        std::error_code error;
        mp_directory = fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", error);
        mp_driver = EnvironmentValue(pid, "SDL_AUDIODRIVER");
        game_pid = ProcessOf(prefix_ / "games" / "gormelax");
        press(" ");
      }
    } else if (step == 2 && text.find("GAME MENU") != std::string::npos) {
      press("x4");  // a buzz, then Quit
    } else if (step == 3 && game_pid != 0) {
      // The process's memory map names each library it has loaded. It is read again at every later
      // call until the game ends, and one sighting is enough to fail the test.
      const std::string maps = Slurp("/proc/" + std::to_string(game_pid) + "/maps");
      if (maps.find("libSDL2") != std::string::npos) sound_loaded = true;
    }
  };
  Grid grid{};
  CursorState cursor{1, 1, true};
  // XDG_STATE_HOME keeps the game's log inside the prefix. --foreground lets the game go on
  // reading the terminal under timeout; a game that hangs is ended after 120 seconds, and rc then
  // holds 124 instead of 0.
  const std::string game = "cd / && TERM=xterm-256color XDG_STATE_HOME='" + prefix_.string() +
                           "/state' timeout --foreground 120 '" + prefix_.string() +
                           "/games/gormelax' --mute; echo $? > '" + prefix_.string() + "/rc'";
  // The pipe's write end must stay open until this returns, as the end of the input would reach
  // the game as Ctrl+D.
  RunInPseudoTerminal(game, grid, cursor, io);
  ::close(keys[0]);
  ::close(keys[1]);
  EXPECT_EQ(step, 3) << GridText(grid);
  EXPECT_EQ(mp_directory, prefix_ / "share" / "games" / "gormelax");
  EXPECT_EQ(mp_driver, "dummy") << "--mute reaches the music player";
  EXPECT_NE(game_pid, 0);
  EXPECT_FALSE(sound_loaded) << "--mute keeps the speaker shut";
  EXPECT_EQ(Slurp(prefix_ / "rc"), "0\n");
  EXPECT_EQ(Slurp(prefix_ / "state" / "gormelax" / "stderr.log"), "");
}

TEST_F(InstallTest, TheManualPageIsCompressedTheDebianWayAndRendersCleanly) {
  const fs::path page = prefix_ / "share/man/man6/gormelax.6.gz";
  const std::string bytes = Slurp(page);
  // The fixed part of a gzip header is 10 bytes; asserted, because the checks below index into it.
  ASSERT_GE(bytes.size(), 10u);
  EXPECT_EQ(bytes[3] & 0x08, 0) << "no file name in the gzip header";
  // A time stamp here would make two builds of the same page differ.
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << "no time stamp in the gzip header";
  EXPECT_EQ(bytes[8], 2) << "compressed with -9";
  int status = -1;
  // With -z groff formats the page but prints none of it, so anything that comes out is a
  // complaint. The status is groff's, the last command of the pipe.
  EXPECT_EQ(Shell("zcat '" + page.string() + "' | groff -ww -z -man", &status), "");
  EXPECT_EQ(status, 0);
  const std::string shown =
      Shell("MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '" + page.string() + "' > /dev/null",
            &status);
  EXPECT_EQ(shown, "") << "man -l warns";
  EXPECT_EQ(status, 0);
  const std::string text = Shell("MANWIDTH=80 man -l '" + page.string() + "'", &status);
  EXPECT_NE(text.find("gormelax - shoot the slug"), std::string::npos) << text;
  EXPECT_NE(text.find("EXIT STATUS"), std::string::npos) << text;
}

TEST_F(InstallTest, TheDesktopEntryStartsTheInstalledWindowAndValidates) {
  const fs::path entry = prefix_ / "share/applications/gormelax.desktop";
  int status = -1;
  EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", &status), "");
  EXPECT_EQ(status, 0);
  // The line breaks at both ends make the whole line match, so neither a TryExec= line nor further
  // arguments can pass for it. The path is absolute and follows the prefix.
  const std::string exec = "\nExec=" + (prefix_ / "games" / "gormelax").string() + " --window\n";
  EXPECT_NE(Slurp(entry).find(exec), std::string::npos) << Slurp(entry);
  EXPECT_NE(Slurp(entry).find("\nTerminal=false\n"), std::string::npos);
}

TEST_F(InstallTest, TheAppStreamMetadataValidates) {
  const fs::path metainfo = prefix_ / "share/metainfo/org.gormelax.gormelax.metainfo.xml";
  int status = -1;
  const std::string out =
      Shell("appstreamcli validate --no-net --pedantic '" + metainfo.string() + "'", &status);
  EXPECT_EQ(status, 0) << out;
  // The line break put in front lets a warning on the very first line be found too. Warnings (W:)
  // and pedantic remarks (P:) fail the test whatever the exit status.
  EXPECT_EQ(("\n" + out).find("\nW:"), std::string::npos) << out;
  EXPECT_EQ(("\n" + out).find("\nP:"), std::string::npos) << out;
}

}  // namespace
}  // namespace gormelax
