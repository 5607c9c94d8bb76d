// The control layer's built-ins against a fake host.
#include "platform/clock.h"
#include "script_test_util.h"

namespace zv {
namespace {

using test::Eval;
using test::TestHost;

class HostBuiltins : public test::ScriptTest {};

// The fake host makes each byte 10 wide, so boundaries lie at 0, 10, 20 and so on. An x of 14 is
// nearer to 10 and gives 1, while 16 gives 2. A tie goes to the lower boundary: 15 gives 1 and 25
// gives 2. Values outside the text end at 0 or at its length.
TEST_F(HostBuiltins, SetCursorTakesTheNearestBoundary) {
  struct Case { const char* text; int32_t x; int32_t want; } cases[] = {
      {"abcd", -5, 0}, {"abcd", 0, 0}, {"abcd", 14, 1}, {"abcd", 16, 2}, {"abcd", 15, 1},
      {"abcd", 25, 2}, {"abcd", 200, 4}, {"", 30, 0},
  };
  for (const auto& c : cases) {
    // No case wants 99, so a call that leaves the cursor alone fails the check.
    TestHost().cursor = 99;
    std::string source = std::string("SetCursor(7, '") + c.text + "', " + std::to_string(c.x) + ")";
    EXPECT_EQ(Eval(source), "0") << source;
    EXPECT_EQ(TestHost().cursor, c.want) << source;
    EXPECT_EQ(TestHost().lastTypeface, 7);
    EXPECT_EQ(Eval("GetCursor()"), std::to_string(c.want));
  }
}

TEST_F(HostBuiltins, EditingAndMouse) {
  TestHost().charWidth = 2.5f;
  EXPECT_EQ(Eval("TextWidth(3, 'abc')"), "7.5");
  EXPECT_EQ(TestHost().lastTypeface, 3);
  EXPECT_EQ(Eval("IsEdit()"), "0");
  TestHost().cursor = 4;
  EXPECT_EQ(Eval("StartEdit('Text')"), "0");
  EXPECT_TRUE(TestHost().editing);
  EXPECT_EQ(TestHost().editVariable, "Text");
  // The fake host sets the cursor from 4 back to 0 when editing starts.
  EXPECT_EQ(Eval("GetCursor()"), "0");
  EXPECT_EQ(Eval("IsEdit()"), "1");
  EXPECT_EQ(Eval("StopEdit()"), "0");
  EXPECT_EQ(Eval("IsEdit()"), "0");
  TestHost().mouseX = -4;
  TestHost().mouseY = 12;
  TestHost().wheel = -2;
  TestHost().items = 6;
  // One sum checks both coordinates: -4 + 12 * 100 is 1196.
  EXPECT_EQ(Eval("MouseX() + MouseY() * 100"), "1196");
  EXPECT_EQ(Eval("MouseWheel()"), "-2");
  EXPECT_EQ(Eval("CountItems()"), "6");
}

TEST_F(HostBuiltins, TimeReadsTheClockAtEveryCall) {
  uint32_t now = 4000000000u;  // past the signed range
  // The lambda holds a reference to the local now, so the source has to be taken out before the
  // test returns. Each read adds one, which makes the left Time() one less than the right and the
  // difference -1.
  plat::SetClockSource([&] { return now++; });
  EXPECT_EQ(Eval("Time()"), "-294967296");
  EXPECT_EQ(Eval("Time() - Time()"), "-1");
  plat::SetClockSource(nullptr);
}

TEST_F(HostBuiltins, WithoutAHostEverythingIsZero) {
  RegisterHostBuiltins(nullptr);
  EXPECT_EQ(Eval("TextWidth(1, 'abc') + MouseX() + IsEdit() + CountItems() + SetCursor(1, 'ab', 5)"), "0");
  EXPECT_EQ(Eval("StartEdit('x') + StopEdit() + GetCursor() + MouseWheel() + MouseY()"), "0");
  RegisterHostBuiltins(&TestHost());
}

}  // namespace
}  // namespace zv
