/*
 * Drives the highscore panel with simulated keys and checks the name typed, the requests sent and
 * the lines laid out. A key and its character go into the platform's test input, Reading hands
 * them to the name entry and then to the H key, and the outcome is read from the globals Game and
 * Highscore. Layout tests skip the service: they fill the rows by hand and compare each line's
 * text and height. Globals, hooks, fonts and sprites outlive a test, so the fixture or the test
 * itself must put them back.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "highscore/highscore.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/game_record.h"
#include "shell/base/layout.h"
#include "support/fake_server.h"

namespace zv {
namespace {

using testing::FakeHttpServer;

const std::string kHttpOk = "HTTP/1.0 200 OK\r\n\r\n";

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShellGlobals();
    ApplyGameRecordStartValues(Game);
    Game.ScreenWidth = 1280;
    Game.ScreenHeight = 768;
    // Comes after the screen size is set, so that the boxes are laid out for it. The positions
    // that Lines() expects belong to this setup.
    SetLayoutBoxes();
    Highscore = HighscoreRecord{};
    Highscore.HighscoreServiceUrl = "http://127.0.0.1/highscore/highscore.php";
    Highscore.TokenSalt = "Abcdefgh";
    Game.NetworkAvailable = 1;
    plat::SetTestInput(true);
    plat::SetMessageBoxHook(
        [this](const std::string& t, const std::string& x) { boxes_.emplace_back(t, x); });
  }
  void TearDown() override {
    // The hook holds `this`, so it must go before the fixture is destroyed.
    plat::SetMessageBoxHook(nullptr);
    plat::SetTestInput(false);
    testing::RouteHttpTo(0);
    Highscore = HighscoreRecord{};
  }

  // One reading as the game's keyboard handling takes it: the entry's keys,
  // then H while the panel is closed.
  void Reading() {
    plat::ReadKeyboardState();
    if (Game.HighscoreNameEntry == 1) HighscoreNameEntryKeys();
    // The flags are read again after the entry's keys have run, so an entry that closes in this
    // reading lets the H key be looked at in the same one.
    if (Game.HighscoreListShown == 0 && Game.HighscoreNameEntry == 0) HighscoreListKey();
  }
  // Presses the key (typing `c` with it) in one reading, releases it in the next.
  void Tap(int key, int c = 0) {
    plat::TestSetKey(key, true);
    if (c) plat::TestTypeCharacter(c);
    Reading();
    plat::TestSetKey(key, false);
    // Lets the game see the key up, so that tapping the same key again starts from a released key.
    Reading();
  }
  // Opens the name entry the way the Return control does.
  void OpenEntry(const std::string& name) {
    Game.NickName = name;
    Game.HighscoreListShown = 1;
    Game.HighscoreNameEntry = 1;
    // This is the entry's first reading. A character still waiting from before is dropped by it
    // and does not end up in the name.
    Reading();
  }

  std::vector<std::pair<std::string, std::string>> boxes_;
};

TEST_F(PanelTest, TypingDuringTheEntryChangesTheNameOnly) {
  OpenEntry("Luck");
  Tap(plat::KeyH, 'h');
  EXPECT_EQ(Game.NickName, "Luckh") << "h is a letter of the name here";
  EXPECT_EQ(Game.HighscoreListShown, 1);
  // The steps build on each other: 0xE4 is added to "Luckh", then two backspaces take off that
  // letter and the "h". Backspace also types character 8, which must not be added to the name.
  const struct {
    int key, c;
    const char* name;
  } steps[] = {
      {plat::KeySpace, ' ', "Luckh"},        // a blank alone is dropped
      {plat::KeyTab, '\t', "Luckh"},         // so is a control character
      {plat::KeyA, 0xE4, "Luckh\xE4"},       // 8-bit letters count
      {plat::KeyBackspace, 8, "Luckh"},
      {plat::KeyBackspace, 8, "Luck"},
  };
  for (const auto& s : steps) {
    Tap(s.key, s.c);
    EXPECT_EQ(Game.NickName, s.name);
  }
  Game.NickName.clear();
  Tap(plat::KeyBackspace, 8);
  EXPECT_EQ(Game.NickName, "");
}

TEST_F(PanelTest, NameTypingHasNoLengthLimitUntilConfirmed) {
  OpenEntry("");
  for (int i = 0; i < 30; ++i) Tap(plat::KeyX, 'x');
  EXPECT_EQ(Game.NickName, std::string(30, 'x'));
  // The length is checked only here: the refusal shows one message box and leaves the entry open
  // with the name still to be corrected.
  Tap(plat::KeyReturn, '\r');
  EXPECT_EQ(boxes_.size(), 1u) << "refused on confirmation";
  EXPECT_EQ(Game.HighscoreNameEntry, 1);
}

TEST_F(PanelTest, ReturnKeyConfirmsAndSubmits) {
  FakeHttpServer server(kHttpOk + " OK");
  testing::RouteHttpTo(server.port());
  Game.HighScoreID = 123456789;
  Game.Points = 123456;
  // The blank comes in with the starting name, because a blank typed by itself is dropped.
  OpenEntry("Lucky Sta");
  Tap(plat::KeyR, 'r');
  Tap(plat::KeyReturn, '\r');
  EXPECT_EQ(Game.HighscoreNameEntry, 0);
  EXPECT_EQ(Game.HighscoreListShown, 0);
  ASSERT_EQ(server.requests().size(), 1u);
  // The blank in the name travels as %20. The match stops at "Key=", so the token's value is not
  // checked here.
  EXPECT_NE(server.requests()[0].find("?Points=123456&Name=Lucky%20Star&ID=123456789&Key="),
            std::string::npos);
}

TEST_F(PanelTest, CharacterTypedBeforeTheEntryOpenedIsNotTaken) {
  // H opens the list; its character is still waiting when the entry opens.
  FakeHttpServer server(kHttpOk + "A|1|");
  testing::RouteHttpTo(server.port());
  Tap(plat::KeyH, 'h');
  ASSERT_EQ(Game.HighscoreListShown, 1);
  OpenEntry("Lucky");
  EXPECT_EQ(Game.NickName, "Lucky");
}

TEST_F(PanelTest, HKeyOpensTheListOnlyFromTheClosedPanel) {
  // The second answer is there so that an unwanted second fetch would be served and counted.
  FakeHttpServer server(std::vector<testing::FakeAnswer>{{{kHttpOk + "A|3|Lucky|2|"}},
                                                         {{kHttpOk + "B|1|"}}});
  testing::RouteHttpTo(server.port());
  Game.NickName = "Lucky";
  Tap(plat::KeyH, 'h');
  EXPECT_EQ(Game.HighscoreListShown, 1);
  // Rows count from 0: Lucky is the second name in "A|3|Lucky|2|".
  EXPECT_EQ(Game.HighscoreOwnRow, 1);
  ASSERT_EQ(Highscore.HighscoreRows.size(), 2u);
  Tap(plat::KeyH, 'h');
  EXPECT_EQ(server.requests().size(), 1u) << "no new fetch while the list is shown";

  // Hidden entry: typed keys still go to the name, H opens nothing.
  Game.HighscoreListShown = 0;
  Game.HighscoreNameEntry = 1;
  Tap(plat::KeyH, 'h');
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(PanelTest, HKeyWithoutNetworkTellsSo) {
  Game.NetworkAvailable = 0;
  Tap(plat::KeyH, 'h');
  EXPECT_EQ(Game.HighscoreListShown, 0);
  EXPECT_EQ(boxes_, (decltype(boxes_){{"INFO", "No Network Connection."}}));
}

// Gives the text of each panel line with its y less 256, so that expected heights are relative to
// the panel. The x is the same for each line and is checked here, which keeps it out of the
// tables.
std::vector<std::pair<std::string, float>> Lines() {
  std::vector<std::pair<std::string, float>> out;
  for (const HighscorePanelLine& l : HighscorePanelLines()) {
    EXPECT_EQ(l.x, 426 + 80) << l.text;
    out.emplace_back(l.text, l.y - 256);
  }
  return out;
}

// Points are shown in hundredths. Row 0 has 100000, shown as 1000.00, and each further row has 111
// less: row 6 has 99334, shown as 993.34. Names and points differ from row to row, so a wrong row
// shows up in the text.
void FillRows(int count) {
  Highscore.HighscoreRows.clear();
  for (int i = 0; i < count; ++i)
    Highscore.HighscoreRows.push_back({"P" + std::to_string(i), 100000 - i * 111});
}

TEST_F(PanelTest, TopTenWhileThePlayersRowIsUnknownOrFirst) {
  FillRows(12);
  Highscore.HighscoreRows[2].PlayerPoints = 123456;
  Game.HighscoreListShown = 1;
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 10u);
  // The list starts at 80 and goes down 20 a row, which puts the tenth row at 80 + 9 * 20 = 260.
  EXPECT_EQ(lines[0], (std::pair<std::string, float>{"1 - P0 - 1000.00", 80}));
  EXPECT_EQ(lines[2], (std::pair<std::string, float>{"3 - P2 - 1234.56", 120}));
  EXPECT_EQ(lines[9], (std::pair<std::string, float>{"10 - P9 - 990.01", 260}));
  FillRows(3);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(PanelTest, WindowAroundThePlayersRow) {
  using L = std::vector<std::pair<std::string, float>>;
  // The player's row sits at 170, with up to four rows above it and one below, 20 apart. For own
  // row 10 that is rows 6 to 11 at 90 to 190. Rows that do not exist leave their place empty and
  // the others do not move up: with own row 2 the first line is at 130.
  const struct {
    int rows, own;
    L lines;
  } cases[] = {
      {20, 10,
       {{"7 - P6 - 993.34", 90}, {"8 - P7 - 992.23", 110}, {"9 - P8 - 991.12", 130},
        {"10 - P9 - 990.01", 150}, {"11 - P10 - 988.90", 170}, {"12 - P11 - 987.79", 190}}},
      // Fewer than four rows above, none below.
      {3, 2, {{"1 - P0 - 1000.00", 130}, {"2 - P1 - 998.89", 150}, {"3 - P2 - 997.78", 170}}},
      // An index kept from a longer list: only the rows that exist.
      {5, 7, {{"4 - P3 - 996.67", 90}, {"5 - P4 - 995.56", 110}}},
      {0, 7, {}},
  };
  for (const auto& c : cases) {
    FillRows(c.rows);
    Game.HighscoreOwnRow = c.own;
    EXPECT_EQ(Lines(), c.lines) << c.rows << " rows, own " << c.own;
  }
}

TEST_F(PanelTest, NamesFromTheServiceAreCleanedAndClippedOnlyOnScreen) {
  const std::string longName(400, 'W');
  // Line breaks, tabs and other control bytes are dropped, while "|" and 8-bit letters stay. A
  // long name is cut to 20 characters.
  Highscore.HighscoreRows = {{"Ann\r\nB|ob\x7F", 100}, {longName, 200}, {"Tab\tbed\x01\xE4", 300}};
  Game.HighscoreListShown = 1;
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, float>>{
                         {"1 - AnnB|ob - 1.00", 80},
                         {"2 - " + std::string(20, 'W') + " - 2.00", 100},
                         {"3 - Tabbed\xE4 - 3.00", 120}}));
  // The rows keep the service's bytes: the player's own row is found by them.
  EXPECT_EQ(Highscore.HighscoreRows[1].PlayerName, longName);
  Game.NickName = longName;
  // The search compares whole names, so a row that kept only the 20 characters shown would not
  // match this one.
  FindOwnRow();
  EXPECT_EQ(Game.HighscoreOwnRow, 1);
}

// Font 8 with every printable character `width` pixels wide.
void MonospaceRowFont(int width) {
  ResetFontRegistry();
  FontObject* font = CreateTextObject(8, nullptr);
  for (int c = 32; c < 127; ++c) {
    GlyphRecord& g = font->data->glyphList.emplace_back();
    g = GlyphRecord{c, 0, 0, width, 20, 0, 0, width, 20};
    // The table points into glyphList, so the list's elements must not move while it grows.
    font->data->glyphs[static_cast<size_t>(c)] = &g;
  }
}

TEST_F(PanelTest, AWideNameIsCutToThePanelsWidth) {
  // Every character 10 pixels wide: a row has 300 - 80 - 10 pixels, 21
  // characters.
  MonospaceRowFont(10);
  Highscore.HighscoreRows = {{std::string(400, 'W'), 200}, {"Short", 100}};
  Game.HighscoreListShown = 1;
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the name gives way: "1 - " takes 4 characters and " - 2.00" takes 7, which leaves 10 of
  // the 21.
  EXPECT_EQ(lines[0].first, "1 - " + std::string(10, 'W') + " - 2.00");
  EXPECT_EQ(lines[1].first, "2 - Short - 1.00");
  ResetFontRegistry();
}

TEST_F(PanelTest, EntryShowsThePromptAndTheName) {
  FillRows(5);
  // Rows and an own row are set, yet none of them may appear: the entry takes the place of the
  // list.
  Game.HighscoreOwnRow = 3;
  Game.HighscoreNameEntry = 1;
  Game.NickName = "Lucky";
  EXPECT_EQ(Lines(), (std::vector<std::pair<std::string, float>>{{"Enter Your Name:", 150},
                                                                 {"Lucky", 170}}));
}

TEST_F(PanelTest, TheEntryLineIsClippedAsTheRowsAre) {
  const std::string huge(1 << 20, 'N');
  const struct {
    const char* what;
    std::string name;
    int glyphWidth;  // 0: no font loaded, nothing to measure
    std::string shown;
  } cases[] = {
      {"a 1 MB name shows its first 20 characters", huge, 0, std::string(20, 'N')},
      {"control bytes are dropped", "Tab\tbed\x7F\r\n", 0, "Tabbed"},
      // 300 - 80 - 10 pixels hold 14 characters of 15 pixels.
      {"cut to the panel's width", huge, 15, std::string(14, 'N')},
  };
  Game.HighscoreListShown = 1;
  Game.HighscoreNameEntry = 1;
  for (const auto& c : cases) {
    // Nothing resets the font inside the loop, so cases without a font must come before the one
    // that loads it.
    if (c.glyphWidth > 0) MonospaceRowFont(c.glyphWidth);
    Game.NickName = c.name;
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[1], (std::pair<std::string, float>{c.shown, 170})) << c.what;
    EXPECT_EQ(Game.NickName, c.name) << "the name itself stays whole";
  }
  ResetFontRegistry();
}

TEST_F(PanelTest, PanelIsDrawnOnlyWhileShownAndNoShowcaseRuns) {
  ResetSpriteLayer();
  ResetFontRegistry();
  plat::Image img;
  img.width = img.height = 4;
  // 4 by 4 pixels of 4 bytes each make 64.
  img.rgba.assign(64, 0xFF);
  const plat::TextureId texture = plat::CreateTexture(img);
  // Sprite 63 gets a frame so that the panel has something to draw in the case that expects quads.
  ASSERT_NE(AddSpriteFrame(CreateSprite(63), texture), nullptr);
  int quads = 0;
  plat::SetDrawHook([&](const plat::DrawnQuad&) { ++quads; });
  FillRows(3);
  const struct {
    int shown, showcase;
    bool drawn;
  } cases[] = {{0, 0, false}, {1, 1, false}, {1, 0, true}};
  for (const auto& c : cases) {
    quads = 0;
    Game.HighscoreListShown = c.shown;
    ShowcaseActive = c.showcase;
    DrawHighscorePanel();
    EXPECT_EQ(quads > 0, c.drawn) << c.shown << c.showcase;
  }
  ShowcaseActive = 0;
  // The hook refers to the local `quads`, so it must be removed before the test returns.
  plat::SetDrawHook(nullptr);
  ResetSpriteLayer();
  ResetFontRegistry();
}

}  // namespace
}  // namespace zv
