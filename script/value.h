#pragma once
// Value rules shared by the compiler and the built-ins: the three value types
// and the conversions between them. Nothing here depends on the process locale.
#include <cstdint>
#include <string>

namespace zv {

enum ValueType : int32_t { kTypeNone = 0, kTypeInteger = 1, kTypeFloat = 2, kTypeString = 3 };

// "Integer", "Float", "String" as messages name them.
const char* ValueTypeName(int32_t type);

// Optional sign, then "$" hex, "%" binary or decimal digits; leading blanks and
// tabs skipped; stops at the first character that does not fit. Accumulates in
// 64 bits with wrap-around; no digits give 0.
int64_t ParseInteger64(const std::string& text);
// Low 32 bits of ParseInteger64.
int32_t TextToInteger(const std::string& text);

// "+Infinity", "-Infinity", "NaN" (any case) as whole texts; otherwise a
// decimal number with "." as the point and an optional exponent, read up to the
// first character that does not fit; no number gives 0.
float TextToFloat(const std::string& text);

// Nearest integer, ties to even; NaN and anything outside int32 give INT32_MIN.
int32_t RoundToInteger(double value);

std::string IntegerToText(int32_t value);
// Fixed point with ten decimals, trailing zeros and point removed; never an
// exponent; "+Infinity", "-Infinity", "NaN"; negative zero gives "0".
std::string FloatToText(float value);

// Wrapping integer arithmetic; division and remainder by zero give 0, and
// INT32_MIN / -1 wraps to INT32_MIN (remainder 0).
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
inline int32_t SafeDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return WrapNeg(a);
  return a / b;
}
inline int32_t SafeMod(int32_t a, int32_t b) {
  if (b == 0 || b == -1) return 0;
  return a % b;
}

}  // namespace zv
