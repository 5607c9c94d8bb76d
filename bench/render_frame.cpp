// The game's drawing through the real renderer (SDL's software renderer
// unless SDL_RENDER_DRIVER names another), CPU time of the whole process a
// frame, on an offscreen 1280 x 768 screen:
// - RenderFrame: a made-up frame of the background, fifteen reel symbols,
//   nine-part panels, particles and lines of text in every font;
// - GameIdle, GameSpinning: the real frame loop (start-up included, on a fake
//   clock 16 ms a pass) on the idle main screen, and with the reels spinning
//   (Space pressed again whenever they stand, a win taken with it).
//
// ZV_BENCH_SHOTS=<folder> writes the idle main screen, reels spinning, a line
// win, the risk ladder, the paytable page and the prize draw there as PPM
// files, the same frames on every run, for comparing what two builds draw
// pixel for pixel.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "controls/controls.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/sprite.h"
#include "shell/base/assets.h"
#include "shell/base/game_record.h"
#include "shell/base/main_controls.h"
#include "shell/loop.h"
#include "slot/paylines.h"
#include "slot/risk_ladder.h"
#include "slot/state.h"
#include "support/game_harness.h"

namespace {

void PreferSoftwareRenderer() { setenv("SDL_RENDER_DRIVER", "software", 0); }

bool OpenOffscreen() {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  PreferSoftwareRenderer();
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

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs `frame` once an iteration and reports the process's CPU milliseconds
// a frame.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
  const double start = ProcessCpuMs();
  for (auto _ : state) frame();
  if (state.iterations() > 0)
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuMs() - start) / static_cast<double>(state.iterations());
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
  TimeFrames(state, DrawFrame);
  state.SetLabel("1280x768, 20 text lines, ~100 sprites");
}
// The CPU of every thread: a software OpenGL rasterises in threads of its own
// (compare SDL_RENDER_DRIVER=software and =opengl under a display).
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The real game, started once for both cases; the reels' draws come from a
// fixed sequence so that every run plays the same spins.
zv::GameHarness* Harness() {
  static zv::GameHarness* game = [] {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    PreferSoftwareRenderer();
    plat::SetSecureRandomSource([state = uint32_t{12345}]() mutable {
      state = state * 1664525u + 1013904223u;
      return state;
    });
    auto* g = new zv::GameHarness();
    g->Start();
    plat::SetFramePace(0);  // the fake clock paces the passes
    g->Frame();
    return g;
  }();
  return game;
}

void Press(zv::GameHarness& g, int key) {
  g.KeyDown(key);
  g.Frame();
  g.KeyUp(key);
  g.Frame();
}

void WriteShot(const std::string& folder, const std::string& name) {
  plat::Image shot;
  if (!plat::ReadScreen(shot)) return;
  std::FILE* f = std::fopen((folder + "/" + name + ".ppm").c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", shot.width, shot.height);
  for (size_t i = 0; i < shot.rgba.size(); i += 4) std::fwrite(&shot.rgba[i], 1, 3, f);
  std::fclose(f);
}

// The three screens of the comparison: idle, the first line win some passes
// into its presentation, and the ladder over a win of 150.00.
void WriteShots(zv::GameHarness& g, const std::string& folder) {
  using namespace zv;
  for (int i = 0; i < 120; ++i) g.Frame();  // the start-up showcase runs out
  WriteShot(folder, "idle");
  // Reels spinning, faded in and out: a few frames into a spin.
  Press(g, plat::KeySpace);
  for (int i = 1; i <= 40; ++i) {
    g.Frame();
    if (i % 8 == 0) WriteShot(folder, "spinning_" + std::to_string(i));
  }
  for (int i = 0; i < 600 && GameState == kStateSpinning; ++i) g.Frame();
  // After a spin the list holds its winning lines only.
  for (int spin = 0; spin < 100; ++spin) {
    Press(g, plat::KeySpace);
    for (int i = 0; i < 600 && GameState == kStateSpinning; ++i) g.Frame();
    if (!SlotLines.Paylines.Empty()) break;
  }
  for (int i = 0; i < 20; ++i) g.Frame();
  WriteShot(folder, "line_win");
  for (int i = 0; i < 300; ++i) g.Frame();
  Press(g, plat::KeySpace);  // takes it
  for (int i = 0; i < 100; ++i) g.Frame();
  Game.PendingWin = Game.ShownWin = 15000;
  Press(g, plat::KeyReturn);
  for (int i = 0; i < 10; ++i) g.Frame();
  WriteShot(folder, "ladder");
  Press(g, plat::KeySpace);  // takes it
  for (int i = 0; i < 100; ++i) g.Frame();
  // The two screens of large pictures: the paytable page, and the prize draw
  // waiting and some way into its run.
  if (Game.PendingWin > 0) Press(g, plat::KeySpace);
  for (int i = 0; i < 200; ++i) g.Frame();
  QueueControlEvent(kPaytableControl);
  for (int i = 0; i < 10; ++i) g.Frame();
  WriteShot(folder, "paytable");
  QueueControlEvent(kBackControl);
  for (int i = 0; i < 10; ++i) g.Frame();
  Game.DrawAvailable = 1;
  QueueControlEvent(kMinigameControl);
  for (int i = 0; i < 10; ++i) g.Frame();
  WriteShot(folder, "prize_draw");
  Press(g, plat::KeySpace);
  for (int i = 0; i < 40; ++i) g.Frame();
  WriteShot(folder, "prize_draw_running");
  for (int i = 0; i < 2000 && GameState != kStatePrizeWon; ++i) g.Frame();
  WriteShot(folder, "prize_draw_shown");
  // Back to the reels: the prize taken, then a spin run out and its win taken.
  Press(g, plat::KeySpace);
  Press(g, plat::KeySpace);
  for (int i = 0; i < 600 && GameState == kStateSpinning; ++i) g.Frame();
  if (Game.PendingWin > 0) Press(g, plat::KeySpace);
  for (int i = 0; i < 200; ++i) g.Frame();
}

void BM_GameIdle(benchmark::State& state) {
  zv::GameHarness& g = *Harness();
  static const bool shots = [&g] {
    if (const char* folder = std::getenv("ZV_BENCH_SHOTS")) WriteShots(g, folder);
    return true;
  }();
  (void)shots;
  TimeFrames(state, [&g] { g.Frame(); });
  state.SetLabel("main screen, reels at rest");
}
BENCHMARK(BM_GameIdle)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_GameSpinning(benchmark::State& state) {
  using namespace zv;
  zv::GameHarness& g = *Harness();
  bool keyDown = false;
  TimeFrames(state, [&] {
    // Space goes down while the reels stand and up in the next pass: a new
    // spin (or the win taken, and a spin after it).
    if (GameState != kStateSpinning || keyDown) {
      keyDown ? g.KeyUp(plat::KeySpace) : g.KeyDown(plat::KeySpace);
      keyDown = !keyDown;
    }
    g.Frame();
  });
  if (keyDown) g.KeyUp(plat::KeySpace);
  state.SetLabel("main screen, reels spinning");
}
BENCHMARK(BM_GameSpinning)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
