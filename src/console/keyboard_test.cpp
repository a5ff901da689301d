/*
 * Drives PollKey through a headless host whose clock and keys the test sets. Keys are typed at
 * once or for a given time, a BusyDelay lets that time pass, and the polls then show which keys
 * were kept, in which order, and what the break key does to them.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

TEST(PollKey, TakesOneKeyAtATimeWithoutWaiting) {
  HeadlessHost host;
  Console console(host);
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(host.NowUs(), 0);
  host.Type({keys::kLeft, "q", " "});
  // The length is given because the key begins with byte 0, where a plain literal would end. K is
  // 75, the scan code of Left.
  EXPECT_EQ(console.PollKey(), std::string("\0K", 2));
  EXPECT_EQ(console.PollKey(), "q");
  EXPECT_EQ(console.PollKey(), " ");
  EXPECT_EQ(console.PollKey(), "");
}

TEST(PollKey, KeysTypedDuringADelayWaitInTheBuffer) {
  HeadlessHost host;
  Console console(host);
  host.TypeAt(5000, "a");
  host.TypeAt(6000, "b");
  console.BusyDelay(100);  // 10 ms
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.PollKey(), "b");
}

TEST(PollKey, TheScreenIsShownBeforeEveryPoll) {
  HeadlessHost host;
  Console console(host);
  console.Locate(3, 4, 0);
  console.PrintText("seen");
  (void)console.PollKey();
  EXPECT_EQ(host.TextAt(3, 4, 4), "seen");
}

TEST(PollKey, TheBreakKeyStopsAndEmptiesTheBuffer) {
  HeadlessHost host;
  Console console(host);
  host.Type({"a"});
  EXPECT_EQ(console.PollKey(), "a");
  // The b is typed before the break and still goes: CheckBreak empties the buffer before it
  // throws, so the next poll finds nothing.
  host.Type({"b", keys::kBreak});
  EXPECT_THROW(console.PollKey(), BreakPressed);
  EXPECT_EQ(console.PollKey(), "");
}

TEST(KeyBuffer, HoldsFifteenKeysAndDropsTheSixteenth) {
  KeyBuffer keys;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keys.Push(std::string(1, static_cast<char>('a' + i))));
  EXPECT_FALSE(keys.Push("z"));
  EXPECT_EQ(keys.size(), 15u);
  keys.pop_front();
  EXPECT_TRUE(keys.Push("y")) << "room again once a key is taken";
  EXPECT_EQ(keys.front(), "b");
}

// Keys pressed at their own times, as a held key repeats: the buffer fills, and the keys
// pressed while it is full are lost; the oldest stay.
TEST(PollKey, KeysPressedWhileFifteenWaitAreLost) {
  HeadlessHost host;
  Console console(host);
  // Twenty keys, a to t, one microsecond apart. The first fifteen, a to o, fill the buffer and p
  // to t find no room.
  for (int i = 0; i < 20; ++i) host.TypeAt(1000 + i, std::string(1, static_cast<char>('a' + i)));
  console.BusyDelay(100);  // 10 ms
  std::string got;
  for (std::string key = console.PollKey(); !key.empty(); key = console.PollKey()) got += key;
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(PollKey, TheBreakKeyIsNeverLost) {
  HeadlessHost host;
  Console console(host);
  // The buffer is full when the break comes. It still gets through because CheckBreak asks the
  // host for it apart from the buffered keys.
  for (int i = 0; i < 20; ++i) host.TypeAt(1000, "x");
  host.TypeAt(2000, keys::kBreak);
  console.BusyDelay(100);
  EXPECT_THROW(console.PollKey(), BreakPressed);
  EXPECT_EQ(console.PollKey(), "") << "the buffer was emptied";
}

TEST(PollKey, TheBreakKeyCutsALongDelayShort) {
  HeadlessHost host;
  Console console(host);
  host.TypeAt(1000000, keys::kBreak);
  // At 10 ms for 100 this delay would run for nearly 28 minutes, so a clock at exactly one second
  // shows that the break ended it.
  EXPECT_THROW(console.BusyDelay(16777216), BreakPressed);
  EXPECT_EQ(host.NowUs(), 1000000);
}

}  // namespace
}  // namespace gormelax
