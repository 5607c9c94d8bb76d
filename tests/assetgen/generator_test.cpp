// The generator itself: the font writer's byte layout and that a run gives
// exactly the bytes of the build's data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/font_writer.h"

namespace fs = std::filesystem;
using namespace zv::assetgen;

namespace {

// A file that cannot be opened comes back as an empty vector, not as an error; the Generator test
// turns that into its "not in the build's data folder" message.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(FontWriter, SmallestFileIsTheSignatureAndTheKnownEndChunk) {
  std::vector<uint8_t> file = FontFileStart();
  AppendFontChunk(file, kFontChunkEnd, {});
  const std::vector<uint8_t> expected = {0x54, 0x83, 0x7C, 0x31, 0x2E, 0x34, 0x30, 0x7C, 0x04, 0x00,
                                         0x00, 0x00, 0x1C, 0xDF, 0x44, 0x21, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(file, expected);
}

TEST(FontWriter, TablesAreLittleEndianWithSignedFields) {
  FontGlyph g;
  g.code = 0x41;
  g.outlayX = -2;
  g.outlayY = 3;
  g.outlayWidth = 10;
  g.outlayHeight = 19;
  g.srcX = 300;
  g.srcY = 1;
  g.srcWidth = 8;
  g.srcHeight = 12;
  // Four bytes of count and nine two-byte fields make 22 bytes. The low byte comes first, so -2 is
  // written FE FF and 300 (0x012C) as 2C 01.
  std::vector<uint8_t> body = FontGlyphTableBody({g});
  const std::vector<uint8_t> glyph = {1, 0, 0, 0, 0x41, 0, 0xFE, 0xFF, 3, 0, 10, 0, 19, 0, 0x2C, 0x01, 1, 0, 8, 0, 12, 0};
  EXPECT_EQ(body, glyph);
  std::vector<uint8_t> kern = FontKerningTableBody({{65, 86, -3}});
  const std::vector<uint8_t> kernExpected = {1, 0, 0, 0, 65, 0, 86, 0, 0xFD, 0xFF};
  EXPECT_EQ(kern, kernExpected);
}

TEST(FontWriter, WholeFileChainsChunksWithCorrectSizesAndChecksums) {
  std::vector<uint8_t> image = {1, 2, 3, 4, 5};
  std::vector<uint8_t> file = WriteBinaryFont(image, {FontGlyph{}}, {});
  size_t pos = 8;
  std::vector<uint32_t> types;
  // The size field counts the four type bytes and the body but not itself or the checksum, so the
  // next chunk starts at pos + 8 + size and the smallest chunk takes 12 bytes.
  while (pos + 12 <= file.size()) {
    auto u32 = [&](size_t at) {
      // The top byte is widened before its shift, because a value of 0x80 or more shifted by 24
      // does not fit an int.
      return file[at] | (file[at + 1] << 8) | (file[at + 2] << 16) | (static_cast<uint32_t>(file[at + 3]) << 24);
    };
    uint32_t size = u32(pos), crc = u32(pos + 4);
    // This must stop the test before the checksum reads, or a wrong size would send FontCrc32 past
    // the end of the buffer.
    ASSERT_LE(pos + 8 + size, file.size());
    EXPECT_EQ(FontCrc32(&file[pos + 8], size), crc);
    types.push_back(u32(pos + 8));
    pos += 8 + size;
  }
  // Trailing bytes too few for another chunk end the loop quietly and show up here.
  EXPECT_EQ(pos, file.size());
  EXPECT_EQ(types, (std::vector<uint32_t>{kFontChunkImage, kFontChunkGlyphs, kFontChunkKerning, kFontChunkEnd}));
}

// A fresh run, here in this process and on other threads than the build's
// run, gives the same bytes as the data folder the build made.
TEST(Generator, RunGivesTheBytesOfTheBuildsDataFolder) {
  const char* data = std::getenv("ZV_DATA_DIR");
  ASSERT_NE(data, nullptr);
  fs::path out = fs::temp_directory_path() / ("zv_assetgen_test_" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by an aborted run could otherwise mix into this one.
  fs::remove_all(out);
  Sink sink(out.string(), false);
  std::vector<std::string> files = Generate(sink, 3);
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> built = ReadAll(fs::path(data) / f);
    ASSERT_FALSE(built.empty()) << "not in the build's data folder";
    // Comparing inside EXPECT_TRUE keeps a mismatch to one word plus the traced file name, instead
    // of a dump of both byte vectors.
    EXPECT_TRUE(built == ReadAll(out / f)) << "differs";
  }
  fs::remove_all(out);
}

}  // namespace
