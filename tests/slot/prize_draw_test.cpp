/*
 * Checks the prize draw from its offer to the payout. StartPrizeDraw moves an idle game to the
 * ready state, BeginPrizeDrawRun picks the prize and starts the run, StepPrizeDraw changes the
 * pictures until the prize is reached, and CollectWin takes the amount. The order matters, since
 * each step acts only from its own game state. Time, date and random values are all set by the
 * tests, so picture changes can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "render/sprite.h"
#include "shell/base/main_controls.h"
#include "slot/hud.h"
#include "slot/prize_draw.h"
#include "slot/win_lines.h"
#include "slot/state.h"
#include "button_design.h"
#include "slot_fixture.h"

namespace zv {
namespace {

class PrizeDrawTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    testing::CreateTestButtons({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    today_ = {2026, 3, 4, 21, 30, 0};
    // The source reads today_ at each call through this fixture, so TearDown has to take it away
    // again.
    plat::SetLocalTimeSource([this] { return today_; });
    Game.DrawAvailable = 1;
    Game.LastDrawDate = "2026/03/03";
    SlotEffects.FeatureAnimationShowing = 0;
  }
  void TearDown() override {
    plat::SetLocalTimeSource(nullptr);
    ResetControls();
    SlotPrizeDraw = {};
    SlotTest::TearDown();
  }

  // One frame of the draw as the HUD runs it, `ms` after the last.
  void Frame(uint32_t ms = 1) {
    SetClock(now_ + ms);
    StepPrizeDraw();
    DrawPrizeDrawPicture();
  }

  // Runs 1 ms frames until the draw stops; the clock values at which the
  // picture changed.
  std::vector<uint32_t> RunToPrize(uint32_t limitMs = 60000) {
    // Ends when the state leaves kStateDrawRunning, or after limitMs frames, so a draw that does
    // not stop fails the test instead of hanging it. The times returned are clock values, not
    // times since the start.
    std::vector<uint32_t> changes;
    int32_t last = SlotPrizeDraw.DrawPicture;
    for (uint32_t t = 0; t < limitMs && GameState == kStateDrawRunning; ++t) {
      Frame();
      if (SlotPrizeDraw.DrawPicture != last) changes.push_back(now_);
      last = SlotPrizeDraw.DrawPicture;
    }
    return changes;
  }

  plat::LocalTime today_{};
};

TEST_F(PrizeDrawTest, StartsOnlyWhenDueAndIdle) {
  struct Case {
    int32_t available, state;
    bool starts;
  } cases[] = {
      {1, 1, true}, {1, 2, true}, {0, 1, false}, {1, 0, false},
      {1, 4, false}, {1, 6, false}, {1, 11, false},
  };
  for (const Case& c : cases) {
    Game.DrawAvailable = c.available;
    Game.LastDrawDate = "2026/03/03";
    GameState = c.state;
    // A mark that shows both outcomes: a start sets the picture back to 0, a refusal leaves the 5.
    SlotPrizeDraw.DrawPicture = 5;
    StartPrizeDraw();
    const std::string what =
        "available " + std::to_string(c.available) + " state " + std::to_string(c.state);
    EXPECT_EQ(GameState, c.starts ? kStateDrawReady : c.state) << what;
    // The offer is used up and the date written at the start, not at the payout.
    EXPECT_EQ(Game.DrawAvailable, c.starts ? 0 : c.available) << what;
    EXPECT_EQ(Game.LastDrawDate, c.starts ? "2026/03/04" : "2026/03/03") << what;
    EXPECT_EQ(SlotPrizeDraw.DrawPicture, c.starts ? 0 : 5) << what;
  }
}

TEST_F(PrizeDrawTest, OncePerDayEvenWhenGivenUp) {
  StartPrizeDraw();
  ScriptSecure({3});
  // The prize is already fixed here, yet pressing start during the run drops it and moves on to a
  // spin.
  BeginPrizeDrawRun();
  PressStartButton();  // gives the running draw up
  EXPECT_EQ(GameState, kStateSpinning) << "the press goes on as a spin";

  // The day stands recorded as drawn, so the next start on the same day
  // offers no draw (the statistics load decides by this date).
  EXPECT_EQ(Game.LastDrawDate, "2026/03/04");
  EXPECT_EQ(Game.DrawAvailable, 0);
}

// The raw value is reduced modulo 12 and a result of 0 is drawn again: 12 gives 0, then 23 gives
// 11. Picture 0 is thus shown in passing but is not a prize.
TEST_F(PrizeDrawTest, StartPressDrawsAPrizeOtherThanZero) {
  struct Case {
    std::vector<uint32_t> raw;  // the secure generator's values
    int32_t prize;
  } cases[] = {
      {{1}, 1}, {{11}, 11}, {{0, 0, 5}, 5}, {{12, 23}, 11}, {{24, 6}, 6},
  };
  for (const Case& c : cases) {
    GameState = kStateDrawReady;
    // Left over values, to show what the start of a run resets: the laps and the delay, but not
    // the picture.
    SlotPrizeDraw.DrawPicture = 7;
    SlotPrizeDraw.DrawLaps = 3;
    SlotPrizeDraw.DrawStepDelay = 0;
    ClearScripts();
    for (uint32_t v : c.raw) ScriptSecure({v});
    BeginPrizeDrawRun();
    EXPECT_EQ(SlotPrizeDraw.DrawPrize, c.prize) << "first raw " << c.raw[0];
    // Nothing may be left in the script: every rejected value and the accepted one were taken, and
    // no more.
    EXPECT_EQ(SecureLeft(), 0u) << "first raw " << c.raw[0];
    EXPECT_EQ(GameState, kStateDrawRunning);
    EXPECT_EQ(SlotPrizeDraw.DrawStepDelay, 200);
    EXPECT_EQ(SlotPrizeDraw.DrawLaps, 0);
    EXPECT_EQ(SlotPrizeDraw.DrawPicture, 7) << "the picture keeps its place";
  }
  GameState = kStatePrizeWon;
  BeginPrizeDrawRun();
  EXPECT_EQ(GameState, kStatePrizeWon) << "only a waiting draw starts running";
}

// The redraw on 0 must have a limit, or this source would loop forever. Once it is reached, the
// prize is 1.
TEST_F(PrizeDrawTest, AGeneratorStuckAtZeroDoesNotFreezeTheDraw) {
  plat::SetSecureRandomSource([] { return 0u; });
  GameState = kStateDrawReady;
  BeginPrizeDrawRun();
  plat::SetSecureRandomSource(nullptr);
  EXPECT_EQ(GameState, kStateDrawRunning);
  EXPECT_EQ(SlotPrizeDraw.DrawPrize, 1);
}

TEST_F(PrizeDrawTest, WaitingPicturesChangeEvery600Ms) {
  StartPrizeDraw();
  std::vector<uint32_t> changes;
  int32_t last = SlotPrizeDraw.DrawPicture;
  const uint32_t start = now_;
  // 13 changes take 13 * 602 = 7826 ms, which fits in these 7930 frames; a fourteenth would not.
  for (int i = 0; i < 13 * 610; ++i) {
    Frame();
    if (SlotPrizeDraw.DrawPicture != last) changes.push_back(now_ - start);
    last = SlotPrizeDraw.DrawPicture;
  }
  ASSERT_GE(changes.size(), 13u);
  // The timer starts on the first frame; a change needs more than 600 ms and
  // the next timer starts one frame later.
  EXPECT_EQ(changes[0], 602u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 602u);
  EXPECT_EQ(SlotPrizeDraw.DrawLaps, 1) << "after picture 11 comes 0 and a lap";
  EXPECT_EQ(GameState, kStateDrawReady) << "waiting never pays";
}

TEST_F(PrizeDrawTest, RunStopsOnThePrizeInTheFifthPass) {
  struct Case {
    int32_t startPicture, prize;
  } cases[] = {{7, 1}, {7, 11}, {0, 4}, {11, 6}};
  for (const Case& c : cases) {
    SlotPrizeDraw = {};
    Game.PendingWin = 0;
    GameState = kStateDrawReady;
    SlotPrizeDraw.DrawPicture = c.startPicture;
    SlotEffects.FeatureAnimationShowing = 0;
    // The run therefore begins with a timer already going, as it does in play. The first change
    // depends on that, so only the gaps between changes are checked below.
    Frame();  // the waiting timer runs
    // Everything is disabled first, so that the checks at the end prove the draw enables the
    // controls again.
    SetControlDisabled(kEveryRootControl, 1, 1);
    ScriptSecure({static_cast<uint32_t>(c.prize)});
    BeginPrizeDrawRun();
    const std::vector<uint32_t> changes = RunToPrize();
    const std::string what =
        "from " + std::to_string(c.startPicture) + " prize " + std::to_string(c.prize);
    ASSERT_EQ(GameState, kStatePrizeWon) << what;
    // The rest of the first pass, four full passes, then up to the prize.
    EXPECT_EQ(changes.size(), static_cast<size_t>(12 - c.startPicture + 48 + c.prize)) << what;
    EXPECT_EQ(SlotPrizeDraw.DrawLaps, 5) << what;
    EXPECT_EQ(SlotPrizeDraw.DrawPicture, c.prize) << what;
    EXPECT_EQ(Game.PendingWin, c.prize * 100) << what;
    EXPECT_EQ(SlotPrizeDraw.DrawStepDelay, 200) << what;
    EXPECT_EQ(GetControlDisabled(kSpinControl), 0) << what;
    EXPECT_EQ(GetControlDisabled(kMinigameControl), 0) << what;

    // Pace: a picture lasts its delay, one more millisecond and the frame
    // that restarts the timer. It speeds up by 5 ms a picture to 40 ms and
    // in the last pass slows by 20 ms a picture.
    std::vector<uint32_t> gaps;
    for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
    const size_t lastPass = static_cast<size_t>(c.prize);  // changes after the lap-5 zero
    // The floor of 42 is the 40 ms delay plus the two extra milliseconds. Dropping from 200 to 40
    // by fives takes 32 changes, and even a start at picture 11 has 49 before the last pass.
    for (size_t i = 1; i + lastPass < gaps.size(); ++i)
      EXPECT_EQ(gaps[i], std::max<uint32_t>(42, gaps[i - 1] - 5)) << what << " gap " << i;
    EXPECT_EQ(gaps[gaps.size() - lastPass - 1], 42u) << what << ": full speed at the last lap";
    // Slowing starts right after the lap-5 zero: the gaps run 62, 82, 102 and so on, up to 262 for
    // prize 11.
    for (size_t i = gaps.size() - lastPass; i < gaps.size(); ++i)
      EXPECT_EQ(gaps[i], gaps[i - 1] + 20) << what << " gap " << i;
    // A jump far beyond any delay would bring a change if the pictures were still running.
    Frame(5000);
    EXPECT_EQ(SlotPrizeDraw.DrawPicture, c.prize) << "the prize stays on show: " << what;
  }
}

TEST_F(PrizeDrawTest, ThePrizeIsTakenLikeAWin) {
  struct Case {
    int32_t funMode;
    int32_t prize;
  } cases[] = {{0, 11}, {1, 3}};
  for (const Case& c : cases) {
    Game.FunMode = c.funMode;
    // The first case used up the offer, so it is renewed. The recorded date is already today by
    // then, which shows that the start goes by DrawAvailable and not by the date.
    Game.DrawAvailable = 1;
    GameState = kStateIdle;
    SlotEffects.CounterAnimations.clear();
    StartPrizeDraw();
    ScriptSecure({static_cast<uint32_t>(c.prize)});
    // In the ready state the start button begins the draw instead of a spin.
    PressStartButton();
    ASSERT_EQ(GameState, kStateDrawRunning);
    RunToPrize();
    ASSERT_EQ(GameState, kStatePrizeWon);
    CollectWin();
    EXPECT_EQ(GameState, kStateIdle);
    EXPECT_EQ(Game.PendingWin, 0);
    ASSERT_EQ(SlotEffects.CounterAnimations.size(), 1u);
    // The win leaves PendingWin at once and is handed to a counter animation: Rest holds the
    // amount still to count, 1100 for prize 11. Target points at the balance of the mode being
    // played.
    EXPECT_EQ(SlotEffects.CounterAnimations[0].Rest, c.prize * 100);
    EXPECT_EQ(SlotEffects.CounterAnimations[0].Target, c.funMode == 1 ? &Game.FunPoints : &Game.Points);
  }
}

TEST_F(PrizeDrawTest, HudDrawsTheCurrentPictureInTheDrawStatesOnly) {
  ResetSpriteLayer();
  std::vector<plat::TextureId> textures;
  // The textures are created in picture order, so the index in the list equals DrawPicture.
  for (int32_t g = kFirstPrizePicture; g < kFirstPrizePicture + kPrizePictureCount; ++g) {
    plat::Image img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 0xFF);
    textures.push_back(plat::CreateTexture(img));
    AddSpriteFrame(CreateSprite(g), textures.back());
  }
  std::vector<plat::DrawnQuad> drawn;
  plat::SetDrawHook([&](const plat::DrawnQuad& q) { drawn.push_back(q); });
  ReelWindowBox.OffsetX = 20;
  ReelWindowBox.OffsetY = 10;
  struct Case {
    int32_t state;
    bool drawn;
  } cases[] = {{10, true}, {11, true}, {12, true}, {1, false}, {6, false}, {0, false}};
  for (const Case& c : cases) {
    GameState = c.state;
    SlotPrizeDraw.DrawPicture = 9;
    SlotEffects.FeatureAnimationShowing = 1;
    SlotTimers.LineStepStart = FrameTime;  // no step this frame
    drawn.clear();
    testing::HudFrame();
    const plat::DrawnQuad* picture = nullptr;
    for (const auto& q : drawn)
      for (size_t i = 0; i < textures.size(); ++i)
        if (q.texture == textures[i]) picture = &q;
    ASSERT_EQ(picture != nullptr, c.drawn) << "state " << c.state;
    if (!picture) continue;
    EXPECT_EQ(picture->texture, textures[9]);
    EXPECT_FLOAT_EQ(picture->corner[0].x, 114 - 20);
    EXPECT_FLOAT_EQ(picture->corner[0].y, 135 - 10);
    // The 8 by 8 test image is stretched to 1013 by 500, so the size comes from the drawing code
    // and not from the texture.
    EXPECT_FLOAT_EQ(picture->corner[3].x, 114 - 20 + 1013);
    EXPECT_FLOAT_EQ(picture->corner[3].y, 135 - 10 + 500);
  }
  plat::SetDrawHook(nullptr);
  ResetSpriteLayer();
}

}  // namespace
}  // namespace zv
