#include "host/command/game_directories.h"

#include <system_error>

namespace gormelax {

GameDirectories FindGameDirectories(const std::filesystem::path& executable) {
  const std::filesystem::path bin = executable.parent_path();
  const GameDirectories layouts[] = {
      {bin / GORMELAX_HELPERS_FROM_BIN, bin / GORMELAX_DATA_FROM_BIN},
      {bin / "helpers", bin / "data"},
  };
  for (const GameDirectories& d : layouts) {
    std::error_code error;
    if (std::filesystem::is_directory(d.helpers, error)) {
      return {d.helpers.lexically_normal(), d.data.lexically_normal()};
    }
  }
  return {};
}

std::filesystem::path RunningExecutable() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace gormelax
