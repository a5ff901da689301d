// The notation the title music is written in: a bar is sixteen rows (sixteenth notes), one
// token a row, separated by blanks.
//   .      nothing new: the note goes on ringing
//   -      the note stops
//   E-2    a note: name, '-' or '#', octave 1-3; in small letters (e-2) the voice's second
//          sound, for the guitar its palm-muted chug
//   K      a drum, by the letter the voice's kit gives it
//   ~      vibrato, alone or after a note
//   ^37    arpeggio over the note and the two given semitones above it
//   v20    volume, hexadecimal 00-40
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "music/protracker.h"

namespace gormelax::music {

inline constexpr int kRowsPerBar = 16;
inline constexpr int kBarsPerPattern = kRowsPerPattern / kRowsPerBar;

struct DrumHit {
  int sample;
  int note;
};

struct Voice {
  int sample = 0;         // for notes in capitals
  int second_sample = 0;  // for notes in small letters
  std::map<char, DrumHit> kit;
};

// The sixteen events of a bar; throws std::invalid_argument naming the bad token.
std::vector<Event> ParseBar(std::string_view bar, const Voice& voice);

// A pattern of four bars on each channel.
using ChannelBars = std::array<std::string_view, kBarsPerPattern>;
Pattern BuildPattern(const std::array<ChannelBars, kChannels>& bars,
                     const std::array<Voice, kChannels>& voices);

}  // namespace gormelax::music
