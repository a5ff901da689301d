// Where the game's helper programs (MP) and its data (METALSYN.MOD) are, found from the game
// binary itself: an installed game keeps them in ../libexec/gormelax and ../share/games/gormelax
// beside its games/, a build tree in helpers/ and data/ beside the binary. Plain strings, not
// std::filesystem, whose paths bring the C++ library's whole locale machinery into the game:
// 0.9 MB of code, for joining a few names.
#pragma once

#include <string>

namespace gormelax {

struct GameDirectories {
  std::string helpers;
  std::string data;
};

// Empty paths when neither layout is there: the command then runs with our PATH and in our
// working directory, and the shell says what it cannot find.
GameDirectories FindGameDirectories(const std::string& executable);

// The running program's own file.
std::string RunningExecutable();

// A directory, or a link to one.
bool IsDirectory(const std::string& path);

}  // namespace gormelax
