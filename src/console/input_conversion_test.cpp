/*
 * Runs both line conversions over tables of typed lines, one row for each rule or edge of a rule.
 * A loop hands each row's line to the conversion and compares the result. The row's name is
 * printed with a failure, and the checks do not stop at the first one, so a single run shows each
 * row that broke. Minus zero stands apart from the tables because an equality check cannot tell it
 * from 0.
 */
#include "console/input_conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace gormelax {
namespace {

// One typed line and what it must convert to. The value counts only when the outcome is kNumber;
// the other rows fill it with 0.
struct NumberCase {
  const char* name;
  // A std::string and not a pointer, because some rows build their line at run time, such as forty
  // nines in a row.
  std::string line;
  NumberField::Outcome outcome;
  float value;
};

TEST(ConvertNumberField, ReadsWhatAPlayerTypes) {
  using N = NumberField;
  // The reals at the edges are worked out exactly. &H1000003 is 16777219, halfway between the
  // neighbouring reals 16777218 and 16777220, and the tie goes to the one with the even
  // significand, 16777220. Eleven octal sevens are 2^33 - 1, which rounds up to 8589934592.
  // 3.4028235E38 still rounds to FLT_MAX, while 3.4028236E38 lies nearer to 2^128 and overflows.
  const NumberCase cases[] = {
      {"empty line is 0", "", N::kNumber, 0},
      {"blanks only are 0", "   ", N::kNumber, 0},
      {"whole number", "150", N::kNumber, 150},
      {"between blanks", " 12.5 ", N::kNumber, 12.5f},
      {"leading tab and line feed", "\t\n7", N::kNumber, 7},
      {"plus sign", "+3", N::kNumber, 3},
      {"minus sign", "-2.25", N::kNumber, -2.25f},
      {"point first", ".5", N::kNumber, 0.5f},
      {"point last", "4.", N::kNumber, 4},
      {"nearest real to a tenth", "0.1", N::kNumber, 0.1f},
      {"E exponent", "1.5E3", N::kNumber, 1500},
      {"lower-case e", "2e2", N::kNumber, 200},
      {"D exponent", "1D2", N::kNumber, 100},
      {"negative exponent", "25E-1", N::kNumber, 2.5f},
      {"signed exponent", "1e+1", N::kNumber, 10},
      {"exponent with leading zeros", "1E0000000000000000000000000000002", N::kNumber, 100},
      {"largest real", "3.4028235E38", N::kNumber, FLT_MAX},
      {"too small to tell from 0", "1E-60", N::kNumber, 0},
      {"zero with a huge exponent", "0E999999999999", N::kNumber, 0},
      {"hexadecimal", "&H1F", N::kNumber, 31},
      {"hexadecimal lower case", "&hff", N::kNumber, 255},
      {"hexadecimal, blanks after", "&H10  ", N::kNumber, 16},
      {"octal", "&O17", N::kNumber, 15},
      {"octal lower case", "&o777", N::kNumber, 511},
      {"hexadecimal ties to the even real", "&H1000003", N::kNumber, 16777220.0f},
      {"long octal rounds like a real", "&O77777777777", N::kNumber, 8589934592.0f},
      {"letters", "abc", N::kRedo, 0},
      {"comma between numbers", "1,2", N::kRedo, 0},
      {"trailing comma", "5,", N::kRedo, 0},
      {"second number after blanks", "1 2", N::kRedo, 0},
      {"letter after the number", "12a", N::kRedo, 0},
      {"sign alone", "-", N::kRedo, 0},
      {"point alone", ".", N::kRedo, 0},
      {"two points", "1.2.3", N::kRedo, 0},
      {"exponent without digits", "1E", N::kRedo, 0},
      {"quoted number", "\"5\"", N::kRedo, 0},
      {"ampersand alone", "&", N::kRedo, 0},
      {"hexadecimal without digits", "&H", N::kRedo, 0},
      {"octal digit 8", "&O18", N::kRedo, 0},
      {"sign before ampersand", "-&H10", N::kRedo, 0},
      {"infinity is no number", "inf", N::kRedo, 0},
      {"just past the largest real", "3.4028236E38", N::kOverflow, 0},
      {"too large", "1E39", N::kOverflow, 0},
      {"too large negative", "-1D40", N::kOverflow, 0},
      {"huge exponent", "1E99999999999999999999", N::kOverflow, 0},
      {"long whole number", std::string(40, '9'), N::kOverflow, 0},
      {"hexadecimal too large", "&H" + std::string(40, 'F'), N::kOverflow, 0},
      {"octal too large", "&O" + std::string(50, '7'), N::kOverflow, 0},
  };
  for (const NumberCase& c : cases) {
    const NumberField got = ConvertNumberField(c.line);
    EXPECT_EQ(got.outcome, c.outcome) << c.name;
    if (c.outcome == NumberField::kNumber) {
      // Exact equality is meant: 0.1 has to give the very real that the compiler makes of 0.1f,
      // not one close to it.
      EXPECT_EQ(got.value, c.value) << c.name;
    }
  }
}

// -0 == 0 holds for reals, so a table row would pass with either sign; only signbit tells them
// apart.
TEST(ConvertNumberField, MinusZeroKeepsItsSign) {
  const NumberField got = ConvertNumberField("-0");
  EXPECT_EQ(got.outcome, NumberField::kNumber);
  EXPECT_TRUE(std::signbit(got.value));
}

struct TextCase {
  const char* name;
  const char* line;
  // An empty text and no text are different results: a blank line is a field of no characters, a
  // lone comma is nullopt.
  std::optional<std::string> text;
};

TEST(ConvertTextField, TakesOneField) {
  // Blanks and tabs differ at the end of an unquoted field: a trailing blank goes, a trailing tab
  // stays. A quote opens a quoted field only in front, so say"hi keeps its quote as an ordinary
  // character.
  const TextCase cases[] = {
      {"empty line", "", ""},
      {"blanks only", "    ", ""},
      {"word between blanks", "  hello  ", "hello"},
      {"blanks inside stay", " a  b ", "a  b"},
      {"case kept", "MiXeD", "MiXeD"},
      {"leading tab skipped", "\tx", "x"},
      {"trailing tab kept", "x\t", "x\t"},
      {"quote inside an unquoted field", "say\"hi", "say\"hi"},
      {"quoted comma and blank", "\"a, b\"", "a, b"},
      {"quoted, blanks kept inside", "  \" x \"  ", " x "},
      {"empty quotes", "\"\"", ""},
      {"missing closing quote takes the rest", "\"open, end ", "open, end "},
      {"comma without quotes", "a, b", std::nullopt},
      {"comma alone", ",", std::nullopt},
      {"text after the closing quote", "\"a\"b", std::nullopt},
      {"comma after the closing quote", "\"a\",", std::nullopt},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ConvertTextField(c.line), c.text) << c.name;
}

}  // namespace
}  // namespace gormelax
