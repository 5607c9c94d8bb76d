#include "shell/statistics.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/brieflz.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"

namespace zv {

std::unique_ptr<StatisticsBlock> StatisticsBlockPointer;

namespace {
// The real file is a few dozen bytes; anything this large is not one.
constexpr int64_t kLargestPlausibleFile = 1 << 20;

// Set when an existing file could neither be loaded nor set aside: the run
// then plays on start values, and the save must not put those over the
// player's real file.
bool g_keepExistingFile = false;

std::string StatisticsPath() { return SettingsFolder(kSettingsTitle) + StatisticsFileName; }

int32_t To32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// A file that does not unpack would load as 0 points with no draw date, and
// the end would save that over it for good. It is moved aside unchanged (a
// later damaged file replaces it) and the run starts as without a file.
// False when it cannot be moved: it then stays where it is, untouched.
bool SetAsideDamagedFile(const std::string& path) {
  const std::string aside = path + kDamagedStatisticsSuffix;
  if (!plat::RenameFile(path, aside)) {
    std::fprintf(stderr,
                 "Zorvane: the statistics file %s does not unpack and cannot be moved aside; "
                 "it is left as it is\n",
                 path.c_str());
    return false;
  }
  std::fprintf(stderr,
               "Zorvane: the statistics file %s does not unpack; it is kept as %s and the game "
               "starts with the start values\n",
               path.c_str(), aside.c_str());
  return true;
}
}  // namespace

std::string ReadStatisticsField(const StatisticsBlock& block, size_t offset) {
  const char* p = reinterpret_cast<const char*>(block.data() + offset);
  size_t n = 0;
  while (n < kStatisticsFieldSize && p[n] != '\0') ++n;
  return std::string(p, n);
}

void WriteStatisticsField(StatisticsBlock& block, size_t offset, const std::string& text) {
  uint8_t* p = block.data() + offset;
  std::memset(p, 0, kStatisticsFieldSize);
  std::memcpy(p, text.data(), std::min(text.size(), kStatisticsFieldSize));
}

int32_t ParsePointsField(const std::string& text) {
  float f = static_cast<float>(plat::ParseFloat(text));
  if (std::isnan(f)) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  double r = std::nearbyint(static_cast<double>(f));
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

PackedRead ReadPackedFile(const std::string& path, StatisticsBlock& block) {
  block.fill(0);
  int64_t size = plat::FileSize(path);
  if (size > kLargestPlausibleFile) return PackedRead::Damaged;
  std::vector<uint8_t> bytes;
  if (size <= 0 || !plat::ReadFile(path, bytes) || bytes.empty()) return PackedRead::Unreadable;
  // The depacker checks every length and offset against the block; a file
  // that does not unpack leaves the block all zero.
  if (plat::UncompressBuffer(bytes.data(), bytes.size(), block.data(), block.size()) < 0)
    return PackedRead::Damaged;
  return PackedRead::Ok;
}

bool WritePackedFile(const StatisticsBlock& block, const std::string& path) {
  // The file's own size limit: the packed block with its header in 250 bytes.
  std::array<uint8_t, kStatisticsBlockSize> out{};
  size_t n = plat::CompressBuffer(block.data(), block.size(), out.data(), out.size());
  // An empty file would read back as a missing one and reset the points; keep
  // the last good file instead.
  if (n == 0) return false;
  return plat::WriteFile(path, out.data(), n);
}

void DecideDrawAvailability() {
  const std::string& last = Game.LastDrawDate;
  if (last == plat::DateText()) {
    Game.DrawAvailable = 0;
    return;
  }
  size_t slash = last.find('/');
  bool hasLead = slash == std::string::npos ? !last.empty() : slash > 0;
  if (hasLead) Game.DrawAvailable = 1;
}

void LoadStatistics() {
  g_keepExistingFile = false;
  StatisticsBlockPointer = std::make_unique<StatisticsBlock>();
  StatisticsBlock& block = *StatisticsBlockPointer;
  block.fill(0);
  std::string path = StatisticsPath();
  bool startValues = true;
  if (plat::FileSize(path) > 0) {
    switch (ReadPackedFile(path, block)) {
      case PackedRead::Ok:
        startValues = false;
        Game.Points = ParsePointsField(ReadStatisticsField(block, kPointsField));
        Game.LastDrawDate = ReadStatisticsField(block, kLastDrawDateField);
        Game.TotalWon = To32(plat::ParseInteger64(ReadStatisticsField(block, kTotalWonField)));
        Game.TotalBet = To32(plat::ParseInteger64(ReadStatisticsField(block, kTotalBetField)));
        Game.FunPoints = To32(plat::ParseInteger64(ReadStatisticsField(block, kFunPointsField)));
        break;
      case PackedRead::Damaged:
        g_keepExistingFile = !SetAsideDamagedFile(path);
        break;
      case PackedRead::Unreadable:
        g_keepExistingFile = true;
        std::fprintf(stderr, "Zorvane: the statistics file %s cannot be read; it is left as it is\n",
                     path.c_str());
        break;
    }
  }
  if (startValues) {
    block.fill(0);
    Game.Points = 1000;
    Game.LastDrawDate.assign(1, '0');  // GCC 12 warns falsely on = "0"
    Game.FunPoints = 5000;
    WriteStatisticsField(block, kPointsField, "1000");
    WriteStatisticsField(block, kFunPointsField, "5000");
    WriteStatisticsField(block, kLastDrawDateField, "0");
    if (!g_keepExistingFile && !WritePackedFile(block, path))
      std::fprintf(stderr, "Zorvane: cannot write the statistics file %s\n", path.c_str());
  }
  DecideDrawAvailability();
}

bool SaveStatistics() {
  if (!StatisticsBlockPointer) StatisticsBlockPointer = std::make_unique<StatisticsBlock>();
  StatisticsBlock& block = *StatisticsBlockPointer;
  WriteStatisticsField(block, kTotalBetField, plat::FormatInt(Game.TotalBet));
  WriteStatisticsField(block, kTotalWonField, plat::FormatInt(Game.TotalWon));
  WriteStatisticsField(block, kPointsField, plat::FormatInt(Game.Points));
  WriteStatisticsField(block, kLastDrawDateField, Game.LastDrawDate);
  WriteStatisticsField(block, kFunPointsField, plat::FormatInt(Game.FunPoints));
  std::string path = StatisticsPath();
  if (g_keepExistingFile) {
    std::fprintf(stderr, "Zorvane: the statistics file %s could not be loaded; not overwritten\n",
                 path.c_str());
    return false;
  }
  if (!WritePackedFile(block, path)) {
    std::fprintf(stderr, "Zorvane: cannot write the statistics file %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace zv
