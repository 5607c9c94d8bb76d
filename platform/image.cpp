// PNG (libpng), JPEG (libjpeg-turbo) and BMP (our own reader) to RGBA rows.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/gfx.h"

namespace plat {
namespace {

// Larger pictures are refused from their header, before any memory is taken
// for them. The game's largest picture is 1800 x 1600.
constexpr int64_t kMaxSide = 4096;

bool SizeOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Every chunk up to the end chunk must fit in the bytes there are: libpng
// takes a text chunk's buffer at its declared length before reading it, so a
// few damaged bytes could ask for gigabytes.
bool PngChunksFit(const uint8_t* p, size_t size) {
  size_t at = 8;  // the signature
  while (size - at >= 12) {
    const uint32_t length = (uint32_t{p[at]} << 24) | (uint32_t{p[at + 1]} << 16) |
                            (uint32_t{p[at + 2]} << 8) | p[at + 3];
    if (length > size - at - 12) return false;
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) break;
    at += 12 + size_t{length};
  }
  return true;
}

bool DecodePng(const void* data, size_t size, Image& out, PixelOrder order) {
  if (size < 8 || !PngChunksFit(static_cast<const uint8_t*>(data), size)) return false;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return false;
  if (!SizeOk(img.width, img.height)) {
    png_image_free(&img);
    return false;
  }
  img.format = order == PixelOrder::Bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba = std::move(px);
  return true;
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings about the picture data (cut short, damaged) fail the load: the
// decoder would fill in grey. Other warnings (odd metadata) are no fault.
void JpegWarning(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      JpegFail(cinfo);
    default:
      break;
  }
}

// A progressive file may hold hundreds of valid scans, each a pass over the
// whole picture, and a small file can keep the decoder busy for a minute.
// The work is bounded as scans x pixels: sixteen passes over the largest
// picture allowed (a usual progressive file has up to ten scans).
constexpr int64_t kMaxJpegScanPixels = 16 * kMaxSide * kMaxSide;

void JpegProgress(j_common_ptr cinfo) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (static_cast<int64_t>(d->input_scan_number) * d->image_width * d->image_height > kMaxJpegScanPixels)
    JpegFail(cinfo);
}

// With `checkOnly`, decoded at an eighth of its size into one row that is
// written over and over: libjpeg still reads and checks all of the coded data
// (every coefficient is Huffman-decoded; only the inverse transform shrinks),
// so a picture refused in full is refused so too. `out` then gets the
// picture's size and no pixels.
bool DecodeJpeg(const void* data, size_t size, Image& out, PixelOrder order, bool checkOnly) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegFail;
  err.mgr.emit_message = JpegWarning;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = JpegProgress;
  // Kept outside the jump's reach so it is freed on the error path too.
  std::vector<uint8_t>* rows = new std::vector<uint8_t>();
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete rows;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeOk(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    delete rows;
    return false;
  }
  cinfo.out_color_space = order == PixelOrder::Bgra ? JCS_EXT_BGRA : JCS_EXT_RGBA;
  cinfo.dct_method = JDCT_ISLOW;
  if (checkOnly) {
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
  }
  jpeg_start_decompress(&cinfo);
  size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  rows->resize(stride * (checkOnly ? 1 : cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rows->data() + (checkOnly ? 0 : stride * cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.image_width);
  out.height = static_cast<int>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  if (checkOnly)
    out.rgba.clear();
  else
    out.rgba = std::move(*rows);
  delete rows;
  return true;
}

uint32_t Le(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Uncompressed 1/4/8-bit palette, 24-bit and 32-bit (BI_RGB or BI_BITFIELDS
// with the usual masks) pictures, bottom-up or top-down.
bool DecodeBmp(const void* data, size_t size, Image& out, PixelOrder order) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (size < 54 || p[0] != 'B' || p[1] != 'M') return false;
  uint32_t pixelOffset = Le(p + 10, 4);
  uint32_t headerSize = Le(p + 14, 4);
  if (headerSize < 40 || 14 + static_cast<uint64_t>(headerSize) > size) return false;
  int32_t w = static_cast<int32_t>(Le(p + 18, 4));
  int32_t hRaw = static_cast<int32_t>(Le(p + 22, 4));
  uint32_t bpp = Le(p + 28, 2);
  uint32_t compression = Le(p + 30, 4);
  uint32_t paletteCount = Le(p + 46, 4);
  bool topDown = hRaw < 0;
  int64_t h = topDown ? -static_cast<int64_t>(hRaw) : hRaw;
  if (!SizeOk(w, h)) return false;
  if (compression != 0 && !(compression == 3 && (bpp == 32 || bpp == 16))) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  uint64_t stride = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  if (pixelOffset > size || stride * h > size - pixelOffset) return false;
  const uint8_t* palette = p + 14 + headerSize;
  if (bpp <= 8) {
    if (paletteCount == 0) paletteCount = 1u << bpp;
    if (paletteCount > 256 || palette + paletteCount * 4 > p + size) return false;
  }
  out.width = w;
  out.height = static_cast<int>(h);
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  // Byte positions of red and blue in the output pixel.
  const int red = order == PixelOrder::Bgra ? 2 : 0, blue = 2 - red;
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = p + pixelOffset + stride * (topDown ? y : h - 1 - y);
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x, dst += 4) {
      if (bpp == 24) {
        dst[red] = row[x * 3 + 2];
        dst[1] = row[x * 3 + 1];
        dst[blue] = row[x * 3];
        dst[3] = 255;
      } else if (bpp == 32) {
        dst[red] = row[x * 4 + 2];
        dst[1] = row[x * 4 + 1];
        dst[blue] = row[x * 4];
        // Most 32-bit files leave the fourth byte unused (0): opaque then.
        dst[3] = compression == 3 ? row[x * 4 + 3] : 255;
      } else {
        uint32_t index;
        if (bpp == 8) {
          index = row[x];
        } else if (bpp == 4) {
          index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
        } else {
          index = (row[x / 8] >> (7 - (x & 7))) & 1;
        }
        if (index >= paletteCount) index = 0;
        const uint8_t* c = palette + index * 4;
        dst[red] = c[2];
        dst[1] = c[1];
        dst[blue] = c[0];
        dst[3] = 255;
      }
    }
  }
  return true;
}

}  // namespace

bool DecodeImage(const void* data, size_t size, Image& out, PixelOrder order) {
  if (!data || size < 4) return false;
  out.order = order;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') return DecodePng(data, size, out, order);
  if (p[0] == 0xFF && p[1] == 0xD8) return DecodeJpeg(data, size, out, order, false);
  if (p[0] == 'B' && p[1] == 'M') return DecodeBmp(data, size, out, order);
  return false;
}

bool IsJpeg(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  return data && size >= 4 && p[0] == 0xFF && p[1] == 0xD8;
}

bool CheckJpeg(const void* data, size_t size, int& width, int& height) {
  Image img;
  if (!IsJpeg(data, size) || !DecodeJpeg(data, size, img, PixelOrder::Bgra, true)) return false;
  width = img.width;
  height = img.height;
  return true;
}

}  // namespace plat
