/*
 * Plays terminal bytes into KeyDecoder on an invented clock and compares the keys that come out
 * with those the console should get. Decode drives a decoder through a list of reads and then past
 * the Escape timeout, and Show turns the resulting keys into text for comparison. The tests about
 * timing call Feed and Settle themselves, because there the exact microseconds matter. Where the
 * expected key depends on modifiers, one test takes it from the PC keyboard table instead of
 * spelling it out. Time passes only as an argument, so nothing here sleeps or needs a terminal.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/pixels/pc_keyboard.h"

namespace gormelax {
namespace {

using keys::Extended;

// Keys as decimal byte codes, so that control bytes and the leading 0 of an extended key can be
// read in a failure message: Escape followed by Up gives "[ 27 ][ 0 72 ]". The brackets keep key
// boundaries visible, so one two-byte key cannot compare equal to two one-byte keys. No keys at
// all give an empty string.
std::string Show(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) {
    out += "[";
    // Where plain char is signed, byte 225 would print as -31; unsigned char keeps it a code page
    // value.
    for (unsigned char c : k) out += " " + std::to_string(c);
    out += " ]";
  }
  return out;
}

// Feeds each chunk as one read, 1 ms apart, then lets the Escape timeout pass.
std::vector<std::string> Decode(KeyDecoder& decoder, const std::vector<std::string>& reads) {
  std::int64_t now = 1000000;
  for (const std::string& bytes : reads) {
    decoder.Feed(bytes, now);
    // Settling at the very time of the read must leave an open sequence alone. The cases cut
    // between reads rely on this: the next chunk comes 1000 us later, well inside the 40000 us
    // timeout.
    decoder.Settle(now);
    now += 1000;
  }
  // The clock already stands 1000 us past the last read, so a single read at 1000000 is settled at
  // 1041000. A lone Escape comes out as a key here, and a sequence cut short is dropped.
  decoder.Settle(now + KeyDecoder::kEscapeTimeoutUs);
  // keys() refers to the decoder's own buffer, so the keys are copied out before it is cleared.
  std::vector<std::string> out(decoder.keys().begin(), decoder.keys().end());
  decoder.keys().clear();
  return out;
}

// One row of the table. Each string in reads is a separate read, so splitting the bytes over
// several strings tests a sequence cut at that point; want lists the keys oldest first.
struct Case {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> want;
};

// Must stay above kCases, whose rows use it while being initialised in order of definition. Being
// a separate std::string also ends the hex escape: written as one literal, "\x1ba" would take the
// a as another hex digit.
const std::string kEsc = "\x1b";

// Rows for input that gives no key often end in a plain "a" or "q": that letter must come out
// alone, which shows both that nothing leaked from the dropped bytes and that the decoder is ready
// for the next key. A NUL byte needs the std::string(1, '\0') form, since a literal would end at
// it.
const Case kCases[] = {
    // Characters.
    {"letters keep their case", {"qQ 4"}, {"q", "Q", " ", "4"}},
    {"CR is Enter", {"\r"}, {"\r"}},
    {"LF is Enter", {"\n"}, {"\r"}},
    {"CR LF is one Enter", {"\r\n"}, {"\r"}},
    {"two CRs are two Enters", {"\r\r"}, {"\r", "\r"}},
    {"DEL is Backspace", {"\x7f"}, {"\b"}},
    {"BS is Backspace", {"\b"}, {"\b"}},
    {"Tab", {"\t"}, {"\t"}},
    {"Ctrl+A is code 1", {"\x01"}, {"\x01"}},
    {"Ctrl+Space is 0,3", {std::string(1, '\0')}, {Extended(3)}},
    // UTF-8 to code page 437.
    {"e acute is 130", {"\xc3\xa9"}, {"\x82"}},
    {"sharp s is 225", {"\xc3\x9f"}, {"\xe1"}},
    {"box drawing is 205", {"\xe2\x95\x90"}, {"\xcd"}},
    {"smiley is 1", {"\xe2\x98\xba"}, {"\x01"}},
    {"no-break space is 255", {"\xc2\xa0"}, {"\xff"}},
    {"euro sign has no code", {"\xe2\x82\xac", "a"}, {"a"}},
    {"emoji has no code", {"\xf0\x9f\x98\x80", "a"}, {"a"}},
    {"character split over reads", {"\xe2\x95", "\x90"}, {"\xcd"}},
    {"stray continuation byte dropped", {"\x80z"}, {"z"}},
    {"cut character dropped, next kept", {"\xc3z"}, {"z"}},
    {"cut three-byte character dropped, next kept", {"\xe2\x95z"}, {"z"}},
    {"cut four-byte character dropped, next kept", {"\xf0\x9f\x98z"}, {"z"}},
    {"cut character, then a whole one", {"\xc3\xc3\xa9"}, {"\x82"}},
    {"overlong slash dropped",
     {"\xc0\xaf"
      "a"},
     {"a"}},
    // Escape.
    {"lone Escape after the timeout", {kEsc}, {"\x1b"}},
    {"two Escapes", {kEsc + kEsc}, {"\x1b", "\x1b"}},
    {"Alt+q is 0,16", {kEsc + "q"}, {Extended(16)}},
    {"Alt+M is 0,50", {kEsc + "M"}, {Extended(50)}},
    {"Alt+1 is 0,120", {kEsc + "1"}, {Extended(120)}},
    {"Alt+a is 0,30", {kEsc + "a"}, {Extended(30)}},
    {"Alt+g is 0,34", {kEsc + "g"}, {Extended(34)}},
    {"Alt+L is 0,38", {kEsc + "L"}, {Extended(38)}},
    {"Alt+punctuation has no code", {kEsc + "!", "a"}, {"a"}},
    {"Escape then Tab", {kEsc + "\t"}, {"\x1b", "\t"}},
    // Cursor keys, xterm's normal and application forms.
    {"Up", {kEsc + "[A"}, {Extended(72)}},
    {"Down", {kEsc + "[B"}, {Extended(80)}},
    {"Right", {kEsc + "[C"}, {Extended(77)}},
    {"Left", {kEsc + "[D"}, {Extended(75)}},
    {"Up, application mode", {kEsc + "OA"}, {Extended(72)}},
    {"Left, application mode", {kEsc + "OD"}, {Extended(75)}},
    {"Home", {kEsc + "[H"}, {Extended(71)}},
    {"End", {kEsc + "[F"}, {Extended(79)}},
    {"Home, application mode", {kEsc + "OH"}, {Extended(71)}},
    {"End, application mode", {kEsc + "OF"}, {Extended(79)}},
    // Tilde forms.
    {"Home, vt220", {kEsc + "[1~"}, {Extended(71)}},
    {"Insert", {kEsc + "[2~"}, {Extended(82)}},
    {"Delete", {kEsc + "[3~"}, {Extended(83)}},
    {"End, vt220", {kEsc + "[4~"}, {Extended(79)}},
    {"Page Up", {kEsc + "[5~"}, {Extended(73)}},
    {"Page Down", {kEsc + "[6~"}, {Extended(81)}},
    {"Home, rxvt", {kEsc + "[7~"}, {Extended(71)}},
    {"End, rxvt", {kEsc + "[8~"}, {Extended(79)}},
    // Function keys.
    {"F1", {kEsc + "OP"}, {Extended(59)}},
    {"F4", {kEsc + "OS"}, {Extended(62)}},
    {"F1, vt220", {kEsc + "[11~"}, {Extended(59)}},
    {"F5", {kEsc + "[15~"}, {Extended(63)}},
    {"F6", {kEsc + "[17~"}, {Extended(64)}},
    {"F10", {kEsc + "[21~"}, {Extended(68)}},
    {"F11", {kEsc + "[23~"}, {Extended(133)}},
    {"F12", {kEsc + "[24~"}, {Extended(134)}},
    {"F1, Linux console", {kEsc + "[[A"}, {Extended(59)}},
    {"F5, Linux console", {kEsc + "[[E"}, {Extended(63)}},
    // Modifiers.
    {"Ctrl+Left", {kEsc + "[1;5D"}, {Extended(115)}},
    {"Ctrl+Right", {kEsc + "[1;5C"}, {Extended(116)}},
    {"Ctrl+End", {kEsc + "[1;5F"}, {Extended(117)}},
    {"Ctrl+End, tilde form", {kEsc + "[4;5~"}, {Extended(117)}},
    {"Ctrl+End, rxvt", {kEsc + "[8^"}, {Extended(117)}},
    {"Ctrl+Left, rxvt", {kEsc + "Od"}, {Extended(115)}},
    {"Ctrl+Left, old xterm", {kEsc + "O5D"}, {Extended(115)}},
    {"Ctrl+Home", {kEsc + "[1;5H"}, {Extended(119)}},
    {"Ctrl+Page Down", {kEsc + "[6;5~"}, {Extended(118)}},
    {"Shift+Left is Left", {kEsc + "[1;2D"}, {Extended(75)}},
    {"Shift+Insert, rxvt", {kEsc + "[2$"}, {Extended(82)}},
    {"Alt+Up", {kEsc + "[1;3A"}, {Extended(152)}},
    {"Ctrl+Up", {kEsc + "[1;5A"}, {Extended(141)}},
    {"Shift+F1", {kEsc + "[1;2P"}, {Extended(84)}},
    {"Ctrl+F5", {kEsc + "[15;5~"}, {Extended(98)}},
    {"Alt+F12", {kEsc + "[24;3~"}, {Extended(140)}},
    {"Shift+F11", {kEsc + "[23;2~"}, {Extended(135)}},
    {"Shift+Tab", {kEsc + "[Z"}, {Extended(15)}},
    {"Ctrl+F1", {kEsc + "[1;5P"}, {Extended(94)}},
    {"Ctrl+F10", {kEsc + "[21;5~"}, {Extended(103)}},
    {"Ctrl+F11", {kEsc + "[23;5~"}, {Extended(137)}},
    {"Ctrl+F12", {kEsc + "[24;5~"}, {Extended(138)}},
    {"Alt+F1", {kEsc + "[1;3P"}, {Extended(104)}},
    {"Alt+Page Up", {kEsc + "[5;3~"}, {Extended(153)}},
    {"Alt+Page Down", {kEsc + "[6;3~"}, {Extended(161)}},
    {"Ctrl+Page Up", {kEsc + "[5;5~"}, {Extended(132)}},
    {"Alt+Delete", {kEsc + "[3;3~"}, {Extended(163)}},
    {"Ctrl+Alt+Left is Ctrl+Left", {kEsc + "[1;7D"}, {Extended(115)}},
    {"Alt+0 is 0,129", {kEsc + "0"}, {Extended(129)}},
    {"Alt+= is 0,131", {kEsc + "="}, {Extended(131)}},
    // The keypad in application mode gives its characters.
    {"keypad 4", {kEsc + "Ot"}, {"4"}},
    {"keypad Enter", {kEsc + "OM"}, {"\r"}},
    {"keypad 0", {kEsc + "Op"}, {"0"}},
    {"keypad 9", {kEsc + "Oy"}, {"9"}},
    {"keypad .", {kEsc + "On"}, {"."}},
    // Sequences cut between reads are completed, never split into keys.
    {"Up split after ESC", {kEsc, "[A"}, {Extended(72)}},
    {"Up split after [", {kEsc + "[", "A"}, {Extended(72)}},
    {"Ctrl+Left split in parameters", {kEsc + "[1;", "5D"}, {Extended(115)}},
    {"F5 split byte by byte", {kEsc, "[", "1", "5", "~"}, {Extended(63)}},
    {"SS3 split", {kEsc + "O", "P"}, {Extended(59)}},
    // Sequences nobody maps are swallowed whole.
    {"unknown tilde number", {kEsc + "[99~q"}, {"q"}},
    {"unknown final", {kEsc + "[1;5Yq"}, {"q"}},
    {"focus report", {kEsc + "[I" + kEsc + "[O" + "q"}, {"q"}},
    {"private parameters", {kEsc + "[?1;2cq"}, {"q"}},
    {"mouse report in SGR form", {kEsc + "[<0;12;5Mq"}, {"q"}},
    {"colon sub-parameters", {kEsc + "[1:5Dq"}, {"q"}},
    {"overlong parameter run", {kEsc + "[" + std::string(200, '1') + "Aq"}, {"q"}},
    {"F13 swallowed", {kEsc + "[25~q"}, {"q"}},
    {"Shift+F2, old xterm", {kEsc + "O2Q"}, {Extended(85)}},
    {"cut CSI at the timeout", {kEsc + "[1;"}, {}},
    {"ESC O at the timeout is Alt+O", {kEsc + "O"}, {Extended(24)}},
    {"control byte ends a sequence", {kEsc + "[1\tq"}, {"\t", "q"}},
    {"Escape ends a sequence and starts one", {kEsc + "[1" + kEsc + "[B"}, {Extended(80)}},
};

TEST(KeyDecoder, TableOfByteSequences) {
  for (const Case& c : kCases) {
    // A fresh decoder for each row, so that a sequence left open by one cannot change the next.
    KeyDecoder decoder;
    const auto got = Decode(decoder, c.reads);
    EXPECT_EQ(Show(got), Show(c.want)) << c.name;
    // No row sends byte 3, so no break may be reported, not even for Ctrl+Space, whose key merely
    // contains a 3.
    EXPECT_FALSE(decoder.TakeBreak()) << c.name;
    for (const std::string& key : got) EXPECT_TRUE(IsValidKey(key)) << c.name;
  }
}

// A key pressed with any modifiers is the same key in the terminal as in the window and the
// page: xterm's form of it decodes to what the PC keyboard table gives.
TEST(KeyDecoder, EveryKeyAndModifierIsTheWindowsKeyToo) {
  using pixels::PcKey;
  // In the letter forms the final byte names the key and the 1 only holds the place before the
  // modifier; in the tilde forms the number names it.
  const struct {
    const char* name;
    PcKey key;
    std::string number;  // before the modifier: "1" for the letter forms
    char final_byte;
  } keys[] = {
      {"Up", PcKey::kUp, "1", 'A'},          {"Down", PcKey::kDown, "1", 'B'},
      {"Right", PcKey::kRight, "1", 'C'},    {"Left", PcKey::kLeft, "1", 'D'},
      {"Home", PcKey::kHome, "1", 'H'},      {"End", PcKey::kEnd, "1", 'F'},
      {"Insert", PcKey::kInsert, "2", '~'},  {"Delete", PcKey::kDelete, "3", '~'},
      {"Page Up", PcKey::kPageUp, "5", '~'}, {"Page Down", PcKey::kPageDown, "6", '~'},
      {"F1", PcKey::kF1, "1", 'P'},          {"F4", PcKey::kF4, "1", 'S'},
      {"F5", PcKey::kF5, "15", '~'},         {"F6", PcKey::kF6, "17", '~'},
      {"F10", PcKey::kF10, "21", '~'},       {"F11", PcKey::kF11, "23", '~'},
      {"F12", PcKey::kF12, "24", '~'},
  };
  for (const auto& k : keys) {
    // Xterm sends one more than the modifier bits, so 2 to 8 covers the seven combinations with at
    // least one modifier held.
    for (int modifier = 2; modifier <= 8; ++modifier) {
      // For example 7 gives 6, which is ctrl and alt without shift; with Left the bytes are ESC
      // [1;7D.
      const int bits = modifier - 1;  // shift 1, alt 2, ctrl 4
      const pixels::Modifiers m{
          .shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 2) != 0};
      KeyDecoder decoder;
      const auto got =
          Decode(decoder, {kEsc + "[" + k.number + ";" + std::to_string(modifier) + k.final_byte});
      // The expected key is looked up, not written down, so changing a key in the decoder or in
      // the keyboard table alone fails here.
      EXPECT_EQ(Show(got), Show({pixels::ActionOfKey(k.key, m).key}))
          << k.name << " with xterm's modifier " << modifier;
    }
  }
}

// Byte 3 must act in whatever state it finds the decoder, and it closes what was open. Inside ESC
// [1; the sequence is thrown away and the following 5 and D become ordinary characters; after a
// bare Escape the Escape key still comes out; inside a UTF-8 character the partial character is
// dropped.
TEST(KeyDecoder, CtrlCIsTheBreakAnywhere) {
  struct BreakCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> want;
  };
  // The literals are split after \x03 because b and 5 are hex digits: "\x03b" would be the single
  // byte 0x3b, a semicolon.
  const BreakCase cases[] = {
      {"alone", "\x03", {}},
      {"between keys",
       "a\x03"
       "b",
       {"a", "b"}},
      {"inside a sequence",
       kEsc + "[1;\x03"
              "5D",
       {"5", "D"}},
      {"after Escape", kEsc + "\x03", {"\x1b"}},
      {"inside a character", "\xe2\x03", {}},
  };
  for (const BreakCase& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(Show(Decode(decoder, {c.bytes})), Show(c.want)) << c.name;
    // Decode has already passed the timeout and emptied the buffer, so the break has to outlast
    // both until it is taken.
    EXPECT_TRUE(decoder.TakeBreak()) << c.name;
    EXPECT_FALSE(decoder.TakeBreak()) << c.name << ": reported once";
  }
}

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeoutOnly) {
  KeyDecoder decoder;
  decoder.Feed(kEsc, 0);
  // An assertion that stops the test, since the next line dereferences the optional.
  ASSERT_TRUE(decoder.SettleAtUs().has_value());
  EXPECT_EQ(*decoder.SettleAtUs(), KeyDecoder::kEscapeTimeoutUs);
  // The limit is inclusive: 39999 us of silence leaves the Escape open and 40000 us turns it into
  // a key.
  decoder.Settle(KeyDecoder::kEscapeTimeoutUs - 1);
  EXPECT_TRUE(decoder.keys().empty()) << "too early";
  decoder.Settle(KeyDecoder::kEscapeTimeoutUs);
  ASSERT_EQ(decoder.keys().size(), 1u);
  EXPECT_EQ(decoder.keys().front(), "\x1b");
  // With the Escape delivered nothing is open, so a caller has no further deadline to wake for.
  EXPECT_FALSE(decoder.SettleAtUs().has_value());
}

// The reads come at 0, 39000 and 42000 us. Settle at 41000 is past the timeout counted from the
// first byte but only 2000 us after the last, so the sequence must survive and the D complete ESC
// [1;5D, Ctrl+Left. Counted from the first byte, it would be dropped and the D would arrive as a
// letter.
TEST(KeyDecoder, TimeoutCountsFromTheLastByte) {
  KeyDecoder decoder;
  decoder.Feed(kEsc + "[1", 0);
  decoder.Feed(";5", KeyDecoder::kEscapeTimeoutUs - 1000);
  decoder.Settle(KeyDecoder::kEscapeTimeoutUs + 1000);
  decoder.Feed("D", KeyDecoder::kEscapeTimeoutUs + 2000);
  // Read without a closing Settle: the final byte alone completes the sequence.
  EXPECT_EQ(Show({decoder.keys().begin(), decoder.keys().end()}), Show({Extended(115)}));
}

// A CR and LF together are one Enter, but here 400000 us lie between them, so the line feed must
// count as a second key press.
TEST(KeyDecoder, LineFeedLongAfterReturnIsItsOwnEnter) {
  KeyDecoder decoder;
  decoder.Feed("\r", 0);
  decoder.Feed("\n", 10 * KeyDecoder::kEscapeTimeoutUs);
  EXPECT_EQ(decoder.keys().size(), 2u);
}

// Valid means one byte other than 0, or byte 0 followed by a scan code the decoder can give. A 0
// alone is half a key, "ab" has two bytes without the leading 0, and 200 lies above the highest
// code in the table, 163.
TEST(KeyDecoder, ValidKeys) {
  EXPECT_TRUE(IsValidKey("a"));
  EXPECT_TRUE(IsValidKey(Extended(75)));
  EXPECT_FALSE(IsValidKey(""));
  EXPECT_FALSE(IsValidKey(std::string(1, '\0')));
  EXPECT_FALSE(IsValidKey(Extended(0)));
  EXPECT_FALSE(IsValidKey(Extended(200)));
  EXPECT_FALSE(IsValidKey("ab"));
}

}  // namespace
}  // namespace gormelax
