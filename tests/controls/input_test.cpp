// Mouse events into control events: enter, leave, press, click, repeated
// pushes, the wheel, the queue, effects over time and the edited text.
#include "control_fixture.h"

namespace zv::test {
namespace {

// Feeds made-up mouse and key events through the platform's own event queue, one frame at a time,
// so the tests cover the path from window event to control event.
class ControlInputTest : public ControlTest {
 protected:
  // The base class comes first because the window belongs to the platform started after it. If one
  // of the assertions fails, the test body is skipped but TearDown still runs.
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(plat::StartPlatform());
    ASSERT_TRUE(plat::OpenAppWindow(0, 0, 0, 640, 480, "t", plat::WindowHidden));
  }
  // Undoes SetUp in reverse order: the window goes before the state of the base class.
  void TearDown() override {
    plat::CloseAppWindow(0);
    ControlTest::TearDown();
  }
  // One frame with a window event (0: none) and the mouse at (x, y).
  int32_t Event(int32_t code, int x, int y, int64_t param = 0) {
    // The mouse is placed before the event is handled, since the areas are hit by this position
    // and the pushed event carries zeros for its own coordinates.
    plat::TestSetMouse(static_cast<float>(x), static_cast<float>(y), 0);
    if (code != 0) {
      plat::PushTestEvent(code, 0, 0, param);
      // Polling must hand back the very event just pushed. An event left over from an earlier
      // frame would show up here instead of being mistaken for this one.
      EXPECT_EQ(plat::PollWindowEvent(), code);
    }
    return HandleControlInput(0, code);
  }
  // A type whose single area at (10, 10, 50, 20) logs its bindings' firing
  // into the text variable Log.
  void LoadLogger(const std::string& events) {
    Load("<D><ControlType Name=\"T\" Parameters=\"Log.s\">" + events + "</ControlType></D>");
  }
  std::string Log(int32_t n = 1) { return GetControlVariable(n, "Log"); }
};

// Effects named after the letter they log; the area's events bind them.
std::string Logger(std::initializer_list<std::pair<const char*, const char*>> events, const char* area = "X=\"10\" Y=\"10\" Width=\"50\" Height=\"20\"") {
  // Bindings keep the order of the list, which matters because an area tries them in turn. Each
  // mark is effect name, binding name and logged letter in one.
  std::string effects, bindings;
  for (const auto& [type, mark] : events) {
    effects += std::string("<Effect Name=\"") + mark + "\"><Change Term=\"Log = Log + '" + mark + "'\"/></Effect>";
    bindings += std::string("<E Type=\"") + type + "\" Effect=\"" + mark + "\" Name=\"" + mark + "\"/>";
  }
  return effects + "<EventArea " + area + ">" + bindings + "</EventArea>";
}

// The area spans x from 10 to 60 and y from 10 to 30. Moving from 20 to 21 stays inside and logs
// nothing new, and the second idle frame outside shows that a leave is reported once.
TEST_F(ControlInputTest, AClickEntersPressesClicksAndLeaves) {
  LoadLogger(Logger({{"MouseEnter", "e"}, {"MouseLeave", "l"}, {"MouseDown", "d"}, {"MouseClick", "c"}}));
  CreateControl(1, "T", "''");
  struct Step {
    int32_t code;
    int x, y;
    const char* log;
  } steps[] = {
      {0, 0, 0, ""},
      {plat::EventMouseMove, 20, 15, "e"},
      {plat::EventMouseMove, 21, 15, "e"},
      {plat::EventLeftDown, 21, 15, "ed"},
      {plat::EventLeftClick, 21, 15, "edc"},
      // A frame without any event still notices the mouse has gone.
      {0, 100, 100, "edcl"},
      {0, 100, 100, "edcl"},
  };
  for (const Step& s : steps) {
    Event(s.code, s.x, s.y);
    EXPECT_EQ(Log(), s.log) << s.code << " at " << s.x;
  }
  // The press captured the control; the release has to let it go again, or later mouse events
  // would stay tied to it.
  EXPECT_EQ(ControlLayer.CapturedControl, nullptr);
}

// While the button is down the pressed area holds the mouse, so neither the move nor the idle
// frame outside raises a leave. The release outside gives no click, and the leave follows one
// frame later.
TEST_F(ControlInputTest, MovingOffAPressedAreaLeavesOnlyAfterTheRelease) {
  LoadLogger(Logger({{"MouseEnter", "e"}, {"MouseLeave", "l"}, {"MouseDown", "d"}, {"MouseClick", "c"}}));
  CreateControl(1, "T", "''");
  Event(plat::EventMouseMove, 20, 15);
  Event(plat::EventLeftDown, 20, 15);
  Event(plat::EventMouseMove, 200, 15);
  Event(0, 200, 15);
  EXPECT_EQ(Log(), "ed");
  Event(plat::EventLeftClick, 200, 15);
  EXPECT_EQ(Log(), "ed");
  Event(0, 200, 15);
  EXPECT_EQ(Log(), "edl");
}

// The press at (300, 300) hits no area, so nothing is captured. The click is then decided by where
// the button comes up.
TEST_F(ControlInputTest, AReleaseOverAnAreaThatDidNotTakeThePressStillClicks) {
  LoadLogger(Logger({{"MouseClick", "c"}}));
  CreateControl(1, "T", "''");
  Event(plat::EventLeftDown, 300, 300);
  Event(plat::EventLeftClick, 20, 15);
  EXPECT_EQ(Log(), "c");
}

// An area answers once per frame. Here the enter uses up that answer, so the press is neither
// logged nor captured; tests that bind MouseEnter therefore send a move before the press.
TEST_F(ControlInputTest, EnterBeforeDownTakesTheFrameWhenBothArriveTogether) {
  LoadLogger(Logger({{"MouseEnter", "e"}, {"MouseDown", "d"}}));
  CreateControl(1, "T", "''");
  Event(plat::EventLeftDown, 20, 15);
  EXPECT_EQ(Log(), "e");
  EXPECT_EQ(ControlLayer.CapturedControl, nullptr);
}

// The second press arrives as a double-click event and is treated as an ordinary press, which
// gives e, d, c, d, c. The MouseDoubleClick binding stands before MouseDown in the list and still
// logs nothing.
TEST_F(ControlInputTest, TheSecondPressOfADoubleClickPressesAgainAndDoubleClickBindingsStaySilent) {
  LoadLogger(Logger({{"MouseEnter", "e"}, {"MouseDoubleClick", "2"}, {"MouseDown", "d"}, {"MouseClick", "c"}}));
  CreateControl(1, "T", "''");
  for (int32_t code : {plat::EventMouseMove, plat::EventLeftDown, plat::EventLeftClick, plat::EventLeftDouble,
                       plat::EventLeftClick}) {
    // Frames are 50 ms apart, so the second press follows the first by 100 ms.
    now += 50;
    Event(code, 20, 15);
  }
  EXPECT_EQ(Log(), "edcdc");
}

TEST_F(ControlInputTest, HoldingTheButtonPushesAfterHalfASecondThenEveryTenthOfASecond) {
  LoadLogger(Logger({{"MouseEnter", "e"}, {"MousePush", "p"}, {"MouseClick", "c"}}));
  CreateControl(1, "T", "''");
  Event(plat::EventMouseMove, 20, 15);
  const uint32_t t0 = now;
  Event(plat::EventLeftDown, 20, 15);
  EXPECT_EQ(Log(), "ep");
  // Times count from the press, which itself gives the first push. The limit is strict: 500 gives
  // nothing and 501 does. At 950 several intervals have gone by since 601, yet one frame gives one
  // push; the frame at 951 pushes again, so a late push does not restart the interval.
  struct Step {
    uint32_t at;
    const char* log;
  } steps[] = {{300, "ep"}, {500, "ep"}, {501, "epp"}, {550, "epp"}, {601, "eppp"}, {950, "epppp"}, {951, "eppppp"}};
  for (const Step& s : steps) {
    now = t0 + s.at;
    Event(0, 20, 15);
    EXPECT_EQ(Log(), s.log) << s.at;
  }
  Event(plat::EventLeftClick, 20, 15);
  // A full second after the release adds no push, which shows that the repetition ended with it.
  now += 1000;
  Event(0, 20, 15);
  EXPECT_EQ(Log(), "epppppc");
}

// In the first area the binding with Condition 0 is passed over, the next one answers with b, and
// the third is not reached. The second area covers the same point and answers with a, so each
// control logs "ba".
TEST_F(ControlInputTest, ConditionsPassABindingOverAndOverlappingAreasBothAnswer) {
  Load("<D><ControlType Name=\"T\" Parameters=\"Log.s\">"
       "<Effect Name=\"a\"><Change Term=\"Log = Log + 'a'\"/></Effect>"
       "<Effect Name=\"b\"><Change Term=\"Log = Log + 'b'\"/></Effect>"
       "<EventArea><E Type=\"MouseMove\" Condition=\"0\" Effect=\"a\"/><E Type=\"MouseMove\" Effect=\"b\" Name=\"b\"/>"
       "<E Type=\"MouseMove\" Effect=\"a\"/></EventArea>"
       "<EventArea><E Type=\"MouseMove\" Effect=\"a\" Name=\"a\"/></EventArea>"
       "</ControlType></D>");
  CreateControl(1, "T", "''");
  CreateControl(2, "T", "''");
  // Two controls with two answering areas each make four events. The queue holds the number of the
  // control for each of them, in the order of creation here, and returns 0 once it is empty.
  EXPECT_EQ(Event(plat::EventMouseMove, 5, 5), 4);
  EXPECT_EQ(Log(1), "ba");
  EXPECT_EQ(Drain(), (std::vector<int32_t>{1, 1, 2, 2}));
  EXPECT_EQ(NextQueuedControlEvent(), 0);
  // The next frame starts an empty queue.
  EXPECT_EQ(Event(0, 5, 5), 0);
}

TEST_F(ControlInputTest, TheWheelCountsNotchesFromTheUpperHalfOfItsParameter) {
  Load("<D><ControlType Name=\"T\" Parameters=\"N.i\">"
       "<Effect Name=\"w\"><Change Term=\"N = MouseWheel()\"/></Effect>"
       "<EventArea><E Type=\"MouseWheel\" Effect=\"w\"/></EventArea></ControlType></D>");
  CreateControl(1, "T", "0");
  // The upper 16 bits are read as a signed number and 120 of it make one notch: 0xFF88 is -120 and
  // gives -1, 0x00F0 is 240 and gives 2. The parameter is 64 bits wide and positive in all four
  // cases, so the sign must come from those 16 bits.
  struct Case {
    int64_t param;
    int32_t notches;
  } cases[] = {{0xFF880000, -1}, {0x00780000, 1}, {0x00F00000, 2}, {0xFF100000, -2}};
  for (const Case& c : cases) {
    Event(plat::EventWheel, 5, 5, c.param);
    EXPECT_EQ(Int(1, "N"), c.notches) << std::hex << c.param;
  }
}

TEST_F(ControlInputTest, MouseCoordinatesOfScriptsAreRelativeToTheHolder) {
  Load("<D><ControlType Name=\"T\" Parameters=\"X.i, Y.i\">"
       "<Effect Name=\"m\"><Change Term=\"X = MouseX(); Y = MouseY()\"/></Effect>"
       "<EventArea><E Type=\"MouseMove\" Effect=\"m\"/></EventArea></ControlType></D>");
  CreateControl(1, "T", "0,0");
  // The control sits directly in the root holder, whose origin matches the window's, so the
  // scripts see the same 33 and 44.
  Event(plat::EventMouseMove, 33, 44);
  EXPECT_EQ(Int(1, "X"), 33);
  EXPECT_EQ(Int(1, "Y"), 44);
}

// The effect starts when the control is created, through its Visible entry. Disabling blocks the
// area's bindings but not the clock of the effect: 250 of 1000 ms gives a Time of 0.25.
TEST_F(ControlInputTest, ADisabledControlRaisesNothingButItsEffectRunsOn) {
  Load("<D><ControlType Name=\"T\" Parameters=\"Log.s, T.f\">"
       "<Effect Name=\"slow\"><Function Length=\"1000\" Term=\"T = Time\"/></Effect>"
       "<Effect Name=\"a\"><Change Term=\"Log = Log + 'a'\"/></Effect>"
       "<EventArea><E Type=\"MouseMove\" Effect=\"a\" Name=\"a\"/></EventArea>"
       "<Visible Effect=\"slow\"/></ControlType></D>");
  CreateControl(1, "T", "'', 0.0");
  SetControlDisabled(1, 1, 1);
  now += 250;
  EXPECT_EQ(Event(plat::EventMouseMove, 5, 5), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(GetControlVariable(1, "T"), "0.25");
}

TEST_F(ControlInputTest, AnEffectRunsEachStepUntilTheLongestIsOver) {
  Load("<D><ControlType Name=\"T\" Parameters=\"A.f, B.f, N.i\">"
       "<Effect Name=\"two\"><Function Length=\"200\" Term=\"A = Time; N = N + 1\"/>"
       "<Function Length=\"1000\" Term=\"B = Time\"/></Effect>"
       "<Visible Effect=\"two\"/></ControlType></D>");
  CreateControl(1, "T", "0.0, 0.0, 0");
  const uint32_t t0 = now;
  // Time is the elapsed part of a step's own Length, held at 1: after 100 ms it is 100 / 200 = 0.5
  // for A and 100 / 1000 = 0.1 for B. N counts runs of the short step, which goes on at Time 1
  // until the long one ends. The frame at 1000 is the last run, so N stays 4 at 1500.
  struct Step {
    uint32_t at;
    float a, b;
    int32_t runs;
  } steps[] = {{100, 0.5f, 0.1f, 1}, {200, 1, 0.2f, 2}, {600, 1, 0.6f, 3}, {1000, 1, 1, 4}, {1500, 1, 1, 4}};
  for (const Step& s : steps) {
    now = t0 + s.at;
    Event(0, 300, 300);
    EXPECT_FLOAT_EQ(std::stof(GetControlVariable(1, "A")), s.a) << s.at;
    EXPECT_FLOAT_EQ(std::stof(GetControlVariable(1, "B")), s.b) << s.at;
    EXPECT_EQ(Int(1, "N"), s.runs) << s.at;
  }
  EXPECT_EQ(ControlById(1)->RunningEffect, nullptr);
}

TEST_F(ControlInputTest, TheEditedTextTakesCharactersAndEditKeys) {
  Load("<D><ControlType Name=\"T\" Parameters=\"Other.i, Text.s\">"
       "<Effect Name=\"edit\"><Change Term=\"StartEdit('Text')\"/></Effect>"
       "<EventArea><E Type=\"MouseDown\" Effect=\"edit\"/></EventArea></ControlType></D>");
  CreateControl(1, "T", "0, ''");
  // No MouseEnter is bound here, so the press is answered in the first frame, without a move
  // before it.
  Event(plat::EventLeftDown, 5, 5);
  Event(plat::EventLeftClick, 5, 5);
  ASSERT_EQ(ControlLayer.EditControl, ControlById(1));
  // Slots count from 0 in the order of the parameters: Other is 0 and Text is 1.
  EXPECT_EQ(ControlLayer.EditVariableSlot, 1);
  // Characters go in at the cursor and move it on by one; Return (13) and Tab (9) are ignored.
  // Keys 37 and 39 step left and right, 36 and 35 jump to start and end, 8 deletes before the
  // cursor and 46 after it. At either end a key with nothing to act on changes nothing. The
  // literals are split after E4 because the following b would otherwise be read as a third hex
  // digit.
  struct Step {
    int32_t code;
    int64_t param;
    const char* text;
    int32_t cursor;
  } steps[] = {
      {plat::EventChar, 'a', "a", 1}, {plat::EventChar, 'b', "ab", 2}, {plat::EventKeyDown, 37, "ab", 1},
      {plat::EventChar, 'c', "acb", 2}, {plat::EventChar, 13, "acb", 2}, {plat::EventChar, 9, "acb", 2},
      {plat::EventChar, 0xE4, "ac\xE4" "b", 3}, {plat::EventKeyDown, 36, "ac\xE4" "b", 0},
      {plat::EventKeyDown, 8, "ac\xE4" "b", 0}, {plat::EventKeyDown, 46, "c\xE4" "b", 0},
      {plat::EventKeyDown, 35, "c\xE4" "b", 3}, {plat::EventKeyDown, 46, "c\xE4" "b", 3},
      {plat::EventKeyDown, 39, "c\xE4" "b", 3}, {plat::EventKeyDown, 8, "c\xE4", 2},
  };
  for (const Step& s : steps) {
    Event(s.code, 300, 300, s.param);
    EXPECT_EQ(GetControlVariable(1, "Text"), s.text) << s.code << " " << s.param;
    EXPECT_EQ(ControlLayer.EditCursor, s.cursor) << s.code << " " << s.param;
  }
  // The game may shorten the text meanwhile: editing stays inside it.
  SetControlVariable(1, "Text", "");
  // The cursor stood at 2 behind the old text. Deleting or inserting at that position would reach
  // outside the empty string, so it must first be brought back into range.
  Event(plat::EventKeyDown, 300, 300, 8);
  Event(plat::EventChar, 300, 300, 'z');
  EXPECT_EQ(GetControlVariable(1, "Text"), "z");
}

// Both controls lie over each other and get the same mouse events, in order of creation. The
// narrow first area starts and stops the edit; the second covers the whole control and answers the
// move to x = 50, where each control stores what IsEdit gives it.
TEST_F(ControlInputTest, IsEditIsTrueOnlyInTheEditedControlAndStopEditEndsItThere) {
  Load("<D><ControlType Name=\"T\" Parameters=\"Text.s, Is.i\">"
       "<Effect Name=\"start\"><Change Term=\"StartEdit('Text')\"/></Effect>"
       "<Effect Name=\"stop\"><Change Term=\"StopEdit()\"/></Effect>"
       "<Effect Name=\"ask\"><Change Term=\"Is = IsEdit()\"/></Effect>"
       "<Effect Name=\"none\"/>"
       "<EventArea X=\"X0\" Width=\"10\"><E Type=\"MouseEnter\" Effect=\"none\"/><E Type=\"MouseDown\" Effect=\"start\"/><E Type=\"MouseClick\" Effect=\"stop\"/>"
       "<E Type=\"MouseMove\" Effect=\"ask\"/></EventArea>"
       "<EventArea><E Type=\"MouseMove\" Effect=\"ask\"/></EventArea>"
       "</ControlType><Resources Variables=\"X0.i\"/></D>");
  CreateControl(1, "T", "'', 0");
  CreateControl(2, "T", "'', 0");
  // This frame is spent on the MouseEnter binding, whose empty effect does nothing, so that the
  // press in the next frame reaches MouseDown.
  Event(plat::EventMouseMove, 5, 5);
  Event(plat::EventLeftDown, 5, 5);  // both start; the second takes the edit
  Event(plat::EventMouseMove, 50, 5);
  EXPECT_EQ(Int(1, "Is"), 0);
  EXPECT_EQ(Int(2, "Is"), 1);
  // Both stop: the first changes nothing, the second ends the edit.
  Event(plat::EventLeftClick, 5, 5);
  EXPECT_EQ(ControlLayer.EditControl, nullptr);
}

TEST_F(ControlInputTest, ButtonFlagsFollowPressHoldAndQuickReleases) {
  // Plays one frame at a fixed time with the given buttons down and returns the flags of button 1,
  // which are worked out anew by each update.
  auto frame = [&](uint32_t at, int buttons) {
    now = at;
    plat::TestSetMouse(0, 0, buttons);
    UpdateMouseButtons();
    return GetMouseButtonFlags(1);
  };
  // Pressed shows only in the first frame of a press. At 1600 the button has been down for 600 ms,
  // which adds held and a pulse; 50 ms later held stays and the pulse is gone.
  EXPECT_EQ(frame(1000, 1), kButtonDown | kButtonPressed);
  EXPECT_EQ(frame(1100, 1), kButtonDown);
  EXPECT_EQ(frame(1600, 1), kButtonDown | kButtonHeld | kButtonPulse);
  EXPECT_EQ(frame(1650, 1), kButtonDown | kButtonHeld);
  EXPECT_EQ(frame(1700, 0), kButtonReleased);
  EXPECT_EQ(frame(1800, 1), kButtonDown | kButtonPressed);
  // Double clicks are reported on the release, here 200 ms after the previous one. The long first
  // press still counts as the start of the series, and the third release carries the double and
  // triple flags together.
  EXPECT_EQ(frame(1900, 0), kButtonReleased | kButtonDoubleClick);
  EXPECT_EQ(frame(2000, 1), kButtonDown | kButtonPressed);
  EXPECT_EQ(frame(2100, 0), kButtonReleased | kButtonDoubleClick | kButtonTripleClick);
  EXPECT_EQ(GetMouseButtonFlags(2), 0);
  EXPECT_EQ(GetMouseButtonFlags(4), 0);
}

}  // namespace
}  // namespace zv::test
