/*
 * Turns texts, whole numbers and floats into one another for the script's value types. Integer
 * texts are accumulated by hand in unsigned 64-bit arithmetic, and the 32-bit form keeps the low
 * half. Float texts are first rewritten as plain digits and an exponent, and only that form
 * reaches the C library. Nothing here reports an error: unreadable or out-of-range input wraps or
 * ends in a fixed value.
 */
#include "script/value.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace zv {

const char* ValueTypeName(int32_t type) {
  switch (type) {
    case kTypeInteger: return "Integer";
    case kTypeFloat: return "Float";
    case kTypeString: return "String";
    default: return "";
  }
}

int64_t ParseInteger64(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Unsigned, so a long text wraps instead of overflowing a signed type; the sign waits until all
  // digits are in. "-$10" collects 16 and then gives -16.
  uint64_t v = 0;
  if (i < n && text[i] == '$') {
    for (++i; i < n; ++i) {
      char c = text[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      v = v * 16u + static_cast<uint64_t>(d);
    }
  } else if (i < n && text[i] == '%') {
    for (++i; i < n && (text[i] == '0' || text[i] == '1'); ++i) v = v * 2u + static_cast<uint64_t>(text[i] - '0');
  } else {
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + static_cast<uint64_t>(text[i] - '0');
  }
  if (negative) v = 0u - v;
  return static_cast<int64_t>(v);
}

int32_t TextToInteger(const std::string& text) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ParseInteger64(text))));
}

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  // Both must end together: "nan1" is no match and goes on to the number grammar, where it gives
  // 0.
  return i == a.size() && b[i] == 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

float TextToFloat(const std::string& text) {
  if (EqualsNoCase(text, "+infinity")) return std::numeric_limits<float>::infinity();
  if (EqualsNoCase(text, "-infinity")) return -std::numeric_limits<float>::infinity();
  if (EqualsNoCase(text, "nan")) return std::numeric_limits<float>::quiet_NaN();
  // Take only what the number grammar allows, so the C library never sees
  // "inf", "nan" or hexadecimal forms. Only the leading significant digits
  // are handed on, with one more non-zero digit standing for any non-zero
  // digits dropped: that rounds the same, and keeps a long text linear.
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                   text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr size_t kKeptDigits = 200;  // a float's halfway points need about 112
  std::string kept;
  bool droppedNonZero = false;
  // For "12.5" kept is 125 and exponent 2; for "0.05" the zero after the point takes exponent to
  // -1 and kept is 5.
  int64_t exponent = 0;  // the value is 0.<kept> x 10^exponent
  size_t digits = 0;
  auto take = [&](char c, bool fraction) {
    ++digits;
    if (kept.empty() && c == '0') {
      if (fraction) --exponent;
      return;
    }
    // Counted even for digits past the kept limit, or a long whole number would shrink by a power
    // of ten for each one dropped.
    if (!fraction) ++exponent;
    if (kept.size() < kKeptDigits) kept += c;
    else if (c != '0') droppedNonZero = true;
  };
  while (i < n && IsDigit(text[i])) take(text[i++], false);
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) take(text[i++], true);
  }
  // Zeros count as digits, so "-0" passes here and keeps its sign below, while a lone "-" gives
  // plain 0.
  if (digits == 0) return 0.0f;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool below = false;
    if (j < n && (text[j] == '-' || text[j] == '+')) below = text[j++] == '-';
    int64_t e = 0;
    // The cap keeps a long run of exponent digits from overflowing e.
    for (; j < n && IsDigit(text[j]); ++j) e = std::min<int64_t>(e * 10 + (text[j] - '0'), 1000000);
    exponent += below ? -e : e;
  }
  if (kept.empty()) return negative ? -0.0f : 0.0f;
  if (droppedNonZero) kept += '1';
  exponent = std::clamp<int64_t>(exponent, -100000, 100000);  // far outside the float range either way
  const std::string number = std::string(negative ? "-0." : "0.") + kept + "e" + std::to_string(exponent);
  return strtof_l(number.c_str(), nullptr, CLocale());
}

int32_t RoundToInteger(double value) {
  // NaN would slip through the range test below, as its comparisons are false, and casting it to
  // an integer is undefined.
  if (std::isnan(value)) return INT32_MIN;
  double f = std::floor(value);
  // 2.5 has the even floor 2 and stays there; 3.5 goes to 4; -2.5 has floor -3, which is odd, and
  // goes up to -2.
  double diff = value - f;
  double r;
  if (diff > 0.5) r = f + 1.0;
  else if (diff < 0.5) r = f;
  else r = (std::fmod(f, 2.0) == 0.0) ? f : f + 1.0;
  // Tested after rounding, since 2147483647.5 rounds up to 2147483648, one too many for the cast.
  if (r < -2147483648.0 || r > 2147483647.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

std::string IntegerToText(int32_t value) { return std::to_string(value); }

std::string FloatToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Infinity" : "-Infinity";
  if (value == 0.0f) return "0";
  char buf[96];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 10);
  std::string s(buf, r.ptr);
  size_t end = s.size();
  while (end > 0 && s[end - 1] == '0') --end;
  // The trimming of zeros stops at the point, so 100 keeps its own zeros and loses only the point
  // here.
  if (end > 0 && s[end - 1] == '.') --end;
  s.resize(end);
  return s;
}

}  // namespace zv
