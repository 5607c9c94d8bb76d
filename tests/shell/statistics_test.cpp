/*
 * Checks how points, bets, winnings and the last draw date travel between the game record and a
 * packed file made of 50-character text fields. Tests of the load put a file in place, call
 * Restart and look at the record; tests of the save change the record, call SaveStatistics and
 * unpack the result. They hold the code to one rule: start values may replace a file that is
 * missing, empty or set aside as damaged, but a file that can be neither read nor set aside keeps
 * its bytes, and SaveStatistics then returns false.
 */
#include "shell/statistics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/brieflz.h"
#include "platform/files.h"
#include "settings_fixture.h"

namespace zv {
namespace {

class StatisticsTest : public SettingsFixture {
 protected:
  void SetUp() override {
    SettingsFixture::SetUp();
    PutFile("Settings.dat", "[Options]\nNickName = A\n");
  }

  std::string StatsPath() { return folder_ + "Zorvane.Dat"; }

  // A statistics file holding exactly these five fields.
  void PutStats(const std::string& points, const std::string& date, const std::string& fun,
                const std::string& bet, const std::string& won) {
    StatisticsBlock b{};
    WriteStatisticsField(b, kPointsField, points);
    WriteStatisticsField(b, kLastDrawDateField, date);
    WriteStatisticsField(b, kFunPointsField, fun);
    WriteStatisticsField(b, kTotalBetField, bet);
    WriteStatisticsField(b, kTotalWonField, won);
    plat::CreateFolder(folder_);
    ASSERT_TRUE(WritePackedFile(b, StatsPath()));
  }

  std::vector<uint8_t> StatsBytes() {
    std::vector<uint8_t> b;
    plat::ReadFile(StatsPath(), b);
    return b;
  }

  // The record as a start without a file leaves it.
  void ExpectStartValues() {
    EXPECT_EQ(Game.Points, 1000);
    EXPECT_EQ(Game.FunPoints, 5000);
    EXPECT_EQ(Game.LastDrawDate, "0");
    EXPECT_EQ(Game.TotalBet, 0);
    EXPECT_EQ(Game.TotalWon, 0);
    // The start date "0" is not today's, so the draw is open from the first start.
    EXPECT_EQ(Game.DrawAvailable, 1);
  }
};

// A tie goes to the even neighbour: 1234.5 gives 1234 and 1235.5 gives 1236, while 1234.51 is past
// the tie and gives 1235. 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216.
// Text after the number is ignored, values beyond 32 bits stop at the nearest limit, and empty
// text or "nan" counts as 0.
TEST_F(StatisticsTest, PointsAreReadAsSinglePrecisionAndRoundedHalfToEven) {
  struct Case {
    const char* text;
    int32_t points;
  } cases[] = {
      {"1234.5", 1234},   {"1235.5", 1236},          {"1234.51", 1235},
      {"16777217", 16777216},                        {"1e3", 1000},
      {"", 0},            {"-250", -250},            {"12abc", 12},
      {"1e20", INT32_MAX}, {"-1e20", INT32_MIN},     {"nan", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePointsField(c.text), c.points) << c.text;
}

TEST_F(StatisticsTest, FileFieldsGoIntoTheRecord) {
  // The other fields keep every digit, wrapping to 32 bits.
  PutStats("1234.5", "2026/12/17", "16777217", "4294967297", "$10");
  Restart();
  EXPECT_EQ(Game.Points, 1234);
  EXPECT_EQ(Game.LastDrawDate, "2026/12/17");
  // The same text read as points would lose its last digit to single precision.
  EXPECT_EQ(Game.FunPoints, 16777217);
  // 4294967297 is 2^32 + 1, so wrapping to 32 bits leaves 1. The "$10" below is read as
  // hexadecimal, which makes 16.
  EXPECT_EQ(Game.TotalBet, 1);
  EXPECT_EQ(Game.TotalWon, 16);
}

TEST_F(StatisticsTest, FieldsHoldFiftyCharactersWithoutATerminator) {
  std::string fifty(50, 'x'), longer(60, 'y');
  StatisticsBlock b{};
  // Filling the block with a non-zero byte makes both faults visible: a short text whose rest is
  // not cleared, and a write that runs past its field.
  b.fill(0xAA);
  WriteStatisticsField(b, kLastDrawDateField, fifty);
  WriteStatisticsField(b, kFunPointsField, longer);
  WriteStatisticsField(b, kTotalBetField, "12");
  EXPECT_EQ(ReadStatisticsField(b, kLastDrawDateField), fifty);
  EXPECT_EQ(ReadStatisticsField(b, kFunPointsField), std::string(50, 'y'));
  EXPECT_EQ(ReadStatisticsField(b, kTotalBetField), "12");
  // "12" takes the first two bytes of the field, so the other 48 must have been set to zero.
  for (size_t i = kTotalBetField + 2; i < kTotalBetField + 50; ++i) ASSERT_EQ(b[i], 0);
  EXPECT_EQ(b[kTotalWonField], 0xAA);  // the next field is untouched
}

TEST_F(StatisticsTest, MissingEmptyOrFolderFileGivesStartValues) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    bool writtenAtOnce;
  } cases[] = {
      {"missing", [](const std::string&) {}, true},
      {"empty", [](const std::string& p) { plat::WriteFile(p, "", 0); }, true},
      {"folder", [](const std::string& p) { plat::CreateFolder(p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left at this path, be it a file or a folder, so that "missing"
    // really finds nothing.
    std::system(("rm -rf '" + StatsPath() + "'").c_str());
    c.make(StatsPath());
    Restart();
    ExpectStartValues();
    if (!c.writtenAtOnce) continue;
    StatisticsBlock b{};
    ASSERT_EQ(ReadPackedFile(StatsPath(), b), PackedRead::Ok);
    EXPECT_EQ(ReadStatisticsField(b, kPointsField), "1000");
    EXPECT_EQ(ReadStatisticsField(b, kFunPointsField), "5000");
    EXPECT_EQ(ReadStatisticsField(b, kLastDrawDateField), "0");
    // The record holds 0 for the total bet, but the file written at the start leaves this field
    // empty.
    EXPECT_EQ(ReadStatisticsField(b, kTotalBetField), "");
  }
}

// Only the form YYYY/MM/DD counts as today: the same day written as 2026-12-18 or 18/12/2026
// leaves the draw open. Empty text and a date without its year close it, although neither is
// today's date.
TEST_F(StatisticsTest, DrawAvailabilityByDate) {
  // The fixture's today is 2026/12/18.
  struct Case {
    const char* date;
    int32_t available;
  } cases[] = {
      {"2026/12/18", 0}, {"2026/12/17", 1}, {"0", 1},   {"2026-12-18", 1},
      {"18/12/2026", 1}, {"", 0},           {"/12/18", 0},
  };
  for (const Case& c : cases) {
    PutStats("100", c.date, "0", "0", "0");
    Restart();
    EXPECT_EQ(Game.DrawAvailable, c.available) << c.date;
  }
}

TEST_F(StatisticsTest, SaveWritesTheRecordAndTheNextStartReadsIt) {
  Restart();
  Game.Points = -120;
  Game.FunPoints = 2147483647;
  Game.TotalBet = 99;
  Game.TotalWon = 42;
  Game.LastDrawDate = "2026/12/18";
  ASSERT_TRUE(SaveStatistics());
  std::vector<uint8_t> file = StatsBytes();
  ASSERT_GE(file.size(), 24u);
  EXPECT_LT(file.size(), 250u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4),
            (std::vector<uint8_t>{0x31, 0x7A, 0x6C, 0x62}));
  StatisticsBlock b{};
  ASSERT_EQ(ReadPackedFile(StatsPath(), b), PackedRead::Ok);
  const char* want[] = {"-120", "2026/12/18", "2147483647", "99", "42"};
  // The fields lie 50 bytes apart in the order of this list, so the total bet, at index 3, starts
  // at byte 150.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadStatisticsField(b, 50 * i), want[i]);
  Restart();
  EXPECT_EQ(Game.Points, -120);
  EXPECT_EQ(Game.FunPoints, 2147483647);
  EXPECT_EQ(Game.TotalBet, 99);
  EXPECT_EQ(Game.TotalWon, 42);
  EXPECT_EQ(Game.DrawAvailable, 0);
}

TEST_F(StatisticsTest, DamagedFilesAreSetAsideAndTheGameStartsWithTheStartValues) {
  PutStats("123456", "2026/12/01", "5000", "7", "8");
  const std::vector<uint8_t> good = StatsBytes();
  // Overwrites the unpacked size, eight bytes from offset 8 with the lowest byte first: 251
  // becomes 0xFB and seven zeros. The five fields take 250 bytes, so 251 is one too many.
  auto withSize = [&](uint64_t size) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 8; ++i) b[8 + i] = static_cast<uint8_t>(size >> (8 * i));
    return b;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[3] = 0;
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {
      {"truncated by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"truncated in the data", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"truncated in the header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
      {"wrong magic", badMagic},
      {"unpacked size 251", withSize(251)},
      {"unpacked size enormous", withSize(~uint64_t{0})},
      {"garbage", std::vector<uint8_t>(300, 0xFF)},
  };
  // Each case finds the one before it set aside already and replaces it.
  const std::string aside = StatsPath() + ".damaged";
  ASSERT_TRUE(plat::WriteFile(aside, "older", 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(plat::WriteFile(StatsPath(), c.file.data(), c.file.size()));
    ::testing::internal::CaptureStderr();
    Restart();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The message must name the set-aside file, so the player can find the old statistics.
    EXPECT_NE(said.find(aside), std::string::npos) << said;
    ExpectStartValues();
    std::vector<uint8_t> kept;
    ASSERT_TRUE(plat::ReadFile(aside, kept));
    EXPECT_EQ(kept, c.file);
    // As for a missing file: the start values are written at once, and the
    // end saves over them, not over the damaged file.
    StatisticsBlock b{};
    ASSERT_EQ(ReadPackedFile(StatsPath(), b), PackedRead::Ok);
    EXPECT_EQ(ReadStatisticsField(b, kPointsField), "1000");
    Game.Points = 990;
    ASSERT_TRUE(SaveStatistics());
    ASSERT_EQ(ReadPackedFile(StatsPath(), b), PackedRead::Ok);
    EXPECT_EQ(ReadStatisticsField(b, kPointsField), "990");
    ASSERT_TRUE(plat::ReadFile(aside, kept));
    EXPECT_EQ(kept, c.file);
  }
}

TEST_F(StatisticsTest, ADamagedFileThatCannotBeSetAsideIsNeitherReplacedNorOverwritten) {
  const std::vector<uint8_t> damaged(40, 0x31);
  // A folder of the set-aside name cannot be replaced by the file.
  ASSERT_TRUE(plat::CreateFolder(StatsPath() + ".damaged/x"));
  ASSERT_TRUE(plat::WriteFile(StatsPath(), damaged.data(), damaged.size()));
  ::testing::internal::CaptureStderr();
  Restart();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(StatsPath()), std::string::npos);
  EXPECT_EQ(Game.Points, 1000);  // plays on start values
  EXPECT_EQ(StatsBytes(), damaged);
  // The failed load must be remembered: a later save of the start values would otherwise destroy
  // the only copy of the old file.
  EXPECT_FALSE(SaveStatistics());
  EXPECT_EQ(StatsBytes(), damaged);
}

TEST_F(StatisticsTest, FlippedBytesNeverCrashTheLoad) {
  // Run under the sanitizer build: every load must stay inside its buffers.
  PutStats("123456", "2026/12/01", "5000", "7", "8");
  const std::vector<uint8_t> good = StatsBytes();
  for (size_t at = 0; at < good.size(); ++at) {
    std::vector<uint8_t> bad = good;
    // XOR with a non-zero mask changes the byte whatever its value, so every round loads a file
    // with exactly one wrong byte.
    bad[at] ^= 0x5A;
    ASSERT_TRUE(plat::WriteFile(StatsPath(), bad.data(), bad.size()));
    StatisticsBlock b{};
    PackedRead r = ReadPackedFile(StatsPath(), b);
    // The file itself can be read, so a bad byte may give Damaged or Ok but not Unreadable. After
    // Damaged the block must still be all zeros, with no half-unpacked data for the caller to use.
    EXPECT_NE(r, PackedRead::Unreadable);
    if (r == PackedRead::Damaged) {
      EXPECT_EQ(b, StatisticsBlock{});
    }
  }
}

TEST_F(StatisticsTest, ABlockThatDoesNotPackLeavesTheOldFile) {
  PutStats("123456", "0", "5000", "0", "0");
  const std::vector<uint8_t> before = StatsBytes();
  StatisticsBlock noise{};
  uint32_t x = 12345;
  // A linear congruential generator with a fixed seed gives the same noise in each run. Its top
  // byte is used because the low bits of such a generator repeat after short periods, which a
  // packer could exploit.
  for (auto& c : noise) c = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  EXPECT_FALSE(WritePackedFile(noise, StatsPath()));
  EXPECT_EQ(StatsBytes(), before);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST_F(StatisticsTest, AnUnreadableFileIsNeitherReplacedNorOverwritten) {
  // File permissions do not stop root, so the load would succeed and the test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  PutStats("123456", "0", "5000", "0", "0");
  const std::vector<uint8_t> before = StatsBytes();
  ASSERT_EQ(chmod(StatsPath().c_str(), 0), 0);
  Restart();
  EXPECT_EQ(Game.Points, 1000);  // plays on start values
  EXPECT_FALSE(SaveStatistics());
  // Reading must be allowed again before StatsBytes can fetch the file for the comparison.
  chmod(StatsPath().c_str(), 0600);
  EXPECT_EQ(StatsBytes(), before);
}

}  // namespace
}  // namespace zv
