#pragma once
// Scripts built to hold one evaluation as long as they can, each in a loop
// that never ends by itself. The tests check that each is stopped by the work
// budget; the hostile_input benchmark shows how long that takes.
#include <string>
#include <vector>

namespace zv::test {

struct HostileScript {
  const char* name;
  std::string source;
};

inline std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

// s holds a text of 2^19 bytes (a little over half a megabyte) of digits.
inline std::string WithLongText(const std::string& loop) {
  return "s.s = '1'; While(Length(s) < 500000, s = s + s); " + loop;
}

inline std::vector<HostileScript> HostileScripts() {
  return {
      // One call of 20,000 arguments a pass (an 80 KB script).
      {"WideCall", "x.i = 0; While(1, x = Max(" + Repeated("x, ", 19999) + "x))"},
      {"FloatOperations", "x.f = 0.0; While(1, x = x" + Repeated(" + x * 0.5", 150) + ")"},
      {"IntegerAdditions", "i.i = 0; While(1, i = i" + Repeated(" + 1", 100) + ")"},
      {"DeepBody", "i.i = 0; While(1, i = " + Repeated("Abs(", 990) + "i" + Repeated(")", 990) + ")"},
      {"TextToFloat", WithLongText("f.f; While(1, f = Float(s))")},
      {"TextToInteger", WithLongText("k.i; While(1, k = Integer(s))")},
      {"TextComparison", WithLongText("While(1, s == s)")},
      {"ListCount", WithLongText("While(1, Count(s))")},
      {"GrowingText", "s.s = ''; While(1, s = s + 'x')"},
      {"TextCopies", WithLongText("c.s; While(1, c = s)")},
  };
}

}  // namespace zv::test
