/*
 * Checks the text helpers: number parsing and formatting, line splitting, and conversion between
 * the one-byte code page and UTF-8. The tests are independent of each other; the locale test
 * changes the process-wide C locale and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/text.h"

namespace {

TEST(Text, ParseIntTakesTheLeadingNumber) {
  struct Case { const char* in; int32_t want; } cases[] = {
      {"42", 42}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"70x", 70},
      {"4294967297", 1},  // wraps to 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(plat::ParseInt(c.in), c.want) << c.in;
}

TEST(Text, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the next setlocale call may overwrite the string this pointer refers
  // to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; C stays then
  EXPECT_EQ(plat::FormatFixed(1.5, 2), "1.50");
  EXPECT_DOUBLE_EQ(plat::ParseFloat("2.25"), 2.25);
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(Text, AmountsShowTwoDecimals) {
  EXPECT_EQ(plat::FormatAmount(100000), "1000.00");
  EXPECT_EQ(plat::FormatAmount(10), "0.10");
  EXPECT_EQ(plat::FormatAmount(-5), "-0.05");
}

TEST(Text, EveryKindOfLineEndEndsOneLine) {
  using Lines = std::vector<std::string>;
  struct Case { const char* in; Lines want; } cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a", ""}},
      {"\n\r\n\r", {"", "", "", ""}},  // LF, CR LF, CR: not LF CR as one
  };
  for (const auto& c : cases) EXPECT_EQ(plat::SplitLines(c.in), c.want) << c.in;
}

TEST(Text, CodePageRoundTrip) {
  std::string all;
  // The counter is an int so that it can reach 256 and end the loop, which an unsigned char would
  // never do. 224 codes, 32 to 255, go through.
  for (int c = 32; c < 256; ++c) all += static_cast<char>(c);
  std::string utf8 = plat::Cp1252ToUtf8(all);
  EXPECT_EQ(plat::Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(plat::Cp1252ToUtf8("\xFC"), "\xC3\xBC");
  std::string back = plat::Utf8ToCp1252(utf8);
  // The five unused codes survive as themselves.
  EXPECT_EQ(back, all);
  EXPECT_EQ(plat::Utf8ToCp1252("\xE4\xB8\xAD"), "?");
}

}  // namespace
