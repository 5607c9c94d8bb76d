/*
 * Builds the per-user folder path level by level, creating what is absent, and draws ranged
 * numbers from the ordinary generator.
 */
#include "shell/base/settings_folder.h"

#include <utility>

#include "platform/files.h"
#include "platform/random.h"
#include "shell/base/game_record.h"

namespace zv {

std::string SettingsFolder(const std::string& title) {
  std::string path = plat::AppDataFolder();
  if (path.empty() || path.back() != '/') path += '/';
  if (!MakerFolderName.empty()) {
    path += MakerFolderName + "/";
    // A size of -2 marks an existing folder; any other answer leads to an attempt to create it.
    if (plat::FileSize(path) != -2) plat::CreateFolder(path);
  }
  path += title + "/";
  if (plat::FileSize(path) != -2) plat::CreateFolder(path);
  return plat::FileSize(path) == -2 ? path : "";
}

int32_t RandomInRange(int32_t max, int32_t min) {
  if (max < min) std::swap(max, min);
  // Three 15-bit draws give 45 bits, enough to cover any 32-bit range evenly
  // to within a negligible bias.
  uint64_t r = static_cast<uint64_t>(plat::Random() & 0x7FFF);
  r = (r << 15) | static_cast<uint64_t>(plat::Random() & 0x7FFF);
  r = (r << 15) | static_cast<uint64_t>(plat::Random() & 0x7FFF);
  // Widened to 64 bits because the full int32 range has 2^32 values, which would wrap to 0 as a
  // divisor. From 1 to 6 the span is 6, so r = 20 gives 1 + 2 = 3.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int32_t>(min + static_cast<int64_t>(r % span));
}
}  // namespace zv
