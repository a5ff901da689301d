/*
 * Reads a module file into memory, hands it to libxmp and mixes it into sample buffers. Start
 * succeeds only after a Load that did, and Render gives silence until then. The two flags record
 * how far this got, and the destructor undoes just those steps, the last first.
 */
#include "mp/module_player.h"

#include <xmp.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace gormelax::mp {
namespace {
// Modules are small; anything past this is not one.
constexpr std::streamsize kLargestModule = 64 << 20;
}  // namespace

ModulePlayer::ModulePlayer() : xmp_(xmp_create_context()) {}

ModulePlayer::~ModulePlayer() {
  if (playing_) xmp_end_player(xmp_);
  if (loaded_) xmp_release_module(xmp_);
  xmp_free_context(xmp_);
}

std::string ModulePlayer::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::strerror(errno);
  std::vector<char> bytes;
  bytes.reserve(1 << 16);
  char chunk[1 << 16];
  // The last read usually comes up short and fails, so gcount saves its bytes: a file of 70000
  // gives 65536, then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (static_cast<std::streamsize>(bytes.size()) > kLargestModule)
      return "too large for a module";
  }
  if (in.bad()) return std::strerror(errno);
  if (bytes.empty()) return "empty";
  const int r = xmp_load_module_from_memory(xmp_, bytes.data(), static_cast<long>(bytes.size()));
  if (r == -XMP_ERROR_FORMAT) return "not a module MP can play";
  if (r == -XMP_ERROR_LOAD || r == -XMP_ERROR_DEPACK) return "the module is damaged";
  if (r != 0) return "cannot load the module";
  loaded_ = true;
  return "";
}

std::string ModulePlayer::title() const {
  xmp_module_info info;
  xmp_get_module_info(xmp_, &info);
  return info.mod != nullptr ? info.mod->name : "";
}

bool ModulePlayer::Start(int rate_hz) {
  playing_ = loaded_ && xmp_start_player(xmp_, rate_hz, 0) == 0;
  return playing_;
}

void ModulePlayer::Render(std::int16_t* samples, int frames) {
  // libxmp wants bytes, 4 to a stereo frame: 512 frames are 2048 bytes. Loop count 0 means no
  // limit.
  if (!playing_ || xmp_play_buffer(xmp_, samples, frames * 4, 0) != 0) {
    std::fill(samples, samples + 2 * frames, std::int16_t{0});
  }
}

}  // namespace gormelax::mp
