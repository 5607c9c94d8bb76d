#pragma once
// Small hostile media files for the tests, made with the encoders the game
// data is made with: large flat pictures, videos whose picture size changes,
// sounds whose header lies about their rate or length.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace zv::test {

// A w x h PNG of the given rows: 8-bit RGBA, or grey when `grey` is set.
std::vector<uint8_t> PngOf(int w, int h, const std::vector<uint8_t>& pixels, bool grey = false);
// A w x h PNG of one grey: a small file that decodes to w x h x 4 bytes.
std::vector<uint8_t> FlatPng(int w, int h, uint8_t grey = 0x40);
// A w x h JPEG at quality 100 whose every row is `row` (grey or RGB by its
// length); progressive with the given scans.
std::vector<uint8_t> JpegOfRows(int w, int h, std::vector<uint8_t> row,
                                const std::vector<jpeg_scan_info>& scans = {});

struct VideoPart {
  int width, height, frames;
};
// An MPEG-1 video stream at 25 pictures a second: each part encoded on its
// own, one after the other, so the picture size changes where a part begins.
std::vector<uint8_t> MpegVideo(const std::vector<VideoPart>& parts);

struct VorbisShape {
  int channels = 1;
  long frames = 4410;           // samples per channel actually encoded (a soft tone)
  long claimedRate = 44100;     // the rate the header gives (the samples are encoded at 44.1 kHz)
  int64_t claimedFrames = -1;   // the length the last page gives; -1: the true one
};
// An Ogg Vorbis file.
std::vector<uint8_t> VorbisFile(const VorbisShape& shape);

}  // namespace zv::test
