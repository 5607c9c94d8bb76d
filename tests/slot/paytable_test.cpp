/*
 * Checks the pay table page: the wording of the pays, where each text is drawn, and when the page
 * may open. Drawing is observed through a hook that collects the quads, and Texts turns the glyph
 * quads back into strings with font and position. That works because SetUp gives each font a
 * texture of its own and the page picture another. The local time is fixed so that the printed
 * date and time are known.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/main_controls.h"
#include "slot/hud.h"
#include "slot/paytable.h"
#include "button_design.h"
#include "atlas_font.h"
#include "slot_fixture.h"

namespace zv {
namespace {

// One text as it was drawn; x and y are the top left corner of its first glyph.
struct DrawnText {
  int32_t font;
  std::string text;
  float x, y;
};

class PaytableTest : public testing::SlotTest {
 protected:
  void SetUp() override {
    SlotTest::SetUp();
    testing::CreateTestButtons({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    ResetSpriteLayer();
    ResetFontRegistry();
    // The textures are kept by font number, so that a quad can later be traced to the font that
    // drew it.
    for (int32_t font : {7, 8, 9, 11}) fonts_[font] = testing::MakeAtlasFont(font);
    picture_ = testing::MakeWhiteTexture(64, 64);
    AddSpriteFrame(CreateSprite(19), picture_);
    InitInfoTicker(1280, 768);
    plat::SetLocalTimeSource([] { return plat::LocalTime{2026, 3, 4, 5, 6, 7}; });
    // The hook holds a pointer to this fixture, so TearDown has to remove it before the fixture
    // goes away.
    plat::SetDrawHook([this](const plat::DrawnQuad& q) { quads_.push_back(q); });
  }
  void TearDown() override {
    plat::SetDrawHook(nullptr);
    plat::SetLocalTimeSource(nullptr);
    ResetSpriteLayer();
    ResetFontRegistry();
    ResetControls();
    SlotTest::TearDown();
  }

  // The glyph quads of each font joined into the texts they spell.
  std::vector<DrawnText> Texts() const {
    std::vector<DrawnText> out;
    for (const plat::DrawnQuad& q : quads_) {
      int32_t font = 0;
      for (const auto& [n, t] : fonts_)
        if (q.texture == t) font = n;
      // 0 stands for no font, which drops quads such as the page picture.
      if (font == 0) continue;
      // A glyph's left edge in the atlas lies at 10 texels times its character code: an edge at
      // 510 is code 51, the digit 3. Rounding absorbs the float error in u.
      const char c = static_cast<char>(std::lround(q.corner[0].u * testing::kAtlasWidth / 10));
      if (!out.empty()) {
        DrawnText& last = out.back();
        const float width = q.corner[1].x - q.corner[0].x;
        // Glyphs of one text have equal width and no gap, so the next one must begin at the start
        // plus width times length. Another font, another row or a gap begins a new text. Blanks
        // have to arrive as quads too, or a pay would fall apart into pieces.
        const float next = last.x + width * static_cast<float>(last.text.size());
        if (last.font == font && std::fabs(last.y - q.corner[0].y) < 0.01f &&
            std::fabs(next - q.corner[0].x) < 0.01f) {
          last.text += c;
          continue;
        }
      }
      out.push_back({font, std::string(1, c), q.corner[0].x, q.corner[0].y});
    }
    return out;
  }

  bool PictureDrawn() const {
    for (const auto& q : quads_)
      if (q.texture == picture_) return true;
    return false;
  }

  std::map<int32_t, plat::TextureId> fonts_;
  plat::TextureId picture_ = 0;
  std::vector<plat::DrawnQuad> quads_;
};

// The amount is bet * halfBets / 200 with the bet in hundredths: 10 and 1 give 0.05, and 210 and 1
// give 1.05. Half-bets keep the smallest pays whole numbers.
TEST_F(PaytableTest, PayTextsFollowTheBet) {
  struct Case {
    int32_t bet;
    int32_t halfBets;
    const char* prefix;
    const char* want;
  } cases[] = {
      {10, 1, "3 x ", "3 x 0.05 P"},     {10, 4, "4 x ", "4 x 0.20 P"},
      {10, 20, "5 x ", "5 x 1.00 P"},    {10, 2, "2 x ", "2 x 0.10 P"},
      {10, 400, "5 x ", "5 x 20.00 P"},  {50, 3, "3 x ", "3 x 0.75 P"},
      {200, 60, "5 x ", "5 x 60.00 P"},  {210, 1, "3 x ", "3 x 1.05 P"},
      {200, 400, "5 x ", "5 x 400.00 P"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PayText(c.prefix, c.bet, c.halfBets), c.want) << "bet " << c.bet;
}

TEST_F(PaytableTest, PageShowsEveryPayWithDateAndTime) {
  struct Case {
    int32_t bet;
    int32_t offsetX, offsetY;
  } cases[] = {{10, 0, 0}, {120, 0, 0}, {10, 16, 8}};
  // Pixel positions at 1280 x 768 and the pays in half-bets.
  struct Pay {
    float x, y;
    const char* prefix;
    int32_t halfBets;
  } pays[] = {
      {652, 330, "3 x ", 1}, {652, 345, "4 x ", 4},   {652, 360, "5 x ", 20},
      {729, 514, "3 x ", 3}, {729, 529, "4 x ", 12},  {729, 545, "5 x ", 60},
      {960, 414, "3 x ", 2}, {960, 430, "4 x ", 8},   {960, 445, "5 x ", 40},
      {1011, 238, "2 x ", 2}, {1011, 253, "3 x ", 20}, {1011, 268, "4 x ", 80},
      {1011, 284, "5 x ", 400},
  };
  for (const Case& c : cases) {
    Game.Bet = c.bet;
    ReelWindowBox.OffsetX = c.offsetX;
    ReelWindowBox.OffsetY = c.offsetY;
    quads_.clear();
    DrawPaytableTexts();
    const std::vector<DrawnText> texts = Texts();
    // The texts are compared by index, so the drawing order counts: date, time, then the pays in
    // the order of the table above.
    std::vector<DrawnText> want = {{9, "2026/03/04", 38, 629}, {9, "05:06:07", 38, 645}};
    for (const Pay& p : pays) {
      char pay[32];
      std::snprintf(pay, sizeof pay, "%s%.2f P", p.prefix, c.bet * p.halfBets / 200.0);
      want.push_back({8, pay, p.x, p.y});
    }
    ASSERT_EQ(texts.size(), want.size()) << "bet " << c.bet;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(texts[i].font, want[i].font) << want[i].text;
      EXPECT_EQ(texts[i].text, want[i].text) << "bet " << c.bet;
      // The positions are for the full window; the offset of the reel window is taken off, so 652
      // becomes 636 with an offset of 16.
      EXPECT_FLOAT_EQ(texts[i].x, want[i].x - c.offsetX) << want[i].text;
      EXPECT_FLOAT_EQ(texts[i].y, want[i].y - c.offsetY) << want[i].text;
    }
  }
}

TEST_F(PaytableTest, HudDrawsThePageOnlyInState6) {
  // Bet 10 makes the smallest pay 0.05, the text searched for below as the sign that the pays were
  // drawn.
  Game.Bet = 10;
  for (int32_t state : {6, 1, 2, 10}) {
    GameState = state;
    quads_.clear();
    testing::HudFrame();
    bool payShown = false;
    for (const auto& t : Texts()) payShown = payShown || t.text == "3 x 0.05 P";
    EXPECT_EQ(PictureDrawn(), state == 6) << "state " << state;
    EXPECT_EQ(payShown, state == 6) << "state " << state;
  }
}

TEST_F(PaytableTest, OpensOnlyFromIdlePlayWithNothingPending) {
  struct Case {
    const char* name;
    int32_t state, pendingWin, bigWin, drawAvailable;
    bool opens;
  } cases[] = {
      {"idle", 1, 0, 0, 0, true},
      {"idle after a spin", 2, 0, 0, 1, true},
      {"win pending", 1, 120, 0, 0, false},
      {"big win", 2, 0, 1, 0, false},
      {"spinning", 0, 0, 0, 0, false},
      {"picking wilds", 4, 0, 0, 0, false},
      {"prize draw waiting", 10, 0, 0, 0, false},
      {"prize shown", 12, 500, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Earlier cases leave controls hidden, so the visible state is restored before each call. Back
    // starts hidden, as it belongs to the open page.
    for (int32_t n = 1; n <= 13; ++n) SetControlState(n, 0);
    SetControlState(kBackControl, kControlHidden);
    // Hidden from the start.
    if (c.drawAvailable == 0) SetControlState(kMinigameControl, kControlHidden);
    GameState = c.state;
    Game.PendingWin = c.pendingWin;
    Game.BigWinActive = c.bigWin;
    Game.DrawAvailable = c.drawAvailable;
    ShowPaytable();
    EXPECT_EQ(GameState, c.opens ? kStatePaytable : c.state) << c.name;
    // Opening hides these controls and shows Back; a refused call must leave them all as they
    // were.
    for (int32_t n : {12, 1, 10, 2, 9, 6})
      EXPECT_EQ(GetControlState(n), c.opens ? 1 : 0) << c.name << " control " << n;
    EXPECT_EQ(GetControlState(kBackControl), c.opens ? 0 : 1) << c.name << ": Back";
    // The minigame control is hidden on the open page, and stays hidden without a draw whether the
    // page opens or not.
    EXPECT_EQ(GetControlState(kMinigameControl), c.opens || c.drawAvailable == 0 ? 1 : 0) << c.name;
    // These controls keep their state in both outcomes.
    for (int32_t n : {3, 4, 7, 8, 13}) EXPECT_EQ(GetControlState(n), 0) << c.name << " " << n;
  }
}

}  // namespace
}  // namespace zv
