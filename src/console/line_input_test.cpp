/*
 * Types scripted keys at InputLine and InputNumber and checks what they return, what stands on the
 * screen and where the print position ends up. The keys are queued in the headless host first,
 * since the read call returns only once it has met an Enter that ends a line which converts, or a
 * break. Screen checks read the console's own grid, and the beeps are read from the notes the host
 * has recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/errors.h"
#include "host/headless/headless_host.h"

namespace gormelax {
namespace {

// What the console's grid holds now, as UTF-8.
std::string TextOf(const Console& console, int row, int column, int length) {
  // Passing the grid picks the overload for a Grid, so this does not call itself.
  return TextOf(console.grid(), row, column, length);
}

// Fills the text with blanks to a full row, so that comparing it with a row also proves that
// nothing else stands there.
std::string Padded(std::string text) {
  text.resize(kColumns, ' ');
  return text;
}

// A fresh host and console for each test. The tests that loop over tables make their own pair for
// each row, so that neither screen nor leftover keys pass from one row to the next.
class LineInputTest : public ::testing::Test {
 protected:
  // A test that forgets its Enter stops instead of hanging.
  LineInputTest() { host.StopWhenScriptDone(1000000); }

  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) host.Type({k});
  }
  std::string TextAt(int row, int column, int length) const {
    return TextOf(console, row, column, length);
  }
  std::string RowText(int row) const { return TextAt(row, 1, kColumns); }
  std::pair<int, int> Position() const { return {console.state().row, console.state().column}; }

  // Declared before the console, which is built on it: members are constructed in the order of
  // declaration, and destroyed in reverse.
  HeadlessHost host;
  Console console{host};
};

// Keys typed at one prompt and the text InputLine must return. The prompt matters only where it
// shifts the starting column, as for the tab stops.
struct EditCase {
  const char* name;
  const char* prompt;
  std::vector<std::string> keys;  // Enter follows
  std::string want;
};

TEST_F(LineInputTest, EditingKeys) {
  const std::string full(255, 'a');
  const std::vector<std::string> type_full(255, "a");
  // Takes the first list by value and appends to the copy, so type_full can serve several rows.
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A line starts in overtype mode, so the rows that test inserting press Insert first. In "tab
  // overtypes" the cursor stands on a, the second column, and Tab writes seven blanks over a to g,
  // leaving hi. The literal "\x7f" is split from "a" because a hex escape would take the a as
  // another digit.
  const EditCase cases[] = {
      {"typing", "", {"h", "i"}, "hi"},
      {"backspace deletes left", "", {"a", "b", "c", keys::kBackspace}, "ab"},
      {"backspace at the start does nothing", "", {keys::kBackspace, "a"}, "a"},
      {"backspace inside the line", "", {"a", "b", "c", keys::kLeft, keys::kBackspace}, "ac"},
      {"delete at the cursor", "", {"a", "b", "c", keys::kHome, keys::kDelete}, "bc"},
      {"delete at the end does nothing", "", {"a", "b", keys::kDelete}, "ab"},
      {"overtype at the start", "", {"a", "b", "c", keys::kHome, "X"}, "Xbc"},
      {"insert pushes the rest right", "", {"a", "b", keys::kHome, keys::kInsert, "X"}, "Xab"},
      {"insert twice is overtype",
       "",
       {"a", "b", keys::kHome, keys::kInsert, keys::kInsert, "X"},
       "Xb"},
      {"overtype past the end appends", "", {"a", keys::kLeft, "b", "c"}, "bc"},
      {"right", "", {"a", "b", "c", keys::kHome, keys::kRight, "X"}, "aXc"},
      {"right stops at the end", "", {"a", keys::kRight, keys::kRight, "b"}, "ab"},
      {"left stops at the start", "", {"a", "b", keys::kLeft, keys::kLeft, keys::kLeft, "X"}, "Xb"},
      {"end", "", {"a", "b", keys::kHome, keys::kEnd, "c"}, "abc"},
      {"ctrl+left to the word's start",
       "",
       {"o", "n", "e", " ", "t", "w", "o", keys::kCtrlLeft, keys::kInsert, "X"},
       "one Xtwo"},
      {"ctrl+left over blanks to the word before",
       "",
       {"a", "b", " ", " ", keys::kCtrlLeft, keys::kInsert, "X"},
       "Xab"},
      {"ctrl+right to the next word",
       "",
       {"a", "b", " ", "c", "d", keys::kHome, keys::kCtrlRight, keys::kInsert, "X"},
       "ab Xcd"},
      {"ctrl+right from the last word to the end",
       "",
       {"a", " ", "b", keys::kHome, keys::kCtrlRight, keys::kCtrlRight, "X"},
       "a bX"},
      {"ctrl+end deletes to the end",
       "",
       {"a", "b", "c", "d", keys::kLeft, keys::kLeft, keys::kCtrlEnd},
       "ab"},
      {"escape clears the line", "", {"a", "b", keys::kEscape, "c"}, "c"},
      {"ctrl+u clears the line", "", {"a", "b", "\x15", "c"}, "c"},
      {"tab to the next stop of eight", "", {"a", "b", keys::kTab, "c"}, "ab      c"},
      {"tab stops are screen columns", "abc", {"x", keys::kTab, "y"}, "x    y"},
      {"tab overtypes",
       "",
       {"x", "a", "b", "c", "d", "e", "f", "g", "h", "i", keys::kHome, keys::kRight, keys::kTab},
       "x       hi"},
      {"keys the editor does not use",
       "",
       {keys::kUp, keys::kDown, keys::kF1, "\x01", "\x7f", "a"},
       "\x7f"
       "a"},
      {"characters above 127 are typed", "", {"\xdb", "\xb0"}, "\xdb\xb0"},
      {"the 256th character is refused", "", then(type_full, {"b"}), full},
      {"a full line still overtypes", "", then(type_full, {keys::kHome, "b"}),
       "b" + full.substr(1)},
      {"a full line refuses an insert", "", then(type_full, {keys::kHome, keys::kInsert, "b"}),
       full},
      {"a tab into a full line is refused", "", then(type_full, {keys::kTab}), full},
  };
  for (const EditCase& c : cases) {
    HeadlessHost host;
    Console console(host);
    // The fixture's limit holds for its own host only, so this one needs it too.
    host.StopWhenScriptDone(1000000);
    for (const std::string& k : c.keys) host.Type({k});
    host.Type({keys::kEnter});
    EXPECT_EQ(console.InputLine(c.prompt), c.want) << c.name;
  }
}

TEST_F(LineInputTest, OnlyARefusedCharacterBeeps) {
  // Exactly as many characters as the line holds: the last one still fits and makes no sound.
  Keys(std::vector<std::string>(255, "a"));
  Keys({keys::kEnter});
  (void)console.InputLine("");
  EXPECT_TRUE(host.notes().empty());
  // One more than fits. The text stays at 255 and the refused key gives the single note checked
  // below.
  Keys(std::vector<std::string>(256, "a"));
  Keys({keys::kEnter});
  EXPECT_EQ(console.InputLine("").size(), 255u);
  ASSERT_EQ(host.notes().size(), 1u);
  EXPECT_EQ(host.notes()[0].frequency_hz, 800);
  EXPECT_EQ(host.notes()[0].length_us, 250000);
}

// Twenty refused keys give one beep, not five seconds of them; once it has ended, the next
// refused key beeps again.
TEST_F(LineInputTest, RefusedKeysBeepOnlyWhenNoBeepSoundsOrWaits) {
  console.Tone(100, 20);  // 1.1 s: the first beep waits behind it
  Keys(std::vector<std::string>(255 + 20, "a"));
  host.TypeAt(1000000, "b");  // the beep is still waiting
  host.TypeAt(1300000, "c");  // it sounds
  host.TypeAt(1400000, "d");  // it has ended
  host.TypeAt(1500000, keys::kEnter);
  EXPECT_EQ(console.InputLine("").size(), 255u);
  // The tone, the beep queued by the first refused a, and the one for d. The first beep runs from
  // 1.1 s to 1.35 s, so b finds it waiting and c finds it sounding; d at 1.4 s comes after its end
  // and starts a new one at once.
  ASSERT_EQ(host.notes().size(), 3u);
  EXPECT_EQ(host.notes()[1], (Note{800, 1100000, 250000}));
  EXPECT_EQ(host.notes()[2], (Note{800, 1400000, 250000}));
}

TEST_F(LineInputTest, ThePromptIsNotMovedByTheFitRule) {
  // The seven characters of the prompt start in column 75: six fill the row to column 80 and the
  // closing blank goes to row 2. The x follows in column 2 there, and Enter leads to row 3.
  console.Locate(1, 75);
  Keys({"x", keys::kEnter});
  EXPECT_EQ(console.InputLine("Value: "), "x");
  EXPECT_EQ(TextAt(1, 75, 6), "Value:");
  EXPECT_EQ(TextAt(2, 1, 3), " x ");
  EXPECT_EQ(Position(), std::make_pair(3, 1));
}

TEST_F(LineInputTest, TheCursorIsShownOnlyWhileTyping) {
  std::vector<CursorState> shown;
  // Records the cursor each time the screen is shown, as the states in between are gone once
  // InputLine returns.
  host.on_present = [&](const Grid&, const CursorState& cursor) { shown.push_back(cursor); };
  console.Locate(5, 10);
  Keys({"a", "b", keys::kLeft, keys::kEnter});
  (void)console.InputLine("? ");
  const auto saw = [&](CursorState want) {
    return std::find(shown.begin(), shown.end(), want) != shown.end();
  };
  // The prompt takes columns 10 and 11, so typing starts at 12, stands at 14 after two characters
  // and at 13 after Left.
  EXPECT_TRUE(saw({5, 12, true}));
  EXPECT_TRUE(saw({5, 14, true}));
  EXPECT_TRUE(saw({5, 13, true}));  // after Left
  // The read turns the cursor on for itself and puts back the earlier setting, here hidden.
  EXPECT_FALSE(console.state().cursor_visible);
  EXPECT_EQ(Position(), std::make_pair(6, 1));
}

TEST_F(LineInputTest, TypedTextTakesTheCurrentColours) {
  console.SetColour(14, 1);
  Keys({"a", keys::kEnter});
  (void)console.InputLine(">");
  // 30 is 14 + 1 * 16, the foreground plus sixteen times the background. The first cell belongs to
  // the prompt and the second to the typed character.
  EXPECT_EQ(console.grid()[0][0].attribute, 30);
  EXPECT_EQ(console.grid()[0][1].attribute, 30);
}

TEST_F(LineInputTest, DeletingBlanksTheCellsLeftBehind) {
  console.Locate(3, 1);
  console.PrintText("ZZZZZZZZZZ");
  console.Locate(3, 1);
  // The four letters cover the first four Zs. After two deletions the line is two shorter, and
  // just the two cells it had painted are blanked; the Zs beyond were never part of it and stay.
  Keys({"a", "b", "c", "d", keys::kHome, keys::kDelete, keys::kDelete, keys::kEnter});
  EXPECT_EQ(console.InputLine(""), "cd");
  EXPECT_EQ(TextAt(3, 1, 10), "cd  ZZZZZZ");
}

TEST_F(LineInputTest, AnAnswerRunsOnAcrossRowsAndScrollsAtTheBottom) {
  console.SetTextWindow(1, 25);
  console.Locate(23, 1);
  console.PrintText("above");
  console.Locate(25, 70);
  Keys(std::vector<std::string>(20, "z"));
  Keys({keys::kEnter});
  EXPECT_EQ(console.InputLine(""), std::string(20, 'z'));
  // Typing into row 26 scrolled once, the Enter on row 25 once more.
  EXPECT_EQ(TextAt(21, 1, 5), "above");
  // Columns 70 to 80 hold eleven of the twenty characters, and the other nine begin the next row.
  EXPECT_EQ(TextAt(23, 70, 11), std::string(11, 'z'));
  EXPECT_EQ(TextAt(24, 1, 10), std::string(9, 'z') + " ");
  EXPECT_EQ(RowText(25), Padded(""));
  EXPECT_EQ(Position(), std::make_pair(25, 1));
}

TEST_F(LineInputTest, AnAnswerEndingInColumn80MovesDownOneRow) {
  console.Locate(10, 71);
  Keys(std::vector<std::string>(10, "w"));
  Keys({keys::kEnter});
  (void)console.InputLine("");
  EXPECT_EQ(TextAt(10, 71, 10), std::string(10, 'w'));
  // While typing, the cursor already stood on row 11. Enter first puts the print position back
  // behind column 80 of row 10, so ending the line moves down one row and not two.
  EXPECT_EQ(Position(), std::make_pair(11, 1));
}

TEST_F(LineInputTest, TheCursorWaitsOnTheNextRowOfAFullRow) {
  console.Locate(10, 75);
  // From column 75 six characters fill the row up to column 80, which sends the cursor to row 11,
  // column 1, until Backspace takes it back.
  Keys({"a", "b", "c", "d", "e", "f", keys::kBackspace, keys::kEnter});
  EXPECT_EQ(console.InputLine(""), "abcde");
  EXPECT_EQ(TextAt(11, 1, 1), " ");  // the f is blanked again
  EXPECT_EQ(Position(), std::make_pair(11, 1));
}

TEST_F(LineInputTest, APromptEndingInColumn80AtTheBottomScrollsBeforeTheAnswer) {
  console.SetTextWindow(1, 25);
  // Ten characters from column 71 end in column 80 of the last row, so the answer would begin on
  // row 26. The editor scrolls before it waits for the first key, and the Enter scrolls again,
  // which leaves the prompt on row 23.
  console.Locate(25, 71);
  Keys({"a", "b", keys::kEnter});
  EXPECT_EQ(console.InputLine("0123456789"), "ab");
  EXPECT_EQ(TextAt(23, 71, 10), "0123456789");
  EXPECT_EQ(TextAt(24, 1, 3), "ab ");
  EXPECT_EQ(Position(), std::make_pair(25, 1));
}

// Answers given in turn at one prompt, and the rows the screen must show afterwards. The number
// flag chooses between InputNumber and InputLine.
struct RedoCase {
  const char* name;
  bool number;
  std::vector<std::string> answers;
  std::vector<std::string> rows;  // from row 5 on, ending with the answer that converts
};

TEST_F(LineInputTest, AnAnswerThatDoesNotConvertIsAskedAgain) {
  // A refused answer is followed by an empty row, and an overflow puts its own message between
  // that row and "Redo from start". The prompt then comes again on the next row, so one refusal
  // takes three rows, or four after an overflow.
  const RedoCase cases[] = {
      {"letters for a number", true, {"abc", "7"}, {"N? abc", "", "Redo from start", "N? 7"}},
      {"comma in a number", true, {"1,2", "3"}, {"N? 1,2", "", "Redo from start", "N? 3"}},
      {"overflow", true, {"1E39", "-1"}, {"N? 1E39", "", "Overflow", "Redo from start", "N? -1"}},
      {"twice",
       true,
       {"x", "y", "2"},
       {"N? x", "", "Redo from start", "N? y", "", "Redo from start", "N? 2"}},
      {"comma in a text",
       false,
       {"a, b", "\"a, b\""},
       {"N? a, b", "", "Redo from start", "N? \"a, b\""}},
  };
  for (const RedoCase& c : cases) {
    HeadlessHost host;
    Console console(host);
    host.StopWhenScriptDone(1000000);
    // All answers are typed ahead; each round of the prompt reads up to its own Enter and leaves
    // the rest for the next round.
    for (const std::string& answer : c.answers) {
      host.TypeText(answer);
      host.Type({keys::kEnter});
    }
    console.Locate(5, 1);
    if (c.number) {
      // The last answers are plain numbers, so std::stof gives the expected value without the
      // conversion under test.
      EXPECT_EQ(console.InputNumber("N? "), std::stof(c.answers.back())) << c.name;
    } else {
      EXPECT_EQ(console.InputLine("N? "), "a, b") << c.name;
    }
    const int rows = static_cast<int>(c.rows.size());
    for (int i = 0; i < rows; ++i) {
      EXPECT_EQ(TextOf(console, 5 + i, 1, kColumns), Padded(c.rows[i]))
          << c.name << ", row " << 5 + i;
    }
    // The row below the last answer has to be empty, with the print position on it, which rules
    // out a further message or prompt.
    EXPECT_EQ(TextOf(console, 5 + rows, 1, kColumns), Padded("")) << c.name;
    EXPECT_EQ(console.state().row, 5 + rows) << c.name;
  }
}

TEST_F(LineInputTest, RedoFromStartScrollsAtTheBottom) {
  console.SetTextWindow(1, 25);
  // Starting on row 24, the first Enter reaches row 25 without a scroll. The empty row, the
  // message and the second answer then end with one scroll each, so the first answer moves up
  // three rows to 21.
  console.Locate(24, 1);
  Keys({"x", keys::kEnter, "5", keys::kEnter});
  EXPECT_EQ(console.InputNumber("N? "), 5);
  EXPECT_EQ(RowText(21), Padded("N? x"));
  EXPECT_EQ(RowText(22), Padded(""));
  EXPECT_EQ(RowText(23), Padded("Redo from start"));
  EXPECT_EQ(RowText(24), Padded("N? 5"));
  EXPECT_EQ(RowText(25), Padded(""));
  EXPECT_EQ(Position(), std::make_pair(25, 1));
}

TEST_F(LineInputTest, TheBreakKeyStopsTheProgramAfterWhatWasTyped) {
  host.StopWhenScriptDone(-1);
  console.Locate(7, 1);
  // The two Lefts leave the cursor on the b. The break message must still come after the c, so the
  // print position has to be moved to the line's end before the exception goes on.
  Keys({"a", "b", "c", keys::kLeft, keys::kLeft});
  host.TypeAt(100000, keys::kBreak);
  // Typed together with the break and thrown away with the buffer. If these keys stayed, the
  // report would take one of them as its answer and return long before three seconds.
  host.TypeAt(100000, "lost");
  host.TypeAt(3000000, " ");
  EXPECT_THROW(console.InputLine("? "), BreakPressed);
  console.ReportBreak();
  EXPECT_EQ(RowText(7), Padded("? abc*Break*"));
  EXPECT_EQ(RowText(8), Padded("Hit any key to return to system"));
  // The report has used up the blank that answered it, so nothing is left for the next poll.
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_GE(host.NowUs(), 3000000);  // the report waited for the key typed after it
}

}  // namespace
}  // namespace gormelax
