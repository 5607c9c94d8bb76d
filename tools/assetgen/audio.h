#pragma once
// Ogg Vorbis encoding of the synthesised sounds.
#include <cstdint>
#include <vector>

namespace zv::assetgen {

// Stereo float samples at 44.1 kHz to an Ogg Vorbis file; the stream serial is
// fixed by the caller so equal input gives equal bytes.
std::vector<uint8_t> EncodeVorbis(const std::vector<float>& left, const std::vector<float>& right, int serial);

}  // namespace zv::assetgen
