/*
 * Builds each folder layout under a temporary root and checks which folders are found for a binary
 * there, then looks in the real build tree for the player and the music.
 */
#include "host/command/game_directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace gormelax {
namespace {
namespace fs = std::filesystem;

TEST(GameDirectoriesTest, FoundFromTheBinary) {
  const fs::path root = fs::temp_directory_path() / ("gormelax-dirs-" + std::to_string(::getpid()));
  struct Case {
    const char* name;
    std::vector<const char*> folders;
    const char* binary;
    const char* want_helpers;
    const char* want_data;
  };
  const Case cases[] = {
      {"installed",
       {"usr/games", "usr/libexec/gormelax", "usr/share/games/gormelax"},
       "usr/games/gormelax",
       "usr/libexec/gormelax",
       "usr/share/games/gormelax"},
      {"build tree",
       {"build/helpers", "build/data"},
       "build/gormelax",
       "build/helpers",
       "build/data"},
      {"neither", {"bare"}, "bare/gormelax", "", ""},
  };
  for (const Case& c : cases) {
    // Clears what the case before, or a broken-off run with the same pid, left behind.
    fs::remove_all(root);
    for (const char* f : c.folders) fs::create_directories(root / f);
    // The binary itself is never created, as only its path matters.
    const GameDirectories dirs = FindGameDirectories(root / c.binary);
    // An empty want stands for an empty path; root / "" would be the root with a slash added.
    const auto want = [&](const char* p) { return *p ? root / p : fs::path(); };
    EXPECT_EQ(dirs.helpers, want(c.want_helpers)) << c.name;
    EXPECT_EQ(dirs.data, want(c.want_data)) << c.name;
  }
  fs::remove_all(root);
}

TEST(GameDirectoriesTest, TheBuildTreeHoldsThePlayerAndTheMusic) {
  const GameDirectories dirs = FindGameDirectories(fs::path(GORMELAX_BINARY_DIR) / "gormelax");
  EXPECT_TRUE(fs::exists(dirs.helpers / "MP"));
  EXPECT_TRUE(fs::exists(dirs.data / "METALSYN.MOD"));
}

}  // namespace
}  // namespace gormelax
