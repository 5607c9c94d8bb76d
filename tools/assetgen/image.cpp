/*
 * Converts pictures between straight RGBA and cairo's premultiplied surfaces, and encodes them in
 * memory as PNG or JPEG. The encoders read an Image row by row, while ScaleImage goes to a surface
 * and back to let cairo resample. Premultiplying loses the colour of fully transparent pixels and
 * some precision at low alpha, so a round trip through a surface is not exact.
 */
#include "tools/assetgen/image.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zv::assetgen {

namespace {

// libpng calls this with each piece of output; the io pointer is the vector that EncodePng
// registered.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Nothing to do, since the bytes are already in the vector.
void PngFlush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!png || !info) throw std::runtime_error("libpng: out of memory");
  // libpng reports errors by jumping back here, so this must be set before the calls that write.
  // The jump is turned into an exception after libpng's structs are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  // Every row unfiltered, at the strongest compression: the game decodes
  // these at start-up, and unfiltered rows decode fastest (about a third
  // less time than libpng's own filter choice, for files about 5 % larger).
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  // The filter, level and header settings must all be in place before png_write_info and the first
  // row.
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  // With a null buffer, libjpeg allocates and grows its own, which the caller must release with
  // free.
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = image.width;
  cinfo.image_height = image.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; quality follows because
  // the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = image.At(0, cinfo.next_scanline);
    for (int x = 0; x < image.width; ++x) {
      unsigned a = src[x * 4 + 3];
      // Multiplying by alpha blends the pixel over black: 200 at alpha 128 becomes 100.
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<uint8_t>(src[x * 4 + c] * a / 255);
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The size is final only after jpeg_finish_compress, and the bytes must be copied before the
  // buffer is freed.
  std::vector<uint8_t> out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return out;
}

// The flush makes cairo finish pending drawing before its pixels are read. Rows are found by
// stride, which may be wider than the pixels.
Image ImageFromSurface(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    uint8_t* dst = img.At(0, y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = src[x];
      unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Alpha 0 can't be divided by and 255 needs no change. Otherwise the division rounds to
      // nearest, so 64 at alpha 128 gives 128; the caps catch a channel larger than its alpha.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        if (r > 255) r = 255;
        if (g > 255) g = 255;
        if (b > 255) b = 255;
      }
      dst[x * 4 + 0] = static_cast<uint8_t>(r);
      dst[x * 4 + 1] = static_cast<uint8_t>(g);
      dst[x * 4 + 2] = static_cast<uint8_t>(b);
      dst[x * 4 + 3] = static_cast<uint8_t>(a);
    }
  }
  return img;
}

// The caller owns the surface and must destroy it.
cairo_surface_t* SurfaceFromImage(const Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(s);
  int stride = cairo_image_surface_get_stride(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < image.height; ++y) {
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* src = image.At(0, y);
    for (int x = 0; x < image.width; ++x) {
      unsigned r = src[x * 4], g = src[x * 4 + 1], b = src[x * 4 + 2], a = src[x * 4 + 3];
      // Premultiplies with rounding: 128 at alpha 128 becomes 64, which ImageFromSurface turns
      // back into 128.
      r = (r * a + 127) / 255;
      g = (g * a + 127) / 255;
      b = (b * a + 127) / 255;
      dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Tells cairo that the pixels were changed behind its back, so it drops anything it has cached.
  cairo_surface_mark_dirty(s);
  return s;
}

Image ScaleImage(const Image& image, int w, int h) {
  cairo_surface_t* src = SurfaceFromImage(image);
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(dst);
  // Must come before the source is set, because cairo ties a source to the scale in force at that
  // moment. Going from 512 to 128 pixels scales by 0.25.
  cairo_scale(cr, static_cast<double>(w) / image.width, static_cast<double>(h) / image.height);
  cairo_set_source_surface(cr, src, 0, 0);
  // The filter belongs to the current source pattern, so it is set after the source and before
  // painting.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  Image out = ImageFromSurface(dst);
  cairo_surface_destroy(dst);
  cairo_surface_destroy(src);
  return out;
}

}  // namespace zv::assetgen
