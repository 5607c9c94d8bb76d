#pragma once
// Writer of the game's binary bitmap font files: an 8-byte signature, then
// chunks (u32 size of type + body, u32 CRC-32 of type + body, u32 type, body),
// closed by an end chunk. All numbers little-endian.
//
// Header-only on purpose: the font reader's tests build their fixtures with
// it (including deliberately broken chunks) without linking the data tool.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv::assetgen {

inline constexpr std::array<uint8_t, 8> kFontSignature = {0x54, 0x83, 0x7C, 0x31,
                                                          0x2E, 0x34, 0x30, 0x7C};

enum FontChunkType : uint32_t {
  kFontChunkEnd = 0,
  kFontChunkImage = 1,    // a whole picture file (PNG) holding every glyph
  kFontChunkGlyphs = 2,   // u32 count, then 18-byte glyph entries
  kFontChunkKerning = 3,  // u32 count, then 6-byte kerning entries
};

// One glyph entry. Outlay x/y: offset of the glyph picture from the pen
// position at the top of the line; outlay width: the advance; outlay height:
// the line height. Source: the glyph's rectangle in the glyph picture.
struct FontGlyph {
  uint16_t code = 0;
  int16_t outlayX = 0, outlayY = 0, outlayWidth = 0, outlayHeight = 0;
  int16_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
};

struct FontKerning {
  uint16_t left = 0, right = 0;
  int16_t amount = 0;  // pixels added to the left character's advance
};

// Standard CRC-32 (reflected 0xEDB88320, init and final xor 0xFFFFFFFF),
// the same as zlib's crc32().
inline uint32_t FontCrc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutI16(std::vector<uint8_t>& out, int16_t v) { PutU16(out, static_cast<uint16_t>(v)); }
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// Appends one chunk with a correct size and checksum.
inline void AppendFontChunk(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> data;
  data.reserve(body.size() + 4);
  PutU32(data, type);
  data.insert(data.end(), body.begin(), body.end());
  PutU32(out, static_cast<uint32_t>(data.size()));
  PutU32(out, FontCrc32(data.data(), data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

inline std::vector<uint8_t> FontGlyphTableBody(const std::vector<FontGlyph>& glyphs) {
  std::vector<uint8_t> body;
  body.reserve(4 + glyphs.size() * 18);
  PutU32(body, static_cast<uint32_t>(glyphs.size()));
  for (const FontGlyph& g : glyphs) {
    PutU16(body, g.code);
    for (int16_t v : {g.outlayX, g.outlayY, g.outlayWidth, g.outlayHeight, g.srcX, g.srcY,
                      g.srcWidth, g.srcHeight})
      PutI16(body, v);
  }
  return body;
}

inline std::vector<uint8_t> FontKerningTableBody(const std::vector<FontKerning>& pairs) {
  std::vector<uint8_t> body;
  body.reserve(4 + pairs.size() * 6);
  PutU32(body, static_cast<uint32_t>(pairs.size()));
  for (const FontKerning& k : pairs) {
    PutU16(body, k.left);
    PutU16(body, k.right);
    PutI16(body, k.amount);
  }
  return body;
}

// The signature alone; chunks follow with AppendFontChunk.
inline std::vector<uint8_t> FontFileStart() {
  return std::vector<uint8_t>(kFontSignature.begin(), kFontSignature.end());
}

// A whole font file in the usual order: image, glyph table, kerning table, end.
// An empty image leaves the image chunk out.
inline std::vector<uint8_t> WriteBinaryFont(const std::vector<uint8_t>& imageFile,
                                            const std::vector<FontGlyph>& glyphs,
                                            const std::vector<FontKerning>& kerning) {
  std::vector<uint8_t> out = FontFileStart();
  if (!imageFile.empty()) AppendFontChunk(out, kFontChunkImage, imageFile);
  AppendFontChunk(out, kFontChunkGlyphs, FontGlyphTableBody(glyphs));
  AppendFontChunk(out, kFontChunkKerning, FontKerningTableBody(kerning));
  AppendFontChunk(out, kFontChunkEnd, {});
  return out;
}

}  // namespace zv::assetgen
