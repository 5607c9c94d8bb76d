// The panel's flow through the real frame loop: the controls' dispatch, the
// game's keyboard handling and the HUD drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "support/fake_server.h"
#include "support/game_harness.h"
#include "shell/base/main_controls.h"

namespace zv {
namespace {

using testing::FakeAnswer;
using testing::FakeHttpServer;

const std::string kHttpOk = "HTTP/1.0 200 OK\r\n\r\n";

// Tests act on the game only between frames: they queue an event or a key, run a frame, then read
// the globals. The server routing and the draw hook set by a test outlive it unless they are
// reset.
class PanelGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    // One frame runs before the boxes are cleared, so tests that count boxes start from an empty
    // list.
    game.Frame();
    game.boxes.clear();  // the first start's own notice
    ShowcaseActive = 0;
    Highscore.HighscoreServiceUrl = "http://127.0.0.1/highscore/highscore.php";
    Highscore.TokenSalt = "Abcdefgh";
  }
  void TearDown() override {
    // A test's fake server is a local that is gone by now, so the route to its port must not stay
    // in place for the next test.
    testing::RouteHttpTo(0);
    plat::SetDrawHook(nullptr);
  }
  // Queuing does nothing by itself; the frame that follows dispatches the event, so the effects
  // can be checked as soon as this returns.
  void Click(int32_t control) {
    QueueControlEvent(control);
    game.Frame();
  }
  // The key code and the character are fed separately, as the game reads both. The press and the
  // release each get a frame of their own, so that neither is lost to a handler that acts on the
  // other.
  void Type(int key, int c) {
    game.KeyDown(key);
    plat::TestTypeCharacter(c);
    game.Frame();
    game.KeyUp(key);
    game.Frame();
  }
  bool ReturnAndQuitShown() {
    return GetControlState(kReturnControl) == kControlShown &&
           GetControlState(kQuitControl) == kControlShown;
  }
  bool ReturnAndQuitHidden() {
    return GetControlState(kReturnControl) == kControlHidden &&
           GetControlState(kQuitControl) == kControlHidden;
  }
  size_t QuadsOfAFrame() {
    size_t quads = 0;
    // The hook refers to the local counter, so it has to be taken off before the method returns.
    plat::SetDrawHook([&](const plat::DrawnQuad&) { ++quads; });
    game.Frame();
    plat::SetDrawHook(nullptr);
    return quads;
  }
  GameHarness game;
};

TEST_F(PanelGameTest, ListThenNameEntryThenSubmission) {
  // The answers are used in order: the first request gets the list, the second the reply to the
  // submission. List rows are name and points pairs, so the first answer holds three rows.
  FakeHttpServer server(std::vector<FakeAnswer>{{{kHttpOk + "Ann|300|Tester|200|Bob|100|"}},
                                                {{kHttpOk + " OK"}}});
  testing::RouteHttpTo(server.port());
  // The own row and the edited name checked below both depend on this starting name.
  ASSERT_EQ(Game.NickName, "Tester");
  ASSERT_TRUE(ReturnAndQuitHidden());
  // Measured while the panel is still closed, as the baseline for the count with the panel open.
  const size_t closedQuads = QuadsOfAFrame();

  Click(kHighscoreControl);
  EXPECT_TRUE(ReturnAndQuitShown());
  EXPECT_EQ(Game.HighscoreListShown, 1);
  // Rows count from 0: Tester with 200 points stands second, after Ann with 300, so the own row is
  // 1.
  EXPECT_EQ(Game.HighscoreOwnRow, 1);
  EXPECT_EQ(Highscore.HighscoreRows.size(), 3u);
  EXPECT_GT(QuadsOfAFrame(), closedQuads) << "the HUD draws the panel";

  // The same control does two jobs: the first click turns the list into the name entry, the second
  // one confirms the name and sends it.
  Click(kReturnControl);
  EXPECT_EQ(Game.HighscoreNameEntry, 1);
  game.Frame();
  Type(plat::KeyS, 's');
  EXPECT_EQ(Game.NickName, "Testers");

  Click(kReturnControl);
  EXPECT_EQ(Game.HighscoreNameEntry, 0);
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_TRUE(ReturnAndQuitHidden());
  // An assertion rather than an expectation, because the next check indexes the second request.
  ASSERT_EQ(server.requests().size(), 2u);
  // The submission must carry the name as edited in the entry, together with the player's id.
  EXPECT_NE(server.requests()[1].find("&Name=Testers&ID=" + std::to_string(Game.HighScoreID)),
            std::string::npos);
  EXPECT_TRUE(game.boxes.empty());
}

TEST_F(PanelGameTest, QuitDuringTheEntryKeepsTypingAndTheReturnKeyConfirms) {
  FakeHttpServer server(std::vector<FakeAnswer>{{{kHttpOk + "Ann|300|"}}, {{kHttpOk + " OK"}}});
  testing::RouteHttpTo(server.port());
  Click(kHighscoreControl);
  Click(kReturnControl);
  // Quit closes the list and hides both controls but leaves the entry on, so the letters typed
  // next still reach the name and the Return key still submits it.
  Click(kQuitControl);
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(Game.HighscoreNameEntry, 1) << "hidden entry";
  EXPECT_TRUE(ReturnAndQuitHidden());
  Type(plat::KeyH, 'H');
  EXPECT_EQ(Game.NickName, "TesterH");
  EXPECT_EQ(Game.HighscoreListShown, 0) << "H is a letter while the entry is on";
  Type(plat::KeyReturn, '\r');
  EXPECT_EQ(Game.HighscoreNameEntry, 0);
  // One request fetched the list; the second can only come from the confirmation by key.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(PanelGameTest, HighscoreControlWithoutNetwork) {
  // Start-up has set this to 1, so it is cleared after the start to take the branch without a
  // network.
  Game.NetworkAvailable = 0;
  Click(kHighscoreControl);
  EXPECT_TRUE(ReturnAndQuitShown());
  EXPECT_EQ(Game.HighscoreListShown, 0);
  ASSERT_EQ(game.boxes.size(), 1u);
  EXPECT_EQ(game.boxes[0].first, "Info");
  EXPECT_EQ(game.boxes[0].second, "No Network Connection");
}

TEST_F(PanelGameTest, RequestsQueuedInOneFrameShareOneTimeOut) {
  // A button with four event areas queues four list requests with one click.
  FakeHttpServer stalling(std::vector<FakeAnswer>(4, FakeAnswer{{}, 0, 8000}));
  testing::RouteHttpTo(stalling.port());
  // All four events are queued before any frame runs, so a single frame has to work through them.
  for (int i = 0; i < 4; ++i) QueueControlEvent(kHighscoreControl);
  const auto start = std::chrono::steady_clock::now();
  game.Frame();
  const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // The duration is only printed, since it depends on the machine; the request count below is what
  // decides the test.
  std::printf("four requests to a stalling service held the frame %lld ms\n",
              static_cast<long long>(held.count()));
  EXPECT_EQ(stalling.requests().size(), 1u) << "the later three end at once, unsent";
  // The panel opens even when the request brought nothing, just with no rows in it.
  EXPECT_EQ(Game.HighscoreListShown, 1);
  EXPECT_TRUE(Highscore.HighscoreRows.empty());

  // The next frame's request has a time-out of its own.
  FakeHttpServer answering(kHttpOk + "Ann|300|");
  testing::RouteHttpTo(answering.port());
  Click(kHighscoreControl);
  EXPECT_EQ(Highscore.HighscoreRows.size(), 1u);
}

// The entry's drawing cost must follow the visible width and not the length of the name. No server
// is needed, as the panel is opened by setting its fields directly.
TEST_F(PanelGameTest, AHugeNameInTheEntryDrawsOnlyWhatIsShown) {
  // Quads that start on the name's line of the panel, from its left edge on.
  const auto quadsOnTheNameLine = [this] {
    const float x = static_cast<float>(HighscorePanelBox.X) + 80;
    const float y = static_cast<float>(HighscorePanelBox.Y) + 170;
    size_t quads = 0;
    plat::SetDrawHook([&](const plat::DrawnQuad& q) {
      // Only the first corner is tested, against a band 30 pixels high. With the panel's left edge
      // at 426, quads count from x = 506 on.
      if (q.corner[0].x >= x && q.corner[0].y >= y - 10 && q.corner[0].y < y + 20) ++quads;
    });
    game.Frame();
    plat::SetDrawHook(nullptr);
    return quads;
  };
  Game.HighscoreListShown = 1;
  Game.HighscoreNameEntry = 1;
  // Twenty letters give the reference count; a name of 1,048,576 letters must then draw exactly as
  // many quads.
  Game.NickName = std::string(20, 'N');
  const size_t shown = quadsOnTheNameLine();
  Game.NickName = std::string(1 << 20, 'N');
  EXPECT_EQ(quadsOnTheNameLine(), shown);
  std::vector<long long> us;
  for (int i = 0; i < 15; ++i) {
    const auto start = std::chrono::steady_clock::now();
    game.Frame();
    us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count());
  }
  // Of 15 samples, index 7 is the middle one, and nth_element puts the right value there without
  // sorting the rest. The median keeps one slow frame from distorting the figure.
  std::nth_element(us.begin(), us.begin() + 7, us.end());
  std::printf("median frame with a 1 MB name in the entry: %.2f ms\n", us[7] / 1000.0);
  // Only the drawing is cut short; the stored name keeps its full length.
  EXPECT_EQ(Game.NickName.size(), size_t{1} << 20);
}

TEST_F(PanelGameTest, StartUpFindsTheNetwork) { EXPECT_EQ(Game.NetworkAvailable, 1); }

}  // namespace
}  // namespace zv
