/*
 * Converts numbers to and from text, recodes strings between Windows-1252 and UTF-8, and changes
 * case or splits lines. Both recoding directions share the table kHigh, so a change there affects
 * reading and writing alike. No call leaves state behind for the next, and input that cannot be
 * converted shows up in the result as 0, "0" or '?' instead of as an error.
 */
#include "platform/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

int32_t ParseInt(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  // Unsigned, because its overflow is defined: "4294967297" wraps to 1, where a signed sum would
  // be undefined behaviour. The minus sign is applied in unsigned arithmetic for the same reason.
  uint32_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = v * 10u + static_cast<uint32_t>(s[i++] - '0');
  return static_cast<int32_t>(neg ? 0u - v : v);
}

double ParseFloat(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const char* b = s.data() + i;
  const char* e = s.data() + s.size();
  // from_chars takes a minus sign but no plus, so a plus is stepped over here.
  if (b < e && *b == '+') ++b;
  double v = 0;
  auto r = std::from_chars(b, e, v, std::chars_format::general);
  if (r.ec != std::errc()) return 0;
  return v;
}

std::string FormatFixed(double v, int decimals) {
  // The largest double has 309 digits before the point, which leaves room for about 200 decimals;
  // a longer result fails and gives "0".
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

std::string FormatInt(int64_t v) { return std::to_string(v); }

std::string FormatAmount(int32_t hundredths) {
  // The float step is visible in large amounts: 16777217 becomes 16777216 and prints as
  // "167772.16", not "167772.17".
  float f = static_cast<float>(hundredths) / 100.0f;
  return FormatFixed(static_cast<double>(f), 2);
}

namespace {
// Windows-1252 0x80..0x9F; 0 marks the five unused codes.
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, enough for code points up to 0xFFFF; 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string Cp1252ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    uint32_t cp = c;
    // An unused code keeps its own number as code point, and Utf8ToCp1252 turns it back into the
    // same byte.
    if (c >= 0x80 && c < 0xA0) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { out += '?'; ++i; continue; }
    // A sequence cut off by the end of the text gives one '?' and ends the conversion.
    if (i + len > s.size()) { out += '?'; break; }
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) bad = true;
      cp = (cp << 6) | (d & 0x3F);
    }
    // After a bad sequence only its first byte is skipped, so the bytes behind it are read afresh.
    i += bad ? 1 : len;
    if (bad) { out += '?'; continue; }
    bool unusedCode = cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) || unusedCode) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] && kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

std::string ToLower(const std::string& s) {
  std::string r = s;
  // The cast keeps bytes from 0x80 up from reaching tolower as negative values, which it does not
  // accept.
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string ToUpper(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = s.find_first_of("\r\n", start);
    lines.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    // CR LF is skipped as one end. After a final line end, start equals the text's size, where
    // substr still gives the empty last line.
    start = end + (s.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

}  // namespace plat
