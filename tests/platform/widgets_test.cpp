// Dialog widgets: states, option sets, and clicks arriving as SDL mouse events
// through the ordinary event poll.
#include "platform/widgets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/internal.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr int kWin = 6;

// Gives each test a running platform with window kWin open. The helpers only queue SDL events for
// that window; widgets react once the test polls, so a Drain or a PollWindowEvent has to come
// before a state is checked.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(OpenAppWindow(kWin, 0, 0, 240, 200, "Settings", WindowCloseBox));
    // Opening a window can queue events of its own. They are read away here so that tests may
    // count exactly what their clicks raise.
    while (PollWindowEvent() != EventNone) {
    }
  }
  void TearDown() override {
    CloseAppWindow(kWin);
    StopPlatform();
  }

  void Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // The event names its window by SDL's own ID, not by kWin, as a real mouse event would. SDL
    // copies the event when it is pushed, so a local one is enough.
    e.button.windowID = SDL_GetWindowID(internal::WindowHandle(kWin));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = 1;
    SDL_PushEvent(&e);
  }
  void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(internal::WindowHandle(kWin));
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // Every event the queue gives now, as (code, object) pairs.
  std::vector<std::pair<int32_t, int>> Drain() {
    std::vector<std::pair<int32_t, int>> out;
    // The object is read right after its own poll, since the next poll replaces it. The last poll
    // returned EventNone, so EventWindow() is -1 after a drain.
    for (int32_t c; (c = PollWindowEvent()) != EventNone;) out.emplace_back(c, EventObject());
    return out;
  }
  void Click(int x, int y) {
    Button(SDL_MOUSEBUTTONDOWN, x, y);
    Button(SDL_MOUSEBUTTONUP, x, y);
  }
};

TEST_F(WidgetsTest, NumbersRiseAndStatesStayInTheirKindsRange) {
  int label = CreateLabelWidget(kWin, 0, 0, 50, 20, "Lautst\xE4rke");
  int slider = CreateSliderWidget(kWin, 0, 30, 100, 25, 0, 100);
  int box = CreateCheckBoxWidget(kWin, 0, 60, 80, 25, "Intro");
  int button = CreateButtonWidget(kWin, 0, 90, 30, 20, "OK");
  EXPECT_GT(label, 0);
  EXPECT_EQ(slider, label + 1);
  EXPECT_EQ(box, slider + 1);
  EXPECT_EQ(button, box + 1);
  EXPECT_EQ(GetWidgetText(label), "Lautst\xE4rke");
  EXPECT_EQ(GetWidgetState(slider), 0) << "a slider starts at its minimum";

  struct Case {
    int widget;
    int set;
    int want;
  } cases[] = {
      {slider, 55, 55}, {slider, 100, 100}, {slider, 130, 100}, {slider, -4, 0},
      {box, 1, 1},      {box, 0, 0},        {box, 7, 1},        {button, 1, 0},
      {label, 1, 0},
  };
  // The cases run in order on the same widgets. The slider clamps to its range (130 gives 100, -4
  // gives 0), a check box takes any non-zero value as 1 (7 gives 1), and buttons and labels stay
  // at 0.
  for (const Case& c : cases) {
    SetWidgetState(c.widget, c.set);
    EXPECT_EQ(GetWidgetState(c.widget), c.want) << "widget " << c.widget << " set " << c.set;
  }
  // 0 is the number a failed creation returns, so no widget may ever have it.
  EXPECT_FALSE(WidgetExists(0));
  EXPECT_EQ(GetWidgetState(9999), 0);
}

TEST_F(WidgetsTest, OptionsCreatedTogetherFormOneSet) {
  int a = CreateOptionWidget(kWin, 0, 0, 80, 25, "German");
  int b = CreateOptionWidget(kWin, 0, 30, 80, 25, "English");
  CreateLabelWidget(kWin, 0, 60, 80, 25, "between");
  int c = CreateOptionWidget(kWin, 0, 90, 80, 25, "other set");
  // Selected before a and b are touched, so that a selection leaking from their set into this one
  // would show up in the last check of c.
  SetWidgetState(c, 1);
  SetWidgetState(a, 1);
  EXPECT_EQ(GetWidgetState(a), 1);
  EXPECT_EQ(GetWidgetState(b), 0);
  SetWidgetState(b, 1);
  EXPECT_EQ(GetWidgetState(a), 0);
  EXPECT_EQ(GetWidgetState(b), 1);
  EXPECT_EQ(GetWidgetState(c), 1) << "an option after another widget starts a new set";
  SetWidgetState(b, 0);
  EXPECT_EQ(GetWidgetState(b), 0);
  EXPECT_EQ(GetWidgetState(a), 0) << "clearing one selects no other";
}

TEST_F(WidgetsTest, ClicksChangeWidgetsAndRaiseTheirEvents) {
  int box = CreateCheckBoxWidget(kWin, 15, 150, 40, 25, "Intro");
  int ok = CreateButtonWidget(kWin, 150, 170, 30, 20, "OK");
  int german = CreateOptionWidget(kWin, 150, 110, 80, 25, "German");
  int english = CreateOptionWidget(kWin, 150, 130, 80, 25, "English");
  // Selected by hand first, so that the click on English has something to clear.
  SetWidgetState(german, 1);

  Click(20, 160);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  // The braces make the first member an int32_t, so that both pairs have the same type and can be
  // compared.
  EXPECT_EQ(ev[0], std::make_pair(int32_t{EventWidget}, box));
  EXPECT_EQ(EventWindow(), -1);  // the poll ran dry after it
  EXPECT_EQ(GetWidgetState(box), 1);
  Click(20, 160);
  Drain();
  EXPECT_EQ(GetWidgetState(box), 0);

  // Only English covers this point: it spans y 130 to 155, while German ends at 135.
  Click(160, 140);
  ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].second, english);
  EXPECT_EQ(GetWidgetState(english), 1);
  EXPECT_EQ(GetWidgetState(german), 0);

  Button(SDL_MOUSEBUTTONDOWN, 160, 175);
  // Polling between press and release shows that the pressed widget is remembered from one poll to
  // the next.
  ASSERT_EQ(PollWindowEvent(), EventNone) << "a press alone raises nothing";
  Button(SDL_MOUSEBUTTONUP, 160, 175);
  ASSERT_EQ(PollWindowEvent(), EventWidget);
  EXPECT_EQ(EventWindow(), kWin);
  EXPECT_EQ(EventObject(), ok);
}

TEST_F(WidgetsTest, ReleasingAwayFromTheWidgetIsNoClick) {
  int box = CreateCheckBoxWidget(kWin, 15, 150, 40, 25, "Intro");
  Button(SDL_MOUSEBUTTONDOWN, 20, 160);
  // The press was on the box but the release is not, so the box neither toggles nor raises an
  // event.
  Button(SDL_MOUSEBUTTONUP, 200, 20);
  Click(200, 20);  // on no widget
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(GetWidgetState(box), 0);
}

TEST_F(WidgetsTest, SliderFollowsTheHeldMouseAndReportsOnRelease) {
  int slider = CreateSliderWidget(kWin, 15, 37, 100, 25, 0, 100);
  // The track runs from x 20 to x 110 (5 pixels in from each end).
  Button(SDL_MOUSEBUTTONDOWN, 65, 45);
  Drain();
  // 65 lies 45 pixels into a track of 90, which is half of the range 0 to 100.
  EXPECT_EQ(GetWidgetState(slider), 50);
  Motion(500, 45);
  Drain();
  EXPECT_EQ(GetWidgetState(slider), 100) << "dragging past the end holds the maximum";
  // y 300 is far below the slider, yet the drag goes on: while the button is held only x counts,
  // and x 20 is the minimum. The moves raise no event; the single one comes with the release.
  Motion(20, 300);
  Button(SDL_MOUSEBUTTONUP, 20, 300);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0], std::make_pair(int32_t{EventWidget}, slider));
  EXPECT_EQ(GetWidgetState(slider), 0);
  Motion(80, 45);
  Drain();
  EXPECT_EQ(GetWidgetState(slider), 0) << "after the release the mouse moves it no more";
}

TEST_F(WidgetsTest, CloseBoxStillReachesTheGameAndClosingFreesTheWidgets) {
  int box = CreateCheckBoxWidget(kWin, 15, 150, 40, 25, "Intro");
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(internal::WindowHandle(kWin));
  SDL_PushEvent(&e);
  ASSERT_EQ(PollWindowEvent(), EventClose);
  EXPECT_EQ(EventWindow(), kWin);
  // A close request only reports the wish. The window and its widgets stay until CloseAppWindow is
  // called.
  EXPECT_TRUE(WidgetExists(box));
  CloseAppWindow(kWin);
  EXPECT_FALSE(WidgetExists(box));
  ASSERT_TRUE(OpenAppWindow(kWin, 0, 0, 240, 200, "Settings", WindowCloseBox));
  EXPECT_GT(CreateButtonWidget(kWin, 0, 0, 30, 20, "OK"), box) << "numbers are not reused";
}

TEST_F(WidgetsTest, PlaceCentredOverAnotherWindow) {
  ASSERT_TRUE(OpenAppWindow(0, 100, 50, 1280, 768, "Zorvane", 0));
  int x = -1, y = -1;
  ASSERT_TRUE(CentredOver(0, 240, 200, x, y));
  // With the numbers put in, x is 100 + 520 = 620 and y is 50 + 284 = 334.
  EXPECT_EQ(x, 100 + (1280 - 240) / 2);
  EXPECT_EQ(y, 50 + (768 - 200) / 2);
  CloseAppWindow(0);
  EXPECT_FALSE(CentredOver(0, 240, 200, x, y));
}

TEST_F(WidgetsTest, NoWidgetsWithoutTheWindow) {
  EXPECT_EQ(CreateButtonWidget(41, 0, 0, 30, 20, "OK"), 0);
}

}  // namespace
}  // namespace plat
