/*
 * Finds the helper and data folders by trying two layouts beside the executable, the one set at
 * build time first. Only the helpers folder is looked for on disk; the data folder of the same
 * layout is returned with it unchecked.
 */
#include "host/command/game_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace gormelax {
namespace {

// "a/b/../c/./d" as "a/c/d": the layouts climb out of bin/ with "..".
std::string LexicallyNormal(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= path.size();) {
    // The last part has no slash after it: npos is cut down to the path's end, and the loop then
    // stops.
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    // A ".." with nothing before it to remove is kept, so "../x" stays "../x".
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string normal = path.starts_with('/') ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) normal += (i ? "/" : "") + parts[i];
  return normal;
}

}  // namespace

bool IsDirectory(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

GameDirectories FindGameDirectories(const std::string& executable) {
  // Keeps the slash; without one in the path, npos + 1 is 0 and bin is empty.
  const std::string bin = executable.substr(0, executable.rfind('/') + 1);
  const GameDirectories layouts[] = {
      {bin + GORMELAX_HELPERS_FROM_BIN, bin + GORMELAX_DATA_FROM_BIN},
      {bin + "helpers", bin + "data"},
  };
  for (const GameDirectories& d : layouts) {
    if (IsDirectory(d.helpers)) return {LexicallyNormal(d.helpers), LexicallyNormal(d.data)};
  }
  return {};
}

std::string RunningExecutable() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminating zero, so the length has to come from n.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace gormelax
