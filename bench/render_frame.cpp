// One full frame of the game's drawing through the real renderer: the
// background, fifteen reel symbols, nine-part panels, particles and lines of
// text in every font, on an offscreen 1280 x 768 screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/assets.h"
#include "shell/base/game_record.h"

namespace {

bool OpenOffscreen() {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (const char* data = std::getenv("ZV_DATA_DIR")) plat::SetDataRoot(data);
  if (!plat::StartPlatform()) return false;
  if (!plat::OpenAppWindow(0, 0, 0, 1280, 768, "bench", plat::WindowHidden)) return false;
  if (!plat::OpenScreen(0, 1280, 768)) return false;
  plat::SetFramePace(0);
  return true;
}

int32_t panel = 0;

void DrawFrame() {
  using namespace zv;
  plat::BeginScene();
  SetSpriteSize(15, 1280, 768);
  DrawSprite(15, 0, 0, 255);
  for (int cell = 0; cell < 15; ++cell)
    DrawSprite(cell % 12, 118.0f + (cell / 3) * 200.0f, 145.0f + (cell % 3) * 160.0f, 255);
  for (int i = 0; i < 4; ++i) DrawSprite(63, 100.0f + i * 280.0f, 20, 200);
  DrawSprite(panel, 900, 300, 230);  // nine cells
  for (int i = 0; i < 60; ++i) DrawSprite(89 + i % 5, 40.0f + i * 20.0f, 600, 128);
  int line = 0;
  for (int32_t font = 7; font <= 11; ++font)
    for (int i = 0; i < 4; ++i, ++line)
      DrawText(font, 20, 30.0f + line * 34.0f, "Zorvane v2.5 - Gewinn 1234.56 Punkte", -65535,
               -65535, -65535, -65535);
  DrawSprite(59, 640, 384, 255);
  plat::EndScene();
  plat::PresentScreen();
}

void BM_RenderFrame(benchmark::State& state) {
  static const bool open = OpenOffscreen();
  if (!open) {
    state.SkipWithError("no offscreen screen");
    return;
  }
  static const bool loaded = [] {
    zv::LoadFonts();
    zv::LoadGraphics();
    zv::SpriteObject* frame = zv::CloneSprite(63, -1);
    panel = frame ? frame->number : 0;
    zv::SetSpriteSize(panel, 300, 200);
    zv::SetSpriteBorders(panel, 12, -1, -1, -1, 0);
    return true;
  }();
  (void)loaded;
  for (auto _ : state) DrawFrame();
  state.SetLabel("1280x768, 20 text lines, ~100 sprites");
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
