/*
 * Pushes SDL events at a real WindowHost and checks what comes out of PollKeys, TakeBreak and
 * fullscreen, so the key translation is tested together with the host that calls it. Each test
 * pushes its events first and then polls, since nothing is translated until the host polls.
 */
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include "host/window/window_host.h"
#include "host/window/window_test_support.h"

namespace gormelax {
namespace {

using testing::Press;

// An extended key is two characters, a zero and then the scan code. The zero is built by count
// because a string made from the literal "\0" would be empty.
std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

class SdlKeysTest : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the variable is removed after each test to
  // keep it from reaching later ones.
  void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }
  KeyBuffer Poll() {
    // A fresh buffer for each poll, so a comparison sees just the keys that came since the poll
    // before.
    KeyBuffer keys;
    host.PollKeys(keys);
    return keys;
  }
  WindowHost host{testing::TestWindow()};
};

TEST_F(SdlKeysTest, PushedKeysReachTheConsoleAsItsKeys) {
  // Cases with both a key and a text event, such as keypad 4 with Num Lock on or Alt+Q, want a
  // single entry and so catch a key counted twice. The keypad's digits stay digits with Num Lock
  // off, while its point becomes the same code as Delete.
  const struct {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;  // what SDL's text event carries, if it sends one
    KeyBuffer want;
  } cases[] = {
      {"a letter", SDL_SCANCODE_C, SDLK_c, KMOD_NONE, "c", {"c"}},
      {"a capital", SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT, "Q", {"Q"}},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, " ", {" "}},
      {"a top-row digit", SDL_SCANCODE_4, SDLK_4, KMOD_NONE, "4", {"4"}},
      {"keypad 4, Num Lock on", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, "4", {"4"}},
      {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, nullptr, {"4"}},
      {"keypad 6, Num Lock on", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NUM, "6", {"6"}},
      {"keypad 6, Num Lock off", SDL_SCANCODE_KP_6, SDLK_KP_6, KMOD_NONE, nullptr, {"6"}},
      {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8", {"8"}},
      {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, nullptr, {"8"}},
      {"keypad 9, Num Lock off", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, nullptr, {"9"}},
      {"keypad point, Num Lock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, ".", {"."}},
      {"keypad point, Num Lock off",
       SDL_SCANCODE_KP_PERIOD,
       SDLK_KP_PERIOD,
       KMOD_NONE,
       nullptr,
       {Ext(83)}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, nullptr, {"\r"}},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, {"\r"}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, {"\b"}},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, {"\x1b"}},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, nullptr, {"\t"}},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, nullptr, {Ext(72)}},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, nullptr, {Ext(75)}},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, nullptr, {Ext(71)}},
      {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, nullptr, {Ext(79)}},
      {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, nullptr, {Ext(82)}},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, nullptr, {Ext(83)}},
      {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, nullptr, {Ext(73)}},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, nullptr, {Ext(81)}},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, nullptr, {Ext(59)}},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, nullptr, {Ext(68)}},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, nullptr, {Ext(134)}},
      {"Shift+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, nullptr, {Ext(135)}},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, nullptr, {Ext(115)}},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, nullptr, {Ext(116)}},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, nullptr, {Ext(117)}},
      {"Alt+Q, whose letter SDL also sends", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, "q", {Ext(16)}},
      {"a key the console has no use for", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_NONE, nullptr, {}},
  };
  // One window serves all the cases in turn, so a text wrongly left to be skipped after one case
  // would show up as a missing key in a later one.
  for (const auto& c : cases) {
    Press(c.scancode, c.sym, c.mod, c.text);
    EXPECT_EQ(Poll(), c.want) << c.name;
    EXPECT_FALSE(host.TakeBreak()) << c.name;
  }
}

TEST_F(SdlKeysTest, TextOutsideAsciiIsTypedAsCodePage437) {
  const struct {
    const char* name;
    const char* text;
    KeyBuffer want;
  } cases[] = {
      {"sharp s", "ß", {"\xE1"}},
      {"a pound and an e acute", "£é", {"\x9C", "\x82"}},
      {"no code page 437 code", "€", {}},
  };
  for (const auto& c : cases) {
    // A text event with no key event before it, so nothing has asked for it to be skipped. One
    // event can give several keys, as the pound and the e acute do, or none, as the euro sign
    // does.
    SDL_Event typed = testing::Text(c.text);
    SDL_PushEvent(&typed);
    EXPECT_EQ(Poll(), c.want) << c.name;
  }
}

TEST_F(SdlKeysTest, CtrlCAndCtrlBreakAreTheBreakKey) {
  for (const auto& [name, scancode, sym] : {std::tuple{"Ctrl+C", SDL_SCANCODE_C, SDLK_c},
                                            {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE}}) {
    Press(scancode, sym, KMOD_LCTRL);
    EXPECT_EQ(Poll(), KeyBuffer{}) << name;
    // The break is not put among the keys, and asking for it clears it: the first TakeBreak is
    // true and the second false.
    EXPECT_TRUE(host.TakeBreak()) << name;
    EXPECT_FALSE(host.TakeBreak()) << name;
  }
}

TEST_F(SdlKeysTest, AltEnterAndF11ToggleFullscreenAndTypeNothing) {
  Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  // The toggle happens while the host polls, so the poll must come before fullscreen is asked. The
  // second half depends on the first: F11 has to bring the window back from the state Alt+Enter
  // left.
  EXPECT_EQ(Poll(), KeyBuffer{});
  EXPECT_TRUE(host.fullscreen());
  Press(SDL_SCANCODE_F11, SDLK_F11);
  EXPECT_EQ(Poll(), KeyBuffer{});
  EXPECT_FALSE(host.fullscreen());
}

}  // namespace
}  // namespace gormelax
