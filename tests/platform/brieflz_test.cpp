#include "platform/brieflz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Pack(const Bytes& in) {
  Bytes out(plat::BlzMaxPackedSize(in.size()));
  out.resize(plat::BlzPack(in.data(), in.size(), out.data()));
  return out;
}

Bytes Container(const Bytes& in) {
  Bytes out(plat::CompressBound(in.size()));
  size_t n = plat::CompressBuffer(in.data(), in.size(), out.data(), out.size());
  EXPECT_GT(n, 0u);
  out.resize(n);
  return out;
}

// A statistics-like block: five 50-byte text fields, zero padded.
Bytes StatsBlock() {
  Bytes b(250, 0);
  const char* fields[] = {"123456", "2026/12/18", "5000", "98765", "43210"};
  for (int i = 0; i < 5; ++i) std::memcpy(b.data() + 50 * i, fields[i], std::strlen(fields[i]));
  return b;
}

Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

TEST(BriefLz, HandCheckedEncodings) {
  struct Case {
    std::string input;
    Bytes packed;
  } cases[] = {
      {"a", {0x61}},
      // Literal "a" needs no bit; the second literal is one 0 bit.
      {"ab", {0x61, 0x00, 0x00, 0x62}},
      // "a", then a match: bit 1, length 7 as gamma(5) = 0 1 1 0, offset 1 as
      // gamma(2) = 0 0 and the low byte 0x00; tag 1011000 -> 0xB000.
      {"aaaaaaaa", {0x61, 0x00, 0xB0, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Pack(FromText(c.input)), c.packed);
    Bytes out(c.input.size());
    EXPECT_EQ(plat::BlzDepack(c.packed.data(), c.packed.size(), out.data(), out.size()),
              static_cast<int64_t>(c.packed.size()));
    EXPECT_EQ(out, FromText(c.input));
  }
}

TEST(BriefLz, DepacksForeignEncodingWithOverlappingMatchAndLongOffset) {
  // "xy" then a 4-byte match at offset 2 (overlapping): bits 0 (literal y),
  // 1, gamma(2) = 0 0, gamma(2) = 0 0, offset byte 0x01 -> tag 0100 0000...
  Bytes packed = {0x78, 0x00, 0x40, 0x79, 0x01};
  Bytes out(6);
  ASSERT_EQ(plat::BlzDepack(packed.data(), packed.size(), out.data(), out.size()), 5);
  EXPECT_EQ(out, FromText("xyxyxy"));

  // Offsets above 255 use the gamma part: a block whose repeat lies 300
  // bytes back must come out the same after a round trip.
  Bytes far = Random(300, 7);
  Bytes twice = far;
  twice.insert(twice.end(), far.begin(), far.end());
  Bytes p = Pack(twice);
  EXPECT_LT(p.size(), twice.size() - 250);
  Bytes back(twice.size());
  ASSERT_EQ(plat::BlzDepack(p.data(), p.size(), back.data(), back.size()),
            static_cast<int64_t>(p.size()));
  EXPECT_EQ(back, twice);
}

TEST(BriefLz, ContainerRoundTrips) {
  Bytes runs(1000);
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<uint8_t>(i / 37);
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"statistics block", StatsBlock()},
      {"all zero block", Bytes(250, 0)},
      {"runs", runs},
      {"incompressible", Random(4096, 1)},
      // Larger than one block: the second block follows the first directly.
      {"several blocks", Random(plat::kPackedBlockSize + 1000, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = Container(c.data);
    ASSERT_GE(packed.size(), plat::kPackedHeaderSize);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 8),
              (Bytes{0x31, 0x7A, 0x6C, 0x62, 0, 0, 0, 0}));
    uint64_t declared = 0, block = 0;
    for (int i = 7; i >= 0; --i) declared = declared << 8 | packed[8 + i];
    for (int i = 7; i >= 0; --i) block = block << 8 | packed[16 + i];
    EXPECT_EQ(declared, c.data.size());
    EXPECT_EQ(block, 262144u);
    Bytes out(c.data.size() + 1, 0xEE);
    EXPECT_EQ(plat::UncompressBuffer(packed.data(), packed.size(), out.data(), out.size()),
              static_cast<int64_t>(c.data.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.data.size()), c.data);
  }
}

TEST(BriefLz, StatisticsBlockFitsSmallCapacity) {
  // The file is written from an output area the size of the block itself.
  Bytes block = StatsBlock();
  Bytes out(250);
  size_t n = plat::CompressBuffer(block.data(), block.size(), out.data(), out.size());
  ASSERT_GT(n, 0u);
  EXPECT_LT(n, 100u);
  // Data that cannot shrink does not fit, and says so.
  Bytes noise = Random(250, 3);
  EXPECT_EQ(plat::CompressBuffer(noise.data(), noise.size(), out.data(), out.size()), 0u);
}

TEST(BriefLz, DamagedContainersAreRejectedAndLeaveTheDestination) {
  Bytes good = Container(StatsBlock());
  auto setSize = [](Bytes b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  Bytes badMagic = good;
  badMagic[0] ^= 1;
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"wrong magic", badMagic},
      {"header only", Bytes(good.begin(), good.begin() + 24)},
      {"shorter than a header", Bytes(good.begin(), good.begin() + 10)},
      {"unpacked size above capacity", setSize(good, 8, 251)},
      {"huge unpacked size", setSize(good, 8, ~uint64_t{0})},
      {"zero block size", setSize(good, 16, 0)},
      {"tiny block size", setSize(good, 16, 1)},
      // Ten bytes end inside the first run of zeros, which is one match.
      {"declared size cutting a match", setSize(good, 8, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(250, 0x5A);
    EXPECT_EQ(plat::UncompressBuffer(c.file.data(), c.file.size(), out.data(), out.size()), -1);
    EXPECT_EQ(out, Bytes(250, 0x5A));
  }
}

TEST(BriefLz, EveryTruncationIsRejected) {
  Bytes good = Container(StatsBlock());
  for (size_t len = 0; len < good.size(); ++len) {
    Bytes cut(good.begin(), good.begin() + len);
    Bytes out(250, 0);
    EXPECT_EQ(plat::UncompressBuffer(cut.data(), cut.size(), out.data(), out.size()), -1)
        << "length " << len;
  }
}

TEST(BriefLz, FlippedBitsNeverReachOutsideTheBlock) {
  // Run under the sanitizer build: any out-of-bounds read or write fails it.
  Bytes good = Container(StatsBlock());
  for (size_t at = 24; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      Bytes bad = good;
      bad[at] ^= static_cast<uint8_t>(1 << bit);
      Bytes out(250, 0);
      int64_t r = plat::UncompressBuffer(bad.data(), bad.size(), out.data(), out.size());
      EXPECT_TRUE(r == -1 || r == 250);
    }
  }
}

TEST(BriefLz, HostileStreamsAreRejected) {
  struct Case {
    const char* name;
    Bytes packed;
    size_t outSize;
  } cases[] = {
      // Match reaching before the start: offset 2 with one byte out.
      {"offset before start", {0x61, 0x00, 0x80, 0x01}, 8},
      // Length 7 when only 3 bytes remain.
      {"length past end", {0x61, 0x00, 0xB0, 0x00}, 4},
      // Endless "more" bits in a gamma code.
      {"runaway gamma", {0x61, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 250},
      {"missing literal", {0x61, 0x00, 0x00}, 2},
      {"missing tag", {0x61}, 2},
      {"nothing", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out(c.outSize);
    EXPECT_EQ(plat::BlzDepack(c.packed.data(), c.packed.size(), out.data(), out.size()), -1);
  }
}

}  // namespace
