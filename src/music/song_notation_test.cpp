/*
 * Feeds ParseBar one bar per table row: the first table compares the event of row 0 with the
 * expected one, the second expects std::invalid_argument.
 */
#include "music/song_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gormelax::music {
namespace {

const Voice kGuitar{6, 5, {}};
// Both samples are 0, so a small-letter note has no second sound to take and is refused. K plays
// sample 1 at note 24, two octaves above C-1: period 856 / 4 = 214.
const Voice kDrums{0, 0, {{'K', {1, 24}}}};

std::string Bar(const std::string& first) {
  // Fifteen rests fill the bar to sixteen rows, so a `first` holding two tokens makes seventeen.
  return first + " . . . . . . . . . . . . . . .";
}

TEST(SongNotationTest, TokensBecomeEvents) {
  struct Case {
    const char* name;
    const char* token;
    const Voice& voice;
    // Period, sample, effect, parameter; a token without a note leaves the first two 0.
    Event want;
  };
  const Case cases[] = {
      {"nothing", ".", kGuitar, {}},
      {"a stop is volume 0", "-", kGuitar, {0, 0, 0xC, 0}},
      {"the lowest note", "C-1", kGuitar, {856, 6, 0, 0}},
      {"a sharp", "F#2", kGuitar, {302, 6, 0, 0}},
      {"the highest note", "B-3", kGuitar, {113, 6, 0, 0}},
      {"small letters take the second sound", "e-2", kGuitar, {339, 5, 0, 0}},
      {"a drum", "K", kDrums, {214, 1, 0, 0}},
      {"vibrato goes on", "~", kGuitar, {0, 0, 0x4, 0x34}},
      {"a note with an arpeggio", "E-2^37", kGuitar, {339, 6, 0x0, 0x37}},
      {"an arpeggio goes on", "^47", kGuitar, {0, 0, 0x0, 0x47}},
      {"volume", "G-2v20", kGuitar, {285, 6, 0xC, 0x20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBar(Bar(c.token), c.voice)[0], c.want) << c.name;
  }
}

TEST(SongNotationTest, MistakesAreRefusedByName) {
  struct Case {
    const char* name;
    // A whole bar, not a token, so that a case can also get the row count wrong.
    std::string bar;
    const Voice& voice;
  };
  const Case cases[] = {
      {"a note without octave", Bar("E-"), kGuitar},
      {"an octave too high", Bar("C-4"), kGuitar},
      {"a drum the kit lacks", Bar("S"), kDrums},
      {"a second sound the voice lacks", Bar("e-2"), kDrums},
      {"volume above 40", Bar("E-2v41"), kGuitar},
      {"unknown effect", Bar("E-2x"), kGuitar},
      {"fifteen rows", ". . . . . . . . . . . . . . .", kGuitar},
      {"seventeen rows", Bar(". ."), kGuitar},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ParseBar(c.bar, c.voice), std::invalid_argument) << c.name;
  }
}

}  // namespace
}  // namespace gormelax::music
