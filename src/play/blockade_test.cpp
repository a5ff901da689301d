// The blockade: three draws after one reseed, the colour and column clamps, and the wipe of
// the bar before.
#include "play/round_fixture.h"

namespace gormelax {
namespace {

struct Bar {
  float colour, column, width;
};
constexpr float kAny = -1;  // in `drawn`: any value; in `want`: the value drawn

struct BarCase {
  const char* name;
  Bar drawn;  // integer parts of Random x 15, x 80, x 20, in that order
  Bar want;
};
const BarCase kBarCases[] = {
    {"colour 0 becomes 1", {0, 40, kAny}, {1, 40, kAny}},
    {"colour 14 stays", {14, 40, kAny}, {14, 40, kAny}},
    {"column 79 with width 19 becomes 58", {kAny, 79, 19}, {kAny, 58, 19}},
    {"column 61 with width 17 becomes 60", {kAny, 61, 17}, {kAny, 60, 17}},
    {"column 60 with width 5 stays", {kAny, 60, 5}, {kAny, 60, 5}},
    {"column 0 becomes 3", {kAny, 0, kAny}, {kAny, 3, kAny}},
    {"column 2 becomes 3", {kAny, 2, kAny}, {kAny, 3, kAny}},
    {"column 3 stays", {kAny, 3, kAny}, {kAny, 3, kAny}},
    {"width 0 draws nothing", {kAny, 30, 0}, {kAny, 30, 0}},
};

Bar Drawn(const Draws& d) {
  return {IntegerPart(d[0] * 15), IntegerPart(d[1] * 80), IntegerPart(d[2] * 20)};
}
bool Matches(float value, float wanted) {
  return wanted == kAny || value == wanted;
}

using BarDraws = RoundTable<BarCase>;

TEST_P(BarDraws, ColourColumnWidthThenTheClamps) {
  const BarCase& c = GetParam();
  const double clock = ClockWhere(3, [&](const Draws& d) {
    const Bar b = Drawn(d);
    return Matches(b.colour, c.drawn.colour) && Matches(b.column, c.drawn.column) &&
           Matches(b.width, c.drawn.width);
  });
  const Bar drawn = Drawn(DrawsAt(clock, 3));
  host.SetTimeOfDay(clock, true);
  game.RedrawBlockade();  // the first of the run: column 0, nothing to wipe

  const Bar want = {c.want.colour == kAny ? drawn.colour : c.want.colour,
                    c.want.column == kAny ? drawn.column : c.want.column,
                    c.want.width == kAny ? drawn.width : c.want.width};
  EXPECT_EQ(state.BlockadeColour, want.colour) << c.name;
  EXPECT_EQ(state.BlockadeColumn, want.column) << c.name;
  EXPECT_EQ(state.BlockadeWidth, want.width) << c.name;
  const int column = static_cast<int>(want.column), width = static_cast<int>(want.width);
  EXPECT_EQ(TextAt(16, column, width), Repeat("▄", width)) << c.name;
  EXPECT_EQ(TextAt(16, column - 1, 1) + TextAt(16, column + width, 1), "  ") << c.name;
  for (int i = 0; i < width; ++i) {
    EXPECT_EQ(AttrAt(16, column + i), Attr(want.colour, state.Colours.C0)) << c.name << ", " << i;
  }
}
INSTANTIATE_TEST_SUITE_P(Blockade, BarDraws, ::testing::ValuesIn(kBarCases), CaseName());

TEST_F(RoundTest, EachRedrawWipesTheBarBefore) {
  // A wide bar first, so that the next one leaves some of its cells to wipe.
  host.SetTimeOfDay(ClockWhere(3, [](const Draws& d) { return Drawn(d).width == 19; }), true);
  game.RedrawBlockade();
  const int old_column = static_cast<int>(state.BlockadeColumn);
  host.SetTimeOfDay(43200.5, true);
  game.RedrawBlockade();
  const int column = static_cast<int>(state.BlockadeColumn);
  const int width = static_cast<int>(state.BlockadeWidth);
  ASSERT_TRUE(old_column < column || old_column + 19 > column + width) << "nothing left to wipe";
  for (int c = 1; c <= 80; ++c) {
    const bool in_bar = c >= column && c < column + width;
    EXPECT_EQ(TextAt(16, c, 1), in_bar ? "▄" : " ") << "column " << c;
  }
}

}  // namespace
}  // namespace gormelax
