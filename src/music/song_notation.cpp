/*
 * Parses bars of text into pattern events. BuildPattern walks the channels and their bars,
 * ParseBar splits a bar at spaces, and ParseToken turns each token into one Event, using the
 * channel's Voice to decide which sample a letter means. A malformed token or a bar of the wrong
 * length throws std::invalid_argument, so a slip in the text cannot quietly shift the rows after
 * it.
 */
#include "music/song_notation.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace gormelax::music {
namespace {

[[noreturn]] void Bad(std::string_view token, const char* why) {
  throw std::invalid_argument("bad token '" + std::string(token) + "': " + why);
}

int Hex(std::string_view token, std::size_t at) {
  if (at + 2 != token.size()) Bad(token, "wants two hexadecimal digits");
  int value = 0;
  for (std::size_t i = at; i < token.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(token[i])));
    if (!std::isxdigit(static_cast<unsigned char>(c))) Bad(token, "wants hexadecimal digits");
    value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
  }
  return value;
}

// Reads a note at the token's start; returns how many characters it took.
std::size_t ReadNote(std::string_view token, const Voice& voice, Event& e) {
  // Octaves start at C, so A and B are the top of theirs: E-2 is 12 + 4 = 16.
  constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = token[0];
  const bool small = std::islower(static_cast<unsigned char>(letter)) != 0;
  const int name = std::tolower(static_cast<unsigned char>(letter)) - 'a';
  // Not a note letter, so nothing is consumed: an effect may stand alone and leave the channel's
  // note as it is.
  if (name < 0 || name > 6) return 0;
  if (token.size() < 3 || (token[1] != '-' && token[1] != '#') || token[2] < '1' ||
      token[2] > '3') {
    Bad(token, "a note is written like E-2 or F#3");
  }
  const int note = (token[2] - '1') * 12 + kSemitone[name] + (token[1] == '#' ? 1 : 0);
  // Only B#3 gets this far up, as 24 + 11 + 1 = 36.
  if (note > kHighestNote) Bad(token, "above B-3");
  e.period = PeriodOf(note);
  e.sample = small ? voice.second_sample : voice.sample;
  // Sample 0 would keep the channel's old sound, so a letter case the voice does not define is
  // refused.
  if (e.sample == 0) Bad(token, "this voice has no such sound");
  return 3;
}

Event ParseToken(std::string_view token, const Voice& voice) {
  Event e;
  if (token == ".") return e;
  // Sets volume 0 without a new note, which silences the channel.
  if (token == "-") return {0, 0, 0xC, 0};
  // Tried before notes, since a kit letter may also be a note name: a lone C is the crash to the
  // drums.
  if (token.size() == 1 && voice.kit.contains(token[0])) {
    const DrumHit hit = voice.kit.at(token[0]);
    return {PeriodOf(hit.note), hit.sample, 0, 0};
  }
  const std::size_t at = ReadNote(token, voice, e);
  if (at == token.size()) return e;
  switch (token[at]) {
    case '~':
      if (at + 1 != token.size()) Bad(token, "nothing may follow ~");
      // Vibrato, speed 3 and depth 4.
      e.effect = 0x4;
      e.param = 0x34;
      break;
    case '^':
      e.effect = 0x0;
      e.param = Hex(token, at + 1);
      break;
    case 'v':
      e.effect = 0xC;
      e.param = Hex(token, at + 1);
      if (e.param > 0x40) Bad(token, "volume above 40");
      break;
    default:
      Bad(token, "unknown");
  }
  return e;
}

}  // namespace

std::vector<Event> ParseBar(std::string_view bar, const Voice& voice) {
  std::vector<Event> events;
  std::size_t i = 0;
  while (i < bar.size()) {
    if (bar[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(bar.find(' ', i), bar.size());
    events.push_back(ParseToken(bar.substr(i, end - i), voice));
    i = end;
  }
  if (events.size() != kRowsPerBar) {
    throw std::invalid_argument("a bar has " + std::to_string(events.size()) +
                                " rows, not 16: " + std::string(bar));
  }
  return events;
}

Pattern BuildPattern(const std::array<ChannelBars, kChannels>& bars,
                     const std::array<Voice, kChannels>& voices) {
  Pattern pattern{};
  for (int c = 0; c < kChannels; ++c) {
    for (int b = 0; b < kBarsPerPattern; ++b) {
      const std::vector<Event> events = ParseBar(bars[c][b], voices[c]);
      // Bar 2, row 5 lands in pattern row 2 * 16 + 5 = 37.
      for (int r = 0; r < kRowsPerBar; ++r) pattern[b * kRowsPerBar + r][c] = events[r];
    }
  }
  return pattern;
}

}  // namespace gormelax::music
