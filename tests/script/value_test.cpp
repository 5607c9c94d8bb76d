/*
 * Fixes the results of the conversions between text, integers and floats and of the integer
 * arithmetic, including values at the edges of their ranges. The functions are called directly, so
 * no engine, host or fixture is needed. Most tests run through a table of inputs and expected
 * results, and float results read from text are compared by bit pattern. The last test switches
 * the locale of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <limits>

#include "script/value.h"

namespace zv {
namespace {

TEST(ScriptValues, TextToInteger) {
  // Leading blanks and a sign come first, then $ for hex or % for binary, and reading stops at the
  // first character that does not fit: %102 reads as binary 10, which is 2. A blank after the sign
  // ends the number at 0. Large values keep their low 32 bits, so 4294967297 gives 1.
  struct Case { const char* text; int32_t want; } cases[] = {
      {"  -$1F", -31}, {"%101", 5}, {"12abc", 12}, {"2.9", 2}, {"abc", 0}, {"", 0},
      {"4294967297", 1}, {"\t+7", 7}, {"$ff", 255}, {"$FFFFFFFF", -1}, {"$", 0},
      {"-%11", -3}, {"2147483648", INT32_MIN}, {"- 5", 0}, {"%102", 2},
      {"99999999999999999999", 1661992959},  // wraps in 64 bits, then the low 32
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInteger(c.text), c.want) << c.text;
}

TEST(ScriptValues, TextToFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  // A comma ends the number, and an exponent without digits is ignored, so 1e gives 1. Infinity
  // needs its sign: without one the text reads as 0.
  struct Case { const char* text; float want; } cases[] = {
      {"2,5", 2.0f}, {"1e3", 1000.0f}, {"", 0.0f}, {"  -1.5", -1.5f}, {"+2.25x", 2.25f},
      {"3.", 3.0f}, {".5", 0.5f}, {"1e", 1.0f}, {"1e+", 1.0f}, {"2E-1", 0.2f},
      {"+Infinity", inf}, {"-INFINITY", -inf}, {"Infinity", 0.0f}, {"inf", 0.0f},
      {"0x10", 0.0f}, {"1e999", inf}, {"0.1", 0.1f}, {"abc", 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(TextToFloat(c.text)), std::bit_cast<uint32_t>(c.want)) << c.text;
  // NaN has many bit patterns and never equals itself, so it is checked apart from the table.
  EXPECT_TRUE(std::isnan(TextToFloat("nan")));
  EXPECT_TRUE(std::isnan(TextToFloat("NaN")));
  EXPECT_FALSE(std::isnan(TextToFloat(" NaN")));  // only the whole text
}

// Long numbers are read from their leading digits; what is dropped still
// decides a tie, and the digits' place still counts.
TEST(ScriptValues, LongNumberTextsRoundAsWritten) {
  // Floats at this size are 2 apart, so 16777217 lies midway between 16777216 and 16777218. A
  // single 1 after 400 zeros still has to tip it upwards.
  const std::string zeros(400, '0');
  struct Case { std::string text; float want; } cases[] = {
      {"16777217." + zeros, 16777216.0f},          // a tie: to the even float
      {"16777217." + zeros + "1", 16777218.0f},    // just above the tie
      {"16777219" + zeros + "e-400", 16777220.0f},  // the tie the other way
      {"16777218" + zeros + "9e-401", 16777218.0f},
      {"0." + zeros + "25e401", 2.5f},
      {"-" + zeros + "7", -7.0f},
      {"1" + zeros + zeros, std::numeric_limits<float>::infinity()},
      {"0." + zeros + "1", 0.0f},
      {"-0." + zeros, -0.0f},
      {"1e99999999999999999999", std::numeric_limits<float>::infinity()},
      {"1e-99999999999999999999", 0.0f},
  };
  // Comparing bits tells -0 from 0, which == would treat as equal.
  for (const auto& c : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(TextToFloat(c.text)), std::bit_cast<uint32_t>(c.want)) << c.text;
}

TEST(ScriptValues, RoundingHalvesToEven) {
  // A result outside the 32-bit range becomes INT32_MIN, as do infinity and NaN. 2147483647.5
  // rounds to the even 2147483648, one too many, and so lands there too.
  struct Case { double v; int32_t want; } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1},
      {2147483647.0, INT32_MAX}, {2147483647.5, INT32_MIN}, {-2147483648.0, INT32_MIN},
      {-2147483648.5, INT32_MIN}, {1e10, INT32_MIN}, {-1e10, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInteger(c.v), c.want) << c.v;
}

TEST(ScriptValues, FloatToText) {
  // Ten decimals are kept and trailing zeros dropped: 0.00000000006 rounds up to 0.0000000001 and
  // 0.00000000004 to 0. Negative zero prints as 0, but a tiny negative value that rounds to zero
  // keeps its sign.
  struct Case { float v; const char* want; } cases[] = {
      {3.1415927f, "3.141592741"}, {0.1f, "0.1000000015"}, {2.5f, "2.5"}, {100.0f, "100"},
      {-0.0f, "0"}, {0.0f, "0"}, {-0.00000000001f, "-0"}, {-7.0f, "-7"},
      {0.00000000004f, "0"}, {0.00000000006f, "0.0000000001"},
      {1e20f, "100000002004087734272"},
      {std::numeric_limits<float>::infinity(), "+Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToText(c.v), c.want) << c.want;
}

TEST(ScriptValues, IntegerArithmeticIsDefinedEverywhere) {
  EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(WrapSub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(WrapMul(65536, 65536), 0);
  EXPECT_EQ(WrapNeg(INT32_MIN), INT32_MIN);
  EXPECT_EQ(SafeDiv(7, 0), 0);
  // The true quotient does not fit into 32 bits, and a plain division would be undefined behaviour
  // in C++.
  EXPECT_EQ(SafeDiv(INT32_MIN, -1), INT32_MIN);
  // Division truncates towards zero and the remainder takes the sign of the dividend, so the two
  // agree: -3 * 2 + -1 = -7.
  EXPECT_EQ(SafeDiv(-7, 2), -3);
  EXPECT_EQ(SafeMod(7, 0), 0);
  EXPECT_EQ(SafeMod(INT32_MIN, -1), 0);
  EXPECT_EQ(SafeMod(-7, 2), -1);
  EXPECT_EQ(SafeMod(7, -2), 1);
}

TEST(ScriptValues, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that old points to.
  std::string saved = old ? old : "C";
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"};
  bool switched = false;
  for (const char* name : candidates)
    if (std::setlocale(LC_ALL, name)) {
      switched = true;
      break;
    }
  // Skipping leaves the test here, which needs no restoring since no candidate was set.
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FloatToText(2.5f), "2.5");
  EXPECT_EQ(TextToFloat("2.25"), 2.25f);
  EXPECT_EQ(TextToFloat("2,25"), 2.0f);
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace zv
