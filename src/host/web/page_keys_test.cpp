// The page's key events as the console's keys: the DOM's codes and characters, with the
// modifiers as the page passes them. Plain C++, so it runs with the desktop's tests.
#include "host/web/page_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gormelax {
namespace {

// The two-byte form of a key without a character: a NUL, then the scan code. The NUL is built by
// count, since a "\0" literal would be read as an empty string.
std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

TEST(PageKeys, EventsBecomeTheConsolesKeys) {
  const struct {
    const char* name;
    // After the code and character the flags run ctrl, alt, shift, num_lock, so a Shift case needs
    // two leading falses and a Num Lock case three.
    PageKeyEvent event;
    std::vector<std::string> want;
  } cases[] = {
      {"Home", {"Home", 0}, {Ext(0x47)}},
      {"End", {"End", 0}, {Ext(0x4F)}},
      {"F1", {"F1", 0}, {Ext(0x3B)}},
      {"F10", {"F10", 0}, {Ext(0x44)}},
      {"F12", {"F12", 0}, {Ext(0x86)}},
      {"Shift+F1", {"F1", 0, false, false, true}, {Ext(0x54)}},
      {"Shift+Tab", {"Tab", 0, false, false, true}, {Ext(0x0F)}},
      {"a", {"KeyA", 'a'}, {"a"}},
      {"Shift+A", {"KeyA", 'A', false, false, true}, {"A"}},
      {"Caps Lock C, no Shift", {"KeyC", 'C'}, {"C"}},
      {"Caps Lock M, no Shift", {"KeyM", 'M'}, {"M"}},
      {"Caps Lock and Shift: m", {"KeyM", 'm', false, false, true}, {"m"}},
      {"Ctrl+A", {"KeyA", 'a', true}, {"\x01"}},
      {"Ctrl+Shift+A", {"KeyA", 'A', true, false, true}, {"\x01"}},
      {"Alt+A", {"KeyA", 'a', false, true}, {Ext(0x1E)}},
      {"Alt+Q on AZERTY (KeyA)", {"KeyA", 'q', false, true}, {Ext(0x10)}},
      {"Cyrillic layout: Alt+KeyQ", {"KeyQ", U'\u0439', false, true}, {Ext(0x10)}},
      {"keypad 4, Num Lock off", {"Numpad4", 0}, {"4"}},
      {"keypad 4, Num Lock on", {"Numpad4", '4', false, false, false, true}, {"4"}},
      {"Digit1 with Shift: !", {"Digit1", '!', false, false, true}, {"!"}},
      {"a character of code page 437", {"Quote", U'\u00e9'}, {"\x82"}},
      {"a character code page 437 lacks", {"KeyQ", U'\u0439'}, {}},
      {"an unknown key", {"LaunchMail", 0}, {}},
  };
  for (const auto& c : cases) {
    // A fresh PageKeys for each case keeps one event's keys out of the next one's comparison; an
    // empty want means that nothing may be queued.
    PageKeys keys;
    keys.Handle(c.event);
    EXPECT_EQ(std::vector<std::string>(keys.keys().begin(), keys.keys().end()), c.want) << c.name;
    EXPECT_FALSE(keys.TakeBreak()) << c.name;
  }
}

TEST(PageKeys, CtrlCAndCtrlBreakAreTheBreakNotKeys) {
  // Ctrl+C is a break whether the letter comes as c or C, because both map to the same PC key;
  // Pause with Ctrl takes the same path with no character at all.
  for (const PageKeyEvent& e :
       {PageKeyEvent{"KeyC", 'c', true}, PageKeyEvent{"KeyC", 'C', true, false, true},
        PageKeyEvent{"Pause", 0, true}}) {
    PageKeys keys;
    keys.Handle(e);
    EXPECT_TRUE(keys.keys().empty()) << e.code;
    EXPECT_EQ(keys.breaks(), 1) << e.code;
    // The first call consumes the flag, so the second must find none.
    EXPECT_TRUE(keys.TakeBreak()) << e.code;
    EXPECT_FALSE(keys.TakeBreak()) << e.code;
  }
}

}  // namespace
}  // namespace gormelax
