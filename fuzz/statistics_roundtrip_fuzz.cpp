// What the game packs it unpacks the same: any bytes through the packed
// container with the room it needs, and any statistics block through the
// file as the save writes it and the load reads it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/brieflz.h"
#include "shell/statistics.h"

using namespace zv;

namespace {

[[noreturn]] void Fail(const char* what) { fuzz::Finding("statistics roundtrip", what); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InitHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> packed(plat::CompressBound(size));
  const size_t n = plat::CompressBuffer(data, size, packed.data(), packed.size());
  if (n == 0) Fail("the bytes do not pack into the room the packer asks for");
  std::vector<uint8_t> back(size);
  if (plat::UncompressBuffer(packed.data(), n, back.data(), back.size()) !=
      static_cast<int64_t>(size))
    Fail("the packed bytes do not unpack");
  if (size && std::memcmp(back.data(), data, size) != 0) Fail("the bytes unpack changed");

  // The block: the input's first 250 bytes, zeros after a shorter one.
  StatisticsBlock block{};
  std::copy_n(data, std::min(size, block.size()), block.begin());
  const std::string path = fuzz::ScratchFolder() + "Zorvane.Dat";
  // A block that does not fit the file's 250 bytes is not written at all.
  if (!WritePackedFile(block, path)) return 0;
  StatisticsBlock read{};
  if (ReadPackedFile(path, read) != PackedRead::Ok) Fail("the written file does not load");
  if (read != block) Fail("the written file loads as another block");
  return 0;
}
