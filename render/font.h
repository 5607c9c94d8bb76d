#pragma once
// Bitmap fonts: shared glyph data, numbered font objects carrying a text
// style, the font file readers, text measuring and drawing.
//
// Handles work as for sprites (render/sprite.h): 0..0xFFFF numbered, -1 the
// default object, above 0xFFFF checked handles of unnumbered objects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/numbered_table.h"
#include "render/sprite.h"

namespace zv {

inline constexpr int kKerningBuckets = 701;
inline constexpr float kFontPerspective = 400.0f;
// Unnumbered fonts count from here, apart from the sprites' handles, so a
// sprite handle given as a font finds nothing.
inline constexpr int32_t kFirstFontHandle = 0x40000000;

struct GlyphRecord {
  int32_t code = 0;
  int32_t outlayX = 0, outlayY = 0, outlayWidth = 0, outlayHeight = 0;
  int32_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

struct KerningEntry {
  int64_t pairCode = 0;  // left * 65536 + right
  int32_t amount = 0;
  KerningEntry* next = nullptr;
};

struct FontData {
  plat::TextureId texture = 0;
  plat::QuadId quad = 0;
  // Texture and quad belong to the reading this data was copied from.
  bool borrowsImage = false;
  int32_t users = 0;  // users besides the first
  std::array<const GlyphRecord*, 256> glyphs{};
  std::array<KerningEntry*, kKerningBuckets> buckets{};
  std::deque<GlyphRecord> glyphList;     // deque: records keep their address
  std::deque<KerningEntry> kerningList;

  plat::QuadRecord* Corners() const;
};

struct FontObject {
  int32_t number = -1;
  FontData* data = nullptr;
  // Style block.
  float size = 1.0f;
  int32_t transparency = 255;
  int32_t colour = -1;  // 0xBBGGRR
  float bendRadius = 0;
  float alignX = 0, alignY = 0;
  float italic = 0;
  float letterSpacing = 0;
  float perspective = kFontPerspective;
  float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t kerningOn = 1;
};

struct FontRegistry {
  std::list<std::unique_ptr<FontData>> fontData;
  // The first reading of each font file with the folder it was read from (an
  // XML font's picture lies there), kept until the registry is reset: every
  // later font made from the same file copies its tables and shares its
  // glyph image.
  std::map<std::pair<plat::FileIdentity, std::string>, FontData*> fileReadings;
  std::list<std::unique_ptr<FontObject>> fonts;
  plat::NumberedTable<FontObject> numberTable{kFirstFontHandle};
  FontObject defaultObject;
};

// Never destroyed: objects outlive the platform at process exit.
extern FontRegistry& Fonts;

// Frees every font and gives the default object its start-up style.
void ResetFontRegistry();

// With data null the object gets new empty font data of its own.
FontObject* CreateTextObject(int32_t number, FontData* data);
FontObject* CloneFont(int32_t source, int32_t number);
// The reading kept for a font file read with that folder, or null.
FontData* FindFontReading(const plat::FileIdentity& file, const std::string& folder);
// Keeps the font data as that file's reading until the registry is reset.
void KeepFontReading(const plat::FileIdentity& file, const std::string& folder, FontData* data);
// A font object with font data of its own, a copy of the reading's glyphs and
// kerning pairs, drawing from the reading's glyph image.
FontObject* CreateFontFromReading(int32_t number, const FontData& reading);
void FreeFont(int32_t font);
FontObject* GetTextObject(int32_t font);
KerningEntry* AddKerningPair(int32_t font, int32_t left, int32_t right, int32_t amount);
int32_t GetKerning(int32_t font, int64_t pairCode);
int32_t GetKerning(const FontObject* font, int64_t pairCode);

int32_t SetFontAlign(int32_t font, float x, float y);
int32_t SetFontBendRadius(int32_t font, float radius);
int32_t SetFontColour(int32_t font, int32_t colour);
int32_t SetFontTransparency(int32_t font, int32_t transparency);
int32_t SetFontItalic(int32_t font, float degrees);
int32_t SetFontRotation(int32_t font, float a, float b, float c);
int32_t SetFontSize(int32_t font, float size, int32_t mode);
int32_t SetFontSpacing(int32_t font, float letterSpacing, float lineSpacing);

// File readers. `folder` ends in a separator; only XML fonts use it.
FontObject* LoadFontFromMemory(int32_t number, const void* data, size_t size,
                               const std::string& folder);
// The chunks after the signature. Of several glyph image chunks only the
// last is decoded.
FontObject* ReadBinaryFont(FontObject* font, const uint8_t* data, size_t size);
FontObject* ReadXmlFont(FontObject* font, const uint8_t* data, size_t size,
                        const std::string& folder);

// Measuring. Texts are zero-terminated 8-bit runs; null is the absent text.
int32_t MeasureTextLine(const FontObject* font, const char* text, float scale, float* width,
                        float* height);
void LayoutText(int32_t font, const char* text, float* widest, float* totalHeight, float scale);
float GetTextWidth(int32_t font, const char* text, float scale);
float GetTextHeight(int32_t font, const char* text, float scale);
inline float GetTextWidth(int32_t font, const std::string& text, float scale) {
  return GetTextWidth(font, text.c_str(), scale);
}
inline float GetTextHeight(int32_t font, const std::string& text, float scale) {
  return GetTextHeight(font, text.c_str(), scale);
}

// Drawing. -65535 (or -65535.0) takes the font's own value.
int32_t DrawText(int32_t font, float x, float y, const char* text, int32_t transparency,
                 int32_t colour, float size, float italic);
inline int32_t DrawText(int32_t font, float x, float y, const std::string& text,
                        int32_t transparency, int32_t colour, float size, float italic) {
  return DrawText(font, x, y, text.c_str(), transparency, colour, size, italic);
}
// Corners top-left, top-right, bottom-right, bottom-left relative to the
// drawing point.
void BendQuad(const FontObject* font, Vec3 corners[4], float anchorX, float anchorY);
void ProjectQuad(const FontObject* font, Vec3 corners[4]);

}  // namespace zv
