#pragma once
// The statistics file: points, fun points, the totals of stakes and wins and
// the date of the last prize draw, as five 50-byte text fields packed into a
// small file of its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zv {

inline constexpr size_t kStatisticsBlockSize = 250;
inline constexpr size_t kStatisticsFieldSize = 50;
inline constexpr size_t kPointsField = 0;
inline constexpr size_t kLastDrawDateField = 50;
inline constexpr size_t kFunPointsField = 100;
inline constexpr size_t kTotalBetField = 150;
inline constexpr size_t kTotalWonField = 200;

using StatisticsBlock = std::array<uint8_t, kStatisticsBlockSize>;

// The staging block between the file and the game record; set by the load,
// freed at the end of the save.
extern std::unique_ptr<StatisticsBlock> StatisticsBlockPointer;

// A field up to its first zero byte or its 50th character.
std::string ReadStatisticsField(const StatisticsBlock& block, size_t offset);
// At most 50 characters, the rest of the field zero.
void WriteStatisticsField(StatisticsBlock& block, size_t offset, const std::string& text);

// The points field: a decimal number (fraction and exponent allowed) taken
// as single precision and rounded to the nearest whole number, halves to
// even; values outside 32 bits are held at its limits.
int32_t ParsePointsField(const std::string& text);

// A statistics file that does not unpack is kept under its name plus this.
inline constexpr const char* kDamagedStatisticsSuffix = ".damaged";

enum class PackedRead {
  Ok,          // the file unpacked into the block
  Damaged,     // the file was read but does not unpack: the block is all zero
  Unreadable,  // the file could not be read at all
};
// Reads and unpacks a statistics file into `block` (zeroed first).
PackedRead ReadPackedFile(const std::string& path, StatisticsBlock& block);
// Packs the block and replaces the file with it. False when the block does
// not pack into the file's size or the write fails; the old file then stays.
bool WritePackedFile(const StatisticsBlock& block, const std::string& path);

// Loads the file from the settings folder into the game record, or gives the
// start values and writes them at once when there is no file (a file that
// does not unpack is first moved aside, see kDamagedStatisticsSuffix); then
// decides whether today's prize draw is available.
void LoadStatistics();
// Fills the block from the game record and writes the file. False when the
// file was not written.
bool SaveStatistics();
// DrawAvailable from LastDrawDate and today's date.
void DecideDrawAvailability();

}  // namespace zv
