#pragma once
// Locale-independent number texts and the 8-bit code page at the edge.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Parses a leading decimal integer (optional sign, leading spaces); the rest of
// the text is ignored; 0 when there is no digit. Wraps to 32 bits.
int32_t ParseInt(const std::string& s);
// Parses a leading decimal float ("." as point, exponent allowed); 0 when none.
double ParseFloat(const std::string& s);
// "%.*f" with "." whatever the process locale.
std::string FormatFixed(double v, int decimals);
std::string FormatInt(int64_t v);
// Amount in hundredths shown as a single-precision number with two decimals.
std::string FormatAmount(int32_t hundredths);

// Windows-1252 <-> UTF-8. Characters with no 1252 form become '?'.
std::string Cp1252ToUtf8(const std::string& s);
std::string Utf8ToCp1252(const std::string& s);

std::string ToLower(const std::string& s);
std::string ToUpper(const std::string& s);

// The text's lines without their ends; CR LF, LF and a lone CR each end one.
// What follows the last line end is a last line, so there is always one more
// line than line ends ("" gives one empty line, "a\n" gives "a" and "").
std::vector<std::string> SplitLines(const std::string& s);

}  // namespace plat
