#pragma once
// Pictures in memory (straight RGBA, 8 bits a channel) and their encoders.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zv::assetgen {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, straight (not premultiplied) alpha

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// PNG with alpha, no time stamp or text chunks, so equal pictures give equal bytes.
std::vector<uint8_t> EncodePng(const Image& image);
// Baseline JPEG (alpha dropped over black), fixed quality.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 92);

// Cairo surfaces hold premultiplied native-endian ARGB; these convert.
Image ImageFromSurface(cairo_surface_t* surface);
cairo_surface_t* SurfaceFromImage(const Image& image);

// Scales a picture to w x h with a box/bilinear filter (for previews).
Image ScaleImage(const Image& image, int w, int h);

}  // namespace zv::assetgen
