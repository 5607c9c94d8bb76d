/*
 * Checks how the settings and statistics files are loaded, defaulted and written back, and what a
 * normal end does with winnings not yet banked. Most tests write a settings file, call Restart to
 * load it into the global record, alter that record, save, and then compare the file's text or
 * load once more. The random range test stands apart, without the fixture and its folder. Since
 * the state is global, tests that loop over cases must bring it back to a known start in each
 * round.
 */
#include "shell/base/settings_folder.h"
#include "shell/settings.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"
#include "settings_fixture.h"
#include "shell/base/layout.h"
#include "slot/effects.h"
#include "slot/hud.h"
#include "slot/slot_game.h"
#include "slot/state.h"

namespace zv {
namespace {

using SettingsTest = SettingsFixture;

TEST_F(SettingsTest, FirstStartAsksUntilANameIsGivenAndCreatesBothFiles) {
  // An empty reply makes the game ask again, so two of them and a name give three prompts but only
  // one error box.
  answers = {"", "", "Zed"};  // cancelled twice
  LoadSettingsAndInitGame();

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::make_pair(std::string("Error"),
                                     std::string("Settings not found! Load Defaults")));
  ASSERT_EQ(asked.size(), 3u);
  for (const std::string& a : asked)
    EXPECT_EQ(a, "NickName|Choose a Nickname for Highscore|Mustermann");

  EXPECT_EQ(Game.NickName, "Zed");
  EXPECT_EQ(Game.MusicVolume, 50);
  EXPECT_EQ(Game.EffectsVolume, 60);
  EXPECT_EQ(Game.IntroEnabled, 1);
  EXPECT_EQ(Game.FunMode, 0);
  EXPECT_EQ(Game.GraphicsOption, 1);
  EXPECT_EQ(Game.Language, 0);
  EXPECT_GE(Game.HighScoreID, 99999999);
  EXPECT_LE(Game.HighScoreID, 999999999);
  // The whole text is compared, so the order of the keys, the spacing and the line ends are all
  // fixed by this check. Only the id is taken from the record, as it is drawn at random.
  EXPECT_EQ(GetFile("Settings.dat"),
            "[Options]\r\nSoundMusik = 50\r\nSoundSFX = 60\r\nIntro = 1\r\nFunmodus = 0\r\n"
            "Grafik = 1\r\nLang = 0\r\nNickName = Zed\r\nHighScoreID = " +
                plat::FormatInt(Game.HighScoreID) + "\r\n");

  // The start values of a first run.
  EXPECT_EQ(Game.Points, 1000);
  EXPECT_EQ(Game.FunPoints, 5000);
  EXPECT_EQ(Game.LastDrawDate, "0");
  EXPECT_EQ(Game.DrawAvailable, 1);
  EXPECT_EQ(Game.Bet, 10);
  EXPECT_EQ(Game.Level, 1);
  EXPECT_EQ(Game.GameMode, 2);
  EXPECT_EQ(Game.Lines, 10);
  EXPECT_EQ(Game.LineCycleTime, 1000);
  EXPECT_EQ(Game.NoPointsNoticeArmed, 1);
  EXPECT_EQ(Game.ScreenWidth, 1280);
  EXPECT_EQ(Game.ScreenHeight, 768);
  EXPECT_GT(plat::FileSize(folder_ + "Zorvane.Dat"), 0);
  EXPECT_EQ(SlotLadder.RiskLadder.RiskAllowed, 1);
  EXPECT_EQ(SlotLadder.RiskLadder.GambleTimeLeft, 5000);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderX, 1000);
  EXPECT_EQ(SlotLadder.RiskLadder.LadderY, 140);
  EXPECT_EQ(HighscorePanelBox.X, 426);
  EXPECT_EQ(ReelWindowBox.Y, 145);
  // An assertion, because the entries are indexed right below.
  ASSERT_EQ(SlotTimers.InfoTicker.size(), 3u);
  EXPECT_EQ(SlotTimers.InfoTicker[0].Text, "Zorvane");
  EXPECT_FLOAT_EQ(SlotTimers.InfoTicker[0].X, 512.0f);
  EXPECT_FLOAT_EQ(SlotTimers.InfoTicker[0].Y, 38.4f);

  // The next start finds the file and asks nothing.
  asked.clear();
  // Both lists only ever grow, so they are emptied before the restart to show that it adds
  // nothing.
  boxes.clear();
  Restart();
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Game.NickName, "Zed");
}

TEST_F(SettingsTest, FirstStartWithoutAnyBoxTakesTheOfferedName) {
  // The empty reply leads to a second prompt; there, no reply at all ends the asking and the
  // offered name is used.
  answers = {"", std::nullopt};
  LoadSettingsAndInitGame();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(Game.NickName, "Mustermann");
  EXPECT_NE(GetFile("Settings.dat").find("NickName = Mustermann\r\n"), std::string::npos);
}

TEST_F(SettingsTest, LoadingReadsTheOptionsSections) {
  struct Expect {
    int32_t music, sfx, intro, fun, lang, grafik;
    std::string nick;
  };
  // A key missing from the section takes its default, such as 50 for the music, while a file with
  // no matching section leaves every value at 0. Numbers are read up to the first foreign
  // character: 70x gives 70 and abc gives 0, $1E is 30 and %101 is 5. When the section appears
  // twice the earlier one counts for nothing: its 10 for the music is dropped and the default 50
  // stands.
  struct Case {
    const char* name;
    std::string file;
    Expect want;
  } cases[] = {
      {"every key", "[Options]\nSoundMusik = 70\nSoundSFX=20\nIntro = 0\nFunmodus = 1\n"
                    "Lang = 1\nHighScoreID = 123456789\nNickName =  Zed  \nGrafik = 1\n",
       {70, 20, 0, 1, 1, 1, "Zed"}},
      {"missing keys take defaults", "[Options]\nNickName = A\n", {50, 60, 1, 0, 0, 0, "A"}},
      {"numbers stop at the first other character", "[Options]\nSoundMusik = 70x\nSoundSFX = abc\n",
       {70, 0, 1, 0, 0, 0, ""}},
      {"hexadecimal and binary", "[Options]\nSoundMusik = $1E\nSoundSFX = %101\n",
       {30, 5, 1, 0, 0, 0, ""}},
      {"Grafik other than 0 and 1 is on", "[Options]\nGrafik = yes\n", {50, 60, 1, 0, 0, 1, ""}},
      {"Grafik 0", "[Options]\nGrafik = 0\n", {50, 60, 1, 0, 0, 0, ""}},
      {"the later Options section decides every key",
       "[Options]\nSoundMusik = 10\nNickName = First\n[Other]\nSoundSFX = 1\n"
       "[Options]\nSoundSFX = 30\n",
       {50, 30, 1, 0, 0, 0, ""}},
      {"a lower-case section is not found", "[options]\nSoundMusik = 70\nNickName = A\n",
       {0, 0, 0, 0, 0, 0, ""}},
      {"keys are found without case, comments are skipped",
       "; SoundMusik = 1\n[Options]\nSOUNDMUSIK = 90\n;SoundSFX = 2\n", {90, 60, 1, 0, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("Settings.dat", c.file);
    // The restart zeroes the record first, so no value of the previous case can pass for one read
    // from the file.
    Restart();
    // An existing file is enough to skip the prompt, even when it holds no name.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Game.MusicVolume, c.want.music);
    EXPECT_EQ(Game.EffectsVolume, c.want.sfx);
    EXPECT_EQ(Game.IntroEnabled, c.want.intro);
    EXPECT_EQ(Game.FunMode, c.want.fun);
    EXPECT_EQ(Game.Language, c.want.lang);
    EXPECT_EQ(Game.GraphicsOption, c.want.grafik);
    EXPECT_EQ(Game.NickName, c.want.nick);
  }
}

TEST_F(SettingsTest, MissingHighScoreIdIsDrawnAtEveryRead) {
  PutFile("Settings.dat", "[Options]\n[Options]\nNickName = A\n");
  Restart();
  int32_t id = Game.HighScoreID;
  // The drawn id lies in the nine-digit range, give or take the lower end at 99999999. An id found
  // in the file is taken as it is, as the second half shows.
  EXPECT_GE(id, 99999999);
  EXPECT_LE(id, 999999999);
  PutFile("Settings.dat", "[Options]\nHighScoreID = 123456789\n");
  Restart();
  EXPECT_EQ(Game.HighScoreID, 123456789);
}

TEST_F(SettingsTest, SaveWritesTheRecordIntoTheExistingFileKeepingTheRest) {
  PutFile("Settings.dat",
          "\xEF\xBB\xBF; mine\r\n[options]\r\nSoundMusik = 70\r\nExtra = kept\r\n[Other]\r\nx = 1\r\n");
  Restart();
  // Loading matches the section name by case but saving does not: nothing is read from [options],
  // yet the save below writes into it.
  EXPECT_EQ(Game.MusicVolume, 0);  // lower case: not read
  Game.MusicVolume = 33;
  Game.EffectsVolume = 44;
  Game.Language = 1;
  // The name is held with one byte for the umlaut, FC, and is written to the file as the UTF-8
  // pair C3 BC.
  Game.NickName = "J\xFCrgen";
  Game.HighScoreID = 555;
  EXPECT_EQ(SaveSettingsAndClose(), 0);
  // Existing keys are changed in place, and missing ones are added at the end of their section,
  // before [Other]. The byte order mark, the comment and the unknown key survive. Intro, Funmodus
  // and Grafik are 0 because the load left them so.
  EXPECT_EQ(GetFile("Settings.dat"),
            "\xEF\xBB\xBF; mine\r\n[options]\r\nSoundMusik = 33\r\nExtra = kept\r\n"
            "SoundSFX = 44\r\nIntro = 0\r\nFunmodus = 0\r\nGrafik = 0\r\nLang = 1\r\n"
            "NickName = J\xC3\xBCrgen\r\nHighScoreID = 555\r\n[Other]\r\nx = 1\r\n");
}

TEST_F(SettingsTest, WriteBackGoesIntoTheSectionTheLoadRead) {
  // The later "Options" section decides at loading, so the save writes there,
  // and an id drawn for it stays the player's over the next starts.
  struct Case {
    const char* name;
    std::string before;  // left as it stood
    std::string decides;
  } cases[] = {
      {"two Options sections, the later without an id",
       "[Options]\r\nHighScoreID = 111111111\r\nSoundMusik = 5\r\n", "[Options]\r\nNickName = Later\r\n"},
      {"a lower-case section first", "[options]\r\nSoundMusik = 5\r\n",
       "[Options]\r\nNickName = Later\r\n"},
      {"another section between", "[Options]\r\nSoundMusik = 5\r\n[Other]\r\nx = 1\r\n",
       "[Options]\r\nNickName = Later\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFile("Settings.dat", c.before + c.decides);
    Restart();
    // None of the deciding sections has an id, so this one was drawn at loading; the 111111111 of
    // the first case stands in a section that does not count.
    const int32_t id = Game.HighScoreID;
    EXPECT_EQ(Game.NickName, "Later");
    Game.MusicVolume = 33;
    EXPECT_EQ(SaveSettingsAndClose(), 0);
    // Everything before the deciding section must come back byte for byte.
    EXPECT_EQ(GetFile("Settings.dat").substr(0, c.before.size()), c.before);
    // Had the id been saved in the wrong section, the next load would not find it and would draw
    // another. Two rounds also show that saving again changes nothing.
    for (int start = 0; start < 2; ++start) {
      Restart();
      EXPECT_EQ(Game.HighScoreID, id) << "start " << start;
      EXPECT_EQ(Game.MusicVolume, 33);
      EXPECT_EQ(Game.NickName, "Later");
      EXPECT_EQ(SaveSettingsAndClose(), 0);
    }
  }
}

TEST_F(SettingsTest, SaveDoesNotCreateAMissingSettingsFile) {
  answers = {"Zed"};
  LoadSettingsAndInitGame();
  // The file goes after a successful load, so the save alone could bring it back.
  std::remove((folder_ + "Settings.dat").c_str());
  SaveSettingsAndClose();
  // A size of -1 stands for a file that is not there.
  EXPECT_EQ(plat::FileSize(folder_ + "Settings.dat"), -1);
}

TEST_F(SettingsTest, SettingsAreWrittenWhenTheStatisticsWriteFails) {
  PutFile("Settings.dat", "[Options]\nNickName = A\n");
  // A folder where the statistics file belongs cannot be replaced by a file.
  ASSERT_TRUE(plat::CreateFolder(folder_ + "Zorvane.Dat/x"));
  Restart();
  // The unreadable statistics fall back to the points of a first start.
  EXPECT_EQ(Game.Points, 1000);
  Game.MusicVolume = 12;
  // The result reports the failed statistics write, but the settings are still written.
  EXPECT_EQ(SaveSettingsAndClose(), -1);
  EXPECT_NE(GetFile("Settings.dat").find("SoundMusik = 12"), std::string::npos);
}

TEST_F(SettingsTest, SettingsFolderIsMadeLevelByLevel) {
  EXPECT_EQ(SettingsFolder("Zorvane v2.5"), folder_);
  // A size of -2 marks a folder, so this shows that the call has created it.
  EXPECT_EQ(plat::FileSize(folder_), -2);
  // With an empty maker name that level is left out, and the folder sits directly below the root.
  MakerFolderName.clear();
  EXPECT_EQ(SettingsFolder("T"), root_ + "/T/");
  // Where no folder can be made, the working folder is used.
  std::string blocker = root_ + "/file";
  ASSERT_TRUE(plat::WriteFile(blocker, "x", 1));
  // The root is now a plain file, so no folder can be created below it and the result is an empty
  // path. The fixture's TearDown restores the variable.
  setenv("APPDATA", blocker.c_str(), 1);
  EXPECT_EQ(SettingsFolder("Zorvane v2.5"), "");
}

TEST(RandomInRange, StaysInsideTheRangeAndReachesBothEnds) {
  // The bounds may come in either order, and equal bounds leave one possible value.
  struct Range {
    int32_t max, min;
  } ranges[] = {{999999999, 99999999}, {5, 5}, {3, 1}, {1, 3}};
  int32_t seq = 0;
  // The counter is shared by all ranges. An odd factor under a 15-bit mask runs through all 32768
  // values before one repeats.
  plat::SetRandomSource([&seq] { return (seq++ * 12345) & 0x7FFF; });
  for (const Range& r : ranges) {
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
      int32_t v = RandomInRange(r.max, r.min);
      ASSERT_GE(v, std::min(r.min, r.max));
      ASSERT_LE(v, std::max(r.min, r.max));
      low = low || v == std::min(r.min, r.max);
      high = high || v == std::max(r.min, r.max);
    }
    // Both ends are demanded only of narrow ranges, as 2000 draws cannot be expected to hit the
    // ends of a range of 900 million. The difference is tested both ways because the bounds may be
    // swapped.
    if (r.max - r.min < 100 && r.min - r.max < 100) {
      EXPECT_TRUE(low && high) << r.max << " " << r.min;
    }
  }
  plat::SetRandomSource([] { return 0; });
  // A source that yields only zeros must give exactly the lower bound.
  EXPECT_EQ(RandomInRange(999999999, 99999999), 99999999);
  // No fixture cleans up here, and the source refers to a local of this test, so it is removed by
  // hand.
  plat::SetRandomSource(nullptr);
}

// A normal end takes what the player has won but not yet banked.
TEST_F(SettingsTest, ShutdownBanksUnsettledWinnings) {
  PutFile("Settings.dat", "[Options]\nNickName = A\n");
  // The setup runs after the load, on top of 1000 points and 5000 fun points. A pending win is
  // added to the points and to the total won; a running count-up adds only to the points. So 700
  // counting up with 30 pending gives 1730 points but a total of 30. In fun mode the 40 go to the
  // fun points instead.
  struct Case {
    const char* name;
    void (*setup)();
    int32_t points, funPoints, totalWon;
  } cases[] = {
      {"pending win", [] { Game.PendingWin = 250; Game.ShownWin = 250; }, 1250, 5000, 250},
      {"pending win in fun mode", [] { Game.FunMode = 1; Game.PendingWin = 40; }, 1000, 5040, 40},
      {"running count-up",
       [] {
         StartCounterAnimation(Game.Points, 700, 1000);
         Game.CountUpRunning = 1;
       },
       1700, 5000, 0},
      {"count-up with a win pending behind it",
       [] {
         StartCounterAnimation(Game.Points, 700, 1000);
         Game.CountUpRunning = 1;
         Game.PendingWin = 30;
       },
       1730, 5000, 30},
      // A gamble ends on the step it holds.
      {"gamble",
       [] {
         SlotLadder.RiskLadder.LadderActive = 1;
         // No pending win is set here; the amount banked comes from the held step alone.
         SlotLadder.RiskLadder.HeldStep = 3;
       },
       1000 + RiskLadderStepValue(3), 5000, RiskLadderStepValue(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case saved its points in this file, so without removing it the start would not
    // be at 1000.
    std::remove((folder_ + "Zorvane.Dat").c_str());
    PutFile("Settings.dat", "[Options]\nNickName = A\n");
    Restart();
    ASSERT_EQ(Game.Points, 1000);
    c.setup();
    EXPECT_EQ(SaveSettingsAndClose(), 0);
    EXPECT_EQ(Game.PendingWin, 0);
    EXPECT_TRUE(SlotEffects.CounterAnimations.empty());
    // Loading again shows that the amounts reached the file and not just the record.
    Restart();
    EXPECT_EQ(Game.Points, c.points);
    EXPECT_EQ(Game.FunPoints, c.funPoints);
    EXPECT_EQ(Game.TotalWon, c.totalWon);
    // The ladder and the count-ups are emptied by hand, so that one case's gamble cannot be
    // settled again in the next.
    SlotLadder = {};
    SlotEffects.CounterAnimations.clear();
  }
}

}  // namespace
}  // namespace zv
