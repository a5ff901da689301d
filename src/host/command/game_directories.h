// Where the game's helper programs (MP) and its data (METALSYN.MOD) are, found from the game
// binary itself: an installed game keeps them in ../libexec/gormelax and ../share/games/gormelax
// beside its games/, a build tree in helpers/ and data/ beside the binary.
#pragma once

#include <filesystem>

namespace gormelax {

struct GameDirectories {
  std::filesystem::path helpers;
  std::filesystem::path data;
};

// Empty paths when neither layout is there: the command then runs with our PATH and in our
// working directory, and the shell says what it cannot find.
GameDirectories FindGameDirectories(const std::filesystem::path& executable);

// The running program's own file.
std::filesystem::path RunningExecutable();

}  // namespace gormelax
