/*
 * Holds fonts under numbers, reads binary font files, and measures and draws text. A FontObject
 * carries the style and points to a FontData with the glyphs, kerning and image, which clones
 * share and a use count keeps alive. LoadFontFromMemory creates an object and fills it from binary
 * chunks or through ReadXmlFont. DrawText and the size functions all split text with
 * MeasureTextLine, so measured and drawn lines agree. Number -1 names the default object, whose
 * style new objects start with.
 */
#include "render/font.h"

#include <cmath>
#include <cstring>

#include <zlib.h>

namespace zv {

// Allocated and never deleted, so no destructor runs at exit and other static objects can still
// use the registry then.
FontRegistry& Fonts = *new FontRegistry;

namespace {

using plat::IsObjectNumber;

// Number and data are not copied, so the target keeps its own identity and glyphs. A style field
// missing here would be lost in clones and in new objects.
void CopyStyle(const FontObject& from, FontObject& to) {
  to.size = from.size;
  to.transparency = from.transparency;
  to.colour = from.colour;
  to.bendRadius = from.bendRadius;
  to.alignX = from.alignX;
  to.alignY = from.alignY;
  to.italic = from.italic;
  to.letterSpacing = from.letterSpacing;
  to.perspective = from.perspective;
  for (int i = 0; i < 9; ++i) to.rotation[i] = from.rotation[i];
  to.kerningOn = from.kerningOn;
}

// A borrowed quad and texture belong to another FontData, and freeing them here would take them
// from their owner. Erasing the entry destroys `data`, so the pointer is dead on return.
void ReleaseFontData(FontData* data) {
  if (!data->borrowsImage) {
    if (data->quad) plat::FreeQuad(data->quad);
    if (data->texture) plat::FreeTexture(data->texture);
  }
  for (auto it = Fonts.fontData.begin(); it != Fonts.fontData.end(); ++it) {
    if (it->get() == data) {
      Fonts.fontData.erase(it);
      return;
    }
  }
}

}  // namespace

plat::QuadRecord* FontData::Corners() const { return quad ? plat::FindQuad(quad) : nullptr; }

void ResetFontRegistry() {
  // The loop relies on FreeFont removing the front entry each time. Data still held by
  // fileReadings survives this, so that map is cleared next and the remaining data released
  // directly.
  while (!Fonts.fonts.empty()) {
    FontObject* f = Fonts.fonts.front().get();
    FreeFont(f->number);
  }
  Fonts.fileReadings.clear();
  while (!Fonts.fontData.empty()) ReleaseFontData(Fonts.fontData.front().get());
  Fonts.numberTable.Clear();
  Fonts.defaultObject = FontObject{};
}

// Number -1 asks for any free handle. Any other number must be a valid object number, and an
// object already under it is replaced. Null data gives the object an empty set of its own.
FontObject* CreateTextObject(int32_t number, FontData* data) {
  if (number != -1 && !IsObjectNumber(number)) return nullptr;
  // The shared data must outlive the freeing of an object under the same
  // number below: take the new user first.
  if (data) ++data->users;
  auto owned = std::make_unique<FontObject>();
  FontObject* obj = owned.get();
  if (number == -1) {
    obj->number = Fonts.numberTable.PutUnnumbered(obj);
    if (obj->number == 0) {  // every handle in use
      // Gives back the hold taken above, as no object will ever release it.
      if (data) --data->users;
      return nullptr;
    }
  } else {
    obj->number = number;
    // Must come before Put: afterwards the number would lead to the new object, and that would be
    // freed instead.
    FreeFont(number);
    Fonts.numberTable.Put(number, obj);
  }
  if (!data) {
    auto fresh = std::make_unique<FontData>();
    data = fresh.get();
    Fonts.fontData.push_back(std::move(fresh));
  }
  obj->data = data;
  CopyStyle(Fonts.defaultObject, *obj);
  Fonts.fonts.push_back(std::move(owned));
  return obj;
}

FontObject* CloneFont(int32_t source, int32_t number) {
  FontObject* src = GetTextObject(source);
  if (!src) return nullptr;
  FontObject style = *src;  // the source may be freed by creating under its number
  // Glyphs and kerning are shared, not copied, so a pair added through one font shows in the
  // other. Only the style is separate.
  FontObject* obj = CreateTextObject(number, src->data);
  if (!obj) return nullptr;
  CopyStyle(style, *obj);
  return obj;
}

void FreeFont(int32_t font) {
  FontObject* obj = GetTextObject(font);
  if (!obj || obj == &Fonts.defaultObject) return;
  Fonts.numberTable.Remove(obj->number, obj);
  if (FontData* data = obj->data) {
    // `users` counts the holders beyond the first. With a font and one clone it is 1: freeing
    // either lowers it to 0, and freeing the other releases the data.
    if (data->users > 0)
      --data->users;
    else
      ReleaseFontData(data);
  }
  for (auto it = Fonts.fonts.begin(); it != Fonts.fonts.end(); ++it) {
    if (it->get() == obj) {
      Fonts.fonts.erase(it);
      break;
    }
  }
}

// Style set on -1 becomes the starting style of objects created later. Callers must expect null
// for an unknown number.
FontObject* GetTextObject(int32_t font) {
  if (font == -1) return &Fonts.defaultObject;
  return Fonts.numberTable.Find(font);
}

namespace {

KerningEntry* AddPair(FontData* data, int32_t left, int32_t right, int32_t amount) {
  KerningEntry& e = data->kerningList.emplace_back();
  // Both codes are cut to one byte and joined: 'A' (65) and 'V' (86) give 65 * 65536 + 86 =
  // 4259926. GetKerning's callers build the code in the same way.
  e.pairCode = static_cast<int64_t>(left & 0xFF) * 65536 + (right & 0xFF);
  e.amount = amount;
  // A chain holds each pair once: lookups find the first one added, so a
  // repeated pair stays in the list only. A chain is then at most
  // 65536 / 701 entries long, however many pairs a font file repeats.
  KerningEntry** slot = &data->buckets[static_cast<size_t>(e.pairCode % kKerningBuckets)];
  // Stepping through the addresses of the links lets an empty bucket and the end of a chain be
  // filled by the same assignment. The links point at kerningList's entries, so that list must not
  // move them.
  for (; *slot; slot = &(*slot)->next)
    if ((*slot)->pairCode == e.pairCode) return &e;
  *slot = &e;
  return &e;
}

}  // namespace

KerningEntry* AddKerningPair(int32_t font, int32_t left, int32_t right, int32_t amount) {
  FontObject* obj = GetTextObject(font);
  if (!obj || !obj->data) return nullptr;
  return AddPair(obj->data, left, right, amount);
}

int32_t GetKerning(const FontObject* font, int64_t code) {
  // A negative code is refused because its remainder could be a negative index. An unknown pair
  // simply gives 0.
  if (!font || !font->data || code < 0) return 0;
  for (const KerningEntry* e = font->data->buckets[static_cast<size_t>(code % kKerningBuckets)]; e;
       e = e->next)
    if (e->pairCode == code) return e->amount;
  return 0;
}

int32_t GetKerning(int32_t font, int64_t code) { return GetKerning(GetTextObject(font), code); }

FontData* FindFontReading(const plat::FileIdentity& file, const std::string& folder) {
  auto it = Fonts.fileReadings.find({file, folder});
  return it == Fonts.fileReadings.end() ? nullptr : it->second;
}

void KeepFontReading(const plat::FileIdentity& file, const std::string& folder, FontData* data) {
  // The first reading for a file and folder wins; a second is ignored and takes no hold.
  if (!data || !Fonts.fileReadings.emplace(std::make_pair(file, folder), data).second) return;
  ++data->users;  // the registry's own hold: freeing the fonts leaves it
}

// Makes a font with its own glyphs and kerning but the reading's image. The reading must be held
// elsewhere, both during the call, which may free a font under the same number, and for as long as
// the new font draws.
FontObject* CreateFontFromReading(int32_t number, const FontData& reading) {
  FontObject* font = CreateTextObject(number, nullptr);
  if (!font) return nullptr;
  FontData& to = *font->data;
  to.texture = reading.texture;
  to.quad = reading.quad;
  to.borrowsImage = true;
  // The table points into the list: the copy points into its own.
  for (const GlyphRecord& g : reading.glyphList) {
    GlyphRecord& copy = to.glyphList.emplace_back(g);
    // When a code occurs twice in the list, only the entry that the source's table points to is
    // entered, so the copy picks the same glyph.
    if (reading.glyphs[static_cast<size_t>(g.code)] == &g) to.glyphs[static_cast<size_t>(g.code)] = &copy;
  }
  // Pairs are added again, since copied links would point into the source's list. The order is
  // kept, so the first of repeated pairs still wins. 4259926 splits back into 65 and 86.
  for (const KerningEntry& k : reading.kerningList)
    AddPair(&to, static_cast<int32_t>(k.pairCode / 65536), static_cast<int32_t>(k.pairCode % 65536), k.amount);
  return font;
}

int32_t SetFontAlign(int32_t font, float x, float y) {
  FontObject* f = GetTextObject(font);
  if (!f) return 0;
  // -1 for y means "same as x", so 0.5 and -1 centre both ways. The values are fractions of the
  // text's size: 0 starts at the given point, 1 ends there.
  if (y == -1.0f) y = x;
  if (x != kUnsetFloat) f->alignX = x;
  if (y != kUnsetFloat) f->alignY = y;
  return 0;
}

// A radius of 0 turns bending off.
int32_t SetFontBendRadius(int32_t font, float radius) {
  if (FontObject* f = GetTextObject(font)) f->bendRadius = radius;
  return 0;
}

int32_t SetFontColour(int32_t font, int32_t colour) {
  if (FontObject* f = GetTextObject(font)) f->colour = colour;
  return 0;
}

int32_t SetFontTransparency(int32_t font, int32_t transparency) {
  if (FontObject* f = GetTextObject(font)) f->transparency = transparency;
  return 0;
}

int32_t SetFontItalic(int32_t font, float degrees) {
  if (FontObject* f = GetTextObject(font)) f->italic = degrees;
  return 0;
}

int32_t SetFontRotation(int32_t font, float a, float b, float c) {
  if (FontObject* f = GetTextObject(font)) BuildRotationMatrix(a, b, c, f->rotation);
  return 0;
}

int32_t SetFontSize(int32_t font, float size, int32_t mode) {
  FontObject* f = GetTextObject(font);
  // Only mode 1 sets the size; any other mode leaves it unchanged.
  if (f && mode == 1) f->size = size;
  return 0;
}

int32_t SetFontSpacing(int32_t font, float letterSpacing, float) {
  FontObject* f = GetTextObject(font);
  if (f && letterSpacing != kUnsetFloat) f->letterSpacing = letterSpacing;
  return 0;
}

// ---- Binary font files ----

namespace {

// The bytes a binary font must start with. Other data is handed to the XML reader.
constexpr uint8_t kSignature[8] = {0x54, 0x83, 0x7C, 0x31, 0x2E, 0x34, 0x30, 0x7C};

// Put together byte by byte, lowest first, so neither the host's byte order nor the alignment of
// `p` matters. Each byte is widened first, as shifting a large one by 24 would overflow an int.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Reads the same bits as signed: 0xFFFE becomes -2, so glyph offsets can be negative.
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }

void SetGlyphImage(FontData* data, plat::TextureId tex) {
  // An image read before is replaced, not leaked.
  if (!data->borrowsImage) {
    if (data->quad) plat::FreeQuad(data->quad);
    if (data->texture) plat::FreeTexture(data->texture);
  }
  // From here on this data owns its image, even if it had borrowed one before. The borrowed one is
  // only let go.
  data->borrowsImage = false;
  data->texture = tex;
  // Without a texture there is no quad, and DrawText then draws nothing.
  data->quad = tex ? plat::CreateQuad(tex) : 0;
}

}  // namespace

FontObject* ReadBinaryFont(FontObject* font, const uint8_t* data, size_t size) {
  // `data` starts after the signature. Each chunk is a 4-byte size, a 4-byte CRC-32 and a body
  // whose first 4 bytes are its type. A chunk that fails a check ends the reading, but what came
  // before it stays and the font is still returned.
  if (!font || !font->data || !data) return font;
  FontData* fd = font->data;
  // All offsets in 64 bits: a hostile size can not wrap around.
  uint64_t pos = 0;
  const uint64_t end = size;
  // A later image chunk replaces an earlier one: only the last is decoded,
  // once the chunks are read, so a file of many large pictures costs one.
  const uint8_t* image = nullptr;
  uint64_t imageSize = 0;
  while (end - pos >= 8) {
    const uint8_t* chunk = data + pos;
    const uint64_t chunkSize = U32(chunk);
    const uint32_t checksum = U32(chunk + 4);
    // The size must cover at least the type and fit in what is left after the 8 header bytes. This
    // keeps `pos` from passing `end`, so the subtraction in the loop condition can't wrap.
    if (chunkSize < 4 || chunkSize > end - pos - 8) break;
    const uint8_t* body = chunk + 8;
    if (static_cast<uint32_t>(crc32(0L, body, static_cast<uInt>(chunkSize))) != checksum) break;
    const uint32_t type = U32(body);
    const uint8_t* b = body + 4;
    const uint64_t bodySize = chunkSize - 4;
    if (type == 0) break;
    if (type == 1) {
      image = b;
      imageSize = bodySize;
    } else if (type == 2 || type == 3) {
      if (bodySize < 4) break;
      const uint64_t count = U32(b);
      const uint64_t entry = type == 2 ? 18 : 6;
      // Two glyphs need 2 * 18 = 36 bytes after the count. A 32-bit count times 18 can't overflow
      // 64 bits.
      if (count * entry > bodySize - 4) break;
      const uint8_t* e = b + 4;
      for (uint64_t i = 0; i < count; ++i, e += entry) {
        if (type == 2) {
          const uint16_t code = U16(e);
          // Text is read one byte at a time, so higher codes could never be looked up. The loop
          // header still steps past the entry.
          if (code > 255) continue;
          GlyphRecord& g = fd->glyphList.emplace_back();
          g.code = code;
          g.outlayX = I16(e + 2);
          g.outlayY = I16(e + 4);
          g.outlayWidth = I16(e + 6);
          g.outlayHeight = I16(e + 8);
          g.sourceX = I16(e + 10);
          g.sourceY = I16(e + 12);
          g.sourceWidth = I16(e + 14);
          g.sourceHeight = I16(e + 16);
          // A later glyph for the same code takes over the table slot, while the earlier one stays
          // in the list. The table keeps addresses, so the list must not move its entries.
          fd->glyphs[code] = &g;
        } else {
          AddPair(fd, U16(e), U16(e + 2), I16(e + 4));
        }
      }
    }
    // A type not handled above is stepped over. With two glyphs the chunk's size is 4 + 4 + 36 =
    // 44, so the step is 52.
    pos += 8 + chunkSize;
  }
  if (image) SetGlyphImage(fd, plat::LoadTextureFromMemory(image, static_cast<size_t>(imageSize)));
  return font;
}

FontObject* LoadFontFromMemory(int32_t number, const void* data, size_t size,
                               const std::string& folder) {
  // A font already under this number is gone from here on, even if the reading fails.
  FontObject* font = CreateTextObject(number, nullptr);
  if (!font) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (bytes && size >= 8 && std::memcmp(bytes, kSignature, 8) == 0)
    return ReadBinaryFont(font, bytes + 8, size - 8);
  FontObject* result = ReadXmlFont(font, bytes, size, folder);
  // Only the XML reader can report failure; the new object is then freed so that no half-made font
  // keeps the number.
  if (!result) FreeFont(font->number);
  return result;
}

// ---- Measuring ----

int32_t MeasureTextLine(const FontObject* font, const char* text, float scale, float* width,
                        float* height) {
  // Returns the bytes used, including the line feed, so callers can step to the next line.
  // "ab\ncd" gives 3, then 2, then 0, and 0 comes only at the end of the text.
  float w = 0, h = 0;
  int32_t count = 0;
  if (text && text[0] != 0) {
    const FontData* fd = font ? font->data : nullptr;
    // The space's height serves as line height for the whole font. Without a space glyph each line
    // is 0 high.
    if (fd && fd->glyphs[32]) h = static_cast<float>(fd->glyphs[32]->outlayHeight) * scale;
    const bool kerning = font && font->kerningOn;
    for (int32_t i = 0;; ++i) {
      const uint8_t c = static_cast<uint8_t>(text[i]);
      if (c == 0) {
        count = i;
        break;
      }
      if (c == 10) {
        count = i + 1;
        break;
      }
      const GlyphRecord* g = fd ? fd->glyphs[c] : nullptr;
      // A byte without a glyph adds neither width nor kerning. This also covers a null font, so
      // `font` can be used below.
      if (!g) continue;
      w += (static_cast<float>(g->outlayWidth) + font->letterSpacing) * scale;
      if (kerning) {
        // Reading one byte ahead stays within the text: at the last character it is the closing
        // zero.
        const uint8_t next = static_cast<uint8_t>(text[i + 1]);
        w += static_cast<float>(GetKerning(font, static_cast<int64_t>(c) * 65536 + next)) * scale;
      }
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return count;
}

namespace {

void Layout(const FontObject* font, const char* text, float scale, float* widest, float* total) {
  float wMax = 0, hSum = 0;
  if (text) {
    size_t pos = 0;
    for (;;) {
      float lw = 0, lh = 0;
      const int32_t n = MeasureTextLine(font, text + pos, scale, &lw, &lh);
      if (lw > wMax) wMax = lw;
      hSum += lh;
      // A line feed at the very end starts no further line: "a\n" gives 2, then 0, and counts as
      // one line high.
      if (n == 0) break;
      pos += static_cast<size_t>(n);
    }
  }
  if (widest) *widest = wMax;
  if (total) *total = hSum;
}

}  // namespace

void LayoutText(int32_t font, const char* text, float* widest, float* totalHeight, float scale) {
  const FontObject* f = GetTextObject(font);
  if (!f) {
    if (widest) *widest = 0;
    if (totalHeight) *totalHeight = 0;
    return;
  }
  // An unset scale means the font's own size; a scale given replaces it and isn't multiplied with
  // it.
  if (scale == kUnsetFloat) scale = f->size;
  Layout(f, text, scale, widest, totalHeight);
}

float GetTextWidth(int32_t font, const char* text, float scale) {
  float w = 0;
  LayoutText(font, text, &w, nullptr, scale);
  return w;
}

float GetTextHeight(int32_t font, const char* text, float scale) {
  float h = 0;
  LayoutText(font, text, nullptr, &h, scale);
  return h;
}

// ---- Drawing ----

void BendQuad(const FontObject* font, Vec3 corners[4], float cx, float cy) {
  if (!font) return;
  // Wraps the straight line around a circle with centre (0, R): the distance cx along the line
  // becomes the angle cx / (R - cy). With R 100, cy 0 and cx 50 the angle is 0.5, and the point
  // (50, 0) moves to about (47.9, 12.2).
  const float R = font->bendRadius;
  const float denom = R - cy;
  // A line exactly on the bend's centre has no arc: leave it straight.
  if (denom == 0) return;
  const float a = cx / denom;
  const float ca = std::cos(a), sa = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const float dx = corners[i].x - cx, y = corners[i].y;
    corners[i].x = dx * ca - y * sa + R * sa;
    corners[i].y = dx * sa + y * ca + R * (1 - ca);
  }
}

void ProjectQuad(const FontObject* font, Vec3 corners[4]) {
  if (!font) return;
  const float* m = font->rotation;
  const float D = font->perspective;
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i].x, y = corners[i].y;
    // Glyphs lie flat at z 0, so the matrix entries that multiply z are left out. Without rotation
    // z equals D, the factor is 1 and the corners stay where they are.
    const float z = x * m[6] + y * m[7] + D;
    // A corner on the viewer's plane is kept unprojected instead of dividing by zero.
    const float k = z != 0 ? D / z : 1.0f;
    corners[i].x = (x * m[0] + y * m[1]) * k;
    corners[i].y = (x * m[3] + y * m[4]) * k;
    corners[i].z = z;
  }
}

int32_t DrawText(int32_t font, float x, float y, const char* text, int32_t transparency,
                 int32_t colour, float size, float italic) {
  const FontObject* f = GetTextObject(font);
  if (!f || !text || !f->data || !f->data->quad) return 0;
  const FontData* fd = f->data;
  if (transparency == kUnsetInt) transparency = f->transparency;
  if (colour == kUnsetInt) colour = f->colour;
  if (size == kUnsetFloat) size = f->size;
  if (italic == kUnsetFloat) italic = f->italic;
  // The slant is in degrees; its tangent is the sideways shift per unit of height.
  const float t = static_cast<float>(std::tan(italic * 0.017453292519943295));
  const float ax = f->alignX, ay = f->alignY;
  float W = 0, H = 0, bx = 0, by = 0;
  // Without alignment both offsets stay 0, and the extra pass over the text is saved.
  if (ax != 0 || ay != 0) {
    Layout(f, text, size, &W, &H);
    bx = std::round(-ax * W);
    by = std::round(-ay * H);
  }
  const plat::QuadId quad = fd->quad;
  const float s = size;
  float penY = by;
  size_t pos = 0;
  for (;;) {
    float lw = 0, lh = 0;
    const int32_t n = MeasureTextLine(f, text + pos, size, &lw, &lh);
    if (n == 0) break;
    float penX = bx + std::round(ax * (W - lw));
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t c = static_cast<uint8_t>(text[pos + static_cast<size_t>(i)]);
      const GlyphRecord* g = fd->glyphs[c];
      if (!g) continue;
      const float ox = static_cast<float>(g->outlayX), oy = static_cast<float>(g->outlayY);
      const float oh = static_cast<float>(g->outlayHeight);
      const float sx = static_cast<float>(g->sourceX), sy = static_cast<float>(g->sourceY);
      const float sw = static_cast<float>(g->sourceWidth), sh = static_cast<float>(g->sourceHeight);
      const float advance = (static_cast<float>(g->outlayWidth) + f->letterSpacing) * s;
      Vec3 C[4];
      C[0] = {penX + (ox + (oh - oy) * t * ay) * s, penY + oy * s, 0};
      C[1] = {C[0].x + sw * s, C[0].y, 0};
      // The bottom edge moves left by the glyph's height times the slant, which makes the letter
      // lean right. With slant 0 the corners form a plain rectangle.
      C[2] = {C[1].x - sh * t * s, C[0].y + sh * s, 0};
      C[3] = {C[0].x - sh * t * s, C[2].y, 0};
      if (f->bendRadius != 0) BendQuad(f, C, penX + advance, penY);
      ProjectQuad(f, C);
      // The cross product of two edges is negative when rotation has turned the quad to its back.
      // The corners are then sent in reverse order with the picture flipped vertically, so each
      // corner keeps its part of the image while the winding stays the same.
      const float e = (C[1].x - C[0].x) * (C[3].y - C[0].y) - (C[1].y - C[0].y) * (C[3].x - C[0].x);
      plat::QuadRecord* rec = fd->Corners();
      int o[4] = {0, 1, 2, 3};
      if (e >= 0) {
        SetQuadTexCoords(rec, sx, sy, sw, sh);
      } else {
        SetQuadTexCoords(rec, sx, sy + sh, sw, -sh);
        o[0] = 3, o[1] = 2, o[2] = 1, o[3] = 0;
      }
      SetQuadColour(rec, colour);
      // x and y are added only now, so bending and rotation work around the text's own origin and
      // not the screen's.
      plat::SetQuadCorners(quad, C[o[0]].x + x, C[o[0]].y + y, C[o[0]].z, C[o[1]].x + x,
                           C[o[1]].y + y, C[o[1]].z, C[o[2]].x + x, C[o[2]].y + y, C[o[2]].z,
                           C[o[3]].x + x, C[o[3]].y + y, C[o[3]].z);
      // One quad serves each glyph in turn, so its image area, colour and corners must be set
      // before this call.
      plat::DrawQuad(quad, 0, 0, transparency);
      penX += advance;
      // Advance and kerning must match MeasureTextLine, or aligned lines would be drawn wider or
      // narrower than they were measured.
      if (f->kerningOn) {
        const uint8_t next = static_cast<uint8_t>(text[pos + static_cast<size_t>(i) + 1]);
        penX += static_cast<float>(GetKerning(f, static_cast<int64_t>(c) * 65536 + next)) * s;
      }
    }
    // `lh` is already scaled by `size`.
    penY += lh;
    pos += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace zv
