// The statistics file: the container and BriefLZ depacker on their own, and
// the whole load from the settings folder into the game record.
#include <array>
#include <vector>

#include "fuzz_support.h"
#include "platform/brieflz.h"
#include "shell/base/game_record.h"
#include "shell/base/settings_folder.h"
#include "shell/statistics.h"

using namespace zv;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  StatisticsFileName = "Zorvane.Dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Raw BriefLZ data unpacked into the block and into a roomier buffer.
  std::array<uint8_t, kStatisticsBlockSize> block{};
  plat::BlzDepack(data, size, block.data(), block.size());
  std::vector<uint8_t> room(4096);
  plat::UncompressBuffer(data, size, room.data(), room.size());

  fuzz::WriteBytes(SettingsFolder(kSettingsTitle) + StatisticsFileName, data, size);
  LoadStatistics();
  return 0;
}
