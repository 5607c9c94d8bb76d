#include "platform/gfx.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/window.h"

namespace plat {
namespace {

// The textures with alpha: the format SDL's per-pixel blending has SIMD
// blitters for, onto a back buffer of the same colour masks.
constexpr Uint32 kBlendFormat = SDL_PIXELFORMAT_ARGB8888;

struct Texture {
  int width = 0, height = 0;
  // Decoded, in the ARGB8888 words SDL's textures take, until the SDL texture
  // is made from them; then only kept when there is no file to read again.
  // A JPEG is only checked when it loads and decoded when first drawn: many
  // are large pictures of screens seldom or never opened.
  std::vector<uint8_t> argb;
  SDL_Texture* sdl = nullptr;
  uint64_t lastDrawn = 0;  // the frame
  // The part of the picture `sdl` holds: on the software renderer a picture
  // with wholly transparent margins keeps only what lies inside them (the
  // ladder's steps are a small lit strip on a picture of the whole ladder).
  SDL_Rect kept{0, 0, 0, 0};
  bool opaque = false;  // every pixel's alpha is 255, known once decoded
  // Where the picture is read again when a later screen must make it anew,
  // and what a failure there says; the encoded picture it was decoded from
  // (a tenth of the pixels' size or less) when there is no file, or when it
  // has not been drawn yet: then its first drawing needs no file.
  std::string file, failureText;
  std::vector<uint8_t> encoded;
};

// On the software renderer SDL's texture is the picture's pixels in this
// process's memory. One made from encoded bytes kept here and not drawn for
// this many frames (some five seconds) is given back, and made again when
// next drawn.
constexpr uint64_t kGiveBackFrames = 300;

bool AllOpaque(const std::vector<uint8_t>& argb) {
  for (size_t i = 3; i < argb.size(); i += 4)
    if (argb[i] != 255) return false;
  return true;
}

std::map<TextureId, Texture> g_textures;
std::map<QuadId, QuadRecord> g_quads;
TextureId g_nextTexture = 1;
QuadId g_nextQuad = 1;
uint64_t g_frame = 0;  // scenes begun
std::function<void(const DrawnQuad&)> g_drawHook;

struct Screen {
  int window = -1;
  int width = 0, height = 0;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  SDL_Texture* white = nullptr;  // for quads without a texture
  // The back buffer's format: the window's own where the renderer has it, so
  // presenting is a plain copy and not a conversion of every pixel.
  Uint32 format = kBlendFormat;
  bool software = false;  // SDL's own software renderer
};
Screen g_screen;
int g_pace = 0;
bool g_paceStarted = false;
uint32_t g_lastPresent = 0;

std::function<void(const std::string&)> g_remakeFailure;

// The decoded pixels again, from the texture's file; a failure there goes to
// the remake-failure handler.
bool Reload(Texture& t) {
  Image img;
  std::vector<uint8_t> bytes;
  const bool kept = !t.encoded.empty() || t.file.empty();
  const std::vector<uint8_t>& from = kept ? t.encoded : bytes;
  if ((kept || ReadFile(t.file, bytes)) &&
      DecodeImage(from.data(), from.size(), img, PixelOrder::Bgra) && img.width == t.width &&
      img.height == t.height) {
    t.argb = std::move(img.rgba);
    return true;
  }
  if (g_remakeFailure) g_remakeFailure(t.failureText);
  return false;
}

// The smallest box around the pixels that are not wholly transparent (one
// pixel where there are none); the picture's own size when that saves little.
SDL_Rect VisibleBox(const Texture& t) {
  auto alpha = [&](int x, int y) { return t.argb[(static_cast<size_t>(y) * t.width + x) * 4 + 3]; };
  auto rowSeen = [&](int y) {
    for (int x = 0; x < t.width; ++x)
      if (alpha(x, y)) return true;
    return false;
  };
  // From each edge inwards only as far as the first visible pixel: most
  // pictures show one near every edge, and are not read through.
  int y0 = 0, y1 = t.height - 1;
  while (y0 < t.height && !rowSeen(y0)) ++y0;
  if (y0 == t.height) return SDL_Rect{0, 0, 1, 1};
  while (!rowSeen(y1)) --y1;
  int x0 = t.width, x1 = -1;
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < x0; ++x)
      if (alpha(x, y)) {
        x0 = x;
        break;
      }
    for (int x = t.width - 1; x > x1; --x)
      if (alpha(x, y)) {
        x1 = x;
        break;
      }
  }
  const SDL_Rect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  if (static_cast<int64_t>(box.w) * box.h * 4 > static_cast<int64_t>(t.width) * t.height * 3)
    return SDL_Rect{0, 0, t.width, t.height};
  return box;
}

bool IsTrimmed(const Texture& t) { return t.kept.w != t.width || t.kept.h != t.height; }

// A frame mostly starts as the one before it did: the background and the
// reels at rest, the same pictures at the same places. On the software
// renderer those leading plain copies are held back while they match the
// last frame's, and where the run ends the back buffer as it stood after the
// same copies in an earlier frame is copied back instead of drawing them
// again (one copy of the whole screen for the background, the reels' fifteen
// blended symbols and what else stays put).
// The copies are exact, so the frame is the same pixel for pixel. Anything
// but a plain copy ends the run first.
struct PlainDraw {
  TextureId id;  // 0: the white texture; a picture's pixels never change under one id
  SDL_Texture* sdl;
  SDL_Rect src;
  SDL_FRect dst;
  uint32_t colour;
  bool cover;
  bool operator==(const PlainDraw& o) const {
    return id == o.id && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
           src.h == o.src.h && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
           dst.h == o.dst.h && colour == o.colour && cover == o.cover;
  }
};
struct LeadingRun {
  std::vector<PlainDraw> last, now;  // the leading plain copies of the last frame and this one
  bool open = true;                  // no other drawing yet this frame
  bool held = false;                 // the copies in `now` are not drawn yet
  SDL_Texture* shot = nullptr;       // the back buffer after the copies `shotDraws`
  std::vector<PlainDraw> shotDraws;  // (of some earlier frame)
  size_t heldLast = 0, heldNow = 0;  // how many were held back, the last frame and this one
};
LeadingRun g_run;

void IssuePlain(const PlainDraw& d) {
  SDL_SetTextureColorMod(d.sdl, static_cast<Uint8>(d.colour >> 16), static_cast<Uint8>(d.colour >> 8),
                         static_cast<Uint8>(d.colour));
  SDL_SetTextureAlphaMod(d.sdl, static_cast<Uint8>(d.colour >> 24));
  SDL_SetTextureBlendMode(d.sdl, d.cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(g_screen.renderer, d.sdl, &d.src, &d.dst);
}

void CopyWholeScreen(SDL_Texture* from, SDL_Texture* to) {
  SDL_Renderer* r = g_screen.renderer;
  SDL_SetRenderTarget(r, to);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, from, nullptr, nullptr);
  SDL_SetRenderTarget(r, g_screen.target);
}

// Draws the first `held` copies of the run, from the kept picture where that
// was taken after the same copies, and keeps the back buffer at this point
// for the next frames.
void DrawHeld(size_t held) {
  g_run.held = false;
  size_t from = 0;
  const std::vector<PlainDraw>& shotDraws = g_run.shotDraws;
  if (g_run.shot && !shotDraws.empty() && shotDraws.size() <= held &&
      std::equal(shotDraws.begin(), shotDraws.end(), g_run.now.begin())) {
    CopyWholeScreen(g_run.shot, g_screen.target);
    from = shotDraws.size();
  }
  for (size_t i = from; i < held; ++i) IssuePlain(g_run.now[i]);
  g_run.heldNow = held;
  // A new picture is kept once the run has the same length two frames in a
  // row (while the reels spin it changes every frame), and only where it
  // saves more than the opaque background.
  if (from == held || held < 2 || held != g_run.heldLast) return;
  if (!g_run.shot)
    g_run.shot = SDL_CreateTexture(g_screen.renderer, g_screen.format, SDL_TEXTUREACCESS_TARGET,
                                   g_screen.width, g_screen.height);
  if (!g_run.shot) return;
  CopyWholeScreen(g_screen.target, g_run.shot);
  g_run.shotDraws.assign(g_run.now.begin(), g_run.now.begin() + static_cast<std::ptrdiff_t>(held));
}

// Any drawing but a plain copy, and anything that reads the back buffer.
void EndLeadingRun() {
  if (!g_run.open) return;
  g_run.open = false;
  if (g_run.held) DrawHeld(g_run.now.size());
}

// A plain copy onto the back buffer: held back while the frame so far
// matches the last one.
void DrawPlain(const PlainDraw& d) {
  if (g_run.open && g_screen.software) {
    const size_t i = g_run.now.size();
    g_run.now.push_back(d);
    // The run starts with a copy over the whole screen (else the clear
    // before it has ended the run already).
    if ((i == 0 ? d.cover : g_run.held) && i < g_run.last.size() && g_run.last[i] == d) {
      g_run.held = true;
      return;
    }
    if (g_run.held) DrawHeld(i);
  }
  IssuePlain(d);
}

// Forgets the last frame's picture: textures or the screen are going.
void ForgetLeadingRun() {
  EndLeadingRun();
  if (g_run.shot) SDL_DestroyTexture(g_run.shot);
  g_run = LeadingRun{};
}

void NextLeadingRun() {
  EndLeadingRun();
  g_run.last.swap(g_run.now);
  g_run.now.clear();
  g_run.open = true;
  g_run.heldLast = g_run.heldNow;
  g_run.heldNow = 0;
}

// A trimmed picture drawn scaled, flipped or bent is drawn from a copy with
// its margins back, made for that drawing: the kept part copied into a
// transparent texture of the whole picture's size.
SDL_Texture* WholeCopy(const Texture& t) {
  EndLeadingRun();
  SDL_Renderer* r = g_screen.renderer;
  SDL_Texture* whole = SDL_CreateTexture(r, kBlendFormat, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
  if (!whole) return nullptr;
  SDL_SetRenderTarget(r, whole);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  SDL_SetTextureColorMod(t.sdl, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.sdl, 255);
  SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r, t.sdl, nullptr, &t.kept);
  SDL_SetRenderTarget(r, g_screen.target);
  return whole;
}

// Destroyed once its drawing is queued: SDL runs what is queued first.
struct TransientTexture {
  SDL_Texture* sdl = nullptr;
  ~TransientTexture() {
    if (sdl) SDL_DestroyTexture(sdl);
  }
};

// Pixels that can be decoded again are not kept beside SDL's.
void DropPixelsIfRemakeable(Texture& t) {
  if (t.sdl && (!t.file.empty() || !t.encoded.empty())) std::vector<uint8_t>().swap(t.argb);
}

// The texture's record with its SDL texture made, or null.
Texture* OnScreen(TextureId id) {
  auto it = g_textures.find(id);
  if (it == g_textures.end() || !g_screen.renderer) return nullptr;
  Texture& t = it->second;
  t.lastDrawn = g_frame;
  if (!t.sdl) {
    if (t.argb.empty()) {
      if (!Reload(t)) return nullptr;
      t.opaque = AllOpaque(t.argb);
    }
    // Opaque pictures in the back buffer's own format are copied and faded by
    // SDL's plain and SIMD blitters; the others in the format of its fast
    // per-pixel blending.
    const Uint32 format = t.opaque ? g_screen.format : kBlendFormat;
    t.kept = t.opaque || !g_screen.software ? SDL_Rect{0, 0, t.width, t.height} : VisibleBox(t);
    // On the software renderer the ones with alpha can be locked, so that a
    // fade reads their pixels (see DrawFaded); that costs no copy there.
    const int access = !t.opaque && g_screen.software ? SDL_TEXTUREACCESS_STREAMING
                                                      : SDL_TEXTUREACCESS_STATIC;
    t.sdl = SDL_CreateTexture(g_screen.renderer, format, access, t.kept.w, t.kept.h);
    if (!t.sdl) return nullptr;
    const size_t first = (static_cast<size_t>(t.kept.y) * t.width + t.kept.x) * 4;
    SDL_UpdateTexture(t.sdl, nullptr, t.argb.data() + first, t.width * 4);
    SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
    DropPixelsIfRemakeable(t);
  }
  return &t;
}

TextureId AddTexture(Image&& image) {
  const TextureId id = g_nextTexture++;
  Texture& t = g_textures[id];
  t.width = image.width;
  t.height = image.height;
  t.argb = std::move(image.rgba);
  t.opaque = AllOpaque(t.argb);
  return id;
}

// llvmpipe and its kin rasterise OpenGL on the processor, in many threads:
// the idle game cost some two cores that way, where SDL's own software
// renderer draws the same picture for a tenth of that.
bool IsProcessorOpenGl(const char* glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(glRenderer, soft)) return true;
  return false;
}

// The OpenGL renderer's name of a renderer SDL made ("" when it is no OpenGL
// one or does not say).
std::string OpenGlRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  const unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  return name ? name : "";
}

// Asking OpenGL its renderer's name loads the driver (libLLVM for llvmpipe,
// some 50 MiB, and its threads) for the life of the process. A child asks
// instead, started before SDL in the parent so that it shares nothing with
// it, and reports the name through a pipe.
struct RendererProbe {
  pid_t child = -1;
  int pipe = -1;
  bool answered = false;
  bool processorOpenGl = false;
  int screensAsked = 0;
};
RendererProbe g_probe;
constexpr uint32_t kProbeWaitMs = 5000;

[[noreturn]] void RunProbeChild(int out) {
  std::string answer = "?";
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
      if (SDL_Renderer* r =
              SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE))
        answer = OpenGlRendererName(r);
    }
  }
  answer += '\n';
  ssize_t ignored = ::write(out, answer.data(), answer.size());
  (void)ignored;
  ::_exit(0);  // nothing of the parent's to flush or free
}

enum class ProbeAnswer { ProcessorOpenGl, Other, NotYet };

// Whether the accelerated renderer would draw OpenGL on the processor, from
// the child's answer (Other without one). Without `wait`, NotYet while the
// child is still asking. The answer is read up to its line's end: the child
// is left to end in its own time and reaped later.
ProbeAnswer AskProbe(bool wait) {
  if (g_probe.answered)
    return g_probe.processorOpenGl ? ProbeAnswer::ProcessorOpenGl : ProbeAnswer::Other;
  if (g_probe.child < 0) {
    g_probe.answered = true;
    return ProbeAnswer::Other;
  }
  // A child that hangs (a driver stuck on its display) is given up on; the
  // renderer is then asked in this process, as without the child.
  const uint32_t deadline = SDL_GetTicks() + kProbeWaitMs;
  std::string answer;
  char buf[256];
  for (;;) {
    const int left = wait ? static_cast<int>(deadline - SDL_GetTicks()) : 0;
    pollfd p{g_probe.pipe, POLLIN, 0};
    const int ready = ::poll(&p, 1, std::max(left, 0));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && !wait && answer.empty()) return ProbeAnswer::NotYet;
    if (ready == 0) {
      ::kill(g_probe.child, SIGKILL);
      answer.clear();
      break;
    }
    const ssize_t n = ::read(g_probe.pipe, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
    if (answer.back() == '\n') break;
  }
  ::close(g_probe.pipe);
  g_probe.pipe = -1;
  g_probe.answered = true;
  g_probe.processorOpenGl = IsProcessorOpenGl(answer.c_str());
  return g_probe.processorOpenGl ? ProbeAnswer::ProcessorOpenGl : ProbeAnswer::Other;
}

void ReapProbe(bool wait) {
  if (g_probe.child < 0 || !g_probe.answered) return;
  pid_t done;
  while ((done = ::waitpid(g_probe.child, nullptr, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (done != 0) g_probe.child = -1;
}

// The window's own format when it is one of the 32-bit ones with the blend
// format's colour masks (so blending stays on the fast blitters) and the
// renderer takes it; else the blend format.
Uint32 BackBufferFormat(SDL_Renderer* r, SDL_Window* w) {
  const Uint32 own = SDL_GetWindowPixelFormat(w);
  if (own != SDL_PIXELFORMAT_RGB888 && own != SDL_PIXELFORMAT_ARGB8888) return kBlendFormat;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0) return kBlendFormat;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == own) return own;
  return kBlendFormat;
}

// The software renderer scales, tints and fades a picture in one generic
// loop per pixel each time it draws it; a picture drawn again and again at
// one size, tint and alpha (the controls' panels, text) is made once so and
// then blended unscaled, on SDL's fast per-pixel blitter. The rounding of
// the blend differs from the one-step loop by a level or two. Entries are
// made on a picture's second frame in a row and go when a frame passes
// without it.
struct CacheKey {
  TextureId texture;
  int sx, sy, sw, sh, w, h;
  uint32_t colour;  // tint and alpha
  auto operator<=>(const CacheKey&) const = default;
};
struct CacheEntry {
  SDL_Texture* sdl = nullptr;
  uint64_t lastFrame = 0;
};
std::map<CacheKey, CacheEntry> g_cache;
std::map<CacheKey, uint64_t> g_seen;  // drawn, not cached yet: the last frame
constexpr size_t kMaxCacheEntries = 4096;
constexpr int kMaxCachedSide = 1024;

void DropCache() {
  for (auto& [k, e] : g_cache)
    if (e.sdl) SDL_DestroyTexture(e.sdl);
  g_cache.clear();
  g_seen.clear();
}

// Entries and sightings not drawn in the frame just ended go.
void AgeCache() {
  for (auto it = g_cache.begin(); it != g_cache.end();) {
    if (it->second.lastFrame + 1 < g_frame) {
      if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
      it = g_cache.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(g_seen, [](const auto& kv) { return kv.second + 1 < g_frame; });
}

bool DrawFromCache(TextureId id, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                   uint32_t col) {
  if (!g_screen.software) return false;
  // The software renderer draws at whole pixels, cutting the fractions off.
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if ((w == src.w && h == src.h && (col & 0x00FFFFFF) == 0x00FFFFFF) || w <= 0 || h <= 0 ||
      w > kMaxCachedSide || h > kMaxCachedSide)
    return false;
  const CacheKey key{id, src.x, src.y, src.w, src.h, w, h, col};
  auto it = g_cache.find(key);
  if (it == g_cache.end()) {
    auto seen = g_seen.find(key);
    if (seen == g_seen.end() || seen->second + 1 < g_frame || g_cache.size() >= kMaxCacheEntries) {
      g_seen[key] = g_frame;
      return false;
    }
    EndLeadingRun();
    g_seen.erase(seen);
    SDL_Renderer* r = g_screen.renderer;
    SDL_Texture* made = SDL_CreateTexture(r, kBlendFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return false;
    SDL_SetTextureColorMod(tex, static_cast<Uint8>(col >> 16), static_cast<Uint8>(col >> 8),
                           static_cast<Uint8>(col));
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(col >> 24));
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, made);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(r, tex, &src, &all);
    SDL_SetRenderTarget(r, g_screen.target);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    it = g_cache.emplace(key, CacheEntry{made, g_frame}).first;
  }
  EndLeadingRun();
  it->second.lastFrame = g_frame;
  SDL_Texture* made = it->second.sdl;
  SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyF(g_screen.renderer, made, nullptr, &at);
  return true;
}

// A picture with alpha of its own, faded as a whole (the reels while they
// spin), also goes through that generic loop, and with another alpha every
// frame there is nothing to keep. The faded pixels are written into a
// scratch texture here instead, and blended on the fast blitter; the same
// rounding as above.
SDL_Texture* g_scratch = nullptr;
int g_scratchW = 0, g_scratchH = 0;

void DropScratch() {
  if (g_scratch) SDL_DestroyTexture(g_scratch);
  g_scratch = nullptr;
  g_scratchW = g_scratchH = 0;
}

// One row of ARGB words with each alpha times `fade` / 255, cut down to a
// whole level: what SDL's copy with an alpha modulation writes into `onto`.
// With `blend` it is blended onto the pixels there instead, the way SDL's
// per-pixel blitter for these colour masks does: each channel
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha's with 255 for s, and a
// pixel of alpha 0 left as it was (255 does not occur: the fade is below it).
void FadeRow(const uint32_t* from, uint32_t* onto, int n, uint32_t fade, bool blend) {
  int i = 0;
#ifdef __SSE2__
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), by = _mm_set1_epi32(static_cast<int>(fade));
  // x / 255 for x up to 255 * 255 is (x * 0x8081) >> 23.
  const __m128i m = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(0xFF);
  const __m128i alphaWord = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i a = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(_mm_srli_epi32(p, 24), by), m), 7);
    const __m128i faded = _mm_or_si128(_mm_and_si128(p, rgb), _mm_slli_epi32(a, 24));
    if (!blend) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + i), faded);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(onto + i));
    auto half = [&](__m128i s16, __m128i d16) {
      const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      const __m128i fromS = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(sa, alphaWord)), 8);
      const __m128i fromD = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(sa, ff)), 8);
      return _mm_add_epi16(fromS, fromD);
    };
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(faded, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(faded, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + i),
                     _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t a = (from[i] >> 24) * fade / 255;
    if (!blend) {
      onto[i] = (from[i] & 0x00FFFFFF) | a << 24;
      continue;
    }
    if (a == 0) continue;
    const uint32_t faded = (from[i] & 0x00FFFFFF) | a << 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t by = shift == 24 ? 255 : a;
      out |= ((((faded >> shift) & 0xFF) * by >> 8) + (((onto[i] >> shift) & 0xFF) * (255 - a) >> 8))
             << shift;
    }
    onto[i] = out;
  }
}

// The screen's pixels under a fade, read, blended onto and written back here.
std::vector<uint32_t> g_under;

// Blends the faded picture straight onto the back buffer, at the whole pixels
// the software renderer would place it; false where it does not lie wholly on
// the screen or the renderer clips.
bool BlendFadedOntoScreen(const void* from, int fromPitch, const SDL_FRect& dst, int w, int h,
                          uint32_t fade) {
  SDL_Renderer* r = g_screen.renderer;
  const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
  if (at.x < 0 || at.y < 0 || at.x + w > g_screen.width || at.y + h > g_screen.height ||
      SDL_RenderIsClipEnabled(r))
    return false;
  g_under.resize(static_cast<size_t>(w) * h);
  // Reading runs what is queued first, and nothing is queued before the write.
  if (SDL_RenderReadPixels(r, &at, g_screen.format, g_under.data(), w * 4) != 0) return false;
  for (int y = 0; y < h; ++y)
    FadeRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) + y * fromPitch),
            g_under.data() + static_cast<size_t>(y) * w, w, fade, true);
  return SDL_UpdateTexture(g_screen.target, &at, g_under.data(), w * 4) == 0;
}

bool DrawFaded(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, uint32_t col) {
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (!g_screen.software || (col >> 24) == 255 || (col & 0x00FFFFFF) != 0x00FFFFFF ||
      w != src.w || h != src.h)
    return false;
  EndLeadingRun();
  SDL_Renderer* r = g_screen.renderer;
  // The software renderer's textures are its surfaces: locking one hands
  // out its pixels as they are, and first runs what is queued that uses it.
  void* from;
  int fromPitch;
  if (SDL_LockTexture(tex, &src, &from, &fromPitch) != 0) return false;
  if (BlendFadedOntoScreen(from, fromPitch, dst, w, h, col >> 24)) {
    SDL_UnlockTexture(tex);
    return true;
  }
  // Elsewhere the faded copy goes into a scratch texture, blended by SDL.
  if (w > g_scratchW || h > g_scratchH) {
    const int sw = std::max(w, g_scratchW), sh = std::max(h, g_scratchH);
    DropScratch();
    g_scratch = SDL_CreateTexture(r, kBlendFormat, SDL_TEXTUREACCESS_STREAMING, sw, sh);
    if (g_scratch) SDL_SetTextureBlendMode(g_scratch, SDL_BLENDMODE_BLEND);
    g_scratchW = g_scratch ? sw : 0;
    g_scratchH = g_scratch ? sh : 0;
  }
  const SDL_Rect part{0, 0, w, h};
  void* to;
  int toPitch;
  // (Locking the scratch draws its last use before it is written again.)
  const bool locked = g_scratch && SDL_LockTexture(g_scratch, &part, &to, &toPitch) == 0;
  if (locked) {
    for (int y = 0; y < h; ++y)
      FadeRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) + y * fromPitch),
              reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) + y * toPitch), w, col >> 24,
              false);
    SDL_UnlockTexture(g_scratch);
  }
  SDL_UnlockTexture(tex);
  if (locked) SDL_RenderCopyF(r, g_scratch, &part, &dst);
  return locked;
}

// Whether a scaled copy of this drawing is cached already (see above).
bool IsCached(TextureId id, const SDL_Rect& src, const SDL_FRect& dst, uint32_t col) {
  return g_cache.count(CacheKey{id, src.x, src.y, src.w, src.h, static_cast<int>(dst.w),
                                static_cast<int>(dst.h), col}) != 0;
}

// The scene's clear to black waits for the first drawing: an opaque
// picture over the whole screen (the background) leaves nothing of it.
bool g_clearPending = false;

void ClearIfPending() {
  if (!g_clearPending || !g_screen.renderer) return;
  g_clearPending = false;
  EndLeadingRun();
  SDL_SetRenderDrawBlendMode(g_screen.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(g_screen.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_screen.renderer);
}

// Gives back the software renderer's copies of the pictures not drawn
// lately that can be made again without reading their file.
void GiveBackUndrawn() {
  if (!g_screen.software || g_frame % 60 != 0) return;
  for (auto& [id, t] : g_textures) {
    if (t.sdl && !t.encoded.empty() && t.lastDrawn + kGiveBackFrames < g_frame) {
      SDL_DestroyTexture(t.sdl);
      t.sdl = nullptr;
    }
  }
}

void DropSdlTextures() {
  DropCache();
  DropScratch();
  for (auto& [id, t] : g_textures) {
    if (t.sdl) SDL_DestroyTexture(t.sdl);
    t.sdl = nullptr;
  }
}

}  // namespace

namespace internal {

void StartRendererProbe() {
  if (g_probe.child >= 0 || g_probe.answered) return;
  if (std::getenv("SDL_RENDER_DRIVER")) return;
  // The dummy driver has no OpenGL to ask about.
  if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && ::strcasecmp(v, "dummy") == 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunProbeChild(fds[1]);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return;
  }
  g_probe.child = pid;
  g_probe.pipe = fds[0];
}

}  // namespace internal

TextureId CreateTexture(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return 0;
  Image argb;
  argb.width = image.width;
  argb.height = image.height;
  argb.order = PixelOrder::Bgra;
  argb.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const bool swap = image.order == PixelOrder::Rgba;
  for (size_t i = 0; i < argb.rgba.size(); i += 4) {
    argb.rgba[i] = image.rgba[i + (swap ? 2 : 0)];
    argb.rgba[i + 1] = image.rgba[i + 1];
    argb.rgba[i + 2] = image.rgba[i + (swap ? 0 : 2)];
    argb.rgba[i + 3] = image.rgba[i + 3];
  }
  return AddTexture(std::move(argb));
}

TextureId LoadTextureFromMemory(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (IsJpeg(data, size)) {
    Image checked;
    if (!CheckJpeg(data, size, checked.width, checked.height)) return 0;
    const TextureId id = AddTexture(std::move(checked));
    g_textures[id].encoded.assign(bytes, bytes + size);
    return id;
  }
  Image img;
  if (!DecodeImage(data, size, img, PixelOrder::Bgra)) return 0;
  const TextureId id = AddTexture(std::move(img));
  g_textures[id].encoded.assign(bytes, bytes + size);
  OnScreen(id);  // made now while a screen is open, so the pixels go at once
  return id;
}

TextureId LoadTextureFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) return 0;
  return LoadTextureFromMemory(bytes.data(), bytes.size());
}

void SetTextureSource(TextureId tex, const std::string& file, const std::string& failureText) {
  auto it = g_textures.find(tex);
  if (it == g_textures.end()) return;
  Texture& t = it->second;
  t.file = file;
  t.failureText = failureText;
  // A picture not decoded yet keeps its bytes for its first drawing.
  if (t.argb.empty() && !t.sdl) return;
  std::vector<uint8_t>().swap(t.encoded);  // the file holds them
  // Made now while a screen is open, so the decoded pixels go at once.
  if (OnScreen(tex)) DropPixelsIfRemakeable(t);
}

void SetTextureRemakeFailure(std::function<void(const std::string& failureText)> handler) {
  g_remakeFailure = std::move(handler);
}

bool TextureKeepsPixels(TextureId tex) {
  auto it = g_textures.find(tex);
  return it != g_textures.end() && !it->second.argb.empty();
}

bool TextureOnScreen(TextureId tex) {
  auto it = g_textures.find(tex);
  return it != g_textures.end() && it->second.sdl != nullptr;
}

void FreeTexture(TextureId tex) {
  auto it = g_textures.find(tex);
  if (it == g_textures.end()) return;
  EndLeadingRun();  // what is held back may use it
  if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
  g_textures.erase(it);
}

int GetTextureWidth(TextureId tex) {
  auto it = g_textures.find(tex);
  return it == g_textures.end() ? 0 : it->second.width;
}

int GetTextureHeight(TextureId tex) {
  auto it = g_textures.find(tex);
  return it == g_textures.end() ? 0 : it->second.height;
}

QuadId CreateQuad(TextureId tex) {
  QuadRecord q;
  q.texture = tex;
  q.textureWidth = q.displayWidth = GetTextureWidth(tex);
  q.textureHeight = q.displayHeight = GetTextureHeight(tex);
  float w = static_cast<float>(q.textureWidth), h = static_cast<float>(q.textureHeight);
  q.corner[0] = {0, 0, 1, 0x00FFFFFF, 0, 0};
  q.corner[1] = {w, 0, 1, 0x00FFFFFF, 1, 0};
  q.corner[2] = {0, h, 1, 0x00FFFFFF, 0, 1};
  q.corner[3] = {w, h, 1, 0x00FFFFFF, 1, 1};
  QuadId id = g_nextQuad++;
  g_quads[id] = q;
  return id;
}

QuadRecord* FindQuad(QuadId quad) {
  auto it = g_quads.find(quad);
  return it == g_quads.end() ? nullptr : &it->second;
}

void FreeQuad(QuadId quad) { g_quads.erase(quad); }

void SetQuadCorners(QuadId quad, float x1, float y1, float z1, float x2, float y2, float z2,
                    float x3, float y3, float z3, float x4, float y4, float z4) {
  QuadRecord* q = FindQuad(quad);
  if (!q) return;
  auto rhw = [](float z) { return z == 0.0f ? 1.0f : 1.0f / z; };
  q->corner[0].x = x1, q->corner[0].y = y1, q->corner[0].rhw = rhw(z1);
  q->corner[1].x = x2, q->corner[1].y = y2, q->corner[1].rhw = rhw(z2);
  q->corner[3].x = x3, q->corner[3].y = y3, q->corner[3].rhw = rhw(z3);
  q->corner[2].x = x4, q->corner[2].y = y4, q->corner[2].rhw = rhw(z4);
}

void DrawQuad(QuadId quad, float dx, float dy, int alpha) {
  QuadRecord* q = FindQuad(quad);
  if (!q) return;
  DrawnQuad d;
  d.texture = q->texture;
  uint32_t a = static_cast<uint32_t>(alpha & 0xFF) << 24;
  for (int i = 0; i < 4; ++i) {
    d.corner[i] = q->corner[i];
    d.corner[i].x += dx;
    d.corner[i].y += dy;
    d.corner[i].color = (q->corner[i].color & 0x00FFFFFF) | a;
  }
  if (g_drawHook) g_drawHook(d);
  if (!g_screen.renderer || (alpha & 0xFF) == 0) return;
  Texture* t = q->texture ? OnScreen(q->texture) : nullptr;
  SDL_Texture* tex = q->texture ? (t ? t->sdl : nullptr) : g_screen.white;
  if (!tex) return;
  const QuadCorner* c = d.corner;
  int tw = t ? t->width : 1;
  int th = t ? t->height : 1;
  TransientTexture whole;
  bool oneColour = c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color;
  bool upright = c[0].rhw == c[1].rhw && c[0].rhw == c[2].rhw && c[0].rhw == c[3].rhw &&
                 c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x &&
                 c[0].v == c[1].v && c[2].v == c[3].v && c[0].u == c[2].u && c[1].u == c[3].u;
  if (oneColour && upright) {
    // The common upright rectangle goes through the plain copy: quicker, and
    // the software renderer's triangle path reads past a texture's last row.
    SDL_FRect dst{std::min(c[0].x, c[1].x), std::min(c[0].y, c[2].y), std::fabs(c[1].x - c[0].x),
                  std::fabs(c[2].y - c[0].y)};
    float u0 = std::min(c[0].u, c[1].u), u1 = std::max(c[0].u, c[1].u);
    float v0 = std::min(c[0].v, c[2].v), v1 = std::max(c[0].v, c[2].v);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
    src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
    src.x = std::clamp(src.x, 0, tw);
    src.y = std::clamp(src.y, 0, th);
    src.w = std::clamp(src.w, 0, tw - src.x);
    src.h = std::clamp(src.h, 0, th - src.y);
    if (src.w == 0 || src.h == 0 || dst.w == 0 || dst.h == 0) return;
    int flip = SDL_FLIP_NONE;
    if ((c[1].x < c[0].x) != (c[1].u < c[0].u)) flip |= SDL_FLIP_HORIZONTAL;
    if ((c[2].y < c[0].y) != (c[2].v < c[0].v)) flip |= SDL_FLIP_VERTICAL;
    if (t && IsTrimmed(*t)) {
      if (flip == SDL_FLIP_NONE && static_cast<int>(dst.w) == src.w &&
          static_cast<int>(dst.h) == src.h) {
        // Only the kept part, at the whole pixels the full picture's would
        // have had: what lies outside it is transparent and changes nothing.
        SDL_Rect in;
        if (!SDL_IntersectRect(&src, &t->kept, &in)) return;
        dst = SDL_FRect{static_cast<float>(static_cast<int>(dst.x) + in.x - src.x),
                        static_cast<float>(static_cast<int>(dst.y) + in.y - src.y),
                        static_cast<float>(in.w), static_cast<float>(in.h)};
        src = SDL_Rect{in.x - t->kept.x, in.y - t->kept.y, in.w, in.h};
        tex = t->sdl;
      } else if (flip != SDL_FLIP_NONE || !IsCached(q->texture, src, dst, c[0].color)) {
        whole.sdl = WholeCopy(*t);
        if (!whole.sdl) return;
        tex = whole.sdl;
      }
    }
    uint32_t col = c[0].color;
    SDL_SetTextureColorMod(tex, static_cast<Uint8>(col >> 16), static_cast<Uint8>(col >> 8),
                           static_cast<Uint8>(col));
    SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(col >> 24));
    // An opaque picture drawn in full covers what is below exactly as a blend
    // would, and the software renderer copies it without blending each pixel.
    const bool cover = (col >> 24) == 255 && t && t->opaque;
    // Whole pixels, as the software renderer places them.
    if (cover && flip == SDL_FLIP_NONE && dst.x <= 0 && dst.y <= 0 &&
        static_cast<int>(dst.x) + static_cast<int>(dst.w) >= g_screen.width &&
        static_cast<int>(dst.y) + static_cast<int>(dst.h) >= g_screen.height &&
        dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y))
      g_clearPending = false;
    ClearIfPending();
    SDL_SetTextureBlendMode(tex, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE && !cover && t && !t->opaque &&
        (DrawFromCache(q->texture, tex, src, dst, col) || DrawFaded(tex, src, dst, col)))
      return;
    // The software renderer's flipping copy goes through a scratch surface
    // each time; the plain copy blits directly.
    if (flip == SDL_FLIP_NONE && !whole.sdl) {
      DrawPlain(PlainDraw{q->texture, tex, src, dst, col, cover});
      return;
    }
    EndLeadingRun();
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(g_screen.renderer, tex, &src, &dst);
    else
      SDL_RenderCopyExF(g_screen.renderer, tex, &src, &dst, 0.0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    return;
  }
  if (t && IsTrimmed(*t)) {
    whole.sdl = WholeCopy(*t);
    if (!whole.sdl) return;
    tex = whole.sdl;
  }
  ClearIfPending();
  EndLeadingRun();
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Kept half a texel inside, for the same reason as above.
  float umax = 1.0f - 0.5f / static_cast<float>(tw), vmax = 1.0f - 0.5f / static_cast<float>(th);
  auto channel = [](uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF); };
  bool flat = c[0].rhw == c[1].rhw && c[0].rhw == c[2].rhw && c[0].rhw == c[3].rhw;
  // A quad seen in perspective is cut into a grid whose points are placed
  // through their depth, so the picture on it is not bent.
  const int n = flat ? 1 : 8;
  std::vector<SDL_Vertex> v;
  v.reserve(static_cast<size_t>(n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      float sx = static_cast<float>(i) / n, ty = static_cast<float>(j) / n;
      float w[4] = {(1 - sx) * (1 - ty), sx * (1 - ty), (1 - sx) * ty, sx * ty};
      float X = 0, Y = 0, Z = 0, U = 0, V = 0, r = 0, g = 0, bl = 0, al = 0;
      for (int k = 0; k < 4; ++k) {
        float z = c[k].rhw > 0 ? 1.0f / c[k].rhw : 1.0f;
        X += w[k] * c[k].x * z;
        Y += w[k] * c[k].y * z;
        Z += w[k] * z;
        U += w[k] * c[k].u;
        V += w[k] * c[k].v;
        r += w[k] * channel(c[k].color, 16);
        g += w[k] * channel(c[k].color, 8);
        bl += w[k] * channel(c[k].color, 0);
        al += w[k] * channel(c[k].color, 24);
      }
      SDL_Vertex vx;
      vx.position = SDL_FPoint{X / Z, Y / Z};
      vx.color = SDL_Color{static_cast<Uint8>(std::lround(r)), static_cast<Uint8>(std::lround(g)),
                           static_cast<Uint8>(std::lround(bl)), static_cast<Uint8>(std::lround(al))};
      vx.tex_coord = SDL_FPoint{std::clamp(U, 0.0f, umax), std::clamp(V, 0.0f, vmax)};
      v.push_back(vx);
    }
  }
  std::vector<int> idx;
  idx.reserve(static_cast<size_t>(n) * n * 6);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      int tl = j * (n + 1) + i, tr = tl + 1, bl2 = tl + n + 1, br = bl2 + 1;
      idx.insert(idx.end(), {tl, tr, bl2, tr, br, bl2});
    }
  }
  SDL_RenderGeometry(g_screen.renderer, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void SetDrawHook(std::function<void(const DrawnQuad&)> hook) { g_drawHook = std::move(hook); }

namespace internal {

// A driver named in SDL_RENDER_DRIVER is taken as named. Without `wait`, a
// window asking while the child still asks takes the software renderer (the
// small loading window, drawn once), and the answer decides for the windows
// after it.
SDL_Renderer* CreateRendererFor(SDL_Window* w, Uint32 flags, bool wait) {
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  ProbeAnswer probe = ProbeAnswer::Other;
  if (!named) probe = AskProbe(wait);
  ReapProbe(false);
  SDL_Renderer* r = nullptr;
  if (probe == ProbeAnswer::Other) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | flags);
  // Without the child's answer (or with a real one) the renderer is asked
  // itself; an OpenGL renderer has its driver loaded by now anyway.
  if (r && !named && IsProcessorOpenGl(OpenGlRendererName(r).c_str())) {
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | flags);
  return r;
}

}  // namespace internal

bool OpenScreen(int windowNumber, int width, int height) {
  CloseScreen();
  SDL_Window* w = internal::WindowHandle(windowNumber);
  if (!w || width <= 0 || height <= 0) return false;
  SDL_Renderer* r = internal::CreateRendererFor(w, SDL_RENDERER_TARGETTEXTURE, g_probe.screensAsked++ > 0);
  if (!r) return false;
  const Uint32 format = BackBufferFormat(r, w);
  SDL_Texture* target = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    SDL_DestroyRenderer(r);
    return false;
  }
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  SDL_Texture* white =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white) {
    uint32_t px = 0xFFFFFFFF;
    SDL_UpdateTexture(white, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
  }
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(r, &info) == 0 && std::strcmp(info.name, "software") == 0;
  g_screen = Screen{windowNumber, width, height, r, target, white, format, software};
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  g_paceStarted = false;
  return true;
}

void CloseScreen() {
  if (!g_screen.renderer) return;
  ForgetLeadingRun();
  DropSdlTextures();
  internal::ForgetMenuTextures();
  if (g_screen.white) SDL_DestroyTexture(g_screen.white);
  if (g_screen.target) SDL_DestroyTexture(g_screen.target);
  SDL_DestroyRenderer(g_screen.renderer);
  g_screen = Screen{};
}

bool ScreenOpen() { return g_screen.renderer != nullptr; }

void BeginScene() {
  if (!g_screen.renderer) return;
  ++g_frame;
  NextLeadingRun();
  AgeCache();
  GiveBackUndrawn();
  SDL_SetRenderTarget(g_screen.renderer, g_screen.target);
  g_clearPending = true;
}

void EndScene() {}

void PresentScreen() {
  ClearIfPending();
  EndLeadingRun();
  ReapProbe(false);
  if (g_screen.renderer) {
    SDL_Renderer* r = g_screen.renderer;
    SDL_SetRenderTarget(r, nullptr);
    // Unscaled at the top-left of the inner area; a smaller window cuts it.
    // Only a window larger than the screen and its menu bar shows the clear.
    int menu = MenuBarHeight(g_screen.window);
    SDL_Rect dst{0, menu, g_screen.width, g_screen.height};
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r, &outW, &outH) != 0 || outW > dst.w || outH > menu + dst.h) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
    }
    SDL_RenderCopy(r, g_screen.target, nullptr, &dst);
    internal::DrawMenuBar(r, g_screen.window);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, g_screen.target);
  }
  if (g_pace > 0) {
    // Whole milliseconds a frame on the clock the caption reads, so a steady
    // pace also reads steady there; a slow frame is not made up by short ones.
    const uint32_t period = static_cast<uint32_t>(std::max(1L, std::lround(1000.0 / g_pace)));
    uint32_t now = Ticks();
    if (g_paceStarted && now - g_lastPresent < period) {
      now = g_lastPresent + period;
      SleepUntilTicks(now);
    }
    g_lastPresent = now;
    g_paceStarted = true;
  }
}

void SetFramePace(int framesPerSecond) {
  g_pace = framesPerSecond > 0 ? framesPerSecond : 0;
  g_paceStarted = false;
}

int FramePace() { return g_pace; }

bool ReadScreen(Image& out) {
  if (!g_screen.renderer) return false;
  ClearIfPending();
  EndLeadingRun();
  SDL_SetRenderTarget(g_screen.renderer, g_screen.target);
  out.width = g_screen.width;
  out.height = g_screen.height;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  return SDL_RenderReadPixels(g_screen.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888,
                              out.rgba.data(), out.width * 4) == 0;
}

}  // namespace plat
