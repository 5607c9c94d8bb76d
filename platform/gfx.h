#pragma once
// Textures and textured quads on the game screen (SDL_Renderer underneath).
// Without an open screen, textures still decode and keep their size, and
// drawing only reaches the draw hook: tests record quads that way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

using TextureId = int32_t;  // 0 = none
using QuadId = int32_t;     // 0 = none

// The order of a pixel's four bytes: R, G, B, A or B, G, R, A (the latter is
// the ARGB8888 word of SDL's textures, decoded straight into it).
enum class PixelOrder { Rgba, Bgra };
// Decoded image, 8-bit rows of four bytes a pixel, top row first.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  PixelOrder order = PixelOrder::Rgba;
};
// PNG, JPEG or BMP, told apart by their signatures.
bool DecodeImage(const void* data, size_t size, Image& out, PixelOrder order = PixelOrder::Rgba);
bool IsJpeg(const void* data, size_t size);
// Reads a JPEG through as DecodeImage would, refusing what it refuses, but
// keeps no pixels (it decodes at an eighth of the size); gives the size.
bool CheckJpeg(const void* data, size_t size, int& width, int& height);

TextureId LoadTextureFromMemory(const void* data, size_t size);
TextureId LoadTextureFile(const std::string& path);
TextureId CreateTexture(const Image& image);
void FreeTexture(TextureId tex);
// A texture decoded from a picture file's bytes keeps those bytes, not its
// pixels, once the screen has made its own texture, and a later screen
// decodes them again. SetTextureSource names the file they came from instead
// (and what a failure to read it again says): a later screen reads the file
// again, and a failure there goes to the remake-failure handler with the
// text (the texture stays undrawn when the handler returns). Textures made
// from pixels keep their pixels.
void SetTextureSource(TextureId tex, const std::string& file, const std::string& failureText);
void SetTextureRemakeFailure(std::function<void(const std::string& failureText)> handler);
// Whether the texture still holds its decoded pixels.
bool TextureKeepsPixels(TextureId tex);
// Whether the screen holds its own texture made from it. A JPEG's is made
// when it is first drawn; on the software renderer, one made from bytes the
// texture keeps goes again when it has not been drawn for some frames.
bool TextureOnScreen(TextureId tex);
int GetTextureWidth(TextureId tex);
int GetTextureHeight(TextureId tex);

// One corner of a quad. Colour is 0xAARRGGBB (the alpha byte is put in by
// DrawQuad). u, v run 0..1 across the texture.
struct QuadCorner {
  float x = 0, y = 0, rhw = 1;
  uint32_t color = 0x00FFFFFF;
  float u = 0, v = 0;
};
// Corners in the order top-left, top-right, bottom-left, bottom-right as the
// tex-coord helpers write them; SetQuadCorners maps its (TL, TR, BR, BL) order.
struct QuadRecord {
  TextureId texture = 0;
  int textureWidth = 0, textureHeight = 0;
  int displayWidth = 0, displayHeight = 0;
  QuadCorner corner[4];
};

QuadId CreateQuad(TextureId tex);
QuadRecord* FindQuad(QuadId quad);  // null for an unknown quad
void FreeQuad(QuadId quad);
// Absolute screen corners: top-left, top-right, bottom-right, bottom-left of
// the texture; each depth z becomes the reciprocal depth 1/z.
void SetQuadCorners(QuadId quad, float x1, float y1, float z1, float x2, float y2, float z2,
                    float x3, float y3, float z3, float x4, float y4, float z4);
// Draws with alpha (0..255) in the top byte of every corner colour, blended by
// source alpha over the back buffer, shifted by (dx, dy).
void DrawQuad(QuadId quad, float dx, float dy, int alpha);

// What a drawn quad looked like, for the draw hook.
struct DrawnQuad {
  TextureId texture;
  QuadCorner corner[4];  // TL, TR, BL, BR with the alpha applied, offset added
};
void SetDrawHook(std::function<void(const DrawnQuad&)> hook);

// The game screen inside window 0: a back buffer of w x h at the top-left of
// the window's inner area, never stretched.
bool OpenScreen(int windowNumber, int width, int height);
void CloseScreen();
bool ScreenOpen();
void BeginScene();  // clears to black
void EndScene();
// Presents, paced to SetFramePace (0 = no wait).
void PresentScreen();
void SetFramePace(int framesPerSecond);
int FramePace();
// Reads the back buffer (RGBA) for screenshots and tests.
bool ReadScreen(Image& out);

}  // namespace plat
