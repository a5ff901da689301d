// cmake --install lays the game out so that the installed binary finds MP and its music.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/command/game_directories.h"
#include "host/command/pseudo_terminal_command.h"

namespace gormelax {
namespace {
namespace fs = std::filesystem;

TEST(InstallTest, InstalledGameFindsItsPlayerAndMusic) {
  const fs::path prefix =
      fs::temp_directory_path() / ("gormelax-install-" + std::to_string(::getpid()));
  const std::string install =
      "cmake --install '" GORMELAX_BINARY_DIR "' --prefix '" + prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  ASSERT_TRUE(fs::exists(prefix / "bin" / "gormelax"));

  const GameDirectories dirs = FindGameDirectories(prefix / "bin" / "gormelax");
  EXPECT_TRUE(fs::exists(fs::path(dirs.helpers) / "MP"));
  EXPECT_TRUE(fs::exists(fs::path(dirs.data) / "METALSYN.MOD"));

  // The installed MP plays the installed music (and ends at once, its input being empty).
  Grid grid{};
  CursorState cursor{1, 1, true};
  CommandIo io;
  io.helpers = dirs.helpers;
  io.data = dirs.data;
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  RunInPseudoTerminal("command -v MP > where; MP -q METALSYN.MOD < /dev/null; echo $?", grid,
                      cursor, io);
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(grid[0][0].character, '0');
  EXPECT_EQ(grid[0][1].character, ' ');
  std::ifstream where(fs::path(dirs.data) / "where");
  std::string mp;
  std::getline(where, mp);
  EXPECT_EQ(fs::path(mp), fs::path(dirs.helpers) / "MP");
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace gormelax
