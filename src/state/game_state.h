// The one record of the game. Its initialisers are the values start-up gives every run;
// nothing is kept between runs.
#pragma once

#include <array>
#include <string>

namespace gormelax {

// Seventeen colour codes, named as the Color Definition screen names them.
struct ColourTable {
  float C0 = 0, C1 = 0, C2 = 0, C3 = 0, C4 = 0, C5 = 0, C6 = 0, C7 = 0;
  float C8 = 0, C9 = 0, C10 = 0, C11 = 0, C12 = 0, C13 = 0, C14 = 0, C15 = 0;
  float C30 = 0;
};

inline constexpr ColourTable kColourScheme = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                              9, 10, 11, 12, 13, 14, 15, 30};
inline constexpr ColourTable kMonochromeScheme = {1, 1, 1, 1, 1, 1, 1, 1, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0};

struct GameState {
  GameState();

  // Drawing strings, each box string 40 characters: a blank, the frame, a blank.
  std::string DoubleBoxTop, DoubleBoxSide, DoubleBoxDivider, DoubleBoxBottom;
  std::string SingleBoxTop, SingleBoxSide, SingleBoxBottom;
  std::string CannonShape;
  // Even entries face right, odd ones left; entry 2k or 2k+1 is row k of the slug.
  std::array<std::string, 8> SlugSprite;

  // Settings, changed only on the configuration screens.
  float FiringDelay = 150;
  float Lives = 10;
  float PointsPerHit = 10;
  float SlugDroppingPercent = 2;
  float DroppingSpeed = 2;
  float LevelDroppingsInitiated = 3;
  float LevelBlockadeInitiated = 6;

  ColourTable Colours;

  // Play.
  float CannonColumn = 15;
  float SlugColumn = 3;
  float SlugRow = 5;
  float SlugHeading = 0;
  float ShotPending = 0;
  float SlugHit = 0;
  float ShieldOn = 0;
  float BlockadeOn = 0;
  float BlockadeColumn = 0;
  float BlockadeWidth = 0;
  float BlockadeColour = 0;
  float Points = 0;
  float Level = 0;

  // The latest PollKey, whichever screen made it.
  std::string LastKey;

  // Restart Game: Points 0, Lives 10, Level 0, ShieldOn 0, and nothing else.
  void ResetPlayState();
};

// The slug's picture, as the title screen stores it.
std::array<std::string, 8> SlugPicture();

}  // namespace gormelax
