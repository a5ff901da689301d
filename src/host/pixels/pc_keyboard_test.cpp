/*
 * Checks the two ways into the keyboard code: key presses through ActionOfKey and typed text
 * through KeysOfText. Two tests walk tables of named cases, and one loops over the keypad's
 * digits. The expected scan codes are written out as numbers, so a changed entry in the scan
 * tables shows up here instead of changing both sides of the comparison.
 */
#include "host/pixels/pc_keyboard.h"

#include <gtest/gtest.h>

namespace gormelax::pixels {
namespace {

// Builds the two-byte key by hand, apart from ExtendedKey, so that the test does not lean on the
// code it checks. The zero byte needs the count-and-character constructor: a plain "\0" literal
// would convert to an empty string.
std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

// Covers each branch of ActionOfKey, with the combined modifiers that show which one wins:
// Ctrl+Alt+Left must give 115, the Ctrl code, and Alt+Shift+F1 must give 104, the Alt code.
TEST(PcKeyboard, KeysBecomeTheConsolesKeys) {
  using K = KeyAction::Kind;
  // Fields not named keep their default of false, so each constant holds down just what its name
  // says.
  const Modifiers none, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true},
      num{.num_lock = true}, ctrl_alt{.ctrl = true, .alt = true},
      alt_shift{.shift = true, .alt = true};
  // A row that wants kText with an empty key expects ActionOfKey to return a default KeyAction,
  // leaving the press to the text path. A new row needs a name of its own, as that is what a
  // failure prints.
  const struct {
    const char* name;
    PcKey key;
    Modifiers modifiers;
    KeyAction want;
  } cases[] = {
      {"keypad 4 without Num Lock", PcKey::kKeypad4, none, {K::kKey, "4"}},
      {"keypad 4 with Num Lock", PcKey::kKeypad4, num, {K::kKey, "4"}},
      {"keypad 6 without Num Lock", PcKey::kKeypad6, none, {K::kKey, "6"}},
      {"keypad 8 with Num Lock", PcKey::kKeypad8, num, {K::kKey, "8"}},
      {"keypad 0 without Num Lock", PcKey::kKeypad0, none, {K::kKey, "0"}},
      {"keypad . without Num Lock is Delete", PcKey::kKeypadPeriod, none, {K::kKey, Ext(83)}},
      {"keypad . with Num Lock", PcKey::kKeypadPeriod, num, {K::kKey, "."}},
      {"keypad Enter", PcKey::kKeypadEnter, num, {K::kKey, "\r"}},
      {"Enter", PcKey::kEnter, none, {K::kKey, "\r"}},
      {"Backspace", PcKey::kBackspace, none, {K::kKey, "\b"}},
      {"Escape", PcKey::kEscape, none, {K::kKey, "\x1b"}},
      {"Tab", PcKey::kTab, none, {K::kKey, "\t"}},
      {"Shift+Tab", PcKey::kTab, shift, {K::kKey, Ext(15)}},
      {"Up", PcKey::kUp, none, {K::kKey, Ext(72)}},
      {"Down", PcKey::kDown, num, {K::kKey, Ext(80)}},
      {"Left", PcKey::kLeft, none, {K::kKey, Ext(75)}},
      {"Right", PcKey::kRight, none, {K::kKey, Ext(77)}},
      {"Home", PcKey::kHome, none, {K::kKey, Ext(71)}},
      {"End", PcKey::kEnd, none, {K::kKey, Ext(79)}},
      {"Page Up", PcKey::kPageUp, none, {K::kKey, Ext(73)}},
      {"Page Down", PcKey::kPageDown, none, {K::kKey, Ext(81)}},
      {"Insert", PcKey::kInsert, none, {K::kKey, Ext(82)}},
      {"Delete", PcKey::kDelete, none, {K::kKey, Ext(83)}},
      {"Ctrl+Left", PcKey::kLeft, ctrl, {K::kKey, Ext(115)}},
      {"Ctrl+Right", PcKey::kRight, ctrl, {K::kKey, Ext(116)}},
      {"Ctrl+End", PcKey::kEnd, ctrl, {K::kKey, Ext(117)}},
      {"F1", PcKey::kF1, none, {K::kKey, Ext(59)}},
      {"F10", PcKey::kF10, none, {K::kKey, Ext(68)}},
      {"F11", PcKey::kF11, none, {K::kKey, Ext(133)}},
      {"F12", PcKey::kF12, none, {K::kKey, Ext(134)}},
      {"Shift+F1", PcKey::kF1, shift, {K::kKey, Ext(84)}},
      {"Ctrl+F1", PcKey::kF1, ctrl, {K::kKey, Ext(94)}},
      {"Ctrl+F10", PcKey::kF10, ctrl, {K::kKey, Ext(103)}},
      {"Ctrl+F11", PcKey::kF11, ctrl, {K::kKey, Ext(137)}},
      {"Ctrl+F12", PcKey::kF12, ctrl, {K::kKey, Ext(138)}},
      {"Alt+F1", PcKey::kF1, alt, {K::kKey, Ext(104)}},
      {"Alt+F12", PcKey::kF12, alt, {K::kKey, Ext(140)}},
      {"Alt+Page Up", PcKey::kPageUp, alt, {K::kKey, Ext(153)}},
      {"Alt+Page Down", PcKey::kPageDown, alt, {K::kKey, Ext(161)}},
      {"Ctrl+Page Up", PcKey::kPageUp, ctrl, {K::kKey, Ext(132)}},
      {"Alt+Home", PcKey::kHome, alt, {K::kKey, Ext(151)}},
      {"Alt+Delete", PcKey::kDelete, alt, {K::kKey, Ext(163)}},
      {"Ctrl+Insert", PcKey::kInsert, ctrl, {K::kKey, Ext(146)}},
      {"Ctrl+Alt+Left is Ctrl+Left", PcKey::kLeft, ctrl_alt, {K::kKey, Ext(115)}},
      {"Alt+Shift+F1 is Alt+F1", PcKey::kF1, alt_shift, {K::kKey, Ext(104)}},
      {"Ctrl+C breaks", PcKey::kC, ctrl, {K::kBreak, ""}},
      {"Ctrl+Break breaks", PcKey::kPause, ctrl, {K::kBreak, ""}},
      {"Pause alone is nothing", PcKey::kPause, none, {K::kText, ""}},
      {"Ctrl+A", PcKey::kA, ctrl, {K::kKey, "\x01"}},
      {"Ctrl+Z", PcKey::kZ, ctrl, {K::kKey, "\x1a"}},
      {"Alt+Q", PcKey::kQ, alt, {K::kKey, Ext(16)}},
      {"Alt+M", PcKey::kM, alt, {K::kKey, Ext(50)}},
      {"Alt+1", PcKey::kDigit1, alt, {K::kKey, Ext(120)}},
      {"Alt+0", PcKey::kDigit0, alt, {K::kKey, Ext(129)}},
      {"Alt+9", PcKey::kDigit9, alt, {K::kKey, Ext(128)}},
      {"Ctrl+Alt+1 is nothing", PcKey::kDigit1, ctrl_alt, {K::kText, ""}},
      {"Ctrl+Alt+0 is nothing", PcKey::kDigit0, ctrl_alt, {K::kText, ""}},
      {"Ctrl+1 comes as text", PcKey::kDigit1, ctrl, {K::kText, ""}},
      {"a top-row digit comes as text", PcKey::kDigit4, none, {K::kText, ""}},
  };
  // KeyAction's defaulted == compares kind and key together, so a break that also carried a key
  // would fail.
  for (const auto& c : cases) EXPECT_EQ(ActionOfKey(c.key, c.modifiers), c.want) << c.name;
}

// The instructions send players to the keypad: each of its digits is that digit with Num Lock
// on or off.
TEST(PcKeyboard, EveryKeypadDigitIsItsDigit) {
  for (int n = 0; n <= 9; ++n) {
    // Counts up from kKeypad0, so the ten keypad digits must stay consecutive and ascending in
    // PcKey, as ActionOfKey itself requires.
    const auto key = static_cast<PcKey>(static_cast<int>(PcKey::kKeypad0) + n);
    const KeyAction digit{KeyAction::Kind::kKey, std::string(1, static_cast<char>('0' + n))};
    // The empty braces are a Modifiers with nothing held and Num Lock off.
    EXPECT_EQ(ActionOfKey(key, {}), digit) << "keypad " << n << " without Num Lock";
    EXPECT_EQ(ActionOfKey(key, {.num_lock = true}), digit) << "keypad " << n << " with Num Lock";
  }
}

// The malformed rows check that the decoder drops the broken sequence and nothing after it. In
// "\xC3\xC3\xA9" the first C3 finds no continuation byte and is dropped; the second joins A9 to
// make U+00E9, which is 0x82 in code page 437.
TEST(PcKeyboard, TextBecomesCodePage437Keys) {
  // In these literals a hex escape takes in every hex digit that follows, so the letter after a
  // broken sequence is z; an a or b there would become part of the escape.
  const struct {
    const char* name;
    const char* utf8;
    // One string for each key expected, in order; an empty list means that all the input is
    // dropped.
    std::vector<std::string> want;
  } cases[] = {
      {"ASCII", "q2 ", {"q", "2", " "}},
      {"sharp s", "ß", {"\xE1"}},
      {"e acute and pound", "é£", {"\x82", "\x9C"}},
      {"no code page 437 code", "€x", {"x"}},
      {"control characters", "\r\x7f", {}},
      {"a character cut short", "\xC3", {}},
      {"a stray continuation byte", "\x80z", {"z"}},
      {"a two-byte character cut short, then a letter", "\xC3z", {"z"}},
      {"a three-byte character cut short, then a letter", "\xE2\x95z", {"z"}},
      {"a four-byte character cut short, then a letter", "\xF0\x9F\x98z", {"z"}},
      {"a character cut short, then another", "\xC3\xC3\xA9", {"\x82"}},
      {"an invalid lead, then a letter", "\xFFz", {"z"}},
  };
  // The text is passed as a C string, so it ends at its first zero byte and no row can test one.
  for (const auto& c : cases) EXPECT_EQ(KeysOfText(c.utf8), c.want) << c.name;
}

}  // namespace
}  // namespace gormelax::pixels
