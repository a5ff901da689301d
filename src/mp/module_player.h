// A tracker module played by libxmp, round and round, for an audio device to pull from.
#pragma once

#include <cstdint>
#include <string>

namespace gormelax::mp {

class ModulePlayer {
 public:
  ModulePlayer();
  ~ModulePlayer();
  ModulePlayer(const ModulePlayer&) = delete;
  ModulePlayer& operator=(const ModulePlayer&) = delete;

  // Empty when the module loaded, else why not, in a few words for the player.
  std::string Load(const std::string& path);
  std::string title() const;

  // After Load: mixes at the rate, 16-bit stereo.
  bool Start(int rate_hz);
  // Fills frames of interleaved stereo, looping the module for ever. Audio thread only.
  void Render(std::int16_t* samples, int frames);

 private:
  char* xmp_;  // libxmp's xmp_context is a char*
  bool loaded_ = false;
  bool playing_ = false;
};

}  // namespace gormelax::mp
