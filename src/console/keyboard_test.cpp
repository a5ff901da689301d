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
  host.Type({"b", keys::kBreak});
  EXPECT_THROW(console.PollKey(), BreakPressed);
  EXPECT_EQ(console.PollKey(), "");
}

TEST(PollKey, TheBreakKeyCutsALongDelayShort) {
  HeadlessHost host;
  Console console(host);
  host.TypeAt(1000000, keys::kBreak);
  EXPECT_THROW(console.BusyDelay(16777216), BreakPressed);
  EXPECT_EQ(host.NowUs(), 1000000);
}

}  // namespace
}  // namespace gormelax
