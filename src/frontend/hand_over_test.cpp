// The screens hand over through the dispatcher: out of a round by the quit box, and round
// again, as often as a player likes.
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/front_end_test.h"

// Heap in use as AddressSanitizer counts it; absent without it, and then malloc's own count.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace gormelax {
namespace {

std::size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

bool MenuShown(const Grid& grid) {
  constexpr char kTitle[] = " GAME MENU ";
  for (int i = 0; i < 11; ++i) {
    if (grid[5][34 + i].character != static_cast<std::uint8_t>(kTitle[i])) return false;
  }
  return true;
}

bool QuitBoxShown(const Grid& grid) {
  return grid[7][26].character == 'Y';
}

class HandOverTest : public FrontEndTest {};

TEST_F(HandOverTest, MainMenuFromTheQuitBoxKeepsTheRecord) {
  state.Points = 40, state.Lives = 2, state.Level = 0, state.CannonColumn = 30;
  host.Type({"1", "q", "2"});
  host.StopWhenScriptDone(500'000);
  RunFrom(Screen::kGameMenu);
  EXPECT_EQ(TextAt(6, 35, 11), " GAME MENU ");
  EXPECT_EQ(TextAt(9, 32, 17), "1)  Play Game    ");
  EXPECT_EQ(state.Points, 40);
  EXPECT_EQ(state.Lives, 2);
  EXPECT_EQ(state.Level, 0);
  EXPECT_EQ(state.CannonColumn, 30);
  EXPECT_TRUE(host.notes().empty());
}

TEST_F(HandOverTest, HuhGoesBackToTheRoundWithTheBoxErased) {
  std::vector<Grid> shown;
  host.on_present = [&](const Grid& grid, const CursorState&) { shown.push_back(grid); };
  host.Type({"1", "q"});
  host.TypeAt(1'000'000, "3");
  host.StopWhenScriptDone(500'000);
  RunFrom(Screen::kGameMenu);
  const auto box = std::find_if(shown.begin(), shown.end(), QuitBoxShown);
  ASSERT_NE(box, shown.end());
  ASSERT_NE(box, shown.begin());
  const Grid& before = *(box - 1);
  EXPECT_FALSE(MenuShown(before)) << "the round was on the screen";
  // The first picture after "3": the poll that opened the box goes on and redraws the cannon
  // and the status line; nothing else of the round has moved yet.
  const auto after = std::find_if(box, shown.end(), [](const Grid& g) { return !QuitBoxShown(g); });
  ASSERT_NE(after, shown.end()) << "the round goes on";
  const Cell erased{' ', static_cast<std::uint8_t>(Attr(state.Colours.C9, state.Colours.C0))};
  for (int row = 1; row <= 25; ++row) {
    if (row == 20 || row == 22) continue;
    for (int column = 1; column <= 80; ++column) {
      const bool in_box = row >= 6 && row <= 16 && column >= 20 && column <= 61;
      const Cell& now = (*after)[row - 1][column - 1];
      EXPECT_EQ(now, in_box ? erased : before[row - 1][column - 1]) << row << "," << column;
    }
  }
  EXPECT_EQ(state.LastKey, "") << "the round has polled again since";
}

TEST_F(HandOverTest, TenThousandTripsGrowNeitherTheStackNorTheHeap) {
  constexpr int kTrips = 10'000;
  // One trip's keys at a time, so that the key buffer stays the same size throughout.
  for (int i = 0; i < kTrips; ++i) {
    for (const char* key : {"1", "q", "2"}) host.TypeAt(i, key);
  }
  host.StopWhenScriptDone(0);
  int trips = 0;
  bool was_menu = false;
  std::uintptr_t deepest = UINTPTR_MAX, shallowest = 0;
  std::size_t heap_early = 0, heap_late = 0;
  host.on_present = [&](const Grid& grid, const CursorState&) {
    const bool menu = MenuShown(grid);
    if (menu && !was_menu) {
      ++trips;
      // The same call path every time: any growth moves the frame down.
      const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
      deepest = std::min(deepest, frame);
      shallowest = std::max(shallowest, frame);
      if (trips == 100) heap_early = HeapInUse();
      if (trips == kTrips) heap_late = HeapInUse();
    }
    was_menu = menu;
  };
  RunFrom(Screen::kGameMenu);
  EXPECT_EQ(trips, kTrips + 1) << "every trip came back to the menu";
  EXPECT_EQ(deepest, shallowest) << "the stack grew by " << shallowest - deepest << " bytes";
  EXPECT_GT(heap_early, 0u);
  // Some slack for the key buffer's blocks; one small block kept a trip would show as a
  // hundred kilobytes.
  EXPECT_LT(heap_late, heap_early + 4096) << "from " << heap_early << " to " << heap_late;
}

}  // namespace
}  // namespace gormelax
