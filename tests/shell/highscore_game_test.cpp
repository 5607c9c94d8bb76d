// The panel's flow through the real frame loop: the controls' dispatch, the
// game's keyboard handling and the HUD drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/controls.h"
#include "highscore/highscore.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/base/game_record.h"
#include "support/fake_server.h"
#include "support/game_harness.h"
#include "shell/base/main_controls.h"

namespace zv {
namespace {

using testing::FakeAnswer;
using testing::FakeHttpServer;

const std::string kHttpOk = "HTTP/1.0 200 OK\r\n\r\n";

class PanelGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.Frame();
    game.boxes.clear();  // the first start's own notice
    ShowcaseActive = 0;
    HighscoreServiceUrl = "http://127.0.0.1/highscore/highscore.php";
    TokenSalt = "Abcdefgh";
  }
  void TearDown() override {
    testing::RouteHttpTo(0);
    plat::SetDrawHook(nullptr);
  }
  void Click(int32_t control) {
    QueueControlEvent(control);
    game.Frame();
  }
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
    plat::SetDrawHook([&](const plat::DrawnQuad&) { ++quads; });
    game.Frame();
    plat::SetDrawHook(nullptr);
    return quads;
  }
  GameHarness game;
};

TEST_F(PanelGameTest, ListThenNameEntryThenSubmission) {
  FakeHttpServer server(std::vector<FakeAnswer>{{{kHttpOk + "Ann|300|Tester|200|Bob|100|"}},
                                                {{kHttpOk + " OK"}}});
  testing::RouteHttpTo(server.port());
  ASSERT_EQ(Game.NickName, "Tester");
  ASSERT_TRUE(ReturnAndQuitHidden());
  const size_t closedQuads = QuadsOfAFrame();

  Click(kHighscoreControl);
  EXPECT_TRUE(ReturnAndQuitShown());
  EXPECT_EQ(Game.HighscoreListShown, 1);
  EXPECT_EQ(Game.HighscoreOwnRow, 1);
  EXPECT_EQ(HighscoreRows.size(), 3u);
  EXPECT_GT(QuadsOfAFrame(), closedQuads) << "the HUD draws the panel";

  Click(kReturnControl);
  EXPECT_EQ(Game.HighscoreNameEntry, 1);
  game.Frame();
  Type(plat::KeyS, 's');
  EXPECT_EQ(Game.NickName, "Testers");

  Click(kReturnControl);
  EXPECT_EQ(Game.HighscoreNameEntry, 0);
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_TRUE(ReturnAndQuitHidden());
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_NE(server.requests()[1].find("&Name=Testers&ID=" + std::to_string(Game.HighScoreID)),
            std::string::npos);
  EXPECT_TRUE(game.boxes.empty());
}

TEST_F(PanelGameTest, QuitDuringTheEntryKeepsTypingAndTheReturnKeyConfirms) {
  FakeHttpServer server(std::vector<FakeAnswer>{{{kHttpOk + "Ann|300|"}}, {{kHttpOk + " OK"}}});
  testing::RouteHttpTo(server.port());
  Click(kHighscoreControl);
  Click(kReturnControl);
  Click(kQuitControl);
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(Game.HighscoreNameEntry, 1) << "hidden entry";
  EXPECT_TRUE(ReturnAndQuitHidden());
  Type(plat::KeyH, 'H');
  EXPECT_EQ(Game.NickName, "TesterH");
  EXPECT_EQ(Game.HighscoreListShown, 0) << "H is a letter while the entry is on";
  Type(plat::KeyReturn, '\r');
  EXPECT_EQ(Game.HighscoreNameEntry, 0);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(PanelGameTest, HighscoreControlWithoutNetwork) {
  Game.NetworkAvailable = 0;
  Click(kHighscoreControl);
  EXPECT_TRUE(ReturnAndQuitShown());
  EXPECT_EQ(Game.HighscoreListShown, 0);
  ASSERT_EQ(game.boxes.size(), 1u);
  EXPECT_EQ(game.boxes[0].first, "Info");
  EXPECT_EQ(game.boxes[0].second, "No Network Connection");
}

TEST_F(PanelGameTest, StartUpFindsTheNetwork) { EXPECT_EQ(Game.NetworkAvailable, 1); }

}  // namespace
}  // namespace zv
